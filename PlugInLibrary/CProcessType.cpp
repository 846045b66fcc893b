/*
 * Manages the processes of one plug-in type: it owns them in a list, finds them by instance number
 * and passes host requests on to them. A request for one process goes through ForwardToProcess, a
 * request for all of them through Broadcast, and questions about the type itself are answered here
 * without a lookup. CreateProcess fills a small cache of page tables from the plug-in's resource
 * file before it instantiates, so the tables are at hand when the process is built. A process
 * enters the list by AddProcess and leaves it by RemoveProcess, Terminate or the destructor, each
 * of which hands it to ReleaseProcess.
 */
#include "PlugInLibrary/CProcessType.h"

#include "PlugInLibrary/CDAEError.h"
#include "PlugInLibrary/CProcess.h"
#include "PlugInLibrary/CProcessGroup.h"
#include "PlugInLibrary/LibraryState.h"
#include "Platform/Carbon/EventManager.h"
#include "Platform/Carbon/MemoryManager.h"
#include "Platform/Carbon/ResourceManager.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace
{
// Marks a cache entry that holds no table. An entry whose table was looked for and not found keeps
// the real type instead, so the two states stay distinct.
constexpr uint32_t kNoTable = 0x2D2D2D2D;     // '----'
// Also serves as the page table name: GetPageTableName spells out its four bytes, so types that
// keep this ID look for tables of the same name.
constexpr uint32_t kDefaultTypeID = 0x7377436C; // 'swCl'
constexpr int32_t kStemFormatsProperty = 29;
constexpr int32_t kMasterBypassProperty = 21;
// Written into each entry of the stem format list before anything else, so an entry that nobody
// fills reads as having no format.
constexpr int32_t kNoFormat = -100;

// The control surfaces whose tables a new process may read.
constexpr OSType kPageTableTypes[] = {0x5067544C, 0x4D6B544C, 0x5063544C, 0x4672544C, 0x4867544C,
                                      0x44674551, 0x44674350, 0x44674754, 0x426B4353, 0x426B5346};

// Calls the process operation on the process with that number; -7126 when there is none.
template <typename... Parameters, typename... Arguments>
int32_t ForwardToProcess(const CProcessType& type, int32_t inst, int32_t (CProcess::*operation)(Parameters...),
    Arguments... arguments)
{
    // The parameters of the operation and the arguments passed are deduced as two separate packs,
    // so an argument may convert to the parameter type. With a single pack, a small mismatch such
    // as uint32_t against int32_t would fail to compile.
    CProcess* process = type.FindProcess(inst);
    if (process == nullptr)
        return kDAEErrNoProcess;
    // The answer of the process is passed on unchanged. If a process itself answers -7126, the
    // caller cannot tell that from a missing process.
    return (process->*operation)(arguments...);
}

// Gives up the list's ownership of a process in one of two ways, depending on whether the process
// offers an IACFUnknown. Callers take the process out of m_processes or drop the whole list, and
// must not use the pointer afterwards.
void ReleaseProcess(CProcess* process)
{
    // Must come first, while the object is certain to exist: either branch below may destroy it.
    process->PrepareDelete();
    // Starts as null because the status of GetACFUnknown is ignored. Only a pointer that was
    // really written selects the reference-counted branch.
    IACFUnknown* unknown = nullptr;
    process->GetACFUnknown(&unknown);
    if (unknown == nullptr)
    {
        // Without an interface nobody else can hold a counted reference, so the list was the sole
        // owner and deletes the object directly.
        delete process;
        return;
    }
    // The reference just taken, then the one that owns the process.
    unknown->Release();
    // If another holder still has a reference, the object outlives this call and goes away with
    // that holder's own release.
    unknown->Release();
}

// Keeps the plug-in's resource file current while a table is read, whatever happens.
class CBundleResourceScope
{
public:
    // The constructor remembers which file was current and the destructor puts it back, so an
    // early return or an exception restores it too. The lookups in FindNamedTable search just the
    // current resource file, so without this they would look in the host's or another plug-in's
    // file.
    CBundleResourceScope()
        : m_previous(CProcessGroupUseResourceFile())
    {
    }
    ~CBundleResourceScope() { CProcessGroupRestoreResourceFile(m_previous); }
    // A copy would restore the previous file a second time, possibly after other code had chosen a
    // different one.
    CBundleResourceScope(const CBundleResourceScope&) = delete;
    CBundleResourceScope& operator=(const CBundleResourceScope&) = delete;

private:
    int16_t m_previous;
};

// Compares Pascal strings, where byte 0 holds the length. Lengths are checked first, so the byte
// comparison stays within both strings: names of 4 and 5 characters differ before any character is
// read. Upper and lower case count as different.
bool NamesEqual(const unsigned char* a, const unsigned char* b)
{
    return a[0] == b[0] && std::memcmp(a + 1, b + 1, a[0]) == 0;
}

// The resource of that type whose name is the wanted one, detached; null when there is none.
Handle FindNamedTable(OSType type, const unsigned char* name)
{
    // The Resource Manager matches names without regard to case, so the resource found may be
    // spelled differently. Its real name is therefore read back and compared exactly before it is
    // accepted.
    Handle resource = Get1NamedResource(type, name);
    if (resource == nullptr)
        return nullptr;
    Str255 found = {};
    GetResInfo(resource, nullptr, nullptr, found);
    if (NamesEqual(found, name))
    {
        // Detaching turns the resource into an ordinary handle that survives a change of resource
        // file. The caller then owns it and must free it with DisposeHandle, not ReleaseResource.
        DetachResource(resource);
        return resource;
    }
    ReleaseResource(resource);
    // Reached when the quick lookup hit a name that differs in case, as another resource may still
    // match exactly. Resource indexes start at 1, so the loop runs from the count down to 1 and
    // skips entries that cannot be loaded.
    for (int16_t index = Count1Resources(type); index >= 1; --index)
    {
        Handle candidate = Get1IndResource(type, index);
        if (candidate == nullptr)
            continue;
        GetResInfo(candidate, nullptr, nullptr, found);
        if (NamesEqual(found, name))
        {
            DetachResource(candidate);
            return candidate;
        }
        ReleaseResource(candidate);
    }
    return nullptr;
}
} // namespace

CProcessType::CProcessType()
{
    // Without a current group the members keep their initial values. With one, a type created
    // after the host has set the rate or time code starts from those values instead of waiting for
    // the next broadcast.
    if (CProcessGroupInterface* group = GetCurrentProcessGroup())
    {
        m_sampleRate = group->GetSampleRate();
        m_timeCodeCode = static_cast<int8_t>(group->GetTimeCodeInfoCode());
        m_timeCodeValue = group->GetTimeCodeInfoValue();
    }
    // The tick is read once, so every entry begins with the same age and none looks older than
    // another.
    const uint32_t now = TickCount();
    for (SCachedTable& table : m_tables)
    {
        table.type = kNoTable;
        table.lastUse = now;
    }
}

// After Terminate the list is empty and there is nothing left to do here. Processes released from
// here do not get the Terminate call that Terminate and RemoveProcess make.
CProcessType::~CProcessType()
{
    // A type destroyed without Terminate still owns its processes.
    for (CProcess* process : m_processes)
        ReleaseProcess(process);
}

template <typename Call>
int32_t CProcessType::Broadcast(Call call)
{
    // Remembers the first non-zero answer but still calls every process, so one failure does not
    // keep the others from hearing the request. Answers of 0, -7, 0 and -3 give -7, and an empty
    // list gives 0. The call must not add or remove processes, because that would invalidate the
    // running loop.
    int32_t first = 0;
    for (CProcess* process : m_processes)
    {
        const int32_t answer = call(*process);
        if (first == 0)
            first = answer;
    }
    return first;
}

void CProcessType::Initialize() {}

void CProcessType::Terminate()
{
    std::vector<CProcess*> processes;
    // The list is emptied before any process is told to stop. Code that runs during the teardown
    // finds no process by number, RemoveProcess does nothing, and a second Terminate has no work.
    processes.swap(m_processes);
    for (CProcess* process : processes)
    {
        process->Terminate();
        ReleaseProcess(process);
    }
}

void CProcessType::SetGroup(CProcessGroup* group)
{
    // Only the address is stored, so the group has to outlive any use that this type makes of it.
    m_group = group;
}

int16_t CProcessType::GetNumProcesses()
{
    // Narrowed to 16 bits for the caller, so the count is exact up to 32767 processes.
    return static_cast<int16_t>(m_processes.size());
}

int32_t CProcessType::SetTypeIndex(int16_t index)
{
    m_typeIndex = index;
    // The comma expression drops whatever the process call yields and supplies 0, so this
    // broadcast answers 0 in every case.
    return Broadcast([&](CProcess& process) { return process.SetTypeIndex(index), 0; });
}

int32_t CProcessType::SetSampleRate(int32_t rate)
{
    // Stored before the broadcast and not taken back if a process answers an error, so the type
    // holds the new rate even when the answer is non-zero.
    m_sampleRate = rate;
    return Broadcast([&](CProcess& process) { return process.SetSampleRate(rate); });
}

int32_t CProcessType::HostRequest125(int32_t value)
{
    m_hostRequest125 = value;
    return Broadcast([&](CProcess& process) { return process.HostRequest125(value); });
}

int32_t CProcessType::SetTimeCodeInfo(const SFicTimeCodeInfo* info)
{
    // Null leaves the stored code and value as they were, yet the broadcast still happens, so
    // CProcess::SetTimeCodeInfo has to cope with a null record.
    if (info != nullptr)
    {
        m_timeCodeCode = info->code;
        m_timeCodeValue = info->value;
    }
    return Broadcast([&](CProcess& process) { return process.SetTimeCodeInfo(info); });
}

int32_t CProcessType::HostRequest69(bool value)
{
    // The type keeps no copy of this value. A process added later learns nothing of it from here.
    return Broadcast([&](CProcess& process) { return process.HostRequest69(value); });
}

int32_t CProcessType::HostRequest72(bool value)
{
    return Broadcast([&](CProcess& process) { return process.HostRequest72(value); });
}

int32_t CProcessType::HostRequest122(int32_t value1, int32_t value2)
{
    // Just the second value is kept, while both go to the processes.
    m_hostRequest122 = value2;
    return Broadcast([&](CProcess& process) { return process.HostRequest122(value1, value2); });
}

int32_t CProcessType::HostRequest16()
{
    return 0;
}

int32_t CProcessType::HostRequest18()
{
    return 0;
}

int32_t CProcessType::DrawView(int32_t inst, Rect* area)
{
    return ForwardToProcess(*this, inst, &CProcess::DrawView, area);
}

int32_t CProcessType::ViewMouseDown(int32_t inst, EventRecord* event)
{
    return ForwardToProcess(*this, inst, &CProcess::ViewMouseDown, event);
}

int32_t CProcessType::ViewKeyDown(int32_t inst, EventRecord* event, uint8_t* handled)
{
    return ForwardToProcess(*this, inst, &CProcess::ViewKeyDown, event, handled);
}

int32_t CProcessType::HostRequest15(int32_t, EventRecord*)
{
    // Answers success without looking up the process, so an unknown instance number is not
    // reported here as it is in the forwarded requests.
    return 0;
}

int32_t CProcessType::Idle(int32_t inst, EventRecord* event)
{
    const int32_t answer = ForwardToProcess(*this, inst, &CProcess::Idle, event);
    // Only a missing process is reported. Any other status from an idle call is dropped, so a
    // process that answers -5 still gives the host 0.
    return answer == kDAEErrNoProcess ? answer : 0;
}

int32_t CProcessType::GetViewRect(int32_t inst, Rect* bounds)
{
    return ForwardToProcess(*this, inst, &CProcess::GetViewRect, bounds);
}

int32_t CProcessType::SetViewPort(int32_t inst, GrafPtr port)
{
    return ForwardToProcess(*this, inst, &CProcess::SetViewPort, port);
}

int32_t CProcessType::OffsetView(int32_t inst, Point offset)
{
    return ForwardToProcess(*this, inst, &CProcess::OffsetView, offset);
}

int32_t CProcessType::ActivateView(int32_t inst)
{
    return ForwardToProcess(*this, inst, &CProcess::ActivateView);
}

int32_t CProcessType::DeactivateView(int32_t inst)
{
    return ForwardToProcess(*this, inst, &CProcess::DeactivateView);
}

int32_t CProcessType::HostRequest25(int32_t* result)
{
    *result = 0;
    return 0;
}

int32_t CProcessType::GetProcessTypeName(int32_t, char* name)
{
    static const char kName[] = "Unnamed";
    // The name is a Pascal string. The array has 8 bytes with its terminator, so the length byte
    // is 7 and seven characters follow without a zero. The caller needs room for 8 bytes.
    name[0] = static_cast<char>(sizeof kName - 1);
    std::memcpy(name + 1, kName, sizeof kName - 1);
    return 0;
}

int32_t CProcessType::GetTypeID(uint32_t* id)
{
    *id = kDefaultTypeID;
    return 0;
}

int32_t CProcessType::GetStemFormats(int32_t, SFicPlugInStemFormats* formats)
{
    std::fill(std::begin(formats->formats), std::end(formats->formats), kNoFormat);
    // Starts at 0 because the status of the property call is ignored, so a call that writes
    // nothing counts as no formats.
    int32_t hasFormats = 0;
    GetTypeProperty(kStemFormatsProperty, &hasFormats);
    // Property 29 decides the answer. GetTypeProperty as written here gives 0, so the host
    // receives a list of -100 entries and success. With a non-zero property the same list comes
    // with an error, which tells the host not to use it.
    return hasFormats != 0 ? kDAEErrNoStemFormats : 0;
}

int32_t CProcessType::GetStemFormatName(int32_t, int32_t, uint8_t*)
{
    return kDAEErrNotSupported;
}

int32_t CProcessType::HostRequest93(int32_t key, int32_t* value)
{
    // The first number is a property key and not an instance, so no process is involved and -7126
    // cannot come from a lookup.
    return GetTypeProperty(key, value);
}

int32_t CProcessType::CreateProcess(int32_t* inst)
{
    // Runs before the instance exists, so a process can read its tables from the cache while it is
    // being built. If a load throws, no process has been made yet and nothing needs undoing.
    PreloadPageTables();
    return InstantiateProcess(inst);
}

int32_t CProcessType::HostRequest144(int32_t inst)
{
    return ForwardToProcess(*this, inst, &CProcess::HostRequest144);
}

int32_t CProcessType::DeleteProcess(int32_t inst)
{
    CProcess* process = FindProcess(inst);
    if (process == nullptr)
        return kDAEErrNoProcess;
    // Removal both unlists and releases the process, so the pointer found above is dead after this
    // line.
    RemoveProcess(process);
    return 0;
}

int32_t CProcessType::SetNumInputs(int32_t inst, int16_t count)
{
    return ForwardToProcess(*this, inst, &CProcess::SetNumInputs, count);
}

int32_t CProcessType::SetNumOutputs(int32_t inst, int16_t count)
{
    return ForwardToProcess(*this, inst, &CProcess::SetNumOutputs, count);
}

int32_t CProcessType::HostRequest79(int16_t* result)
{
    *result = 0;
    return 0;
}

int32_t CProcessType::IsInputConnected(int32_t inst, int32_t port, uint8_t* connected)
{
    return ForwardToProcess(*this, inst, &CProcess::IsInputConnected, port, connected);
}

int32_t CProcessType::HostRequest28(int32_t inst, int32_t port, uint8_t* result)
{
    return ForwardToProcess(*this, inst, &CProcess::HostRequest28, port, result);
}

int32_t CProcessType::IsOutputConnected(int32_t inst, int32_t port, uint8_t* connected)
{
    return ForwardToProcess(*this, inst, &CProcess::IsOutputConnected, port, connected);
}

int32_t CProcessType::ConnectInput(int32_t inst, int32_t port, int32_t buffer)
{
    return ForwardToProcess(*this, inst, &CProcess::ConnectInput, port, buffer);
}

int32_t CProcessType::ConnectOutput(int32_t inst, int32_t port, int32_t buffer)
{
    return ForwardToProcess(*this, inst, &CProcess::ConnectOutput, port, buffer);
}

int32_t CProcessType::DisconnectInput(int32_t inst, int32_t port)
{
    return ForwardToProcess(*this, inst, &CProcess::DisconnectInput, port);
}

int32_t CProcessType::DisconnectOutput(int32_t inst, int32_t port)
{
    return ForwardToProcess(*this, inst, &CProcess::DisconnectOutput, port);
}

int32_t CProcessType::GetClientValue1(int32_t inst, PIPointerWord* value)
{
    // The getter of the process returns a value and no status, so ForwardToProcess does not fit
    // and the lookup is written out. When the process is missing, the caller's value stays
    // untouched.
    CProcess* process = FindProcess(inst);
    if (process == nullptr)
        return kDAEErrNoProcess;
    *value = process->GetClientValue1();
    return 0;
}

int32_t CProcessType::GetClientValue2(int32_t inst, PIPointerWord* value)
{
    CProcess* process = FindProcess(inst);
    if (process == nullptr)
        return kDAEErrNoProcess;
    *value = process->GetClientValue2();
    return 0;
}

int32_t CProcessType::GetNumControls(int32_t inst, int16_t* count)
{
    return ForwardToProcess(*this, inst, &CProcess::GetNumControls, count);
}

int32_t CProcessType::GetMasterBypassControl(int32_t inst, int32_t* control)
{
    return ForwardToProcess(*this, inst, &CProcess::GetMasterBypassControl, control);
}

int32_t CProcessType::GetControlFlag(int32_t inst, int32_t control, int16_t* flag)
{
    return ForwardToProcess(*this, inst, &CProcess::GetControlFlag, control, flag);
}

int32_t CProcessType::GetControlNumSteps(int32_t inst, int32_t control, int32_t* steps)
{
    return ForwardToProcess(*this, inst, &CProcess::GetControlNumSteps, control, steps);
}

int32_t CProcessType::GetControlName(int32_t inst, int32_t control, char* name)
{
    return ForwardToProcess(*this, inst, &CProcess::GetControlName, control, name);
}

int32_t CProcessType::GetControlNameOfLength(int32_t inst, int32_t control, char* name, int32_t length,
    uint32_t displayCode, int16_t* result)
{
    // The cast keeps the bits of the display code and changes just their reading: 0x80000000
    // arrives as a negative number.
    return ForwardToProcess(*this, inst, &CProcess::GetControlNameOfLength, control, name, length,
        static_cast<int32_t>(displayCode), result);
}

int32_t CProcessType::GetControlValue(int32_t inst, int32_t control, int32_t* value)
{
    return ForwardToProcess(*this, inst, &CProcess::GetControlValue, control, value);
}

int32_t CProcessType::SetControlValue(int32_t inst, int32_t control, int32_t value)
{
    return ForwardToProcess(*this, inst, &CProcess::SetControlValue, control, value);
}

int32_t CProcessType::HandleAutoTimeRamp(int32_t inst, int32_t value, SFicAutoTimeRampData* ramp)
{
    return ForwardToProcess(*this, inst, &CProcess::HandleAutoTimeRamp, value, ramp);
}

SFicTDMAutoElem** CProcessType::HostRequest73(int32_t inst, int32_t value)
{
    CProcess* process = FindProcess(inst);
    // There is no way to return -7126 through a pointer, so a missing process and a process with
    // nothing to offer both give null.
    return process != nullptr ? process->HostRequest73(value) : nullptr;
}

void* CProcessType::HostRequest74(int32_t inst, int32_t value)
{
    CProcess* process = FindProcess(inst);
    return process != nullptr ? process->HostRequest74(value) : nullptr;
}

int32_t CProcessType::GetNumPages(int32_t inst, OSType type, int16_t key)
{
    return ForwardToProcess(*this, inst, &CProcess::GetNumPages, type, key);
}

int32_t CProcessType::GetPageTableEntry(int32_t inst, OSType type, int16_t key, int16_t page, int16_t position)
{
    return ForwardToProcess(*this, inst, &CProcess::GetPageTableEntry, type, key, page, position);
}

int32_t CProcessType::HasPageTable(int32_t inst, OSType type, int16_t key)
{
    return ForwardToProcess(*this, inst, &CProcess::HasPageTable, type, key);
}

int32_t CProcessType::HostRequest166(int32_t, char* text, int32_t* result)
{
    // Both pointers are checked before either is written, so a failed call leaves no half-written
    // answer. The instance number is not looked at.
    if (text == nullptr || result == nullptr)
        return kDAEErrNullArgument;
    // A zero first byte reads as an empty text both as a C string and as a Pascal string.
    text[0] = '\0';
    *result = 0;
    return 0;
}

int32_t CProcessType::HostRequest167(int32_t, int32_t* result)
{
    if (result == nullptr)
        return kDAEErrNullArgument;
    *result = 0;
    return 0;
}

int32_t CProcessType::SetBypassed(int32_t inst, int32_t control, bool bypassed)
{
    return ForwardToProcess(*this, inst, &CProcess::SetBypassed, control, bypassed);
}

int32_t CProcessType::IsBypassed(int32_t inst, int32_t value, uint8_t* bypassed)
{
    return ForwardToProcess(*this, inst, &CProcess::IsBypassed, value, bypassed);
}

int32_t CProcessType::HostRequest50(int32_t inst, int32_t value1, bool value2)
{
    return ForwardToProcess(*this, inst, &CProcess::HostRequest50, value1, value2);
}

int32_t CProcessType::HostRequest52(int32_t inst, int32_t value, uint8_t* result)
{
    return ForwardToProcess(*this, inst, &CProcess::HostRequest52, value, result);
}

int32_t CProcessType::GetTypeProperty21(int32_t, int32_t* value)
{
    // Concerns the type, so the instance number is ignored and the answer is the same for every
    // process.
    return GetTypeProperty(kMasterBypassProperty, value);
}

int32_t CProcessType::GetMasterBypassControlIf(int32_t inst, uint32_t mask, uint32_t* control)
{
    return ForwardToProcess(*this, inst, &CProcess::GetMasterBypassControlIf, mask, control);
}

int32_t CProcessType::HostRequest133(int32_t, uint32_t, uint32_t, int32_t* result)
{
    *result = 1;
    return 0;
}

int32_t CProcessType::GetMeterCount(int32_t inst, int32_t* count)
{
    return ForwardToProcess(*this, inst, &CProcess::GetMeterCount, count);
}

int32_t CProcessType::GetMeterValues(int32_t inst, int32_t count, int32_t* values)
{
    return ForwardToProcess(*this, inst, &CProcess::GetMeterValues, count, values);
}

int32_t CProcessType::HostRequest55(int32_t inst, int32_t value, char* text)
{
    return ForwardToProcess(*this, inst, &CProcess::HostRequest55, value, text);
}

int32_t CProcessType::HostRequest146(int32_t inst, int32_t value, char* text)
{
    return ForwardToProcess(*this, inst, &CProcess::HostRequest146, value, text);
}

int32_t CProcessType::CountMetersOfType(int32_t inst, char kind, int32_t* count)
{
    return ForwardToProcess(*this, inst, &CProcess::CountMetersOfType, kind, count);
}

int32_t CProcessType::GetMeterIndexOfType(int32_t inst, char kind, int32_t n, int32_t* index)
{
    return ForwardToProcess(*this, inst, &CProcess::GetMeterIndexOfType, kind, n, index);
}

int32_t CProcessType::GetMeterClipState(int32_t inst, uint8_t* clipped)
{
    return ForwardToProcess(*this, inst, &CProcess::GetMeterClipState, clipped);
}

int32_t CProcessType::ClearMeterClipState(int32_t inst)
{
    return ForwardToProcess(*this, inst, &CProcess::ClearMeterClipState);
}

int32_t CProcessType::HostRequest160(int32_t inst, int32_t value1, int32_t value2, uint8_t value3)
{
    return ForwardToProcess(*this, inst, &CProcess::HostRequest160, value1, value2, value3);
}

int32_t CProcessType::HostRequest161(int32_t inst, uint8_t* result)
{
    return ForwardToProcess(*this, inst, &CProcess::HostRequest161, result);
}

int32_t CProcessType::HostRequest162(int32_t inst, int32_t value, void* data, uint8_t* result)
{
    return ForwardToProcess(*this, inst, &CProcess::HostRequest162, value, data, result);
}

int32_t CProcessType::HostRequest163(int32_t inst)
{
    return ForwardToProcess(*this, inst, &CProcess::HostRequest163);
}

int32_t CProcessType::HostRequest164(int32_t inst, int32_t value1, int32_t value2)
{
    return ForwardToProcess(*this, inst, &CProcess::HostRequest164, value1, value2);
}

int32_t CProcessType::GetNumChunks(int32_t inst, int32_t* count)
{
    return ForwardToProcess(*this, inst, &CProcess::GetNumChunks, count);
}

int32_t CProcessType::GetChunkID(int32_t inst, int32_t index, uint32_t* id)
{
    return ForwardToProcess(*this, inst, &CProcess::GetChunkID, index, id);
}

int32_t CProcessType::GetChunkName(int32_t inst, uint32_t id, uint8_t* name)
{
    return ForwardToProcess(*this, inst, &CProcess::GetChunkName, id, name);
}

int32_t CProcessType::GetChunkSize(int32_t inst, uint32_t id, int32_t* size)
{
    return ForwardToProcess(*this, inst, &CProcess::GetChunkSize, id, size);
}

int32_t CProcessType::GetChunk(int32_t inst, uint32_t id, SFicPlugInChunk* chunk)
{
    return ForwardToProcess(*this, inst, &CProcess::GetChunk, id, chunk);
}

int32_t CProcessType::SetChunk(int32_t inst, uint32_t id, SFicPlugInChunk* chunk)
{
    return ForwardToProcess(*this, inst, &CProcess::SetChunk, id, chunk);
}

int32_t CProcessType::CompareChunk(int32_t inst, SFicPlugInChunk* chunk, uint8_t* differs)
{
    return ForwardToProcess(*this, inst, &CProcess::CompareChunk, chunk, differs);
}

int32_t CProcessType::HostRequest165(int32_t inst, char* text)
{
    return ForwardToProcess(*this, inst, &CProcess::HostRequest165, text);
}

int32_t CProcessType::HostRequest171(int32_t inst, void* data)
{
    return ForwardToProcess(*this, inst, &CProcess::HostRequest171, data);
}

int32_t CProcessType::GetControlChangeCount(int32_t inst, int32_t* count)
{
    return ForwardToProcess(*this, inst, &CProcess::GetControlChangeCount, count);
}

int32_t CProcessType::HostRequest71(int32_t inst, int32_t value1, bool value2)
{
    return ForwardToProcess(*this, inst, &CProcess::HostRequest71, value1, value2);
}

int32_t CProcessType::GetTypeIndex(int16_t* index)
{
    *index = m_typeIndex;
    return 0;
}

int32_t CProcessType::GetLatency(int32_t inst, int16_t* samples)
{
    // The explicit template argument selects the int16_t overload of CProcess::GetLatency. Without
    // it the address of an overloaded operation would be ambiguous.
    return ForwardToProcess<int16_t*>(*this, inst, &CProcess::GetLatency, samples);
}

int32_t CProcessType::GetLatency(int32_t inst, int32_t* samples)
{
    return ForwardToProcess<int32_t*>(*this, inst, &CProcess::GetLatency, samples);
}

int32_t CProcessType::HostRequest92(int32_t* result)
{
    *result = m_hostValue;
    return 0;
}

int32_t CProcessType::GetPlugInKind(int32_t* kind)
{
    *kind = m_plugInKind;
    return 0;
}

// Answers 0 for every key. GetStemFormats, HostRequest93 and GetTypeProperty21 all ask through
// this method, so a different answer here changes all three.
int32_t CProcessType::GetTypeProperty(int32_t, int32_t* value)
{
    *value = 0;
    return 0;
}

int32_t CProcessType::HandleUnused125(int32_t inst, int32_t value1, int32_t value2)
{
    return ForwardToProcess(*this, inst, &CProcess::HandleUnused125, value1, value2);
}

int32_t CProcessType::GetStreamFormat(int32_t inst, int16_t value1, int16_t value2, char* text)
{
    return ForwardToProcess(*this, inst, &CProcess::GetStreamFormat, value1, value2, text);
}

int32_t CProcessType::CheckStreamFormat(int32_t inst, int16_t value1, int16_t value2, char* text)
{
    return ForwardToProcess(*this, inst, &CProcess::CheckStreamFormat, value1, value2, text);
}

int32_t CProcessType::HostRequest96(int32_t inst, int16_t value1, int16_t value2, int16_t value3, int16_t* result)
{
    return ForwardToProcess(*this, inst, &CProcess::HostRequest96, value1, value2, value3, result);
}

int32_t CProcessType::HostRequest97(int32_t inst, int16_t value1, int16_t value2, int16_t value3, int16_t value4,
    char* text)
{
    return ForwardToProcess(*this, inst, &CProcess::HostRequest97, value1, value2, value3, value4, text);
}

int32_t CProcessType::HostRequest101(int32_t inst)
{
    return ForwardToProcess(*this, inst, &CProcess::HostRequest101);
}

int32_t CProcessType::HostRequest102(int32_t inst, int32_t value1, int32_t value2)
{
    return ForwardToProcess(*this, inst, &CProcess::HostRequest102, value1, value2);
}

int32_t CProcessType::HostRequest103(int32_t inst, int16_t value1, int32_t value2, int32_t* result)
{
    return ForwardToProcess(*this, inst, &CProcess::HostRequest103, value1, value2, result);
}

int32_t CProcessType::HostRequest104(int32_t inst, int32_t* result)
{
    return ForwardToProcess(*this, inst, &CProcess::HostRequest104, result);
}

int32_t CProcessType::HostRequest105(int32_t inst, int32_t* result)
{
    return ForwardToProcess(*this, inst, &CProcess::HostRequest105, result);
}

int32_t CProcessType::AdjustControlValue(int32_t inst, int32_t control, int32_t delta)
{
    return ForwardToProcess(*this, inst, &CProcess::AdjustControlValue, control, delta);
}

int32_t CProcessType::GetControlAttribute1(int32_t inst, int32_t control, int32_t* value)
{
    return ForwardToProcess(*this, inst, &CProcess::GetControlAttribute1, control, value);
}

int32_t CProcessType::GetInstanceNameID(int32_t inst, void** id)
{
    return ForwardToProcess(*this, inst, &CProcess::GetInstanceNameID, id);
}

int32_t CProcessType::GetControlNameID(int32_t inst, int32_t control, void** id)
{
    return ForwardToProcess(*this, inst, &CProcess::GetControlNameID, control, id);
}

int32_t CProcessType::IsControlContinuous(int32_t inst, int32_t control, int32_t* continuous)
{
    return ForwardToProcess(*this, inst, &CProcess::IsControlContinuous, control, continuous);
}

int32_t CProcessType::GetControlAttribute2(int32_t inst, int32_t control, int32_t* value)
{
    return ForwardToProcess(*this, inst, &CProcess::GetControlAttribute2, control, value);
}

int32_t CProcessType::GetControlValueStringC(int32_t inst, int32_t control, int32_t value, char* text,
    int32_t length)
{
    return ForwardToProcess(*this, inst, &CProcess::GetControlValueStringC, control, value, text, length);
}

int32_t CProcessType::GetControlHighlight(int32_t inst, int32_t control, int16_t* on, int16_t* colour)
{
    return ForwardToProcess(*this, inst, &CProcess::GetControlHighlight, control, on, colour);
}

int32_t CProcessType::SetControlHighlight(int32_t inst, int32_t control, int16_t on, int16_t colour)
{
    return ForwardToProcess(*this, inst, &CProcess::SetControlHighlight, control, on, colour);
}

int32_t CProcessType::UpdateControlValue(int32_t inst, int32_t control, int32_t value)
{
    return ForwardToProcess(*this, inst, &CProcess::UpdateControlValue, control, value);
}

int32_t CProcessType::UpdateControlValueBy(int32_t inst, int32_t control, int32_t delta)
{
    return ForwardToProcess(*this, inst, &CProcess::UpdateControlValueBy, control, delta);
}

int32_t CProcessType::GetControlIndexAt(int32_t inst, Point point, int32_t* control)
{
    return ForwardToProcess(*this, inst, &CProcess::GetControlIndexAt, point, control);
}

int32_t CProcessType::GetControlDefaultValue(int32_t inst, int32_t control, int32_t* value)
{
    return ForwardToProcess(*this, inst, &CProcess::GetControlDefaultValue, control, value);
}

int32_t CProcessType::HostRequest156(int32_t inst, int32_t value1, int32_t value2, int32_t value3, int32_t* result)
{
    return ForwardToProcess(*this, inst, &CProcess::HostRequest156, value1, value2, value3, result);
}

int32_t CProcessType::HostRequest59(int32_t, int32_t, int32_t, int16_t*)
{
    return 0;
}

int32_t CProcessType::HostRequest130(int32_t inst, int32_t value)
{
    return ForwardToProcess(*this, inst, &CProcess::HostRequest130, value);
}

int32_t CProcessType::GetPlugInSpec(int32_t inst, SFicPlugInSpec* spec)
{
    return ForwardToProcess(*this, inst, &CProcess::GetPlugInSpec, spec);
}

int32_t CProcessType::SetPlugInSpec(int32_t inst, SFicPlugInSpec* spec)
{
    // Naming the const pointer as the parameter makes the process receive the spec read-only,
    // although the caller passes a writable one.
    return ForwardToProcess<const SFicPlugInSpec*>(*this, inst, &CProcess::SetPlugInSpec, spec);
}

int32_t CProcessType::HostRequest141(int32_t inst, SFicPlugInSpec* spec, int32_t value, int32_t* result)
{
    return ForwardToProcess(*this, inst, &CProcess::HostRequest141, spec, value, result);
}

int32_t CProcessType::HostRequest142(int32_t inst, SFicPlugInSpec* spec, int32_t value, int32_t* result)
{
    return ForwardToProcess(*this, inst, &CProcess::HostRequest142, spec, value, result);
}

int32_t CProcessType::HostRequest143(int32_t inst, int32_t value1, uint8_t value2)
{
    return ForwardToProcess(*this, inst, &CProcess::HostRequest143, value1, value2);
}

int32_t CProcessType::HostRequest151(int32_t inst, int32_t value1, int32_t value2)
{
    return ForwardToProcess(*this, inst, &CProcess::HostRequest151, value1, value2);
}

int32_t CProcessType::HostRequest152(int32_t inst, int32_t value, int32_t* result)
{
    return ForwardToProcess(*this, inst, &CProcess::HostRequest152, value, result);
}

int32_t CProcessType::HostRequest153(int32_t inst, int32_t* result)
{
    return ForwardToProcess(*this, inst, &CProcess::HostRequest153, result);
}

int32_t CProcessType::HostRequest154(int32_t inst, int32_t value1, int32_t value2)
{
    return ForwardToProcess(*this, inst, &CProcess::HostRequest154, value1, value2);
}

int32_t CProcessType::HostRequest155(int32_t inst, int32_t value, int32_t* result)
{
    return ForwardToProcess(*this, inst, &CProcess::HostRequest155, value, result);
}

int32_t CProcessType::HostRequest157(int32_t inst, int32_t value1, uint8_t value2)
{
    return ForwardToProcess(*this, inst, &CProcess::HostRequest157, value1, value2);
}

int32_t CProcessType::HostRequest158(int32_t inst, int32_t* result)
{
    return ForwardToProcess(*this, inst, &CProcess::HostRequest158, result);
}

int32_t CProcessType::HostRequest159(int32_t inst, int32_t value, SFicPlugInStemInfo* stemInfo)
{
    return ForwardToProcess(*this, inst, &CProcess::HostRequest159, value, stemInfo);
}

int32_t CProcessType::HostRequest168(int32_t inst, void* data)
{
    return ForwardToProcess(*this, inst, &CProcess::HostRequest168, data);
}

int32_t CProcessType::HostRequest169(int32_t inst, SFileList* files1, SFileList* files2)
{
    return ForwardToProcess(*this, inst, &CProcess::HostRequest169, files1, files2);
}

int32_t CProcessType::HostRequest170(int32_t inst, SFileList* files1, SFileList* files2, uint8_t value)
{
    return ForwardToProcess(*this, inst, &CProcess::HostRequest170, files1, files2, value);
}

int32_t CProcessType::HostRequest173(int32_t inst)
{
    return ForwardToProcess(*this, inst, &CProcess::HostRequest173);
}

int32_t CProcessType::GetACFUnknown(int32_t inst, IACFUnknown** unknown)
{
    return ForwardToProcess(*this, inst, &CProcess::GetACFUnknown, unknown);
}

void CProcessType::PreloadPageTables()
{
    // The blocks returned are dropped on purpose: the call matters for filling the cache, where
    // missing tables are noted as well. If the list were longer than m_tables, the last loads
    // would push out the first.
    for (OSType type : kPageTableTypes)
        (void)GetPageTable(type);
}

// Copies the table into a block that the caller owns and reports its size in 16-bit words. Null
// with a count of 0 means that there is no such resource or no memory for the copy.
std::unique_ptr<int16_t[]> CProcessType::LoadPageTable(OSType type, int32_t* wordCount)
{
    *wordCount = 0;
    Str255 name = {};
    GetPageTableName(name);
    Handle resource = nullptr;
    {
        // The scope ends right after the search. The handle is detached by then, so the copying
        // below does not depend on which resource file is current.
        CBundleResourceScope scope;
        resource = FindNamedTable(type, name);
    }
    if (resource == nullptr)
        return nullptr;
    // A negative size would become a huge number in the copy below, so it is held at 0. An empty
    // resource still yields a block of one zero word, which differs from a missing table.
    const Size size = std::max<Size>(GetHandleSize(resource), 0);
    // Two zero bytes more, so that a table always ends with a key of 0; an odd size rounds up.
    const auto words = static_cast<int32_t>((size + 2 + 1) / 2);
    // The empty parentheses set the whole block to zero, and the copy then covers just the
    // resource's own bytes. A 10-byte table gives 13 / 2 = 6 words, five of data and one 0, and an
    // 11-byte table gives 14 / 2 = 7 words with three zero bytes at the end.
    std::unique_ptr<int16_t[]> block(new (std::nothrow) int16_t[static_cast<size_t>(words)]());
    if (block != nullptr)
    {
        // A handle's block can move in memory, so it is locked while its address is in use.
        HLock(resource);
        std::memcpy(block.get(), *resource, static_cast<size_t>(size));
        HUnlock(resource);
        *wordCount = words;
    }
    // Reached with or without a copy, so a failed allocation does not leak the handle.
    DisposeHandle(resource);
    return block;
}

// Returns the table from the cache or loads it into the entry that is cheapest to give up. The
// block still belongs to the cache: its pointer holds until that entry is reused or the type goes
// away, so a caller must not keep it across requests for other tables. The cache knows tables by
// resource type alone, so a later change of the table name goes unnoticed.
PageTableBlock CProcessType::GetPageTable(OSType type)
{
    const uint32_t now = TickCount();
    for (SCachedTable& table : m_tables)
    {
        if (table.type == type)
        {
            // Refreshes the age on each hit, so tables in regular use are the last to be replaced.
            // A table known to be missing is answered here too, with null and 0, and the resource
            // file is not searched again.
            table.lastUse = now;
            return PageTableBlock{table.words.get(), table.wordCount};
        }
    }
    // An empty entry goes first: tables loaded in the tick the type was made in would otherwise tie
    // with the empty entries and each evict the one before.
    SCachedTable* oldest = nullptr;
    for (SCachedTable& table : m_tables)
    {
        const bool empty = table.type == kNoTable;
        const bool oldestEmpty = oldest != nullptr && oldest->type == kNoTable;
        // An empty entry beats a loaded one whatever their ages, and within the same kind the
        // smaller tick wins. With a loaded entry at tick 50 and an empty one at tick 100, the
        // empty one is taken. On a tie the earlier entry stays.
        if (oldest == nullptr || (empty && !oldestEmpty) || (empty == oldestEmpty && table.lastUse < oldest->lastUse))
            oldest = &table;
    }
    // The old table is dropped before the new one is loaded, so any pointer handed out for it ends
    // here, even if the load then fails.
    oldest->words.reset();
    oldest->wordCount = 0;
    // Set before loading, so that a null result stays behind as a known missing table instead of
    // an empty entry.
    oldest->type = type;
    oldest->lastUse = now;
    try
    {
        oldest->words = LoadPageTable(type, &oldest->wordCount);
    }
    catch (...)
    {
        // A table that could not be looked for is not remembered as missing.
        oldest->type = kNoTable;
        throw;
    }
    return PageTableBlock{oldest->words.get(), oldest->wordCount};
}

void CProcessType::GetPageTableName(unsigned char* name)
{
    uint32_t id = 0;
    name[0] = 0;
    // On failure the length byte is already 0, so the caller gets a valid empty name.
    if (GetTypeID(&id) != 0)
        return;
    name[0] = 4;
    // Takes the ID from its highest byte down, so the text does not depend on byte order.
    // 0x7377436C shifts by 24, 16, 8 and 0 and gives 0x73, 0x77, 0x43 and 0x6C after the length
    // byte 4.
    for (int i = 0; i < 4; ++i)
        name[1 + i] = static_cast<unsigned char>(id >> (24 - 8 * i));
}

int32_t CProcessType::InstantiateProcess(int32_t*)
{
    // Creates nothing and leaves the instance number unwritten. A type that does make processes
    // must register each one with AddProcess, because FindProcess, Broadcast and Terminate know
    // just that list.
    return 0;
}

CProcess* CProcessType::FindProcess(int32_t inst) const
{
    // Numbers of zero and below never name a process, so a process whose own number is 0 cannot be
    // reached by accident, and -1 is free to mean the type itself.
    if (inst <= 0)
        return nullptr;
    for (CProcess* process : m_processes)
    {
        if (process->GetInstanceID() == inst)
            return process;
    }
    return nullptr;
}

void CProcessType::RemoveProcess(CProcess* process)
{
    // The search compares addresses and does not touch the object, so a process that is no longer
    // listed is left alone instead of being released twice.
    auto found = std::find(m_processes.begin(), m_processes.end(), process);
    if (found == m_processes.end())
        return;
    // Unlisted before it is stopped, so a lookup or broadcast made during its Terminate does not
    // reach a process that is half shut down.
    m_processes.erase(found);
    process->Terminate();
    ReleaseProcess(process);
}

int16_t CProcessType::GetTypeInputChannels()
{
    int16_t count = 0;
    // Asks with -1, which FindProcess never matches, so the question is put to the type and not to
    // a process. The status is narrowed to 16 bits for ThrowIfError, so a failure leaves as an
    // exception and the count needs no separate error value.
    ThrowIfError(static_cast<int16_t>(GetNumInputChannels(-1, &count)));
    return count;
}

int16_t CProcessType::GetTypeOutputChannels()
{
    int16_t count = 0;
    ThrowIfError(static_cast<int16_t>(GetNumOutputChannels(-1, &count)));
    return count;
}

uint32_t CProcessType::GetTypeReference()
{
    uint32_t id = 0;
    // A failed call gives 0 even if something was written to the ID. A caller cannot tell a
    // failure from an ID that is really 0.
    return GetTypeID(&id) == 0 ? id : 0;
}

void CProcessType::AddProcess(CProcess* process)
{
    // Hands ownership to the type, which releases the process later. The pointer must not be null
    // and must be added just once, since there is no check here and a second entry would be
    // released a second time. Broadcast follows the order of adding.
    m_processes.push_back(process);
}
