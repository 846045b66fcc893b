/*
 * Answers hit tests from its current size and draws nothing; both flags are fixed at construction.
 */
#include "Orvak/DataModel/GUIWidgets/C2DEmptyGraphics.h"

namespace Orvak::Graphics
{
C2DEmptyGraphics::C2DEmptyGraphics(bool transparent, bool hitTestable)
    : m_transparent(transparent), m_hitTestable(hitTestable)
{
}

void C2DEmptyGraphics::Draw(IDrawSurface&, const ISimple2DRegion*) {}

bool C2DEmptyGraphics::HitTest(const Core::C2DPoint& point) const
{
    if (!m_hitTestable)
        return false;
    // The far edges are excluded: at width 10, x 9 hits and x 10 misses.
    const Core::C2DSize size = GetSize();
    return point.x >= 0 && point.x < size.width && point.y >= 0 && point.y < size.height;
}
} // namespace Orvak::Graphics
