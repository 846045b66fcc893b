#include "GUI/Mac/GUITestSupport.h"

#include "Orvak/GUI/Mac/COSXThreadInvoker.h"
#include "Orvak/System/CThreadedTimer.h"
#include "Platform/Foundation/Thread.h"

#include <gtest/gtest.h>

#include <memory>

using OrvakTest::CTracedCommand;
using OrvakTest::RunLoopUntil;
using OrvakTest::STrace;
using Orvak::Core::ICommand;
using Orvak::GUI::COSXThreadInvoker;
using Orvak::System::CThreadedTimer;
using Platform::Foundation::CThread;

namespace
{
// A window's refresh road: a threaded timer keeps time on its own thread and delivers the ticks to
// the test's thread, the window's, through the window's invoker.
class ThreadedTimerDelivery : public ::testing::Test
{
protected:
    void TearDown() override { m_self->RunLoop().RunOnce(0); }

    const std::shared_ptr<CThread> m_self = CThread::Current();
    COSXThreadInvoker m_invoker{m_self};
    STrace m_trace;
    CTracedCommand m_command{m_trace};
};
} // namespace

TEST_F(ThreadedTimerDelivery, TicksRunOnTheInvokersThreadUntilTheTimerIsRemoved)
{
    CThreadedTimer timer(&m_invoker, true);
    timer.AddTimer(1, &m_command);
    ASSERT_TRUE(RunLoopUntil([&] { return m_trace.runs >= 3; }));
    EXPECT_FALSE(m_trace.ranElsewhere.load());

    ICommand* removed = &m_command;
    timer.RemoveTimer(removed, false);
    const int runs = m_trace.runs;
    m_self->RunLoop().RunOnce(0);
    EXPECT_EQ(m_trace.runs.load(), runs) << "a tick queued before the removal runs nothing";
    timer.SetEnabled(false);
}

TEST_F(ThreadedTimerDelivery, CancelledTicksDoNotStallTheTimer)
{
    CThreadedTimer timer(&m_invoker, true);
    timer.AddTimer(1, &m_command);
    for (int round = 0; round < 3; ++round)
    {
        const int runs = m_trace.runs;
        // Whatever tick waits now is dropped; the timer posts again at the latest after sixteen skips.
        m_invoker.CancelPendingCalls();
        ASSERT_TRUE(RunLoopUntil([&] { return m_trace.runs > runs; })) << round;
    }
    timer.SetEnabled(false);
    ICommand* removed = &m_command;
    timer.RemoveTimer(removed, false);
}

TEST_F(ThreadedTimerDelivery, DestroyingAnEnabledTimerWithTicksOnTheirWayIsSafe)
{
    auto timer = std::make_unique<CThreadedTimer>(&m_invoker, true);
    timer->AddTimer(1, &m_command);
    ASSERT_TRUE(RunLoopUntil([&] { return m_trace.runs >= 1; }));
    timer.reset();
    // Posted after the destruction, so it runs after whatever tick was still on its way.
    STrace probe;
    ASSERT_TRUE(m_invoker.Post(new CTracedCommand(probe), true));
    const int runs = m_trace.runs;
    ASSERT_TRUE(RunLoopUntil([&] { return probe.deleted.load(); }));
    EXPECT_EQ(m_trace.runs.load(), runs);
}
