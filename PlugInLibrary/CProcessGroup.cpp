#include "PlugInLibrary/CProcessGroup.h"

#include "PlugInLibrary/CDAEError.h"
#include "PlugInLibrary/CDSPProcess.h"
#include "PlugInLibrary/CProcessType.h"
#include "PlugInLibrary/DSPCardAccess.h"
#include "PlugInLibrary/EngineConnection.h"
#include "PlugInLibrary/HostFrameworks.h"
#include "PlugInLibrary/LibraryState.h"
#include "Platform/Carbon/ResourceManager.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr uint32_t kGroupTypeReference = 0x3F3F3F3F; // '????'
constexpr uint32_t kHostServicesQuery = 0x68736473;  // 'hsds'
constexpr int32_t kEngineObjectType = 57;
constexpr int32_t kDSPQueryRequest = 0x47892354;
constexpr int32_t kStereoFormat = 2;

// The bundle's resource scope, for the whole process: the open uses of the bundle's map, its file and
// the file that was current before the first instance opened it. Host main thread only.
int16_t g_mapUses = 0;
int16_t g_bundleFile = 0;
int16_t g_savedFile = 0;
} // namespace

AddProcessTypeEx::AddProcessTypeEx()
    : std::logic_error("a process type needs a type and the group's type list")
{
}

CFBundleRef CProcessGroupGetBundleRef(void)
{
    return GetLibraryBundle();
}

int16_t CProcessGroupUseResourceFile(void)
{
    const int16_t previous = CurResFile();
    if (g_mapUses != 0)
    {
        if (previous != g_bundleFile)
            UseResFile(g_bundleFile);
        ++g_mapUses;
        return previous;
    }
    CFBundleRef bundle = GetLibraryBundle();
    RequireCondition(bundle != nullptr);
    const int16_t file = CFBundleOpenBundleResourceMap(bundle);
    RequireCondition(file > 0);
    g_bundleFile = file;
    UseResFile(file);
    g_mapUses = 1;
    return previous;
}

void CProcessGroupRestoreResourceFile(int16_t previous)
{
    // Only the last of the open uses closes the map: a restore without a use closes nothing again.
    if (g_mapUses > 0 && --g_mapUses == 0)
    {
        CFBundleRef bundle = GetLibraryBundle();
        RequireCondition(bundle != nullptr);
        CFBundleCloseBundleResourceMap(bundle, g_bundleFile);
        g_bundleFile = 0;
    }
    UseResFile(previous);
}

CProcessGroup::CProcessGroup()
{
    SetEngineServer(0);
    SetEngineObject(0);
    SetProcessInstanceCounter(0);
}

CProcessGroup::~CProcessGroup()
{
    DeleteProcessTypes();
    // Instances the host never deleted still hold the bundle's map: it closes with them.
    if (m_instanceCount > 0)
    {
        m_instanceCount = 0;
        try
        {
            CProcessGroupRestoreResourceFile(g_savedFile);
        }
        catch (...)
        {
        }
    }
    CloseHostServices();
    DeleteCriticalSection();
    UnloadDAEFramework();
    // The engine's host interface goes with the engine.
    ForgetHostInterface();
    UnloadDSIFramework();
    UnloadDSPManagerFramework();
}

int32_t CProcessGroup::Initialize()
{
    (void)LoadDAEFramework();
    ChooseDSPAccess();
    m_types.clear();
    m_hasTypeList = true;
    CProcessGroupInterface::Initialize();
    CreateProcessTypes();
    ReorderProcessTypes();
    return CreateCriticalSection();
}

int32_t CProcessGroup::CreateCriticalSection()
{
    m_depth = 0;
    IHostInterface* host = GetHostInterface();
    if (host != nullptr && host->Operation1() <= 0)
        return kDAEErrHostCannotServe;
    m_section = FicCreateCriticalSection();
    return m_section == 0 ? kDAEErrNoCriticalSection : 0;
}

int32_t CProcessGroup::DeleteCriticalSection()
{
    if (m_section == 0)
        return 0;
    const int32_t answer = FicDeleteCriticalSection(m_section);
    m_section = 0;
    return answer;
}

int32_t CProcessGroup::EnterCriticalSection()
{
    if (m_section != 0)
        FicEnterCriticalSection(m_section);
    return ++m_depth;
}

int32_t CProcessGroup::LeaveCriticalSection()
{
    --m_depth;
    if (m_section != 0)
        FicLeaveCriticalSection(m_section);
    return m_depth;
}

int32_t CProcessGroup::TryEnterCriticalSection()
{
    if (m_section == 0)
        return 0;
    IHostInterface* host = GetHostInterface();
    if (host == nullptr || host->Operation1() <= 0 || host->Operation5(m_section) == 0)
        return 0;
    ++m_depth;
    return 1;
}

void CProcessGroup::Terminate()
{
    DeleteProcessTypes();
}

int32_t CProcessGroup::OpenHostServices()
{
    PIPointerWord value = 0;
    if (FicGestalt(kHostServicesQuery, &value) != 0 || !FicIsAlive())
        return 0;
    const int32_t server = FicNewServer();
    SetEngineServer(server);
    SetEngineObject(FicNewObject(server, FicFindStandardType(server, kEngineObjectType)));
    return 0;
}

int32_t CProcessGroup::CloseHostServices()
{
    if (const int32_t object = GetEngineObject())
    {
        FicDelete(object);
        SetEngineObject(0);
    }
    if (const int32_t server = GetEngineServer())
    {
        FicDelete(server);
        SetEngineServer(0);
    }
    return 0;
}

void CProcessGroup::CreateProcessTypes() {}

void CProcessGroup::ReorderProcessTypes()
{
    std::stable_partition(m_types.begin(), m_types.end(), [](CProcessType* type) { return type->IsUsable(); });
    RegisterProcessTypes();
}

void CProcessGroup::RegisterProcessTypes()
{
    int16_t index = 1;
    for (CProcessType* type : m_types)
    {
        type->SetGroup(this);
        type->SetTypeIndex(index++);
    }
}

void CProcessGroup::DeleteProcessTypes()
{
    std::vector<CProcessType*> types;
    types.swap(m_types);
    m_hasTypeList = false;
    for (CProcessType* type : types)
    {
        type->Terminate();
        delete type;
    }
}

CProcessType& CProcessGroup::GetProcessType(uint32_t reference)
{
    CProcessType* type = FindProcessType(reference);
    if (type == nullptr)
        throw CDAEError(kDAEErrNoProcessType);
    return *type;
}

CProcessType* CProcessGroup::FindProcessType(uint32_t reference)
{
    for (CProcessType* type : m_types)
    {
        if (type->GetTypeReference() == reference)
            return type;
    }
    return nullptr;
}

CProcessType& CProcessGroup::GetProcessTypeByIndex(int32_t index)
{
    for (CProcessType* type : m_types)
    {
        int16_t typeIndex = 0;
        type->GetTypeIndex(&typeIndex);
        if (typeIndex == index)
            return *type;
    }
    throw CDAEError(kDAEErrNoProcessType);
}

void CProcessGroup::AddProcessType(CProcessType* type)
{
    if (type == nullptr || !m_hasTypeList)
        throw AddProcessTypeEx();
    type->Initialize();
    m_types.push_back(type);
}

int32_t CProcessGroup::CreateProcess(uint32_t type, int32_t* inst)
{
    if (GetEngineServer() == 0)
    {
        const int32_t engine = InitializeDAEFramework();
        if (engine != 0)
            return engine;
        OpenHostServices();
    }
    const bool first = m_instanceCount == 0;
    if (first)
    {
        try
        {
            g_savedFile = CProcessGroupUseResourceFile();
        }
        catch (...)
        {
            CloseHostServices();
            throw;
        }
        // The map stays open in the chain; the file the host had stays current.
        UseResFile(g_savedFile);
    }
    int32_t answer = 0;
    try
    {
        answer = GetProcessType(type).CreateProcess(inst);
    }
    catch (...)
    {
        if (first)
        {
            CloseHostServices();
            CProcessGroupRestoreResourceFile(g_savedFile);
        }
        throw;
    }
    if (answer == 0)
    {
        SetProcessInstanceCounter(static_cast<int16_t>(GetProcessInstanceCounter() + 1));
        ++m_instanceCount;
        return 0;
    }
    if (first)
    {
        CloseHostServices();
        CProcessGroupRestoreResourceFile(g_savedFile);
    }
    return answer;
}

int32_t CProcessGroup::DeleteProcess(uint32_t type, int32_t inst)
{
    const int32_t answer = GetProcessType(type).DeleteProcess(inst);
    // Only a process that went away ends a use: a failed delete leaves the instances, and the
    // services they need, as they were.
    if (answer != 0 || m_instanceCount <= 0)
        return answer;
    if (--m_instanceCount == 0)
    {
        CloseHostServices();
        CProcessGroupRestoreResourceFile(g_savedFile);
    }
    return answer;
}

int32_t CProcessGroup::GetNumProcessTypes(int16_t* count)
{
    *count = static_cast<int16_t>(
        std::count_if(m_types.begin(), m_types.end(), [](CProcessType* type) { return type->IsUsable(); }));
    return 0;
}

int32_t CProcessGroup::EnableProcessTypes(int32_t key)
{
    bool changed = false;
    for (CProcessType* type : m_types)
    {
        if (type->GetKey() == key && type->GetEnabledFlag() == 0)
        {
            type->SetEnabledFlag(1);
            changed = true;
        }
    }
    if (changed)
        ReorderProcessTypes();
    return 0;
}

int32_t CProcessGroup::HostRequest36(PIPointerWord* result1, PIPointerWord* result2, uint32_t type, int32_t inst,
    int32_t value)
{
    CProcessType& processType = GetProcessType(type);
    if (result2 != nullptr && *result2 == kDSPQueryRequest)
    {
        // The host asks which DSP the instance runs on: a DSP process answers the DSP it is
        // connected to; any other process has none to tell, and the word stays.
        if (auto* process = dynamic_cast<CDSPProcess*>(processType.FindProcess(inst)))
            *result2 = process->GetConnectionValue();
        return 0;
    }
    CProcessGroupInterface::HostRequest36(result1, result2, type, inst, value);
    PIPointerWord word = 0;
    int32_t answer = processType.GetClientValue1(inst, &word);
    if (answer != 0)
        return answer;
    if (result1 != nullptr)
        *result1 = word;
    answer = processType.GetClientValue2(inst, &word);
    if (answer == 0 && result2 != nullptr)
        *result2 = word;
    return answer;
}

int32_t CProcessGroup::HostRequest37(PIPointerWord* result1, PIPointerWord* result2, uint32_t type, int32_t inst,
    int32_t value)
{
    return HostRequest36(result1, result2, type, inst, value);
}

int32_t CProcessGroup::HostRequest93(uint32_t type, int32_t inst, int32_t* result)
{
    CProcessType* processType = FindProcessType(type);
    if (processType == nullptr)
        return kDAEErrNoProcessType;
    return processType->HostRequest93(inst, result);
}

int32_t CProcessGroup::GetStemFormatName(uint32_t type, int32_t inst, int32_t format, uint8_t* name)
{
    CProcessType& processType = GetProcessType(type);
    const int32_t answer = processType.GetStemFormatName(inst, format, name);
    if (answer == 0 || format != kStereoFormat)
        return answer;
    int16_t inputs = 0;
    int16_t outputs = 0;
    if (processType.GetNumInputChannels(inst, &inputs) != 0 || processType.GetNumOutputChannels(inst, &outputs) != 0 ||
        inputs != 2 || outputs != 2)
        return answer;
    static const char kStereo[] = "stereo mode";
    name[0] = static_cast<uint8_t>(sizeof kStereo - 1);
    std::memcpy(name + 1, kStereo, sizeof kStereo - 1);
    return 0;
}

template <typename Call>
int32_t CProcessGroup::Broadcast(Call call)
{
    int32_t first = 0;
    for (CProcessType* type : m_types)
    {
        const int32_t answer = call(*type);
        if (first == 0)
            first = answer;
    }
    return first;
}

int32_t CProcessGroup::SetSampleRate(int32_t rate)
{
    CProcessGroupInterface::SetSampleRate(rate);
    return Broadcast([&](CProcessType& type) { return type.SetSampleRate(rate); });
}

int32_t CProcessGroup::HostRequest125(int32_t value)
{
    return Broadcast([&](CProcessType& type) { return type.HostRequest125(value); });
}

int32_t CProcessGroup::SetTimeCodeInfo(SFicTimeCodeInfo* info)
{
    CProcessGroupInterface::SetTimeCodeInfo(info);
    return Broadcast([&](CProcessType& type) { return type.SetTimeCodeInfo(info); });
}

int32_t CProcessGroup::HostRequest16()
{
    return Broadcast([](CProcessType& type) { return type.HostRequest16(); });
}

int32_t CProcessGroup::HostRequest18()
{
    return Broadcast([](CProcessType& type) { return type.HostRequest18(); });
}

int32_t CProcessGroup::HostRequest69(bool value)
{
    return Broadcast([&](CProcessType& type) { return type.HostRequest69(value); });
}

int32_t CProcessGroup::HostRequest72(bool value)
{
    return Broadcast([&](CProcessType& type) { return type.HostRequest72(value); });
}

int32_t CProcessGroup::HostRequest122(int32_t value1, int32_t value2)
{
    // The group keeps the second word where the interface keeps its value.
    CProcessGroupInterface::HostRequest122(value2, value1);
    return Broadcast([&](CProcessType& type) { return type.HostRequest122(value1, value2); });
}

int32_t CProcessGroup::GetProcessTypeName(uint32_t type, int32_t inst, char* name)
{
    if (type == kGroupTypeReference)
        return GetGroupTypeName(name, inst);
    return GetProcessType(type).GetProcessTypeName(inst, name);
}

int32_t CProcessGroup::HostRequest134(uint32_t type, int32_t inst, uint32_t* result)
{
    return GetProcessType(type).GetTypeProperty21(inst, reinterpret_cast<int32_t*>(result));
}

int32_t CProcessGroup::HostRequest59(int32_t inst, int32_t value1, uint32_t type, int32_t value2, int16_t* result)
{
    return GetProcessType(type).HostRequest59(inst, value1, value2, result);
}

SFicTDMAutoElem** CProcessGroup::HostRequest73(uint32_t type, int32_t inst, int32_t value)
{
    return GetProcessType(type).HostRequest73(inst, value);
}

void* CProcessGroup::HostRequest74(uint32_t type, int32_t inst, int32_t value)
{
    return GetProcessType(type).HostRequest74(inst, value);
}

int32_t CProcessGroup::GetNumPages(uint32_t type, int32_t inst, uint32_t value1, int16_t value2)
{
    return GetProcessType(type).GetNumPages(inst, value1, value2);
}

int32_t CProcessGroup::GetPageTableEntry(uint32_t type, int32_t inst, uint32_t value1, int16_t value2,
    int16_t value3, int16_t value4)
{
    return GetProcessType(type).GetPageTableEntry(inst, value1, value2, value3, value4);
}

int32_t CProcessGroup::HasPageTable(uint32_t type, int32_t inst, uint32_t value1, int16_t value2)
{
    return GetProcessType(type).HasPageTable(inst, value1, value2);
}

int32_t CProcessGroup::DrawView(uint32_t type, int32_t inst, Rect* area)
{
    return GetProcessType(type).DrawView(inst, area);
}

int32_t CProcessGroup::ViewMouseDown(uint32_t type, int32_t inst, EventRecord* event)
{
    return GetProcessType(type).ViewMouseDown(inst, event);
}

int32_t CProcessGroup::ViewKeyDown(uint32_t type, int32_t inst, EventRecord* event, uint8_t* handled)
{
    return GetProcessType(type).ViewKeyDown(inst, event, handled);
}

int32_t CProcessGroup::Idle(uint32_t type, int32_t inst, EventRecord* event)
{
    return GetProcessType(type).Idle(inst, event);
}

int32_t CProcessGroup::GetViewRect(uint32_t type, int32_t inst, Rect* out)
{
    return GetProcessType(type).GetViewRect(inst, out);
}

int32_t CProcessGroup::SetViewPort(uint32_t type, int32_t inst, GrafPtr port)
{
    return GetProcessType(type).SetViewPort(inst, port);
}

int32_t CProcessGroup::OffsetView(uint32_t type, int32_t inst, Point delta)
{
    return GetProcessType(type).OffsetView(inst, delta);
}

int32_t CProcessGroup::HostRequest25(uint32_t type, int32_t* result)
{
    return GetProcessType(type).HostRequest25(result);
}

int32_t CProcessGroup::ActivateView(uint32_t type, int32_t inst)
{
    return GetProcessType(type).ActivateView(inst);
}

int32_t CProcessGroup::DeactivateView(uint32_t type, int32_t inst)
{
    return GetProcessType(type).DeactivateView(inst);
}

int32_t CProcessGroup::GetNumInputChannels(uint32_t type, int32_t inst, int16_t* count)
{
    return GetProcessType(type).GetNumInputChannels(inst, count);
}

int32_t CProcessGroup::GetStemFormats(uint32_t type, int32_t inst, SFicPlugInStemFormats* formats)
{
    return GetProcessType(type).GetStemFormats(inst, formats);
}

int32_t CProcessGroup::HostRequest15(uint32_t type, int32_t inst, EventRecord* event)
{
    return GetProcessType(type).HostRequest15(inst, event);
}

int32_t CProcessGroup::GetNumOutputChannels(uint32_t type, int32_t inst, int16_t* count)
{
    return GetProcessType(type).GetNumOutputChannels(inst, count);
}

int32_t CProcessGroup::HostRequest144(uint32_t type, int32_t inst)
{
    return GetProcessType(type).HostRequest144(inst);
}

int32_t CProcessGroup::SetNumInputs(uint32_t type, int32_t inst, int16_t value)
{
    return GetProcessType(type).SetNumInputs(inst, value);
}

int32_t CProcessGroup::SetNumOutputs(uint32_t type, int32_t inst, int16_t value)
{
    return GetProcessType(type).SetNumOutputs(inst, value);
}

int32_t CProcessGroup::HostRequest79(uint32_t type, int16_t* result)
{
    return GetProcessType(type).HostRequest79(result);
}

int32_t CProcessGroup::IsInputConnected(uint32_t type, int32_t inst, int32_t port, uint8_t* connected)
{
    return GetProcessType(type).IsInputConnected(inst, port, connected);
}

int32_t CProcessGroup::HostRequest28(uint32_t type, int32_t inst, int32_t value, uint8_t* result)
{
    return GetProcessType(type).HostRequest28(inst, value, result);
}

int32_t CProcessGroup::IsOutputConnected(uint32_t type, int32_t inst, int32_t port, uint8_t* connected)
{
    return GetProcessType(type).IsOutputConnected(inst, port, connected);
}

int32_t CProcessGroup::ConnectInput(uint32_t type, int32_t inst, int32_t port, int32_t buffer)
{
    return GetProcessType(type).ConnectInput(inst, port, buffer);
}

int32_t CProcessGroup::ConnectOutput(uint32_t type, int32_t inst, int32_t port, int32_t buffer)
{
    return GetProcessType(type).ConnectOutput(inst, port, buffer);
}

int32_t CProcessGroup::DisconnectInput(uint32_t type, int32_t inst, int32_t port)
{
    return GetProcessType(type).DisconnectInput(inst, port);
}

int32_t CProcessGroup::DisconnectOutput(uint32_t type, int32_t inst, int32_t port)
{
    return GetProcessType(type).DisconnectOutput(inst, port);
}

int32_t CProcessGroup::GetNumControls(uint32_t type, int32_t inst, int16_t* count)
{
    return GetProcessType(type).GetNumControls(inst, count);
}

int32_t CProcessGroup::GetMasterBypassControl(uint32_t type, int32_t inst, int32_t* control)
{
    return GetProcessType(type).GetMasterBypassControl(inst, control);
}

int32_t CProcessGroup::GetControlFlag(uint32_t type, int32_t inst, int32_t control, int16_t* result)
{
    return GetProcessType(type).GetControlFlag(inst, control, result);
}

int32_t CProcessGroup::GetControlNumSteps(uint32_t type, int32_t inst, int32_t control, int32_t* steps)
{
    return GetProcessType(type).GetControlNumSteps(inst, control, steps);
}

int32_t CProcessGroup::GetControlName(uint32_t type, int32_t inst, int32_t control, char* name)
{
    return GetProcessType(type).GetControlName(inst, control, name);
}

int32_t CProcessGroup::GetControlNameOfLength(uint32_t type, int32_t inst, int32_t control, char* text, int32_t length, uint32_t value, int16_t* result)
{
    return GetProcessType(type).GetControlNameOfLength(inst, control, text, length, value, result);
}

int32_t CProcessGroup::GetControlValue(uint32_t type, int32_t inst, int32_t control, int32_t* value)
{
    return GetProcessType(type).GetControlValue(inst, control, value);
}

int32_t CProcessGroup::SetControlValue(uint32_t type, int32_t inst, int32_t control, int32_t value)
{
    return GetProcessType(type).SetControlValue(inst, control, value);
}

int32_t CProcessGroup::HandleAutoTimeRamp(uint32_t type, int32_t inst, int32_t value, SFicAutoTimeRampData* ramp)
{
    return GetProcessType(type).HandleAutoTimeRamp(inst, value, ramp);
}

int32_t CProcessGroup::HostRequest166(uint32_t type, int32_t inst, char* text, int32_t* result2)
{
    return GetProcessType(type).HostRequest166(inst, text, result2);
}

int32_t CProcessGroup::HostRequest167(uint32_t type, int32_t inst, int32_t* result)
{
    return GetProcessType(type).HostRequest167(inst, result);
}

int32_t CProcessGroup::SetBypassed(uint32_t type, int32_t inst, int32_t value, bool bypassed)
{
    return GetProcessType(type).SetBypassed(inst, value, bypassed);
}

int32_t CProcessGroup::IsBypassed(uint32_t type, int32_t inst, int32_t value, uint8_t* bypassed)
{
    return GetProcessType(type).IsBypassed(inst, value, bypassed);
}

int32_t CProcessGroup::HostRequest50(uint32_t type, int32_t inst, int32_t value1, bool value2)
{
    return GetProcessType(type).HostRequest50(inst, value1, value2);
}

int32_t CProcessGroup::HostRequest52(uint32_t type, int32_t inst, int32_t value, uint8_t* result)
{
    return GetProcessType(type).HostRequest52(inst, value, result);
}

int32_t CProcessGroup::HostRequest133(uint32_t type, int32_t inst, uint32_t value1, uint32_t value2, int32_t* result)
{
    return GetProcessType(type).HostRequest133(inst, value1, value2, result);
}

int32_t CProcessGroup::GetMasterBypassControlIf(uint32_t type, int32_t inst, uint32_t value, uint32_t* result)
{
    return GetProcessType(type).GetMasterBypassControlIf(inst, value, result);
}

int32_t CProcessGroup::GetMeterCount(uint32_t type, int32_t inst, int32_t* count)
{
    return GetProcessType(type).GetMeterCount(inst, count);
}

int32_t CProcessGroup::GetMeterValues(uint32_t type, int32_t inst, int32_t count, int32_t* values)
{
    return GetProcessType(type).GetMeterValues(inst, count, values);
}

int32_t CProcessGroup::HostRequest55(uint32_t type, int32_t inst, int32_t value, char* text)
{
    return GetProcessType(type).HostRequest55(inst, value, text);
}

int32_t CProcessGroup::HostRequest146(uint32_t type, int32_t inst, int32_t value, char* text)
{
    return GetProcessType(type).HostRequest146(inst, value, text);
}

int32_t CProcessGroup::CountMetersOfType(uint32_t type, int32_t inst, char kind, int32_t* count)
{
    return GetProcessType(type).CountMetersOfType(inst, kind, count);
}

int32_t CProcessGroup::GetMeterIndexOfType(uint32_t type, int32_t inst, char kind, int32_t n, int32_t* index)
{
    return GetProcessType(type).GetMeterIndexOfType(inst, kind, n, index);
}

int32_t CProcessGroup::GetMeterClipState(uint32_t type, int32_t inst, uint8_t* clipped)
{
    return GetProcessType(type).GetMeterClipState(inst, clipped);
}

int32_t CProcessGroup::ClearMeterClipState(uint32_t type, int32_t inst)
{
    return GetProcessType(type).ClearMeterClipState(inst);
}

int32_t CProcessGroup::HostRequest160(uint32_t type, int32_t inst, int32_t value1, int32_t value2, uint8_t value3)
{
    return GetProcessType(type).HostRequest160(inst, value1, value2, value3);
}

int32_t CProcessGroup::HostRequest161(uint32_t type, int32_t inst, uint8_t* result)
{
    return GetProcessType(type).HostRequest161(inst, result);
}

int32_t CProcessGroup::HostRequest162(uint32_t type, int32_t inst, int32_t value, void* data, uint8_t* result2)
{
    return GetProcessType(type).HostRequest162(inst, value, data, result2);
}

int32_t CProcessGroup::HostRequest163(uint32_t type, int32_t inst)
{
    return GetProcessType(type).HostRequest163(inst);
}

int32_t CProcessGroup::HostRequest164(uint32_t type, int32_t inst, int32_t value1, int32_t value2)
{
    return GetProcessType(type).HostRequest164(inst, value1, value2);
}

int32_t CProcessGroup::GetNumChunks(uint32_t type, int32_t inst, int32_t* count)
{
    return GetProcessType(type).GetNumChunks(inst, count);
}

int32_t CProcessGroup::GetChunkID(uint32_t type, int32_t inst, int32_t index, uint32_t* id)
{
    return GetProcessType(type).GetChunkID(inst, index, id);
}

int32_t CProcessGroup::GetChunkName(uint32_t type, int32_t inst, uint32_t id, uint8_t* name)
{
    return GetProcessType(type).GetChunkName(inst, id, name);
}

int32_t CProcessGroup::GetChunkSize(uint32_t type, int32_t inst, uint32_t id, int32_t* size)
{
    return GetProcessType(type).GetChunkSize(inst, id, size);
}

int32_t CProcessGroup::GetChunk(uint32_t type, int32_t inst, uint32_t id, SFicPlugInChunk* chunk)
{
    return GetProcessType(type).GetChunk(inst, id, chunk);
}

int32_t CProcessGroup::SetChunk(uint32_t type, int32_t inst, uint32_t id, SFicPlugInChunk* chunk)
{
    return GetProcessType(type).SetChunk(inst, id, chunk);
}

int32_t CProcessGroup::CompareChunk(uint32_t type, int32_t inst, SFicPlugInChunk* chunk, uint8_t* equal)
{
    return GetProcessType(type).CompareChunk(inst, chunk, equal);
}

int32_t CProcessGroup::HostRequest165(uint32_t type, int32_t inst, char* text)
{
    return GetProcessType(type).HostRequest165(inst, text);
}

int32_t CProcessGroup::HostRequest171(uint32_t type, int32_t inst, void* data)
{
    return GetProcessType(type).HostRequest171(inst, data);
}

int32_t CProcessGroup::GetControlChangeCount(uint32_t type, int32_t inst, int32_t* result)
{
    return GetProcessType(type).GetControlChangeCount(inst, result);
}

int32_t CProcessGroup::HostRequest71(uint32_t type, int32_t inst, int32_t value1, bool value2)
{
    return GetProcessType(type).HostRequest71(inst, value1, value2);
}

int32_t CProcessGroup::GetLatency(uint32_t type, int32_t inst, int16_t* samples)
{
    return GetProcessType(type).GetLatency(inst, samples);
}

int32_t CProcessGroup::GetLatency(uint32_t type, int32_t inst, int32_t* samples)
{
    return GetProcessType(type).GetLatency(inst, samples);
}

int32_t CProcessGroup::HostRequest92(uint32_t type, int32_t* result)
{
    return GetProcessType(type).HostRequest92(result);
}

int32_t CProcessGroup::GetStreamFormat(uint32_t type, int32_t inst, int16_t value1, int16_t value2, char* text)
{
    return GetProcessType(type).GetStreamFormat(inst, value1, value2, text);
}

int32_t CProcessGroup::CheckStreamFormat(uint32_t type, int32_t inst, int16_t value1, int16_t value2, char* text)
{
    return GetProcessType(type).CheckStreamFormat(inst, value1, value2, text);
}

int32_t CProcessGroup::HostRequest96(uint32_t type, int32_t inst, int16_t value1, int16_t value2, int16_t value3, int16_t* result)
{
    return GetProcessType(type).HostRequest96(inst, value1, value2, value3, result);
}

int32_t CProcessGroup::HostRequest97(uint32_t type, int32_t inst, int16_t value1, int16_t value2, int16_t value3, int16_t value4, char* text)
{
    return GetProcessType(type).HostRequest97(inst, value1, value2, value3, value4, text);
}

int32_t CProcessGroup::HostRequest101(uint32_t type, int32_t inst)
{
    return GetProcessType(type).HostRequest101(inst);
}

int32_t CProcessGroup::HostRequest102(uint32_t type, int32_t inst, int32_t value1, int32_t value2)
{
    return GetProcessType(type).HostRequest102(inst, value1, value2);
}

int32_t CProcessGroup::HostRequest103(uint32_t type, int32_t inst, int16_t value1, int32_t value2, int32_t* result)
{
    return GetProcessType(type).HostRequest103(inst, value1, value2, result);
}

int32_t CProcessGroup::HostRequest104(uint32_t type, int32_t inst, int32_t* result)
{
    return GetProcessType(type).HostRequest104(inst, result);
}

int32_t CProcessGroup::HostRequest105(uint32_t type, int32_t inst, int32_t* result)
{
    return GetProcessType(type).HostRequest105(inst, result);
}

int32_t CProcessGroup::AdjustControlValue(uint32_t type, int32_t inst, int32_t control, int32_t delta)
{
    return GetProcessType(type).AdjustControlValue(inst, control, delta);
}

int32_t CProcessGroup::GetControlAttribute1(uint32_t type, int32_t inst, int32_t control, int32_t* result)
{
    return GetProcessType(type).GetControlAttribute1(inst, control, result);
}

int32_t CProcessGroup::GetInstanceNameID(uint32_t type, int32_t inst, void** nameId)
{
    return GetProcessType(type).GetInstanceNameID(inst, nameId);
}

int32_t CProcessGroup::GetControlNameID(uint32_t type, int32_t inst, int32_t control, void** nameId)
{
    return GetProcessType(type).GetControlNameID(inst, control, nameId);
}

int32_t CProcessGroup::IsControlContinuous(uint32_t type, int32_t inst, int32_t control, int32_t* continuous)
{
    return GetProcessType(type).IsControlContinuous(inst, control, continuous);
}

int32_t CProcessGroup::GetControlAttribute2(uint32_t type, int32_t inst, int32_t control, int32_t* result)
{
    return GetProcessType(type).GetControlAttribute2(inst, control, result);
}

int32_t CProcessGroup::GetControlValueStringC(uint32_t type, int32_t inst, int32_t control, int32_t value, char* text, int32_t length)
{
    return GetProcessType(type).GetControlValueStringC(inst, control, value, text, length);
}

int32_t CProcessGroup::GetControlHighlight(uint32_t type, int32_t inst, int32_t value, int16_t* result1, int16_t* result2)
{
    return GetProcessType(type).GetControlHighlight(inst, value, result1, result2);
}

int32_t CProcessGroup::SetControlHighlight(uint32_t type, int32_t inst, int32_t value1, int16_t value2, int16_t value3)
{
    return GetProcessType(type).SetControlHighlight(inst, value1, value2, value3);
}

int32_t CProcessGroup::UpdateControlValue(uint32_t type, int32_t inst, int32_t control, int32_t value)
{
    return GetProcessType(type).UpdateControlValue(inst, control, value);
}

int32_t CProcessGroup::UpdateControlValueBy(uint32_t type, int32_t inst, int32_t control, int32_t delta)
{
    return GetProcessType(type).UpdateControlValueBy(inst, control, delta);
}

int32_t CProcessGroup::GetControlIndexAt(uint32_t type, int32_t inst, Point point, int32_t* control)
{
    return GetProcessType(type).GetControlIndexAt(inst, point, control);
}

int32_t CProcessGroup::GetControlDefaultValue(uint32_t type, int32_t inst, int32_t control, int32_t* value)
{
    return GetProcessType(type).GetControlDefaultValue(inst, control, value);
}

int32_t CProcessGroup::HostRequest156(uint32_t type, int32_t inst, int32_t value1, int32_t value2, int32_t value3, int32_t* result)
{
    return GetProcessType(type).HostRequest156(inst, value1, value2, value3, result);
}

int32_t CProcessGroup::HostRequest130(uint32_t type, int32_t inst, int32_t value)
{
    return GetProcessType(type).HostRequest130(inst, value);
}

int32_t CProcessGroup::SetPlugInSpec(uint32_t type, int32_t inst, SFicPlugInSpec* spec)
{
    return GetProcessType(type).SetPlugInSpec(inst, spec);
}

int32_t CProcessGroup::GetPlugInSpec(uint32_t type, int32_t inst, SFicPlugInSpec* spec)
{
    return GetProcessType(type).GetPlugInSpec(inst, spec);
}

int32_t CProcessGroup::HostRequest141(uint32_t type, int32_t inst, SFicPlugInSpec* spec, int32_t value, int32_t* result2)
{
    return GetProcessType(type).HostRequest141(inst, spec, value, result2);
}

int32_t CProcessGroup::HostRequest142(uint32_t type, int32_t inst, SFicPlugInSpec* spec, int32_t value, int32_t* result2)
{
    return GetProcessType(type).HostRequest142(inst, spec, value, result2);
}

int32_t CProcessGroup::HostRequest143(uint32_t type, int32_t inst, int32_t value1, uint8_t value2)
{
    return GetProcessType(type).HostRequest143(inst, value1, value2);
}

int32_t CProcessGroup::HostRequest151(uint32_t type, int32_t inst, int32_t value1, int32_t value2)
{
    return GetProcessType(type).HostRequest151(inst, value1, value2);
}

int32_t CProcessGroup::HostRequest152(uint32_t type, int32_t inst, int32_t value, int32_t* result)
{
    return GetProcessType(type).HostRequest152(inst, value, result);
}

int32_t CProcessGroup::HostRequest153(uint32_t type, int32_t inst, int32_t* result)
{
    return GetProcessType(type).HostRequest153(inst, result);
}

int32_t CProcessGroup::HostRequest154(uint32_t type, int32_t inst, int32_t value1, int32_t value2)
{
    return GetProcessType(type).HostRequest154(inst, value1, value2);
}

int32_t CProcessGroup::HostRequest155(uint32_t type, int32_t inst, int32_t value, int32_t* result)
{
    return GetProcessType(type).HostRequest155(inst, value, result);
}

int32_t CProcessGroup::HostRequest157(uint32_t type, int32_t inst, int32_t value1, uint8_t value2)
{
    return GetProcessType(type).HostRequest157(inst, value1, value2);
}

int32_t CProcessGroup::HostRequest158(uint32_t type, int32_t inst, int32_t* result)
{
    return GetProcessType(type).HostRequest158(inst, result);
}

int32_t CProcessGroup::HostRequest159(uint32_t type, int32_t inst, int32_t value, SFicPlugInStemInfo* stemInfo)
{
    return GetProcessType(type).HostRequest159(inst, value, stemInfo);
}

int32_t CProcessGroup::HostRequest168(uint32_t type, int32_t inst, void* data)
{
    return GetProcessType(type).HostRequest168(inst, data);
}

int32_t CProcessGroup::HostRequest169(uint32_t type, int32_t inst, SFileList* files1, SFileList* files2)
{
    return GetProcessType(type).HostRequest169(inst, files1, files2);
}

int32_t CProcessGroup::HostRequest170(uint32_t type, int32_t inst, SFileList* files1, SFileList* files2, uint8_t value)
{
    return GetProcessType(type).HostRequest170(inst, files1, files2, value);
}

int32_t CProcessGroup::HostRequest173(uint32_t type, int32_t inst)
{
    return GetProcessType(type).HostRequest173(inst);
}

int32_t CProcessGroup::GetACFUnknown(uint32_t type, int32_t inst, IACFUnknown** unknown)
{
    return GetProcessType(type).GetACFUnknown(inst, unknown);
}
