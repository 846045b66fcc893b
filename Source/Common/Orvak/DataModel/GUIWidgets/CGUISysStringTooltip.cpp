/*
 * Joins a string viewer to a native tooltip; the holder base is built first because the tooltip
 * base takes the viewer's address.
 */
#include "Orvak/DataModel/GUIWidgets/CGUISysStringTooltip.h"

namespace Orvak::DataModel::GUIWidgets
{
CGUISysStringTooltip::CGUISysStringTooltip(Controls::IConstCaptureString& string, bool balloon)
    : TRefHolder(string), CTooltipBase(&GetHeld(), balloon)
{
}

CGUISysStringTooltip::~CGUISysStringTooltip() = default;
} // namespace Orvak::DataModel::GUIWidgets
