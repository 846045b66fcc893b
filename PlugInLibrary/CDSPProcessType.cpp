/*
 * Creates and deletes DSP processes, and finds, makes and frees the DSPs and DSP-card objects they
 * run on. CreateProcess registers each new process with the DSP manager and then activates it;
 * DeleteProcess undoes that before the process goes. Objects come from FindOrCreateConnection,
 * which looks for a listed one before asking the host for a DSP, and go through ReleaseConnection
 * once their use count is 0. The three lists belong to the group and are only borrowed here, so
 * code that uses them tests for null. Several virtual methods have neutral defaults that a
 * concrete type replaces.
 */
#include "PlugInLibrary/CDSPProcessType.h"

#include "PlugInLibrary/CDAEError.h"
#include "PlugInLibrary/CDSP.h"
#include "PlugInLibrary/CDSPProcess.h"
#include "PlugInLibrary/CDSPProcessGroup.h"
#include "PlugInLibrary/DSPCardAccess.h"
#include "PlugInLibrary/HostFrameworks.h"
#include "PlugInLibrary/InterfaceGuards.h"

#include <algorithm>
#include <memory>

namespace
{
constexpr uint32_t kDSPTypeID = 0x73774453; // 'swDS'
constexpr int32_t kNoDSPManager = -7080;
constexpr int32_t kNoDSPFromHost = -7077;
constexpr int32_t kNoGroupOrList = -7027;
constexpr int32_t kShellValueProperty = 35;
constexpr int16_t kPreferredCardKeyDSP321 = 29;
constexpr int16_t kPreferredCardKey = 21;

// Removes every occurrence of the item but does not delete it. A null list or an item that is not
// listed is no error, which lets the failure paths call this without knowing how far things got.
template <typename List, typename Item>
void RemoveFrom(List* list, Item item)
{
    if (list != nullptr)
        list->erase(std::remove(list->begin(), list->end(), item), list->end());
}

SDSPRecord* AsDSP(PIPointerWord word)
{
    return reinterpret_cast<SDSPRecord*>(word);
}

PIPointerWord AsWord(SDSPRecord* dsp)
{
    return reinterpret_cast<PIPointerWord>(dsp);
}
} // namespace

CDSPProcessType::CDSPProcessType() = default;

CDSPProcessType::~CDSPProcessType() = default;

int32_t CDSPProcessType::QueryInterface(const SHostGUID& interfaceId, void** object)
{
    if (DOA::IsSameInterface(interfaceId, kPIProcessTypeId) || DOA::IsSameInterface(interfaceId, kPIProcessType2Id))
        return HandOut(static_cast<IProcessType2*>(this), object);
    return DOA::CUnknown::QueryInterface(interfaceId, object);
}

uint32_t CDSPProcessType::AddRef()
{
    return DOA::CUnknown::AddRef();
}

uint32_t CDSPProcessType::Release()
{
    return DOA::CUnknown::Release();
}

int32_t CDSPProcessType::ReleaseConnection(SPIConnectionObject* connection)
{
    // The cast selects the overload that takes a CDSP; without it the method would call itself. It
    // is unchecked, so the engine may only pass objects that are CDSPs.
    return AnswerUnexpectedOnThrow([&] { return ReleaseConnection(static_cast<CDSP*>(connection)); });
}

int32_t CDSPProcessType::FindOrCreateConnection(SPIConnectionObject** connection)
{
    return AnswerWithHostCode([&] {
        // A local of the exact type selects the other overload. If that throws, the caller's
        // pointer is left as it was.
        CDSP* found = nullptr;
        const int32_t answer = FindOrCreateConnection(&found);
        *connection = found;
        return answer;
    });
}

int32_t CDSPProcessType::ReleaseDSPIfUnused(PIPointerWord dsp)
{
    return AnswerUnexpectedOnThrow([&] {
        // A DSP still in use is not an error: the answer is 0 and the DSP stays in the acquired
        // list.
        if (m_group != nullptr && m_group->IsDSPInUse(dsp))
            return 0;
        return ReleaseDSP(AsDSP(dsp));
    });
}

int32_t CDSPProcessType::FindDSPWithRoom(PIPointerWord* dsp)
{
    return AnswerUnexpectedOnThrow([&] {
        if (m_acquiredDSPs != nullptr)
        {
            // DSPs already acquired are tried in list order before ChooseDSP asks the manager for
            // another one.
            for (SDSPRecord* candidate : *m_acquiredDSPs)
            {
                if (HasRoomOnDSP(candidate) && HasRoomForOutput(candidate))
                {
                    *dsp = AsWord(candidate);
                    return 0;
                }
            }
        }
        return ChooseDSP(dsp);
    });
}

IProcessGroup* CDSPProcessType::GetGroupInterface()
{
    return m_group;
}

int32_t CDSPProcessType::GetTypeID(uint32_t* id)
{
    *id = kDSPTypeID;
    return 0;
}

int32_t CDSPProcessType::HostRequest35(int32_t* result, char** text)
{
    // Without a group the answer is 0 and the outputs are not written, so callers should set them
    // beforehand, as GetPreferredCard does with its own.
    return AnswerUnexpectedOnThrow([&] { return GetGroup() != nullptr ? GetGroup()->HostRequest35(result, text) : 0; });
}

int32_t CDSPProcessType::HostRequest136(int16_t key, int32_t* result1, int32_t count, uint32_t* result2)
{
    return AnswerUnexpectedOnThrow(
        [&] { return GetGroup() != nullptr ? GetGroup()->HostRequest136(key, result1, count, result2) : 0; });
}

int32_t CDSPProcessType::GetProcessTypeName(int32_t inst, char* name)
{
    return AnswerUnexpectedOnThrow([&] { return CProcessType::GetProcessTypeName(inst, name); });
}

void CDSPProcessType::Terminate()
{
    CProcessType::Terminate();
}

int32_t CDSPProcessType::CreateProcess(int32_t* inst)
{
    const int32_t answer = CProcessType::CreateProcess(inst);
    if (answer != 0)
        return answer;
    // Null also when the new process is not a DSP process; that case gets the same code as a
    // missing manager.
    auto* process = dynamic_cast<CDSPProcess*>(FindProcess(*inst));
    IDSPManager* manager = GetDSPManagerInterface();
    if (process == nullptr || manager == nullptr)
    {
        // Nothing may stay listed that the DSP manager does not know of.
        if (process != nullptr)
            RemoveProcess(process);
        return kNoDSPManager;
    }
    // The manager deals in the IProcess2 part, so the same pointer is used for registering,
    // activating and undoing.
    IProcess2* part = process;
    int32_t result = manager->RegisterProcess(part);
    if (result != 0)
    {
        // After a failure the instance number may still be in the caller's variable although the
        // process is no longer listed; only the answer tells.
        RemoveProcess(process);
        return result;
    }
    result = manager->ActivateProcess(part);
    if (result != 0)
    {
        // Registration succeeded, so it is taken back before the process is removed; otherwise the
        // manager would keep a pointer to a process the type no longer lists.
        manager->UnregisterProcess(part);
        process->HostRequest144();
        RemoveProcess(process);
        return result;
    }
    return 0;
}

int32_t CDSPProcessType::DeleteProcess(int32_t inst)
{
    if (auto* process = dynamic_cast<CDSPProcess*>(FindProcess(inst)))
    {
        // Read before the manager is called, so the object can still be released below if
        // deactivating makes the process let go of it.
        CDSP* connection = process->GetConnection();
        IDSPManager* manager = GetDSPManagerInterface();
        // Thrown before anything has changed: the process stays registered and listed.
        if (manager == nullptr)
            throw CDAEError(kNoDSPManager);
        IProcess2* part = process;
        // The reverse of the order in CreateProcess.
        manager->DeactivateProcess(part);
        manager->UnregisterProcess(part);
        // Deletes the object only if its use count is 0 by now; with another process still on it,
        // it stays.
        if (connection != nullptr)
            ReleaseConnection(connection);
    }
    return CProcessType::DeleteProcess(inst);
}

bool CDSPProcessType::IsConnectionFree(CDSP* connection)
{
    return connection->GetUseCount() == 0;
}

int32_t CDSPProcessType::ReleaseConnection(CDSP* connection)
{
    if (connection == nullptr || connection->GetUseCount() != 0)
        return 0;
    // Both are copied out because the object is gone by the time FreeDSP needs them.
    SDSPRecord* dsp = connection->GetDSPObject();
    const PIPointerWord owner = connection->GetOwnerValue();
    const int32_t answer = m_group != nullptr ? m_group->OnDeleteDSPProcess(connection) : 0;
    RemoveFrom(m_dspProcesses, connection);
    {
        // Out of the list it belongs to this call: deleted even when detaching throws.
        std::unique_ptr<CDSP> deleting(connection);
        connection->Detach();
    }
    // Comes after the object has detached, so the host does not get the DSP back while the object
    // is still attached to it. The answer returned is the hook's, not this one's.
    FreeDSP(dsp, owner, dsp);
    return answer;
}

int32_t CDSPProcessType::FindOrCreateConnection(CDSP** connection)
{
    *connection = nullptr;
    if (m_dspProcesses != nullptr)
    {
        for (CDSP* candidate : *m_dspProcesses)
        {
            SDSPRecord* dsp = candidate->GetDSPObject();
            // AcceptsCard answers false in this class, so a listed object is reused here only for
            // a type that overrides it.
            if (AcceptsCard(dsp) && HasRoomForInput(dsp))
            {
                *connection = candidate;
                return 0;
            }
        }
    }
    // Neither word is handed on: a new object keeps its DSP and owner value itself, and
    // ReleaseConnection reads them from there.
    PIPointerWord dsp = 0;
    PIPointerWord value = 0;
    return AllocateDSPProcess(&dsp, connection, &value);
}

void CDSPProcessType::SetGroup(CDSPProcessGroup* group)
{
    m_group = group;
    CProcessType::SetGroup(group);
}

void CDSPProcessType::SetGroup(CProcessGroup* group)
{
    // Null for a group that is not a DSP group. The methods that need the DSP group then throw or
    // answer a neutral value.
    m_group = dynamic_cast<CDSPProcessGroup*>(group);
    CProcessType::SetGroup(group);
}

void CDSPProcessType::SetUsedDSPList(DSPList* list)
{
    m_usedDSPs = list;
}

void CDSPProcessType::SetAcquiredDSPList(DSPList* list)
{
    m_acquiredDSPs = list;
}

void CDSPProcessType::SetDSPProcessList(DSPProcessList* list)
{
    m_dspProcesses = list;
}

void CDSPProcessType::GetUsage(int16_t* a, int16_t* b, SDSPRecord*)
{
    *a = 0;
    *b = 0;
}

void CDSPProcessType::GetChannelDefaults(int32_t* a, int32_t* b, int32_t* c, int32_t* d)
{
    *a = 1;
    *b = 1;
    *c = 0;
    *d = 0;
}

// Numbers the processes within runs of neighbours that share a client value: A, A, B, A gives 1,
// 2, 1, 1. A process that is not a DSP process takes a number too but does not store it.
void CDSPProcessType::RenumberProcesses()
{
    int16_t number = 0;
    PIPointerWord previous = 0;
    bool first = true;
    for (CProcess* process : GetProcesses())
    {
        const PIPointerWord dsp = process->GetClientValue2();
        number = (!first && dsp == previous) ? static_cast<int16_t>(number + 1) : 1;
        previous = dsp;
        first = false;
        if (auto* dspProcess = dynamic_cast<CDSPProcess*>(process))
            dspProcess->SetPortNumber(number);
    }
}

int32_t CDSPProcessType::HandleTypeCall26(int32_t)
{
    return 0;
}

int32_t CDSPProcessType::GetPreferredCard()
{
    int32_t answer = 0;
    uint32_t words[10] = {};
    // The answer code is not looked at: if the host writes nothing, the preferred card is 0. The
    // ten words only give the request its buffer.
    HostRequest136(IsAnyDSPDSP321() ? kPreferredCardKeyDSP321 : kPreferredCardKey, &answer, 10, words);
    return answer;
}

int32_t CDSPProcessType::InstantiateProcess(int32_t* inst)
{
    CDSPProcess* process = NewProcess();
    if (process == nullptr)
        return kDAEErrMissingObject;
    // The lowest free number from 1 up: with 1, 2 and 4 taken the new process gets 3.
    int16_t number = 1;
    while (FindProcess(number) != nullptr)
        ++number;
    AddProcess(process);
    *inst = number;
    try
    {
        // Type, index and instance number are set before Initialize, so the process can rely on
        // them there; the sample rate follows only afterwards.
        process->SetProcessType(this);
        process->SetDSPType(this);
        int16_t index = 0;
        GetTypeIndex(&index);
        process->SetTypeIndex(index);
        process->SetInstanceID(number);
        process->Initialize();
        process->SetSampleRate(GetSampleRate());
        process->HostRequest125(GetHostRequest125Value());
    }
    catch (...)
    {
        process->HostRequest144();
        // Already listed at this point, so a process that failed half-way has to be taken out
        // again.
        RemoveProcess(process);
        throw;
    }
    return 0;
}

int32_t CDSPProcessType::AllocateDSPProcess(PIPointerWord* dsp, CDSP** connection, PIPointerWord* value)
{
    *dsp = 0;
    *connection = nullptr;
    *value = 0;
    int32_t a = 0, b = 0, c = 0, d = 0;
    GetChannelDefaults(&a, &b, &c, &d);
    if (m_group == nullptr)
        throw CDAEError(kNoGroupOrList);
    const int32_t answer = m_group->HostCallbackRequest10(dsp, value, static_cast<int16_t>(a), static_cast<int16_t>(b),
        static_cast<int16_t>(c), static_cast<int16_t>(d));
    // Three failures are told apart: no group throws, a refusal passes on the host's code, and
    // success without a DSP answers -7077.
    if (answer != 0)
        return answer;
    if (*dsp == 0)
        return kNoDSPFromHost;
    // A failure there gives the DSP back to the host itself; giving it back here too would return
    // it twice.
    return CreateConnectionOnDSP(AsDSP(*dsp), connection);
}

int32_t CDSPProcessType::CreateConnectionOnDSP(SDSPRecord* dsp, CDSP** connection)
{
    if (m_group == nullptr)
        throw CDAEError(kNoGroupOrList);
    if (m_dspProcesses != nullptr)
    {
        // One object serves a DSP: if the host hands out a DSP that already has one, that object
        // is shared and the used list is not touched.
        for (CDSP* candidate : *m_dspProcesses)
        {
            if (candidate->GetDSPObject() == dsp)
            {
                *connection = candidate;
                return 0;
            }
        }
    }
    if (m_usedDSPs != nullptr)
        m_usedDSPs->push_back(dsp);
    // Declared outside the try because the clean-up passes it to the host; it is still 0 if the
    // driver request itself fails.
    int32_t driver = 0;
    CDSP* made = nullptr;
    try
    {
        int32_t driverType = 0;
        ThrowIfError(static_cast<int16_t>(DSPGetDriverType(dsp, &driverType)));
        ThrowIfError(static_cast<int16_t>(m_group->HostDSPRequest3(driverType, &driver)));
        ThrowIfError(static_cast<int16_t>(m_group->CreateDSPProcess(dsp, &made, AsWord(dsp), driver)));
        ThrowIfError(static_cast<int16_t>(PrepareDSPProcess(dsp, made)));
        if (const int32_t mode = GetDSPMode(); mode != 0)
        {
            // Mode 2 starts both values at -1024, any other mode except 0 at -1. They go to the
            // host by address, and the shell gets what they hold after the request.
            int32_t x = mode == 2 ? -1024 : -1;
            int32_t y = x;
            ThrowIfError(static_cast<int16_t>(m_group->HostCallbackRequest12(AsWord(dsp), driver,
                reinterpret_cast<PIPointerWord>(&x), reinterpret_cast<PIPointerWord>(&y))));
            made->SetShellAddresses(x, y);
        }
        int32_t property = 0;
        GetTypeProperty(kShellValueProperty, &property);
        if (property != 0)
        {
            // Property 1 starts from -1024, any other non-zero value from 0. The request's answer
            // is ignored, so a refusal does not undo the object.
            int32_t word = property == 1 ? -1024 : 0;
            (void)m_group->HostDSPRequest1(AsWord(dsp), driver, reinterpret_cast<PIPointerWord>(&word));
            made->SetShellValue7(word);
        }
        *connection = made;
        return 0;
    }
    catch (...)
    {
        RemoveFrom(m_usedDSPs, dsp);
        // Null when CreateDSPProcess itself failed, as it has then deleted its object and cleared
        // the pointer. Only a failure in a later step leaves an object to undo here.
        if (made != nullptr)
        {
            RemoveFrom(m_dspProcesses, made);
            made->Detach();
            m_group->OnDeleteDSPProcess(made);
            delete made;
            *connection = nullptr;
        }
        // Gives back the DSP that AllocateDSPProcess got from the host, whichever step failed.
        m_group->HostCallbackRequest11(AsWord(dsp), driver);
        throw;
    }
}

int32_t CDSPProcessType::ChooseDSP(PIPointerWord* dsp)
{
    if (m_group == nullptr)
        throw CDAEError(kNoGroupOrList);
    const int32_t answer = m_group->AcquireDSP(dsp);
    if (answer != 0)
        return answer;
    if (*dsp == 0)
        return kNoDSPFromHost;
    try
    {
        // Tested inside the try although the DSP is already acquired, so that a missing list also
        // returns it to the manager.
        if (m_acquiredDSPs == nullptr)
            throw CDAEError(kNoGroupOrList);
        m_acquiredDSPs->push_back(AsDSP(*dsp));
    }
    catch (...)
    {
        m_group->ReturnDSP(AsDSP(*dsp));
        RemoveFrom(m_acquiredDSPs, AsDSP(*dsp));
        throw;
    }
    return 0;
}

bool CDSPProcessType::AcceptsCard(SDSPRecord*)
{
    return false;
}

bool CDSPProcessType::HasRoomOnDSP(SDSPRecord* dsp)
{
    if (m_group == nullptr)
        return false;
    // Counts the outputs this type would add, then those of the processes already on the DSP. With
    // the group's default capacity of 1, a one-output type fits on an empty DSP (1 >= 1) but not
    // beside another one-output process (1 >= 2).
    int32_t outputs = GetTypeOutputChannels();
    for (CProcessType* type : m_group->GetProcessTypes())
    {
        for (CProcess* process : type->GetProcesses())
        {
            auto* dspProcess = dynamic_cast<CDSPProcess*>(process);
            if (dspProcess != nullptr && dspProcess->GetEngineValue() == AsWord(dsp))
                outputs += process->GetOutputCount();
        }
    }
    return m_group->GetDSPOutputCapacity(dsp) >= outputs;
}

bool CDSPProcessType::HasRoomForInput(SDSPRecord* dsp)
{
    if (m_group == nullptr)
        return false;
    const int32_t capacity = m_group->GetDSPCapacity(dsp);
    int16_t a = 0, b = 0, x = 0, y = 0;
    m_group->SumDSPUsage(&a, &b, dsp);
    GetExtraUsage(&x, &y, dsp);
    // Room means strictly below capacity: usage 99 of 100 passes, 100 of 100 does not. A capacity
    // of 0, as at sample rate 0, leaves no room unless an override reports negative usage.
    return a + b + x + y < capacity;
}

bool CDSPProcessType::HasRoomForOutput(SDSPRecord* dsp)
{
    return HasRoomForInput(dsp);
}

void CDSPProcessType::GetExtraUsage(int16_t* a, int16_t* b, SDSPRecord*)
{
    *a = 0;
    *b = 0;
}

// A concrete type has to override this; with null, InstantiateProcess answers
// kDAEErrMissingObject.
CDSPProcess* CDSPProcessType::NewProcess()
{
    return nullptr;
}

// An override must answer the same for as long as an object exists: a mode other than 0 sends
// request 12 when the object is made and request 14 when its DSP is freed.
int32_t CDSPProcessType::GetDSPMode()
{
    return 0;
}

int32_t CDSPProcessType::FreeDSP(SDSPRecord* dsp, PIPointerWord value, SDSPRecord* clientDSP)
{
    if (m_group == nullptr)
        return 0;
    if (GetDSPMode() != 0)
    {
        // A refusal here or in the next request ends the call early, with the DSP still in the
        // used list and its client value unchanged.
        if (const int32_t answer = m_group->HostCallbackRequest14(AsWord(dsp), value))
            return answer;
    }
    int32_t property = 0;
    GetTypeProperty(kShellValueProperty, &property);
    if (property != 0)
    {
        if (const int32_t answer = m_group->HostDSPRequest2(AsWord(dsp), value))
            return answer;
    }
    // Unlike the two requests before it, a failure here does not stop the clean-up: the client
    // value is cleared, the DSP leaves the used list, and the code is returned.
    const int32_t answer = m_group->HostCallbackRequest11(AsWord(dsp), value);
    if (clientDSP != nullptr)
        DSPSetClientValue(clientDSP, 0);
    RemoveFrom(m_usedDSPs, clientDSP);
    return answer;
}

int32_t CDSPProcessType::ReleaseDSP(SDSPRecord* dsp)
{
    if (m_group == nullptr)
        return 0;
    // If the manager refuses, the DSP stays in the acquired list and FindDSPWithRoom can still
    // offer it.
    if (const int32_t answer = m_group->ReturnDSP(dsp))
        return answer;
    RemoveFrom(m_acquiredDSPs, dsp);
    return 0;
}

// Runs once the code is loaded and before the shell values are set. An error answered by an
// override is thrown by CreateConnectionOnDSP, which then undoes the object.
int32_t CDSPProcessType::PrepareDSPProcess(SDSPRecord*, CDSP*)
{
    return 0;
}
