#include "System/LoopTestSupport.h"
#include "Support/TracedCommand.h"
#include "Support/Waiting.h"

#include "Orvak/Core/TSingletonInstance.h"
#include "Orvak/System/CCriticalSection.h"
#include "Orvak/System/CMessageLoop.h"
#include "Orvak/System/CTimerSerializer.h"
#include "Platform/Foundation/MonotonicClock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

using Orvak::Core::ICommand;
using Orvak::System::CEvent;
using Orvak::System::CMessageLoop;
using Orvak::System::CMessageLoopThread;
using Orvak::System::CWaitableEvent;
using OrvakTest::CCountingCommand;
using OrvakTest::PollUntil;
using OrvakTest::CTracedCommand;
using OrvakTest::STrace;
using OrvakTest::kPatienceMs;
using OrvakTest::Settle;
using Platform::Foundation::CManualClock;
using Platform::Foundation::CScopedClockSource;

namespace
{
constexpr uint64_t kMs = 1000000;

std::thread::id LoopThreadOf(CMessageLoop& loop)
{
    std::thread::id id;
    CCountingCommand ask([&] { id = std::this_thread::get_id(); });
    loop.InvokeAndWait(&ask, false);
    return id;
}

// Timers on a fake clock that only the test (and the timers' commands) move.
class MessageLoopTimerTest : public ::testing::Test
{
protected:
    uint64_t Now() const { return clock.NowNanoseconds() - start; }

    // Moves the clock in 10 ms steps, letting the loop catch up after each, until the condition
    // holds or the step budget is spent.
    template <typename Condition>
    void StepUntil(Condition condition, int maxSteps = 200)
    {
        for (int step = 0; step < maxSteps && !condition(); ++step)
        {
            clock.Advance(10 * kMs);
            Settle(loop);
        }
    }

    const uint64_t start = 5000 * kMs;
    CManualClock clock{start};
    CScopedClockSource scope{clock};
    CMessageLoopThread loop;
};
} // namespace

TEST(CMessageLoop, PostsFromThreeThreadsRunInQueueOrderOnTheLoopThread)
{
    CMessageLoopThread loop;
    const std::thread::id loopThread = LoopThreadOf(loop);

    // Hold the loop so that the three posts queue up behind each other.
    CEvent release;
    CCountingCommand blocker([&] { release.Wait(-1); });
    loop.Post(&blocker, false);

    std::vector<int> order;
    std::atomic<int> concurrent{0};
    bool overlapped = false;
    bool offThread = false;
    std::vector<CCountingCommand*> posted;
    CWaitableEvent turn[3];
    std::vector<std::thread> posters;
    for (int i = 0; i < 3; ++i)
        posters.emplace_back([&, i] {
            if (i > 0)
                turn[i - 1].Wait(-1);
            auto* command = new CCountingCommand;
            command->SetAction([&, i] {
                overlapped |= ++concurrent > 1;
                offThread |= std::this_thread::get_id() != loopThread;
                order.push_back(i);
                --concurrent;
            });
            loop.Post(command, true);
            turn[i].Set();
        });
    for (auto& poster : posters)
        poster.join();
    release.Set();
    CCountingCommand sync;
    loop.InvokeAndWait(&sync, false);

    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    EXPECT_FALSE(overlapped);
    EXPECT_FALSE(offThread);
}

TEST(CMessageLoop, ManyPostersKeepTheirOwnOrder)
{
    CMessageLoopThread loop;
    constexpr int kPerThread = 300;
    std::vector<std::vector<int>> seen(3);
    std::vector<std::thread> posters;
    for (int t = 0; t < 3; ++t)
        posters.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i)
            {
                auto* command = new CCountingCommand;
                command->SetAction([&seen, t, i] { seen[t].push_back(i); });
                loop.Post(command, true);
            }
        });
    for (auto& poster : posters)
        poster.join();
    CCountingCommand sync;
    loop.InvokeAndWait(&sync, false);
    for (const auto& sequence : seen)
    {
        ASSERT_EQ(sequence.size(), static_cast<std::size_t>(kPerThread));
        for (int i = 0; i < kPerThread; ++i)
            EXPECT_EQ(sequence[i], i);
    }
}

TEST(CMessageLoop, OwnedCommandIsDeletedOnTheLoopThreadRightAfterItRan)
{
    CMessageLoopThread loop;
    const std::thread::id loopThread = LoopThreadOf(loop);
    ASSERT_NE(loopThread, std::this_thread::get_id());
    STrace trace;
    EXPECT_TRUE(loop.InvokeAndWait(new CTracedCommand(trace, loopThread), true));
    // Already gone when the invoker is released.
    EXPECT_TRUE(trace.deleted);
    EXPECT_EQ(trace.runs, 1);
    EXPECT_FALSE(trace.ranElsewhere);
    EXPECT_FALSE(trace.deletedElsewhere);
}

TEST(CMessageLoop, InvokeAndWaitOnTheLoopThreadRunsInline)
{
    CMessageLoopThread loop;
    std::vector<int> steps;
    CCountingCommand inner([&] { steps.push_back(2); });
    CCountingCommand outer([&] {
        steps.push_back(1);
        EXPECT_TRUE(loop.InvokeAndWait(&inner, false));
        steps.push_back(3);
    });
    EXPECT_TRUE(loop.InvokeAndWait(&outer, false));
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 3}));
}

// A loop waiting for another one runs the calls made to it meanwhile, so the two can call each
// other without waiting on each other; what was posted to it waits until it is back.
TEST(CMessageLoop, ALoopWaitingOnAnotherServesCallsMadeToItButNotItsPosts)
{
    CMessageLoopThread a;
    CMessageLoopThread b;
    const std::thread::id aThread = LoopThreadOf(a);
    std::thread::id calledBackOn;
    int postedRunsWhenBack = -1;
    CCountingCommand posted;
    CCountingCommand callBack([&] { calledBackOn = std::this_thread::get_id(); });
    CCountingCommand onB([&] { EXPECT_TRUE(a.InvokeAndWait(&callBack, false)); });
    CCountingCommand onA([&] {
        a.Post(&posted, false);
        EXPECT_TRUE(b.InvokeAndWait(&onB, false));
        postedRunsWhenBack = posted.runs;
    });

    EXPECT_TRUE(a.InvokeAndWait(&onA, false));
    EXPECT_EQ(aThread, calledBackOn);
    EXPECT_EQ(0, postedRunsWhenBack);
    LoopThreadOf(a); // a round trip behind the post
    EXPECT_EQ(1, posted.runs);
}

TEST(CMessageLoop, NullCommandsAreRefused)
{
    CMessageLoopThread loop;
    EXPECT_FALSE(loop.Post(nullptr, true));
    EXPECT_FALSE(loop.InvokeAndWait(nullptr, true));
    loop.AddTimer(10, nullptr);
    ICommand* none = nullptr;
    loop.RemoveTimer(none, true);
    CCountingCommand sync;
    EXPECT_TRUE(loop.InvokeAndWait(&sync, false));
}

TEST(CMessageLoop, NeverStartedLoopDropsItsQueueUnrun)
{
    STrace owned, borrowed;
    CTracedCommand borrowedCommand(borrowed);
    {
        CMessageLoop loop;
        loop.Stop();
        loop.Post(new CTracedCommand(owned), true);
        loop.Post(&borrowedCommand, false);
    }
    EXPECT_TRUE(owned.deleted);
    EXPECT_EQ(owned.runs, 0);
    EXPECT_FALSE(borrowed.deleted);
    EXPECT_EQ(borrowed.runs, 0);
}

TEST(CMessageLoop, LoopThreadRunsAPostMadeRightAfterConstruction)
{
    CMessageLoopThread loop;
    CWaitableEvent ran;
    CCountingCommand command([&] { ran.Set(); });
    loop.Post(&command, false);
    EXPECT_TRUE(ran.Wait(kPatienceMs));
}

TEST(CMessageLoop, StopFromAQueuedCommandKeepsTheRestForTheNextStart)
{
    CMessageLoop loop;
    CWaitableEvent stopped;
    CCountingCommand stopper([&] {
        loop.Stop();
        stopped.Set();
    });
    CCountingCommand later;
    loop.Post(&stopper, false);
    loop.Post(&later, false);

    ASSERT_TRUE(loop.Start());
    ASSERT_TRUE(stopped.Wait(kPatienceMs));
    loop.Stop(); // joins the loop thread, which has left after the stopping command
    EXPECT_EQ(later.runs, 0);

    ASSERT_TRUE(loop.Start());
    CCountingCommand sync;
    loop.InvokeAndWait(&sync, false);
    EXPECT_EQ(later.runs, 1);
    EXPECT_EQ(stopper.runs, 1);
}

namespace
{
class CClearableLoop final : public CMessageLoop
{
public:
    using CMessageLoop::Clear;
};
} // namespace

// A loop that drops a command releases the thread waiting for it, with false, instead of leaving
// it blocked for ever.
TEST(CMessageLoop, ClearingReleasesAWaitingInvoker)
{
    CClearableLoop loop; // never started: the command can only be dropped
    STrace trace;
    std::atomic<int> result{-1};
    std::thread waiter([&] { result = loop.InvokeAndWait(new CTracedCommand(trace), true) ? 1 : 0; });
    // Cleared over and over: whenever the command arrives, the next clearing drops it.
    EXPECT_TRUE(PollUntil([&] {
        loop.Clear();
        return result != -1;
    }));
    waiter.join();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(trace.runs, 0);
    EXPECT_TRUE(trace.deleted);
}

TEST(CMessageLoop, RemoveTimerWithoutATimerOnlyDeletes)
{
    CMessageLoopThread loop;
    STrace trace;
    ICommand* command = new CTracedCommand(trace);
    loop.RemoveTimer(command, true);
    EXPECT_EQ(command, nullptr);
    EXPECT_TRUE(trace.deleted);
}

TEST_F(MessageLoopTimerTest, PeriodIsMeasuredFromTheStartOfEachRun)
{
    std::vector<uint64_t> runs;
    // Each run takes 30 % of the period.
    CCountingCommand busy([&] {
        runs.push_back(Now());
        clock.Advance(30 * kMs);
    });
    loop.AddTimer(100, &busy);
    StepUntil([&] { return runs.size() >= 5; });
    EXPECT_EQ(runs, (std::vector<uint64_t>{100 * kMs, 200 * kMs, 300 * kMs, 400 * kMs, 500 * kMs}));
    ICommand* pointer = &busy;
    loop.RemoveTimer(pointer, false);
}

TEST_F(MessageLoopTimerTest, AddingAgainChangesThePeriodAndRestartsIt)
{
    std::vector<uint64_t> runs;
    CCountingCommand command([&] { runs.push_back(Now()); });
    loop.AddTimer(100, &command);
    StepUntil([&] { return Now() >= 50 * kMs; });
    loop.AddTimer(200, &command);
    StepUntil([&] { return runs.size() >= 2; });
    // One timer, restarted at 50 ms with the new period.
    EXPECT_EQ(runs, (std::vector<uint64_t>{250 * kMs, 450 * kMs}));
    ICommand* pointer = &command;
    loop.RemoveTimer(pointer, false);
}

TEST_F(MessageLoopTimerTest, RemovedTimerNeverRunsAgainAndIsDeleted)
{
    STrace trace;
    ICommand* command = new CTracedCommand(trace);
    loop.AddTimer(20, command);
    StepUntil([&] { return trace.runs >= 1; });
    loop.RemoveTimer(command, true);
    EXPECT_EQ(command, nullptr);
    EXPECT_TRUE(trace.deleted);
    StepUntil([] { return false; }, 5);
    EXPECT_EQ(trace.runs, 1);
}

TEST_F(MessageLoopTimerTest, SerializerEntriesRunOnTheLoopAtTheirPeriods)
{
    CCountingCommand thirty, fifty;
    CCountingCommand add([&] {
        loop.GetTimerSerializer().AddTimer(30, &thirty);
        loop.GetTimerSerializer().AddTimer(50, &fifty);
    });
    loop.InvokeAndWait(&add, false);
    StepUntil([] { return false; }, 30);
    EXPECT_EQ(thirty.runs, 10);
    EXPECT_EQ(fifty.runs, 6);

    CCountingCommand remove([&] {
        ICommand* a = &thirty;
        ICommand* b = &fifty;
        loop.GetTimerSerializer().RemoveTimer(a, false);
        loop.GetTimerSerializer().RemoveTimer(b, false);
    });
    loop.InvokeAndWait(&remove, false);
}

// Another thread removes, deletes and replaces timers while the loop runs them back to back: the
// sanitizers see any entry or command used after its removal.
TEST(CMessageLoop, StressOfRemovalFromAnotherThread)
{
    CMessageLoopThread loop;
    constexpr int kTimers = 6;
    constexpr int kRemovals = 400;
    // Each removal waits for a tick after the one before it, so that removals and ticks interleave
    // however the two threads are scheduled; the tick may still be running when the removal comes.
    std::mutex mutex;
    std::condition_variable ticked;
    long runs = 0;
    auto make = [&] {
        auto* command = new CCountingCommand;
        command->SetAction([&] {
            {
                std::lock_guard<std::mutex> lock(mutex);
                ++runs;
            }
            ticked.notify_all();
            std::this_thread::yield();
        });
        return command;
    };
    std::vector<ICommand*> timers;
    for (int i = 0; i < kTimers; ++i)
    {
        timers.push_back(make());
        loop.AddTimer(0, timers.back());
    }

    std::mt19937 random(99);
    long seen = 0;
    bool kept = true;
    for (int removal = 0; removal < kRemovals && kept; ++removal)
    {
        {
            std::unique_lock<std::mutex> lock(mutex);
            kept = ticked.wait_for(lock, std::chrono::milliseconds(kPatienceMs), [&] { return runs > seen; });
            seen = runs;
        }
        ICommand*& victim = timers[random() % kTimers];
        loop.RemoveTimer(victim, true);
        EXPECT_EQ(victim, nullptr);
        victim = make();
        loop.AddTimer(static_cast<int>(random() % 2), victim);
    }
    for (ICommand*& timer : timers)
        loop.RemoveTimer(timer, true);
    EXPECT_TRUE(kept) << "the timers stopped ticking after " << seen << " runs";
}

// Timers that remove and delete themselves, or re-arm themselves, from inside their own ticks,
// while the loop's serializer re-arms itself from inside its own tick whenever its entries change
// its base period.
TEST(CMessageLoop, StressOfChangesFromInsideOwnTicks)
{
    CManualClock clock(0);
    CScopedClockSource scope(clock);
    CMessageLoopThread loop;
    std::mt19937 random(4321);               // used on the loop thread only
    std::vector<ICommand*> serializerEntries; // touched on the loop thread only
    std::vector<ICommand*> loopTimers;        // touched on the loop thread only
    std::atomic<long> timerRuns{0}, entryRuns{0};

    std::function<ICommand*()> makeEntry = [&]() -> ICommand* {
        auto* entry = new CCountingCommand;
        entry->SetAction([&, entry] {
            ++entryRuns;
            auto& serializer = loop.GetTimerSerializer();
            if (random() % 2 == 0 && serializerEntries.size() < 8)
            {
                serializerEntries.push_back(makeEntry());
                serializer.AddTimer(static_cast<int>(10 + random() % 4 * 10), serializerEntries.back());
                return;
            }
            if (serializerEntries.size() > 1)
            {
                serializerEntries.erase(std::find(serializerEntries.begin(), serializerEntries.end(), entry));
                ICommand* self = entry;
                serializer.RemoveTimer(self, true); // the last thing this command does
            }
        });
        return entry;
    };

    std::function<ICommand*()> makeTimer = [&]() -> ICommand* {
        auto* timer = new CCountingCommand;
        timer->SetAction([&, timer] {
            ++timerRuns;
            clock.Advance(3 * kMs);
            switch (random() % 3)
            {
            case 0:
                loop.AddTimer(static_cast<int>(random() % 2), timer);
                break;
            case 1:
            {
                loopTimers.erase(std::find(loopTimers.begin(), loopTimers.end(), timer));
                loopTimers.push_back(makeTimer());
                loop.AddTimer(0, loopTimers.back());
                ICommand* self = timer;
                loop.RemoveTimer(self, true); // the last thing this command does
                break;
            }
            default:
                break;
            }
        });
        return timer;
    };

    CCountingCommand setUp([&] {
        for (int i = 0; i < 3; ++i)
        {
            serializerEntries.push_back(makeEntry());
            loop.GetTimerSerializer().AddTimer(10 * (i + 1), serializerEntries.back());
        }
        for (int i = 0; i < 4; ++i)
        {
            loopTimers.push_back(makeTimer());
            loop.AddTimer(0, loopTimers.back());
        }
    });
    loop.InvokeAndWait(&setUp, false);
    // A fixed amount of churn, however fast the machine.
    EXPECT_TRUE(PollUntil([&] { return timerRuns >= 2000 && entryRuns >= 100; }));

    CCountingCommand tearDown([&] {
        for (ICommand* timer : loopTimers)
        {
            ICommand* pointer = timer;
            loop.RemoveTimer(pointer, true);
        }
        loopTimers.clear();
        for (ICommand* entry : serializerEntries)
        {
            ICommand* pointer = entry;
            loop.GetTimerSerializer().RemoveTimer(pointer, true);
        }
        serializerEntries.clear();
    });
    loop.InvokeAndWait(&tearDown, false);
    loop.Stop();
    EXPECT_GT(timerRuns.load(), 0);
    EXPECT_GT(entryRuns.load(), 0);
}

// The process-wide loop: the first holder creates it, the last one ends and deletes it.
TEST(CMessageLoopThread, SharedByHoldersOnSeveralThreads)
{
    using CSharedLoop = Orvak::Core::TSingletonInstance<CMessageLoopThread, Orvak::System::CCriticalSection>;
    auto first = std::make_unique<CSharedLoop>();
    CMessageLoopThread* loop = first->Acquire();
    CMessageLoopThread* seenByOther = nullptr;
    std::thread other([&] {
        CSharedLoop holder;
        seenByOther = holder.Acquire();
        STrace trace;
        EXPECT_TRUE(seenByOther->InvokeAndWait(new CTracedCommand(trace), true));
        EXPECT_EQ(trace.runs, 1);
    });
    other.join();
    EXPECT_EQ(seenByOther, loop);

    STrace trace;
    EXPECT_TRUE(loop->InvokeAndWait(new CTracedCommand(trace), true));
    first.reset(); // the last release ends the loop thread; the leak check sees a loop left behind
}
