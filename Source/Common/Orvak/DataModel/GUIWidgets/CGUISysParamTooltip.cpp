/*
 * Joins a parameter's text viewer to a native tooltip; the holder base is built first because the
 * tooltip base takes the viewer's address.
 */
#include "Orvak/DataModel/GUIWidgets/CGUISysParamTooltip.h"

namespace Orvak::DataModel::GUIWidgets
{
CGUISysParamTooltip::CGUISysParamTooltip(Controls::IConstCaptureParam& param, bool balloon)
    : TRefHolder(param), CTooltipBase(&GetHeld(), balloon)
{
}

CGUISysParamTooltip::~CGUISysParamTooltip() = default;
} // namespace Orvak::DataModel::GUIWidgets
