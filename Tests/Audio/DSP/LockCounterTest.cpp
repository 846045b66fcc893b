/*
 * Checks that one std::mutex lock and one CCriticalSection lock, taken on the same thread, count
 * as two; unlocking adds nothing.
 */
#include "LockCounter.h"

#include "Orvak/System/CCriticalSection.h"

#include <gtest/gtest.h>

#include <mutex>

TEST(CountLocks, SeesTheLocksOfThisThread)
{
    std::mutex standard;
    Orvak::System::CCriticalSection framework;
    OrvakTest::CountLocks locks;
    {
        const std::lock_guard<std::mutex> guard(standard);
    }
    framework.Lock();
    framework.Unlock();
    EXPECT_EQ(locks.GetCount(), 2);
}
