/*
 * Hands one pixel range to both the mouse and the keyboard control, so drags and key steps keep
 * the same scale.
 */
#include "Orvak/DataModel/GUIWidgets/CParamKnobWidget.h"

namespace Orvak::DataModel::GUIWidgets
{
CParamKnobWidget::CParamKnobWidget(Controls::ICaptureParam& param) : m_control(param) {}

CParamKnobWidget::~CParamKnobWidget() = default;

void CParamKnobWidget::SetPixelRange(int pixels)
{
    m_mouseControl.SetPixelRange(pixels);
    m_keyboardControl.SetPixelRange(pixels);
}
} // namespace Orvak::DataModel::GUIWidgets
