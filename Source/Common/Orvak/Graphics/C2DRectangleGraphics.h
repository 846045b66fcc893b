#pragma once

#include "Orvak/Graphics/C2DGraphicsBase.h"
#include "Orvak/Graphics/CRGBColor.h"

namespace Orvak::Graphics
{
// The one-pixel outline of its area in one colour, e.g. a selection frame. It never takes the mouse
// and lets what lies below show through its inside.
class C2DRectangleGraphics : public C2DGraphicsBase
{
public:
    // White, line width 0.
    C2DRectangleGraphics();

    // The outline along the outermost pixel rows and columns; nothing for an empty size. The clip
    // is left to the surface.
    void Draw(IDrawSurface& surface, const ISimple2DRegion* clip) override;
    [[nodiscard]] bool HitTest(const Core::C2DPoint& point) const override;
    [[nodiscard]] bool IsTransparent() const override;

    // A different colour is kept and the whole drawing asks to be redrawn.
    void SetColor(const CRGBColor& color);
    [[nodiscard]] const CRGBColor& GetColor() const { return m_color; }

private:
    CRGBColor m_color{255, 255, 255};
    // Handed to the surface, whose lines stay one pixel wide.
    int32_t m_lineWidth = 0;
};
} // namespace Orvak::Graphics
