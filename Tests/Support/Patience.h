#pragma once

#include <cstdint>

namespace OrvakTest
{
inline constexpr uint64_t kNsPerMs = 1000000;
// How long a test waits for something another thread does: long enough never to end a healthy
// test, short enough to end a hung one. A safety net only; no test relies on it running out.
inline constexpr int kPatienceMs = 20000;
inline constexpr uint64_t kPatienceNs = kPatienceMs * kNsPerMs;
} // namespace OrvakTest
