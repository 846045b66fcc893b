/*
 * Joins one parameter control to a bar and thumb, a mouse target and a keyboard control. When the
 * bar's size changes, m_barSizeListener runs OnBarSizeChanged, and the bar's new inner length goes
 * through SetPixelRange to mouse and keyboard alike, so the two share one range.
 */
#include "Orvak/DataModel/GUIWidgets/CSkinLinearParamSlider.h"

#include <algorithm>

namespace Orvak::DataModel::GUIWidgets
{
CSkinLinearParamSlider::CSkinLinearParamSlider(Controls::ICaptureParam& param) : m_control(param)
{
    m_graphics.OnStateChanged();
    m_graphics.OnPositionChanged();
    SetAutoFocus(true);
    ConnectGraphicsListeners();
    m_graphics.GetBar().GetSizeChangedEventProvider().AddListener(m_barSizeListener);
}

CSkinLinearParamSlider::~CSkinLinearParamSlider()
{
    // The listener members are destroyed before m_graphics, so they are taken off while both sides
    // still exist.
    DisconnectGraphicsListeners();
    m_graphics.GetBar().GetSizeChangedEventProvider().RemoveListener(m_barSizeListener);
}

void CSkinLinearParamSlider::SetPixelRange(int pixels)
{
    m_mouseTarget.SetPixelRange(pixels);
    m_keyboardControl.SetPixelRange(pixels);
}

void CSkinLinearParamSlider::SetHorizontal(bool horizontal)
{
    m_graphics.GetBar().SetHorizontal(horizontal);
    m_mouseTarget.SetHorizontal(horizontal);
}

void CSkinLinearParamSlider::UpdatePixelRange()
{
    // Margins longer than the bar would give a negative range, which turns drags around.
    SetPixelRange(std::max(0, m_graphics.GetBar().GetInnerLength()));
}

void CSkinLinearParamSlider::OnBarSizeChanged()
{
    UpdatePixelRange();
}
} // namespace Orvak::DataModel::GUIWidgets
