#pragma once

#include "Orvak/Core/SaturatedInt.h"

namespace Orvak::Core
{
class C2DRectangle;

// An integer point in pixels, origin at the top-left corner, y growing downward. Arithmetic
// saturates at the ends of the int range.
class C2DPoint
{
public:
    constexpr C2DPoint() = default;
    constexpr C2DPoint(int x, int y) : x(x), y(y) {}

    constexpr bool operator==(const C2DPoint& other) const { return x == other.x && y == other.y; }
    constexpr bool operator!=(const C2DPoint& other) const { return !(*this == other); }

    // Moves by a delta, e.g. from a child's coordinates into its parent's.
    C2DPoint& operator+=(const C2DPoint& delta)
    {
        x = SaturateToInt(static_cast<int64_t>(x) + delta.x);
        y = SaturateToInt(static_cast<int64_t>(y) + delta.y);
        return *this;
    }

    // The inverse translation, in place.
    C2DPoint& Negate()
    {
        x = SaturateToInt(-static_cast<int64_t>(x));
        y = SaturateToInt(-static_cast<int64_t>(y));
        return *this;
    }

    // Left and top edges are inside, right and bottom edges outside. Defined with C2DRectangle.
    [[nodiscard]] bool IsInside(const C2DRectangle& rectangle) const;

    int x = 0;
    int y = 0;
};
} // namespace Orvak::Core

// Whoever has a point can test it against a rectangle without a second include.
#include "Orvak/Core/C2DRectangle.h"
