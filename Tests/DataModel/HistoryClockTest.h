#pragma once

#include "System/FakeTimerProvider.h"

#include "Platform/Foundation/MonotonicClock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

// The time a recorder of parameter or curve history sees in a test: a clock standing at 5 s that only
// the test moves, in force while the fixture lives, and a timer provider that ticks when told to and
// traces its registrations into trace.

namespace OrvakTest
{
class CHistoryClockTest : public ::testing::Test
{
protected:
    static constexpr uint64_t kNsPerMs = 1000000;

    CHistoryClockTest() : scopedClock(clock) {}

    // The clock moves on by ms, then the timer ticks.
    void TickAfter(int ms)
    {
        clock.Advance(static_cast<uint64_t>(ms) * kNsPerMs);
        timer.Tick();
    }

    Platform::Foundation::CManualClock clock{5000 * kNsPerMs};
    Platform::Foundation::CScopedClockSource scopedClock;
    std::string trace;
    OrvakTests::CFakeTimerProvider timer{&trace};
};
} // namespace OrvakTest
