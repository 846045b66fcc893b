#pragma once

#include "Orvak/DataModel/Controls/CParamViewer.h"
#include "Orvak/DataModel/GUIWidgets/CButtonUserControl.h"
#include "Orvak/DataModel/GUIWidgets/CPushableWidgetState.h"
#include "Orvak/GUI/LightWidgets/CLightWidget.h"

namespace Orvak::DataModel::GUIWidgets {
// What every stepping button holds: the parameter's control, the pressable
// state and the stepping clicks and keys. The concrete button adds its
// graphics.
class CParamButtonWidget : public GUI::CLightWidget {
public:
  CParamButtonWidget(const CParamButtonWidget &) = delete;
  CParamButtonWidget &operator=(const CParamButtonWidget &) = delete;

  GUI::IKeyboardTarget &GetUserKeyboardTarget() override {
    return m_userControl;
  }
  GUI::IMouseTarget &GetUserMouseTarget() override { return m_userControl; }

  void SetLoop(bool loop) { m_userControl.SetLoop(loop); }

  [[nodiscard]] Controls::CParamControl &GetControl() { return m_control; }
  [[nodiscard]] CPushableWidgetState &GetState() { return m_state; }

protected:
  // The parameter must outlive the widget, or be replaced through the control's
  // Connect first.
  explicit CParamButtonWidget(Controls::ICaptureParam &param);
  ~CParamButtonWidget() override;

private:
  Controls::CParamControl m_control;
  CPushableWidgetState m_state{*this};
  // Its next targets are the light widget's default ones, which hand each event
  // to it first.
  CButtonUserControl m_userControl{CLightWidget::GetUserMouseTarget(),
                                   CLightWidget::GetUserKeyboardTarget(), *this,
                                   m_control, m_state};
};
} // namespace Orvak::DataModel::GUIWidgets
