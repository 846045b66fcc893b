#include "Orvak/Core/CAutoLock.h"
#include "Orvak/System/CCriticalSection.h"
#include "Orvak/System/CEvent.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using Orvak::Core::CAutoLock;
using Orvak::System::CCriticalSection;
using Orvak::System::CEvent;

TEST(CCriticalSection, TakenTwiceIsFreeOnlyAfterTwoUnlocks)
{
    CCriticalSection lock;
    lock.Lock();
    lock.Lock();

    std::atomic<bool> otherHasIt{false};
    CEvent otherDone;
    std::thread other([&] {
        lock.Lock();
        otherHasIt = true;
        lock.Unlock();
        otherDone.Set();
    });

    lock.Unlock();
    // Still held once: the other thread cannot have it.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(otherHasIt.load());

    lock.Unlock();
    EXPECT_TRUE(otherDone.Wait(10000));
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
    other.join();
    EXPECT_EQ(counter, 2);
}

TEST(CCriticalSection, ExcludesOtherThreads)
{
    CCriticalSection lock;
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
