/*
 * Checks that the critical section is recursive and excludes other threads, both directly and
 * through CAutoLock. Helper threads do the contending, and a blocking probe replaces sleeps of
 * guessed length.
 */
#include "Support/Waiting.h"

#include "Orvak/Core/CAutoLock.h"
#include "Orvak/System/CCriticalSection.h"
#include "Orvak/System/CEvent.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using Orvak::Core::CAutoLock;
using Orvak::System::CCriticalSection;
using Orvak::System::CEvent;
using OrvakTest::CBlockingProbe;
using OrvakTest::kPatienceMs;

TEST(CCriticalSection, TakenTwiceIsFreeOnlyAfterTwoUnlocks)
{
    CCriticalSection lock;
    lock.Lock();
    lock.Lock();

    std::atomic<bool> otherHasIt{false};
    CEvent otherDone;
    CBlockingProbe probe;
    std::thread other([&] {
        probe.Arrive();
        lock.Lock();
        otherHasIt = true;
        lock.Unlock();
        otherDone.Set();
    });

    // The helper may arrive before or after this first unlock; either way one level remains, so it
    // has to block.
    lock.Unlock();
    // Still held once: the other thread cannot have it.
    ASSERT_TRUE(probe.WaitUntilBlocked());
    EXPECT_FALSE(otherHasIt.load());

    lock.Unlock();
    // A bounded wait: if the second unlock failed to free the lock, this reports it after
    // kPatienceMs.
    EXPECT_TRUE(otherDone.Wait(kPatienceMs));
    EXPECT_TRUE(otherHasIt.load());
    other.join();
}

TEST(CCriticalSection, AutoLockNestsOnALockTheThreadHolds)
{
    CCriticalSection lock;
    int counter = 0;
    {
        CAutoLock outer(lock);
        CAutoLock inner(lock);
        ++counter;
    }
    // Fully released: another thread takes it at once.
    std::thread other([&] {
        CAutoLock guard(lock);
        ++counter;
    });
    // The join also orders the helper's increment before the read of counter below.
    other.join();
    EXPECT_EQ(counter, 2);
}

TEST(CCriticalSection, ExcludesOtherThreads)
{
    CCriticalSection lock;
    // Deliberately neither atomic nor volatile: the lock alone keeps increments from being lost,
    // so two threads of 20000 rounds must give exactly 40000.
    long counter = 0;
    auto work = [&] {
        for (int i = 0; i < 20000; ++i)
        {
            CAutoLock guard(lock);
            ++counter;
        }
    };
    std::thread a(work);
    std::thread b(work);
    a.join();
    b.join();
    EXPECT_EQ(counter, 40000);
}
