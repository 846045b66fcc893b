#include "Orvak/DataModel/GUIWidgets/CGUISysParamTooltip.h"

namespace Orvak::DataModel::GUIWidgets
{
CGUISysParamTooltip::CGUISysParamTooltip(Controls::IConstCaptureParam& param)
    : TRefHolder(param), CTooltipBase(&GetHeld())
{
}

CGUISysParamTooltip::~CGUISysParamTooltip() = default;
} // namespace Orvak::DataModel::GUIWidgets
