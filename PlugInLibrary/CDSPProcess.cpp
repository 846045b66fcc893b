/*
 * Connects a plug-in process to the engine and to the CDSP object it runs on. ConnectToEngine
 * records the connection, reactivates listeners and then talkers if the engine moves connections,
 * and sets the connected flag last; Disconnect works in the opposite order. Both bracket the moves
 * with FicPrepareForConnections and turn exceptions into result codes. Each connection holds one
 * use of the CDSP, counted in SetConnection and given back there or in Terminate. The free
 * functions and SConversantInfoFromCDSPProcess describe the process to the engine by its type ids,
 * instance and ports.
 */
#include "PlugInLibrary/CDSPProcess.h"

#include "PlugInLibrary/CDAEError.h"
#include "PlugInLibrary/CDSP.h"
#include "PlugInLibrary/CDSPProcessType.h"
#include "PlugInLibrary/CProcessGroup.h"
#include "PlugInLibrary/ConversantConnections.h"
#include "PlugInLibrary/HostFrameworks.h"
#include "PlugInLibrary/InterfaceGuards.h"
#include "PlugInLibrary/LibraryState.h"

#include <cstring>

namespace
{
constexpr uint32_t kMovesConnections = 0x636D7663; // 'cmvc'
constexpr uint32_t kPrecision = 0x70726563;        // 'prec'
constexpr uint32_t kMixerManufacturer = 0x486D6B72; // 'Hmkr'
constexpr uint32_t kMixerProduct = 0x4D697872;      // 'Mixr'
constexpr uint32_t kMIDIClientManufacturer = 0x58585858; // 'XXXX'
constexpr int32_t kMixerSpecWord = static_cast<int32_t>(0x87654321u);
constexpr int32_t kExtraInputProperty = 5;

using PrecisionFunction = int16_t (*)();

// Asked anew on each call. A failed query and a value of 0 both mean no, and connecting then skips
// the listener and talker steps.
bool EngineMovesConnections()
{
    PIPointerWord value = 0;
    return FicGestalt(kMovesConnections, &value) == 0 && value != 0;
}

} // namespace

// Without a current process group the three ids stay 0 and the spec is still created from them.
void FillPlugInSpec(SFicPlugInSpec* spec, int16_t typeIndex, int32_t instance)
{
    std::memset(spec, 0, sizeof *spec);
    uint32_t manufacturer = 0, product = 0, type = 0;
    if (CProcessGroupInterface* group = GetCurrentProcessGroup())
        group->GetProcessTypeIDs(typeIndex, &manufacturer, &product, &type);
    spec->words[8] = static_cast<int32_t>(manufacturer);
    spec->words[9] = static_cast<int32_t>(product);
    spec->words[10] = static_cast<int32_t>(type);
    // Word 12 is used twice: the mixer's marker has to be there while FicCreatePlugInSpec runs,
    // and the instance number replaces it afterwards. Storing the instance earlier would overwrite
    // the marker.
    if (manufacturer == kMixerManufacturer && product == kMixerProduct)
        spec->words[12] = kMixerSpecWord;
    FicCreatePlugInSpec(manufacturer, product, type, spec);
    spec->words[12] = instance;
}

// Takes a snapshot of counts and ports, but keeps a plain pointer to the process, which must
// outlive it. The spec is filled first because the group is asked about the extra input by the
// type id in word 10.
SConversantInfoFromCDSPProcess::SConversantInfoFromCDSPProcess(CDSPProcess& described)
    : SConversantInfo()
    , process(&described)
{
    FillPlugInSpec(&spec, static_cast<int16_t>(described.GetTypeIndex()), described.GetInstanceID());
    inputCount = described.GetInputCount();
    firstInputPort = described.GetFirstInputPort();
    outputCount = described.GetOutputCount();
    firstOutputPort = described.GetFirstOutputPort();
    int32_t extra = 0;
    if (CProcessGroupInterface* group = GetCurrentProcessGroup())
    {
        if (group->HostRequest93(static_cast<uint32_t>(spec.words[10]), kExtraInputProperty, &extra) != 0)
            extra = 0;
    }
    // A port of 3 gives a flag of 1 and port 3; 0 gives 0 and 0; a negative answer such as -1 also
    // gives 0 and 0. A failed request has already been turned into 0.
    hasExtraInput = extra >= 1 ? 1 : 0;
    extraInputPort = extra < 0 ? 0 : extra;
    api = GetConnectionsAPI();
}

bool SConversantInfoFromCDSPProcess::IsInputConnected(int32_t port)
{
    // Starts at 0, so a query that stores nothing counts as not connected. Unlike the counts, this
    // is asked of the process at the time of the call.
    uint8_t connected = 0;
    process->IsInputConnected(port, &connected);
    return connected != 0;
}

// The placeholder id in word 8 survives only when there is no process, as FillPlugInSpec clears
// the whole spec before writing the real ids.
int32_t RegisterDirectMIDIClient(int32_t version, CDSPProcess* process, SDirectMIDIClientTable* table)
{
    SFicPlugInSpec spec{};
    spec.words[8] = static_cast<int32_t>(kMIDIClientManufacturer);
    if (process != nullptr)
        FillPlugInSpec(&spec, static_cast<int16_t>(process->GetTypeIndex()), process->GetInstanceID());
    return FicRegisterDirectMIDIClient(version, table, &spec);
}

int32_t UnRegisterDirectMIDIClient(SDirectMIDIClientTable* table)
{
    return FicUnRegisterDirectMIDIClient(table);
}

CDSPProcess::CDSPProcess() = default;

CDSPProcess::~CDSPProcess() = default;

// Both process ids lead to the same IProcess2 pointer. The cast selects that base explicitly,
// because the address goes out as a void pointer and would not be adjusted later.
int32_t CDSPProcess::QueryInterface(const SHostGUID& interfaceId, void** object)
{
    if (DOA::IsSameInterface(interfaceId, kPIProcessId) || DOA::IsSameInterface(interfaceId, kPIProcess2Id))
        return HandOut(static_cast<IProcess2*>(this), object);
    return DOA::CUnknown::QueryInterface(interfaceId, object);
}

uint32_t CDSPProcess::AddRef()
{
    return DOA::CUnknown::AddRef();
}

uint32_t CDSPProcess::Release()
{
    return DOA::CUnknown::Release();
}

void* CDSPProcess::GetDSPType()
{
    return m_dspType;
}

SPIConnectionObject* CDSPProcess::GetConnectionObject()
{
    return m_connection;
}

// The cast is unchecked, so the engine must pass an object that really is a CDSP; null stays null
// and is handled in ConnectToEngine.
int32_t CDSPProcess::Connect(SPIConnectionObject* connection)
{
    return AnswerWithHostCode([&] { return ConnectToEngine(static_cast<CDSP*>(connection)); });
}

// Follows the flag set at the end of ConnectToEngine and not m_connection, which is filled in
// earlier, before the listeners and talkers are reactivated.
int32_t CDSPProcess::IsConnected()
{
    return IsEngineConnected() ? 1 : 0;
}

int32_t CDSPProcess::HandleIProcess2Call8()
{
    return 0;
}

int32_t CDSPProcess::PassToType(int32_t value)
{
    return m_dspType != nullptr ? m_dspType->HandleTypeCall26(value) : 0;
}

int32_t CDSPProcess::GetTypePreferredCard()
{
    return m_dspType != nullptr ? m_dspType->GetPreferredCard() : 0;
}

int32_t CDSPProcess::ClearEngineValue()
{
    m_engineValue = 0;
    return 0;
}

int32_t CDSPProcess::SetEngineValue(PIPointerWord value)
{
    m_engineValue = value;
    return 0;
}

PIPointerWord CDSPProcess::GetConnectionValue()
{
    return m_connectionValue;
}

PIPointerWord CDSPProcess::GetEngineValue()
{
    return m_engineValue;
}

// The engine's answer is the address of a function taking no arguments, which is called here for
// the actual number. If the engine has no such entry, the result is 0.
int32_t CDSPProcess::GetPrecision()
{
    PIPointerWord function = 0;
    if (FicGestalt(kPrecision, &function) != 0 || function == 0)
        return 0;
    return reinterpret_cast<PrecisionFunction>(function)();
}

// Gives the use back directly rather than through SetConnection, because the count left is needed.
// With two processes on one object, the first leaves 1 and the shell alone; the second reaches 0
// and initialises the shell.
void CDSPProcess::Terminate()
{
    if (m_connection != nullptr)
    {
        if (m_connection->DecrementUseCount() == 0)
            m_connection->SInitShell();
        m_connection = nullptr;
    }
    CProcess::Terminate();
}

int32_t CDSPProcess::GetACFUnknown(IACFUnknown** unknown)
{
    IProcess2* part = this;
    // The reference is taken for the caller, who has to release it.
    AddRef();
    *unknown = part;
    return 0;
}

// Without a connection the call has no effect and still answers 0. The result of the CDSP's
// routing is not passed on, here or in the three methods below.
int32_t CDSPProcess::ConnectInput(int32_t port, int32_t value)
{
    if (m_connection != nullptr)
        m_connection->SetInputRouting(static_cast<int16_t>(GetTypeIndex()), m_portNumber, port, value);
    return 0;
}

int32_t CDSPProcess::ConnectOutput(int32_t port, int32_t value)
{
    if (m_connection != nullptr)
        m_connection->SetOutputRouting(static_cast<int16_t>(GetTypeIndex()), m_portNumber, port, value);
    return 0;
}

int32_t CDSPProcess::DisconnectInput(int32_t port)
{
    if (m_connection != nullptr)
        m_connection->SetInputRoutingDefault(static_cast<int16_t>(GetTypeIndex()), m_portNumber, port);
    return 0;
}

int32_t CDSPProcess::DisconnectOutput(int32_t port)
{
    if (m_connection != nullptr)
        m_connection->SetOutputRoutingDefault(static_cast<int16_t>(GetTypeIndex()), m_portNumber, port);
    return 0;
}

int32_t CDSPProcess::GetDSPLoadPercent()
{
    return 100;
}

// The same percentage as a double, so full load is 100.0 and not 1.0.
double CDSPProcess::GetDSPLoad()
{
    return GetDSPLoadPercent();
}

// Undoes the first steps of ConnectToEngine. The client values are cleared before the type
// renumbers its processes, and SetConnection with null gives back the use.
void CDSPProcess::DropConnection()
{
    SetClientValue1(0);
    SetClientValue2(0);
    if (m_dspType != nullptr)
        m_dspType->RenumberProcesses();
    SetConnection(0, nullptr);
}

// True tells the caller that this call opened the preparation and the caller must close it; false
// means it was already open and belongs to someone else. The answer is written only on a failure
// that does not throw, so callers set it to 0 first.
bool CDSPProcess::OpenPreparation(bool throwOnFailure, int32_t* answer)
{
    if (FicPrepareForConnectionsStatus(nullptr) != 0)
        return false;
    const int32_t result = FicPrepareForConnections(nullptr, 1);
    if (result != 0)
    {
        if (throwOnFailure)
            throw CDAEError(result);
        *answer = result;
    }
    return true;
}

// A null connection is accepted and stands for zero client values. Listeners come back before
// talkers, so if the talkers fail the listeners are switched off again before the connection is
// dropped.
int32_t CDSPProcess::ConnectToEngine(CDSP* connection)
{
    bool opened = false;
    try
    {
        SDSPRecord* dsp = connection != nullptr ? connection->GetDSPObject() : nullptr;
        SetClientValue1(connection != nullptr ? connection->GetOwnerValue() : 0);
        SetClientValue2(reinterpret_cast<PIPointerWord>(dsp));
        if (m_dspType != nullptr)
            m_dspType->RenumberProcesses();
        SetConnection(reinterpret_cast<PIPointerWord>(dsp), connection);
        if (EngineMovesConnections())
        {
            int32_t unused = 0;
            opened = OpenPreparation(true, &unused);
            int32_t result = ReactivateListeners();
            if (result != 0)
            {
                DropConnection();
                throw CDAEError(result);
            }
            result = ReactivateTalkers();
            if (result != 0)
            {
                DeactivateListeners();
                DropConnection();
                throw CDAEError(result);
            }
            if (opened)
            {
                // Cleared before the closing call: if that call reports an error and throws, the
                // handler must not close the preparation a second time.
                opened = false;
                ThrowIfError(static_cast<int16_t>(FicPrepareForConnections(nullptr, 0)));
            }
        }
        SetEngineConnected(true);
        return 0;
    }
    catch (...)
    {
        if (opened)
            FicPrepareForConnections(nullptr, 0);
        return CodeOfCurrentException();
    }
}

// Talkers stop before listeners, and the CDSP is kept until the end so that it is still there
// during those steps.
int32_t CDSPProcess::Disconnect()
{
    bool opened = false;
    // Read outside the try block so that the handler knows whether there are talkers to bring
    // back.
    const bool moves = EngineMovesConnections();
    try
    {
        if (moves)
        {
            int32_t answer = 0;
            opened = OpenPreparation(false, &answer);
            // Nothing has been deactivated at this point, so the process simply stays connected.
            if (answer != 0)
                return answer;
            ThrowIfError(static_cast<int16_t>(DeactivateTalkers()));
            ThrowIfError(static_cast<int16_t>(DeactivateListeners()));
        }
        SetEngineConnected(false);
        if (opened)
        {
            opened = false;
            ThrowIfError(static_cast<int16_t>(FicPrepareForConnections(nullptr, 0)));
        }
        DropConnection();
        return 0;
    }
    catch (...)
    {
        if (moves)
            ReactivateTalkers();
        if (opened)
            FicPrepareForConnections(nullptr, 0);
        return CodeOfCurrentException();
    }
}

// A non-null connection gains one use, and null gives back the use held, so connecting and
// dropping must come in pairs. The decrement has to happen before m_connection is overwritten.
PIPointerWord CDSPProcess::SetConnection(PIPointerWord value, CDSP* connection)
{
    if (connection != nullptr)
        connection->IncrementUseCount();
    else if (m_connection != nullptr)
        m_connection->DecrementUseCount();
    m_connectionValue = value;
    m_connection = connection;
    return value;
}

// This and the next three methods build a new description each time, so the engine sees the
// current counts and ports. The :: reaches the free function that the member's name hides.
int32_t CDSPProcess::DeactivateTalkers()
{
    SConversantInfoFromCDSPProcess info(*this);
    return ::DeactivateTalkers(info);
}

int32_t CDSPProcess::DeactivateListeners()
{
    SConversantInfoFromCDSPProcess info(*this);
    return ::DeactivateListeners(info);
}

int32_t CDSPProcess::ReactivateTalkers()
{
    SConversantInfoFromCDSPProcess info(*this);
    return ::ReactivateTalkers(info);
}

int32_t CDSPProcess::ReactivateListeners()
{
    SConversantInfoFromCDSPProcess info(*this);
    return ::ReactivateListeners(info);
}

// Ports count from 1, not 0; the conversant description takes its first port numbers from this
// method and the next.
int32_t CDSPProcess::GetFirstOutputPort()
{
    return 1;
}

int32_t CDSPProcess::GetFirstInputPort()
{
    return 1;
}
