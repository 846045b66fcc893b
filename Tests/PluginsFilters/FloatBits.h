#pragma once

#include <cstdint>
#include <cstring>

namespace PluginsFiltersTest
{
// The exact bits of a float, for comparisons that must not forgive a last-place difference or a sign of zero.
inline uint32_t Bits(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}
} // namespace PluginsFiltersTest
