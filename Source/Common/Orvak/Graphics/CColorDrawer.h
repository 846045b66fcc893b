#pragma once

#include "Orvak/Graphics/C2DGraphicsBase.h"
#include "Orvak/Graphics/CRGBColor.h"

namespace Orvak::Graphics
{
// Fills its area with one colour: backgrounds and plain colour areas.
class CColorDrawer : public C2DGraphicsBase
{
public:
    // `hit` is the answer of every hit test.
    CColorDrawer(const CRGBColor& color, bool hit);

    // Fills the clip region's bounds when there is a clip (even beyond the size), else the size.
    void Draw(IDrawSurface& surface, const ISimple2DRegion* clip) override;
    [[nodiscard]] bool HitTest(const Core::C2DPoint& point) const override;
    [[nodiscard]] bool IsTransparent() const override;
    [[nodiscard]] bool IsOpaqueOver(const Core::C2DRectangle& area) const override;

    // A different colour is kept and the whole drawing asks to be redrawn.
    void SetColor(const CRGBColor& color);
    [[nodiscard]] const CRGBColor& GetColor() const { return m_color; }

private:
    CRGBColor m_color;
    bool m_hit;
};
} // namespace Orvak::Graphics
