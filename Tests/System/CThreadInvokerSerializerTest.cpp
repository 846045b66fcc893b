/*
 * Tests a serializer that queues posted commands and runs them on the ticks of a timer provider,
 * and a command that posts a member call each time it is executed. The fixture uses a fake
 * provider and a fake target, so a tick happens only when a test asks for one, and strings show
 * the order of runs, deletions and timer changes. Posts wait in the serializer's own queue, while
 * InvokeAndWait bypasses it for the target. One further test uses a real message loop as both
 * target and provider.
 */
#include "Support/FakeTimerProvider.h"
#include "System/LoopTestSupport.h"

#include "Orvak/System/CMessageLoop.h"
#include "Orvak/System/CThreadInvokerSerializer.h"
#include "Orvak/System/TAsyncCommand.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

using Orvak::Core::ICommand;
using Orvak::System::CMessageLoopThread;
using Orvak::System::CThreadInvokerSerializer;
using Orvak::System::CWaitableEvent;
using Orvak::System::IThreadInvoker;
using Orvak::System::TAsyncCommand;
using OrvakTest::CCountingCommand;
using OrvakTest::CFakeTimerProvider;

namespace
{
// An invoker that records what it is given and runs it at once.
class CFakeInvoker final : public IThreadInvoker
{
public:
    // Runs the command on the caller's thread, then returns the preset result, whatever the
    // command did.
    bool InvokeAndWait(ICommand* command, bool deleteAfterRun) override
    {
        calls.push_back("InvokeAndWait");
        Run(command, deleteAfterRun);
        return result;
    }

    // Only records the command and its ownership flag; a test that wants it executed passes it to
    // Run, which keeps posting and running apart.
    bool Post(ICommand* command, bool deleteAfterRun) override
    {
        calls.push_back("Post");
        posted.push_back(command);
        postedOwned.push_back(deleteAfterRun);
        return true;
    }

    static void Run(ICommand* command, bool deleteAfterRun)
    {
        command->Execute();
        if (deleteAfterRun)
            delete command;
    }

    bool result = true;
    std::vector<std::string> calls;
    std::vector<ICommand*> posted;
    std::vector<bool> postedOwned;
};

// Appends its name when run and a tilde plus its name when deleted, so "a~a" means run, then
// deleted, and "~a" means deleted without running.
class CDeletionProbe final : public ICommand
{
public:
    CDeletionProbe(std::string& trace, char name) : m_trace(trace), m_name(name) {}
    ~CDeletionProbe() override { m_trace += std::string("~") + m_name; }
    void Execute() override { m_trace += m_name; }

private:
    std::string& m_trace;
    char m_name;
};

class ThreadInvokerSerializerTest : public ::testing::Test
{
protected:
    ThreadInvokerSerializerTest() { provider.Name(&serializer, "S"); }
    // The destructor body runs before any member is destroyed, so provider and target still exist
    // while the serializer stops.
    ~ThreadInvokerSerializerTest() override { serializer.Stop(); }

    CFakeTimerProvider provider;
    CFakeInvoker target;
    // Declared after provider and target, whose addresses it takes, so it is destroyed before
    // them.
    CThreadInvokerSerializer serializer{&target, &provider, 50};
    std::string trace;
};
} // namespace

TEST_F(ThreadInvokerSerializerTest, PostsMadeWhileStoppedRunAtTheFirstTickAfterStart)
{
    CDeletionProbe borrowed(trace, 'b');
    serializer.Post(new CDeletionProbe(trace, 'a'), true);
    serializer.Post(&borrowed, false);
    serializer.Post(nullptr, false); // skipped when its turn comes
    serializer.Execute();            // a tick while stopped runs nothing
    EXPECT_EQ(trace, "");

    serializer.Start();
    EXPECT_EQ(provider.calls, "Add(50,S)");
    provider.Tick();
    // The owned command is deleted right after its run, before b starts; b is borrowed and leaves
    // no "~b".
    EXPECT_EQ(trace, "a~ab");
    provider.Tick();
    EXPECT_EQ(trace, "a~ab");
    EXPECT_TRUE(target.calls.empty());
}

TEST_F(ThreadInvokerSerializerTest, StopKeepsTheQueueAndClearDropsItUnrun)
{
    serializer.Start();
    // A second Start registers no second timer, as the single Add below shows.
    serializer.Start();
    serializer.Stop();
    EXPECT_EQ(provider.calls, "Add(50,S) Remove(S)");

    CDeletionProbe borrowed(trace, 'b');
    serializer.Post(new CDeletionProbe(trace, 'a'), true);
    serializer.Post(&borrowed, false);
    serializer.Execute();
    EXPECT_EQ(trace, "");

    serializer.Clear();
    // Clearing deletes the owned command without running it and leaves the borrowed one alone,
    // hence no "~b".
    EXPECT_EQ(trace, "~a");
    serializer.Start();
    provider.Tick();
    EXPECT_EQ(trace, "~a");
}

TEST_F(ThreadInvokerSerializerTest, CommandPostedDuringATickRunsInThatTick)
{
    CCountingCommand second;
    // The post comes from inside a tick, while the queue is being worked off; a single Tick must
    // still reach the new command.
    CCountingCommand first([&] { serializer.Post(&second, false); });
    serializer.Post(&first, false);
    serializer.Start();
    provider.Tick();
    EXPECT_EQ(first.runs, 1);
    EXPECT_EQ(second.runs, 1);
}

TEST_F(ThreadInvokerSerializerTest, RefreshTimeMovesAStartedTimerOnlyOnAChange)
{
    serializer.SetRefreshTime(50);
    EXPECT_EQ(provider.calls, "");
    serializer.SetRefreshTime(40);
    EXPECT_EQ(provider.calls, "");
    EXPECT_EQ(serializer.GetRefreshTime(), 40);

    serializer.Start();
    // While started, setting the current value again leaves the timer alone; a new value removes
    // it and adds it with the new period.
    serializer.SetRefreshTime(40);
    EXPECT_EQ(provider.calls, "Add(40,S)");
    serializer.SetRefreshTime(20);
    EXPECT_EQ(provider.calls, "Add(40,S) Remove(S) Add(20,S)");
    EXPECT_EQ(provider.PeriodOf(&serializer), 20);
}

TEST_F(ThreadInvokerSerializerTest, InvokeAndWaitGoesStraightToTheTarget)
{
    CCountingCommand command;
    // A false result although the command ran shows that the target's answer is passed through.
    target.result = false;
    EXPECT_FALSE(serializer.InvokeAndWait(&command, false));
    EXPECT_EQ(command.runs, 1);
    EXPECT_EQ(target.calls, (std::vector<std::string>{"InvokeAndWait"}));

    // Without a target nothing runs; an owned command is not lost but deleted.
    CThreadInvokerSerializer orphan(nullptr, &provider, 50);
    CDeletionProbe* owned = new CDeletionProbe(trace, 'o');
    EXPECT_FALSE(orphan.InvokeAndWait(owned, true));
    EXPECT_EQ(trace, "~o");
}

// Posts from several threads, ticks from a message loop's timer: everything runs, in each
// poster's order, on the loop thread.
TEST(CThreadInvokerSerializer, RunsPostsFromManyThreadsOnTheProviderThread)
{
    CMessageLoopThread loop;
    CThreadInvokerSerializer serializer(&loop, &loop, 10);
    // Start and Stop are both invoked on the loop thread, the one that also delivers the ticks.
    CCountingCommand start([&] { serializer.Start(); });
    loop.InvokeAndWait(&start, false);

    std::thread::id loopThread;
    CCountingCommand ask([&] { loopThread = std::this_thread::get_id(); });
    loop.InvokeAndWait(&ask, false);

    constexpr int kPerThread = 100;
    // Needs no lock: the commands append on the loop thread only, and the test reads the lists
    // after the last of them has signalled.
    std::vector<std::vector<int>> seen(3);
    std::atomic<int> offThread{0};
    CWaitableEvent allDone;
    std::atomic<int> done{0};
    std::vector<std::thread> posters;
    for (int t = 0; t < 3; ++t)
        posters.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i)
            {
                auto* command = new CCountingCommand;
                command->SetAction([&, t, i] {
                    if (std::this_thread::get_id() != loopThread)
                        ++offThread;
                    seen[t].push_back(i);
                    // The counter reaches 300, three posters times 100 commands, exactly once, so
                    // the event is set by the last command whichever poster it came from.
                    if (++done == 3 * kPerThread)
                        allDone.Set();
                });
                serializer.Post(command, true);
            }
        });
    for (auto& poster : posters)
        poster.join();
    ASSERT_TRUE(allDone.Wait(OrvakTest::kPatienceMs));

    // Stopping on the loop thread means no tick is under way at that moment, and the timer is gone
    // before the serializer is destroyed.
    CCountingCommand stop([&] { serializer.Stop(); });
    loop.InvokeAndWait(&stop, false);
    EXPECT_EQ(offThread.load(), 0);
    for (const auto& sequence : seen)
    {
        ASSERT_EQ(sequence.size(), static_cast<std::size_t>(kPerThread));
        for (int i = 0; i < kPerThread; ++i)
            EXPECT_EQ(sequence[i], i);
    }
}

namespace
{
struct SAsyncTarget
{
    void Refresh() { ++refreshes; }
    int refreshes = 0;
};
} // namespace

TEST(TAsyncCommand, EachExecutePostsTheMemberCallUnowned)
{
    SAsyncTarget object;
    CFakeInvoker invoker;
    TAsyncCommand<SAsyncTarget> command(&object, &SAsyncTarget::Refresh, &invoker);
    command.Execute();
    command.Execute();
    EXPECT_EQ(object.refreshes, 0);
    ASSERT_EQ(invoker.posted.size(), 2u);
    // Both posts hand over the same object, which is why they must be unowned: deleting it after
    // the first run would leave the second post dangling.
    EXPECT_EQ(invoker.posted[0], invoker.posted[1]);
    EXPECT_EQ(invoker.postedOwned, (std::vector<bool>{false, false}));
    // Plays the part of the invoker's thread: the member is called only now, once for each post.
    for (ICommand* posted : invoker.posted)
        CFakeInvoker::Run(posted, false);
    EXPECT_EQ(object.refreshes, 2);
}
