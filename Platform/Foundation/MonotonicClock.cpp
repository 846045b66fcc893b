/*
 * Reads time from the installed source, or from CLOCK_MONOTONIC when there is none.
 */
#include "Platform/Foundation/MonotonicClock.h"

#include <atomic>
#include <ctime>

namespace Platform::Foundation
{
namespace
{
std::atomic<const IClockSource*> g_source{nullptr};

uint64_t RealNow()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // Widened before multiplying: 2 s and 5 ns give 2000000005.
    return static_cast<uint64_t>(ts.tv_sec) * 1000000000ull + static_cast<uint64_t>(ts.tv_nsec);
}
} // namespace

uint64_t MonotonicNanoseconds()
{
    // Loaded once, so the test and the call use the same pointer even if the source is replaced in
    // between.
    const IClockSource* source = g_source.load(std::memory_order_acquire);
    return source ? source->NowNanoseconds() : RealNow();
}

void SetClockSource(const IClockSource* source)
{
    g_source.store(source, std::memory_order_release);
}

uint64_t CManualClock::NowNanoseconds() const
{
    return m_now.load(std::memory_order_acquire);
}

void CManualClock::Advance(uint64_t ns)
{
    m_now.fetch_add(ns, std::memory_order_acq_rel);
}

void CManualClock::Set(uint64_t ns)
{
    m_now.store(ns, std::memory_order_release);
}
} // namespace Platform::Foundation
