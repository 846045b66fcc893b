/*
 * Strokes the edge of the drawer's current size in the colour held at that moment, so a new colour
 * shows at the next Draw, which SetColor asks for.
 */
#include "Orvak/Graphics/C2DRectangleGraphics.h"
#include "Orvak/Graphics/IDrawSurface.h"

namespace Orvak::Graphics
{
C2DRectangleGraphics::C2DRectangleGraphics() = default;

void C2DRectangleGraphics::Draw(IDrawSurface& surface, const ISimple2DRegion*)
{
    const Core::C2DSize size = GetSize();
    if (size.width == 0 || size.height == 0)
        return;
    // These three settings stay on the surface after the call; nothing here puts the earlier ones
    // back.
    surface.SetTransparentBackground(true);
    surface.SetColor(m_color);
    surface.SetLineWidth(m_lineWidth);
    surface.DrawRectangle(Core::C2DRectangle(Core::C2DPoint(0, 0), size));
}

bool C2DRectangleGraphics::HitTest(const Core::C2DPoint&) const
{
    return false;
}

bool C2DRectangleGraphics::IsTransparent() const
{
    return true;
}

void C2DRectangleGraphics::SetColor(const CRGBColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    NotifyRedraw();
}
} // namespace Orvak::Graphics
