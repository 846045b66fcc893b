#pragma once

#include "Platform/AppKit/Backend/Backend.h"

#include <cstdint>

namespace Platform::AppKit
{
// Counts the clicks of a multiple click: a press of the same button as the previous press, within
// the double-click time of it and within a few pixels of it, counts one more; any other press
// starts again at 1.
class CClickCounter
{
public:
    static constexpr uint64_t kDefaultIntervalNs = 500ull * 1000000ull;
    static constexpr int kDefaultSlopPixels = 4;

    explicit CClickCounter(uint64_t intervalNs = kDefaultIntervalNs, int slopPixels = kDefaultSlopPixels)
        : m_intervalNs(intervalNs), m_slop(slopPixels)
    {
    }

    // The click count of a press at `where` (window pixels) at monotonic time `nowNs`.
    int Press(int button, SPixelPoint where, uint64_t nowNs);

    // The count of the latest press; 0 before any.
    [[nodiscard]] int Count() const { return m_count; }

    // The latest press counts as given (a back end's or a caller's own count): the events of the rest
    // of its click report it, and a press soon after it counts on from it.
    void SetCount(int count) { m_count = count; }

    void SetInterval(uint64_t intervalNs) { m_intervalNs = intervalNs; }
    // The next press starts a new count.
    void Reset() { m_count = 0; }

private:
    uint64_t m_intervalNs;
    int m_slop;
    int m_count = 0;
    int m_button = 0;
    SPixelPoint m_where;
    uint64_t m_time = 0;
};
} // namespace Platform::AppKit
