#pragma once

#include "Orvak/DataModel/GUIWidgets/CParamButtonWidget.h"
#include "Orvak/DataModel/GUIWidgets/C2DEmptyGraphics.h"

namespace Orvak::DataModel::GUIWidgets
{
// A stepping button that draws nothing (a skin's "INVISIBLE_PARAM_BUTTON"): laid over a picture, it
// makes the whole of its rectangle clickable.
class CGUIInvisibleParamButton : public CParamButtonWidget
{
public:
    // The parameter must outlive the widget, or be replaced through the control's Connect first.
    explicit CGUIInvisibleParamButton(Controls::ICaptureParam& param);
    ~CGUIInvisibleParamButton() override;

    Graphics::I2DGraphics& GetGraphics() override { return m_graphics; }

private:
    Graphics::C2DEmptyGraphics m_graphics{true, true};
};
} // namespace Orvak::DataModel::GUIWidgets
