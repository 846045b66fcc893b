#include "Orvak/DataModel/GUIWidgets/CToggleSwitchWidget.h"

namespace Orvak::DataModel::GUIWidgets {
CToggleSwitchWidget::CToggleSwitchWidget(Controls::ICaptureParam &param)
    : m_control(param) {
  SetAutoFocus(true);
  // Position 0 is the minimum and 1 the maximum, whatever the parameter's own
  // steps.
  m_control.SetStepsCount(2);
}

CToggleSwitchWidget::~CToggleSwitchWidget() = default;
} // namespace Orvak::DataModel::GUIWidgets
