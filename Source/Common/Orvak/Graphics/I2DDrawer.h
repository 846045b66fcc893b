#pragma once

#include "Orvak/Core/C2DPoint.h"

namespace Orvak::Graphics
{
class IDrawSurface;
class ISimple2DRegion;

// Something that draws itself in its own coordinates.
class I2DDrawer
{
public:
    // Draws into the surface; the clip is the area to redraw, in the drawer's coordinates, or null
    // for all of it.
    virtual void Draw(IDrawSurface& surface, const ISimple2DRegion* clip) = 0;
    // Whether the point belongs to the drawing.
    [[nodiscard]] virtual bool HitTest(const Core::C2DPoint& point) const = 0;
    virtual ~I2DDrawer() = default;
};
} // namespace Orvak::Graphics
