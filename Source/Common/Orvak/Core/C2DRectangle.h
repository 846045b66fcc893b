#pragma once

#include "Orvak/Core/C2DPoint.h"
#include "Orvak/Core/C2DSize.h"
#include "Orvak/Core/SaturatedInt.h"

#include <algorithm>
#include <cstdint>

namespace Orvak::Core
{
// An integer rectangle: the columns x .. x + width - 1 and the rows y .. y + height - 1, so its
// right and bottom edges are exclusive. Extents are not kept non-negative: a rectangle built from
// corners, or left by Subtract, may have a zero or negative width or height and then covers
// nothing. Edges are computed in 64 bits and results saturate, so no input overflows.
class C2DRectangle
{
public:
    constexpr C2DRectangle() = default;
    constexpr C2DRectangle(int x, int y, int width, int height) : x(x), y(y), width(width), height(height) {}
    constexpr C2DRectangle(const C2DPoint& position, const C2DSize& size)
        : x(position.x), y(position.y), width(size.width), height(size.height)
    {
    }
    // From two inclusive corners, without normalising: a second corner left of or above the first
    // gives a width or height of zero or less.
    C2DRectangle(const C2DPoint& a, const C2DPoint& b)
        : x(a.x), y(a.y), width(SaturateToInt(int64_t{b.x} - a.x + 1)), height(SaturateToInt(int64_t{b.y} - a.y + 1))
    {
    }

    [[nodiscard]] int64_t Right() const { return int64_t{x} + width; }
    [[nodiscard]] int64_t Bottom() const { return int64_t{y} + height; }

    // Translates; the extents stay.
    C2DRectangle& operator+=(const C2DPoint& delta)
    {
        x = SaturateToInt(int64_t{x} + delta.x);
        y = SaturateToInt(int64_t{y} + delta.y);
        return *this;
    }

    // Turns negative extents positive, keeping the covered span.
    C2DRectangle& Normalize()
    {
        if (width < 0)
        {
            x = SaturateToInt(int64_t{x} + width);
            width = SaturateToInt(-int64_t{width});
        }
        if (height < 0)
        {
            y = SaturateToInt(int64_t{y} + height);
            height = SaturateToInt(-int64_t{height});
        }
        return *this;
    }

    // The common part. Disjoint rectangles give an empty rectangle whose origin is still the larger
    // left and top edge.
    [[nodiscard]] C2DRectangle Intersect(const C2DRectangle& other) const
    {
        const int left = std::max(x, other.x);
        const int top = std::max(y, other.y);
        const int64_t right = std::min(Right(), other.Right());
        const int64_t bottom = std::min(Bottom(), other.Bottom());
        return {left, top, SaturateToInt(std::max<int64_t>(right - left, 0)),
                SaturateToInt(std::max<int64_t>(bottom - top, 0))};
    }

    // Whether every column and row of the other rectangle lies within this one's.
    [[nodiscard]] bool Contains(const C2DRectangle& other) const
    {
        return other.x >= x && other.y >= y && other.Right() <= Right() && other.Bottom() <= Bottom();
    }

    // Removes the other rectangle where the rest stays one rectangle: only a band running across the
    // whole of this rectangle goes, tried horizontally (top, then bottom band) before vertically
    // (left, then right band); any other overlap changes nothing. A cover-all other rectangle counts
    // as a top band and leaves a height of zero or less.
    void Subtract(const C2DRectangle& other)
    {
        if (other.x <= x && other.Right() >= Right())
            SubtractBand(y, height, other.y, other.Bottom());
        else if (other.y <= y && other.Bottom() >= Bottom())
            SubtractBand(x, width, other.x, other.Right());
    }

    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

private:
    // One axis of Subtract: [start, start + extent) loses [otherStart, otherEnd) at either end.
    static void SubtractBand(int& start, int& extent, int otherStart, int64_t otherEnd)
    {
        const int64_t end = int64_t{start} + extent;
        if (otherStart <= start)
        {
            const int64_t removed = otherEnd - start;
            if (removed > 0)
            {
                start = SaturateToInt(otherEnd);
                extent = SaturateToInt(int64_t{extent} - removed);
            }
        }
        else if (otherEnd >= end && end - otherStart > 0)
        {
            extent = SaturateToInt(int64_t{otherStart} - start);
        }
    }
};

inline bool C2DPoint::IsInside(const C2DRectangle& rectangle) const
{
    return x >= rectangle.x && y >= rectangle.y && x < rectangle.Right() && y < rectangle.Bottom();
}
} // namespace Orvak::Core
