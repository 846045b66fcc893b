/*
 * Builds a tooltip on the text object it holds itself.
 */
#include "Orvak/GUI/Widgets/CTooltip.h"

namespace Orvak::GUI::Widgets
{
CTooltip::CTooltip(bool balloon) : Core::THolder<DataModel::CCaptureText, 0>(""), CTooltipBase(&GetHeld(), balloon) {}
} // namespace Orvak::GUI::Widgets
