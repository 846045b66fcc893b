/*
 * Tests how CProcess handles its controls, its view and its traffic with the engine. Without an
 * engine object, setting a control value stores it at once; with one, it sends a set-value token,
 * and the stored value changes when UpdateControlValue is called, which then announces the current
 * value. Tests that need the engine connect it before Initialize, because that is where names are
 * reserved and listeners made, and Terminate gives them back. The engine's server and object, the
 * instance counter and the current group are global, so the tests and their fixture put them back.
 * Later tests cover fixed default answers, page tables and finding controls through the view tree.
 */
#include "PlugInLibrary/CDAEError.h"
#include "PlugInLibrary/CControlView.h"
#include "PlugInLibrary/CPlugInView.h"
#include "PlugInLibrary/CProcess.h"
#include "PlugInLibrary/CProcessGroupInterface.h"
#include "PlugInLibrary/LibraryState.h"
#include "PlugInLibrary/EngineConnection.h"
#include "PlugInLibrary/HostFrameworks.h"
#include "Platform/Carbon/EventManager.h"
#include "Platform/HostInterface/StandInFrameworks.h"
#include "PlugInLibrary/HostSide/FourCharCode.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
using Platform::HostInterface::CStandInDAE;
using Platform::HostInterface::SFrameworkCall;

// A control view that records what the process asks of it.
class CRecordingControlView final : public CProcessControlView
{
public:
    void SetHighlighted(bool on) override { events.push_back(on ? "highlight on" : "highlight off"); }
    void SetHighlightInfo(int16_t colour, int16_t code, const char* text) override
    {
        events.push_back("info " + std::to_string(colour) + " " + std::to_string(code) + " " + text);
    }
    void NotifyEditors() override { events.push_back("notify"); }
    // One list for the three kinds of call, so a test can compare their order as well as their
    // content.
    std::vector<std::string> events;
};

// The root of a process's view, showing the process's recording control view. That view belongs to
// the process, so it leaves the tree before the tree deletes its sub-views.
class CRecordingRootView final : public CPlugInView
{
public:
    explicit CRecordingRootView(CRecordingControlView& control)
        : m_control(control)
    {
        AddSubview(&control, false);
    }
    ~CRecordingRootView() override { RemoveSubview(&m_control); }

private:
    CRecordingControlView& m_control;
};

// A process with three controls; the second is found in its view.
class CTestProcess final : public CProcess
{
public:
    // With 0 controls just the instance itself is left to name; without a view Initialize has to
    // fail.
    explicit CTestProcess(int controls = 3, bool makeView = true)
        : m_makeView(makeView)
    {
        // The same id as the second control made below, which is how the process matches this view
        // to control 2.
        controlView.SetID(PlugInTest::FourCharCode("gai2"));
        // Control indexes start at 1, and adding the index to the code moves its last character: 2
        // turns "gai0" into "gai2". This holds for up to nine controls.
        for (int i = 1; i <= controls; ++i)
        {
            const std::string name = "Gain " + std::to_string(i);
            AddControl(std::make_unique<CPluginControl_Discrete>(PlugInTest::FourCharCode("gai0") + static_cast<uint32_t>(i),
                                                                 name.c_str(), -10, 10, 0, 0));
        }
    }
    int32_t GetNumInputs(int16_t* count) override
    {
        *count = 2;
        return 0;
    }
    int32_t GetNumOutputs(int16_t* count) override
    {
        *count = 2;
        return 0;
    }
    CPlugInView* CreateView() override
    {
        if (!m_makeView)
            return nullptr;
        return new CRecordingRootView(controlView);
    }
    // Members are destroyed before the base class destructor runs, so a root view still alive at
    // this point must let go of controlView first.
    ~CTestProcess() override
    {
        if (CPlugInView* root = GetView())
            root->RemoveSubview(&controlView);
    }
    void OnControlValueChanged(int32_t index) override { changed.push_back(index); }
    PageTableBlock GetPageTable(OSType type) override
    {
        if (type != PlugInTest::FourCharCode("PgTL") || pageTable.empty())
            return PageTableBlock{};
        // Points into the vector without copying it, so the block is valid until the test next
        // changes pageTable.
        return PageTableBlock{pageTable.data(), static_cast<int32_t>(pageTable.size())};
    }

    CRecordingControlView controlView;
    std::vector<int32_t> changed;
    std::vector<int16_t> pageTable;

private:
    bool m_makeView;
};

int32_t ChangeCount(CProcess& process)
{
    // Starts at -1, so a call that wrote no count cannot pass for a count of zero.
    int32_t count = -1;
    process.GetControlChangeCount(&count);
    return count;
}

// Gives a token as one readable text, high byte of each code first: a touch of 44 bytes becomes
// "SETV/CTCH 44".
std::string Kind(const SEngineToken& token)
{
    auto text = [](uint32_t code) {
        return std::string{char(code >> 24), char(code >> 16), char(code >> 8), char(code)};
    };
    return text(token.type) + "/" + text(token.subtype) + " " + std::to_string(token.size);
}

// The engine framework loaded, its server and engine object set while asked for.
class Process : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(LoadDAEFramework(), 0);
        // The counter ends up in the instance name, so starting from 0 gives the "Inst0" that the
        // name tests expect.
        SetProcessInstanceCounter(0);
    }
    // Clears the object before the server it was made from, and unloads the framework last. The
    // test clock is switched off here too, so a test that stops early does not leave it frozen for
    // the next one.
    void TearDown() override
    {
        SetEngineObject(0);
        SetEngineServer(0);
        SetProcessInstanceCounter(0);
        Platform::Carbon::UseTestTickClock(false);
        UnloadDAEFramework();
    }
    void ConnectEngine()
    {
        // The server has to be set first, because the object is created from it.
        SetEngineServer(FicNewServer());
        SetEngineObject(FicNewObject(GetEngineServer(), 1));
    }

    CStandInDAE dae;
};
} // namespace

TEST_F(Process, WithoutTheEngineSetControlValueStoresAndUpdatesTheView)
{
    CTestProcess process;
    process.Initialize();
    // The value is far outside the control's range of -10 to 10 and is still stored as it is.
    EXPECT_EQ(process.SetControlValue(2, 12345), 0);
    EXPECT_EQ(process.GetControl(2).GetValue(), 12345);
    EXPECT_EQ(process.changed, std::vector<int32_t>{2});
    EXPECT_EQ(process.controlView.events, std::vector<std::string>{"notify"});
    EXPECT_EQ(ChangeCount(process), 1);
    // An unknown index is accepted quietly here, without a change being counted; with the engine
    // connected the same call answers -7300.
    EXPECT_EQ(process.SetControlValue(9, 1), 0);
    EXPECT_EQ(ChangeCount(process), 1);
    EXPECT_TRUE(dae.GetDispatchedTokens().empty());
    process.Terminate();
}

TEST_F(Process, InitializeNeedsAView)
{
    CTestProcess process(3, false);
    try
    {
        process.Initialize();
        // Reached only if Initialize returned normally, which would mean a missing view went
        // unnoticed.
        ADD_FAILURE();
    }
    catch (const CDAEError& error)
    {
        EXPECT_EQ(error.GetCode(), -7053);
    }
}

TEST_F(Process, NamesAndListenersInTheEngine)
{
    ConnectEngine();
    SetProcessInstanceCounter(0);
    CTestProcess process;
    // Drops the engine object's own creation from the record, so the counts below belong to
    // Initialize alone.
    dae.ClearCalls();
    process.Initialize();
    const auto reserved = dae.GetCalls("FicSDSReserveName");
    // One name for the instance and one for each of the three controls.
    ASSERT_EQ(reserved.size(), 4u);
    std::vector<std::string> names;
    for (const auto& entry : dae.GetNames())
        names.push_back(entry.second.second);
    EXPECT_EQ(names, (std::vector<std::string>{"Plug-Ins/Undefined BaseName/Inst0", "Gain 1", "Gain 2", "Gain 3"}));
    EXPECT_EQ(dae.CountCalls("FicSDSGetNameId"), 1u);

    const auto objects = dae.GetCalls("FicNewObject");
    // Three listeners for each of three controls.
    ASSERT_EQ(objects.size(), 9u);
    for (const auto& call : objects)
        EXPECT_EQ(call.words[1], 0x5000 + 56);
    const auto types = dae.GetCalls("FicSDSSetListenerType");
    const auto subtypes = dae.GetCalls("FicSDSSetListenerSubType");
    const auto tasks = dae.GetCalls("FicSDSSetListenerTaskVal");
    ASSERT_EQ(types.size(), 9u);
    ASSERT_EQ(tasks.size(), 9u);
    // The listeners of one control in the order they are made: current value, get value, set
    // highlight.
    const uint32_t expected[3][2] = {{PlugInTest::FourCharCode("CURV"), PlugInTest::FourCharCode("CAVL")},
                                     {PlugInTest::FourCharCode("GETV"), PlugInTest::FourCharCode("CAVL")},
                                     {PlugInTest::FourCharCode("SETV"), PlugInTest::FourCharCode("CHIL")}};
    // The remainder picks the kind of listener and the quotient the control: i = 5 is the
    // set-highlight listener of control 2.
    for (size_t i = 0; i < 9; ++i)
    {
        EXPECT_EQ(static_cast<uint32_t>(types[i].words[1]), expected[i % 3][0]) << i;
        EXPECT_EQ(static_cast<uint32_t>(subtypes[i].words[1]), expected[i % 3][1]) << i;
        // The task value is a pointer to a record naming the process and the control, so that
        // record has to live as long as its listener.
        const auto* task = reinterpret_cast<const CProcess::SListenerTask*>(tasks[i].words[1]);
        EXPECT_EQ(task->process, &process);
        EXPECT_EQ(task->index, static_cast<int32_t>(i / 3 + 1));
    }
    // The settings of the first listener, in order.
    std::vector<std::string> order;
    for (const SFrameworkCall& call : dae.GetCalls())
    {
        // The prefix "FicSDSSetListener" has 17 characters, so what remains is the name of the
        // setting. The limit of ten keeps the settings of the later listeners out.
        if (call.name.rfind("FicSDSSetListener", 0) == 0 && order.size() < 10)
            order.push_back(call.name.substr(17));
    }
    EXPECT_EQ(order, (std::vector<std::string>{"Name", "Type", "SubType", "Goal", "CriticalFlag", "LatestFlag",
                                               "TaskVal", "Task", "Protocol", "Manufacturer"}));
    for (const auto& call : dae.GetCalls("FicSDSSetListenerLatestFlag"))
        EXPECT_EQ(call.words[1], 1);
    for (const auto& call : dae.GetCalls("FicSDSSetListenerProtocol"))
        EXPECT_EQ(static_cast<uint32_t>(call.words[1]), PlugInTest::FourCharCode("Ctrl"));
    for (const auto& call : dae.GetCalls("FicSDSSetListenerManufacturer"))
        EXPECT_EQ(static_cast<uint32_t>(call.words[1]), PlugInTest::FourCharCode("HMKR"));

    // Fetched while the instance is still set up, for comparison with the calls Terminate makes.
    void* instanceId = nullptr;
    process.GetInstanceNameID(&instanceId);
    const int liveBefore = dae.CountLiveHandles();
    dae.ClearCalls();
    process.Terminate();
    // The nine listeners are disposed of; the server and the engine object are not the process's
    // to release and stay.
    EXPECT_EQ(dae.CountLiveHandles(), liveBefore - 9);
    // Every control name, then the instance's own entry (a null name).
    const auto freed = dae.GetCalls("FicSDSFreeName");
    ASSERT_EQ(freed.size(), 4u);
    for (const auto& call : freed)
        EXPECT_EQ(call.words[0], reinterpret_cast<intptr_t>(instanceId));
    // The null name has to come last, after the control names that were freed under the same
    // instance id.
    EXPECT_EQ(freed[3].words[1], 0);
    // Freeing with a null name leaves the instance's text in the engine's table; the three control
    // names are gone.
    ASSERT_EQ(dae.GetNames().size(), 1u);
    EXPECT_EQ(dae.GetNames().begin()->second.second, "Plug-Ins/Undefined BaseName/Inst0");
}

TEST_F(Process, WithoutControlsOnlyTheInstanceName)
{
    ConnectEngine();
    CTestProcess process(0);
    process.Initialize();
    EXPECT_EQ(dae.GetNames().size(), 1u);
    // The calls were not cleared after connecting, so this one is from ConnectEngine and
    // Initialize added no listener.
    EXPECT_EQ(dae.CountCalls("FicNewObject"), 1u); // the engine object only
    dae.ClearCalls();
    process.Terminate();
    ASSERT_EQ(dae.CountCalls("FicSDSFreeName"), 1u);
    EXPECT_EQ(dae.GetCalls("FicSDSFreeName")[0].words[1], 0);
}

TEST_F(Process, NestedTouchesAnnounceOnce)
{
    ConnectEngine();
    CTestProcess process;
    process.Initialize();
    // Touches are counted for each control: the first one sends the touch and the GIAC token, the
    // second sends nothing, and just the release that matches the first touch sends the closing
    // token. Four calls therefore make three tokens.
    ASSERT_EQ(process.TouchControl(1), 0);
    ASSERT_EQ(process.TouchControl(1), 0);
    ASSERT_EQ(process.ReleaseControl(1), 0);
    ASSERT_EQ(process.ReleaseControl(1), 0);
    const auto& tokens = dae.GetDispatchedTokens();
    ASSERT_EQ(tokens.size(), 3u);
    EXPECT_EQ(Kind(tokens[0]), "SETV/CTCH 44");
    EXPECT_EQ(+tokens[0].payload.words[0], 1);
    EXPECT_EQ(+tokens[0].payload.words[1], 1);
    EXPECT_EQ(Kind(tokens[1]), "SETV/GIAC 38");
    // This token goes out under the root name, not under the name of the touched control.
    EXPECT_EQ(+tokens[1].nameId, static_cast<uint32_t>(CStandInDAE::kRootNameId));
    EXPECT_EQ(Kind(tokens[2]), "SETV/CTCH 44");
    EXPECT_EQ(+tokens[2].payload.words[0], 0);
    EXPECT_EQ(+tokens[2].payload.words[1], 1);
    EXPECT_EQ(+tokens[0].manufacturer, PlugInTest::FourCharCode("HMKR"));
    EXPECT_EQ(+tokens[0].protocol, PlugInTest::FourCharCode("Ctrl"));
    // The token carries its name id twice, and the two must agree.
    EXPECT_EQ(+tokens[0].nameId, tokens[0].nameIdAgain);
    process.Terminate();
}

TEST_F(Process, ValueFlowWithTheEngine)
{
    ConnectEngine();
    CTestProcess process;
    process.Initialize();
    // Kept to show that SetControlValue by itself leaves the stored value alone.
    const int32_t stored = process.GetControl(2).GetValue();
    void* nameId = nullptr;
    process.GetControlNameID(2, &nameId);

    EXPECT_EQ(process.SetControlValue(2, 777), 0);
    auto tokens = dae.GetDispatchedTokens();
    // Setting a value wraps it in a touch of its own: touch, GIAC, the set value, release.
    ASSERT_EQ(tokens.size(), 4u);
    EXPECT_EQ(Kind(tokens[2]), "SETV/CAVL 42");
    EXPECT_EQ(+tokens[2].payload.value, 777);
    // The token holds 32 bits of the name id, so the pointer is narrowed in the same way before
    // comparing.
    EXPECT_EQ(+tokens[2].nameId, static_cast<uint32_t>(reinterpret_cast<intptr_t>(nameId)));
    EXPECT_EQ(process.GetControl(2).GetValue(), stored);
    EXPECT_TRUE(process.changed.empty());

    // This is the step that stores the value, calls OnControlValueChanged and sends the current
    // value as the fifth token.
    EXPECT_EQ(process.UpdateControlValue(2, 777), 0);
    EXPECT_EQ(process.GetControl(2).GetValue(), 777);
    EXPECT_EQ(process.changed, std::vector<int32_t>{2});
    tokens = dae.GetDispatchedTokens();
    ASSERT_EQ(tokens.size(), 5u);
    EXPECT_EQ(Kind(tokens[4]), "CURV/CAVL 42");
    EXPECT_EQ(+tokens[4].payload.value, 777);
    // One change after both calls, so asking the engine to set the value was not counted.
    EXPECT_EQ(ChangeCount(process), 1);

    EXPECT_EQ(process.UpdateControlValue(9, 5), 0);
    // Without a control 9 nothing is stored or sent, yet the change count still moves from 1 to 2.
    EXPECT_EQ(ChangeCount(process), 2);
    EXPECT_EQ(dae.GetDispatchedTokens().size(), 5u);

    // Invalid indexes never reach the per-control arrays.
    for (const int32_t index : {0, 4, -1, INT32_MAX})
    {
        EXPECT_EQ(process.SetControlValue(index, 1), -7300);
        EXPECT_EQ(process.TouchControl(index), -7300);
        EXPECT_EQ(process.ReleaseControl(index), -7300);
    }
    EXPECT_EQ(dae.GetDispatchedTokens().size(), 5u);
    process.Terminate();
}

TEST_F(Process, HostReportsASetValueBack)
{
    ConnectEngine();
    CTestProcess process;
    process.Initialize();
    // Runs inside SetControlValue, while the set-value token is being dispatched, so the new value
    // is already stored when that call returns. The reply's own token falls between the set value
    // and the release.
    dae.SetSetValueReply([&process](const SEngineToken& token) {
        // A header of 38 bytes and a value of 4.
        EXPECT_EQ(+token.size, 42);
        process.UpdateControlValue(3, token.payload.value);
    });
    EXPECT_EQ(process.SetControlValue(3, -55), 0);
    EXPECT_EQ(process.GetControl(3).GetValue(), -55);
    EXPECT_EQ(process.changed, std::vector<int32_t>{3});
    const auto& tokens = dae.GetDispatchedTokens();
    ASSERT_EQ(tokens.size(), 5u); // touch pair, set value, the reply's current value, release
    EXPECT_EQ(Kind(tokens[3]), "CURV/CAVL 42");
    EXPECT_EQ(Kind(tokens[4]), "SETV/CTCH 44");
    // The reply refers to the local process, so it is taken out before that process ends.
    dae.SetSetValueReply(nullptr);
    process.Terminate();
}

TEST_F(Process, QueuedTokens)
{
    ConnectEngine();
    CTestProcess process;
    process.Initialize();
    // Gives control 2 a known value to report. It also sends a token and causes the "notify"
    // event, which is why the token count is taken after it.
    process.UpdateControlValue(2, 4321);
    const size_t sentBefore = dae.GetDispatchedTokens().size();
    // Stands for the record a listener carries: the process and the index of the control that the
    // token concerns.
    CProcess::SListenerTask task{&process, 2};

    SEngineToken get{};
    get.type = PlugInTest::FourCharCode("GETV");
    get.subtype = PlugInTest::FourCharCode("CAVL");
    // A get-value token is the bare header, with no value behind it.
    get.size = 38;
    dae.QueueToken(get, &task);
    SEngineToken current = get;
    current.type = PlugInTest::FourCharCode("CURV");
    dae.QueueToken(current, &task);
    // Layout of the 56 bytes: the header up to 38, the on flag at 38, the code at 40, the text
    // from 42 to 53 and the colour at 54.
    std::vector<uint8_t> highlight(56, 0);
    SEngineToken header = get;
    header.type = PlugInTest::FourCharCode("SETV");
    header.subtype = PlugInTest::FourCharCode("CHIL");
    header.size = 56;
    // Copies just the 38 header bytes, because the payload that follows is laid out by hand.
    std::memcpy(highlight.data(), &header, 38);
    const int16_t on = 1, b = 7, a = 3;
    std::memcpy(&highlight[38], &on, 2);
    std::memcpy(&highlight[40], &b, 2);
    std::memcpy(&highlight[42], "Hi", 3);
    std::memcpy(&highlight[54], &a, 2);
    dae.QueueTokenBytes(highlight, &task);
    // A highlight that claims to be short is not read past its size.
    header.size = 42;
    // Ends at byte 42, where the text would begin. The token leaves no event behind, not even a
    // "highlight off" for its zero flag.
    std::vector<uint8_t> shortHighlight(42, 0);
    std::memcpy(shortHighlight.data(), &header, 38);
    dae.QueueTokenBytes(shortHighlight, &task);

    // Holds the clock still at 100, so the time limit cannot cut the loop short before the four
    // tokens are handled.
    Platform::Carbon::UseTestTickClock(true, 100);
    EXPECT_EQ(process.DispatchEngineTokens(), 0);
    const auto& tokens = dae.GetDispatchedTokens();
    // Of the four, just the get-value token is answered; the queued current value is not echoed
    // back to the engine.
    ASSERT_EQ(tokens.size(), sentBefore + 1);
    EXPECT_EQ(Kind(tokens.back()), "CURV/CAVL 42");
    EXPECT_EQ(+tokens.back().payload.value, 4321);
    // The view receives the colour before the code although the token stores them the other way
    // round, hence "3 7".
    EXPECT_EQ(process.controlView.events,
              (std::vector<std::string>{"notify", "highlight on", "info 3 7 Hi"}));
    // Each token is handed back to the engine, including the short one that had no effect.
    EXPECT_EQ(dae.CountCalls("FicSDSDoneWithToken"), 4u);

    // The loop stops once 2 ticks have passed.
    dae.QueueToken(current, &task);
    dae.QueueToken(current, &task);
    int polls = 0;
    // Time now passes only through this handler, one tick for each finished token, so two tokens
    // use up the limit.
    dae.SetHandler("FicSDSDoneWithToken", [&polls](const SFrameworkCall&) -> intptr_t {
        ++polls;
        Platform::Carbon::AdvanceTicks(1);
        return 0;
    });
    process.DispatchEngineTokens();
    EXPECT_EQ(polls, 2);
    // Leaves a token waiting, so Terminate is also run with work still in the queue.
    dae.QueueToken(current, &task);
    process.Terminate();
}

TEST_F(Process, OtherValues)
{
    CTestProcess process;
    process.Initialize();
    process.UpdateControlValue(1, INT32_MAX - 500);
    // The sum would overflow by 500, so it stops at INT32_MAX.
    process.AdjustControlValue(1, 1000);
    EXPECT_EQ(process.GetControl(1).GetValue(), INT32_MAX);
    // Two steps are needed to reach the lower limit: INT32_MAX plus INT32_MIN is -1, and adding
    // INT32_MIN again would underflow and stops at INT32_MIN.
    process.AdjustControlValue(1, INT32_MIN);
    process.AdjustControlValue(1, INT32_MIN);
    EXPECT_EQ(process.GetControl(1).GetValue(), INT32_MIN);

    char text110[16], text10[16];
    // The value is far above the control's maximum of 10 and is shown as "10". The stated length
    // of 110 exceeds the 16-byte buffer, which is enough because the text takes three bytes.
    process.GetControlValueStringC(1, INT32_MAX, text110, 110);
    process.GetControlValueStringC(1, INT32_MAX, text10, 10);
    EXPECT_STREQ(text110, text10);
    EXPECT_STREQ(text10, "10");
    process.GetControlValueStringC(9, INT32_MAX, text10, 10);
    EXPECT_STREQ(text10, "");

    CTestProcess longNamed(0);
    longNamed.AddControl(std::make_unique<CPluginControl_Discrete>(1, std::string(80, 'n').c_str(), 0, 1, 0, 0));
    char name[64];
    longNamed.GetControlName(1, name);
    // Eighty characters are cut to 31, so a caller needs 32 bytes with the terminator.
    EXPECT_EQ(std::strlen(name), 31u);

    uint32_t id = 0;
    // The call fails but still fills in an id, four spaces, so the result is not left unwritten.
    EXPECT_EQ(process.GetChunkID(1, &id), -7157);
    EXPECT_EQ(id, PlugInTest::FourCharCode("    "));
    int32_t latency = -1;
    EXPECT_EQ(process.GetLatency(&latency), 0);
    EXPECT_EQ(latency, 0);
    // The process reports two channels each way, and a request for four is refused with a separate
    // code for inputs and outputs.
    EXPECT_EQ(process.SetNumInputs(4), -7152);
    EXPECT_EQ(process.SetNumOutputs(4), -7153);
    int32_t continuous = 0;
    process.IsControlContinuous(9, &continuous);
    EXPECT_EQ(continuous, 1);
    uint32_t code = 0;
    // An unknown control gives an error and the code "NONE" together.
    EXPECT_EQ(process.GetControlCode(9, &code), -7300);
    EXPECT_EQ(code, PlugInTest::FourCharCode("NONE"));
    process.Terminate();
}

TEST_F(Process, PageTablesThroughTheType)
{
    CTestProcess process;
    const OSType type = PlugInTest::FourCharCode("PgTL");
    // Without a table both queries answer -1, while 0 is kept for an empty slot in a table that
    // exists.
    EXPECT_EQ(process.GetNumPages(type, 8), -1);
    EXPECT_EQ(process.GetPageTableEntry(type, 8, 0, 0), -1);
    EXPECT_EQ(process.HasPageTable(type, 8), 0);
    // Three leading words come first, then twenty entries valued 10 to 200, then a closing zero.
    process.pageTable = {1, 20, 20};
    for (int16_t item = 1; item <= 20; ++item)
        process.pageTable.push_back(static_cast<int16_t>(item * 10));
    process.pageTable.push_back(0);
    // Twenty entries at eight to a page need three pages, the last one holding four.
    EXPECT_EQ(process.GetNumPages(type, 8), 3);
    // Pages and slots count from 0: page 2, slot 3 is entry 2 * 8 + 3 = 19, the twentieth, worth
    // 200. The next slot lies past the last entry and answers 0.
    EXPECT_EQ(process.GetPageTableEntry(type, 8, 2, 3), 200);
    EXPECT_EQ(process.GetPageTableEntry(type, 8, 2, 4), 0);
    // A page size of -1 makes twenty pages here, as many as there are entries.
    EXPECT_EQ(process.GetNumPages(type, -1), 20);
    EXPECT_EQ(process.GetPageTableEntry(type, -1, 0, 0), 10);
    EXPECT_EQ(process.GetNumPages(PlugInTest::FourCharCode("Othr"), 8), -1);
}

TEST_F(Process, DefaultsAnswerTheirFixedCodesAndClearTheirResults)
{
    CTestProcess process;
    int32_t word = -1;
    int32_t word2 = -1;
    uint8_t byte = 0xEE;
    uint32_t control = 0xEEEE;
    char text[8] = "xx";
    // The calls take different arguments, so each is wrapped in a function that a single loop can
    // run. Rows joining two calls with OR expect 0, which holds only if both answered 0.
    const struct
    {
        const char* name;
        std::function<int32_t()> call;
        int32_t code;
    } cases[] = {
        {"156 auto time ramp", [&] { return process.HostRequest156(1, 2, 3, &word); }, -7304},
        {"101", [&] { return process.HostRequest101(); }, -7000},
        {"unused 125", [&] { return process.HandleUnused125(1, 2); }, -7000},
        {"158", [&] { return process.HostRequest158(&word); }, -7000},
        {"159", [&] { return process.HostRequest159(1, nullptr); }, -7000},
        {"connect", [&] { return process.ConnectInput(1, 2) | process.ConnectOutput(1, 2); }, 0},
        {"disconnect", [&] { return process.DisconnectInput(1) | process.DisconnectOutput(1); }, 0},
        {"stream formats", [&] { return process.GetStreamFormat(1, 2, text) | process.CheckStreamFormat(1, 2, text); }, 0},
        {"bypass", [&] { return process.SetBypassed(1, true) | process.HostRequest50(1, true); }, 0},
        {"144", [&] { return process.HostRequest144(); }, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.call(), c.code) << c.name;
    EXPECT_EQ(process.HostRequest73(1), nullptr);
    EXPECT_EQ(process.HostRequest74(1), nullptr);

    // Those with a result clear it: no meters, no master bypass, nothing to report.
    const struct
    {
        const char* name;
        std::function<int32_t()> call;
        // Looks at the variable its call was meant to clear, so it has to run after that call.
        std::function<bool()> cleared;
    } clearing[] = {
        {"meter count", [&] { return process.GetMeterCount(&word); }, [&] { return word == 0; }},
        {"meter values", [&] { return process.GetMeterValues(1, &word); }, [&] { return word == 0; }},
        {"meters of type", [&] { return process.CountMetersOfType('a', &word); }, [&] { return word == 0; }},
        {"meter index", [&] { return process.GetMeterIndexOfType('a', 1, &word); }, [&] { return word == 0; }},
        {"clip state", [&] { return process.GetMeterClipState(&byte); }, [&] { return byte == 0; }},
        {"55", [&] { return process.HostRequest55(1, text); }, [&] { return text[0] == 0; }},
        {"146", [&] { return process.HostRequest146(1, text); }, [&] { return text[0] == 0; }},
        {"52", [&] { return process.HostRequest52(1, &byte); }, [&] { return byte == 0; }},
        {"141", [&] { return process.HostRequest141(nullptr, 1, &word); }, [&] { return word == 0; }},
        {"142", [&] { return process.HostRequest142(nullptr, 1, &word); }, [&] { return word == 0; }},
        {"bypass if", [&] { return process.GetMasterBypassControlIf(~0u, &control); }, [&] { return control == 0; }},
    };
    for (const auto& c : clearing)
    {
        // Dirties the shared variables before each row; otherwise a call that cleared nothing
        // could pass on what the row before it left behind.
        word = -1;
        byte = 0xEE;
        control = 0xEEEE;
        text[0] = 'x';
        EXPECT_EQ(c.call(), 0) << c.name;
        EXPECT_TRUE(c.cleared()) << c.name;
    }
    // A count of 0 names no slot to clear.
    word2 = -1;
    EXPECT_EQ(process.GetMeterValues(0, &word2), 0);
    EXPECT_EQ(word2, -1);
}

namespace
{
// A view of a hand-built tree: its flags and the control it shows are set by the test, and a hit test
// answers the view the test chose.
class CTreeView final : public CPlugInView
{
public:
    // Ignores the point, so the test decides which view was hit without giving the views a
    // position or size.
    CPlugInView* FindSubviewAt(Point) override { return hit; }
    void GetControlIndex(int32_t* index) override { *index = controlIndex; }
    bool IsProcessControl() override { return processControl; }

    // Appends a new sub-view, which the tree owns.
    CTreeView& Adopt(const char (&id)[5])
    {
        auto* child = new CTreeView;
        // The parameter is an array of five characters, so an id that is not four characters long
        // does not compile.
        child->SetID(PlugInTest::FourCharCode(id));
        AddSubview(child, false);
        return *child;
    }

    CPlugInView* hit = nullptr;
    // Kept apart from the index, because a view can show a control's index without being a process
    // control.
    bool processControl = false;
    int32_t controlIndex = 0;
};

// A process whose view is a tree the test builds.
class CTreeProcess final : public CProcess
{
public:
    // The process has this one control, so the higher indexes in the test exist in views alone.
    CTreeProcess() { AddControl(std::make_unique<CPluginControl_Discrete>(PlugInTest::FourCharCode("gai1"), "Gain", -10, 10, 0, 0)); }
    // The comma operator stores the count first and then returns 0.
    int32_t GetNumInputs(int16_t* count) override { return *count = 1, 0; }
    int32_t GetNumOutputs(int16_t* count) override { return *count = 1, 0; }
    // Keeps a second pointer to the view for the test; it is null until Initialize has asked for
    // the view.
    CPlugInView* CreateView() override { return root = new CTreeView; }

    CTreeView* root = nullptr;
};
} // namespace

TEST_F(Process, ControlsFoundInTheViewTree)
{
    CTreeProcess process;
    int32_t index = -1;
    // Asked before Initialize, so there is no tree to search; that counts as no control found, not
    // as an error.
    EXPECT_EQ(process.GetControlIndexAt(Point{1, 1}, &index), 0);
    EXPECT_EQ(index, 0) << "no view";
    uint32_t code = 0;
    EXPECT_EQ(process.GetControlCode(5, &code), -7300);

    process.Initialize();
    CTreeView& root = *process.root;
    CTreeView& plain = root.Adopt("pl05");
    plain.controlIndex = 5; // shows control 5 but is no process control
    // Comes after the plain view with the same index, so the search must pass over that one to
    // arrive at "pc05".
    CTreeView& bound = root.Adopt("pc05");
    bound.controlIndex = 5;
    bound.processControl = true;
    CTreeView& panel = root.Adopt("NONE");
    // Makes the panel the nearest enabled view above the knob, so a hit on the knob ends here.
    panel.SetEnabled(true);
    panel.controlIndex = 7;
    CTreeView& knob = panel.Adopt("NONE"); // disabled: a click on it belongs to the panel

    const struct
    {
        int32_t index;
        int32_t answer;
        uint32_t code;
    } codes[] = {
        {1, 0, PlugInTest::FourCharCode("gai1")}, // the control's own id comes first
        {5, 0, PlugInTest::FourCharCode("pc05")}, // no control 5: the bound process-control view's id
        {7, -7300, PlugInTest::FourCharCode("NONE")}, // only a process-control view names a control
        {0, -7300, PlugInTest::FourCharCode("NONE")},
    };
    for (const auto& c : codes)
    {
        EXPECT_EQ(process.GetControlCode(c.index, &code), c.answer) << c.index;
        EXPECT_EQ(code, c.code) << c.index;
    }

    // The knob is disabled, so its hit passes to the panel and gives 7. The bound view was not
    // enabled either, and nothing above it shows a control, so it gives 0 in spite of its index 5.
    // No hit also gives 0.
    const struct
    {
        CPlugInView* hit;
        int32_t index;
    } hits[] = {{&knob, 7}, {&panel, 7}, {&bound, 0}, {nullptr, 0}};
    for (const auto& h : hits)
    {
        root.hit = h.hit;
        // Starts at -1, so the expected 0 has to be written by the call.
        index = -1;
        EXPECT_EQ(process.GetControlIndexAt(Point{3, 4}, &index), 0);
        EXPECT_EQ(index, h.index);
    }
    process.Terminate();
}

namespace
{
// Supplies just the stored rate and time code; the one operation it must define plays no part
// here.
class CRateGroup final : public CProcessGroupInterface
{
public:
    int32_t GetProcessTypeIDs(int32_t, uint32_t*, uint32_t*, uint32_t*) override { return 0; }
};
} // namespace

TEST_F(Process, StartsWithTheGroupsRateAndTimeCode)
{
    CTestProcess before;
    EXPECT_EQ(before.GetSampleRate(), 0) << "no group yet";
    CRateGroup group;
    group.SetSampleRate(96000);
    SFicTimeCodeInfo info{-3, 123456};
    group.SetTimeCodeInfo(&info);
    // The process reads the current group while it is being constructed, so the group must hold
    // its values and be made current before that.
    SetCurrentProcessGroup(&group);
    CTestProcess process;
    // Withdrawn before the checks, so the values below must be the process's own copies. It also
    // keeps the global from pointing at a group that ends with this test.
    SetCurrentProcessGroup(nullptr);
    EXPECT_EQ(process.GetSampleRate(), 96000);
    EXPECT_EQ(process.GetTimeCodeInfoCode(), -3);
    EXPECT_EQ(process.GetTimeCodeInfoValue(), 123456);
}
