#pragma once

#include <atomic>
#include <cstdint>

namespace Platform::Foundation
{
// The machine's monotonic clock in nanoseconds. Timing code reads time only through this, so that
// tests can install a fake clock and step it by hand instead of sleeping.
class IClockSource
{
public:
    virtual ~IClockSource() = default;
    [[nodiscard]] virtual uint64_t NowNanoseconds() const = 0;
};

// Nanoseconds since an arbitrary fixed point, from the installed source (CLOCK_MONOTONIC by default).
[[nodiscard]] uint64_t MonotonicNanoseconds();

// Replaces the clock for the whole process; null restores the real clock. The caller keeps the
// source alive until it is replaced again.
void SetClockSource(const IClockSource* source);

// A clock that only moves when told to; for tests. A test may move it while threads under test
// read it (a message loop's timers), so its reading is atomic.
class CManualClock final : public IClockSource
{
public:
    explicit CManualClock(uint64_t startNs = 0) : m_now(startNs) {}
    [[nodiscard]] uint64_t NowNanoseconds() const override;
    void Advance(uint64_t ns);
    void Set(uint64_t ns);

private:
    std::atomic<uint64_t> m_now;
};

// Installs a clock for the lifetime of the scope and restores the real one afterwards.
class CScopedClockSource
{
public:
    explicit CScopedClockSource(const IClockSource& source) { SetClockSource(&source); }
    ~CScopedClockSource() { SetClockSource(nullptr); }
    CScopedClockSource(const CScopedClockSource&) = delete;
    CScopedClockSource& operator=(const CScopedClockSource&) = delete;
};
} // namespace Platform::Foundation
