/*
 * Binds the button's control to the given parameter and turns on auto focus.
 */
#include "Orvak/DataModel/GUIWidgets/CParamButtonWidget.h"

namespace Orvak::DataModel::GUIWidgets {
CParamButtonWidget::CParamButtonWidget(Controls::ICaptureParam &param)
    : m_control(param) {
  SetAutoFocus(true);
}

CParamButtonWidget::~CParamButtonWidget() = default;
} // namespace Orvak::DataModel::GUIWidgets
