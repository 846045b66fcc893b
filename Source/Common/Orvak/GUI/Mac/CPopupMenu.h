#pragma once

#include "Orvak/Core/C2DPoint.h"
#include "Orvak/GUI/Mac/CMenuBase.h"

namespace Orvak::GUI
{
class IWidget;

// A menu that pops up over a widget and tells which item was chosen.
class CPopupMenu : public CMenuBase
{
public:
    CPopupMenu() : CMenuBase(nullptr) {}

    // Runs the action of the chosen item and remembers its position.
    void OnItemSelected(int index) override;
    // Shows the menu at the point (screen coordinates) over the widget until the user chooses or
    // dismisses it; a choice runs before this returns. The position chosen, or -1.
    int Popup(IWidget& widget, const Core::C2DPoint& point);

private:
    int m_selected = -1;
};
} // namespace Orvak::GUI
