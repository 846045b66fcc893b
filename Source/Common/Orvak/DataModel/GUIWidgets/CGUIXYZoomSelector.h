#pragma once

#include "Orvak/DataModel/Controls/CParamViewer.h"
#include "Orvak/DataModel/GUIWidgets/CGUIXYZoomSelectorGraphics.h"
#include "Orvak/DataModel/GUIWidgets/CGUIXYZoomSelectorMouseControl.h"
#include "Orvak/GUI/LightWidgets/CLightWidget.h"

#include <array>

namespace Orvak::DataModel::GUIWidgets
{
// A transparent rectangle laid over an XY view that zooms it with a rubber band (a skin's
// "XY_ZOOM_SELECT_PAD"). The view's mappings follow the zoom and offset parameters; the coordinate
// controls' own mappings tell what the view shows now, and their parameters follow the pointer.
class CGUIXYZoomSelector : public GUI::CLightWidget
{
public:
    // The parameters must outlive the selector, or be replaced through the controls' Connect first.
    CGUIXYZoomSelector(Controls::ICaptureParam& x, Controls::ICaptureParam& y, Controls::ICaptureParam& xZoom,
                       Controls::ICaptureParam& xOffset, Controls::ICaptureParam& yZoom,
                       Controls::ICaptureParam& yOffset);
    ~CGUIXYZoomSelector() override;

    Graphics::I2DGraphics& GetGraphics() override { return m_graphics; }
    GUI::IMouseTarget& GetUserMouseTarget() override { return m_mouseControl; }

    [[nodiscard]] CGUIXYZoomSelectorGraphics& GetSelectorGraphics() { return m_graphics; }
    [[nodiscard]] Controls::CParamControl& GetXControl() { return m_x; }
    [[nodiscard]] Controls::CParamControl& GetYControl() { return m_y; }
    [[nodiscard]] Controls::CParamControl& GetXZoomControl() { return m_xZoom; }
    [[nodiscard]] Controls::CParamControl& GetYZoomControl() { return m_yZoom; }
    [[nodiscard]] Controls::CParamControl& GetXOffsetControl() { return m_xOffset; }
    [[nodiscard]] Controls::CParamControl& GetYOffsetControl() { return m_yOffset; }

    // The zoom and offset controls in the order a gesture captures them: x zoom, y zoom, x offset,
    // y offset.
    [[nodiscard]] std::array<Controls::IParamControl*, 4> GetViewControls();

private:
    Controls::CParamControl m_x;
    Controls::CParamControl m_y;
    Controls::CParamControl m_xZoom;
    Controls::CParamControl m_yZoom;
    Controls::CParamControl m_xOffset;
    Controls::CParamControl m_yOffset;
    CGUIXYZoomSelectorGraphics m_graphics;
    CGUIXYZoomSelectorMouseControl m_mouseControl{CLightWidget::GetUserMouseTarget(), m_graphics, m_x, m_y, *this};
};
} // namespace Orvak::DataModel::GUIWidgets
