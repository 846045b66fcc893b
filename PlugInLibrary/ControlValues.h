#pragma once

#include <stdint.h>

// Conversions between a host control value, which spans the whole 32-bit range (-2147483648 the
// lowest setting, 2147483647 the highest), and a plug-in range. The arithmetic is in double
// precision; results outside the 32-bit range saturate.

// Rounds to the nearest integer of min..max.
[[nodiscard]] int32_t ControlValueToInteger(int32_t value, int32_t min, int32_t max);
// Clamps v to min..max first; truncates. An empty range (min = max) answers the lowest value.
[[nodiscard]] int32_t IntegerToControlValue(int32_t v, int32_t min, int32_t max);
[[nodiscard]] double ControlValueToReal(int32_t value, double min, double max);
// Clamps v to the range between min and max, whichever is larger; rounds. An empty range and NaN
// answer the lowest value.
[[nodiscard]] int32_t RealToControlValue(double v, double min, double max);
