#pragma once

#include "Orvak/Core/TCommand.h"
#include "Orvak/Graphics/C2DGraphicsBase.h"
#include "Orvak/Graphics/C2DRectangleGraphics.h"

namespace Orvak::DataModel::GUIWidgets
{
// A zoom selector's face: the outline of the selection being dragged, over a rectangle that shows
// what lies below and takes the mouse everywhere.
class CGUIXYZoomSelectorGraphics : public Graphics::C2DGraphicsBase
{
public:
    CGUIXYZoomSelectorGraphics();
    CGUIXYZoomSelectorGraphics(const CGUIXYZoomSelectorGraphics&) = delete;
    CGUIXYZoomSelectorGraphics& operator=(const CGUIXYZoomSelectorGraphics&) = delete;
    ~CGUIXYZoomSelectorGraphics() override;

    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* clip) override;
    [[nodiscard]] bool HitTest(const Core::C2DPoint&) const override { return true; }
    [[nodiscard]] bool IsTransparent() const override { return true; }

    // Moves and resizes the outline (negative extents draw nothing), and asks for the old and the new
    // area to be drawn again when either changed.
    void SetSelectionRect(const Core::C2DRectangle& selection);
    [[nodiscard]] Core::C2DRectangle GetSelectionRect() const;
    // The outline's colour; white until set.
    void SetColor(const Graphics::CRGBColor& color) { m_outline.SetColor(color); }
    [[nodiscard]] const Graphics::CRGBColor& GetColor() const { return m_outline.GetColor(); }

private:
    // The outline's own requests are in its coordinates, the drawing's start at the selection.
    void RelayRedraw(const Core::C2DRectangle& area);

    Graphics::C2DRectangleGraphics m_outline;
    Core::TArgCommand<CGUIXYZoomSelectorGraphics, const Core::C2DRectangle&> m_redrawRelay{
        this, &CGUIXYZoomSelectorGraphics::RelayRedraw};
    Core::C2DPoint m_selectionOrigin;
};
} // namespace Orvak::DataModel::GUIWidgets
