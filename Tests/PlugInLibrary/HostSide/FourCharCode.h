#pragma once

#include <cstdint>

namespace PlugInTest
{
// A four-character code as the host packs it: the first character in the highest byte.
constexpr uint32_t FourCharCode(const char (&c)[5])
{
    return uint32_t{uint8_t(c[0])} << 24 | uint32_t{uint8_t(c[1])} << 16 | uint32_t{uint8_t(c[2])} << 8 | uint8_t(c[3]);
}
} // namespace PlugInTest
