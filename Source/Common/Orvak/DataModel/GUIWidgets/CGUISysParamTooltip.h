#pragma once

#include "Orvak/Core/THolder.h"
#include "Orvak/DataModel/Controls/CParamTextViewer.h"
#include "Orvak/GUI/Widgets/CTooltipBase.h"

namespace Orvak::DataModel::GUIWidgets
{
// The platform's tooltip showing a parameter's formatted value as it is when the tooltip shows (a
// skin's "PARAM_TOOLTIP").
class CGUISysParamTooltip : public Core::TRefHolder<Controls::CParamTextViewer, 0>, public GUI::Widgets::CTooltipBase
{
public:
    // The parameter must outlive the tooltip, or be replaced through the viewer's Connect first.
    explicit CGUISysParamTooltip(Controls::IConstCaptureParam& param, bool balloon = false);
    // The native tooltip goes first, the viewer after it.
    ~CGUISysParamTooltip() override;

    [[nodiscard]] Controls::CParamTextViewer& GetViewer() { return GetHeld(); }
};
} // namespace Orvak::DataModel::GUIWidgets
