/*
 * Gives a group of processes its default behaviour towards a host: requests arriving from the host
 * get neutral answers, and requests going to the host are packed into records and sent through one
 * callback. The callback and the host version live in process-wide variables, so setting them
 * through one group changes them for all groups, while the host context, sample rate and time code
 * belong to a single object. The Call methods unpack specifier structures and forward to the plain
 * methods with separate arguments. The defaults near the end report success, emptiness or a
 * negative code without keeping any state.
 */
#include "PlugInLibrary/CProcessGroupInterface.h"

#include "PlugInLibrary/HostCallbackRequests.h"
#include "PlugInLibrary/HostFrameworks.h"
#include "Platform/Carbon/EventManager.h"

#include <algorithm>
#include <cstring>

namespace
{
// Shared by every group of the process; set on the host's main thread before the requests that use
// them.
HostCallbackProc g_hostCallback = nullptr;
// Holds 99 until SetHostVersion replaces it; the constructor puts the same value back.
int32_t g_hostVersion = 99;

// Lets the default answers accept a null output pointer. T{} gives zero for numbers and null for
// pointers, and exactly one element is written: for a char buffer that is the first byte alone,
// which is enough to make the text empty.
template <typename T>
void ClearResult(T* result)
{
    if (result != nullptr)
        *result = T{};
}

// Counterpart of ClearResult for answers other than zero. The cast makes the narrowing explicit,
// so an int literal such as 1 can go into a uint8_t or an int32_t alike.
template <typename T, typename V>
void SetResult(T* result, V value)
{
    if (result != nullptr)
        *result = static_cast<T>(value);
}

// One past the highest ordinary selector number: 173 is accepted and 174 is not.
constexpr int32_t kSelectorCount = 174;
// Start of a second accepted range at the top of the 16-bit numbers, 0xFFFA to 0xFFFF, which read
// as signed 16-bit values are -6 to -1.
constexpr int32_t kFirstLibrarySelector = 0xFFFA;
constexpr uint32_t kEngineSharesHardware = 0x66736877; // 'fshw'
} // namespace

CProcessGroupInterface::CProcessGroupInterface()
{
    // The version is shared, so constructing any further group also resets it for the groups that
    // already exist. SetHostVersion has to be called after the last construction for its value to
    // last.
    g_hostVersion = 99;
}

CProcessGroupInterface::~CProcessGroupInterface() = default;

int32_t CProcessGroupInterface::Initialize() { return 0; }

// Looks only at the low 16 bits and ignores the upper half. For example 0x000100AD gives 173 and
// is supported, 0x000100AE gives 174 and is not, and 0xFFFFFFFF gives 0xFFFF, which falls in the
// upper range.
bool CProcessGroupInterface::IsSelectorSupported(uint32_t selector)
{
    const uint32_t number = selector & 0xFFFF;
    return number < kSelectorCount || number >= kFirstLibrarySelector;
}

// Writes a length-prefixed (Pascal) string: the count goes in the first byte, the characters
// follow, and there is no terminating zero. maxLength counts characters only, so the buffer needs
// one byte more than the number of characters stored.
int32_t CProcessGroupInterface::GetName(int32_t maxLength, char* name)
{
    static const char kName[] = "Other";
    if (name == nullptr)
        return 0;
    // sizeof kName includes the terminating zero, hence the -1 and an upper limit of 5. A
    // maxLength of 3 stores the count 3 and "Oth"; a negative one is raised to 0 and stores an
    // empty string, so memcpy never sees a negative size.
    const int32_t length = std::clamp<int32_t>(maxLength, 0, static_cast<int32_t>(sizeof kName) - 1);
    name[0] = static_cast<char>(length);
    std::memcpy(name + 1, kName, static_cast<size_t>(length));
    return 0;
}

int32_t CProcessGroupInterface::SetSampleRate(int32_t rate)
{
    m_sampleRate = rate;
    return 0;
}

int32_t CProcessGroupInterface::SetTimeCodeInfo(SFicTimeCodeInfo* info)
{
    // A null pointer is not an error: the previously stored pair stays in force and the result is
    // still 0.
    if (info == nullptr)
        return 0;
    m_timeCodeCode = info->code;
    m_timeCodeValue = info->value;
    return 0;
}

// Fills the whole array with -100 and still returns -7110, so a caller that ignores the return
// code finds no leftover entries in the array. The type and the instance do not affect the answer.
int32_t CProcessGroupInterface::GetStemFormats(uint32_t, int32_t, SFicPlugInStemFormats* formats)
{
    constexpr int32_t kNoFormat = -100;
    constexpr int32_t kNoStemFormats = -7110;
    if (formats != nullptr)
        std::fill(std::begin(formats->formats), std::end(formats->formats), kNoFormat);
    return kNoStemFormats;
}

// Returns the callback just installed, not the one it replaces; a caller that wants to restore the
// old one must fetch it with GetHostCallback first.
HostCallbackProc CProcessGroupInterface::SetHostCallback(HostCallbackProc callback)
{
    g_hostCallback = callback;
    return callback;
}

// Only key 21 with a positive count gets a real answer, 1 and 27. In the other cases result1 is
// zero and result2 keeps whatever the caller had in it, so result1 has to be checked before
// result2 is used.
int32_t CProcessGroupInterface::HostRequest136(int16_t key, int32_t* result1, int32_t count, uint32_t* result2)
{
    constexpr int16_t kAnsweredKey = 21;
    ClearResult(result1);
    if (key == kAnsweredKey && count > 0)
    {
        SetResult(result1, 1);
        SetResult(result2, 27);
    }
    return 0;
}

// Sends one of two request numbers with the same record layout, chosen by whether the
// shared-hardware query gives a nonzero value. The outcome of SendHostRequest is returned
// unchanged.
int32_t CProcessGroupInterface::HostCallbackRequest10(PIPointerWord* result1, PIPointerWord* result2, int16_t a,
    int16_t b, int16_t c, int16_t d)
{
    // Both results are cleared before anything is sent, so they read as zero if the request fails
    // without an answer being written.
    ClearResult(result1);
    ClearResult(result2);
    PIPointerWord sharesHardware = 0;
    // A failed query counts as not shared, whatever it may have left in the variable, so the
    // request falls back to the plain form.
    if (FicGestalt(kEngineSharesHardware, &sharesHardware) != 0)
        sharesHardware = 0;
    SPIRequest10Record record;
    // Clearing the whole record, padding included, is what leaves the four words at zero when the
    // block below is skipped.
    std::memset(&record, 0, sizeof record);
    // The record carries the caller's own pointers, not copies of the values, so anything written
    // through them lands directly in the caller's variables. They must stay valid for the whole
    // request.
    record.result1 = result1;
    record.result2 = result2;
    record.hostContext = m_hostContext;
    // The four words travel only with the shared-hardware form; the other form sends them cleared.
    if (sharesHardware != 0)
    {
        record.d = d;
        record.c = c;
        record.b = b;
        record.a = a;
    }
    // Must use the same test as the block that fills the four words, or the request number and the
    // record contents would disagree.
    const int16_t request = sharesHardware != 0 ? kPIHostRequest17 : kPIHostRequest10;
    return SendHostRequest(g_hostCallback, request, &record, sizeof record, true);
}

// The group's host context is added as the third field, so SetHostContext has to come before this
// call for the host to receive it.
int32_t CProcessGroupInterface::HostCallbackRequest11(PIPointerWord a, PIPointerWord b)
{
    const SPIRequest11Record record{a, b, m_hostContext};
    return SendHostRequest(g_hostCallback, kPIHostRequest11, &record, sizeof record, false);
}

// All four fields come from the caller; unlike requests 10 and 11, the record holds no host
// context.
int32_t CProcessGroupInterface::HostCallbackRequest12(PIPointerWord a, PIPointerWord b, PIPointerWord c, PIPointerWord d)
{
    const SPIRequest12Record record{a, b, c, d};
    return SendHostRequest(g_hostCallback, kPIHostRequest12, &record, sizeof record, false);
}

// The record has two more fields than the caller supplies, and they are sent as zero.
int32_t CProcessGroupInterface::HostCallbackRequest14(PIPointerWord a, PIPointerWord b)
{
    const SPIRequest14Record record{a, b, 0, 0};
    return SendHostRequest(g_hostCallback, kPIHostRequest14, &record, sizeof record, false);
}

// This and the next two methods supply only the shared callback; the helper functions they call
// build and send the requests.
int32_t CProcessGroupInterface::HostDSPRequest1(PIPointerWord a, PIPointerWord b, PIPointerWord c)
{
    return SendHostRequest19(g_hostCallback, a, b, c);
}

int32_t CProcessGroupInterface::HostDSPRequest2(PIPointerWord a, PIPointerWord b)
{
    return SendHostRequest20(g_hostCallback, a, b);
}

int32_t CProcessGroupInterface::HostDSPRequest3(int32_t driverType, int32_t* result)
{
    return SendHostRequest15(g_hostCallback, driverType, result);
}

// Keeps the first value in the object for later use and ignores the second argument.
int32_t CProcessGroupInterface::HostRequest122(int32_t value, int32_t)
{
    m_hostRequestWord = value;
    return 0;
}

// Gives up the critical section completely for one event check and then takes it back to the same
// depth. It relies on LeaveCriticalSection returning the depth still held after the call, falling
// to 0; without that the releasing loop would not end properly.
void CProcessGroupInterface::YieldToHost()
{
    // Entering once first keeps the following leave balanced even when the caller holds nothing,
    // and makes its return value the caller's own depth. With 2 levels held, entering makes 3,
    // leaving returns 2, the loop goes down through 1 to 0, and the last loop enters twice.
    EnterCriticalSection();
    const int32_t depth = LeaveCriticalSection();
    // Release the section fully, so that the host can run while the events are checked. A depth of
    // 0 means nothing more is held: leaving again would unbalance the section.
    for (int32_t held = depth; held > 0;)
        held = LeaveCriticalSection();
    EventRecord event;
    // EventAvail looks at the event queue without removing anything, and a mask of 0 selects no
    // event kind. The call is made for the time it gives to others, so the event record is not
    // read afterwards.
    EventAvail(0, &event);
    // Counts by the saved depth, because held has already been run down by the release loop. Each
    // leave in that loop needs one enter here.
    for (int32_t i = 0; i < depth; ++i)
        EnterCriticalSection();
}

void CProcessGroupInterface::SetHostVersion(int32_t version)
{
    g_hostVersion = version;
}

int32_t CProcessGroupInterface::GetTimeCodeInfoCode() { return m_timeCodeCode; }
int32_t CProcessGroupInterface::GetTimeCodeInfoValue() { return m_timeCodeValue; }
int32_t CProcessGroupInterface::GetSampleRate() { return m_sampleRate; }

// Keeps the pointer itself and does not take ownership. It travels to the host in the records of
// HostCallbackRequest10 and HostCallbackRequest11.
int32_t CProcessGroupInterface::SetHostContext(void* context)
{
    m_hostContext = context;
    return 0;
}

HostCallbackProc CProcessGroupInterface::GetHostCallback()
{
    return g_hostCallback;
}

int32_t CProcessGroupInterface::GetHostVersion()
{
    return g_hostVersion;
}

// Unpacks the specifier into type, instance and control index. The specifier is read without a
// null check, here and in the other Call methods that take one, so it must point to a valid
// structure.
int32_t CProcessGroupInterface::CallGetControlNameOfLength(const SControlSpecifier* control, char* text,
    int32_t length, uint32_t value, int16_t* result)
{
    return GetControlNameOfLength(control->type, control->inst, control->control, text, length, value, result);
}

int32_t CProcessGroupInterface::CallGetControlValueStringC(const SControlSpecifier* control, int32_t value, char* text,
    int32_t length)
{
    return GetControlValueStringC(control->type, control->inst, control->control, value, text, length);
}

// Forwards to HostRequest96, whose default returns -7000 and leaves the result unwritten.
int32_t CProcessGroupInterface::CallHostRequest96(const SParamSpecifier* param, int16_t* result)
{
    return HostRequest96(param->type, param->inst, param->value1, param->value2, param->value3, result);
}

int32_t CProcessGroupInterface::CallHostRequest97(const SParamSpecifier* param, int16_t value4, char* text)
{
    return HostRequest97(param->type, param->inst, param->value1, param->value2, param->value3, value4, text);
}

int32_t CProcessGroupInterface::CallGetPageTableEntry(const SProcessSpecifier* process, uint32_t value1,
    int16_t value2, int16_t value3, int16_t value4)
{
    return GetPageTableEntry(process->type, process->inst, value1, value2, value3, value4);
}

// The arguments are regrouped on the way: the second fields of both specifiers go first, then the
// first fields. Specifiers {1, 2} and {3, 4} are passed on as 2, 4, 1, 3. The receiving parameters
// are all int32_t, so the compiler would not notice a mistaken order.
int32_t CProcessGroupInterface::CallFindCompatibleTypeForStems(SFicPlugInSpec* spec, int32_t count,
    const SStemSpecifier* first, const SStemSpecifier* second)
{
    return FindCompatibleTypeForStems(spec, count, first->second, second->second, first->first, second->first);
}

// Drops the pointer that SetHostCallback returns and gives a status instead, always 0.
int32_t CProcessGroupInterface::CallSetHostCallback(HostCallbackProc callback)
{
    SetHostCallback(callback);
    return 0;
}

// Turns a returned pointer into an output parameter plus a status. The status is 0 even when the
// pointer is null, so the caller must test the pointer; out itself must not be null.
// CallHostRequest74 follows the same pattern.
int32_t CProcessGroupInterface::CallHostRequest73(uint32_t type, int32_t inst, int32_t value, SFicTDMAutoElem*** out)
{
    *out = HostRequest73(type, inst, value);
    return 0;
}

int32_t CProcessGroupInterface::CallHostRequest74(uint32_t type, int32_t inst, int32_t value, void** out)
{
    *out = HostRequest74(type, inst, value);
    return 0;
}

// Defaults of the host requests.

int32_t CProcessGroupInterface::SpareOperation1() { return 1; }

int32_t CProcessGroupInterface::SpareOperation2() { return 0; }

int32_t CProcessGroupInterface::DrawView(uint32_t, int32_t, Rect*) { return 0; }

int32_t CProcessGroupInterface::ViewMouseDown(uint32_t, int32_t, EventRecord*) { return 0; }

int32_t CProcessGroupInterface::ViewKeyDown(uint32_t, int32_t, EventRecord*, uint8_t*) { return 0; }

int32_t CProcessGroupInterface::Idle(uint32_t, int32_t, EventRecord*) { return 0; }

// Reports success but leaves the rectangle as it was, unlike the count getters below, which write
// a zero. The caller has to set it beforehand if it reads it afterwards.
int32_t CProcessGroupInterface::GetViewRect(uint32_t, int32_t, Rect*) { return 0; }

int32_t CProcessGroupInterface::SetViewPort(uint32_t, int32_t, GrafPtr) { return 0; }

int32_t CProcessGroupInterface::OffsetView(uint32_t, int32_t, Point) { return 0; }

int32_t CProcessGroupInterface::HostRequest25(uint32_t, int32_t* result)
{
    ClearResult(result);
    return 0;
}

// Writes a single zero byte, which reads as an empty name both as a C string and as a
// length-prefixed string.
int32_t CProcessGroupInterface::GetProcessTypeName(uint32_t, int32_t, char* name)
{
    ClearResult(name);
    return 0;
}

int32_t CProcessGroupInterface::HostRequest125(int32_t) { return 0; }

int32_t CProcessGroupInterface::SpareOperation3() { return 0; }

int32_t CProcessGroupInterface::ActivateView(uint32_t, int32_t) { return 0; }

int32_t CProcessGroupInterface::DeactivateView(uint32_t, int32_t) { return 0; }

int32_t CProcessGroupInterface::GetNumInputChannels(uint32_t, int32_t, int16_t* count)
{
    ClearResult(count);
    return 0;
}

int32_t CProcessGroupInterface::HostRequest15(uint32_t, int32_t, EventRecord*) { return 0; }

int32_t CProcessGroupInterface::HostRequest16() { return 0; }

int32_t CProcessGroupInterface::GetNumOutputChannels(uint32_t, int32_t, int16_t* count)
{
    ClearResult(count);
    return 0;
}

int32_t CProcessGroupInterface::HostRequest18() { return 0; }

// The output integer is not written, so a result of 0 here does not mean that it holds an instance
// number.
int32_t CProcessGroupInterface::CreateProcess(uint32_t, int32_t*) { return 0; }

int32_t CProcessGroupInterface::DeleteProcess(uint32_t, int32_t) { return 0; }

int32_t CProcessGroupInterface::HostRequest144(uint32_t, int32_t) { return 0; }

int32_t CProcessGroupInterface::SpareOperation4() { return 0; }

int32_t CProcessGroupInterface::GetNumProcessTypes(int16_t* count)
{
    ClearResult(count);
    return 0;
}

int32_t CProcessGroupInterface::SetNumInputs(uint32_t, int32_t, int16_t) { return 0; }

int32_t CProcessGroupInterface::SetNumOutputs(uint32_t, int32_t, int16_t) { return 0; }

int32_t CProcessGroupInterface::HostRequest79(uint32_t, int16_t* result)
{
    ClearResult(result);
    return 0;
}

int32_t CProcessGroupInterface::SpareOperation5(int32_t* result)
{
    ClearResult(result);
    return 0;
}

int32_t CProcessGroupInterface::SpareOperation6() { return -7102; }

int32_t CProcessGroupInterface::IsInputConnected(uint32_t, int32_t, int32_t, uint8_t* connected)
{
    ClearResult(connected);
    return 0;
}

// Answers 1, where the neighbouring connection queries answer 0.
int32_t CProcessGroupInterface::HostRequest28(uint32_t, int32_t, int32_t, uint8_t* result)
{
    SetResult(result, 1);
    return 0;
}

int32_t CProcessGroupInterface::IsOutputConnected(uint32_t, int32_t, int32_t, uint8_t* connected)
{
    ClearResult(connected);
    return 0;
}

int32_t CProcessGroupInterface::ConnectInput(uint32_t, int32_t, int32_t, int32_t) { return 0; }

int32_t CProcessGroupInterface::ConnectOutput(uint32_t, int32_t, int32_t, int32_t) { return 0; }

int32_t CProcessGroupInterface::DisconnectInput(uint32_t, int32_t, int32_t) { return 0; }

int32_t CProcessGroupInterface::DisconnectOutput(uint32_t, int32_t, int32_t) { return 0; }

int32_t CProcessGroupInterface::SpareOperation7() { return 0; }

// Only the integer is cleared; the char** argument is left alone.
int32_t CProcessGroupInterface::HostRequest35(int32_t* result, char**)
{
    ClearResult(result);
    return 0;
}

int32_t CProcessGroupInterface::HostRequest36(PIPointerWord* result1, PIPointerWord* result2, uint32_t, int32_t,
    int32_t)
{
    ClearResult(result1);
    ClearResult(result2);
    return 0;
}

int32_t CProcessGroupInterface::HostRequest37(PIPointerWord* result1, PIPointerWord* result2, uint32_t, int32_t,
    int32_t)
{
    ClearResult(result1);
    ClearResult(result2);
    return 0;
}

int32_t CProcessGroupInterface::GetNumControls(uint32_t, int32_t, int16_t* count)
{
    ClearResult(count);
    return 0;
}

int32_t CProcessGroupInterface::GetMasterBypassControl(uint32_t, int32_t, int32_t* control)
{
    ClearResult(control);
    return 0;
}

int32_t CProcessGroupInterface::GetControlFlag(uint32_t, int32_t, int32_t, int16_t* result)
{
    ClearResult(result);
    return 0;
}

int32_t CProcessGroupInterface::GetControlNumSteps(uint32_t, int32_t, int32_t, int32_t* steps)
{
    ClearResult(steps);
    return 0;
}

int32_t CProcessGroupInterface::GetControlName(uint32_t, int32_t, int32_t, char* name)
{
    ClearResult(name);
    return 0;
}

// Ignores the length and writes one zero byte, so a non-null text needs room for at least one
// character even when length is 0. The int16_t result is not written.
int32_t CProcessGroupInterface::GetControlNameOfLength(uint32_t, int32_t, int32_t, char* text, int32_t, uint32_t,
    int16_t*)
{
    ClearResult(text);
    return 0;
}

int32_t CProcessGroupInterface::GetControlValue(uint32_t, int32_t, int32_t, int32_t* value)
{
    ClearResult(value);
    return 0;
}

int32_t CProcessGroupInterface::SetControlValue(uint32_t, int32_t, int32_t, int32_t) { return 0; }

int32_t CProcessGroupInterface::HandleAutoTimeRamp(uint32_t, int32_t, int32_t, SFicAutoTimeRampData*) { return 0; }

// The null pointer returned here is what CallHostRequest73 stores in its output by default.
SFicTDMAutoElem** CProcessGroupInterface::HostRequest73(uint32_t, int32_t, int32_t) { return nullptr; }

void* CProcessGroupInterface::HostRequest74(uint32_t, int32_t, int32_t) { return nullptr; }

// There is no output parameter in this request or the two page table ones after it, so the
// returned 0 is the whole answer.
int32_t CProcessGroupInterface::GetNumPages(uint32_t, int32_t, uint32_t, int16_t) { return 0; }

int32_t CProcessGroupInterface::GetPageTableEntry(uint32_t, int32_t, uint32_t, int16_t, int16_t, int16_t) { return 0; }

int32_t CProcessGroupInterface::HasPageTable(uint32_t, int32_t, uint32_t, int16_t) { return 0; }

// Returns -7000 with both outputs untouched, so the caller must look at the code before reading
// them.
int32_t CProcessGroupInterface::HostRequest166(uint32_t, int32_t, char*, int32_t*) { return -7000; }

int32_t CProcessGroupInterface::HostRequest167(uint32_t, int32_t, int32_t*) { return -7000; }

int32_t CProcessGroupInterface::HostRequest75() { return 0; }

int32_t CProcessGroupInterface::SetBypassed(uint32_t, int32_t, int32_t, bool) { return 0; }

int32_t CProcessGroupInterface::IsBypassed(uint32_t, int32_t, int32_t, uint8_t* bypassed)
{
    ClearResult(bypassed);
    return 0;
}

int32_t CProcessGroupInterface::HostRequest50(uint32_t, int32_t, int32_t, bool) { return 0; }

int32_t CProcessGroupInterface::HostRequest52(uint32_t, int32_t, int32_t, uint8_t* result)
{
    ClearResult(result);
    return 0;
}

int32_t CProcessGroupInterface::HostRequest133(uint32_t, int32_t, uint32_t, uint32_t, int32_t*) { return 0; }

int32_t CProcessGroupInterface::HostRequest134(uint32_t, int32_t, uint32_t*) { return 0; }

int32_t CProcessGroupInterface::GetMasterBypassControlIf(uint32_t, int32_t, uint32_t, uint32_t*) { return 0; }

int32_t CProcessGroupInterface::GetMeterCount(uint32_t, int32_t, int32_t* count)
{
    ClearResult(count);
    return 0;
}

// The count check keeps a zero or negative count from writing into an array that may have no room.
// Otherwise at most the first entry is set.
int32_t CProcessGroupInterface::GetMeterValues(uint32_t, int32_t, int32_t count, int32_t* values)
{
    if (count > 0)
        ClearResult(values);
    return 0;
}

int32_t CProcessGroupInterface::HostRequest55(uint32_t, int32_t, int32_t, char*) { return 0; }

int32_t CProcessGroupInterface::HostRequest146(uint32_t, int32_t, int32_t, char* text)
{
    ClearResult(text);
    return 0;
}

int32_t CProcessGroupInterface::CountMetersOfType(uint32_t, int32_t, char, int32_t* count)
{
    ClearResult(count);
    return 0;
}

// An index of 0 does not show that such a meter exists, as CountMetersOfType answers 0 for every
// type. Check the count first.
int32_t CProcessGroupInterface::GetMeterIndexOfType(uint32_t, int32_t, char, int32_t, int32_t* index)
{
    ClearResult(index);
    return 0;
}

int32_t CProcessGroupInterface::GetMeterClipState(uint32_t, int32_t, uint8_t* clipped)
{
    ClearResult(clipped);
    return 0;
}

int32_t CProcessGroupInterface::ClearMeterClipState(uint32_t, int32_t) { return 0; }

int32_t CProcessGroupInterface::HostRequest160(uint32_t, int32_t, int32_t, int32_t, uint8_t) { return 0; }

int32_t CProcessGroupInterface::HostRequest161(uint32_t, int32_t, uint8_t*) { return 0; }

int32_t CProcessGroupInterface::HostRequest162(uint32_t, int32_t, int32_t, void*, uint8_t*) { return 0; }

int32_t CProcessGroupInterface::HostRequest163(uint32_t, int32_t) { return 0; }

int32_t CProcessGroupInterface::HostRequest164(uint32_t, int32_t, int32_t, int32_t) { return 0; }

int32_t CProcessGroupInterface::GetNumChunks(uint32_t, int32_t, int32_t*) { return 0; }

int32_t CProcessGroupInterface::GetChunkID(uint32_t, int32_t, int32_t, uint32_t*) { return 0; }

int32_t CProcessGroupInterface::GetChunkName(uint32_t, int32_t, uint32_t, uint8_t*) { return 0; }

int32_t CProcessGroupInterface::GetChunkSize(uint32_t, int32_t, uint32_t, int32_t*) { return 0; }

int32_t CProcessGroupInterface::GetChunk(uint32_t, int32_t, uint32_t, SFicPlugInChunk*) { return 0; }

int32_t CProcessGroupInterface::SetChunk(uint32_t, int32_t, uint32_t, SFicPlugInChunk*) { return 0; }

// The flag is cleared as well as the code -9007 being returned, so a caller that looks only at the
// flag reads "not equal".
int32_t CProcessGroupInterface::CompareChunk(uint32_t, int32_t, SFicPlugInChunk*, uint8_t* equal)
{
    ClearResult(equal);
    return -9007;
}

int32_t CProcessGroupInterface::HostRequest165(uint32_t, int32_t, char*) { return 0; }

int32_t CProcessGroupInterface::HostRequest171(uint32_t, int32_t, void*) { return 0; }

int32_t CProcessGroupInterface::GetControlChangeCount(uint32_t, int32_t, int32_t*) { return 0; }

// Returns -7055 without touching the specification, so the caller's structure keeps its contents.
int32_t CProcessGroupInterface::FindCompatibleType(SFicPlugInSpec*, int32_t, int32_t) { return -7055; }

int32_t CProcessGroupInterface::FindCompatibleTypeForStems(SFicPlugInSpec*, int32_t, int32_t, int32_t, int32_t, int32_t) { return -7055; }

int32_t CProcessGroupInterface::HostRequest69(bool) { return 0; }

int32_t CProcessGroupInterface::HostRequest71(uint32_t, int32_t, int32_t, bool) { return 0; }

int32_t CProcessGroupInterface::HostRequest70(bool) { return 0; }

int32_t CProcessGroupInterface::HostRequest72(bool) { return 0; }

int32_t CProcessGroupInterface::SpareOperation8() { return -7000; }

// Two overloads differ only in the width of the output, and the pointer type passed selects one.
// ClearResult takes its type from the pointer and so clears exactly two or four bytes. A bare
// nullptr would be ambiguous between them.
int32_t CProcessGroupInterface::GetLatency(uint32_t, int32_t, int16_t* samples)
{
    ClearResult(samples);
    return 0;
}

int32_t CProcessGroupInterface::GetLatency(uint32_t, int32_t, int32_t* samples)
{
    ClearResult(samples);
    return 0;
}

// From here to HostRequest105 the defaults refuse with -7000 and leave their outputs unwritten, in
// contrast to the getters that return 0 and clear theirs.
int32_t CProcessGroupInterface::EnableProcessTypes(int32_t) { return -7000; }

int32_t CProcessGroupInterface::HostRequest92(uint32_t, int32_t*) { return -7000; }

int32_t CProcessGroupInterface::HostRequest93(uint32_t, int32_t, int32_t*) { return -7000; }

int32_t CProcessGroupInterface::GetStemFormatName(uint32_t, int32_t, int32_t, uint8_t*) { return -7000; }

int32_t CProcessGroupInterface::GetStreamFormat(uint32_t, int32_t, int16_t, int16_t, char*) { return -7000; }

int32_t CProcessGroupInterface::CheckStreamFormat(uint32_t, int32_t, int16_t, int16_t, char*) { return -7000; }

int32_t CProcessGroupInterface::HostRequest96(uint32_t, int32_t, int16_t, int16_t, int16_t, int16_t*) { return -7000; }

int32_t CProcessGroupInterface::HostRequest97(uint32_t, int32_t, int16_t, int16_t, int16_t, int16_t, char*) { return -7000; }

int32_t CProcessGroupInterface::HostRequest101(uint32_t, int32_t) { return -7000; }

int32_t CProcessGroupInterface::HostRequest102(uint32_t, int32_t, int32_t, int32_t) { return -7000; }

int32_t CProcessGroupInterface::HostRequest103(uint32_t, int32_t, int16_t, int32_t, int32_t*) { return -7000; }

int32_t CProcessGroupInterface::HostRequest104(uint32_t, int32_t, int32_t*) { return -7000; }

int32_t CProcessGroupInterface::HostRequest105(uint32_t, int32_t, int32_t*) { return -7000; }

int32_t CProcessGroupInterface::AdjustControlValue(uint32_t, int32_t, int32_t, int32_t) { return 0; }

int32_t CProcessGroupInterface::GetControlAttribute1(uint32_t, int32_t, int32_t, int32_t* result)
{
    ClearResult(result);
    return 0;
}

// Clears a void* to null, so a return of 0 comes with no identifier. The same holds for
// GetControlNameID.
int32_t CProcessGroupInterface::GetInstanceNameID(uint32_t, int32_t, void** nameId)
{
    ClearResult(nameId);
    return 0;
}

int32_t CProcessGroupInterface::GetControlNameID(uint32_t, int32_t, int32_t, void** nameId)
{
    ClearResult(nameId);
    return 0;
}

// Answers 1, which goes together with the step count of 0 from GetControlNumSteps; a group that
// changes one answer should consider the other.
int32_t CProcessGroupInterface::IsControlContinuous(uint32_t, int32_t, int32_t, int32_t* continuous)
{
    SetResult(continuous, 1);
    return 0;
}

int32_t CProcessGroupInterface::GetControlAttribute2(uint32_t, int32_t, int32_t, int32_t* result)
{
    ClearResult(result);
    return 0;
}

int32_t CProcessGroupInterface::GetControlValueStringC(uint32_t, int32_t, int32_t, int32_t, char* text, int32_t)
{
    ClearResult(text);
    return 0;
}

int32_t CProcessGroupInterface::GetControlHighlight(uint32_t, int32_t, int32_t, int16_t* result1, int16_t* result2)
{
    ClearResult(result1);
    ClearResult(result2);
    return 0;
}

int32_t CProcessGroupInterface::SetControlHighlight(uint32_t, int32_t, int32_t, int16_t, int16_t) { return 0; }

int32_t CProcessGroupInterface::UpdateControlValue(uint32_t, int32_t, int32_t, int32_t) { return 0; }

int32_t CProcessGroupInterface::UpdateControlValueBy(uint32_t, int32_t, int32_t, int32_t) { return 0; }

// Returns 0 without writing the index, so the caller's earlier value remains in it.
int32_t CProcessGroupInterface::GetControlIndexAt(uint32_t, int32_t, Point, int32_t*) { return 0; }

int32_t CProcessGroupInterface::GetControlDefaultValue(uint32_t, int32_t, int32_t, int32_t* value)
{
    ClearResult(value);
    return 0;
}

int32_t CProcessGroupInterface::HostRequest156(uint32_t, int32_t, int32_t, int32_t, int32_t, int32_t*) { return -7304; }

int32_t CProcessGroupInterface::HostRequest59(int32_t, int32_t, uint32_t, int32_t, int16_t*) { return 0; }

int32_t CProcessGroupInterface::HostRequest123(uint32_t, int32_t, int32_t, SASPRegion*) { return 0; }

int32_t CProcessGroupInterface::HostRequest124(uint32_t, int32_t, int32_t, SASPRegion*) { return 0; }

int32_t CProcessGroupInterface::HostRequest130(uint32_t, int32_t, int32_t) { return 0; }

// The three default section operations take no lock and keep no count, so they give no protection
// between threads.
int32_t CProcessGroupInterface::EnterCriticalSection() { return 0; }

int32_t CProcessGroupInterface::TryEnterCriticalSection() { return 0; }

// YieldToHost reads this value as the depth still held. With the constant 0 both of its loops are
// skipped and only the event check runs.
int32_t CProcessGroupInterface::LeaveCriticalSection() { return 0; }

int32_t CProcessGroupInterface::SetPlugInSpec(uint32_t, int32_t, SFicPlugInSpec*) { return 0; }

// The structure is neither filled nor cleared although 0 is returned, so its contents are still
// those of the caller.
int32_t CProcessGroupInterface::GetPlugInSpec(uint32_t, int32_t, SFicPlugInSpec*) { return 0; }

int32_t CProcessGroupInterface::HostRequest141(uint32_t, int32_t, SFicPlugInSpec*, int32_t, int32_t*) { return 0; }

int32_t CProcessGroupInterface::HostRequest142(uint32_t, int32_t, SFicPlugInSpec*, int32_t, int32_t*) { return 0; }

int32_t CProcessGroupInterface::HostRequest143(uint32_t, int32_t, int32_t, uint8_t) { return 0; }

int32_t CProcessGroupInterface::HostRequest151(uint32_t, int32_t, int32_t, int32_t) { return 0; }

int32_t CProcessGroupInterface::HostRequest152(uint32_t, int32_t, int32_t, int32_t*) { return 0; }

int32_t CProcessGroupInterface::HostRequest153(uint32_t, int32_t, int32_t*) { return 0; }

int32_t CProcessGroupInterface::HostRequest154(uint32_t, int32_t, int32_t, int32_t) { return 0; }

int32_t CProcessGroupInterface::HostRequest155(uint32_t, int32_t, int32_t, int32_t*) { return 0; }

int32_t CProcessGroupInterface::HostRequest157(uint32_t, int32_t, int32_t, uint8_t) { return 0; }

int32_t CProcessGroupInterface::HostRequest158(uint32_t, int32_t, int32_t*) { return -7000; }

int32_t CProcessGroupInterface::HostRequest159(uint32_t, int32_t, int32_t, SFicPlugInStemInfo*) { return -7000; }

int32_t CProcessGroupInterface::HostRequest168(uint32_t, int32_t, void*) { return -7000; }

int32_t CProcessGroupInterface::HostRequest169(uint32_t, int32_t, SFileList*, SFileList*) { return -7000; }

int32_t CProcessGroupInterface::HostRequest170(uint32_t, int32_t, SFileList*, SFileList*, uint8_t) { return -7000; }

int32_t CProcessGroupInterface::HostRequest173(uint32_t, int32_t) { return -7000; }

// Success comes with a null interface pointer, so the caller must test the pointer before using it
// and has no reference to release.
int32_t CProcessGroupInterface::GetACFUnknown(uint32_t, int32_t, IACFUnknown** unknown)
{
    ClearResult(unknown);
    return 0;
}
