#include "Orvak/DataModel/GUIWidgets/CGUIImageParamKnob.h"

namespace Orvak::DataModel::GUIWidgets
{
CGUIImageParamKnob::CGUIImageParamKnob(Controls::ICaptureParam& param) : m_control(param)
{
    ConnectGraphicsListeners();
    SetAutoFocus(true);
    m_graphics.SetImagesCount(2);
}

CGUIImageParamKnob::~CGUIImageParamKnob()
{
    DisconnectGraphicsListeners();
}

void CGUIImageParamKnob::SetPixelRange(int pixels)
{
    m_mouseControl.SetPixelRange(pixels);
    m_keyboardControl.SetPixelRange(pixels);
}
} // namespace Orvak::DataModel::GUIWidgets
