#pragma once

#include "Orvak/Core/THolder.h"
#include "Orvak/DataModel/CCaptureText.h"
#include "Orvak/GUI/Widgets/CTooltipBase.h"

namespace Orvak::GUI::Widgets
{
// A tooltip showing a text of its own. The text is held ahead of the tooltip part, so that the
// tooltip detaches from its view before the text goes away.
class CTooltip : public Core::THolder<DataModel::CCaptureText, 0>, public CTooltipBase
{
public:
    explicit CTooltip(bool balloon = false);

    // Shown the next time the platform asks; every call notifies the text's listeners.
    void SetText(const char* text) { GetHeld().SetValue(text); }
};
} // namespace Orvak::GUI::Widgets
