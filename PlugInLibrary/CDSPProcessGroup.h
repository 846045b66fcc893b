#pragma once

#include "PlugInLibrary/CDSPProcessType.h"
#include "PlugInLibrary/CProcessGroup.h"
#include "PlugInLibrary/CUnknown.h"

#include <memory>

// A process group that the host engine reaches through its IProcessGroup part, and that keeps what
// its DSP types share: the DSPs used and acquired, and the DSP-card objects it made for them.
class CDSPProcessGroup : public CProcessGroup, public IProcessGroup, public DOA::CUnknown
{
public:
    CDSPProcessGroup();
    ~CDSPProcessGroup() override;

    // The group id gives the IProcessGroup part.
    int32_t QueryInterface(const SHostGUID& interfaceId, void** object) override;
    uint32_t AddRef() override;
    uint32_t Release() override;
    // Guarded: anything thrown answers -7401, on the selector path and the interface alike.
    int32_t HostRequest35(int32_t* result, char** text) override;
    int32_t HostRequest136(int16_t key, int32_t* result1, int32_t count, uint32_t* result2) override;

    // The lists, the DSP manager, the types; then the lists go to every DSP type.
    int32_t Initialize() override;
    // Deletes the types, then detaches and deletes every object left and frees the lists.
    void Terminate() override;
    // Deletes the objects no process uses any more; -7150 when one must not be deleted.
    int32_t DeleteProcess(uint32_t type, int32_t inst) override;
    // Key 1: the group type name (16 bytes); key 4: the load of the DSP; any other key -1.
    using CProcessGroupInterface::SpareOperation8;
    int32_t SpareOperation8(SDSPRecord* dsp, int16_t key, int16_t* out);

    // Half the DSP's cycle figure over the sample rate; 0 at rate 0.
    [[nodiscard]] virtual int16_t GetDSPCapacity(SDSPRecord* dsp);
    virtual void SumDSPUsage(int16_t* a, int16_t* b, SDSPRecord* dsp);
    [[nodiscard]] virtual int16_t GetCodeResourceIDForCard(int16_t cardType);
    [[nodiscard]] virtual int16_t GetCodeResourceID(int16_t cardType, uint32_t coreType, SDSPRecord* dsp);
    [[nodiscard]] virtual CDSP* NewDSPProcess(int16_t cardType, uint32_t coreType, SDSPRecord* dsp);
    // Makes an object on the DSP, allocates its resources and loads its code; nothing is left of it
    // when a step fails.
    virtual int32_t CreateDSPProcess(SDSPRecord* dsp, CDSP** connection, PIPointerWord a, PIPointerWord b);
    virtual int32_t AllocateDSPResources(PIPointerWord a, PIPointerWord b, PIPointerWord c);
    // The load of the processes connected to the DSP, at most 100, rounded half up.
    [[nodiscard]] virtual int16_t GetDSPLoad(SDSPRecord* dsp);
    virtual int32_t AcquireDSP(PIPointerWord* dsp);
    virtual int32_t ReturnDSP(SDSPRecord* dsp);
    [[nodiscard]] virtual bool IsDSPInUse(PIPointerWord value);
    virtual int32_t OnDeleteDSPProcess(CDSP* connection);
    [[nodiscard]] virtual int32_t GetDSPOutputCapacity(SDSPRecord* dsp);

    [[nodiscard]] DSPProcessList* GetDSPProcessList() const { return m_dspProcesses.get(); }
    // The host engine's handle of the bundle; the types that join instances to the engine point here.
    [[nodiscard]] void** GetEngineHandleSlot() { return &m_engineHandle; }
    void SetEngineHandle(void* handle) { m_engineHandle = handle; }
    [[nodiscard]] DSPList* GetUsedDSPList() const { return m_usedDSPs.get(); }
    [[nodiscard]] DSPList* GetAcquiredDSPList() const { return m_acquiredDSPs.get(); }
private:
    // Every process of every type, for the group-wide figures.
    template <typename Visit>
    void ForEachProcess(Visit visit);
    void FreeLists();

    std::unique_ptr<DSPList> m_usedDSPs;
    std::unique_ptr<DSPProcessList> m_dspProcesses;
    std::unique_ptr<DSPList> m_acquiredDSPs;
    void* m_engineHandle = nullptr;
};
