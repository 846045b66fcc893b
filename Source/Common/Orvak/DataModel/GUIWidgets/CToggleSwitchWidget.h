#pragma once

#include "Orvak/DataModel/Controls/CParamViewer.h"
#include "Orvak/DataModel/GUIWidgets/CPushableWidgetState.h"
#include "Orvak/DataModel/GUIWidgets/CToggleSwitchUserControl.h"
#include "Orvak/GUI/LightWidgets/CLightWidget.h"

namespace Orvak::DataModel::GUIWidgets {
// What every momentary switch holds: the parameter's control (two positions,
// minimum and maximum), the pressable state and the switch handling. The
// concrete switch adds its graphics.
class CToggleSwitchWidget : public GUI::CLightWidget {
public:
  CToggleSwitchWidget(const CToggleSwitchWidget &) = delete;
  CToggleSwitchWidget &operator=(const CToggleSwitchWidget &) = delete;

  GUI::IKeyboardTarget &GetUserKeyboardTarget() override {
    return m_userControl;
  }
  GUI::IMouseTarget &GetUserMouseTarget() override { return m_userControl; }

  [[nodiscard]] Controls::CParamControl &GetControl() { return m_control; }
  [[nodiscard]] CPushableWidgetState &GetState() { return m_state; }

protected:
  // The parameter must outlive the widget, or be replaced through the control's
  // Connect first.
  explicit CToggleSwitchWidget(Controls::ICaptureParam &param);
  ~CToggleSwitchWidget() override;

private:
  Controls::CParamControl m_control;
  CPushableWidgetState m_state{*this};
  // Its next targets are the light widget's default ones, which hand each event
  // to it first.
  CToggleSwitchUserControl m_userControl{CLightWidget::GetUserMouseTarget(),
                                         CLightWidget::GetUserKeyboardTarget(),
                                         *this, m_control, m_state};
};
} // namespace Orvak::DataModel::GUIWidgets
