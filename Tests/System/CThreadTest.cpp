/*
 * Checks the life of a thread object from construction through start and join, then that of a
 * thread built around a command. ProbeFunction counts its run, signals entered and blocks on
 * release, so a test holds the thread inside its function until it sets release. The shared
 * SThreadProbe carries these signals and results between the two threads. Results are read after
 * an unbounded join, when the function has returned.
 */
#include "Orvak/System/CEvent.h"
#include "Orvak/System/CThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>

using Orvak::System::CEvent;
using Orvak::System::CThread;

namespace
{
struct SThreadProbe
{
    // Must be set before Start, because ProbeFunction dereferences it at once; it may stay null
    // where the thread never starts.
    CThread* thread = nullptr;
    std::atomic<bool> sawItselfCurrent{false};
    std::atomic<int> runs{0};
    CEvent release{false};
    CEvent entered{false};
};

int ProbeFunction(void* argument)
{
    auto* probe = static_cast<SThreadProbe*>(argument);
    probe->sawItselfCurrent = probe->thread->IsCurrent();
    ++probe->runs;
    probe->entered.Set();
    probe->release.Wait(-1);
    return 7;
}
} // namespace

TEST(CThread, NeverStartedIsNotCurrentAndJoinsAtOnce)
{
    SThreadProbe probe;
    CThread thread(&ProbeFunction, &probe, false);
    EXPECT_FALSE(thread.IsCurrent());
    thread.Join(-1);
    EXPECT_EQ(thread.Cancel(), ESRCH);
    EXPECT_EQ(probe.runs.load(), 0);
}

TEST(CThread, RunsItsFunctionOnItsOwnThread)
{
    SThreadProbe probe;
    probe.release.Set();
    CThread thread(&ProbeFunction, &probe, false);
    probe.thread = &thread;
    ASSERT_EQ(thread.Start(), 0);
    thread.Join(-1);
    EXPECT_EQ(probe.runs.load(), 1);
    EXPECT_TRUE(probe.sawItselfCurrent.load());
    EXPECT_FALSE(thread.IsCurrent());
}

TEST(CThread, OnlyAnUnboundedJoinWaits)
{
    SThreadProbe probe;
    CThread thread(&ProbeFunction, &probe, false);
    probe.thread = &thread;
    ASSERT_EQ(thread.Start(), 0);
    // Without this wait the joins below could return before the function had even begun, and would
    // show nothing about a blocked thread.
    ASSERT_TRUE(probe.entered.Wait(10000));
    // The thread is blocked: a bounded join must come back anyway.
    thread.Join(100);
    thread.Join(0);
    probe.release.Set();
    thread.Join(-1);
    EXPECT_EQ(probe.runs.load(), 1);
}

// One object runs one thread at a time: a second Start before the join is refused instead of
// losing the first thread; after the join the object can run again.
TEST(CThread, SecondStartIsRefusedUntilJoined)
{
    SThreadProbe probe;
    CThread thread(&ProbeFunction, &probe, false);
    probe.thread = &thread;
    ASSERT_EQ(thread.Start(), 0);
    EXPECT_EQ(thread.Start(), EBUSY);
    // Set once for both runs: the second run passes its wait only because the event stays set
    // after the first.
    probe.release.Set();
    thread.Join(-1);
    EXPECT_EQ(probe.runs.load(), 1);

    ASSERT_EQ(thread.Start(), 0);
    thread.Join(-1);
    EXPECT_EQ(probe.runs.load(), 2);
}

namespace
{
// Records where it ran and where it was deleted.
class CThreadRecordingCommand final : public Orvak::Core::ICommand
{
public:
    CThreadRecordingCommand(std::atomic<int>& runs, pthread_t& deletedOn, bool& deleted)
        : m_runs(runs), m_deletedOn(deletedOn), m_deleted(deleted)
    {
    }
    ~CThreadRecordingCommand() override
    {
        m_deletedOn = pthread_self();
        m_deleted = true;
    }
    void Execute() override { ++m_runs; }

private:
    std::atomic<int>& m_runs;
    pthread_t& m_deletedOn;
    bool& m_deleted;
};
} // namespace

TEST(CCommandThread, RunsItsCommandOnceAndDeletesAnOwnedOneWithItself)
{
    std::atomic<int> runs{0};
    pthread_t deletedOn{};
    bool deleted = false;
    {
        // No Start call follows: with 1 here the constructor starts the thread itself, while the
        // test below passes 0 and has to call Start.
        Orvak::System::CCommandThread thread(new CThreadRecordingCommand(runs, deletedOn, deleted), 1, true);
        thread.Join(-1);
        EXPECT_EQ(runs.load(), 1);
        // The join ends the run, not the command: an owned command lives until the thread object
        // leaves this block, so the deletion happens on the test's thread.
        EXPECT_FALSE(deleted);
    }
    EXPECT_TRUE(deleted);
    EXPECT_TRUE(pthread_equal(deletedOn, pthread_self()));
}

TEST(CCommandThread, LeavesABorrowedCommandAlive)
{
    std::atomic<int> runs{0};
    pthread_t deletedOn{};
    bool deleted = false;
    CThreadRecordingCommand command(runs, deletedOn, deleted);
    {
        Orvak::System::CCommandThread thread(&command, 0, false);
        EXPECT_EQ(runs.load(), 0);
        ASSERT_EQ(thread.Start(), 0);
        thread.Join(-1);
    }
    EXPECT_EQ(runs.load(), 1);
    EXPECT_FALSE(deleted);
}
