#pragma once

// The host's plug-in interface as the bundle and the host both see it: the records that travel between
// them, the host callback with its request records, and one routine prototype per selector.
//
// Selector arguments that the host passes as 32-bit values are int32_t or uint32_t here (16-bit, byte
// and truth values arrive widened and are narrowed by the bundle); pointers stay pointers. Records
// without addresses keep the host's byte layout; records that carry addresses have 64-bit layouts
// of our own, in the host's field order, with every 32-bit word that may hold an address widened to
// PIPointerWord.

#include "Platform/Carbon/MacTypes.h"

#include <stddef.h>
#include <stdint.h>

// A host word that may carry an address (a DSP object, a connection value, a context).
typedef intptr_t PIPointerWord;

// Records the host and the bundle pass through without looking inside.
struct ComponentRecord;
struct SASPRegion;
struct SFileList;
struct SFicAutoTimeRampData;
struct SFicPlugInStemInfo;
struct SFicTDMAutoElem;

// A 16-byte interface id in its GUID byte layout.
struct SHostGUID
{
    uint32_t data1;
    uint16_t data2;
    uint16_t data3;
    uint8_t data4[8];
};

// The component-object interface through which a process may be owned: when a process answers one,
// its type releases it through the interface instead of deleting it.
struct IACFUnknown
{
    virtual int32_t QueryInterface(const SHostGUID& interfaceId, void** object) = 0;
    virtual uint32_t AddRef() = 0;
    virtual uint32_t Release() = 0;

protected:
    ~IACFUnknown() = default;
};

// The identity of a plug-in instance towards the engine: thirteen 32-bit words. Words 8, 9 and 10
// hold the manufacturer, product and type codes, word 12 the instance.
struct SFicPlugInSpec
{
    int32_t words[13];
};
static_assert(sizeof(SFicPlugInSpec) == 52, "thirteen words");

// A saved-state chunk: a 56-byte header, then the chunk's data. totalSize counts the header.
struct SFicPlugInChunk
{
    int32_t totalSize;
    int32_t version;
    int32_t manufacturerId;
    int32_t productId;
    int32_t plugInId;
    int32_t chunkId;
    unsigned char name[32]; // length-prefixed
    unsigned char data[1];  // the first of totalSize - kFicPlugInChunkHeaderSize bytes
};
enum : int32_t
{
    kFicPlugInChunkHeaderSize = 56,
};
static_assert(offsetof(SFicPlugInChunk, name) == 24, "chunk name");
static_assert(offsetof(SFicPlugInChunk, data) == kFicPlugInChunkHeaderSize, "chunk header");

// The stem formats of a process type: three format words, -100 for none.
struct SFicPlugInStemFormats
{
    int32_t formats[3];
};

#pragma pack(push, 2)
// The time code the host runs at: an 8-bit code, then a 32-bit value at byte 2.
struct SFicTimeCodeInfo
{
    int8_t code;
    int32_t value;
};

// A record of the engine's naming service, addressed to a name id.
struct SEngineToken
{
    uint32_t nameId;
    uint32_t type;         // 'CURV', 'GETV', 'SETV'
    uint32_t subtype;      // 'CAVL', 'CHIL', 'CTCH', 'GIAC'
    uint32_t manufacturer; // 'HMKR'
    uint32_t protocol;     // 'Ctrl'
    uint32_t nameIdAgain;
    uint32_t reserved1;
    uint32_t reserved2;
    uint32_t unwritten;
    uint16_t size; // 42 value, 44 touch, 38 without payload
    union
    {
        int32_t value;
        int16_t words[2];
    } payload;
};
#pragma pack(pop)
static_assert(offsetof(SFicTimeCodeInfo, value) == 2 && sizeof(SFicTimeCodeInfo) == 6, "time code layout");
static_assert(offsetof(SEngineToken, type) == 4 && offsetof(SEngineToken, nameIdAgain) == 20, "token words");
static_assert(offsetof(SEngineToken, size) == 36 && offsetof(SEngineToken, payload) == 38, "token payload");
static_assert(sizeof(SEngineToken) == 42, "token size");

// The component-object protocol through which the engine reaches the plug-in's group, types and
// processes. Ids are compared byte for byte in the GUID layout above; every interface hands out
// another only with a reference added, and answers 0x80004002 for an id it does not have.
enum : int32_t
{
    kPINoInterface = static_cast<int32_t>(0x80004002u),
};
// {00000000-0000-0000-C000-000000000046}
constexpr SHostGUID kPIUnknownId = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
// {297F5761-2366-11D2-817A-0060089A8916} and {297F5760-2366-11D2-817A-0060089A8916}
constexpr SHostGUID kPIProcessId = {0x297F5761, 0x2366, 0x11D2, {0x81, 0x7A, 0x00, 0x60, 0x08, 0x9A, 0x89, 0x16}};
constexpr SHostGUID kPIProcess2Id = {0x297F5760, 0x2366, 0x11D2, {0x81, 0x7A, 0x00, 0x60, 0x08, 0x9A, 0x89, 0x16}};
// {E01FF6A0-3865-11D2-B4BE-B87E918E1B5A}
constexpr SHostGUID kPIProcessGroupId = {0xE01FF6A0, 0x3865, 0x11D2, {0xB4, 0xBE, 0xB8, 0x7E, 0x91, 0x8E, 0x1B, 0x5A}};
// {297F5762-2366-11D2-817A-0060089A8916} and {51811C94-80D1-11D3-A4B0-006094EB6D0A}
constexpr SHostGUID kPIProcessTypeId = {0x297F5762, 0x2366, 0x11D2, {0x81, 0x7A, 0x00, 0x60, 0x08, 0x9A, 0x89, 0x16}};
constexpr SHostGUID kPIProcessType2Id = {0x51811C94, 0x80D1, 0x11D3, {0xA4, 0xB0, 0x00, 0x60, 0x94, 0xEB, 0x6D, 0x0A}};

// A DSP-card process object as the engine sees it: handed out by a type, handed back to processes.
struct SPIConnectionObject
{
protected:
    ~SPIConnectionObject() = default;
};

// A process as the engine connects it.
struct IProcess2 : IACFUnknown
{
    virtual void* GetDSPType() = 0;
    virtual SPIConnectionObject* GetConnectionObject() = 0;
    virtual int32_t Disconnect() = 0;
    virtual int32_t Connect(SPIConnectionObject* connection) = 0;
    virtual int32_t IsConnected() = 0;
    virtual int32_t HandleIProcess2Call8() = 0;
    virtual int32_t PassToType(int32_t value) = 0;
    virtual int32_t GetTypePreferredCard() = 0;
    virtual int32_t ClearEngineValue() = 0;
    virtual int32_t SetEngineValue(PIPointerWord value) = 0;
    virtual PIPointerWord GetConnectionValue() = 0;
    virtual PIPointerWord GetEngineValue() = 0;
    virtual int32_t GetPrecision() = 0;

protected:
    ~IProcess2() = default;
};

// The plug-in's process group as the engine asks it.
struct IProcessGroup : IACFUnknown
{
    virtual int32_t HostRequest35(int32_t* result, char** text) = 0;
    virtual int32_t HostRequest136(int16_t key, int32_t* result1, int32_t count, uint32_t* result2) = 0;

protected:
    ~IProcessGroup() = default;
};

// A process type as the engine asks it to place instances on DSPs. DSPs are the DSP interface's
// records, passed as words.
struct IProcessType2 : IACFUnknown
{
    virtual int32_t ReleaseConnection(SPIConnectionObject* connection) = 0;
    virtual int32_t FindOrCreateConnection(SPIConnectionObject** connection) = 0;
    virtual int32_t GetProcessTypeName(int32_t inst, char* name) = 0;
    virtual int32_t ReleaseDSPIfUnused(PIPointerWord dsp) = 0;
    virtual int32_t FindDSPWithRoom(PIPointerWord* dsp) = 0;
    virtual IProcessGroup* GetGroupInterface() = 0;
    virtual int32_t GetTypeID(uint32_t* id) = 0;
    virtual int32_t HostRequest35(int32_t* result, char** text) = 0;
    virtual int32_t HostRequest136(int16_t key, int32_t* result1, int32_t count, uint32_t* result2) = 0;

protected:
    ~IProcessType2() = default;
};

// The engine's connection service as the plug-in hands it over: eight calls into the engine, each
// answering the engine's 16-bit result.
struct SFicConnectionsAPI
{
    int32_t (*reactivateTalker)(SFicPlugInSpec* spec, int16_t port);
    int32_t (*deactivateTalker)(SFicPlugInSpec* spec, int16_t port);
    int32_t (*reactivateListener)(SFicPlugInSpec* spec, int16_t port);
    int32_t (*deactivateListener)(SFicPlugInSpec* spec, int16_t port);
    int32_t (*gestalt)(uint32_t selector, PIPointerWord* value);
    int32_t (*prepareForConnections)(void* context, int32_t flag);
    int32_t (*prepareForConnectionsStatus)(void* context);
    int32_t (*createPlugInSpec)(uint32_t manufacturer, uint32_t product, uint32_t type, SFicPlugInSpec* spec);
};

// What the engine's connection service reads of a process: its identity, its ports, and whether an
// input is connected.
struct SConversantInfo
{
    SFicPlugInSpec spec;
    int32_t inputCount;
    int32_t firstInputPort;
    int32_t outputCount;
    int32_t firstOutputPort;
    uint8_t hasExtraInput;
    int32_t extraInputPort;
    const SFicConnectionsAPI* api;

    virtual bool IsInputConnected(int32_t port) = 0;

protected:
    ~SConversantInfo() = default;
};

// The native plug-in objects through which the engine sees an instance announce themselves to the
// host service interface by kind, and describe themselves in messages: arrays of pointer-sized words
// in the order the objects give them, sent as this block.
enum : uint8_t
{
    kPIObjectPlugIn = 3,
    kPIObjectInput = 4,
    kPIObjectOutput = 5,
    kPIObjectWorker = 7,
    kPIObjectData = 8,
};

struct SPIHostMessage
{
    const PIPointerWord* words;
    PIPointerWord* copy; // the sender's own copy, freed after the send
    int32_t size;        // in bytes
};

// The five words that describe a native plug-in to the engine: three words and two addresses.
struct SPIPlugInDescriptor
{
    int32_t words[3];
    void* pointers[2];
};

// What the engine renders an instance with. The worker block carries the seven values of the
// instance's data block and one buffer slot per input (main inputs, then the extra input) and per
// output; the engine may point a slot at its fallback buffer. The render context carries that buffer,
// a value for the process and the frame count.
struct SPIWorkerBlock
{
    const PIPointerWord* values;
    void** slots;
    int32_t slotCount;
};

struct SPIRenderContext
{
    void* fallbackBuffer;
    int32_t processValue;
    int32_t frameCount;
    // The block's MIDI: the input buffer length the engine asks for (0: no request), and the
    // reference a client hands back when it asks for the block's events.
    int32_t midiBufferLength = 0;
    PIPointerWord midiEvents = 0;
};

typedef void (*PIProcessCallback)(SPIWorkerBlock* block, SPIRenderContext* context);

// A port of the process as the engine fills it before each block.
struct SPIPortRecord
{
    void* buffer;
    int32_t frameCount;
};

// One extra stem the host may give an instance: whether it is present and its stem format (0..10).
struct SPIStemEntry
{
    uint8_t present;
    int32_t format;
};

// The host's object for one instance: its name and the attributes the adaptor asks about (5 the
// extra-input index, 38 the secondary callback, 41 extra stems, 48 the host's frame count).
struct IPIHostInstance
{
    // A length-prefixed name of at most maxLength characters; non-zero on failure.
    virtual int32_t GetInstanceName(unsigned char* name, int32_t maxLength) = 0;
    virtual int32_t GetAttribute(int32_t key) = 0;
    // At most `capacity` entries; the count the host has.
    virtual int32_t GetExtraStems(SPIStemEntry* entries, int32_t capacity) = 0;

protected:
    ~IPIHostInstance() = default;
};

// The host callback: a request code, no component, and a locked memory block holding the request's
// record. The answer is a host error code.
typedef int16_t (*HostCallbackProc)(int16_t request, ComponentRecord* component, char** record);

// Request codes the bundle sends through the host callback, with the record each one carries.
enum : int16_t
{
    kPIHostRequest10 = 10, // SPIRequest10Record
    kPIHostRequest11 = 11, // SPIRequest11Record
    kPIHostRequest12 = 12, // SPIRequest12Record
    kPIHostRequest13 = 13, // SPIRequest13Record
    kPIHostRequest14 = 14, // SPIRequest14Record
    kPIHostRequest15 = 15, // SPIRequest15Record
    kPIHostRequest17 = 17, // SPIRequest10Record, sent in place of 10 when the engine answers 'fshw'
    kPIHostRequest19 = 19, // SPIRequest19Record
    kPIHostRequest20 = 20, // SPIRequest20Record
};

struct SPIRequest10Record
{
    PIPointerWord* result1;
    PIPointerWord* result2;
    void* hostContext;
    int16_t d;
    int16_t c;
    int16_t b;
    int16_t a;
};

struct SPIRequest11Record
{
    PIPointerWord a;
    PIPointerWord b;
    void* hostContext;
};

struct SPIRequest12Record
{
    PIPointerWord a;
    PIPointerWord b;
    PIPointerWord c;
    PIPointerWord d;
};

struct SPIRequest13Record
{
    PIPointerWord a;
    PIPointerWord b;
    PIPointerWord c;
};

struct SPIRequest14Record
{
    PIPointerWord a;
    PIPointerWord b;
    PIPointerWord zero1;
    PIPointerWord zero2;
};

struct SPIRequest15Record
{
    int32_t driverType;
    int32_t* result;
};

struct SPIRequest19Record
{
    PIPointerWord a;
    PIPointerWord b;
    PIPointerWord c;
    PIPointerWord zero;
};

struct SPIRequest20Record
{
    PIPointerWord a;
    PIPointerWord b;
    PIPointerWord zero1;
    PIPointerWord zero2;
};

// The routine lookup: the bundle's exported data word _PI_GetRoutineDescriptor holds its address.
// It answers 0 and the routine of a selector, or -9007 and null.
typedef void (*PIGenericRoutine)(void);
typedef int32_t PIRoutineLookup(uint32_t selector, PIGenericRoutine* routine);

enum : uint32_t
{
    kPISelectorCount = 174,
};

// The routine of each selector, to which the host casts what the lookup answers. Selectors 11, 13,
// 21, 26, 34, 60, 61, 106 and 107 have none.
typedef int32_t PISelector0Routine(uint32_t type, int32_t inst, Rect* area); // DrawView
typedef int32_t PISelector1Routine(uint32_t type, int32_t inst, EventRecord* event); // ViewMouseDown
typedef int32_t PISelector2Routine(uint32_t type, int32_t inst, EventRecord* event, uint8_t* handled); // ViewKeyDown
typedef int32_t PISelector3Routine(uint32_t type, int32_t inst, EventRecord* event); // Idle
typedef int32_t PISelector4Routine(uint32_t type, int32_t inst, Rect* out); // GetViewRect
typedef int32_t PISelector5Routine(uint32_t type, int32_t inst, char* name); // GetProcessTypeName
// GetProcessTypeIDs
typedef int32_t PISelector6Routine(int32_t type, uint32_t* result1, uint32_t* result2, uint32_t* result3);
typedef int32_t PISelector7Routine(int32_t rate); // SetSampleRate
typedef int32_t PISelector8Routine(uint32_t type, int32_t inst); // ActivateView
typedef int32_t PISelector9Routine(uint32_t type, int32_t inst); // DeactivateView
typedef int32_t PISelector10Routine(uint32_t type, int32_t inst, int16_t* count); // GetNumInputChannels
typedef int32_t PISelector12Routine(int32_t maxLength, char* name); // GetName
typedef int32_t PISelector14Routine(HostCallbackProc callback); // SetHostCallback
typedef int32_t PISelector15Routine(uint32_t type, int32_t inst, EventRecord* event); // HostRequest15
typedef int32_t PISelector16Routine(void); // HostRequest16
typedef int32_t PISelector17Routine(uint32_t type, int32_t inst, int16_t* count); // GetNumOutputChannels
typedef int32_t PISelector18Routine(void); // HostRequest18
typedef int32_t PISelector19Routine(uint32_t type, int32_t* inst); // CreateProcess
typedef int32_t PISelector20Routine(uint32_t type, int32_t inst); // DeleteProcess
typedef int32_t PISelector22Routine(int16_t* count); // GetNumProcessTypes
typedef int32_t PISelector23Routine(uint32_t type, int32_t inst, int32_t value); // SetNumInputs
typedef int32_t PISelector24Routine(uint32_t type, int32_t inst, int32_t value); // SetNumOutputs
typedef int32_t PISelector25Routine(uint32_t type, int32_t* result); // HostRequest25
typedef int32_t PISelector27Routine(uint32_t type, int32_t inst, int32_t port, uint8_t* connected); // IsInputConnected
typedef int32_t PISelector28Routine(uint32_t type, int32_t inst, int32_t value, uint8_t* result); // HostRequest28
typedef int32_t PISelector29Routine(uint32_t type, int32_t inst, int32_t port, uint8_t* connected); // IsOutputConnected
typedef int32_t PISelector30Routine(uint32_t type, int32_t inst, int32_t port, int32_t buffer); // ConnectInput
typedef int32_t PISelector31Routine(uint32_t type, int32_t inst, int32_t port, int32_t buffer); // ConnectOutput
typedef int32_t PISelector32Routine(uint32_t type, int32_t inst, int32_t port); // DisconnectInput
typedef int32_t PISelector33Routine(uint32_t type, int32_t inst, int32_t port); // DisconnectOutput
typedef int32_t PISelector35Routine(int32_t* result, char** text); // HostRequest35
// HostRequest36: the two words carry an instance's client values, which may be addresses.
typedef int32_t PISelector36Routine(PIPointerWord* result1, PIPointerWord* result2, uint32_t type, int32_t inst, int32_t value);
// HostRequest37
typedef int32_t PISelector37Routine(PIPointerWord* result1, PIPointerWord* result2, uint32_t type, int32_t inst, int32_t value);
typedef int32_t PISelector38Routine(void* context); // SetHostContext
typedef int32_t PISelector39Routine(uint32_t type, int32_t inst, int32_t value, int32_t bypassed); // SetBypassed
typedef int32_t PISelector40Routine(uint32_t type, int32_t inst, int16_t* count); // GetNumControls
typedef int32_t PISelector41Routine(uint32_t type, int32_t inst, int32_t control, int16_t* result); // GetControlFlag
typedef int32_t PISelector42Routine(uint32_t type, int32_t inst, int32_t control, int32_t* steps); // GetControlNumSteps
typedef int32_t PISelector43Routine(void); // answered by the library
typedef int32_t PISelector44Routine(uint32_t type, int32_t inst, int32_t control, char* name); // GetControlName
typedef int32_t PISelector45Routine(uint32_t type, int32_t inst, int32_t control, int32_t* value); // GetControlValue
typedef int32_t PISelector46Routine(uint32_t type, int32_t inst, int32_t control, int32_t value); // SetControlValue
typedef int32_t PISelector47Routine(uint32_t type, int32_t inst, GrafPtr port); // SetViewPort
typedef int32_t PISelector48Routine(uint32_t type, int32_t inst, Point delta); // OffsetView
// HandleAutoTimeRamp
typedef int32_t PISelector49Routine(uint32_t type, int32_t inst, int32_t value, SFicAutoTimeRampData* ramp);
typedef int32_t PISelector50Routine(uint32_t type, int32_t inst, int32_t value1, int32_t value2); // HostRequest50
typedef int32_t PISelector51Routine(uint32_t type, int32_t inst, int32_t value, uint8_t* bypassed); // IsBypassed
typedef int32_t PISelector52Routine(uint32_t type, int32_t inst, int32_t value, uint8_t* result); // HostRequest52
typedef int32_t PISelector53Routine(uint32_t type, int32_t inst, int32_t* count); // GetMeterCount
typedef int32_t PISelector54Routine(uint32_t type, int32_t inst, int32_t count, int32_t* values); // GetMeterValues
typedef int32_t PISelector55Routine(uint32_t type, int32_t inst, int32_t value, char* text); // HostRequest55
typedef int32_t PISelector56Routine(void); // answered by the library
typedef int32_t PISelector57Routine(void); // answered by the library
typedef int32_t PISelector58Routine(void); // answered by the library
// HostRequest59
typedef int32_t PISelector59Routine(uint32_t type, int32_t inst, int32_t value1, int32_t value2, int16_t* result);
typedef int32_t PISelector62Routine(uint32_t type, int32_t inst, int32_t* count); // GetNumChunks
typedef int32_t PISelector63Routine(uint32_t type, int32_t inst, int32_t index, uint32_t* id); // GetChunkID
typedef int32_t PISelector64Routine(uint32_t type, int32_t inst, uint32_t id, uint8_t* name); // GetChunkName
typedef int32_t PISelector65Routine(uint32_t type, int32_t inst, uint32_t id, int32_t* size); // GetChunkSize
typedef int32_t PISelector66Routine(uint32_t type, int32_t inst, uint32_t id, SFicPlugInChunk* chunk); // GetChunk
typedef int32_t PISelector67Routine(uint32_t type, int32_t inst, uint32_t id, SFicPlugInChunk* chunk); // SetChunk
typedef int32_t PISelector68Routine(SFicPlugInSpec* spec, int32_t inputs, int32_t outputs); // FindCompatibleType
typedef int32_t PISelector69Routine(int32_t value); // HostRequest69
typedef int32_t PISelector70Routine(int32_t value); // HostRequest70
typedef int32_t PISelector71Routine(uint32_t type, int32_t inst, int32_t value1, int32_t value2); // HostRequest71
typedef int32_t PISelector72Routine(int32_t value); // HostRequest72
typedef SFicTDMAutoElem** PISelector73Routine(uint32_t type, int32_t inst, int32_t value); // HostRequest73
typedef void* PISelector74Routine(uint32_t type, int32_t inst, int32_t value); // HostRequest74
typedef int32_t PISelector75Routine(void); // HostRequest75
typedef int32_t PISelector76Routine(void); // answered by the library
typedef int32_t PISelector77Routine(void); // answered by the library
typedef int32_t PISelector78Routine(void); // answered by the library
typedef int32_t PISelector79Routine(uint32_t type, int16_t* result); // HostRequest79
typedef int32_t PISelector80Routine(uint32_t type, int32_t inst, int16_t* samples); // GetLatency
typedef int32_t PISelector81Routine(uint32_t type, int32_t inst, int32_t control, int32_t delta); // AdjustControlValue
// GetControlAttribute1
typedef int32_t PISelector82Routine(uint32_t type, int32_t inst, int32_t control, int32_t* result);
typedef int32_t PISelector83Routine(void); // answered by the library
typedef int32_t PISelector84Routine(void); // answered by the library
typedef int32_t PISelector85Routine(uint32_t type, int32_t inst, void** nameId); // GetInstanceNameID
typedef int32_t PISelector86Routine(uint32_t type, int32_t inst, int32_t control, void** nameId); // GetControlNameID
typedef int32_t PISelector87Routine(uint32_t type, int32_t inst, Point point, int32_t* control); // GetControlIndexAt
// IsControlContinuous
typedef int32_t PISelector88Routine(uint32_t type, int32_t inst, int32_t control, int32_t* continuous);
// GetControlAttribute2
typedef int32_t PISelector89Routine(uint32_t type, int32_t inst, int32_t control, int32_t* result);
// GetControlValueStringC
typedef int32_t PISelector90Routine(uint32_t type, int32_t inst, int32_t control, int32_t value, char* text,
    int32_t length);
typedef int32_t PISelector91Routine(int32_t key); // EnableProcessTypes
typedef int32_t PISelector92Routine(uint32_t type, int32_t* result); // HostRequest92
typedef int32_t PISelector93Routine(uint32_t type, int32_t inst, int32_t* result); // HostRequest93
// GetStreamFormat
typedef int32_t PISelector94Routine(uint32_t type, int32_t inst, int32_t value1, int32_t value2, char* text);
// CheckStreamFormat
typedef int32_t PISelector95Routine(uint32_t type, int32_t inst, int32_t value1, int32_t value2, char* text);
// HostRequest96
typedef int32_t PISelector96Routine(uint32_t type, int32_t inst, int32_t value1, int32_t value2, int32_t value3,
    int16_t* result);
// HostRequest97
typedef int32_t PISelector97Routine(uint32_t type, int32_t inst, int32_t value1, int32_t value2, int32_t value3,
    int32_t value4, char* text);
// answered by the library
typedef int32_t PISelector98Routine(uint32_t type, int32_t inst, int32_t value, uint8_t* result);
typedef int32_t PISelector99Routine(uint32_t type, int32_t inst, int32_t control, int32_t value); // UpdateControlValue
// UpdateControlValueBy
typedef int32_t PISelector100Routine(uint32_t type, int32_t inst, int32_t control, int32_t delta);
typedef int32_t PISelector101Routine(uint32_t type, int32_t inst); // HostRequest101
typedef int32_t PISelector102Routine(uint32_t type, int32_t inst, int32_t value1, int32_t value2); // HostRequest102
// HostRequest103
typedef int32_t PISelector103Routine(uint32_t type, int32_t inst, int32_t value1, int32_t value2, int32_t* result);
typedef int32_t PISelector104Routine(uint32_t type, int32_t inst, int32_t* result); // HostRequest104
typedef int32_t PISelector105Routine(uint32_t type, int32_t inst, int32_t* result); // HostRequest105
typedef int32_t PISelector108Routine(uint32_t type, int32_t inst, int32_t format, uint8_t* name); // GetStemFormatName
// GetControlDefaultValue
typedef int32_t PISelector109Routine(uint32_t type, int32_t inst, int32_t control, int32_t* value);
typedef int32_t PISelector110Routine(uint32_t type, int32_t inst, int32_t* result); // GetControlChangeCount
typedef int32_t PISelector111Routine(SFicTimeCodeInfo* info); // SetTimeCodeInfo
typedef int32_t PISelector112Routine(void); // answered by the library
typedef int32_t PISelector113Routine(void); // answered by the library
typedef int32_t PISelector114Routine(void); // answered by the library
typedef int32_t PISelector115Routine(void); // answered by the library
typedef int32_t PISelector116Routine(void); // answered by the library
typedef int32_t PISelector117Routine(void); // answered by the library
typedef int32_t PISelector118Routine(void); // answered by the library
typedef int32_t PISelector119Routine(void); // answered by the library
typedef int32_t PISelector120Routine(uint32_t type, int32_t inst, uint32_t value1, int32_t value2); // GetNumPages
// GetPageTableEntry
typedef int32_t PISelector121Routine(uint32_t type, int32_t inst, uint32_t value1, int32_t value2, int32_t value3,
    int32_t value4);
typedef int32_t PISelector122Routine(int32_t value1, int32_t value2); // HostRequest122
typedef int32_t PISelector123Routine(uint32_t type, int32_t inst, int32_t value, SASPRegion* region); // HostRequest123
typedef int32_t PISelector124Routine(uint32_t type, int32_t inst, int32_t value, SASPRegion* region); // HostRequest124
typedef int32_t PISelector125Routine(int32_t value); // HostRequest125
// GetControlHighlight
typedef int32_t PISelector126Routine(uint32_t type, int32_t inst, int32_t value, int16_t* result1, int16_t* result2);
// SetControlHighlight
typedef int32_t PISelector127Routine(uint32_t type, int32_t inst, int32_t value1, int32_t value2, int32_t value3);
// CompareChunk
typedef int32_t PISelector128Routine(uint32_t type, int32_t inst, SFicPlugInChunk* chunk, uint8_t* equal);
typedef int32_t PISelector129Routine(uint32_t type, int32_t inst, uint32_t value1, int32_t value2); // HasPageTable
typedef int32_t PISelector130Routine(uint32_t type, int32_t inst, int32_t value); // HostRequest130
// GetControlNameOfLength
typedef int32_t PISelector131Routine(uint32_t type, int32_t inst, int32_t control, char* text, int32_t length,
    uint32_t value, int16_t* result);
typedef int32_t PISelector132Routine(uint32_t type, int32_t inst, int32_t* control); // GetMasterBypassControl
// HostRequest133
typedef int32_t PISelector133Routine(uint32_t type, int32_t inst, uint32_t value1, uint32_t value2, int32_t* result);
typedef int32_t PISelector134Routine(uint32_t type, int32_t inst, uint32_t* result); // HostRequest134
// GetMasterBypassControlIf
typedef int32_t PISelector135Routine(uint32_t type, int32_t inst, uint32_t value, uint32_t* result);
typedef int32_t PISelector136Routine(int32_t key, int32_t* result1, int32_t count, uint32_t* result2); // HostRequest136
typedef int32_t PISelector137Routine(uint32_t type, int32_t inst, SFicPlugInStemFormats* formats); // GetStemFormats
// FindCompatibleTypeForStems
typedef int32_t PISelector138Routine(SFicPlugInSpec* spec, int32_t count, int32_t word3, int32_t word4, int32_t word5,
    int32_t word6);
typedef int32_t PISelector139Routine(uint32_t type, int32_t inst, SFicPlugInSpec* spec); // SetPlugInSpec
typedef int32_t PISelector140Routine(uint32_t type, int32_t inst, SFicPlugInSpec* spec); // GetPlugInSpec
// HostRequest141
typedef int32_t PISelector141Routine(uint32_t type, int32_t inst, SFicPlugInSpec* spec, int32_t value,
    int32_t* result2);
// HostRequest142
typedef int32_t PISelector142Routine(uint32_t type, int32_t inst, SFicPlugInSpec* spec, int32_t value,
    int32_t* result2);
typedef int32_t PISelector143Routine(uint32_t type, int32_t inst, int32_t value1, int32_t value2); // HostRequest143
typedef int32_t PISelector144Routine(uint32_t type, int32_t inst); // HostRequest144
typedef int32_t PISelector145Routine(uint32_t type, int32_t inst, int32_t* samples); // GetLatency
typedef int32_t PISelector146Routine(uint32_t type, int32_t inst, int32_t value, char* text); // HostRequest146
typedef int32_t PISelector147Routine(uint32_t type, int32_t inst, int32_t kind, int32_t* count); // CountMetersOfType
// GetMeterIndexOfType
typedef int32_t PISelector148Routine(uint32_t type, int32_t inst, int32_t kind, int32_t n, int32_t* index);
typedef int32_t PISelector149Routine(uint32_t type, int32_t inst, uint8_t* clipped); // GetMeterClipState
typedef int32_t PISelector150Routine(uint32_t type, int32_t inst); // ClearMeterClipState
typedef int32_t PISelector151Routine(uint32_t type, int32_t inst, int32_t value1, int32_t value2); // HostRequest151
typedef int32_t PISelector152Routine(uint32_t type, int32_t inst, int32_t value, int32_t* result); // HostRequest152
typedef int32_t PISelector153Routine(uint32_t type, int32_t inst, int32_t* result); // HostRequest153
typedef int32_t PISelector154Routine(uint32_t type, int32_t inst, int32_t value1, int32_t value2); // HostRequest154
typedef int32_t PISelector155Routine(uint32_t type, int32_t inst, int32_t value, int32_t* result); // HostRequest155
// HostRequest156
typedef int32_t PISelector156Routine(uint32_t type, int32_t inst, int32_t value1, int32_t value2, int32_t value3,
    int32_t* result);
typedef int32_t PISelector157Routine(uint32_t type, int32_t inst, int32_t value1, int32_t value2); // HostRequest157
typedef int32_t PISelector158Routine(uint32_t type, int32_t inst, int32_t* result); // HostRequest158
// HostRequest159
typedef int32_t PISelector159Routine(uint32_t type, int32_t inst, int32_t value, SFicPlugInStemInfo* stemInfo);
// HostRequest160
typedef int32_t PISelector160Routine(uint32_t type, int32_t inst, int32_t value1, int32_t value2, int32_t value3);
typedef int32_t PISelector161Routine(uint32_t type, int32_t inst, uint8_t* result); // HostRequest161
// HostRequest162
typedef int32_t PISelector162Routine(uint32_t type, int32_t inst, int32_t value, void* data, uint8_t* result2);
typedef int32_t PISelector163Routine(uint32_t type, int32_t inst); // HostRequest163
typedef int32_t PISelector164Routine(uint32_t type, int32_t inst, int32_t value1, int32_t value2); // HostRequest164
typedef int32_t PISelector165Routine(uint32_t type, int32_t inst, char* text); // HostRequest165
typedef int32_t PISelector166Routine(uint32_t type, int32_t inst, char* text, int32_t* result2); // HostRequest166
typedef int32_t PISelector167Routine(uint32_t type, int32_t inst, int32_t* result); // HostRequest167
typedef int32_t PISelector168Routine(uint32_t type, int32_t inst, void* data); // HostRequest168
// HostRequest169
typedef int32_t PISelector169Routine(uint32_t type, int32_t inst, SFileList* files1, SFileList* files2);
// HostRequest170
typedef int32_t PISelector170Routine(uint32_t type, int32_t inst, SFileList* files1, SFileList* files2, int32_t value);
typedef int32_t PISelector171Routine(uint32_t type, int32_t inst, void* data); // HostRequest171
typedef int32_t PISelector172Routine(uint32_t type, int32_t inst, IACFUnknown** unknown); // GetACFUnknown
typedef int32_t PISelector173Routine(uint32_t type, int32_t inst); // HostRequest173
