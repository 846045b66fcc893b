/*
 * Lets the host's DSP interface reach the CDSP objects: each routine finds the object through the
 * DSP's client value, calls one of its methods and answers with a 32-bit code instead of an
 * exception. LookUpDSPHostCodeRoutine turns a selector into an entry of kRoutines and lets the
 * bundle's "Dispatcher" export replace it. The word and bit routines enter the current process
 * group's guarded call when there is a group, and the others go straight to the object. InitShell
 * and PauseShell also consult the dispatcher, before and after the object's own work. The exported
 * functions at the end use the same lookup but drop its error.
 */
#include "PlugInLibrary/DSPHostCodeRoutines.h"

#include "PlugInLibrary/CDAEError.h"
#include "PlugInLibrary/CDSP.h"
#include "PlugInLibrary/DSPCardAccess.h"
#include "PlugInLibrary/GuardedGroupCall.h"
#include "PlugInLibrary/LibraryState.h"
#include "Platform/CoreFoundation/CFURL.h"

#include <new>

namespace
{
// The number travels in the dispatcher record's request field. The Dispatcher in this library
// answers 0 to requests 1 and 2, which InitShell and PauseShell take as leave to go on.
enum : int32_t
{
    kDispatcherVersion = 1,
    kRequestRoutine = 0,
    kRequestBeforeInit = 1,
    kRequestAfterPause = 2,
};

// The DSP-card object of the DSP, or the error of looking it up.
int32_t FindObject(SDSPRecord* dsp, CDSP** object)
{
    *object = nullptr;
    if (dsp == nullptr)
        return kDAEErrMissingObject;
    PIPointerWord value = 0;
    if (const int32_t answer = DSPGetClientValue(dsp, &value); answer != 0)
        return answer;
    *object = reinterpret_cast<CDSP*>(value);
    // A client value of 0 can be read successfully and still means that no object is attached, so
    // it gets the same error as a null DSP.
    return *object != nullptr ? 0 : kDAEErrMissingObject;
}

// The routines answer the host's DSP interface, which must never see an exception.
template <typename Call>
int32_t OnObject(SDSPRecord* dsp, Call call) noexcept
{
    // The function is noexcept, so an exception that got past these handlers would end the
    // process. A CDAEError keeps its own code, and the last handler catches whatever the first two
    // do not name.
    try
    {
        CDSP* object = nullptr;
        if (const int32_t answer = FindObject(dsp, &object); answer != 0)
            return answer;
        return call(*object);
    }
    catch (const CDAEError& error)
    {
        return error.GetCode();
    }
    catch (const std::bad_alloc&)
    {
        return kDAEErrOutOfMemory;
    }
    catch (...)
    {
        return kDAEErrUnexpected;
    }
}

// Packs a DSP and a callable into the function object that GuardedGroupCall takes. The object is
// looked up only when the call runs, inside the guarded call, and OnObject turns exceptions into
// codes before they reach it.
template <typename Call>
class TObjectCall final : public SGenFuncRetLong
{
public:
    TObjectCall(SDSPRecord* dsp, Call call)
        : m_dsp(dsp)
        , m_call(call)
    {
    }
    int32_t operator()() const override { return OnObject(m_dsp, m_call); }

private:
    SDSPRecord* m_dsp;
    Call m_call;
};

// The DSP memory routines run inside the process group's critical section.
template <typename Call>
int32_t InGroupSection(SDSPRecord* dsp, Call call) noexcept
{
    CProcessGroupInterface* group = GetCurrentProcessGroup();
    // Without a current group there is no section to enter, so the call runs directly.
    if (group == nullptr)
        return OnObject(dsp, call);
    return GuardedGroupCall(*group, TObjectCall<Call>(dsp, call), true);
}

// The export is looked up anew on each call. Null means there is no bundle or no such export, and
// the callers then carry on without a dispatcher.
DSPDispatcherProc* FindBundleDispatcher()
{
    CFBundleRef bundle = GetLibraryBundle();
    if (bundle == nullptr)
        return nullptr;
    CFStringRef name = CFStringCreateWithCString(nullptr, "Dispatcher", kCFStringEncodingMacRoman);
    void* function = CFBundleGetFunctionPointerForName(bundle, name);
    // The name was obtained from a Create function, so it is owned here and must be released on
    // each lookup.
    CFRelease(name);
    return reinterpret_cast<DSPDispatcherProc*>(function);
}

// A missing dispatcher answers 0, so initialising and pausing work the same without one.
int32_t AskDispatcher(int32_t request, SDSPRecord* dsp)
{
    DSPDispatcherProc* dispatcher = FindBundleDispatcher();
    if (dispatcher == nullptr)
        return 0;
    SDSPDispatcherRecord record{kDispatcherVersion, request, reinterpret_cast<PIPointerWord>(dsp), 0};
    return static_cast<int32_t>(dispatcher(&record));
}

// The lambda copies the pointer, not the word it points to, so the result lands in the caller's
// variable.
int32_t GetXWord(SDSPRecord* dsp, int32_t address, int32_t* value)
{
    return InGroupSection(dsp, [=](CDSP& object) { return object.SGetXWord(address, value); });
}

int32_t GetYWord(SDSPRecord* dsp, int32_t address, int32_t* value)
{
    return InGroupSection(dsp, [=](CDSP& object) { return object.SGetYWord(address, value); });
}

int32_t GetPWord(SDSPRecord* dsp, int32_t address, int32_t* value)
{
    return InGroupSection(dsp, [=](CDSP& object) { return object.SGetPWord(address, value); });
}

int32_t ChangeXBits(SDSPRecord* dsp, int32_t address, int32_t mask, int32_t bits)
{
    return InGroupSection(dsp, [=](CDSP& object) { return object.SChangeXBits(address, mask, bits); });
}

int32_t ChangeYBits(SDSPRecord* dsp, int32_t address, int32_t mask, int32_t bits)
{
    return InGroupSection(dsp, [=](CDSP& object) { return object.SChangeYBits(address, mask, bits); });
}

int32_t ChangePBits(SDSPRecord* dsp, int32_t address, int32_t mask, int32_t bits)
{
    return InGroupSection(dsp, [=](CDSP& object) { return object.SChangePBits(address, mask, bits); });
}

int32_t Execute(SDSPRecord* dsp, int16_t address)
{
    return OnObject(dsp, [=](CDSP& object) { return object.SExecute(address); });
}

int32_t SetLeftRightBit(SDSPRecord* dsp, int32_t value)
{
    return OnObject(dsp, [=](CDSP& object) { return object.SSetLeftRightBit(value); });
}

int32_t GetControlLatch(SDSPRecord* dsp, int32_t* value)
{
    return OnObject(dsp, [=](CDSP& object) { return object.SGetControlLatch(value); });
}

int32_t SetControlLatch(SDSPRecord* dsp, int32_t value)
{
    return OnObject(dsp, [=](CDSP& object) { return object.SSetControlLatch(value); });
}

int32_t InitShell(SDSPRecord* dsp)
{
    // A nonzero answer vetoes the initialisation before the object is touched.
    if (const int32_t answer = AskDispatcher(kRequestBeforeInit, dsp); answer != 0)
        return answer;
    return OnObject(dsp, [](CDSP& object) { return object.SInitShell(); });
}

int32_t StartShell(SDSPRecord* dsp)
{
    return OnObject(dsp, [](CDSP& object) { return object.SStartShell(); });
}

int32_t PauseShell(SDSPRecord* dsp)
{
    const int32_t answer = OnObject(dsp, [](CDSP& object) { return object.SPauseShell(); });
    // The dispatcher hears only of a pause that succeeded. Its answer then becomes the result,
    // although the shell is already paused.
    if (answer != 0)
        return answer;
    return AskDispatcher(kRequestAfterPause, dsp);
}

int32_t ResumeShell(SDSPRecord* dsp)
{
    return OnObject(dsp, [](CDSP& object) { return object.SResumeShell(); });
}

int32_t SetInputDelay(SDSPRecord* dsp, int32_t samples)
{
    return OnObject(dsp, [=](CDSP& object) { return object.SSetInputDelay(samples); });
}

int32_t SetOutputDelay(SDSPRecord* dsp, int32_t samples)
{
    return OnObject(dsp, [=](CDSP& object) { return object.SSetOutputDelay(samples); });
}

int32_t UpdateDSPPeripheral(SDSPRecord* dsp)
{
    return OnObject(dsp, [](CDSP& object) { return object.SUpdateDSPPeripheral(); });
}

// Has its own handler instead of OnObject because any exception here answers -1. A missing object
// still answers FindObject's code.
int32_t GetDSPCodeInfo(SDSPRecord* dsp, int16_t a, int32_t b)
{
    try
    {
        CDSP* object = nullptr;
        if (const int32_t answer = FindObject(dsp, &object); answer != 0)
            return answer;
        return object->SGetDSPCodeInfo(a, b);
    }
    catch (...)
    {
        return -1;
    }
}

// Naming the routine type at each use makes the compiler check the signature before the cast
// erases it. A caller must cast back to that same type before calling.
template <typename Routine>
PIGenericRoutine Generic(Routine* routine)
{
    return reinterpret_cast<PIGenericRoutine>(routine);
}

// The position is the selector less 256, so the order is fixed: 256 gives GetXWord, 262 gives
// Execute and 273 gives GetDSPCodeInfo.
const PIGenericRoutine kRoutines[] = {
    Generic<DSIGetWordRoutine>(&GetXWord),
    Generic<DSIGetWordRoutine>(&GetYWord),
    Generic<DSIGetWordRoutine>(&GetPWord),
    Generic<DSIChangeBitsRoutine>(&ChangeXBits),
    Generic<DSIChangeBitsRoutine>(&ChangeYBits),
    Generic<DSIChangeBitsRoutine>(&ChangePBits),
    Generic<DSIExecuteRoutine>(&Execute),
    Generic<DSIValueRoutine>(&SetLeftRightBit),
    Generic<DSIGetValueRoutine>(&GetControlLatch),
    Generic<DSIValueRoutine>(&SetControlLatch),
    Generic<DSIShellRoutine>(&InitShell),
    Generic<DSIShellRoutine>(&StartShell),
    Generic<DSIShellRoutine>(&PauseShell),
    Generic<DSIShellRoutine>(&ResumeShell),
    Generic<DSIValueRoutine>(&SetInputDelay),
    Generic<DSIValueRoutine>(&SetOutputDelay),
    Generic<DSIShellRoutine>(&UpdateDSPPeripheral),
    Generic<DSICodeInfoRoutine>(&GetDSPCodeInfo),
};
// Selectors 256 to 273 need 18 entries. This catches a missing or extra entry but not two that are
// swapped.
static_assert(sizeof kRoutines / sizeof kRoutines[0] == kDSILastHostCodeSelector - kDSIFirstHostCodeSelector + 1);
} // namespace

PIGenericRoutine LookUpDSPHostCodeRoutine(int16_t selector)
{
    if (selector < kDSIFirstHostCodeSelector || selector > kDSILastHostCodeSelector)
        return nullptr;
    PIGenericRoutine routine = kRoutines[selector - kDSIFirstHostCodeSelector];
    DSPDispatcherProc* dispatcher = FindBundleDispatcher();
    if (dispatcher == nullptr)
        return routine;
    SDSPDispatcherRecord record{kDispatcherVersion, kRequestRoutine, selector, reinterpret_cast<PIPointerWord>(routine)};
    // The answer is used as it comes, so a dispatcher that answers 0 leaves the selector without a
    // routine.
    return reinterpret_cast<PIGenericRoutine>(dispatcher(&record));
}

void CDSPDoHostCommand(SDSPRecord* dsp, int16_t vector)
{
    (void)OnObject(dsp, [=](CDSP& object) { return object.SendHostCommandNoWait(vector); });
}

int32_t CDSPGetLoLong(SDSPRecord* dsp)
{
    int32_t word = 0;
    (void)OnObject(dsp, [&](CDSP& object) {
        // The word is captured by reference and set only when the read returns, so a failed lookup
        // or a throwing read leaves it 0.
        word = object.ReadWord();
        return 0;
    });
    return word;
}

void CDSPSendLoLong(SDSPRecord* dsp, int32_t word)
{
    (void)OnObject(dsp, [=](CDSP& object) { return object.WriteWord(word); });
}

PIPointerWord Dispatcher(SDSPDispatcherRecord* record)
{
    if (record == nullptr || record->request != kRequestRoutine)
        return 0;
    return record->routine;
}
