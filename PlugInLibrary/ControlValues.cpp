/*
 * Maps linearly between the 32-bit control scale and a plug-in range: a value's position in its
 * own range, as a fraction, is applied to the other range, and Saturate brings 32-bit results back
 * to integers.
 */
#include "PlugInLibrary/ControlValues.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double kLowest = -2147483648.0;
constexpr double kSpan = 4294967295.0;

// double to s32 without undefined behaviour: out-of-range values saturate, NaN gives the lowest.
int32_t Saturate(double value)
{
    if (!(value > kLowest))
        return INT32_MIN;
    if (value >= 2147483647.0)
        return INT32_MAX;
    return static_cast<int32_t>(value);
}
} // namespace

int32_t ControlValueToInteger(int32_t value, int32_t min, int32_t max)
{
    const double low = min;
    const double high = max;
    return Saturate(std::floor(low + (high - low) * (static_cast<double>(value) - kLowest) / kSpan + 0.5));
}

int32_t IntegerToControlValue(int32_t v, int32_t min, int32_t max)
{
    if (v > max)
        v = max;
    if (v < min)
        v = min;
    if (min == max)
        return INT32_MIN;
    const double low = min;
    // Example: 1 in 0..2 gives -0.5, truncated to 0, and ControlValueToInteger brings 0 back to 1.
    return Saturate(std::trunc(kLowest + kSpan * (v - low) / (static_cast<double>(max) - low)));
}

double ControlValueToReal(int32_t value, double min, double max)
{
    return min + (max - min) * (static_cast<double>(value) - kLowest) / kSpan;
}

int32_t RealToControlValue(double v, double min, double max)
{
    if (min == max || std::isnan(v))
        return INT32_MIN;
    // min may exceed max: clamp needs them ordered, while the fraction keeps their direction, so
    // 10 in 10..0 gives the lowest value.
    v = std::clamp(v, std::min(min, max), std::max(min, max));
    return Saturate(std::floor(kLowest + kSpan * (v - min) / (max - min) + 0.5));
}
