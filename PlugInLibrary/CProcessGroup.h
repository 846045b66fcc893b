#pragma once

#include "PlugInLibrary/CProcessGroupInterface.h"
#include "PlugInLibrary/PlugInEntryPoints.h"

#include <stdexcept>
#include <vector>

class CProcessType;

// Thrown by AddProcessType for a null type or a group without its type list.
class AddProcessTypeEx : public std::logic_error
{
public:
    AddProcessTypeEx();
};

// The plug-in's process group: owns the process types, routes every per-type and per-instance request
// to the type named by the host's type reference (-7125 when none is), keeps count of the live
// instances, opens the engine's services and the bundle's resource map around the first and last of
// them, and holds the critical section that the selector routines take.
class CProcessGroup : public CProcessGroupInterface
{
public:
    // The product's factory of its process group, defined by the product and called once by
    // NewMachOPlugIn. The group is not yet initialised.
    static CProcessGroup* CreateProcessGroup();

    CProcessGroup();
    // Deletes the types, closes the engine's services, deletes the section, unloads the frameworks.
    ~CProcessGroup() override;

    // Loads the engine, chooses the DSP access, creates the types, orders them and creates the section.
    int32_t Initialize() override;

    virtual int32_t CreateCriticalSection();
    virtual int32_t DeleteCriticalSection();
    virtual void Terminate();
    // With the engine alive: its server, and the engine object made on it.
    virtual int32_t OpenHostServices();
    virtual int32_t CloseHostServices();
    // Derived groups create and add their types here.
    virtual void CreateProcessTypes();
    // Usable types first, each part in its order, then numbered.
    virtual void ReorderProcessTypes();
    virtual void RegisterProcessTypes();
    virtual void DeleteProcessTypes();
    // Throws CDAEError -7125 when no type has the reference.
    [[nodiscard]] virtual CProcessType& GetProcessType(uint32_t reference);
    [[nodiscard]] virtual CProcessType* FindProcessType(uint32_t reference);
    // The name for the type reference '????'.
    virtual int32_t GetGroupTypeName(char* name, int32_t inst) = 0;

    // Throws CDAEError -7125 when no type has the 1-based index.
    [[nodiscard]] CProcessType& GetProcessTypeByIndex(int32_t index);
    // Initialises the type and appends it; the group owns it from now on.
    void AddProcessType(CProcessType* type);
    [[nodiscard]] int32_t GetInstanceCount() const { return m_instanceCount; }
    [[nodiscard]] int32_t GetCriticalSectionDepth() const { return m_depth; }

    int32_t CreateProcess(uint32_t type, int32_t* inst) override;
    int32_t DeleteProcess(uint32_t type, int32_t inst) override;
    int32_t GetNumProcessTypes(int16_t* count) override;
    int32_t EnableProcessTypes(int32_t key) override;
    int32_t HostRequest36(PIPointerWord* result1, PIPointerWord* result2, uint32_t type, int32_t inst,
        int32_t value) override;
    int32_t HostRequest37(PIPointerWord* result1, PIPointerWord* result2, uint32_t type, int32_t inst,
        int32_t value) override;
    int32_t HostRequest93(uint32_t type, int32_t inst, int32_t* result) override;
    int32_t GetStemFormatName(uint32_t type, int32_t inst, int32_t format, uint8_t* name) override;
    int32_t EnterCriticalSection() override;
    int32_t TryEnterCriticalSection() override;
    int32_t LeaveCriticalSection() override;

    // Broadcasts to every type; the first failure, or 0.
    int32_t SetSampleRate(int32_t rate) override;
    int32_t HostRequest125(int32_t value) override;
    int32_t SetTimeCodeInfo(SFicTimeCodeInfo* info) override;
    int32_t HostRequest16() override;
    int32_t HostRequest18() override;
    int32_t HostRequest69(bool value) override;
    int32_t HostRequest72(bool value) override;
    int32_t HostRequest122(int32_t value1, int32_t value2) override;

    // Forwarded to the type.
    int32_t DrawView(uint32_t type, int32_t inst, Rect* area) override;
    int32_t ViewMouseDown(uint32_t type, int32_t inst, EventRecord* event) override;
    int32_t ViewKeyDown(uint32_t type, int32_t inst, EventRecord* event, uint8_t* handled) override;
    int32_t Idle(uint32_t type, int32_t inst, EventRecord* event) override;
    int32_t GetViewRect(uint32_t type, int32_t inst, Rect* out) override;
    int32_t SetViewPort(uint32_t type, int32_t inst, GrafPtr port) override;
    int32_t OffsetView(uint32_t type, int32_t inst, Point delta) override;
    int32_t HostRequest25(uint32_t type, int32_t* result) override;
    // '????' is answered by GetGroupTypeName without a type.
    int32_t GetProcessTypeName(uint32_t type, int32_t inst, char* name) override;
    int32_t ActivateView(uint32_t type, int32_t inst) override;
    int32_t DeactivateView(uint32_t type, int32_t inst) override;
    int32_t GetNumInputChannels(uint32_t type, int32_t inst, int16_t* count) override;
    int32_t GetStemFormats(uint32_t type, int32_t inst, SFicPlugInStemFormats* formats) override;
    int32_t HostRequest15(uint32_t type, int32_t inst, EventRecord* event) override;
    int32_t GetNumOutputChannels(uint32_t type, int32_t inst, int16_t* count) override;
    int32_t HostRequest144(uint32_t type, int32_t inst) override;
    int32_t SetNumInputs(uint32_t type, int32_t inst, int16_t value) override;
    int32_t SetNumOutputs(uint32_t type, int32_t inst, int16_t value) override;
    int32_t HostRequest79(uint32_t type, int16_t* result) override;
    int32_t IsInputConnected(uint32_t type, int32_t inst, int32_t port, uint8_t* connected) override;
    int32_t HostRequest28(uint32_t type, int32_t inst, int32_t value, uint8_t* result) override;
    int32_t IsOutputConnected(uint32_t type, int32_t inst, int32_t port, uint8_t* connected) override;
    int32_t ConnectInput(uint32_t type, int32_t inst, int32_t port, int32_t buffer) override;
    int32_t ConnectOutput(uint32_t type, int32_t inst, int32_t port, int32_t buffer) override;
    int32_t DisconnectInput(uint32_t type, int32_t inst, int32_t port) override;
    int32_t DisconnectOutput(uint32_t type, int32_t inst, int32_t port) override;
    int32_t GetNumControls(uint32_t type, int32_t inst, int16_t* count) override;
    int32_t GetMasterBypassControl(uint32_t type, int32_t inst, int32_t* control) override;
    int32_t GetControlFlag(uint32_t type, int32_t inst, int32_t control, int16_t* result) override;
    int32_t GetControlNumSteps(uint32_t type, int32_t inst, int32_t control, int32_t* steps) override;
    int32_t GetControlName(uint32_t type, int32_t inst, int32_t control, char* name) override;
    int32_t GetControlNameOfLength(uint32_t type, int32_t inst, int32_t control, char* text, int32_t length,
        uint32_t value, int16_t* result) override;
    int32_t GetControlValue(uint32_t type, int32_t inst, int32_t control, int32_t* value) override;
    int32_t SetControlValue(uint32_t type, int32_t inst, int32_t control, int32_t value) override;
    int32_t HandleAutoTimeRamp(uint32_t type, int32_t inst, int32_t value, SFicAutoTimeRampData* ramp) override;
    SFicTDMAutoElem** HostRequest73(uint32_t type, int32_t inst, int32_t value) override;
    void* HostRequest74(uint32_t type, int32_t inst, int32_t value) override;
    int32_t GetNumPages(uint32_t type, int32_t inst, uint32_t value1, int16_t value2) override;
    int32_t GetPageTableEntry(uint32_t type, int32_t inst, uint32_t value1, int16_t value2, int16_t value3,
        int16_t value4) override;
    int32_t HasPageTable(uint32_t type, int32_t inst, uint32_t value1, int16_t value2) override;
    int32_t HostRequest166(uint32_t type, int32_t inst, char* text, int32_t* result2) override;
    int32_t HostRequest167(uint32_t type, int32_t inst, int32_t* result) override;
    int32_t SetBypassed(uint32_t type, int32_t inst, int32_t value, bool bypassed) override;
    int32_t IsBypassed(uint32_t type, int32_t inst, int32_t value, uint8_t* bypassed) override;
    int32_t HostRequest50(uint32_t type, int32_t inst, int32_t value1, bool value2) override;
    int32_t HostRequest52(uint32_t type, int32_t inst, int32_t value, uint8_t* result) override;
    int32_t HostRequest133(uint32_t type, int32_t inst, uint32_t value1, uint32_t value2, int32_t* result) override;
    // The type's property 21.
    int32_t HostRequest134(uint32_t type, int32_t inst, uint32_t* result) override;
    int32_t GetMasterBypassControlIf(uint32_t type, int32_t inst, uint32_t value, uint32_t* result) override;
    int32_t GetMeterCount(uint32_t type, int32_t inst, int32_t* count) override;
    int32_t GetMeterValues(uint32_t type, int32_t inst, int32_t count, int32_t* values) override;
    int32_t HostRequest55(uint32_t type, int32_t inst, int32_t value, char* text) override;
    int32_t HostRequest146(uint32_t type, int32_t inst, int32_t value, char* text) override;
    int32_t CountMetersOfType(uint32_t type, int32_t inst, char kind, int32_t* count) override;
    int32_t GetMeterIndexOfType(uint32_t type, int32_t inst, char kind, int32_t n, int32_t* index) override;
    int32_t GetMeterClipState(uint32_t type, int32_t inst, uint8_t* clipped) override;
    int32_t ClearMeterClipState(uint32_t type, int32_t inst) override;
    int32_t HostRequest160(uint32_t type, int32_t inst, int32_t value1, int32_t value2, uint8_t value3) override;
    int32_t HostRequest161(uint32_t type, int32_t inst, uint8_t* result) override;
    int32_t HostRequest162(uint32_t type, int32_t inst, int32_t value, void* data, uint8_t* result2) override;
    int32_t HostRequest163(uint32_t type, int32_t inst) override;
    int32_t HostRequest164(uint32_t type, int32_t inst, int32_t value1, int32_t value2) override;
    int32_t GetNumChunks(uint32_t type, int32_t inst, int32_t* count) override;
    int32_t GetChunkID(uint32_t type, int32_t inst, int32_t index, uint32_t* id) override;
    int32_t GetChunkName(uint32_t type, int32_t inst, uint32_t id, uint8_t* name) override;
    int32_t GetChunkSize(uint32_t type, int32_t inst, uint32_t id, int32_t* size) override;
    int32_t GetChunk(uint32_t type, int32_t inst, uint32_t id, SFicPlugInChunk* chunk) override;
    int32_t SetChunk(uint32_t type, int32_t inst, uint32_t id, SFicPlugInChunk* chunk) override;
    int32_t CompareChunk(uint32_t type, int32_t inst, SFicPlugInChunk* chunk, uint8_t* equal) override;
    int32_t HostRequest165(uint32_t type, int32_t inst, char* text) override;
    int32_t HostRequest171(uint32_t type, int32_t inst, void* data) override;
    int32_t GetControlChangeCount(uint32_t type, int32_t inst, int32_t* result) override;
    int32_t HostRequest71(uint32_t type, int32_t inst, int32_t value1, bool value2) override;
    int32_t GetLatency(uint32_t type, int32_t inst, int16_t* samples) override;
    int32_t GetLatency(uint32_t type, int32_t inst, int32_t* samples) override;
    int32_t HostRequest92(uint32_t type, int32_t* result) override;
    int32_t GetStreamFormat(uint32_t type, int32_t inst, int16_t value1, int16_t value2, char* text) override;
    int32_t CheckStreamFormat(uint32_t type, int32_t inst, int16_t value1, int16_t value2, char* text) override;
    int32_t HostRequest96(uint32_t type, int32_t inst, int16_t value1, int16_t value2, int16_t value3,
        int16_t* result) override;
    int32_t HostRequest97(uint32_t type, int32_t inst, int16_t value1, int16_t value2, int16_t value3,
        int16_t value4, char* text) override;
    int32_t HostRequest101(uint32_t type, int32_t inst) override;
    int32_t HostRequest102(uint32_t type, int32_t inst, int32_t value1, int32_t value2) override;
    int32_t HostRequest103(uint32_t type, int32_t inst, int16_t value1, int32_t value2, int32_t* result) override;
    int32_t HostRequest104(uint32_t type, int32_t inst, int32_t* result) override;
    int32_t HostRequest105(uint32_t type, int32_t inst, int32_t* result) override;
    int32_t AdjustControlValue(uint32_t type, int32_t inst, int32_t control, int32_t delta) override;
    int32_t GetControlAttribute1(uint32_t type, int32_t inst, int32_t control, int32_t* result) override;
    int32_t GetInstanceNameID(uint32_t type, int32_t inst, void** nameId) override;
    int32_t GetControlNameID(uint32_t type, int32_t inst, int32_t control, void** nameId) override;
    int32_t IsControlContinuous(uint32_t type, int32_t inst, int32_t control, int32_t* continuous) override;
    int32_t GetControlAttribute2(uint32_t type, int32_t inst, int32_t control, int32_t* result) override;
    int32_t GetControlValueStringC(uint32_t type, int32_t inst, int32_t control, int32_t value, char* text,
        int32_t length) override;
    int32_t GetControlHighlight(uint32_t type, int32_t inst, int32_t value, int16_t* result1,
        int16_t* result2) override;
    int32_t SetControlHighlight(uint32_t type, int32_t inst, int32_t value1, int16_t value2, int16_t value3) override;
    int32_t UpdateControlValue(uint32_t type, int32_t inst, int32_t control, int32_t value) override;
    int32_t UpdateControlValueBy(uint32_t type, int32_t inst, int32_t control, int32_t delta) override;
    int32_t GetControlIndexAt(uint32_t type, int32_t inst, Point point, int32_t* control) override;
    int32_t GetControlDefaultValue(uint32_t type, int32_t inst, int32_t control, int32_t* value) override;
    int32_t HostRequest156(uint32_t type, int32_t inst, int32_t value1, int32_t value2, int32_t value3,
        int32_t* result) override;
    int32_t HostRequest59(int32_t inst, int32_t value1, uint32_t type, int32_t value2, int16_t* result) override;
    int32_t HostRequest130(uint32_t type, int32_t inst, int32_t value) override;
    int32_t SetPlugInSpec(uint32_t type, int32_t inst, SFicPlugInSpec* spec) override;
    int32_t GetPlugInSpec(uint32_t type, int32_t inst, SFicPlugInSpec* spec) override;
    int32_t HostRequest141(uint32_t type, int32_t inst, SFicPlugInSpec* spec, int32_t value, int32_t* result2) override;
    int32_t HostRequest142(uint32_t type, int32_t inst, SFicPlugInSpec* spec, int32_t value, int32_t* result2) override;
    int32_t HostRequest143(uint32_t type, int32_t inst, int32_t value1, uint8_t value2) override;
    int32_t HostRequest151(uint32_t type, int32_t inst, int32_t value1, int32_t value2) override;
    int32_t HostRequest152(uint32_t type, int32_t inst, int32_t value, int32_t* result) override;
    int32_t HostRequest153(uint32_t type, int32_t inst, int32_t* result) override;
    int32_t HostRequest154(uint32_t type, int32_t inst, int32_t value1, int32_t value2) override;
    int32_t HostRequest155(uint32_t type, int32_t inst, int32_t value, int32_t* result) override;
    int32_t HostRequest157(uint32_t type, int32_t inst, int32_t value1, uint8_t value2) override;
    int32_t HostRequest158(uint32_t type, int32_t inst, int32_t* result) override;
    int32_t HostRequest159(uint32_t type, int32_t inst, int32_t value, SFicPlugInStemInfo* stemInfo) override;
    int32_t HostRequest168(uint32_t type, int32_t inst, void* data) override;
    int32_t HostRequest169(uint32_t type, int32_t inst, SFileList* files1, SFileList* files2) override;
    int32_t HostRequest170(uint32_t type, int32_t inst, SFileList* files1, SFileList* files2, uint8_t value) override;
    int32_t HostRequest173(uint32_t type, int32_t inst) override;
    int32_t GetACFUnknown(uint32_t type, int32_t inst, IACFUnknown** unknown) override;

    // The types in index order.
    [[nodiscard]] const std::vector<CProcessType*>& GetProcessTypes() const { return m_types; }

private:
    // Calls the operation on every type; the first failure, or 0.
    template <typename Call>
    int32_t Broadcast(Call call);

    std::vector<CProcessType*> m_types;
    bool m_hasTypeList = false;
    int32_t m_instanceCount = 0;
    int32_t m_section = 0;
    int32_t m_depth = 0;
};

// The bundle's resource scope, for the whole plug-in. Use makes the bundle's resource map the current
// resource file, opening it on the first use, and answers the file that was current; Restore undoes
// one use and makes that file current again, closing the map with the last use. Both throw CDAEError
// -7400 without a bundle or when the map cannot be opened.
PI_EXPORT CFBundleRef CProcessGroupGetBundleRef(void);
PI_EXPORT int16_t CProcessGroupUseResourceFile(void);
PI_EXPORT void CProcessGroupRestoreResourceFile(int16_t previous);
