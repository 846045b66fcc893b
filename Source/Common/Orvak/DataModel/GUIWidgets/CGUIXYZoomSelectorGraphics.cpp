/*
 * Draws a selection outline at a movable origin and reports which areas need drawing again. The
 * outline holds only its size and the origin is kept here, so Draw and RelayRedraw both shift by
 * that origin to pass between the two coordinate systems.
 */
#include "Orvak/DataModel/GUIWidgets/CGUIXYZoomSelectorGraphics.h"

#include "Orvak/Graphics/IDrawSurface.h"

namespace Orvak::DataModel::GUIWidgets
{
CGUIXYZoomSelectorGraphics::CGUIXYZoomSelectorGraphics()
{
    m_outline.GetRedrawEventProvider().AddListener(m_redrawRelay);
}

CGUIXYZoomSelectorGraphics::~CGUIXYZoomSelectorGraphics()
{
    // The relay member is destroyed before the outline, so it has to leave the outline's listeners
    // here.
    m_outline.GetRedrawEventProvider().RemoveListener(m_redrawRelay);
}

Core::C2DRectangle CGUIXYZoomSelectorGraphics::GetSelectionRect() const
{
    return {m_selectionOrigin, m_outline.GetSize()};
}

void CGUIXYZoomSelectorGraphics::SetSelectionRect(const Core::C2DRectangle& selection)
{
    const Core::C2DRectangle old = GetSelectionRect();
    const Core::C2DPoint origin(selection.x, selection.y);
    const Core::C2DSize size(selection.width, selection.height);
    const bool moved = origin.x != old.x || origin.y != old.y;
    const bool resized = size != m_outline.GetSize();
    // The origin is stored before the resize, so a redraw the outline asks for meanwhile is
    // relayed at the new place.
    if (moved)
        m_selectionOrigin = origin;
    if (resized)
        m_outline.SetSize(size);
    if (!moved && !resized)
        return;
    NotifyRedraw(old);
    NotifyRedraw(selection);
}

void CGUIXYZoomSelectorGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion*)
{
    surface.SaveState();
    surface.Translate(m_selectionOrigin);
    m_outline.Draw(surface, nullptr);
    surface.RestoreState();
}

void CGUIXYZoomSelectorGraphics::RelayRedraw(const Core::C2DRectangle& area)
{
    Core::C2DRectangle moved = area;
    moved += m_selectionOrigin;
    NotifyRedraw(moved);
}
} // namespace Orvak::DataModel::GUIWidgets
