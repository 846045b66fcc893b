#pragma once

namespace Orvak::Core
{
// A point whose coordinates carry fractions: sample points of curves and of software drawing.
class C2DFloatPoint
{
public:
    constexpr C2DFloatPoint() = default;
    constexpr C2DFloatPoint(float x, float y) : x(x), y(y) {}

    float x = 0.0f;
    float y = 0.0f;
};
} // namespace Orvak::Core
