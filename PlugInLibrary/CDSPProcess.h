#pragma once

#include "PlugInLibrary/CProcess.h"
#include "PlugInLibrary/CUnknown.h"

#include <stdint.h>

class CDSP;
class CDSPProcessType;
struct SDirectMIDIClientTable;

// A process the host engine can connect to its signal paths through its IProcess2 part: it records
// the DSP-card object the engine attached, switches its talkers and listeners on the engine, and
// routes its ports through the object.
class CDSPProcess : public DOA::CUnknown, public IProcess2, public virtual CProcess
{
public:
    CDSPProcess();
    ~CDSPProcess() override;

    // Both process ids give the IProcess2 part; the rest is the component object's.
    int32_t QueryInterface(const SHostGUID& interfaceId, void** object) override;
    uint32_t AddRef() override;
    uint32_t Release() override;

    void* GetDSPType() override;
    SPIConnectionObject* GetConnectionObject() override;
    int32_t Disconnect() override;
    // ConnectToEngine; nothing thrown crosses to the engine.
    int32_t Connect(SPIConnectionObject* connection) override;
    int32_t IsConnected() override;
    int32_t HandleIProcess2Call8() override;
    int32_t PassToType(int32_t value) override;
    int32_t GetTypePreferredCard() override;
    int32_t ClearEngineValue() override;
    int32_t SetEngineValue(PIPointerWord value) override;
    PIPointerWord GetConnectionValue() override;
    PIPointerWord GetEngineValue() override;
    // What the engine's 'prec' function answers; 0 without it.
    int32_t GetPrecision() override;

    // Gives up the connection object (its shell is initialised again once no process uses it).
    void Terminate() override;
    // The process's own unknown, with a reference: its type releases it through that, so that a
    // reference the engine still holds keeps it alive.
    int32_t GetACFUnknown(IACFUnknown** unknown) override;
    int32_t ConnectInput(int32_t port, int32_t value) override;
    int32_t ConnectOutput(int32_t port, int32_t value) override;
    int32_t DisconnectInput(int32_t port) override;
    int32_t DisconnectOutput(int32_t port) override;

    [[nodiscard]] virtual int32_t GetDSPLoadPercent();
    [[nodiscard]] virtual double GetDSPLoad();
    [[nodiscard]] CDSP* GetConnection() const { return m_connection; }
    // Records the connection and, with an engine that moves connections ('cmvc'), switches the
    // listeners and talkers on, undoing the connection when that fails. The failure's code.
    virtual int32_t ConnectToEngine(CDSP* connection);
    void SetPortNumber(int16_t number) { m_portNumber = number; }
    [[nodiscard]] int16_t GetPortNumber() const { return m_portNumber; }
    // A new object gains a use, a null one takes the current object's use away; answers the value.
    PIPointerWord SetConnection(PIPointerWord value, CDSP* connection);
    int32_t DeactivateTalkers();
    int32_t DeactivateListeners();
    int32_t ReactivateTalkers();
    int32_t ReactivateListeners();
    [[nodiscard]] virtual int32_t GetFirstOutputPort();
    [[nodiscard]] virtual int32_t GetFirstInputPort();

    void SetDSPType(CDSPProcessType* type) { m_dspType = type; }
    [[nodiscard]] CDSPProcessType* GetOwningDSPType() const { return m_dspType; }

private:
    // Undoes the connection: no client values, renumbered, no object.
    void DropConnection();
    // The preparation the engine needs around a change of connections, opened when it was not.
    bool OpenPreparation(bool throwOnFailure, int32_t* answer);

    CDSP* m_connection = nullptr;
    CDSPProcessType* m_dspType = nullptr;
    PIPointerWord m_connectionValue = 0;
    PIPointerWord m_engineValue = 0;
    int16_t m_portNumber = -1;
};

// What the engine's connection service reads of a DSP process.
struct SConversantInfoFromCDSPProcess final : SConversantInfo
{
    // Reads the process's identity and ports; a failing count is thrown as CDAEError.
    explicit SConversantInfoFromCDSPProcess(CDSPProcess& process);
    bool IsInputConnected(int32_t port) override;

    CDSPProcess* process;
};

// Fills a plug-in spec for a process of the type with that index: the group's type IDs, then the
// engine's own record, then the instance.
void FillPlugInSpec(SFicPlugInSpec* spec, int16_t typeIndex, int32_t instance);

// Registers the process as a direct-MIDI client of the engine with the interface version; on success
// the engine may hand its client interface in the table. Answers a host error code.
int32_t RegisterDirectMIDIClient(int32_t version, CDSPProcess* process, SDirectMIDIClientTable* table);
int32_t UnRegisterDirectMIDIClient(SDirectMIDIClientTable* table);
