/*
 * Measures elapsed time on a hand-moved clock, so results are exact: 2500000 ns read as 2.5 ms.
 */
#include "Orvak/System/CPreciseCPUWatch.h"

#include <gtest/gtest.h>

using Orvak::System::CPreciseCPUWatch;
using Platform::Foundation::CManualClock;
using Platform::Foundation::CScopedClockSource;

TEST(CPreciseCPUWatch, MeasuresWhileRunningAndHoldsAfterStop)
{
    CManualClock clock(1000);
    CScopedClockSource scope(clock);

    CPreciseCPUWatch watch;
    EXPECT_EQ(watch.GetElapsedMilliseconds(), 0.0);
    watch.Start();
    clock.Advance(2500000);
    EXPECT_DOUBLE_EQ(watch.GetElapsedMilliseconds(), 2.5);
    watch.Stop();
    clock.Advance(7000000);
    EXPECT_DOUBLE_EQ(watch.GetElapsedMilliseconds(), 2.5);
    EXPECT_EQ(watch.GetElapsedTicks(), 2500000u);

    watch.Start();
    clock.Advance(1000000);
    // Discards the running measurement: the 1000000 ticks just gained become 0, and the next
    // advance adds nothing because the watch has stopped.
    watch.StopAtZero();
    clock.Advance(1000000);
    EXPECT_EQ(watch.GetElapsedTicks(), 0u);
    EXPECT_FALSE(watch.IsRunning());
}
