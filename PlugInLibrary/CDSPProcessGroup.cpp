/*
 * Keeps the DSPs and DSP-card objects that the process types of one group share, and answers
 * group-wide questions about load, room and use. Initialize makes the lists and lends them to the
 * DSP types as plain pointers, so the lists have to outlive the types. A type asks for a new
 * object through CreateDSPProcess, which enters it in the shared list; it stays there until a type
 * releases it, DeleteProcess finds it unused or Terminate clears what is left. The load and usage
 * figures are not stored but worked out on each call by walking the types.
 */
#include "PlugInLibrary/CDSPProcessGroup.h"

#include "PlugInLibrary/CDAEError.h"
#include "PlugInLibrary/CDSP.h"
#include "PlugInLibrary/CDSPProcess.h"
#include "PlugInLibrary/DSPCardAccess.h"
#include "PlugInLibrary/HostCallbackRequests.h"
#include "PlugInLibrary/HostFrameworks.h"
#include "PlugInLibrary/InterfaceGuards.h"
#include "PlugInLibrary/LibraryState.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
constexpr size_t kCyclesOffset = 68;
constexpr int32_t kConnectionInUse = -7150;
constexpr int16_t kNameKey = 1;
constexpr int16_t kLoadKey = 4;
constexpr int32_t kGroupNameLength = 16;
} // namespace

CDSPProcessGroup::CDSPProcessGroup() = default;

CDSPProcessGroup::~CDSPProcessGroup()
{
    // From a destructor the call runs this class's Terminate even if a derived class overrides it,
    // since the derived part is already gone.
    Terminate();
}

// Processes that are not DSP processes are visited too, so a visitor has to cast and test. A
// visitor cannot end the walk early.
template <typename Visit>
void CDSPProcessGroup::ForEachProcess(Visit visit)
{
    for (CProcessType* type : GetProcessTypes())
    {
        for (CProcess* process : type->GetProcesses())
            visit(*process);
    }
}

int32_t CDSPProcessGroup::QueryInterface(const SHostGUID& interfaceId, void** object)
{
    // The cast matters because the pointer leaves as void*: the class has several bases, and the
    // caller needs the address of the IProcessGroup part.
    if (DOA::IsSameInterface(interfaceId, kPIProcessGroupId))
        return HandOut(static_cast<IProcessGroup*>(this), object);
    return DOA::CUnknown::QueryInterface(interfaceId, object);
}

uint32_t CDSPProcessGroup::AddRef()
{
    return DOA::CUnknown::AddRef();
}

uint32_t CDSPProcessGroup::Release()
{
    return DOA::CUnknown::Release();
}

int32_t CDSPProcessGroup::HostRequest35(int32_t* result, char** text)
{
    return AnswerUnexpectedOnThrow([&] { return CProcessGroup::HostRequest35(result, text); });
}

int32_t CDSPProcessGroup::HostRequest136(int16_t key, int32_t* result1, int32_t count, uint32_t* result2)
{
    return AnswerUnexpectedOnThrow([&] { return CProcessGroup::HostRequest136(key, result1, count, result2); });
}

// Frees the lists alone; the CDSP objects they point to are not deleted with them, so Terminate
// deletes those first.
void CDSPProcessGroup::FreeLists()
{
    m_usedDSPs.reset();
    m_acquiredDSPs.reset();
    m_dspProcesses.reset();
}

int32_t CDSPProcessGroup::Initialize()
{
    try
    {
        m_dspProcesses = std::make_unique<DSPProcessList>();
        m_usedDSPs = std::make_unique<DSPList>();
        m_acquiredDSPs = std::make_unique<DSPList>();
        ThrowIfError(static_cast<int16_t>(LoadDSPManagerFramework()));
        // An answer other than 0 is not thrown: the lists stay, still go to the types that exist,
        // and the caller gets the answer.
        const int32_t answer = CProcessGroup::Initialize();
        for (CProcessType* type : GetProcessTypes())
        {
            if (auto* dspType = dynamic_cast<CDSPProcessType*>(type))
            {
                dspType->SetUsedDSPList(m_usedDSPs.get());
                dspType->SetAcquiredDSPList(m_acquiredDSPs.get());
                dspType->SetDSPProcessList(m_dspProcesses.get());
                dspType->SetGroup(this);
            }
        }
        return answer;
    }
    catch (...)
    {
        FreeLists();
        throw;
    }
}

void CDSPProcessGroup::Terminate()
{
    // The processes let go of the objects they use before the objects go.
    DeleteProcessTypes();
    // The list is null after a failed Initialize or an earlier Terminate.
    if (m_dspProcesses != nullptr)
    {
        // Objects still listed belong to no process any more: they are detached and deleted.
        for (CDSP* connection : *m_dspProcesses)
        {
            // Terminate also runs from the destructor: a DSP that refuses its first shell must not
            // end the process, and the objects after it still go.
            try
            {
                connection->Detach();
            }
            catch (...)
            {
            }
            // Outside the try, so the object goes whether or not Detach threw. The list holds dead
            // pointers from here until FreeLists drops it.
            delete connection;
        }
    }
    FreeLists();
}

int32_t CDSPProcessGroup::DeleteProcess(uint32_t type, int32_t inst)
{
    if (const int32_t answer = CProcessGroup::DeleteProcess(type, inst))
        return answer;
    if (m_dspProcesses == nullptr)
        return 0;
    // Collected first and deleted afterwards, because erasing from the list would upset the loop
    // that walks it.
    std::vector<CDSP*> unused;
    for (CDSP* connection : *m_dspProcesses)
    {
        // A negative count ends the call before any object is deleted, though the process itself
        // has been dealt with by now.
        if (connection->GetUseCount() < 0)
            return kConnectionInUse;
        if (connection->GetUseCount() == 0)
            unused.push_back(connection);
    }
    int32_t answer = 0;
    for (CDSP* connection : unused)
    {
        m_dspProcesses->erase(std::find(m_dspProcesses->begin(), m_dspProcesses->end(), connection));
        // Out of the list it belongs to this call: deleted even when detaching throws.
        std::unique_ptr<CDSP> deleting(connection);
        connection->Detach();
        // The hook gets the object already detached here, while CDSPProcessType::ReleaseConnection
        // calls it before detaching; an override has to cope with both.
        answer = OnDeleteDSPProcess(connection);
    }
    return answer;
}

int32_t CDSPProcessGroup::SpareOperation8(SDSPRecord* dsp, int16_t key, int16_t* out)
{
    if (key == kNameKey)
    {
        // For this key the caller's pointer must lead to 16 bytes, not to the single 16-bit value
        // that the load key writes.
        GetGroupTypeName(reinterpret_cast<char*>(out), kGroupNameLength);
        return 0;
    }
    if (key == kLoadKey)
    {
        *out = GetDSPLoad(dsp);
        return 0;
    }
    return -1;
}

int16_t CDSPProcessGroup::GetDSPCapacity(SDSPRecord* dsp)
{
    // Zeroed first: if the call leaves the record untouched, the cycle figure reads as 0 and so
    // does the capacity.
    unsigned char info[kDSPInfoRecordSize] = {};
    DSPGetInfoRecord(dsp, info);
    int32_t cycles = 0;
    std::memcpy(&cycles, info + kCyclesOffset, sizeof cycles);
    const int32_t rate = GetSampleRate();
    if (rate == 0)
        return 0;
    // With 80,000,000 cycles at 48,000 Hz this gives 40,000,000 / 48,000 = 833, the fraction
    // dropped.
    return static_cast<int16_t>(cycles / 2 / rate);
}

void CDSPProcessGroup::SumDSPUsage(int16_t* a, int16_t* b, SDSPRecord* dsp)
{
    int32_t sumA = 0, sumB = 0;
    for (CProcessType* type : GetProcessTypes())
    {
        if (auto* dspType = dynamic_cast<CDSPProcessType*>(type))
        {
            int16_t usageA = 0, usageB = 0;
            dspType->GetUsage(&usageA, &usageB, dsp);
            sumA += usageA;
            sumB += usageB;
        }
    }
    *a = static_cast<int16_t>(sumA);
    *b = static_cast<int16_t>(sumB);
}

int16_t CDSPProcessGroup::GetCodeResourceIDForCard(int16_t)
{
    return 0;
}

// Looks at the card type alone; a group whose code also depends on the core type or the DSP
// overrides this one instead of GetCodeResourceIDForCard.
int16_t CDSPProcessGroup::GetCodeResourceID(int16_t cardType, uint32_t, SDSPRecord*)
{
    return GetCodeResourceIDForCard(cardType);
}

CDSP* CDSPProcessGroup::NewDSPProcess(int16_t, uint32_t, SDSPRecord* dsp)
{
    return GetNewCProcessDSP(dsp);
}

int32_t CDSPProcessGroup::CreateDSPProcess(SDSPRecord* dsp, CDSP** connection, PIPointerWord a, PIPointerWord b)
{
    *connection = nullptr;
    int16_t cardType = 0;
    uint32_t coreType = 0;
    DSPGetCardType(dsp, &cardType);
    DSPGetCoreType(dsp, &coreType);
    const int16_t id = GetCodeResourceID(cardType, coreType, dsp);
    CDSP* made = NewDSPProcess(cardType, coreType, dsp);
    if (made == nullptr || m_dspProcesses == nullptr)
    {
        delete made;
        throw CDAEError(kDAEErrMissingObject);
    }
    bool attached = false;
    try
    {
        // Listed before it is attached, so a failing push_back leaves nothing to detach.
        m_dspProcesses->push_back(made);
        made->Attach(dsp);
        attached = true;
        made->SetOwnerValue(b);
        // Needs the shell, so it comes after Attach.
        ThrowIfError(static_cast<int16_t>(AllocateDSPResources(a, b, reinterpret_cast<PIPointerWord>(made->GetShell()))));
        made->LoadCode(GetLibraryBundle(), id);
        *connection = made;
        return 0;
    }
    catch (...)
    {
        if (attached)
            made->Detach();
        // The DSP itself is not given back here; CDSPProcessType::CreateConnectionOnDSP does that
        // when the exception reaches it.
        m_dspProcesses->erase(std::remove(m_dspProcesses->begin(), m_dspProcesses->end(), made), m_dspProcesses->end());
        delete made;
        *connection = nullptr;
        throw;
    }
}

int32_t CDSPProcessGroup::AllocateDSPResources(PIPointerWord a, PIPointerWord b, PIPointerWord c)
{
    const SPIRequest13Record record{a, b, c};
    return SendHostRequest(GetHostCallback(), kPIHostRequest13, &record, sizeof record, false);
}

int16_t CDSPProcessGroup::GetDSPLoad(SDSPRecord* dsp)
{
    double sum = 0;
    ForEachProcess([&](CProcess& process) {
        auto* dspProcess = dynamic_cast<CDSPProcess*>(&process);
        if (dspProcess != nullptr && dspProcess->GetConnectionValue() == reinterpret_cast<PIPointerWord>(dsp))
            sum += dspProcess->GetDSPLoad();
    });
    // Tested before the conversion, which also keeps the sum within 16 bits: 250 answers 100, 12.5
    // answers 13.
    if (sum > 100)
        return 100;
    return static_cast<int16_t>(std::floor(sum + 0.5));
}

int32_t CDSPProcessGroup::AcquireDSP(PIPointerWord* dsp)
{
    *dsp = 0;
    IDSPManager* manager = GetDSPManagerInterface();
    // Success without a DSP: callers have to test the word as well, as ChooseDSP does.
    if (manager == nullptr)
        return 0;
    SDSPRecord* acquired = nullptr;
    const int32_t answer = manager->AcquireDSP(static_cast<IProcessGroup*>(this), &acquired);
    *dsp = reinterpret_cast<PIPointerWord>(acquired);
    return answer;
}

int32_t CDSPProcessGroup::ReturnDSP(SDSPRecord* dsp)
{
    IDSPManager* manager = GetDSPManagerInterface();
    return manager != nullptr ? manager->ReturnDSP(dsp) : 0;
}

bool CDSPProcessGroup::IsDSPInUse(PIPointerWord value)
{
    bool used = false;
    ForEachProcess([&](CProcess& process) {
        auto* dspProcess = dynamic_cast<CDSPProcess*>(&process);
        // Compares the engine value, whereas GetDSPLoad matches on the connection value.
        used = used || (dspProcess != nullptr && dspProcess->GetEngineValue() == value);
    });
    return used;
}

int32_t CDSPProcessGroup::OnDeleteDSPProcess(CDSP*)
{
    return 0;
}

int32_t CDSPProcessGroup::GetDSPOutputCapacity(SDSPRecord*)
{
    return 1;
}
