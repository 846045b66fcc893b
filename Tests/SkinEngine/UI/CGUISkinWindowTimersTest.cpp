/*
 * Loads small skins into a test window and checks which loop and thread their timer ticks use,
 * when posted model commands run, and that neither runs once the skin is gone. The clock is moved
 * by hand, so that ticks fall due when a test chooses. CModelTimer hangs a tick on the loaded
 * skin's model, and CArrivalWatch reports that the tick has been posted to the window's loop
 * before that loop is turned. The last test compares the native host window's alpha with the
 * skin's opacity.
 */
#include "SkinEngine/UI/SkinUITestSupport.h"

#include "GUI/Mac/GUITestSupport.h"
#include "Support/CountingCommand.h"
#include "Support/TracedCommand.h"

#include "Orvak/Core/IDisconnect.h"
#include "Orvak/System/CEvent.h"
#include "Platform/Foundation/PosixRunLoop.h"
#include "Platform/Foundation/Thread.h"
#include "Platform/Runtime/MessageSend.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

using Orvak::Core::ICommand;
using OrvakTest::CCountingCommand;
using OrvakTest::CTracedCommand;
using OrvakTest::STrace;
using Platform::Foundation::CPosixRunLoop;

namespace
{
// A timer of the skin's model, as model objects hold them: registered on the model's timer provider,
// removed when the model disconnects what was handed to it.
class CModelTimer : public Orvak::Core::IDisconnect
{
public:
    // No destructor disconnects, although the provider is handed the tick and the model this
    // object's address, so the skin must unload before either goes out of scope.
    CModelTimer(Orvak::SkinEngine::CSkinModel& model, ICommand& tick) : m_provider(model.GetTimerProvider()), m_tick(&tick)
    {
        m_provider->AddTimer(10, m_tick);
        model.AddDisconnectable(static_cast<Orvak::Core::IDisconnect*>(this), false);
    }
    void Disconnect() override
    {
        // The pointer doubles as the mark of being registered: a second Disconnect finds null and
        // removes nothing.
        if (m_tick != nullptr)
            m_provider->RemoveTimer(m_tick, false);
        m_tick = nullptr;
    }

private:
    Orvak::System::ITimerProvider* m_provider;
    ICommand* m_tick;
};

// Tells when work reaches the window thread's loop, which the test then leaves unturned.
class CArrivalWatch : public Platform::Foundation::IRunLoopWaitDriver
{
public:
    // The loop holds this object's address until the destructor clears it, which is why copying is
    // ruled out. The destructor leaves the loop with no driver, not with one set earlier.
    explicit CArrivalWatch(CPosixRunLoop& loop) : m_loop(loop) { m_loop.SetWaitDriver(this); }
    ~CArrivalWatch() override { m_loop.SetWaitDriver(nullptr); }
    CArrivalWatch(const CArrivalWatch&) = delete;
    CArrivalWatch& operator=(const CArrivalWatch&) = delete;

    void Wake() override { m_arrived.Set(); }
    bool Wait(uint64_t) override { return false; }
    // The wait is bounded by kPatienceMs, so a tick that never arrives fails the test instead of
    // hanging it.
    bool WaitForArrival() { return m_arrived.Wait(OrvakTest::kPatienceMs); }

private:
    CPosixRunLoop& m_loop;
    Orvak::System::CWaitableEvent m_arrived;
};

class SkinWindowTimers : public OrvakTest::SkinWindowTest
{
protected:
    CPosixRunLoop& Loop()
    {
        // The cast is to a reference, so it throws std::bad_cast if the current thread runs
        // another kind of loop.
        return dynamic_cast<CPosixRunLoop&>(Platform::Foundation::CThread::Current()->RunLoop());
    }
    [[nodiscard]] bool LoopHasTimers() { return Loop().GetReadyState().nsToNextTimer != UINT64_MAX; }
    // Moves the clock past a model timer's period and returns once its tick waits on the window's loop.
    bool QueueThreadedTick()
    {
        // The watch is installed before the clock moves; otherwise the wake could come while
        // nobody listens. Nothing here turns the loop, so the tick is still queued on return.
        CArrivalWatch watch(Loop());
        m_clock.Advance(10 * OrvakTest::kNsPerMs);
        return watch.WaitForArrival();
    }
    // Unloads the skin by destroying the view, or the whole window (a new one takes its place).
    void Gone(bool destroyWindow)
    {
        if (!destroyWindow)
        {
            m_window->DestroySystemObject();
            return;
        }
        // The new window is built before the assignment destroys the old one, so both exist for a
        // moment. The new one knows nothing of the test elements until they are set again.
        m_window = std::make_unique<Orvak::SkinEngine::CGUISkinWindow>();
        m_window->SetElementsExtension(&m_elements);
    }
};

constexpr const char* kThreadedSkin = R"(<SKIN refresh_priority="normal"/>)";
} // namespace

TEST_F(SkinWindowTimers, SettingTheStoredPriorityMovesNothing)
{
    CCountingCommand moved;
    m_window->GetTimerSerializer().GetEnabledChangedEventProvider().AddListener(moved);
    m_window->SetRefreshPriority(0);
    EXPECT_EQ(moved.runs.load(), 0);
    m_window->SetRefreshPriority(1);
    // How many events one change raises is left open; the count is kept so that the repeated call
    // can be compared with it.
    const int runs = moved.runs.load();
    EXPECT_GT(runs, 0);
    m_window->SetRefreshPriority(1);
    EXPECT_EQ(moved.runs.load(), runs);
    // The listener is a local of this test and the window outlives it, so it has to be taken off
    // here.
    m_window->GetTimerSerializer().GetEnabledChangedEventProvider().RemoveListener(moved);
}

TEST_F(SkinWindowTimers, ASkinWithoutAPriorityKeepsTheOneBeforeIt)
{
    struct SCase
    {
        const char* skin;
        int priority;
    };
    // The cases share one window and depend on their order: "high" gives 2 and the bare skin keeps
    // it, "normal" gives 1, then "Normal" falls to 0 because case matters, and the last bare skin
    // keeps that 0.
    const SCase cases[] = {
        {R"(<SKIN refresh_priority="high"/>)", 2},
        {"<SKIN/>", 2},
        {R"(<SKIN refresh_priority="normal"/>)", 1},
        {R"(<SKIN refresh_priority="Normal"/>)", 0},
        {"<SKIN/>", 0},
    };
    for (const SCase& c : cases)
    {
        ASSERT_TRUE(LoadSkin(c.skin)) << c.skin;
        EXPECT_EQ(m_window->GetSkinData().GetRefreshPriority(), c.priority) << c.skin;
    }
}

TEST_F(SkinWindowTimers, AtPriorityOneTicksAreTimedOnTheThreadedTimerAndRunOnTheWindowsThread)
{
    ASSERT_FALSE(LoopHasTimers());
    ASSERT_TRUE(LoadSkin("<SKIN/>"));
    EXPECT_TRUE(LoopHasTimers()) << "priority 0 ticks on the window's own loop";

    ASSERT_TRUE(LoadSkin(kThreadedSkin));
    EXPECT_FALSE(LoopHasTimers()) << "the window's loop only runs the posted ticks";
    STrace trace;
    CTracedCommand tick(trace);
    CModelTimer timer(m_window->GetSkinData().GetModel(), tick);
    m_clock.Advance(10 * OrvakTest::kNsPerMs);
    // The tick is timed off this loop and posted to it, so the loop is turned until the tick shows
    // up rather than a fixed number of times.
    ASSERT_TRUE(OrvakTest::RunLoopUntil([&] { return trace.runs >= 1; }));
    EXPECT_FALSE(trace.ranElsewhere.load());
    // Unloads the skin while the timer and its tick, both locals, are still alive to be
    // disconnected.
    m_window->DestroySystemObject();
}

TEST_F(SkinWindowTimers, NoThreadedTickRunsAfterTheSkinUnloadsOrTheWindowGoes)
{
    for (const bool destroyWindow : {false, true})
    {
        ASSERT_TRUE(LoadSkin(kThreadedSkin));
        CCountingCommand tick;
        CModelTimer timer(m_window->GetSkinData().GetModel(), tick);
        ASSERT_TRUE(QueueThreadedTick()) << destroyWindow;
        Gone(destroyWindow);
        // This turn would run the tick that is still queued if unloading had left it there.
        Turn();
        EXPECT_EQ(tick.runs.load(), 0) << destroyWindow;
    }
}

TEST_F(SkinWindowTimers, NoPostedModelCommandRunsAfterTheSkinUnloadsOrTheWindowGoes)
{
    for (const bool destroyWindow : {false, true})
    {
        ASSERT_TRUE(LoadSkin("<SKIN/>"));
        STrace trace;
        ASSERT_TRUE(m_window->GetSkinData().GetModel().GetThreadInvoker()->Post(new CTracedCommand(trace), true));
        Gone(destroyWindow);
        // Checked before any time passes: unloading itself must delete the queued command, not a
        // later turn of the invoker.
        EXPECT_TRUE(trace.deleted.load()) << destroyWindow;
        // 100 ms spans two of the invoker's 50 ms periods, so a command left behind would have had
        // its chance to run.
        Advance(100);
        EXPECT_EQ(trace.runs.load(), 0) << destroyWindow;
    }
}

TEST_F(SkinWindowTimers, PostedModelCommandsRunEvery50MsOnTheWindowsThread)
{
    ASSERT_TRUE(LoadSkin("<SKIN/>"));
    STrace trace;
    ASSERT_TRUE(m_window->GetSkinData().GetModel().GetThreadInvoker()->Post(new CTracedCommand(trace), true));
    Advance(40);
    EXPECT_EQ(trace.runs.load(), 0);
    Advance(10);
    EXPECT_EQ(trace.runs.load(), 1);
    EXPECT_FALSE(trace.ranElsewhere.load());
}

TEST_F(SkinWindowTimers, LoadingAndUnloadingSkinsWithModelTimersLeavesNoTickBehind)
{
    // Everything after the opening tag, which each round writes itself: rounds 0, 3, 6 and so on
    // up to 18 name a priority, the others name none.
    const std::string skin = R"(<PARAM id="p"/><CURVE_FROM_PARAM_OVER_TIME id="c" param_id="p"/>
        <PERSISTENT_PARAMS object_ids="c"/></SKIN>)";
    for (int round = 0; round < 20; ++round)
    {
        const std::string priority = round % 3 == 0 ? R"( refresh_priority="high")" : "";
        ASSERT_TRUE(LoadSkin("<SKIN" + priority + ">" + skin)) << round;
        EXPECT_GT(m_window->GetTimerSerializer().GetTimersCount(), 1) << "the model thread and the curve";
        Advance(20);
        m_window->DestroySystemObject();
        EXPECT_EQ(m_window->GetTimerSerializer().GetTimersCount(), 0) << round;
        EXPECT_FALSE(LoopHasTimers()) << round;
    }
}

TEST_F(SkinWindowTimers, TheHostWindowsAlphaFollowsTheOpacityAndStaysWithinRange)
{
    ASSERT_TRUE(LoadSkin("<SKIN/>"));
    CCountingCommand changed;
    m_window->GetOpacityChangedEventProvider().AddListener(changed);
    struct SCase
    {
        float opacity;
        double alpha;
        float reported;
    };
    // The alphas fit (35.5 + 220 * opacity) / 255: 0 gives 35.5 and 0.5 gives 145.5. At 1 the sum
    // is 255.5, which would pass full alpha, so 1.0 is expected.
    const SCase cases[] = {{0.0f, 35.5 / 255.0, 0.0f}, {0.5f, 145.5 / 255.0, 0.5f}, {1.0f, 1.0, 1.0f}};
    for (const SCase& c : cases)
    {
        m_window->SetOpacity(c.opacity);
        const double alpha = Platform::Runtime::Send<CGFloat>(m_hostWindow, Orvak::GUI::NativeSelector::Register("alphaValue"));
        EXPECT_NEAR(alpha, c.alpha, 1e-6) << c.opacity;
        EXPECT_EQ(m_window->GetOpacity(), c.reported) << c.opacity;
    }
    EXPECT_EQ(changed.runs.load(), 3);
    m_window->SetOpacity(1.0f);
    EXPECT_EQ(changed.runs.load(), 3) << "no change, no event";
    m_window->GetOpacityChangedEventProvider().RemoveListener(changed);
}
