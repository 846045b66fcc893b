#include "PlugInLibrary/CDAEError.h"
#include "PlugInLibrary/CDSP.h"
#include "PlugInLibrary/CDSPProcess.h"
#include "PlugInLibrary/CDSPProcessGroup.h"
#include "PlugInLibrary/CDSPProcessType.h"
#include "PlugInLibrary/CPlugInView.h"
#include "PlugInLibrary/DSPCardAccess.h"
#include "PlugInLibrary/HostFrameworks.h"
#include "PlugInLibrary/HostSide/CHostCallbackRecorder.h"
#include "PlugInLibrary/HostSide/CHostSession.h"
#include "PlugInLibrary/LibraryState.h"
#include "Platform/HostInterface/StandInFrameworks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
using Platform::HostInterface::CStandInDAE;
using Platform::HostInterface::CStandInDSI;
using Platform::HostInterface::CStandInDSPManager;
using Platform::HostInterface::SFrameworkCall;
using PlugInTest::CHostCallbackRecorder;
using PlugInTest::CHostSession;

constexpr uint32_t kTypeID = 0x73774453; // 'swDS'
// Handed to SetGestalt with 0 and 1 to turn the behaviour on; a test that does not do so runs
// against an engine without it.
constexpr uint32_t kMovesConnections = 0x636D7663; // 'cmvc'
constexpr uint32_t kSharesHardware = 0x66736877;   // 'fshw'

class CTestDSPProcess final : public CDSPProcess
{
public:
    explicit CTestDSPProcess(int16_t outputs)
        : m_outputs(outputs)
    {
    }
    // The comma expression stores the count first and then returns 0 for success; the other
    // channel counts here work the same way.
    int32_t GetNumInputs(int16_t* count) override { return *count = 1, 0; }
    int32_t GetNumOutputs(int16_t* count) override { return *count = m_outputs, 0; }
    CPlugInView* CreateView() override { return new CPlugInView; }
    int32_t HostRequest144() override
    {
        ++failedCalls;
        return 0;
    }
    // Tests set the load directly, so the group's sum can be checked with exact fractions.
    double GetDSPLoad() override { return load; }

    int failedCalls = 0;
    double load = 100;

private:
    int16_t m_outputs;
};

// A DSP type whose processes have one input and `outputs` outputs.
class CTestDSPType final : public CDSPProcessType
{
public:
    explicit CTestDSPType(int16_t outputs)
        : m_outputs(outputs)
    {
    }
    int32_t GetNumInputChannels(int32_t, int16_t* count) override { return *count = 1, 0; }
    int32_t GetNumOutputChannels(int32_t, int16_t* count) override { return *count = m_outputs, 0; }
    CDSPProcess* NewProcess() override { return new CTestDSPProcess(m_outputs); }
    // The number must belong to a listed process: FindProcess gives null for others, and the
    // result is dereferenced here. A process of another class would make the cast throw.
    CTestDSPProcess& Process(int32_t inst) { return dynamic_cast<CTestDSPProcess&>(*FindProcess(inst)); }
    // A failed creation is reported by the EXPECT but does not stop the test, which then goes on
    // with whatever number was left in inst.
    int32_t Create()
    {
        int32_t inst = 0;
        EXPECT_EQ(CreateProcess(&inst), 0);
        return inst;
    }

private:
    int16_t m_outputs;
};

// A DSP-card object that records its life.
class CTestConnection final : public CDSP
{
public:
    explicit CTestConnection(std::vector<std::string>& log)
        : m_log(log)
    {
    }
    ~CTestConnection() override { m_log.push_back("deleted"); }
    // The entry is made before the base class does the real detaching, so the log shows whether an
    // object was detached before it was deleted.
    int32_t Detach() override
    {
        m_log.push_back("detached");
        return CDSP::Detach();
    }
    // The test objects place no code on the DSP.
    int32_t LoadCode(CFBundleRef, int16_t) override { return 0; }

private:
    std::vector<std::string>& m_log;
};

// The group makes test objects where the library would make card objects.
class CTestDSPGroup final : public CDSPProcessGroup
{
public:
    // The objects' log outlives the group, whose base deletes the objects left.
    explicit CTestDSPGroup(std::vector<std::string>& objectLog)
        : log(objectLog)
    {
    }
    void CreateProcessTypes() override
    {
        // Two outputs are what the last test relies on when it looks for a DSP with room. The
        // pointer is kept for the tests, which never delete the type.
        AddProcessType(type = new CTestDSPType(2));
    }
    int32_t GetProcessTypeIDs(int32_t, uint32_t* m, uint32_t* p, uint32_t* t) override
    {
        *m = 0x54737400;
        *p = 0x50726400;
        *t = kTypeID;
        return 0;
    }
    int32_t GetGroupTypeName(char* name, int32_t) override
    {
        // A length byte of 3 and three letters, four bytes without a terminator. The literal is
        // split because D is a hexadecimal digit and would otherwise be read as part of the
        // escape.
        std::memcpy(name, "\x03" "DSP", 4);
        return 0;
    }
    // A null result plays the case where no object can be made for a DSP the host has already
    // handed over.
    CDSP* NewDSPProcess(int16_t, uint32_t, SDSPRecord*) override
    {
        return failNew ? nullptr : new CTestConnection(log);
    }
    int32_t AllocateDSPResources(PIPointerWord, PIPointerWord, PIPointerWord) override { return allocateAnswer; }
    // Lists an object without asking the host or the manager for a DSP. The group deletes it
    // later, so callers must not. With 0 uses it is free to go at the group's next delete.
    CDSP* Adopt(SDSPRecord* dsp, int16_t uses)
    {
        auto* connection = new CTestConnection(log);
        connection->Attach(dsp);
        for (int16_t i = 0; i < uses; ++i)
            connection->IncrementUseCount();
        GetDSPProcessList()->push_back(connection);
        return connection;
    }

    CTestDSPType* type = nullptr;
    bool failNew = false;
    int32_t allocateAnswer = 0;
    std::vector<std::string>& log;
};

// The engine's way to an interface: asked by id, holding the reference it was given until it is done.
template <typename Interface>
class TEngineReference
{
public:
    // The query adds the reference that the destructor gives back. On failure the EXPECT reports
    // it and the pointer stays null if nothing was handed out.
    TEngineReference(DOA::INondelegatingUnknown& object, const SHostGUID& id)
    {
        void* part = nullptr;
        EXPECT_EQ(object.QueryInterface(id, &part), 0);
        // A cast from void pointer adjusts nothing, so the id asked for must belong to the
        // Interface named in the template.
        m_interface = static_cast<Interface*>(part);
    }
    ~TEngineReference()
    {
        if (m_interface != nullptr)
            m_interface->Release();
    }
    // A copy would release the same reference a second time.
    TEngineReference(const TEngineReference&) = delete;
    TEngineReference& operator=(const TEngineReference&) = delete;
    Interface* operator->() const { return m_interface; }

private:
    Interface* m_interface = nullptr;
};

class DSPProcesses : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Counted before the group is made, so the group itself must also be gone for the numbers
        // to match.
        m_live = DOA::CUnknown::GetLiveCount();
        group = new CTestDSPGroup(objectLog);
        // The type exists only after the session has opened the group, so it is read afterwards.
        ASSERT_EQ(m_session.Open(group), 0);
        type = group->type;
    }
    void TearDown() override
    {
        // Closing comes before the count is compared, since it is what lets the group, its type
        // and its processes go.
        m_session.Close();
        EXPECT_EQ(DOA::CUnknown::GetLiveCount(), m_live) << "every component object is gone";
    }
    std::vector<std::string> ManagerCalls()
    {
        std::vector<std::string> names;
        for (const SFrameworkCall& call : manager.GetCalls())
        {
            // Fetching the manager is left out, so the expected lists name only what was done to
            // processes, however often the manager was looked up.
            if (call.name != "GetDSPManager")
                names.push_back(call.name);
        }
        return names;
    }

    CStandInDAE dae;
    CStandInDSI dsi;
    CStandInDSPManager manager;
    CHostCallbackRecorder host;
    // Declared before the session and so destroyed after it; connection objects may still write to
    // the log while the session goes.
    std::vector<std::string> objectLog;
    CTestDSPGroup* group = nullptr;
    CTestDSPType* type = nullptr;

private:
    int32_t m_live = 0;
    CHostSession m_session;
};
} // namespace

TEST_F(DSPProcesses, InterfacesAnswerTheirIdsWithAReference)
{
    const int32_t inst = type->Create();
    CTestDSPProcess& process = type->Process(inst);
    const struct
    {
        DOA::INondelegatingUnknown* object;
        SHostGUID id;
        // The cast picks the base part that the query must return. A process gives the same
        // address for both of its ids, and so does a type.
        void* part;
    } cases[] = {
        {&process, kPIProcessId, static_cast<IProcess2*>(&process)},
        {&process, kPIProcess2Id, static_cast<IProcess2*>(&process)},
        {type, kPIProcessTypeId, static_cast<IProcessType2*>(type)},
        {type, kPIProcessType2Id, static_cast<IProcessType2*>(type)},
        {group, kPIProcessGroupId, static_cast<IProcessGroup*>(group)},
    };
    for (const auto& c : cases)
    {
        void* part = nullptr;
        EXPECT_EQ(c.object->QueryInterface(c.id, &part), 0);
        EXPECT_EQ(part, c.part);
        // Release answers the references left: 1 is the owner's own, so the query added exactly
        // one.
        EXPECT_EQ(c.object->Release(), 1u) << "the query added one reference";
        // Asks for an interface the object does not have: the process id for the group, the group
        // id for the others.
        EXPECT_EQ(c.object->QueryInterface(DOA::IsSameInterface(kPIProcessGroupId, c.id) ? kPIProcessId : kPIProcessGroupId, &part),
            kPINoInterface);
        // The variable still held the address from the successful query, so null shows that a
        // refused query clears it.
        EXPECT_EQ(part, nullptr);
    }
    EXPECT_EQ(type->GetGroupInterface(), static_cast<IProcessGroup*>(group));
    uint32_t id = 0;
    static_cast<IProcessType2*>(type)->GetTypeID(&id);
    EXPECT_EQ(id, kTypeID);
}

TEST_F(DSPProcesses, ProcessesAreNumberedRegisteredAndLetGo)
{
    EXPECT_EQ(type->Create(), 1);
    EXPECT_EQ(type->Create(), 2);
    EXPECT_EQ(type->Create(), 3);
    EXPECT_EQ(type->Create(), 4);
    // Leaves 1, 2 and 4 in use, so the next process must take 3 rather than 5.
    EXPECT_EQ(type->DeleteProcess(3), 0);
    EXPECT_EQ(type->Create(), 3) << "the lowest free number";
    EXPECT_EQ(type->Process(3).GetOwningDSPType(), type);
    manager.ClearCalls();

    // Activation fails: unregistered, told, removed.
    manager.SetAnswer("ActivateProcess", -9);
    int32_t inst = 0;
    EXPECT_EQ(type->CreateProcess(&inst), -9);
    // A process that was registered but never became active is unregistered without being
    // deactivated first.
    EXPECT_EQ(ManagerCalls(), (std::vector<std::string>{"RegisterProcess", "ActivateProcess", "UnregisterProcess"}));
    EXPECT_EQ(type->FindProcess(inst), nullptr);
    EXPECT_EQ(type->GetNumProcesses(), 4);
    manager.SetAnswer("ActivateProcess", 0);

    manager.ClearCalls();
    EXPECT_EQ(type->DeleteProcess(2), 0);
    // An active process is deactivated before it is unregistered.
    EXPECT_EQ(ManagerCalls(), (std::vector<std::string>{"DeactivateProcess", "UnregisterProcess"}));

    // Without the DSP manager nothing is left listed.
    UnloadDSPManagerFramework();
    // Unloading alone would not be enough: the query must fail too, or the library could fetch the
    // manager again.
    manager.SetQueryResult(-1);
    EXPECT_EQ(type->CreateProcess(&inst), -7080);
    // Four processes less number 2, and the failed creation has added none.
    EXPECT_EQ(type->GetNumProcesses(), 3);
    // Deleting needs the manager as well and reports its absence by throwing, where creating
    // returned -7080.
    EXPECT_THROW(type->DeleteProcess(1), CDAEError);
}

TEST_F(DSPProcesses, CapacityLoadAndTheGroupsKeys)
{
    SDSICard* card = dsi.AddCard(21);
    SDSPRecord* dsp = dsi.AddDSP(card);
    const int32_t cycles = 48000000;
    // The count is stored as four raw bytes at offset 68. At 48000 samples a second, 48000000
    // makes 1000 per sample, and the expected capacity is half of that, 500.
    std::memcpy(dsp->info + 68, &cycles, 4);
    group->SetSampleRate(48000);
    EXPECT_EQ(group->GetDSPCapacity(dsp), 500);
    group->SetSampleRate(0);
    // A sample rate of 0 gives no capacity instead of a division by zero.
    EXPECT_EQ(group->GetDSPCapacity(dsp), 0);
    group->SetSampleRate(48000);

    // Loads of the processes connected to the DSP: rounded half up, at most 100.
    const int32_t first = type->Create();
    const int32_t second = type->Create();
    // The DSP's address alone is enough for the load to be counted towards it; no connection
    // object is needed.
    type->Process(first).SetConnection(reinterpret_cast<PIPointerWord>(dsp), nullptr);
    type->Process(second).SetConnection(reinterpret_cast<PIPointerWord>(dsp), nullptr);
    // The sum is rounded, not each part: 10.25 + 20.25 = 30.5 becomes 31, though the parts alone
    // would round to 10 and 20. 10.2 + 20.2 = 30.4 becomes 30, and 60 + 50 = 110 is cut to 100.
    const struct
    {
        double a, b;
        int16_t load;
    } loads[] = {{10.25, 20.25, 31}, {10.2, 20.2, 30}, {60, 50, 100}, {0, 0, 0}};
    for (const auto& l : loads)
    {
        type->Process(first).load = l.a;
        type->Process(second).load = l.b;
        EXPECT_EQ(group->GetDSPLoad(dsp), l.load) << l.a << " + " << l.b;
        int16_t out = -1;
        // Key 4 gives the same load as the direct call, and key 1 the group's name; key 2 is
        // refused with -1.
        EXPECT_EQ(group->SpareOperation8(dsp, 4, &out), 0);
        EXPECT_EQ(out, l.load);
    }
    int16_t name[8] = {};
    EXPECT_EQ(group->SpareOperation8(dsp, 1, name), 0);
    EXPECT_EQ(std::memcmp(name, "\x03" "DSP", 4), 0);
    EXPECT_EQ(group->SpareOperation8(dsp, 2, name), -1);
}

TEST_F(DSPProcesses, AProcessTheEngineStillHoldsOutlivesItsDeletion)
{
    // Taken before the process is created, so one more afterwards means that this process is still
    // alive.
    const int32_t live = DOA::CUnknown::GetLiveCount();
    const int32_t inst = type->Create();
    {
        TEngineReference<IProcess2> held(type->Process(inst), kPIProcess2Id);
        // Deleting takes the process off the type's list and drops the type's reference. The
        // object stays usable through the engine's reference and goes when the scope ends.
        EXPECT_EQ(type->DeleteProcess(inst), 0);
        EXPECT_EQ(type->FindProcess(inst), nullptr);
        EXPECT_EQ(DOA::CUnknown::GetLiveCount(), live + 1) << "still held by the engine";
        EXPECT_EQ(held->IsConnected(), 0);
    }
    EXPECT_EQ(DOA::CUnknown::GetLiveCount(), live);
}

TEST_F(DSPProcesses, Request36AsksADSPProcessForItsDSP)
{
    const int32_t inst = type->Create();
    CTestDSPProcess& process = type->Process(inst);
    // Letting go of a connection it does not have takes nothing from anyone.
    EXPECT_EQ(process.SetConnection(0, nullptr), 0);
    process.SetConnection(0x1234, nullptr);
    // The request word is question and answer in one: it goes in as 0x47892354 and comes back as
    // the DSP of the process. The -1 in the result only serves to show that nothing is written
    // there.
    PIPointerWord result = -1, request = 0x47892354;
    EXPECT_EQ(group->HostRequest36(&result, &request, kTypeID, inst, 0), 0);
    EXPECT_EQ(request, 0x1234);
    EXPECT_EQ(result, -1) << "the query touches only the request word";
    // The last query replaced this word with its answer, so it must be set again before asking.
    request = 0x47892354;
    EXPECT_EQ(group->HostRequest36(&result, &request, kTypeID, inst + 1, 0), 0) << "no process: the word stays";
    EXPECT_EQ(request, 0x47892354);
}

TEST_F(DSPProcesses, RenumberingFollowsTheConnectedDSP)
{
    for (int i = 0; i < 4; ++i)
        type->Create();
    // The numbers count along a run of neighbours on the same DSP and start again at 1 when the
    // DSP changes. A, A, B, A gives 1, 2, 1, 1: process 4 is back on A but does not continue after
    // process 2.
    const PIPointerWord dsps[] = {0xA, 0xA, 0xB, 0xA};
    for (int32_t inst = 1; inst <= 4; ++inst)
        type->Process(inst).SetClientValue2(dsps[inst - 1]);
    type->RenumberProcesses();
    std::vector<int16_t> numbers;
    for (int32_t inst = 1; inst <= 4; ++inst)
        numbers.push_back(type->Process(inst).GetPortNumber());
    EXPECT_EQ(numbers, (std::vector<int16_t>{1, 2, 1, 1}));
}

TEST_F(DSPProcesses, ConnectionObjectsGoOnlyWhenNoProcessUsesThem)
{
    SDSPRecord* dsp = dsi.AddDSP(dsi.AddCard(21));
    CDSP* shared = group->Adopt(dsp, 2);
    EXPECT_EQ(type->ReleaseConnection(shared), 0);
    EXPECT_EQ(group->GetDSPProcessList()->size(), 1u);
    EXPECT_TRUE(group->log.empty()) << "used twice: nothing changes";

    // A use count with bit 15 set stops the group's delete before anything goes.
    const int32_t inst = type->Create();
    // Two unused objects now stand beside the shared one, so the group's next delete would
    // normally remove both.
    CDSP* locked = group->Adopt(dsp, 0);
    group->Adopt(dsp, 0);
    // From 0, 0x8000 steps down leave a 16-bit count at -32768, the value in which only bit 15 is
    // set.
    for (int i = 0; i < 0x8000; ++i)
        locked->DecrementUseCount();
    EXPECT_LT(locked->GetUseCount(), 0);
    EXPECT_EQ(group->DeleteProcess(kTypeID, inst), -7150);
    // The other unused object stays too, so the counts are checked before the first object is
    // removed.
    EXPECT_EQ(group->GetDSPProcessList()->size(), 3u);
    EXPECT_TRUE(group->log.empty());
    // Brings the count back to exactly 0, so the object is simply unused again.
    for (int i = 0; i < 0x8000; ++i)
        locked->IncrementUseCount();

    // Unused objects go with the next delete.
    const int32_t other = type->Create();
    EXPECT_EQ(group->DeleteProcess(kTypeID, other), 0);
    EXPECT_EQ(group->GetDSPProcessList()->size(), 1u);
    // Each object is detached and deleted before the next one is touched; the shared one, used
    // twice, stays in the list.
    EXPECT_EQ(group->log, (std::vector<std::string>{"detached", "deleted", "detached", "deleted"}));
}

TEST_F(DSPProcesses, ConnectingToAnEngineThatMovesConnections)
{
    ASSERT_EQ(LoadDAEFramework(), 0);
    SDSPRecord* dsp = dsi.AddDSP(dsi.AddCard(21));
    CDSP* connection = group->Adopt(dsp, 0);
    // A distinctive value, expected to turn up as the first client value of the process once it is
    // connected.
    connection->SetOwnerValue(0x77);
    const int32_t inst = type->Create();
    CTestDSPProcess& process = type->Process(inst);
    TEngineReference<IProcess2> engineSide(process, kPIProcess2Id);

    // Without 'cmvc': only the connection and the flag.
    dae.ClearCalls();
    EXPECT_EQ(engineSide->Connect(connection), 0);
    EXPECT_EQ(engineSide->IsConnected(), 1);
    EXPECT_EQ(process.GetConnection(), connection);
    EXPECT_EQ(process.GetClientValue1(), 0x77);
    EXPECT_EQ(process.GetClientValue2(), reinterpret_cast<PIPointerWord>(dsp));
    // Connecting counts one use and disconnecting takes it back; that count keeps the object from
    // being removed while a process has it.
    EXPECT_EQ(connection->GetUseCount(), 1);
    EXPECT_EQ(dae.CountCalls("FicReactivateListener") + dae.CountCalls("FicReactivateTalker"), 0u);
    EXPECT_EQ(engineSide->Disconnect(), 0);
    EXPECT_EQ(engineSide->IsConnected(), 0);
    EXPECT_EQ(connection->GetUseCount(), 0);
    EXPECT_EQ(process.GetClientValue2(), 0);

    // With 'cmvc': talkers failing switch the listeners off again and undo the connection.
    dae.SetGestalt(kMovesConnections, 0, 1);
    dae.SetAnswer("FicReactivateTalker", -12);
    // Cleared after the setup, so the calls collected below belong to this one attempt.
    dae.ClearCalls();
    EXPECT_EQ(engineSide->Connect(connection), -12);
    EXPECT_EQ(engineSide->IsConnected(), 0);
    // The failed connection leaves no trace: pointer, flag and use count are as they were before
    // the attempt.
    EXPECT_EQ(process.GetConnection(), nullptr);
    EXPECT_EQ(connection->GetUseCount(), 0);
    std::vector<std::string> calls;
    for (const SFrameworkCall& call : dae.GetCalls())
    {
        // The fragment without its first letters matches both the Reactivate and the Deactivate
        // calls. The prefix of three letters is dropped, and the second argument is added because
        // it tells opening the preparation (1) from closing it (0).
        if (call.name.find("ctivate") != std::string::npos || call.name == "FicPrepareForConnections")
            calls.push_back(call.name.substr(3) + " " + std::to_string(call.words[1]));
    }
    // The one input reads as connected, so only the talker is tried; it is undone, the listener is
    // switched off, and the preparation this connection opened is closed.
    EXPECT_EQ(calls, (std::vector<std::string>{"PrepareForConnections 1", "ReactivateTalker 1", "DeactivateTalker 1",
                         "DeactivateListener 1", "PrepareForConnections 0"}));

    // -7103 is as good as success.
    dae.SetAnswer("FicReactivateTalker", -7103);
    EXPECT_EQ(engineSide->Connect(connection), 0);
    EXPECT_EQ(engineSide->IsConnected(), 1);
    EXPECT_EQ(engineSide->Disconnect(), 0);
    // Left connected: the group lets its processes go before the objects they use.
    EXPECT_EQ(engineSide->Connect(connection), 0);
}

TEST_F(DSPProcesses, ConnectionsComeFromDSPsTheHostGives)
{
    SDSPRecord* dsp = dsi.AddDSP(dsi.AddCard(21));
    // The host passes a pointer to a pointer to the block. The record is copied out of it, but the
    // answers go through the pointers it contains, so they reach the library all the same.
    host.SetAction(kPIHostRequest10, [dsp](char** block) -> int16_t {
        SPIRequest10Record record;
        std::memcpy(&record, *block, sizeof record);
        *record.result1 = reinterpret_cast<PIPointerWord>(dsp);
        *record.result2 = 0x55;
        return 0;
    });
    TEngineReference<IProcessType2> engineSide(*type, kPIProcessType2Id);

    // The group makes no object: the DSP goes back.
    group->failNew = true;
    SPIConnectionObject* connection = nullptr;
    // The DSP was already obtained when the object could not be made, so request 11 must follow
    // request 10 or the host would count it as used.
    EXPECT_EQ(engineSide->FindOrCreateConnection(&connection), -7053);
    EXPECT_EQ(connection, nullptr);
    // An ASSERT, because front and back on an empty list are undefined.
    ASSERT_GE(host.GetRequests().size(), 2u);
    EXPECT_EQ(host.GetRequests().front().code, kPIHostRequest10);
    EXPECT_EQ(host.GetRequests().back().code, kPIHostRequest11);
    EXPECT_TRUE(group->GetDSPProcessList()->empty());
    // Neither the object list nor the list of used DSPs keeps an entry from the failed attempt.
    EXPECT_TRUE(group->GetUsedDSPList()->empty());

    // A made object is reused only on the DSP the host names: the default accepts no card.
    group->failNew = false;
    EXPECT_EQ(engineSide->FindOrCreateConnection(&connection), 0);
    ASSERT_NE(connection, nullptr);
    EXPECT_EQ(static_cast<CDSP*>(connection)->GetDSPObject(), dsp);
    SPIConnectionObject* again = nullptr;
    // Noted after the first success, so the next search can be seen to cost exactly one more
    // request.
    const size_t requests = host.GetRequests().size();
    EXPECT_EQ(engineSide->FindOrCreateConnection(&again), 0);
    // The host named the same DSP again, and the object already attached to it is handed out
    // instead of a second one.
    EXPECT_EQ(again, connection);
    EXPECT_EQ(host.GetRequests().size(), requests + 1) << "the host was asked again";

    // An engine sharing its hardware gets request 17.
    ASSERT_EQ(LoadDAEFramework(), 0);
    dae.SetGestalt(kSharesHardware, 0, 1);
    // Reports success but writes no DSP, so the library has to notice that from the empty result
    // and answers -7077.
    host.SetAction(17, [](char**) -> int16_t { return 0; });
    EXPECT_EQ(engineSide->FindOrCreateConnection(&again), -7077) << "the host gave no DSP";
    EXPECT_EQ(host.GetRequests().back().code, 17);

    // Released once nothing uses it: the DSP goes back to the host.
    EXPECT_EQ(engineSide->ReleaseConnection(connection), 0);
    EXPECT_EQ(host.GetRequests().back().code, kPIHostRequest11);
    EXPECT_TRUE(group->GetDSPProcessList()->empty());
}

TEST_F(DSPProcesses, ATypeWithTwoOutputsChoosesADSPFromTheManager)
{
    SDSPRecord* acquired = dsi.AddDSP(dsi.AddCard(21));
    // The manager has just this one DSP to give, so a second attempt to acquire one must fail.
    manager.AddAcquirableDSP(acquired);
    PIPointerWord dsp = 0;
    EXPECT_EQ(type->FindDSPWithRoom(&dsp), 0);
    EXPECT_EQ(dsp, reinterpret_cast<PIPointerWord>(acquired));
    EXPECT_EQ(group->GetAcquiredDSPList()->size(), 1u);
    // The acquired DSP holds one output; two never fit, so the manager is asked again.
    EXPECT_EQ(type->FindDSPWithRoom(&dsp), -7077);
    EXPECT_EQ(manager.CountCalls("AcquireDSP"), 2u);
    // No process is connected to it, so it leaves the list and goes back to the manager, once.
    EXPECT_EQ(type->ReleaseDSPIfUnused(reinterpret_cast<PIPointerWord>(acquired)), 0);
    EXPECT_TRUE(group->GetAcquiredDSPList()->empty());
    EXPECT_EQ(manager.CountCalls("ReturnDSP"), 1u);
}
