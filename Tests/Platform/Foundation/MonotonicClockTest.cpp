#include "Platform/Foundation/MonotonicClock.h"

#include <gtest/gtest.h>

using namespace Platform::Foundation;

TEST(MonotonicClock, RealClockNeverGoesBack)
{
    uint64_t previous = MonotonicNanoseconds();
    for (int i = 0; i < 1000; ++i)
    {
        const uint64_t now = MonotonicNanoseconds();
        ASSERT_GE(now, previous);
        previous = now;
    }
}

TEST(MonotonicClock, ScopedFakeClockReplacesAndRestores)
{
    CManualClock fake(5000);
    {
        CScopedClockSource scope(fake);
        EXPECT_EQ(MonotonicNanoseconds(), 5000u);
        fake.Advance(250);
        EXPECT_EQ(MonotonicNanoseconds(), 5250u);
    }
    // The real clock is back: it reads the machine's uptime, not the fake value.
    EXPECT_NE(MonotonicNanoseconds(), 5250u);
}
