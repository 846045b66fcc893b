/*
 * Keeps a native check box and a parameter in step: a position change reaches Invalidate, which
 * adjusts the tick, and a click writes the bottom or top position inside a capture.
 */
#include "Orvak/DataModel/GUIWidgets/CGUISysParamCheckBox.h"

namespace Orvak::DataModel::GUIWidgets
{
CGUISysParamCheckBox::CGUISysParamCheckBox(Controls::ICaptureParam& param)
    : m_control(param), m_refresh(this, &GUI::IWidgetBase::Invalidate)
{
    m_control.GetPositionChangedEventProvider().AddListener(m_refresh);
}

CGUISysParamCheckBox::~CGUISysParamCheckBox()
{
    m_control.GetPositionChangedEventProvider().RemoveListener(m_refresh);
}

bool CGUISysParamCheckBox::CreateNativeView(GUI::IWidget& parent)
{
    if (!CCheckBoxBase::CreateNativeView(parent))
        return false;
    Invalidate();
    return true;
}

void CGUISysParamCheckBox::Invalidate()
{
    // Exactly 0.5 counts as clear. SetChecked runs only when the tick differs, so other redraws
    // leave it alone.
    const bool ticked = m_control.GetPosition() > 0.5f;
    if (ticked != IsChecked())
        SetChecked(ticked);
    CCheckBoxBase::Invalidate();
}

void CGUISysParamCheckBox::CEventsHandler::OnClicked()
{
    Controls::CParamControl& control = m_box.m_control;
    control.Capture();
    control.SetPosition(control.GetPosition());
    control.SetPosition(m_box.IsChecked() ? 1.0f : 0.0f);
    control.Release();
}
} // namespace Orvak::DataModel::GUIWidgets
