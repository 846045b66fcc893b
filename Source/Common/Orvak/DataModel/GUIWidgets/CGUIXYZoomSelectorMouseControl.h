#pragma once

#include "Orvak/DataModel/GUIWidgets/CMouseCoordinatesMouseControl.h"

namespace Orvak::DataModel::GUIWidgets
{
class CGUIXYZoomSelector;

// Zooms an XY view with a rubber band: a left drag draws the selection, its release sets both axes'
// zoom and offset parameters so that the selection fills the view, centred; a click without a drag
// centres the view on the point at the same zoom; Alt-click and the right button restore the four
// parameters' defaults. The pointer's place is written as the XY pad writes it, during drags too.
class CGUIXYZoomSelectorMouseControl : public CMouseCoordinatesMouseControl
{
public:
    // The selector (with its size source and controls) must outlive this control.
    CGUIXYZoomSelectorMouseControl(GUI::IMouseTarget& next, const Graphics::IConst2DSize& size,
                                   Controls::IParamControl& x, Controls::IParamControl& y,
                                   CGUIXYZoomSelector& selector);

    void OnLeftButtonDown(const GUI::IMouseEvent& event) override;
    void OnLeftButtonUp(const GUI::IMouseEvent& event) override;
    void OnMouseDrag(const GUI::IMouseEvent& event) override;
    void OnRightButtonDown(const GUI::IMouseEvent& event) override;
    void OnRightButtonUp(const GUI::IMouseEvent& event) override;

    [[nodiscard]] bool IsDragging() const { return m_dragging; }

private:
    // Sets the zooms and offsets that make the selection from the anchor to the point fill the view.
    void ZoomTo(Core::C2DPoint point);

    CGUIXYZoomSelector& m_selector;
    Core::C2DPoint m_anchor;
    bool m_dragging = false;
};
} // namespace Orvak::DataModel::GUIWidgets
