#pragma once

#include "PlugInLibrary/PageTable.h"
#include "Platform/Carbon/MacTypes.h"
#include "Platform/HostInterface/HostInterface.h"

#include <stdint.h>

#include <memory>
#include <vector>

class CProcess;
class CProcessGroup;

// One kind of plug-in instance the host can create (one stem format of the plug-in). The type owns
// the instances made of it, forwards each per-instance request to the process with the host's
// instance number (-7126 when none has it, out arguments untouched), broadcasts the group's settings
// to every process and caches the control-surface page tables the processes read.
//
// Every operation takes the arguments of the group's operation of the same name after the type
// reference; those that concern the type alone ignore the instance number.
class CProcessType
{
public:
    CProcessType();
    CProcessType(const CProcessType&) = delete;
    CProcessType& operator=(const CProcessType&) = delete;
    virtual ~CProcessType();

    virtual void Initialize();
    // Terminates and releases every process; the type keeps an empty list.
    virtual void Terminate();
    virtual void SetGroup(CProcessGroup* group);
    [[nodiscard]] virtual int16_t GetNumProcesses();
    // Broadcasts: stored where the type keeps a value, then passed to every process in order. The
    // answer is the first failure, or 0; every process is reached even after a failure.
    virtual int32_t SetTypeIndex(int16_t index);
    virtual int32_t SetSampleRate(int32_t rate);
    virtual int32_t HostRequest125(int32_t value);
    virtual int32_t SetTimeCodeInfo(const SFicTimeCodeInfo* info);
    virtual int32_t HostRequest69(bool value);
    virtual int32_t HostRequest72(bool value);
    virtual int32_t HostRequest122(int32_t value1, int32_t value2);
    virtual int32_t HostRequest16();
    virtual int32_t HostRequest18();

    virtual int32_t DrawView(int32_t inst, Rect* area);
    virtual int32_t ViewMouseDown(int32_t inst, EventRecord* event);
    virtual int32_t ViewKeyDown(int32_t inst, EventRecord* event, uint8_t* handled);
    virtual int32_t HostRequest15(int32_t inst, EventRecord* event);
    // Answers 0 whatever the process answers.
    virtual int32_t Idle(int32_t inst, EventRecord* event);
    virtual int32_t GetViewRect(int32_t inst, Rect* bounds);
    virtual int32_t SetViewPort(int32_t inst, GrafPtr port);
    virtual int32_t OffsetView(int32_t inst, Point offset);
    virtual int32_t ActivateView(int32_t inst);
    virtual int32_t DeactivateView(int32_t inst);
    virtual int32_t HostRequest25(int32_t* result);
    // The length-prefixed text "Unnamed".
    virtual int32_t GetProcessTypeName(int32_t inst, char* name);
    // 'swCl'; derived types answer their own code.
    virtual int32_t GetTypeID(uint32_t* id);
    // -100 in the three fields; -7110 when property 29 is set.
    virtual int32_t GetStemFormats(int32_t inst, SFicPlugInStemFormats* formats);
    virtual int32_t GetNumInputChannels(int32_t inst, int16_t* count) = 0;
    virtual int32_t GetNumOutputChannels(int32_t inst, int16_t* count) = 0;
    // Not answered here (-7000): the group then names a stereo type itself.
    virtual int32_t GetStemFormatName(int32_t inst, int32_t format, uint8_t* name);
    // The host asks a type property: its key travels where an instance number would.
    virtual int32_t HostRequest93(int32_t key, int32_t* value);

    // Preloads the page tables, then InstantiateProcess.
    virtual int32_t CreateProcess(int32_t* inst);
    virtual int32_t HostRequest144(int32_t inst);
    // -7126 for an unknown instance; otherwise removes, terminates and releases the process.
    virtual int32_t DeleteProcess(int32_t inst);
    virtual int32_t SetNumInputs(int32_t inst, int16_t count);
    virtual int32_t SetNumOutputs(int32_t inst, int16_t count);
    virtual int32_t HostRequest79(int16_t* result);
    virtual int32_t IsInputConnected(int32_t inst, int32_t port, uint8_t* connected);
    virtual int32_t HostRequest28(int32_t inst, int32_t port, uint8_t* result);
    virtual int32_t IsOutputConnected(int32_t inst, int32_t port, uint8_t* connected);
    virtual int32_t ConnectInput(int32_t inst, int32_t port, int32_t buffer);
    virtual int32_t ConnectOutput(int32_t inst, int32_t port, int32_t buffer);
    virtual int32_t DisconnectInput(int32_t inst, int32_t port);
    virtual int32_t DisconnectOutput(int32_t inst, int32_t port);
    virtual int32_t GetClientValue1(int32_t inst, PIPointerWord* value);
    virtual int32_t GetClientValue2(int32_t inst, PIPointerWord* value);

    virtual int32_t GetNumControls(int32_t inst, int16_t* count);
    virtual int32_t GetMasterBypassControl(int32_t inst, int32_t* control);
    virtual int32_t GetControlFlag(int32_t inst, int32_t control, int16_t* flag);
    virtual int32_t GetControlNumSteps(int32_t inst, int32_t control, int32_t* steps);
    virtual int32_t GetControlName(int32_t inst, int32_t control, char* name);
    virtual int32_t GetControlNameOfLength(int32_t inst, int32_t control, char* name, int32_t length,
        uint32_t displayCode, int16_t* result);
    virtual int32_t GetControlValue(int32_t inst, int32_t control, int32_t* value);
    virtual int32_t SetControlValue(int32_t inst, int32_t control, int32_t value);
    virtual int32_t HandleAutoTimeRamp(int32_t inst, int32_t value, SFicAutoTimeRampData* ramp);
    // Null for an unknown instance.
    [[nodiscard]] virtual SFicTDMAutoElem** HostRequest73(int32_t inst, int32_t value);
    [[nodiscard]] virtual void* HostRequest74(int32_t inst, int32_t value);
    virtual int32_t GetNumPages(int32_t inst, OSType type, int16_t key);
    virtual int32_t GetPageTableEntry(int32_t inst, OSType type, int16_t key, int16_t page, int16_t position);
    virtual int32_t HasPageTable(int32_t inst, OSType type, int16_t key);
    // -9013 for a null argument; otherwise the empty text and 0.
    virtual int32_t HostRequest166(int32_t inst, char* text, int32_t* result);
    virtual int32_t HostRequest167(int32_t inst, int32_t* result);
    virtual int32_t SetBypassed(int32_t inst, int32_t control, bool bypassed);
    virtual int32_t IsBypassed(int32_t inst, int32_t value, uint8_t* bypassed);
    virtual int32_t HostRequest50(int32_t inst, int32_t value1, bool value2);
    virtual int32_t HostRequest52(int32_t inst, int32_t value, uint8_t* result);
    // GetTypeProperty (21).
    virtual int32_t GetTypeProperty21(int32_t inst, int32_t* value);
    virtual int32_t GetMasterBypassControlIf(int32_t inst, uint32_t mask, uint32_t* control);
    // Writes 1.
    virtual int32_t HostRequest133(int32_t inst, uint32_t value1, uint32_t value2, int32_t* result);

    virtual int32_t GetMeterCount(int32_t inst, int32_t* count);
    virtual int32_t GetMeterValues(int32_t inst, int32_t count, int32_t* values);
    virtual int32_t HostRequest55(int32_t inst, int32_t value, char* text);
    virtual int32_t HostRequest146(int32_t inst, int32_t value, char* text);
    virtual int32_t CountMetersOfType(int32_t inst, char kind, int32_t* count);
    virtual int32_t GetMeterIndexOfType(int32_t inst, char kind, int32_t n, int32_t* index);
    virtual int32_t GetMeterClipState(int32_t inst, uint8_t* clipped);
    virtual int32_t ClearMeterClipState(int32_t inst);
    virtual int32_t HostRequest160(int32_t inst, int32_t value1, int32_t value2, uint8_t value3);
    virtual int32_t HostRequest161(int32_t inst, uint8_t* result);
    virtual int32_t HostRequest162(int32_t inst, int32_t value, void* data, uint8_t* result);
    virtual int32_t HostRequest163(int32_t inst);
    virtual int32_t HostRequest164(int32_t inst, int32_t value1, int32_t value2);

    virtual int32_t GetNumChunks(int32_t inst, int32_t* count);
    virtual int32_t GetChunkID(int32_t inst, int32_t index, uint32_t* id);
    virtual int32_t GetChunkName(int32_t inst, uint32_t id, uint8_t* name);
    virtual int32_t GetChunkSize(int32_t inst, uint32_t id, int32_t* size);
    virtual int32_t GetChunk(int32_t inst, uint32_t id, SFicPlugInChunk* chunk);
    virtual int32_t SetChunk(int32_t inst, uint32_t id, SFicPlugInChunk* chunk);
    virtual int32_t CompareChunk(int32_t inst, SFicPlugInChunk* chunk, uint8_t* differs);
    virtual int32_t HostRequest165(int32_t inst, char* text);
    virtual int32_t HostRequest171(int32_t inst, void* data);
    virtual int32_t GetControlChangeCount(int32_t inst, int32_t* count);
    virtual int32_t HostRequest71(int32_t inst, int32_t value1, bool value2);
    virtual int32_t GetTypeIndex(int16_t* index);
    virtual int32_t GetLatency(int32_t inst, int16_t* samples);
    virtual int32_t GetLatency(int32_t inst, int32_t* samples);
    // The host value, which nothing here sets.
    virtual int32_t HostRequest92(int32_t* result);
    // 0 for every key; derived types answer keys such as 21 and 29.
    virtual int32_t GetTypeProperty(int32_t key, int32_t* value);
    // The kind of plug-in the type makes (0 unless a derived type sets another); answers 0.
    virtual int32_t GetPlugInKind(int32_t* kind);
    virtual int32_t HandleUnused125(int32_t inst, int32_t value1, int32_t value2);
    virtual int32_t GetStreamFormat(int32_t inst, int16_t value1, int16_t value2, char* text);
    virtual int32_t CheckStreamFormat(int32_t inst, int16_t value1, int16_t value2, char* text);
    virtual int32_t HostRequest96(int32_t inst, int16_t value1, int16_t value2, int16_t value3, int16_t* result);
    virtual int32_t HostRequest97(int32_t inst, int16_t value1, int16_t value2, int16_t value3, int16_t value4,
        char* text);
    virtual int32_t HostRequest101(int32_t inst);
    virtual int32_t HostRequest102(int32_t inst, int32_t value1, int32_t value2);
    virtual int32_t HostRequest103(int32_t inst, int16_t value1, int32_t value2, int32_t* result);
    virtual int32_t HostRequest104(int32_t inst, int32_t* result);
    virtual int32_t HostRequest105(int32_t inst, int32_t* result);
    virtual int32_t AdjustControlValue(int32_t inst, int32_t control, int32_t delta);
    virtual int32_t GetControlAttribute1(int32_t inst, int32_t control, int32_t* value);
    virtual int32_t GetInstanceNameID(int32_t inst, void** id);
    virtual int32_t GetControlNameID(int32_t inst, int32_t control, void** id);
    virtual int32_t IsControlContinuous(int32_t inst, int32_t control, int32_t* continuous);
    virtual int32_t GetControlAttribute2(int32_t inst, int32_t control, int32_t* value);
    virtual int32_t GetControlValueStringC(int32_t inst, int32_t control, int32_t value, char* text, int32_t length);
    virtual int32_t GetControlHighlight(int32_t inst, int32_t control, int16_t* on, int16_t* colour);
    virtual int32_t SetControlHighlight(int32_t inst, int32_t control, int16_t on, int16_t colour);
    virtual int32_t UpdateControlValue(int32_t inst, int32_t control, int32_t value);
    virtual int32_t UpdateControlValueBy(int32_t inst, int32_t control, int32_t delta);
    virtual int32_t GetControlIndexAt(int32_t inst, Point point, int32_t* control);
    virtual int32_t GetControlDefaultValue(int32_t inst, int32_t control, int32_t* value);
    virtual int32_t HostRequest156(int32_t inst, int32_t value1, int32_t value2, int32_t value3, int32_t* result);
    virtual int32_t HostRequest59(int32_t inst, int32_t value1, int32_t value2, int16_t* result);
    virtual int32_t HostRequest130(int32_t inst, int32_t value);
    virtual int32_t GetPlugInSpec(int32_t inst, SFicPlugInSpec* spec);
    virtual int32_t SetPlugInSpec(int32_t inst, SFicPlugInSpec* spec);
    virtual int32_t HostRequest141(int32_t inst, SFicPlugInSpec* spec, int32_t value, int32_t* result);
    virtual int32_t HostRequest142(int32_t inst, SFicPlugInSpec* spec, int32_t value, int32_t* result);
    virtual int32_t HostRequest143(int32_t inst, int32_t value1, uint8_t value2);
    virtual int32_t HostRequest151(int32_t inst, int32_t value1, int32_t value2);
    virtual int32_t HostRequest152(int32_t inst, int32_t value, int32_t* result);
    virtual int32_t HostRequest153(int32_t inst, int32_t* result);
    virtual int32_t HostRequest154(int32_t inst, int32_t value1, int32_t value2);
    virtual int32_t HostRequest155(int32_t inst, int32_t value, int32_t* result);
    virtual int32_t HostRequest157(int32_t inst, int32_t value1, uint8_t value2);
    virtual int32_t HostRequest158(int32_t inst, int32_t* result);
    virtual int32_t HostRequest159(int32_t inst, int32_t value, SFicPlugInStemInfo* stemInfo);
    virtual int32_t HostRequest168(int32_t inst, void* data);
    virtual int32_t HostRequest169(int32_t inst, SFileList* files1, SFileList* files2);
    virtual int32_t HostRequest170(int32_t inst, SFileList* files1, SFileList* files2, uint8_t value);
    virtual int32_t HostRequest173(int32_t inst);
    virtual int32_t GetACFUnknown(int32_t inst, IACFUnknown** unknown);

    // The tables of the ten known control surfaces.
    virtual void PreloadPageTables();
    // The table read from the plug-in's resources (null without one): the resource named after the
    // type ID, else the first of that type, counting from the last, whose name matches. The copy ends
    // with a key of 0.
    [[nodiscard]] virtual std::unique_ptr<int16_t[]> LoadPageTable(OSType type, int32_t* wordCount);
    // The cached table of the resource type, loaded on first use; the ten most recently used stay.
    [[nodiscard]] virtual PageTableBlock GetPageTable(OSType type);
    // The type ID as four characters, length-prefixed; empty when GetTypeID fails.
    virtual void GetPageTableName(unsigned char* name);
    // Makes the process (none here); derived types create it.
    virtual int32_t InstantiateProcess(int32_t* inst);

    // The first process with that instance number; null for a number of 0 or less.
    [[nodiscard]] CProcess* FindProcess(int32_t inst) const;
    // Removes the process from the list, terminates and releases it.
    void RemoveProcess(CProcess* process);
    // The channel counts of the type (instance -1); a failure is thrown as CDAEError.
    [[nodiscard]] int16_t GetTypeInputChannels();
    [[nodiscard]] int16_t GetTypeOutputChannels();

    // The code by which the host names the type in its requests: its type ID, which the host learns
    // from the group's type IDs (0 when GetTypeID fails).
    [[nodiscard]] virtual uint32_t GetTypeReference();
    // A type is usable when its enabled flag is set or its key is 0; EnableProcessTypes sets the
    // flag of the types with its key.
    [[nodiscard]] int16_t GetEnabledFlag() const { return m_enabledFlag; }
    void SetEnabledFlag(int16_t flag) { m_enabledFlag = flag; }
    [[nodiscard]] int32_t GetKey() const { return m_key; }
    void SetKey(int32_t key) { m_key = key; }
    [[nodiscard]] bool IsUsable() const { return m_enabledFlag != 0 || m_key == 0; }

    [[nodiscard]] CProcessGroup* GetGroup() const { return m_group; }
    [[nodiscard]] int32_t GetSampleRate() const { return m_sampleRate; }
    [[nodiscard]] int32_t GetHostRequest125Value() const { return m_hostRequest125; }

    // The processes, in creation order.
    [[nodiscard]] const std::vector<CProcess*>& GetProcesses() const { return m_processes; }

protected:
    // Adds a made process to the list; the type owns it from now on.
    void AddProcess(CProcess* process);
    void SetPlugInKind(int32_t kind) { m_plugInKind = kind; }

private:
    struct SCachedTable
    {
        std::unique_ptr<int16_t[]> words;
        int32_t wordCount = 0;
        uint32_t type = 0;
        uint32_t lastUse = 0;
    };
    static constexpr int kCachedTables = 10;

    // Calls the operation on every process; the first failure, or 0.
    template <typename Call>
    int32_t Broadcast(Call call);

    int32_t m_hostValue = 0;
    int32_t m_plugInKind = 0;
    CProcessGroup* m_group = nullptr;
    int16_t m_typeIndex = -1;
    int32_t m_sampleRate = 0;
    int32_t m_hostRequest122 = 0;
    int32_t m_hostRequest125 = 0;
    int8_t m_timeCodeCode = 0;
    int32_t m_timeCodeValue = 0;
    int16_t m_enabledFlag = 0;
    int32_t m_key = 0;
    std::vector<CProcess*> m_processes;
    SCachedTable m_tables[kCachedTables];
};
