#pragma once

#include "Support/FakeTimerProvider.h"
#include "Support/Patience.h"

#include "Platform/Foundation/MonotonicClock.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace OrvakTest
{
// Time as the test makes it: a clock standing at 5 s that only the test moves, in force while the
// fixture lives, and a timer provider that ticks when told to and traces its registrations in
// timer.calls.
class CManualTimeTest : public ::testing::Test
{
protected:
    // The clock moves on by ms, then the timer ticks.
    void TickAfter(int ms)
    {
        clock.Advance(static_cast<uint64_t>(ms) * kNsPerMs);
        timer.Tick();
    }

    Platform::Foundation::CManualClock clock{5000 * kNsPerMs};
    Platform::Foundation::CScopedClockSource scopedClock{clock};
    CFakeTimerProvider timer;
};
} // namespace OrvakTest
