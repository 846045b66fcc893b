#pragma once

#include "PlugInLibrary/CPluginControl.h"
#include "PlugInLibrary/PageTable.h"
#include "Platform/Carbon/MacTypes.h"
#include "Platform/HostInterface/HostInterface.h"

#include <stdint.h>

#include <atomic>
#include <memory>

class CControlView;
class CEffectProcessRTAS;
class CPlugInView;
class CProcessType;

// One plug-in instance as the host sees it: its host controls, its editor view, its identity and,
// while the host engine is reachable, a name and three listeners per control in the engine's naming
// service. Operations answer host error codes, 0 for success; control indexes count from 1.
class CProcess
{
public:
    CProcess();
    CProcess(const CProcess&) = delete;
    CProcess& operator=(const CProcess&) = delete;
    virtual ~CProcess();

    // Makes and builds the view, then registers the names and listeners when the engine is reachable.
    // Throws CDAEError: -7053 without a view, or the first failing naming step's code.
    virtual void Initialize();
    // Releases the listeners, the engine names and the view.
    virtual void Terminate();
    virtual void SetProcessType(CProcessType* type);
    [[nodiscard]] CProcessType* GetProcessType() const { return m_type; }
    // The instance as the audio engine's render callback drives it, or null for one it cannot: a
    // virtual answer rather than a type check, which would cost every block.
    [[nodiscard]] virtual CEffectProcessRTAS* GetRenderedProcess() { return nullptr; }
    virtual int32_t Idle(EventRecord* event);
    // Handles the engine's tokens for at most 2 ticks.
    virtual int32_t DispatchEngineTokens();

    virtual int32_t DrawView(const Rect* area);
    virtual int32_t ViewMouseDown(EventRecord* event);
    virtual int32_t ViewKeyDown(EventRecord* event, uint8_t* handled);
    virtual int32_t GetViewRect(Rect* bounds);
    virtual int32_t SetViewPort(GrafPtr port);
    virtual int32_t OffsetView(Point offset);
    virtual int32_t ActivateView();
    virtual int32_t DeactivateView();

    virtual int32_t SetSampleRate(int32_t rate);
    [[nodiscard]] int32_t GetSampleRate() const { return m_sampleRate; }
    virtual int32_t HostRequest125(int32_t value);
    virtual int32_t SetBypassed(int32_t control, bool bypassed);
    virtual int32_t SetTimeCodeInfo(const SFicTimeCodeInfo* info);
    [[nodiscard]] virtual int32_t GetTimeCodeInfoCode();
    [[nodiscard]] virtual int32_t GetTimeCodeInfoValue();
    virtual void SetTypeIndex(int16_t index);
    [[nodiscard]] virtual int32_t GetTypeIndex();
    virtual void SetInstanceID(int16_t id);
    [[nodiscard]] virtual int32_t GetInstanceID();
    // Words the engine gives an instance: a DSP process keeps its owner value and its DSP here, so
    // they are pointer-sized.
    virtual void SetClientValue1(PIPointerWord value);
    [[nodiscard]] virtual PIPointerWord GetClientValue1();
    virtual void SetClientValue2(PIPointerWord value);
    [[nodiscard]] virtual PIPointerWord GetClientValue2();

    virtual int32_t GetNumInputs(int16_t* count) = 0;
    virtual int32_t GetNumOutputs(int16_t* count) = 0;
    // -7152 / -7153 unless CanSetNumInputs / CanSetNumOutputs answer true.
    virtual int32_t SetNumInputs(int16_t count);
    virtual int32_t SetNumOutputs(int16_t count);
    virtual int32_t IsInputConnected(int32_t port, uint8_t* connected);
    virtual int32_t HostRequest28(int32_t port, uint8_t* result);
    virtual int32_t IsOutputConnected(int32_t port, uint8_t* connected);
    virtual int32_t ConnectInput(int32_t port, int32_t buffer);
    virtual int32_t ConnectOutput(int32_t port, int32_t buffer);
    virtual int32_t DisconnectInput(int32_t port);
    virtual int32_t DisconnectOutput(int32_t port);

    virtual int32_t GetNumControls(int16_t* count);
    virtual int32_t GetMasterBypassControl(int32_t* index);
    virtual int32_t GetControlFlag(int32_t index, int16_t* flag);
    virtual int32_t GetControlNumSteps(int32_t index, int32_t* steps);
    virtual int32_t GetControlValueFromString(int32_t index, int32_t* value, const char* text);
    virtual int32_t IsControlKeyValid(int32_t index, int16_t key, uint8_t* valid);
    // Length-prefixed text out; the buffer holds length + 1 bytes (at most 256).
    virtual int32_t GetControlValueString(int32_t index, int32_t value, unsigned char* text, int32_t length);
    // At most 31 characters and a NUL.
    virtual int32_t GetControlName(int32_t index, char* name);
    virtual int32_t GetControlNameOfLength(int32_t index, char* name, int32_t length, int32_t displayCode,
                                           int16_t* result);
    virtual int32_t CopyControlName(int32_t index, char* name);
    virtual int32_t GetControlValue(int32_t index, int32_t* value);
    // With the engine: touch, a set-value token, release; stores nothing. Without: stores and updates
    // the view. -7300 for an invalid index while the engine is reachable.
    virtual int32_t SetControlValue(int32_t index, int32_t value);
    virtual int32_t AdjustControlValue(int32_t index, int32_t delta);
    virtual int32_t GetControlDefaultValue(int32_t index, int32_t* value);
    virtual int32_t SetControlDefaultValue(int32_t index, int32_t value);
    virtual int32_t HostRequest156(int32_t value1, int32_t value2, int32_t value3, int32_t* result);
    virtual int32_t HandleAutoTimeRamp(int32_t value, SFicAutoTimeRampData* ramp);
    [[nodiscard]] virtual SFicTDMAutoElem** HostRequest73(int32_t value);
    [[nodiscard]] virtual void* HostRequest74(int32_t value);
    virtual int32_t GetControlAttribute1(int32_t index, int32_t* value);
    virtual int32_t GetControlAttribute2(int32_t index, int32_t* value);
    virtual int32_t IsControlContinuous(int32_t index, int32_t* continuous);
    // A length above 99 is first reduced by 100; out holds length + 1 bytes.
    virtual int32_t GetControlValueStringC(int32_t index, int32_t value, char* out, int32_t length);
    virtual int32_t GetControlChangeCount(int32_t* count);
    // The control's id; for an index no control has, the id of a process-control sub-view bound to
    // that index. -7300 when none is found.
    virtual int32_t GetControlCode(int32_t index, uint32_t* code);
    // The control of the first enabled view under the point, walking up from the deepest; 0 for none.
    virtual int32_t GetControlIndexAt(Point point, int32_t* index);

    // The host reports a value: stored, OnControlValueChanged, and a current-value token to the engine.
    virtual int32_t UpdateControlValue(int32_t index, int32_t value);
    virtual void OnControlValueChanged(int32_t index);
    virtual int32_t UpdateControlValueBy(int32_t index, int32_t delta);
    virtual void UpdateControlView(int32_t index);
    virtual void ApplyControlHighlight(int32_t index, uint8_t on, int16_t a, int16_t b, const char* text);
    virtual int32_t GetControlHighlight(int32_t index, int16_t* on, int16_t* colour);
    virtual int32_t SetControlHighlight(int32_t index, int16_t on, int16_t colour);
    // Touches nest; only the first is announced and the last release. -7300 for an invalid index
    // while the engine is reachable.
    virtual int32_t TouchControl(int32_t index);
    virtual int32_t ReleaseControl(int32_t index);

    virtual int32_t GetNumPages(OSType type, int16_t key);
    virtual int32_t GetPageTableEntry(OSType type, int16_t key, int16_t page, int16_t position);
    virtual int32_t HasPageTable(OSType type, int16_t key);

    virtual int32_t IsBypassed(int32_t value, uint8_t* bypassed);
    virtual int32_t HostRequest50(int32_t value1, bool value2);
    virtual int32_t HostRequest52(int32_t value, uint8_t* result);
    // 0 unless the type's property 21 shares a bit with the mask; then the master bypass control.
    virtual int32_t GetMasterBypassControlIf(uint32_t mask, uint32_t* control);

    // No meters: the counts, indexes and values read 0.
    virtual int32_t GetMeterCount(int32_t* count);
    virtual int32_t GetMeterValues(int32_t count, int32_t* values);
    virtual int32_t HostRequest55(int32_t value, char* text);
    virtual int32_t HostRequest146(int32_t value, char* text);
    virtual int32_t CountMetersOfType(char kind, int32_t* count);
    virtual int32_t GetMeterIndexOfType(char kind, int32_t n, int32_t* index);
    virtual int32_t GetMeterClipState(uint8_t* clipped);
    virtual int32_t ClearMeterClipState();
    virtual int32_t HandleUnused70();
    virtual int32_t HostRequest160(int32_t value1, int32_t value2, uint8_t value3);
    virtual int32_t HostRequest161(uint8_t* result);
    virtual int32_t HostRequest162(int32_t value, void* data, uint8_t* result);
    virtual int32_t HostRequest163();
    virtual int32_t HostRequest164(int32_t value1, int32_t value2);
    virtual int32_t GetNumChunks(int32_t* count);
    virtual int32_t GetChunkID(int32_t index, uint32_t* id);
    virtual int32_t GetChunkName(uint32_t id, unsigned char* name);
    virtual int32_t GetChunkSize(uint32_t id, int32_t* size);
    virtual int32_t GetChunk(uint32_t id, SFicPlugInChunk* chunk);
    virtual int32_t SetChunk(uint32_t id, SFicPlugInChunk* chunk);
    virtual int32_t CompareChunk(SFicPlugInChunk* chunk, uint8_t* differs);
    virtual int32_t HostRequest165(char* text);
    virtual int32_t HostRequest171(void* data);
    virtual int32_t HostRequest69(bool value);
    virtual int32_t HostRequest71(int32_t value1, bool value2);
    virtual int32_t HostRequest72(bool value);
    virtual int32_t GetLatency(int16_t* latency);
    virtual int32_t GetLatency(int32_t* latency);
    virtual int32_t GetStreamFormat(int16_t value1, int16_t value2, char* text);
    virtual int32_t CheckStreamFormat(int16_t value1, int16_t value2, char* text);
    virtual int32_t HostRequest96(int16_t value1, int16_t value2, int16_t value3, int16_t* result);
    virtual int32_t HostRequest97(int16_t value1, int16_t value2, int16_t value3, int16_t value4, char* text);
    virtual int32_t HostRequest101();
    virtual int32_t HostRequest102(int32_t value1, int32_t value2);
    virtual int32_t HostRequest103(int16_t value1, int32_t value2, int32_t* result);
    virtual int32_t HostRequest104(int32_t* result);
    virtual int32_t HostRequest105(int32_t* result);

    virtual int32_t RegisterInstanceName(int32_t parent);
    virtual int32_t RegisterControlNames();
    virtual int32_t CreateControlListeners();
    virtual int32_t FreeInstanceName();
    virtual int32_t FreeControlNames();
    virtual int32_t DeleteControlListeners();
    virtual int32_t GetInstanceNameID(void** id);
    virtual int32_t GetControlNameID(int32_t index, void** id);
    // "Plug-Ins/Undefined BaseName"; out holds 256 bytes.
    virtual void GetBaseName(char* name);
    virtual void HandleToken(SEngineToken* token);

    virtual int32_t GetPlugInSpec(SFicPlugInSpec* spec);
    virtual int32_t SetPlugInSpec(const SFicPlugInSpec* spec);
    virtual int32_t HostRequest141(SFicPlugInSpec* spec, int32_t value, int32_t* result);
    virtual int32_t HostRequest142(SFicPlugInSpec* spec, int32_t value, int32_t* result);
    virtual int32_t HostRequest143(int32_t value1, uint8_t value2);
    virtual int32_t HostRequest151(int32_t value1, int32_t value2);
    virtual int32_t HostRequest152(int32_t value, int32_t* result);
    virtual int32_t HostRequest153(int32_t* result);
    virtual int32_t HostRequest154(int32_t value1, int32_t value2);
    virtual int32_t HostRequest155(int32_t value, int32_t* result);
    virtual int32_t HostRequest157(int32_t value1, uint8_t value2);
    virtual int32_t HostRequest158(int32_t* result);
    virtual int32_t HostRequest159(int32_t value, SFicPlugInStemInfo* stemInfo);
    virtual int32_t HostRequest168(void* data);
    virtual int32_t HostRequest169(SFileList* files1, SFileList* files2);
    virtual int32_t HostRequest170(SFileList* files1, SFileList* files2, uint8_t value);
    virtual int32_t HostRequest173();
    // Also called by the DSP process type when creating or activating the process failed.
    virtual int32_t HostRequest144();
    virtual int32_t HandleUnused125(int32_t value1, int32_t value2);
    virtual int32_t GetACFUnknown(IACFUnknown** unknown);
    virtual void SetInstanceFlag(uint8_t flag);
    virtual int32_t HostRequest122(int32_t first, int32_t second);
    virtual int32_t HostRequest130(int32_t value);

    // The editor view: by default the generic editor of the plug-in's dialog resources.
    [[nodiscard]] virtual CPlugInView* CreateView();
    [[nodiscard]] virtual bool CanSetNumInputs();
    [[nodiscard]] virtual bool CanSetNumOutputs();
    // The page table of the resource type, cached by the owning type; none without a type.
    [[nodiscard]] virtual PageTableBlock GetPageTable(OSType type);

    // Takes ownership.
    void AddControl(std::unique_ptr<CPluginControl> control);
    // -7300 for an index outside 1..count.
    [[nodiscard]] CPluginControl& GetControl(int32_t index) const;
    // The counts GetNumInputs and GetNumOutputs answer; a failure is thrown as CDAEError.
    [[nodiscard]] int16_t GetInputCount();
    [[nodiscard]] int16_t GetOutputCount();
    [[nodiscard]] CPlugInView* GetView() const { return m_view.get(); }
    // Whether the engine has connected the instance to its signal paths.
    [[nodiscard]] bool IsEngineConnected() const { return m_engineConnected != 0; }
    // The host's object for the instance, set by the effect layer; null without one.
    void SetHostObject(IPIHostInstance* object) { m_hostObject = object; }
    [[nodiscard]] IPIHostInstance* GetHostObject() const { return m_hostObject; }
    // The engine's name of the instance, by which tokens about it address it; 0 before it has one.
    [[nodiscard]] int32_t GetInstanceNameId() const { return m_instanceNameId; }
    // Set on the audio thread after each rendered block, cleared where the meters are read.
    void SetRendered(bool rendered) { m_rendered.store(rendered, std::memory_order_relaxed); }
    [[nodiscard]] bool IsRendered() const { return m_rendered.load(std::memory_order_relaxed); }
    // Whether a meter has clipped since the host last cleared the meters' clip state.
    void SetMeterClipState(bool clipped) { m_meterClipState = clipped; }
    [[nodiscard]] bool GetMeterClipFlag() const { return m_meterClipState; }
    // Called by the type just before it lets go of the process; the answer is not looked at.
    virtual int32_t PrepareDelete();
    // Lets the process write its current meter values and clip flags, one per meter; nothing here.
    virtual void FillMeterValues(int32_t* values, uint8_t* clips);

    // Per control: the value the engine hands back with each listener's token.
    struct SListenerTask
    {
        CProcess* process;
        int32_t index;
    };

protected:
    void SetEngineConnected(bool connected) { m_engineConnected = connected ? 1 : 0; }

private:
    [[nodiscard]] bool HasEngine() const;
    [[nodiscard]] bool FindSubviewCode(int32_t index, uint32_t* code);
    [[nodiscard]] bool HasControlArrays() const { return m_nameIds != nullptr; }
    int32_t SendToken(int32_t nameId, uint32_t type, uint32_t subtype, uint16_t size, int32_t value,
                      int16_t word0, int16_t word1);
    [[nodiscard]] CControlView* FindControlView(int32_t index);
    void FreeControlArrays();

    CProcessType* m_type = nullptr;
    int16_t m_typeIndex = -1;
    int16_t m_instanceID = -1;
    PIPointerWord m_clientValue1 = 0;
    PIPointerWord m_clientValue2 = 0;
    std::unique_ptr<CPlugInView> m_view;
    int16_t m_inputCount = 0;
    int16_t m_outputCount = 0;
    int32_t m_sampleRate = 0;
    int32_t m_hostRequest122 = 0;
    // Counted by the audio thread's output updates as well as the host's.
    std::atomic<int32_t> m_changeCount{0};
    uint8_t m_instanceFlag = 0;
    int8_t m_timeCodeCode = 0;
    int32_t m_timeCodeValue = 0;
    int32_t m_instanceNameId = 0;
    int32_t m_rootNameId = 0;
    std::unique_ptr<int32_t[]> m_nameIds;
    std::unique_ptr<int32_t[]> m_currentValueListeners;
    std::unique_ptr<int32_t[]> m_getValueListeners;
    std::unique_ptr<int32_t[]> m_setValueListeners;
    std::unique_ptr<int32_t[]> m_touchCounts;
    std::unique_ptr<SListenerTask[]> m_listenerTasks;
    int32_t m_hostRequest130 = 0;
    uint8_t m_engineConnected = 0;
    IPIHostInstance* m_hostObject = nullptr;
    std::atomic<bool> m_rendered{false};
    bool m_meterClipState = false;
    SFicPlugInSpec m_spec{};
    CPluginControlList m_controls;
};
