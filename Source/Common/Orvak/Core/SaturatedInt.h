#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// Conversions to int that never overflow: geometry and layout arithmetic runs on values that skins
// give (positions, margins, percentages), so a result beyond the int range sticks at its end.

namespace Orvak::Core
{
constexpr int SaturateToInt(int64_t value)
{
    if (value > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

// Truncated toward zero; NaN gives 0.
inline int TruncateToInt(float value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 2147483648.0f)
        return std::numeric_limits<int>::max();
    if (value <= -2147483648.0f)
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

// Rounded to the nearest integer, halves away from zero; NaN gives 0.
inline int RoundToInt(float value)
{
    return TruncateToInt(std::round(value));
}
} // namespace Orvak::Core
