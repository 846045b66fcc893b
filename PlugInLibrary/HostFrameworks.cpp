/*
 * Reaches the host's DAE, DSI and DSP manager frameworks through function tables found at run
 * time. A Load function fills the framework's file-level pointer and an Unload function clears it;
 * the wrappers look their function up through that pointer on each call and answer an error code
 * while it is null, without loading anything themselves. The Initialize functions load first and
 * then call the framework's entry function. Separately, the host services object is requested
 * through the host callback on first use and kept until ResetHostServices.
 */
#include "PlugInLibrary/HostFrameworks.h"

#include "PlugInLibrary/CDAEError.h"
#include "PlugInLibrary/CProcessGroupInterface.h"
#include "PlugInLibrary/UHostLibAccess.h"

#include <new>

namespace
{
UHostLibAccess* g_dae = nullptr;
UHostLibAccess* g_dsi = nullptr;
UHostLibAccess* g_dspManager = nullptr;

IHostServices* g_hostServices = nullptr;
// Set once the host has refused, so that a null g_hostServices can mean either not yet asked or
// not to be asked again.
bool g_hostServicesUnavailable = false;

// Held with one reference until the DSP manager framework is unloaded.
IDSPManager* g_dspManagerInterface = nullptr;

template <typename Access>
int32_t LoadFramework(UHostLibAccess*& access)
{
    // An already loaded framework counts as success, so the Load functions may be called
    // repeatedly.
    if (access != nullptr)
        return 0;
    auto* created = new (std::nothrow) Access();
    if (created == nullptr)
        return kDAEErrOutOfMemory;
    const int32_t result = created->Load();
    if (result != 0)
    {
        delete created;
        return result;
    }
    // Stored after Load has succeeded, so a non-null pointer means a loaded framework and a failed
    // attempt can be repeated.
    access = created;
    return 0;
}

// Takes the pointer by reference so that the file-level variable itself becomes null and later
// wrapper calls answer the missing-framework error. Does nothing harmful when the framework was
// not loaded.
void UnloadFramework(UHostLibAccess*& access)
{
    delete access;
    access = nullptr;
}

// The function at an index of a loaded framework, with the wrapper's error when there is none.
template <typename Proc>
int32_t Find(const UHostLibAccess* access, int32_t index, Proc* function)
{
    if (access == nullptr)
        return kDAEErrFrameworkMissing;
    *function = reinterpret_cast<Proc>(access->GetFunction(index));
    return *function != nullptr ? 0 : kDAEErrFrameworkFunctionMissing;
}

enum : int32_t
{
// Turns each list entry into an enumerator such as kFicMainIndex. The wrappers below come from the
// same lists, so name and index stay in step.
#define ORVAK_INDEX(index, name, kind, result, parameters, arguments) k##name##Index = index,
    ORVAK_DAE_FUNCTIONS(ORVAK_INDEX) ORVAK_DSI_FUNCTIONS(ORVAK_INDEX) ORVAK_DSPMANAGER_FUNCTIONS(ORVAK_INDEX)
#undef ORVAK_INDEX
};

constexpr int32_t kHostPortTimeout = 1000000000;
constexpr int32_t kHostPortEmptyBit = 2;
} // namespace

int32_t LoadDAEFramework()
{
    return LoadFramework<CDAELibAccess>(g_dae);
}

int32_t LoadDSIFramework()
{
    return LoadFramework<CDSILibAccess>(g_dsi);
}

int32_t LoadDSPManagerFramework()
{
    return LoadFramework<CDSPMgrLibAccess>(g_dspManager);
}

void UnloadDAEFramework()
{
    UnloadFramework(g_dae);
}

void UnloadDSIFramework()
{
    UnloadFramework(g_dsi);
}

void UnloadDSPManagerFramework()
{
    // The interface goes before its framework, because Release called after the unload would run
    // code that is no longer loaded.
    if (g_dspManagerInterface != nullptr)
    {
        g_dspManagerInterface->Release();
        g_dspManagerInterface = nullptr;
    }
    UnloadFramework(g_dspManager);
}

UHostLibAccess* GetDAEAccess()
{
    return g_dae;
}

UHostLibAccess* GetDSIAccess()
{
    return g_dsi;
}

UHostLibAccess* GetDSPManagerAccess()
{
    return g_dspManager;
}

// The DSI framework is tried first, but its result is dropped: DAE starts even when DSI fails. The
// entry function runs on each call, also when the framework was loaded before.
int32_t InitializeDAEFramework()
{
    (void)InitializeDSIFramework();
    const int32_t result = LoadDAEFramework();
    if (result != 0)
        return result;
    FicMainProc function = nullptr;
    const int32_t found = Find(g_dae, kFicMainIndex, &function);
    return found != 0 ? found : function();
}

int32_t InitializeDSIFramework()
{
    const int32_t result = LoadDSIFramework();
    if (result != 0)
        return result;
    InitSADriverProc function = nullptr;
    const int32_t found = Find(g_dsi, kInitSADriverIndex, &function);
    return found != 0 ? found : function();
}

// Answers null for a failed load and for a missing function alike, so the caller cannot tell them
// apart. GetDSPManagerInterface releases the object it gets from here.
IHostUnknown* InitializeDSPManagerFramework()
{
    if (LoadDSPManagerFramework() != 0)
        return nullptr;
    GetDSPManagerProc function = nullptr;
    return Find(g_dspManager, kGetDSPManagerIndex, &function) == 0 ? function() : nullptr;
}

// Defines a wrapper whose result counts as a signed 16-bit word. The cast drops the upper half and
// extends the sign, so a result of 0x0000FFFF is answered as -1.
#define ORVAK_DEFINE_Word16(access, name, parameters, arguments)                                                       \
    int32_t name parameters                                                                                            \
    {                                                                                                                  \
        name##Proc function = nullptr;                                                                                 \
        const int32_t found = Find(access, k##name##Index, &function);                                                 \
        return found != 0 ? found : static_cast<int16_t>(function arguments);                                          \
    }
#define ORVAK_DEFINE_Word32(access, name, parameters, arguments)                                                       \
    int32_t name parameters                                                                                            \
    {                                                                                                                  \
        name##Proc function = nullptr;                                                                                 \
        const int32_t found = Find(access, k##name##Index, &function);                                                 \
        return found != 0 ? found : function arguments;                                                                \
    }
// Entries of the kinds Special and Entry expand to nothing here, which leaves their names free for
// functions written out by hand.
#define ORVAK_DEFINE_Special(access, name, parameters, arguments)
#define ORVAK_DEFINE_Entry(access, name, parameters, arguments)
// Pastes the entry's kind into the macro name, so the kind in the list selects which of the
// definitions above is used.
#define ORVAK_DEFINE_DAE_WRAPPER(index, name, kind, result, parameters, arguments)                                     \
    ORVAK_DEFINE_##kind(g_dae, name, parameters, arguments)
#define ORVAK_DEFINE_DSI_WRAPPER(index, name, kind, result, parameters, arguments)                                     \
    ORVAK_DEFINE_##kind(g_dsi, name, parameters, arguments)
// The DAE and DSI lists each expand into their wrapper definitions. The DSP manager list supplies
// indexes alone, as that framework is used through its interface.
ORVAK_DAE_FUNCTIONS(ORVAK_DEFINE_DAE_WRAPPER)
ORVAK_DSI_FUNCTIONS(ORVAK_DEFINE_DSI_WRAPPER)

void* FicPersonalityDoIdle()
{
    FicPersonalityDoIdleProc function = nullptr;
    return Find(g_dae, kFicPersonalityDoIdleIndex, &function) == 0 ? function() : nullptr;
}

// The lookup failures have status bytes of their own: 4 without the framework, 14 when it lacks
// the function. Neither is the wrapper's usual error code, so callers must compare against status
// values.
uint8_t FicPrepareForConnectionsStatus(void* context)
{
    FicPrepareForConnectionsStatusProc function = nullptr;
    const int32_t found = Find(g_dae, kFicPrepareForConnectionsStatusIndex, &function);
    if (found == kDAEErrFrameworkMissing)
        return 4;
    if (found != 0)
        return 14;
    return static_cast<uint8_t>(function(context));
}

uint8_t FicIsAlive()
{
    FicIsAliveProc function = nullptr;
    // Without the framework or the function the answer is 1, not an error, so a 1 does not prove
    // that the framework was asked.
    return Find(g_dae, kFicIsAliveIndex, &function) == 0 ? static_cast<uint8_t>(function()) : 1;
}

int32_t DsiDoHostCommandOnEmptyHostPort(SDSPRecord* dsp, int32_t command, int32_t timeout)
{
    if (g_dsi == nullptr)
        return kDAEErrFrameworkMissing;
    DsiDoHostCommandOnEmptyHostPortProc function = nullptr;
    if (Find(g_dsi, kDsiDoHostCommandOnEmptyHostPortIndex, &function) == 0)
        return static_cast<int16_t>(function(dsp, command, timeout));
    // Stands in for the missing function with two calls: wait until the bit reads 1, then send the
    // command. Each gets the full timeout, so together they may take up to twice as long. A failed
    // wait keeps the command from being sent.
    const int32_t result = DsiWaitHostBit(dsp, kHostPortEmptyBit, 1, timeout);
    if (result != 0)
        return result;
    return DsiDoHostCommand(dsp, static_cast<uint16_t>(command), timeout);
}

int32_t DsiDoHostCommandWithDataList(SDSPRecord* dsp, int32_t command, int32_t wordsFirst, int32_t readCount,
    int32_t* read, int32_t sendCount, const int32_t* words)
{
    if (g_dsi == nullptr)
        return kDAEErrFrameworkMissing;
    DsiDoHostCommandWithDataListProc function = nullptr;
    if (Find(g_dsi, kDsiDoHostCommandWithDataListIndex, &function) == 0)
        return static_cast<int16_t>(function(dsp, command, wordsFirst, readCount, read, sendCount, words));

    // Sends the words in order and stops at the first failure; the words before it have already
    // gone out.
    const auto sendWords = [&]() -> int32_t {
        for (int32_t i = 0; i < sendCount; ++i)
            if (const int32_t result = DsiSendLo24of32(dsp, words[i], kHostPortTimeout); result != 0)
                return result;
        return 0;
    };
    int32_t result = 0;
    // The flag decides whether the words go before or after the command; either way, a failure in
    // the first step skips the second. Reading follows both.
    if (wordsFirst != 0)
    {
        result = sendWords();
        if (result != 0)
            return result;
        result = DsiDoHostCommandOnEmptyHostPort(dsp, command, kHostPortTimeout);
    }
    else
    {
        result = DsiDoHostCommandOnEmptyHostPort(dsp, command, kHostPortTimeout);
        if (result != 0)
            return result;
        result = sendWords();
    }
    if (result != 0)
        return result;
    // A failure leaves the entries read so far in place and the later ones untouched, so read is
    // complete only when the result is 0.
    for (int32_t i = 0; i < readCount; ++i)
    {
        result = DsiGetLo24ofS32(dsp, &read[i], kHostPortTimeout);
        if (result != 0)
            break;
    }
    return result;
}

namespace
{
IHostServices* GetHostServices()
{
    if (g_hostServices != nullptr || g_hostServicesUnavailable)
        return g_hostServices;
    const HostCallbackProc callback = CProcessGroupInterface::GetHostCallback();
    // A missing callback is not remembered as a refusal, so a call made after the callback is set
    // still asks the host.
    if (callback == nullptr)
        return nullptr;
    IHostServices* services = nullptr;
    // This request passes the address of a local pointer where other requests pass a memory block,
    // and the host puts its answer there.
    const int16_t result = callback(kPIHostRequestServices, nullptr, reinterpret_cast<char**>(&services));
    if (result != 0 || services == nullptr)
        g_hostServicesUnavailable = true;
    else
        g_hostServices = services;
    return g_hostServices;
}
} // namespace

int16_t HostServicesObjectOperation1(void* object, uint8_t flag)
{
    IHostServices* services = GetHostServices();
    // The 0 for absent services looks the same to the caller as a 0 from the operation itself; the
    // two functions below do likewise.
    return services != nullptr ? services->ObjectOperation1(object, flag) : 0;
}

int16_t HostServicesObjectOperation2(void* object)
{
    IHostServices* services = GetHostServices();
    return services != nullptr ? services->ObjectOperation2(object) : 0;
}

int16_t HostServicesObjectOperation3(void* object, void* record)
{
    IHostServices* services = GetHostServices();
    return services != nullptr ? services->ObjectOperation3(object, record) : 0;
}

// Forgets the object without releasing it and clears a remembered refusal, so the next operation
// asks the host again.
void ResetHostServices()
{
    g_hostServices = nullptr;
    g_hostServicesUnavailable = false;
}

IDSPManager* GetDSPManagerInterface()
{
    if (g_dspManagerInterface != nullptr)
        return g_dspManagerInterface;
    IHostUnknown* manager = InitializeDSPManagerFramework();
    if (manager == nullptr)
        return nullptr;
    void* answer = nullptr;
    // Both checks are needed before the pointer is kept. A failed query leaves the file-level
    // pointer null, so the next call tries again.
    if (manager->QueryInterface(kDSPManagerInterfaceId, &answer) >= 0 && answer != nullptr)
        g_dspManagerInterface = static_cast<IDSPManager*>(answer);
    // Gives back the manager's own reference whether or not the query succeeded; the kept
    // interface holds the reference from QueryInterface.
    manager->Release();
    return g_dspManagerInterface;
}
