#include "Orvak/DataModel/GUIWidgets/CGUISysStringTooltip.h"

namespace Orvak::DataModel::GUIWidgets
{
CGUISysStringTooltip::CGUISysStringTooltip(Controls::IConstCaptureString& string)
    : TRefHolder(string), CTooltipBase(&GetHeld())
{
}

CGUISysStringTooltip::~CGUISysStringTooltip() = default;
} // namespace Orvak::DataModel::GUIWidgets
