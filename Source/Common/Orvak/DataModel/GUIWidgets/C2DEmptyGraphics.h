#pragma once

#include "Orvak/Graphics/C2DGraphicsBase.h"

namespace Orvak::Graphics
{
// Draws nothing, yet can take the mouse over its whole rectangle: the face of invisible controls.
class C2DEmptyGraphics : public C2DGraphicsBase
{
public:
    C2DEmptyGraphics(bool transparent, bool hitTestable);

    void Draw(IDrawSurface& surface, const ISimple2DRegion* clip) override;
    // Inside exactly when 0 <= x < width and 0 <= y < height, and only when hit-testable.
    [[nodiscard]] bool HitTest(const Core::C2DPoint& point) const override;
    [[nodiscard]] bool IsTransparent() const override { return m_transparent; }

private:
    bool m_transparent;
    bool m_hitTestable;
};
} // namespace Orvak::Graphics
