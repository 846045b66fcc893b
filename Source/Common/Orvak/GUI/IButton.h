#pragma once

#include "Orvak/GUI/IWidget.h"

namespace Orvak::GUI
{
// A native push button.
class IButton : public virtual IWidget
{
public:
    // Makes the button its window's default button (the one Return presses), or stops it being so.
    virtual void SetDefault(bool isDefault) = 0;
    // Presses the button as a click would.
    virtual void Click() = 0;
};
} // namespace Orvak::GUI
