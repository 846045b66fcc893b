/*
 * Turns a left drag into new zoom and offset values for both axes. The press stores the anchor and
 * captures the view controls, each drag event redraws the band from the anchor to the pointer, and
 * the release computes the zoom, releases the controls and empties the band. m_dragging links the
 * three handlers: an Alt press resets the controls at once and leaves it false, so the release
 * that follows does not zoom. The right button captures on press, then resets and releases on
 * release.
 */
#include "Orvak/DataModel/GUIWidgets/CGUIXYZoomSelectorMouseControl.h"

#include "Orvak/Core/SaturatedInt.h"
#include "Orvak/DataModel/Controls/IParamViewer.h"
#include "Orvak/DataModel/GUIWidgets/CGUIXYZoomSelector.h"
#include "Orvak/GUI/IMouseEvent.h"
#include "Orvak/Graphics/IConst2DSize.h"

#include <algorithm>
#include <cmath>

namespace Orvak::DataModel::GUIWidgets
{
namespace
{
// Adding a half before truncating rounds values from zero upwards to the nearest pixel: 99.6 gives
// 100, 99.4 gives 99.
int Nearest(float v)
{
    return Core::TruncateToInt(v + 0.5F);
}

// The pixels from one inclusive corner to the other, whichever way the drag went.
Core::C2DRectangle Span(const Core::C2DPoint& a, const Core::C2DPoint& b)
{
    return {Core::C2DPoint(std::min(a.x, b.x), std::min(a.y, b.y)),
            Core::C2DPoint(std::max(a.x, b.x), std::max(a.y, b.y))};
}

// Writes the value to the parameter itself, past the control's mapping; the parameter keeps it
// within its range. A value that is no finite number changes nothing.
void SetParamValue(Controls::IParamControl& control, float value)
{
    if (std::isfinite(value))
        control.GetParam().SetValue(value);
}
} // namespace

CGUIXYZoomSelectorMouseControl::CGUIXYZoomSelectorMouseControl(GUI::IMouseTarget& next,
                                                               const Graphics::IConst2DSize& size,
                                                               Controls::IParamControl& x, Controls::IParamControl& y,
                                                               CGUIXYZoomSelector& selector)
    : CMouseCoordinatesMouseControl(next, size, x, y), m_selector(selector)
{
}

void CGUIXYZoomSelectorMouseControl::OnLeftButtonDown(const GUI::IMouseEvent& event)
{
    const auto controls = m_selector.GetViewControls();
    if (event.IsModifierDown(GUI::eModifierAlt))
    {
        // Three separate loops, so that every control is captured before the first reset and none
        // is released before the last.
        for (Controls::IParamControl* control : controls)
            control->Capture();
        for (Controls::IParamControl* control : controls)
            control->ResetToDefault();
        for (Controls::IParamControl* control : controls)
            control->Release();
    }
    else
    {
        m_dragging = true;
        m_anchor = event.GetPosition();
        m_selector.GetSelectorGraphics().SetSelectionRect(Span(m_anchor, m_anchor));
        for (Controls::IParamControl* control : controls)
            control->Capture();
    }
    // The qualified call goes straight to CMouseTarget, past whatever the direct base does with
    // this event.
    CMouseTarget::OnLeftButtonDown(event);
}

void CGUIXYZoomSelectorMouseControl::OnMouseDrag(const GUI::IMouseEvent& event)
{
    const Core::C2DPoint point = event.GetPosition();
    if (m_dragging)
        m_selector.GetSelectorGraphics().SetSelectionRect(Span(m_anchor, point));
    // Runs without a selection too, and takes the pointer as it is; only ZoomTo limits the point
    // to the full range.
    FollowPointer(point);
    CMouseTarget::OnMouseDrag(event);
}

void CGUIXYZoomSelectorMouseControl::OnLeftButtonUp(const GUI::IMouseEvent& event)
{
    if (m_dragging)
    {
        m_dragging = false;
        const Core::C2DSize size = GetSizeSource().GetSize();
        // ZoomTo divides by width - 1 and height - 1, so a one-pixel view skips it. The release
        // below still runs and balances the captures of the press.
        if (size.width > 1 && size.height > 1)
            ZoomTo(event.GetPosition());
        for (Controls::IParamControl* control : m_selector.GetViewControls())
            control->Release();
        m_selector.GetSelectorGraphics().SetSelectionRect({event.GetPosition(), Core::C2DSize(0, 0)});
    }
    CMouseTarget::OnLeftButtonUp(event);
}

void CGUIXYZoomSelectorMouseControl::ZoomTo(Core::C2DPoint point)
{
    const Core::C2DSize size = GetSizeSource().GetSize();
    const auto width = static_cast<float>(size.width);
    const auto height = static_cast<float>(size.height);
    // Read before any parameter is written, because the formulas below need the view in which the
    // drag was made.
    const float zx = GetX().GetZoom();
    const float ox = GetX().GetZoomOffset();
    const float zy = GetY().GetZoom();
    const float oy = GetY().GetZoomOffset();

    // The selection ends where the full range ends in the view now shown (position 1 on top).
    const int left = Nearest((width - 1.0F) * (1.0F - zx) * ox);
    // A full-range position p appears at p * zx + (1 - zx) * ox of the view. With width 101, zoom
    // 2 and offset 0.5 the range runs from about pixel -50 to 150, so the selection may reach
    // beyond the view.
    const int right = Nearest((width - 1.0F) * ((1.0F - zx) * ox + zx));
    // Rows count downwards and positions upwards, hence 1 - oy: with height 101, zoom 2 and offset
    // 0 the range spans rows from about -100 to 100, its hidden half above the view.
    const int top = Nearest((height - 1.0F) * (1.0F - zy) * (1.0F - oy));
    const int bottom = Nearest((height - 1.0F) * ((1.0F - zy) * (1.0F - oy) + zy));
    point.x = std::min(std::max(point.x, left), right);
    point.y = std::min(std::max(point.y, top), bottom);
    const Core::C2DRectangle selection = Span(m_anchor, point);
    m_selector.GetSelectorGraphics().SetSelectionRect(selection);

    const auto l = static_cast<float>(selection.x);
    const auto r = static_cast<float>(selection.Right());
    const auto t = static_cast<float>(selection.y);
    const auto b = static_cast<float>(selection.Bottom());
    // A selection of at most one pixel along an axis keeps that axis's zoom, which makes a click
    // only centre the view. At width 401, a selection from 100 to 200 gives a factor of 4.01.
    const float fx = r - l > 1.0F ? width / (r - l) : 1.0F;
    const float fy = b - t > 1.0F ? height / (b - t) : 1.0F;
    Controls::IParamControl& xZoom = m_selector.GetXZoomControl();
    Controls::IParamControl& yZoom = m_selector.GetYZoomControl();
    SetParamValue(xZoom, zx * fx);
    SetParamValue(yZoom, zy * fy);

    // The offsets that put the selection's centre in the middle of the view at the zooms the
    // parameters took, which may be less than asked for.
    const float nx = xZoom.GetParam().GetValue();
    // The zooms are written before the offsets because each offset depends on the zoom its
    // parameter kept. In the example above, starting at zoom 1 and with the parameter keeping 4,
    // the centre lies at 150 / 400 = 0.375 and the x offset becomes (0.375 * 4 - 0.5) / 3 = 0.333.
    const float ny = yZoom.GetParam().GetValue();
    if (nx != 1.0F)
        SetParamValue(m_selector.GetXOffsetControl(),
                      (((zx - 1.0F) * ox + (l + r) * 0.5F / (width - 1.0F)) / zx * nx - 0.5F) / (nx - 1.0F));
    // At zoom 1 the divisor is zero and the offset has no effect on the view, so it is left alone.
    if (ny != 1.0F)
        SetParamValue(m_selector.GetYOffsetControl(),
                      (((zy - 1.0F) * oy + 1.0F - (t + b) * 0.5F / (height - 1.0F)) / zy * ny - 0.5F) / (ny - 1.0F));
}

void CGUIXYZoomSelectorMouseControl::OnRightButtonDown(const GUI::IMouseEvent&)
{
    for (Controls::IParamControl* control : m_selector.GetViewControls())
        control->Capture();
}

void CGUIXYZoomSelectorMouseControl::OnRightButtonUp(const GUI::IMouseEvent&)
{
    const auto controls = m_selector.GetViewControls();
    for (Controls::IParamControl* control : controls)
        control->ResetToDefault();
    for (Controls::IParamControl* control : controls)
        control->Release();
}
} // namespace Orvak::DataModel::GUIWidgets
