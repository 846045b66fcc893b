/*
 * Describes the audio engine, the DSP interface and the DSP manager as lists that are expanded
 * with an X macro, together with the records and abstract interfaces their prototypes need.
 * Expanding the lists near the end gives one function pointer type per entry, so a changed entry
 * changes its type with it. For the manager, GetDSPManager answers an IHostUnknown that is queried
 * for IDSPManager, whose AcquireDSP hands out an SDSPRecord, the record the DSP interface's
 * functions work on. That record points at its card and its shell, and the shell's handler turns a
 * selector into a routine whose signature depends on the selector. The virtual interfaces are
 * called by slot, so the order of their declarations is part of the contract.
 */
#pragma once

// The host's frameworks as the host library reaches them: by bundle identifier, and each function by
// name. Each list below names the functions of one framework with the index the library's name table
// gives it and its prototype; the library's tables, its wrappers and the stand-in frameworks are all
// built from these lists.
//
// The DSP, card and shell records have layouts of our own (the host's use 32-bit addresses); the
// fields the library reads directly are named.

#include "Platform/HostInterface/DirectMIDIClient.h"
#include "Platform/HostInterface/HostInterface.h"

#include <stdint.h>

// These are macros for string literals, so they can be joined with neighbouring literals at
// compile time. The first three frameworks also have a function count and a function list in this
// header; the stream manager has its identifier alone.
#define ORVAK_DAE_IDENTIFIER "com.hostmaker.framework.DAE"
#define ORVAK_DSI_IDENTIFIER "com.hostmaker.framework.DSI"
#define ORVAK_DSPMANAGER_IDENTIFIER "com.hostmaker.framework.DSPManager"
#define ORVAK_STREAMMANAGER_IDENTIFIER "com.hostmaker.framework.StreamManager"

// The sizes of the name tables, not the lengths of the lists below. A list names just the
// functions with a prototype here, so counting its entries cannot replace these values.
enum : int32_t
{
    // The list below fills indices 0 to 36, which is 37 of the 532.
    kDAEFunctionCount = 532,
    // The list below has 55 entries: index 0 and indices 2 to 55. Index 1 is left out because it
    // repeats the name at 0, and an expansion that defines something per name would then define it
    // twice. Code that fills a table by index from the list therefore gets nothing for index 1.
    kDSIFunctionCount = 225,
    // The single entry has index 0, so here the list covers the whole table.
    kDSPManagerFunctionCount = 1,
};

// A card in a singly linked list: GetCardList gives the first one, and the rest follow through
// `next`. DSP records point back at their card, so several DSPs can share one card record.
struct SDSICard
{
    SDSICard* next;
    // Signed 16 bits, the width DsiGetCardType and DsiGetCardTypeFromDSP write through their
    // pointers; widening it here alone would leave those prototypes behind.
    int16_t type;
    PIPointerWord menuWord;
};

// A shell is made by DsiCreateShell and given up with DsiDestroyShell, and each field has a
// DsiSetShell function of the same type in the list below. DSP records refer to a shell by plain
// pointer, so nothing in these types keeps a shell alive while a DSP still points at it.
struct SDSIShell
{
    uint32_t id;
    int32_t isStandard;
    int32_t maxLocation;
    void* dspCode;
    // Untyped here, so it has to be cast to DSIHostCodeLookup, declared further down, before it is
    // called. What it answers is the routine for one selector, not the result of running that
    // routine.
    void* hostCodeHandler;
};

// Byte offsets into the raw information record. With 8-byte pointers the register address takes
// bytes 0 to 7, clear of the first value at 32.
enum : int32_t
{
    // DsiGetDSPInfoRecord takes a bare byte pointer and no length, so the buffer passed to it must
    // hold all 78 bytes.
    kDSPInfoRecordSize = 78,
    // The information record starts with the address of the DSP's host-port registers, pointer-sized
    // here; the three description values follow at their own offsets.
    kDSPInfoRegistersOffset = 0,
    // The three values start 12 bytes apart (32, 44, 56), so one can take at most 12 bytes before
    // it runs into the next. A byte buffer promises no alignment, and 44 is not a multiple of 8,
    // so copying a value out with memcpy is sound where reading through a cast pointer may not be.
    kDSPInfoValue1Offset = 32,
    kDSPInfoValue2Offset = 44,
    // The last value starts at 56, which leaves 22 bytes up to the end of the 78-byte record.
    kDSPInfoValue3Offset = 56,
};

// A flag to be tested with a mask, since the word can carry other bits too: 0x00000103 &
// 0x00000100 is nonzero and marks a DSP321, while comparing the whole word for equality would miss
// it.
enum : uint32_t
{
    // The flag of the core-type word that marks a DSP321.
    kDSPCoreTypeDSP321 = 0x00000100,
};

// One DSP, as the DSP interface and the DSP manager both pass it around. Records are linked
// through `next` from the one GetDSPList gives, across cards, so finding the DSPs of one card
// means comparing `card` on the way. The links are plain pointers that hold no reference.
struct SDSPRecord
{
    SDSPRecord* next;
    // The card's type is kept in the card record, not here. That is why DsiIsTDM2 takes a card,
    // while DsiIsPresto takes the DSP, whose record also has the revision.
    SDSICard* card;
    int16_t revision; // the card's revision, which tells Presto cards apart
    // Tested against kDSPCoreTypeDSP321 as a bit mask; DsiGetDSPCoreType writes the same 32-bit
    // type.
    uint32_t coreType;
    void* client;
    // A word of the client's own, separate from `client`: the listed functions can read and set
    // this one, but have only a getter for `client`.
    PIPointerWord clientValue;
    SDSIShell* shell;
    // Kept as bytes and read at the kDSPInfo offsets. With 8-byte pointers and an 8-byte
    // PIPointerWord the fields before it end at 48, so the array runs to 126 and the structure is
    // padded to 128; the size of the structure thus says nothing about the size of the information
    // record.
    unsigned char info[kDSPInfoRecordSize];
};

// The audio engine: X(index, name, kind, result, parameters, arguments). The kind says how the
// library's wrapper answers: Word16 narrows the result to 16 bits and sign-extends it, Word32 keeps it
// whole, Special has a wrapper of its own and Entry is called only when the framework is initialised.
#define ORVAK_DAE_FUNCTIONS(X)                                                                                         \
    X(0, FicMain, Entry, int32_t, (void), ())                                                                          \
    X(1, FicNewServer, Word32, int32_t, (void), ())                                                                    \
    X(2, FicNewObject, Word32, int32_t, (int32_t server, int32_t type), (server, type))                                \
    X(3, FicDelete, Word16, int32_t, (int32_t handle), (handle))                                                       \
    X(4, FicFindStandardType, Word32, int32_t, (int32_t server, int32_t which), (server, which))                       \
    X(5, FicCreatePlugInSpec, Word16, int32_t,                                                                        \
        (uint32_t manufacturer, uint32_t product, uint32_t type, SFicPlugInSpec * spec),                              \
        (manufacturer, product, type, spec))                                                                           \
    X(6, FicPrepareForConnections, Word16, int32_t, (void* context, int32_t flag), (context, flag))                    \
    X(7, FicPrepareForConnectionsStatus, Special, int32_t, (void* context), (context))                                 \
    X(8, FicSDSReserveName, Word16, int32_t, (int32_t parent, char* name, int32_t* id), (parent, name, id))            \
    X(9, FicSDSFreeName, Word16, int32_t, (int32_t parent, char* name), (parent, name))                                \
    X(10, FicSDSGetNameId, Word16, int32_t, (int32_t parent, const char* name, int32_t* id), (parent, name, id))       \
    X(11, FicSDSSetListenerName, Word16, int32_t, (int32_t object, int32_t nameId, int32_t flag),                      \
        (object, nameId, flag))                                                                                        \
    X(12, FicSDSSetListenerType, Word16, int32_t, (int32_t object, uint32_t value), (object, value))                   \
    X(13, FicSDSSetListenerSubType, Word16, int32_t, (int32_t object, uint32_t value), (object, value))                \
    X(14, FicSDSSetListenerGoal, Word16, int32_t, (int32_t object, int32_t value), (object, value))                    \
    X(15, FicSDSSetListenerCriticalFlag, Word16, int32_t, (int32_t object, int32_t value), (object, value))            \
    X(16, FicSDSSetListenerLatestFlag, Word16, int32_t, (int32_t object, int32_t value), (object, value))              \
    X(17, FicSDSSetListenerTask, Word16, int32_t, (int32_t object, int32_t task), (object, task))                      \
    X(18, FicSDSSetListenerTaskVal, Word16, int32_t, (int32_t object, void* taskValue), (object, taskValue))           \
    X(19, FicSDSDispatchToken, Word16, int32_t, (SEngineToken * token), (token))                                       \
    X(20, FicSDSDoneWithToken, Word16, int32_t, (SEngineToken * token), (token))                                       \
    X(21, FicPersonalityDoIdle, Special, void*, (void), ())                                                            \
    X(22, FicSDSSetListenerProtocol, Word16, int32_t, (int32_t object, uint32_t value), (object, value))               \
    X(23, FicSDSSetListenerManufacturer, Word16, int32_t, (int32_t object, uint32_t value), (object, value))           \
    X(24, FicSDSGetTokenAndTaskVal, Word16, int32_t, (int32_t object, SEngineToken * *token, void** taskValue),        \
        (object, token, taskValue))                                                                                    \
    X(25, FicDeactivateTalker, Word16, int32_t, (SFicPlugInSpec * spec, int16_t port), (spec, port))                   \
    X(26, FicReactivateTalker, Word16, int32_t, (SFicPlugInSpec * spec, int16_t port), (spec, port))                   \
    X(27, FicDeactivateListener, Word16, int32_t, (SFicPlugInSpec * spec, int16_t port), (spec, port))                 \
    X(28, FicReactivateListener, Word16, int32_t, (SFicPlugInSpec * spec, int16_t port), (spec, port))                 \
    X(29, FicIsAlive, Special, int32_t, (void), ())                                                                    \
    X(30, FicCreateCriticalSection, Word32, int32_t, (void), ())                                                       \
    X(31, FicDeleteCriticalSection, Word16, int32_t, (int32_t section), (section))                                     \
    X(32, FicEnterCriticalSection, Word16, int32_t, (int32_t section), (section))                                      \
    X(33, FicLeaveCriticalSection, Word16, int32_t, (int32_t section), (section))                                      \
    X(34, FicGestalt, Word16, int32_t, (uint32_t selector, PIPointerWord * value), (selector, value))                  \
    X(35, FicRegisterDirectMIDIClient, Word16, int32_t,                                                                \
        (int32_t version, SDirectMIDIClientTable * table, SFicPlugInSpec * spec), (version, table, spec))             \
    X(36, FicUnRegisterDirectMIDIClient, Word16, int32_t, (SDirectMIDIClientTable * table), (table))

// The DSP interface. Index 0 and 1 both name InitSADriver.
#define ORVAK_DSI_FUNCTIONS(X)                                                                                         \
    X(0, InitSADriver, Entry, int32_t, (void), ())                                                                     \
    X(2, GetShellList, Word16, int32_t, (SDSIShell * *first), (first))                                                 \
    X(3, GetCardList, Word16, int32_t, (SDSICard * *first), (first))                                                   \
    X(4, GetDSPList, Word16, int32_t, (SDSPRecord * *first), (first))                                                  \
    X(5, ResetDSP, Word16, int32_t, (SDSPRecord * dsp), (dsp))                                                         \
    X(6, DsiLoadShell, Word16, int32_t, (SDSPRecord * dsp, SDSIShell * shell, void* object), (dsp, shell, object))     \
    X(7, SGetXWord, Word16, int32_t, (SDSPRecord * dsp, int32_t address, int32_t * value), (dsp, address, value))      \
    X(8, SGetYWord, Word16, int32_t, (SDSPRecord * dsp, int32_t address, int32_t * value), (dsp, address, value))      \
    X(9, SGetPWord, Word16, int32_t, (SDSPRecord * dsp, int32_t address, int32_t * value), (dsp, address, value))      \
    X(10, SChangeXBits, Word16, int32_t, (SDSPRecord * dsp, int32_t address, int32_t mask, int32_t bits),              \
        (dsp, address, mask, bits))                                                                                    \
    X(11, SChangeYBits, Word16, int32_t, (SDSPRecord * dsp, int32_t address, int32_t mask, int32_t bits),              \
        (dsp, address, mask, bits))                                                                                    \
    X(12, SChangePBits, Word16, int32_t, (SDSPRecord * dsp, int32_t address, int32_t mask, int32_t bits),              \
        (dsp, address, mask, bits))                                                                                    \
    X(13, SExecute, Word16, int32_t, (SDSPRecord * dsp, int32_t address), (dsp, address))                              \
    X(14, SSetLeftRightBit, Word16, int32_t, (SDSPRecord * dsp, int32_t value), (dsp, value))                          \
    X(15, SGetControlLatch, Word16, int32_t, (SDSPRecord * dsp, int32_t * value), (dsp, value))                        \
    X(16, SSetControlLatch, Word16, int32_t, (SDSPRecord * dsp, int32_t value), (dsp, value))                          \
    X(17, SInitShell, Word16, int32_t, (SDSPRecord * dsp), (dsp))                                                      \
    X(18, SStartShell, Word16, int32_t, (SDSPRecord * dsp), (dsp))                                                     \
    X(19, SPauseShell, Word16, int32_t, (SDSPRecord * dsp), (dsp))                                                     \
    X(20, SResumeShell, Word16, int32_t, (SDSPRecord * dsp), (dsp))                                                    \
    X(21, SSetInputDelay, Word16, int32_t, (SDSPRecord * dsp, int32_t samples), (dsp, samples))                        \
    X(22, SSetOutputDelay, Word16, int32_t, (SDSPRecord * dsp, int32_t samples), (dsp, samples))                       \
    X(23, SUpdateDSPPeripheral, Word16, int32_t, (SDSPRecord * dsp), (dsp))                                            \
    X(24, SGetDSPCodeInfo, Word16, int32_t, (SDSPRecord * dsp, int16_t a, int32_t b), (dsp, a, b))                     \
    X(25, DsiSendLo24of32, Word16, int32_t, (SDSPRecord * dsp, int32_t word, int32_t timeout), (dsp, word, timeout))   \
    X(26, DsiSendLo24of32Check, Word16, int32_t, (SDSPRecord * dsp, int32_t word, int32_t timeout),                    \
        (dsp, word, timeout))                                                                                          \
    X(27, DsiGetLo24ofS32, Word16, int32_t, (SDSPRecord * dsp, int32_t * word, int32_t timeout), (dsp, word, timeout)) \
    X(28, DsiGetLo24ofS32Check, Word16, int32_t, (SDSPRecord * dsp, int32_t * word, int32_t timeout),                  \
        (dsp, word, timeout))                                                                                          \
    X(29, DsiDoHostCommand, Word16, int32_t, (SDSPRecord * dsp, int32_t command, int32_t timeout),                     \
        (dsp, command, timeout))                                                                                       \
    X(30, DsiGetHostBit, Word16, int32_t, (SDSPRecord * dsp, int32_t bit, uint8_t * value), (dsp, bit, value))         \
    X(31, DsiSetHostBit, Word16, int32_t, (SDSPRecord * dsp, int32_t bit, int32_t value), (dsp, bit, value))           \
    X(32, DsiWaitHostBit, Word16, int32_t, (SDSPRecord * dsp, int32_t bit, int32_t value, int32_t timeout),            \
        (dsp, bit, value, timeout))                                                                                    \
    X(33, DsiGetNextCard, Word16, int32_t, (SDSICard * card, SDSICard * *next), (card, next))                          \
    X(34, DsiGetCardType, Word16, int32_t, (SDSICard * card, int16_t * type), (card, type))                            \
    X(35, DsiIsDSP321, Word16, int32_t, (SDSPRecord * dsp, uint8_t * result), (dsp, result))                           \
    X(36, DsiIsPresto, Word16, int32_t, (SDSPRecord * dsp, uint8_t * result), (dsp, result))                           \
    X(37, DsiIsTDM2, Word16, int32_t, (SDSICard * card, uint8_t * result), (card, result))                             \
    X(38, DsiGetCardTypeFromDSP, Word16, int32_t, (SDSPRecord * dsp, int16_t * type), (dsp, type))                     \
    X(39, DsiDSPToDriverType, Word16, int32_t, (SDSPRecord * dsp, int32_t * driverType), (dsp, driverType))            \
    X(40, DsiGetNextDSP, Word16, int32_t, (SDSPRecord * dsp, SDSPRecord * *next), (dsp, next))                         \
    X(41, DsiGetDSPClient, Word16, int32_t, (SDSPRecord * dsp, void** client), (dsp, client))                          \
    X(42, DsiGetDSPClientVal, Word16, int32_t, (SDSPRecord * dsp, PIPointerWord * value), (dsp, value))                \
    X(43, DsiSetDSPClientVal, Word16, int32_t, (SDSPRecord * dsp, PIPointerWord value), (dsp, value))                  \
    X(44, DsiGetDSPShell, Word16, int32_t, (SDSPRecord * dsp, SDSIShell * *shell), (dsp, shell))                       \
    X(45, DsiGetDSPInfoRecord, Word16, int32_t, (SDSPRecord * dsp, unsigned char* info), (dsp, info))                  \
    X(46, DsiGetDSPCoreType, Word16, int32_t, (SDSPRecord * dsp, uint32_t * coreType), (dsp, coreType))                \
    X(47, DsiCreateShell, Word16, int32_t, (SDSIShell * *shell), (shell))                                              \
    X(48, DsiDestroyShell, Word16, int32_t, (SDSIShell * shell), (shell))                                              \
    X(49, DsiSetShellID, Word16, int32_t, (SDSIShell * shell, uint32_t id), (shell, id))                               \
    X(50, DsiSetShellIsStandard, Word16, int32_t, (SDSIShell * shell, int32_t value), (shell, value))                  \
    X(51, DsiSetShellMaxLocation, Word16, int32_t, (SDSIShell * shell, int32_t value), (shell, value))                 \
    X(52, DsiSetShellDSPCode, Word16, int32_t, (SDSIShell * shell, void* code), (shell, code))                         \
    X(53, DsiSetShellHostCodeHandler, Word16, int32_t, (SDSIShell * shell, void* handler), (shell, handler))           \
    X(54, DsiDoHostCommandOnEmptyHostPort, Special, int32_t, (SDSPRecord * dsp, int32_t command, int32_t timeout),     \
        (dsp, command, timeout))                                                                                       \
    X(55, DsiDoHostCommandWithDataList, Special, int32_t,                                                              \
        (SDSPRecord * dsp, int32_t command, int32_t wordsFirst, int32_t readCount, int32_t* read, int32_t sendCount,   \
            const int32_t* words),                                                                                     \
        (dsp, command, wordsFirst, readCount, read, sendCount, words))

// A reference-counted host object: operations 1 to 3.
class IHostUnknown
{
public:
    // The object comes back through an untyped pointer, so the id asked for and the type cast to
    // must match: kDSPManagerInterfaceId goes with IDSPManager. The compiler cannot catch a
    // mismatch, and a call through the wrong type would land in the wrong slot.
    virtual int32_t QueryInterface(const SHostGUID& interfaceId, void** object) = 0;
    virtual uint32_t AddRef() = 0;
    // The way to give up a reference, including the one GetDSPManager's new object starts with.
    // The object must not be used through a reference that has been released.
    virtual uint32_t Release() = 0;

protected:
    // Protected, so deleting through the interface does not compile and lifetime stays with AddRef
    // and Release. Not virtual, so it takes no slot: where a virtual destructor takes two, as in
    // the Itanium C++ ABI, RegisterProcess would move from the fourth slot to the sixth.
    ~IHostUnknown() = default;
};

// {27B87CA0-2294-11D2-817A-0160089A8916}
constexpr SHostGUID kDSPManagerInterfaceId = {
    0x27B87CA0, 0x2294, 0x11D2, {0x81, 0x7A, 0x01, 0x60, 0x08, 0x9A, 0x89, 0x16}};

// The DSP manager interface: operations 4 to 9.
class IDSPManager : public IHostUnknown
{
public:
    // The manager's own operations follow the three inherited ones, so this is slot 4. Inserting
    // or reordering a declaration in either class shifts the calls after it without any compile
    // error.
    virtual int32_t RegisterProcess(void* process) = 0;
    virtual int32_t UnregisterProcess(void* process) = 0;
    virtual int32_t ActivateProcess(void* process) = 0;
    virtual int32_t DeactivateProcess(void* process) = 0;
    // The first argument is a group, not the process the four operations above take; both are
    // void*, so a mix-up compiles. The DSP comes back through `dsp` and the result is a separate
    // code, so the pointer means something only after a successful call.
    virtual int32_t AcquireDSP(void* group, SDSPRecord** dsp) = 0;
    // Takes the record itself, not the address of a pointer, so the caller's copy of the pointer
    // is left as it was and has to be dropped by hand.
    virtual int32_t ReturnDSP(SDSPRecord* dsp) = 0;

protected:
    // Declared again because an implicit destructor would be public, and deleting through an
    // IDSPManager pointer would then compile.
    ~IDSPManager() = default;
};

// The DSP manager framework's one function: a new manager object with one reference.
#define ORVAK_DSPMANAGER_FUNCTIONS(X) X(0, GetDSPManager, Entry, IHostUnknown*, (void), ())

// The host service interface that host callback request 18 hands out. The native plug-in objects
// announce themselves through it.
enum : int16_t
{
    kPIHostRequestServices = 18,
};

// Unlike IHostUnknown this has no AddRef or Release, and the protected destructor rules out
// delete, so a holder can neither extend nor end the object's life. Without a base class its first
// operation sits in slot 1.
class IHostServices
{
public:
    // The operations answer 16 bits, so a result kept in a wider variable has to be sign-extended
    // for negative codes to stay negative.
    virtual int16_t ObjectOperation1(void* object, uint8_t flag) = 0;
    virtual int16_t ObjectOperation2(void* object) = 0;
    virtual int16_t ObjectOperation3(void* object, void* record) = 0;

protected:
    ~IHostServices() = default;
};

// The engine's answer to 'pisi': the host interface object. Operation 1 answers more than 0 when the
// host can serve critical sections; operation 5 tries to enter one.
class IHostInterface
{
public:
    // The first five slots have to be declared in this order even where a caller needs just some
    // of them: operation 5 is reached by its position, and removing one of operations 2 to 4 would
    // turn a call to it into a call to its neighbour.
    virtual int32_t Operation1() = 0;
    virtual int32_t Operation2() = 0;
    virtual int32_t Operation3() = 0;
    virtual int32_t Operation4() = 0;
    // An attempt that can fail, so the answer has to be looked at before the section is treated as
    // held. The section is a full 32-bit value, like the one FicCreateCriticalSection answers;
    // that entry is Word32, since narrowing would turn 0x00012345 into 0x2345.
    virtual int32_t Operation5(int32_t section) = 0;

protected:
    ~IHostInterface() = default;
};

// The function types: FicMainProc and so on.
#define ORVAK_FRAMEWORK_FUNCTION_TYPE(index, name, kind, result, parameters, arguments)                               \
    typedef result(*name##Proc) parameters;
// The FicDelete entry becomes typedef int32_t(*FicDeleteProc)(int32_t handle); index, kind and
// arguments go unused. The parameter list carries its own parentheses, which keep its commas
// inside one macro argument. The kind has no effect on these types, so a direct call sees the raw
// result: 0x0001FFFE stays whole, where a Word16 wrapper answers -2. The expansions have to follow
// the records and IHostUnknown, which the prototypes name.
ORVAK_DAE_FUNCTIONS(ORVAK_FRAMEWORK_FUNCTION_TYPE)
ORVAK_DSI_FUNCTIONS(ORVAK_FRAMEWORK_FUNCTION_TYPE)
ORVAK_DSPMANAGER_FUNCTIONS(ORVAK_FRAMEWORK_FUNCTION_TYPE)
#undef ORVAK_FRAMEWORK_FUNCTION_TYPE

// A shell's host-code handler: the routine that serves a host-code selector of the DSP's shell, or
// null. The routines take the DSP first.
enum : int16_t
{
    // Both ends are included, so there are 273 - 256 + 1 = 18 selectors, and a table of them is
    // indexed by selector - 256. The routine signatures run parallel to entries 7 to 24 of the DSP
    // interface list, at selector - 249: 264 matches SGetControlLatch at 15, and 273 matches
    // SGetDSPCodeInfo at 24.
    kDSIFirstHostCodeSelector = 256,
    kDSILastHostCodeSelector = 273,
};
// The answer must be checked for null, then cast to the routine type of the very selector that was
// asked for; calling through another signature is undefined behaviour. This is a pointer type,
// while the routine types below are plain function types, so a variable of those needs a star, as
// in DSIGetWordRoutine*.
typedef PIGenericRoutine (*DSIHostCodeLookup)(int16_t selector);
// No parameter tells the three selectors apart, so the choice between them is made entirely at
// lookup.
typedef int32_t DSIGetWordRoutine(SDSPRecord* dsp, int32_t address, int32_t* value);                 // 256 to 258
// `mask` comes before `bits` and both are int32_t, so swapped arguments compile.
typedef int32_t DSIChangeBitsRoutine(SDSPRecord* dsp, int32_t address, int32_t mask, int32_t bits);  // 259 to 261
// The address is 16 bits here but 32 in SExecute, so it is converted on the call: 0x8000 arrives
// as -32768, and a routine that wants the unsigned address has to mask it with 0xFFFF.
typedef int32_t DSIExecuteRoutine(SDSPRecord* dsp, int16_t address);                                 // 262
// These selectors are not one range: 264 lies between 263 and 265 but takes a pointer, so choosing
// the type by a range test would pass a number where an address is expected.
typedef int32_t DSIValueRoutine(SDSPRecord* dsp, int32_t value);           // 263, 265, 270 and 271
typedef int32_t DSIGetValueRoutine(SDSPRecord* dsp, int32_t* value);       // 264
// Here too the selectors have a gap: 270 and 271, between 269 and 272, take a value as well.
typedef int32_t DSIShellRoutine(SDSPRecord* dsp);                          // 266 to 269 and 272
typedef int32_t DSICodeInfoRoutine(SDSPRecord* dsp, int16_t a, int32_t b); // 273

// The record a plug-in bundle's exported "Dispatcher" receives. Request 0 offers the routine of a
// selector (argument) and answers the routine to use; requests 1 and 2 (before a shell is initialised,
// after it is paused) carry the DSP as argument and a null routine.
struct SDSPDispatcherRecord
{
    int32_t version; // 1
    int32_t request;
    // Its meaning depends on `request`, which must be checked first: for request 0 it is a number
    // such as 262, for 1 and 2 the address of an SDSPRecord. Treating 262 as a DSP would follow a
    // bad pointer.
    PIPointerWord argument;
    // For request 0 its signature is the one the selector calls for, so 262 brings a
    // DSIExecuteRoutine. It must not be called for requests 1 and 2, where it is null.
    PIPointerWord routine;
};
// For request 0 the result is the routine that will be used, so a dispatcher with nothing to
// replace has to return the record's `routine` unchanged, and a replacement must have the same
// signature as the routine offered.
typedef PIPointerWord DSPDispatcherProc(SDSPDispatcherRecord* record);
