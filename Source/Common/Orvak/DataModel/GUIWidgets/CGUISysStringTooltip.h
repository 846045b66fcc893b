#pragma once

#include "Orvak/Core/THolder.h"
#include "Orvak/DataModel/Controls/CStringViewer.h"
#include "Orvak/GUI/Widgets/CTooltipBase.h"

namespace Orvak::DataModel::GUIWidgets
{
// The platform's tooltip showing a string object's text as it is when the tooltip shows (a skin's
// "TOOLTIP" bound to a string).
class CGUISysStringTooltip : public Core::TRefHolder<Controls::CStringViewer, 0>, public GUI::Widgets::CTooltipBase
{
public:
    // The string must outlive the tooltip, or be replaced through the viewer's Connect first.
    explicit CGUISysStringTooltip(Controls::IConstCaptureString& string, bool balloon = false);
    // The native tooltip goes first, the viewer after it.
    ~CGUISysStringTooltip() override;

    [[nodiscard]] Controls::CStringViewer& GetViewer() { return GetHeld(); }
};
} // namespace Orvak::DataModel::GUIWidgets
