/*
 * Defines the contract between the selector routines and a plug-in: a request arrives as plain
 * arguments, reaches one virtual operation and goes back as a status code, with results written
 * through pointers. Many operations name a process by its type and instance number, and
 * CProcessType offers many of the same operations with the type already settled. Operations whose
 * answer is not a status, or whose arguments come packed in a record, are reached through the
 * non-virtual Call adapters. Values kept by the setters are read back through virtual getters,
 * which a new CProcessType uses to start with the group's sample rate and time code.
 */
#pragma once

#include "Platform/HostInterface/HostInterface.h"

#include <stdint.h>

// The host-facing interface of a plug-in: one virtual operation for every host request that reaches
// the process group, and the few the library itself uses (initialisation, the critical section, calls
// back into the host). Every operation has a default, so a plug-in overrides only what it supports;
// a default that only answers a value leaves its arguments alone, and a default that clears or writes
// a result skips a null result pointer.
//
// The interface also keeps what the host sets through it: per group the host context, sample rate
// and time code; for the whole process the host callback and the host version (99 after every
// construction), which the selector dispatch reads.
class CProcessGroupInterface
{
public:
    // Records the selector routines build on their stack for the operations that take them by address.
    struct SProcessSpecifier
    {
        uint32_t type;
        int32_t inst;
    };
    // Extends the type and instance pair with a control number, so one address stands for the
    // three leading arguments of a control operation.
    struct SControlSpecifier
    {
        uint32_t type;
        int32_t inst;
        int32_t control;
    };
    // Holds the three 16-bit values that HostRequest96 and HostRequest97 have in common. The
    // fourth value of HostRequest97 is not part of the record and travels beside it.
    struct SParamSpecifier
    {
        uint32_t type;
        int32_t inst;
        int16_t value1;
        int16_t value2;
        int16_t value3;
    };
    // One record carries two words, so a pair of them supplies the four words that
    // FindCompatibleTypeForStems takes after its count.
    struct SStemSpecifier
    {
        int32_t first;
        int32_t second;
    };

    CProcessGroupInterface();
    // Copying is ruled out because a copy would hold its own host context, sample rate and time
    // code, and the two sets would drift apart with the next host request.
    CProcessGroupInterface(const CProcessGroupInterface&) = delete;
    CProcessGroupInterface& operator=(const CProcessGroupInterface&) = delete;
    // Virtual, so that deleting a group through a pointer to this interface also runs the
    // destructor of the plug-in's own class.
    virtual ~CProcessGroupInterface();

    virtual int32_t Initialize();
    // Answers a plain yes or no, not a status: here true means supported, while in the int32_t
    // operations 0 is the success value.
    virtual bool IsSelectorSupported(uint32_t selector);
    virtual int32_t SpareOperation1();
    virtual int32_t SpareOperation2();
    virtual int32_t DrawView(uint32_t type, int32_t inst, Rect* area);
    virtual int32_t ViewMouseDown(uint32_t type, int32_t inst, EventRecord* event);
    // Two answers leave this call: the status, and through handled whether the key was used. A
    // caller has to look at both, since a key that was not wanted is no error.
    virtual int32_t ViewKeyDown(uint32_t type, int32_t inst, EventRecord* event, uint8_t* handled);
    virtual int32_t Idle(uint32_t type, int32_t inst, EventRecord* event);
    virtual int32_t GetViewRect(uint32_t type, int32_t inst, Rect* out);
    virtual int32_t SetViewPort(uint32_t type, int32_t inst, GrafPtr port);
    virtual int32_t OffsetView(uint32_t type, int32_t inst, Point delta);
    // Takes neither type nor instance, so the name belongs to the group as a whole. The length
    // comes before the buffer, unlike in GetControlNameOfLength, where it follows.
    virtual int32_t GetName(int32_t maxLength, char* name);
    virtual int32_t HostRequest25(uint32_t type, int32_t* result);
    // No buffer length is passed, so the caller must provide enough room. The version in
    // CProcessType writes a length byte followed by the characters and adds no terminating zero.
    virtual int32_t GetProcessTypeName(uint32_t type, int32_t inst, char* name);
    // The one pure operation, which makes the class abstract: a plug-in has to supply it before a
    // group can be constructed. The type is signed here, whereas the other operations that take a
    // type use an unsigned one, so an override must repeat int32_t exactly.
    virtual int32_t GetProcessTypeIDs(int32_t type, uint32_t* result1, uint32_t* result2, uint32_t* result3) = 0;
    virtual int32_t SetSampleRate(int32_t rate);
    virtual int32_t HostRequest125(int32_t value);
    // The record is passed without const here, while CProcessType takes it as const and copies its
    // code and value. CProcessType also accepts null and then keeps its earlier values.
    virtual int32_t SetTimeCodeInfo(SFicTimeCodeInfo* info);
    virtual int32_t SpareOperation3();
    virtual int32_t ActivateView(uint32_t type, int32_t inst);
    virtual int32_t DeactivateView(uint32_t type, int32_t inst);
    virtual int32_t GetNumInputChannels(uint32_t type, int32_t inst, int16_t* count);
    virtual int32_t GetStemFormats(uint32_t type, int32_t inst, SFicPlugInStemFormats* formats);
    // Answers a callback pointer instead of a status, so a routine that expects an int32_t has to
    // go through CallSetHostCallback.
    virtual HostCallbackProc SetHostCallback(HostCallbackProc callback);
    virtual int32_t HostRequest15(uint32_t type, int32_t inst, EventRecord* event);
    virtual int32_t HostRequest16();
    virtual int32_t GetNumOutputChannels(uint32_t type, int32_t inst, int16_t* count);
    virtual int32_t HostRequest18();
    // The instance number is a result here, not an input as in the operations around it. It should
    // be positive, because CProcessType::FindProcess matches no number of zero or below.
    virtual int32_t CreateProcess(uint32_t type, int32_t* inst);
    // The number stops being usable once this succeeds: CProcessType takes the process off its
    // list, and later requests for that number answer -7126.
    virtual int32_t DeleteProcess(uint32_t type, int32_t inst);
    virtual int32_t HostRequest144(uint32_t type, int32_t inst);
    virtual int32_t SpareOperation4();
    virtual int32_t GetNumProcessTypes(int16_t* count);
    virtual int32_t SetNumInputs(uint32_t type, int32_t inst, int16_t value);
    virtual int32_t SetNumOutputs(uint32_t type, int32_t inst, int16_t value);
    virtual int32_t HostRequest79(uint32_t type, int16_t* result);
    virtual int32_t SpareOperation5(int32_t* result);
    virtual int32_t SpareOperation6();
    virtual int32_t IsInputConnected(uint32_t type, int32_t inst, int32_t port, uint8_t* connected);
    virtual int32_t HostRequest28(uint32_t type, int32_t inst, int32_t value, uint8_t* result);
    virtual int32_t IsOutputConnected(uint32_t type, int32_t inst, int32_t port, uint8_t* connected);
    virtual int32_t ConnectInput(uint32_t type, int32_t inst, int32_t port, int32_t buffer);
    virtual int32_t ConnectOutput(uint32_t type, int32_t inst, int32_t port, int32_t buffer);
    virtual int32_t DisconnectInput(uint32_t type, int32_t inst, int32_t port);
    virtual int32_t DisconnectOutput(uint32_t type, int32_t inst, int32_t port);
    virtual int32_t SpareOperation7();
    virtual int32_t HostRequest35(int32_t* result, char** text);
    virtual int32_t HostRequest136(int16_t key, int32_t* result1, int32_t count, uint32_t* result2);
    // The two result pointers come first here, ahead of type and instance. An override or a caller
    // that follows the usual order will not line up with this parameter list.
    virtual int32_t HostRequest36(PIPointerWord* result1, PIPointerWord* result2, uint32_t type, int32_t inst,
        int32_t value);
    virtual int32_t HostRequest37(PIPointerWord* result1, PIPointerWord* result2, uint32_t type, int32_t inst,
        int32_t value);
    virtual int32_t HostCallbackRequest10(PIPointerWord* result1, PIPointerWord* result2, int16_t a, int16_t b,
        int16_t c, int16_t d);
    virtual int32_t HostCallbackRequest11(PIPointerWord a, PIPointerWord b);
    virtual int32_t HostCallbackRequest12(PIPointerWord a, PIPointerWord b, PIPointerWord c, PIPointerWord d);
    virtual int32_t HostCallbackRequest14(PIPointerWord a, PIPointerWord b);
    virtual int32_t HostDSPRequest1(PIPointerWord a, PIPointerWord b, PIPointerWord c);
    virtual int32_t HostDSPRequest2(PIPointerWord a, PIPointerWord b);
    virtual int32_t GetNumControls(uint32_t type, int32_t inst, int16_t* count);
    virtual int32_t GetMasterBypassControl(uint32_t type, int32_t inst, int32_t* control);
    virtual int32_t GetControlFlag(uint32_t type, int32_t inst, int32_t control, int16_t* result);
    virtual int32_t GetControlNumSteps(uint32_t type, int32_t inst, int32_t control, int32_t* steps);
    virtual int32_t GetControlName(uint32_t type, int32_t inst, int32_t control, char* name);
    // Has more arguments than most control operations, so type, instance and control can also be
    // handed over as one SControlSpecifier through CallGetControlNameOfLength.
    virtual int32_t GetControlNameOfLength(uint32_t type, int32_t inst, int32_t control, char* text, int32_t length,
        uint32_t value, int16_t* result);
    virtual int32_t GetControlValue(uint32_t type, int32_t inst, int32_t control, int32_t* value);
    virtual int32_t SetControlValue(uint32_t type, int32_t inst, int32_t control, int32_t value);
    virtual int32_t HandleAutoTimeRamp(uint32_t type, int32_t inst, int32_t value, SFicAutoTimeRampData* ramp);
    // Answers the pointer itself, so there is no room for an error code. CProcessType gives null
    // when the process does not exist, which a caller cannot tell from a process that answered
    // null.
    virtual SFicTDMAutoElem** HostRequest73(uint32_t type, int32_t inst, int32_t value);
    virtual void* HostRequest74(uint32_t type, int32_t inst, int32_t value);
    virtual int32_t GetNumPages(uint32_t type, int32_t inst, uint32_t value1, int16_t value2);
    // The operation of the same name in CProcessType reads these four values as table type, key,
    // page and position, in that order. The last three are all int16_t, so swapping two of them
    // still compiles.
    virtual int32_t GetPageTableEntry(uint32_t type, int32_t inst, uint32_t value1, int16_t value2, int16_t value3,
        int16_t value4);
    virtual int32_t HasPageTable(uint32_t type, int32_t inst, uint32_t value1, int16_t value2);
    virtual int32_t HostRequest166(uint32_t type, int32_t inst, char* text, int32_t* result2);
    virtual int32_t HostRequest167(uint32_t type, int32_t inst, int32_t* result);
    virtual int32_t HostRequest75();
    // The flag goes in as bool but comes back from IsBypassed as a uint8_t, so the two cannot
    // share one variable by address.
    virtual int32_t SetBypassed(uint32_t type, int32_t inst, int32_t value, bool bypassed);
    virtual int32_t IsBypassed(uint32_t type, int32_t inst, int32_t value, uint8_t* bypassed);
    virtual int32_t HostRequest50(uint32_t type, int32_t inst, int32_t value1, bool value2);
    virtual int32_t HostRequest52(uint32_t type, int32_t inst, int32_t value, uint8_t* result);
    virtual int32_t HostRequest133(uint32_t type, int32_t inst, uint32_t value1, uint32_t value2, int32_t* result);
    virtual int32_t HostRequest134(uint32_t type, int32_t inst, uint32_t* result);
    virtual int32_t GetMasterBypassControlIf(uint32_t type, int32_t inst, uint32_t value, uint32_t* result);
    virtual int32_t GetMeterCount(uint32_t type, int32_t inst, int32_t* count);
    virtual int32_t GetMeterValues(uint32_t type, int32_t inst, int32_t count, int32_t* values);
    virtual int32_t HostRequest55(uint32_t type, int32_t inst, int32_t value, char* text);
    virtual int32_t HostRequest146(uint32_t type, int32_t inst, int32_t value, char* text);
    virtual int32_t CountMetersOfType(uint32_t type, int32_t inst, char kind, int32_t* count);
    virtual int32_t GetMeterIndexOfType(uint32_t type, int32_t inst, char kind, int32_t n, int32_t* index);
    virtual int32_t GetMeterClipState(uint32_t type, int32_t inst, uint8_t* clipped);
    virtual int32_t ClearMeterClipState(uint32_t type, int32_t inst);
    virtual int32_t HostRequest160(uint32_t type, int32_t inst, int32_t value1, int32_t value2, uint8_t value3);
    virtual int32_t HostRequest161(uint32_t type, int32_t inst, uint8_t* result);
    virtual int32_t HostRequest162(uint32_t type, int32_t inst, int32_t value, void* data, uint8_t* result2);
    virtual int32_t HostRequest163(uint32_t type, int32_t inst);
    virtual int32_t HostRequest164(uint32_t type, int32_t inst, int32_t value1, int32_t value2);
    virtual int32_t GetNumChunks(uint32_t type, int32_t inst, int32_t* count);
    virtual int32_t GetChunkID(uint32_t type, int32_t inst, int32_t index, uint32_t* id);
    virtual int32_t GetChunkName(uint32_t type, int32_t inst, uint32_t id, uint8_t* name);
    virtual int32_t GetChunkSize(uint32_t type, int32_t inst, uint32_t id, int32_t* size);
    virtual int32_t GetChunk(uint32_t type, int32_t inst, uint32_t id, SFicPlugInChunk* chunk);
    virtual int32_t SetChunk(uint32_t type, int32_t inst, uint32_t id, SFicPlugInChunk* chunk);
    virtual int32_t CompareChunk(uint32_t type, int32_t inst, SFicPlugInChunk* chunk, uint8_t* equal);
    virtual int32_t HostRequest165(uint32_t type, int32_t inst, char* text);
    virtual int32_t HostRequest171(uint32_t type, int32_t inst, void* data);
    virtual int32_t GetControlChangeCount(uint32_t type, int32_t inst, int32_t* result);
    virtual int32_t FindCompatibleType(SFicPlugInSpec* spec, int32_t inputs, int32_t outputs);
    virtual int32_t FindCompatibleTypeForStems(SFicPlugInSpec* spec, int32_t count, int32_t word3, int32_t word4,
        int32_t word5, int32_t word6);
    virtual int32_t HostRequest69(bool value);
    virtual int32_t HostRequest71(uint32_t type, int32_t inst, int32_t value1, bool value2);
    virtual int32_t HostRequest70(bool value);
    virtual int32_t HostRequest72(bool value);
    virtual int32_t HostDSPRequest3(int32_t driverType, int32_t* result);
    virtual int32_t SpareOperation8();
    // Two overloads report the same quantity in different widths, and the pointer type alone
    // selects between them. A derived class that declares only one hides the other for calls made
    // through that class, and taking the address of GetLatency needs the wanted parameter type
    // spelled out.
    virtual int32_t GetLatency(uint32_t type, int32_t inst, int16_t* samples);
    virtual int32_t GetLatency(uint32_t type, int32_t inst, int32_t* samples);
    virtual int32_t EnableProcessTypes(int32_t key);
    virtual int32_t HostRequest92(uint32_t type, int32_t* result);
    virtual int32_t HostRequest93(uint32_t type, int32_t inst, int32_t* result);
    virtual int32_t GetStemFormatName(uint32_t type, int32_t inst, int32_t format, uint8_t* name);
    virtual int32_t GetStreamFormat(uint32_t type, int32_t inst, int16_t value1, int16_t value2, char* text);
    virtual int32_t CheckStreamFormat(uint32_t type, int32_t inst, int16_t value1, int16_t value2, char* text);
    virtual int32_t HostRequest96(uint32_t type, int32_t inst, int16_t value1, int16_t value2, int16_t value3,
        int16_t* result);
    virtual int32_t HostRequest97(uint32_t type, int32_t inst, int16_t value1, int16_t value2, int16_t value3,
        int16_t value4, char* text);
    virtual int32_t HostRequest101(uint32_t type, int32_t inst);
    virtual int32_t HostRequest102(uint32_t type, int32_t inst, int32_t value1, int32_t value2);
    virtual int32_t HostRequest103(uint32_t type, int32_t inst, int16_t value1, int32_t value2, int32_t* result);
    virtual int32_t HostRequest104(uint32_t type, int32_t inst, int32_t* result);
    virtual int32_t HostRequest105(uint32_t type, int32_t inst, int32_t* result);
    virtual int32_t AdjustControlValue(uint32_t type, int32_t inst, int32_t control, int32_t delta);
    virtual int32_t GetControlAttribute1(uint32_t type, int32_t inst, int32_t control, int32_t* result);
    virtual int32_t GetInstanceNameID(uint32_t type, int32_t inst, void** nameId);
    virtual int32_t GetControlNameID(uint32_t type, int32_t inst, int32_t control, void** nameId);
    virtual int32_t IsControlContinuous(uint32_t type, int32_t inst, int32_t control, int32_t* continuous);
    virtual int32_t GetControlAttribute2(uint32_t type, int32_t inst, int32_t control, int32_t* result);
    virtual int32_t GetControlValueStringC(uint32_t type, int32_t inst, int32_t control, int32_t value, char* text,
        int32_t length);
    virtual int32_t GetControlHighlight(uint32_t type, int32_t inst, int32_t value, int16_t* result1, int16_t* result2);
    virtual int32_t SetControlHighlight(uint32_t type, int32_t inst, int32_t value1, int16_t value2, int16_t value3);
    virtual int32_t UpdateControlValue(uint32_t type, int32_t inst, int32_t control, int32_t value);
    virtual int32_t UpdateControlValueBy(uint32_t type, int32_t inst, int32_t control, int32_t delta);
    virtual int32_t GetControlIndexAt(uint32_t type, int32_t inst, Point point, int32_t* control);
    virtual int32_t GetControlDefaultValue(uint32_t type, int32_t inst, int32_t control, int32_t* value);
    virtual int32_t HostRequest156(uint32_t type, int32_t inst, int32_t value1, int32_t value2, int32_t value3,
        int32_t* result);
    // The instance comes first and the type third, against the order used elsewhere in this class.
    // Both are 32-bit integers that convert silently, so swapped arguments compile without an
    // error and simply address the wrong process.
    virtual int32_t HostRequest59(int32_t inst, int32_t value1, uint32_t type, int32_t value2, int16_t* result);
    virtual int32_t HostRequest122(int32_t value1, int32_t value2);
    virtual int32_t HostRequest123(uint32_t type, int32_t inst, int32_t value, SASPRegion* region);
    virtual int32_t HostRequest124(uint32_t type, int32_t inst, int32_t value, SASPRegion* region);
    virtual int32_t HostRequest130(uint32_t type, int32_t inst, int32_t value);
    // Entering and leaving must be paired on every path, early returns included, or other threads
    // stay locked out.
    virtual int32_t EnterCriticalSection();
    // Does not promise entry: the answer has to be checked, and LeaveCriticalSection may follow
    // only when the section was really entered.
    virtual int32_t TryEnterCriticalSection();
    virtual int32_t LeaveCriticalSection();
    virtual void YieldToHost();
    // The version is read back through the static GetHostVersion, so setting it on one group
    // changes it for every group in the process.
    virtual void SetHostVersion(int32_t version);
    virtual int32_t SetPlugInSpec(uint32_t type, int32_t inst, SFicPlugInSpec* spec);
    virtual int32_t GetPlugInSpec(uint32_t type, int32_t inst, SFicPlugInSpec* spec);
    virtual int32_t HostRequest141(uint32_t type, int32_t inst, SFicPlugInSpec* spec, int32_t value, int32_t* result2);
    virtual int32_t HostRequest142(uint32_t type, int32_t inst, SFicPlugInSpec* spec, int32_t value, int32_t* result2);
    virtual int32_t HostRequest143(uint32_t type, int32_t inst, int32_t value1, uint8_t value2);
    virtual int32_t HostRequest151(uint32_t type, int32_t inst, int32_t value1, int32_t value2);
    virtual int32_t HostRequest152(uint32_t type, int32_t inst, int32_t value, int32_t* result);
    virtual int32_t HostRequest153(uint32_t type, int32_t inst, int32_t* result);
    virtual int32_t HostRequest154(uint32_t type, int32_t inst, int32_t value1, int32_t value2);
    virtual int32_t HostRequest155(uint32_t type, int32_t inst, int32_t value, int32_t* result);
    virtual int32_t HostRequest157(uint32_t type, int32_t inst, int32_t value1, uint8_t value2);
    virtual int32_t HostRequest158(uint32_t type, int32_t inst, int32_t* result);
    virtual int32_t HostRequest159(uint32_t type, int32_t inst, int32_t value, SFicPlugInStemInfo* stemInfo);
    virtual int32_t HostRequest168(uint32_t type, int32_t inst, void* data);
    virtual int32_t HostRequest169(uint32_t type, int32_t inst, SFileList* files1, SFileList* files2);
    virtual int32_t HostRequest170(uint32_t type, int32_t inst, SFileList* files1, SFileList* files2, uint8_t value);
    virtual int32_t HostRequest173(uint32_t type, int32_t inst);
    // As CProcessType uses it, a pointer handed out here carries a reference of its own, so
    // whoever receives a non-null pointer has to release it once.
    virtual int32_t GetACFUnknown(uint32_t type, int32_t inst, IACFUnknown** unknown);
    // The CProcessType constructor narrows this answer to int8_t, so an override must stay within
    // -128 to 127 for the value to survive.
    virtual int32_t GetTimeCodeInfoCode();
    virtual int32_t GetTimeCodeInfoValue();
    // Read by the CProcessType constructor, so a type made after a rate change starts at the new
    // rate. Types that exist already learn of it only through their own SetSampleRate.
    virtual int32_t GetSampleRate();

    // Stores the context that the host-callback requests carry; answers 0.
    int32_t SetHostContext(void* context);
    [[nodiscard]] void* GetHostContext() const { return m_hostContext; }
    // Static, so code without a group at hand can reach the callback. It is shared by the whole
    // process, unlike the host context, which each group holds for itself.
    [[nodiscard]] static HostCallbackProc GetHostCallback();
    [[nodiscard]] static int32_t GetHostVersion();

    // Adapters that the selector routines bind: each unpacks its records and calls one operation.
    int32_t CallGetControlNameOfLength(const SControlSpecifier* control, char* text, int32_t length, uint32_t value,
        int16_t* result);
    // Unpacks type, instance and control from the record and leaves value, text and length as they
    // are. The record is only read, and it needs to live no longer than the call.
    int32_t CallGetControlValueStringC(const SControlSpecifier* control, int32_t value, char* text, int32_t length);
    int32_t CallHostRequest96(const SParamSpecifier* param, int16_t* result);
    int32_t CallHostRequest97(const SParamSpecifier* param, int16_t value4, char* text);
    int32_t CallGetPageTableEntry(const SProcessSpecifier* process, uint32_t value1, int16_t value2, int16_t value3,
        int16_t value4);
    // Each of the two records stands for two of the four trailing words, which keeps the bound
    // call at four arguments instead of six.
    int32_t CallFindCompatibleTypeForStems(SFicPlugInSpec* spec, int32_t count, const SStemSpecifier* first,
        const SStemSpecifier* second);
    // Stores the callback and answers 0 whatever SetHostCallback answered.
    int32_t CallSetHostCallback(HostCallbackProc callback);
    // Store the operation's pointer in the out argument and answer 0.
    int32_t CallHostRequest73(uint32_t type, int32_t inst, int32_t value, SFicTDMAutoElem*** out);
    // Always answering 0 means that a null pointer in out is the sole sign that HostRequest74 had
    // nothing to give.
    int32_t CallHostRequest74(uint32_t type, int32_t inst, int32_t value, void** out);

private:
    int32_t m_hostRequestWord = 0;
    // The rate in force until the host sets another. A CProcessType made before that copies this
    // default through GetSampleRate.
    int32_t m_sampleRate = 44100;
    // One signed byte, although GetTimeCodeInfoCode answers 32 bits. The widening keeps the sign,
    // and CProcessType stores the code in a byte again.
    int8_t m_timeCodeCode = 5;
    int32_t m_timeCodeValue = 0;
    // An untyped pointer that belongs to the host: this class cannot delete it and just hands back
    // what it was given.
    void* m_hostContext = nullptr;
};
