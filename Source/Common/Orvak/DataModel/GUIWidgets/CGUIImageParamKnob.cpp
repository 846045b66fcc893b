/*
 * Gives the knob widget its film-strip face and turns automatic focus on.
 */
#include "Orvak/DataModel/GUIWidgets/CGUIImageParamKnob.h"

namespace Orvak::DataModel::GUIWidgets
{
CGUIImageParamKnob::CGUIImageParamKnob(Controls::ICaptureParam& param) : CParamKnobWidget(param)
{
    ConnectGraphicsListeners();
    SetAutoFocus(true);
    // Two is only the starting count; the owner can set another through GetKnobGraphics.
    m_graphics.SetImagesCount(2);
}

CGUIImageParamKnob::~CGUIImageParamKnob()
{
    DisconnectGraphicsListeners();
}
} // namespace Orvak::DataModel::GUIWidgets
