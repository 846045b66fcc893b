#pragma once

#include "Orvak/DataModel/Controls/CParamViewer.h"
#include "Orvak/DataModel/GUIWidgets/C2DEmptyGraphics.h"
#include "Orvak/DataModel/GUIWidgets/CMouseCoordinatesMouseControl.h"
#include "Orvak/GUI/LightWidgets/CLightWidget.h"

namespace Orvak::DataModel::GUIWidgets
{
// An invisible rectangle whose two parameters follow the pointer over it (a skin's "XY_PARAM_PAD"),
// so that widgets bound to them can show the place under the mouse. It takes the clicks over it
// and does nothing with them.
class CGUIParamMouseCoordinates : public GUI::CLightWidget
{
public:
    // The parameters must outlive the pad, or be replaced through the controls' Connect first.
    CGUIParamMouseCoordinates(Controls::ICaptureParam& x, Controls::ICaptureParam& y);
    ~CGUIParamMouseCoordinates() override;

    Graphics::I2DGraphics& GetGraphics() override { return m_graphics; }
    GUI::IMouseTarget& GetUserMouseTarget() override { return m_mouseControl; }

    [[nodiscard]] Controls::CParamControl& GetXControl() { return m_x; }
    [[nodiscard]] Controls::CParamControl& GetYControl() { return m_y; }

private:
    Controls::CParamControl m_x;
    Controls::CParamControl m_y;
    Graphics::C2DEmptyGraphics m_graphics{true, true};
    CMouseCoordinatesMouseControl m_mouseControl{CLightWidget::GetUserMouseTarget(), m_graphics, m_x, m_y};
};
} // namespace Orvak::DataModel::GUIWidgets
