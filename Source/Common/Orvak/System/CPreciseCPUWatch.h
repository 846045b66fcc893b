#pragma once

#include "Platform/Foundation/MonotonicClock.h"

#include <cstdint>

namespace Orvak::System
{
// A stopwatch on the machine's monotonic clock. Readings are clock ticks; the timebase turns ticks
// into nanoseconds (the clock counts nanoseconds, so the ratio is 1/1).
class CPreciseCPUWatch
{
public:
    CPreciseCPUWatch() = default;
    virtual ~CPreciseCPUWatch() = default;

    void Start()
    {
        m_start = Now();
        m_running = true;
    }

    void Stop()
    {
        m_stop = Now();
        m_running = false;
    }

    // Stopped at this moment with nothing elapsed: the time of a timer found due stands still
    // until it has run.
    void StopAtZero()
    {
        m_start = m_stop = Now();
        m_running = false;
    }

    [[nodiscard]] bool IsRunning() const { return m_running; }

    [[nodiscard]] uint64_t GetElapsedTicks() const { return (m_running ? Now() : m_stop) - m_start; }

    [[nodiscard]] double GetElapsedMilliseconds() const
    {
        return static_cast<double>(GetElapsedTicks()) * m_timebaseNumerator / (m_timebaseDenominator * 1000000.0);
    }

    [[nodiscard]] uint32_t GetTimebaseNumerator() const { return m_timebaseNumerator; }
    [[nodiscard]] uint32_t GetTimebaseDenominator() const { return m_timebaseDenominator; }

private:
    static uint64_t Now() { return Platform::Foundation::MonotonicNanoseconds(); }

    uint64_t m_start = 0;
    uint64_t m_stop = 0;
    bool m_running = false;
    uint32_t m_timebaseNumerator = 1;
    uint32_t m_timebaseDenominator = 1;
};
} // namespace Orvak::System
