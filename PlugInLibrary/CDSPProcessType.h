#pragma once

#include "PlugInLibrary/CProcessType.h"
#include "PlugInLibrary/CUnknown.h"

#include <stdint.h>

#include <vector>

class CDSP;
class CDSPProcess;
class CDSPProcessGroup;
struct SDSPRecord;

// The DSPs and DSP-card objects a DSP group shares with its types.
using DSPList = std::vector<SDSPRecord*>;
using DSPProcessList = std::vector<CDSP*>;

// A process type whose instances are DSP processes: it makes them with the lowest free number,
// registers each with the host's DSP manager, and places them on DSP-card objects when the engine
// asks for a connection, obtaining DSPs from the host as it needs them.
class CDSPProcessType : public IProcessType2, public DOA::CUnknown, public virtual CProcessType
{
public:
    CDSPProcessType();
    ~CDSPProcessType() override;

    // Both type ids give the IProcessType2 part.
    int32_t QueryInterface(const SHostGUID& interfaceId, void** object) override;
    uint32_t AddRef() override;
    uint32_t Release() override;

    // The engine's requests; nothing thrown crosses to the engine (-7401, or a CDAEError's code).
    int32_t ReleaseConnection(SPIConnectionObject* connection) override;
    int32_t FindOrCreateConnection(SPIConnectionObject** connection) override;
    int32_t ReleaseDSPIfUnused(PIPointerWord dsp) override;
    int32_t FindDSPWithRoom(PIPointerWord* dsp) override;
    IProcessGroup* GetGroupInterface() override;
    // 'swDS'.
    int32_t GetTypeID(uint32_t* id) override;
    int32_t HostRequest35(int32_t* result, char** text) override;
    int32_t HostRequest136(int16_t key, int32_t* result1, int32_t count, uint32_t* result2) override;
    int32_t GetProcessTypeName(int32_t inst, char* name) override;

    void Terminate() override;
    // Creates, registers and activates the process; -7080 without the DSP manager.
    int32_t CreateProcess(int32_t* inst) override;
    // Deactivates, unregisters and lets go of the process's connection before deleting it.
    int32_t DeleteProcess(int32_t inst) override;
    [[nodiscard]] virtual bool IsConnectionFree(CDSP* connection);
    // Frees an object no process uses, and its DSP; the group's answer.
    virtual int32_t ReleaseConnection(CDSP* connection);
    // An object of the list on an accepted DSP with room, or a new one on a DSP from the host.
    virtual int32_t FindOrCreateConnection(CDSP** connection);
    virtual void SetGroup(CDSPProcessGroup* group);
    void SetGroup(CProcessGroup* group) override;
    virtual void SetUsedDSPList(DSPList* list);
    virtual void SetAcquiredDSPList(DSPList* list);
    virtual void SetDSPProcessList(DSPProcessList* list);
    virtual void GetUsage(int16_t* a, int16_t* b, SDSPRecord* dsp);
    virtual void GetChannelDefaults(int32_t* a, int32_t* b, int32_t* c, int32_t* d);
    // Processes on the same DSP in a row number 1, 2, ...; another DSP starts again at 1.
    virtual void RenumberProcesses();
    virtual int32_t HandleTypeCall26(int32_t value);
    virtual int32_t GetPreferredCard();
    int32_t InstantiateProcess(int32_t* inst) override;
    virtual int32_t AllocateDSPProcess(PIPointerWord* dsp, CDSP** connection, PIPointerWord* value);
    virtual int32_t ChooseDSP(PIPointerWord* dsp);
    [[nodiscard]] virtual bool AcceptsCard(SDSPRecord* dsp);
    [[nodiscard]] virtual bool HasRoomOnDSP(SDSPRecord* dsp);
    [[nodiscard]] virtual bool HasRoomForInput(SDSPRecord* dsp);
    [[nodiscard]] virtual bool HasRoomForOutput(SDSPRecord* dsp);
    virtual void GetExtraUsage(int16_t* a, int16_t* b, SDSPRecord* dsp);
    // The process this type makes; none here.
    [[nodiscard]] virtual CDSPProcess* NewProcess();
    [[nodiscard]] virtual int32_t GetDSPMode();
    virtual int32_t FreeDSP(SDSPRecord* dsp, PIPointerWord value, SDSPRecord* clientDSP);
    virtual int32_t ReleaseDSP(SDSPRecord* dsp);
    [[nodiscard]] DSPList* GetUsedDSPList() const { return m_usedDSPs; }
    [[nodiscard]] DSPList* GetAcquiredDSPList() const { return m_acquiredDSPs; }
    [[nodiscard]] DSPProcessList* GetDSPProcessList() const { return m_dspProcesses; }
    virtual int32_t PrepareDSPProcess(SDSPRecord* dsp, CDSP* connection);

    // An object of the list on that DSP, or a new one made there by the group.
    int32_t CreateConnectionOnDSP(SDSPRecord* dsp, CDSP** connection);
    [[nodiscard]] CDSPProcessGroup* GetDSPGroup() const { return m_group; }

private:
    DSPList* m_usedDSPs = nullptr;
    DSPList* m_acquiredDSPs = nullptr;
    DSPProcessList* m_dspProcesses = nullptr;
    CDSPProcessGroup* m_group = nullptr;
};
