#pragma once

#include "Orvak/Core/C2DPoint.h"
#include "Orvak/Core/C2DRectangle.h"

namespace Orvak::Graphics
{
// A set of pixels made of rectangles: the part of a widget to draw again.
class ISimple2DRegion
{
public:
    // The smallest rectangle holding the region; (0, 0, 0, 0) for a region without a shape.
    [[nodiscard]] virtual Core::C2DRectangle GetBounds() const = 0;
    [[nodiscard]] virtual bool IsEmpty() const = 0;
    // A copy on the heap, owned by the caller.
    [[nodiscard]] virtual ISimple2DRegion* Clone() const = 0;
    virtual void Intersect(const Core::C2DRectangle& rectangle) = 0;
    virtual void Offset(const Core::C2DPoint& delta) = 0;
    // The bounds of the intersection with the rectangle; the region does not change.
    [[nodiscard]] virtual Core::C2DRectangle GetIntersectionBounds(const Core::C2DRectangle& rectangle) const = 0;
    virtual ~ISimple2DRegion() = default;
};
} // namespace Orvak::Graphics
