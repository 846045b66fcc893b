#pragma once

#include "Orvak/GUI/IChildCreate.h"
#include "Orvak/GUI/IWindow.h"

namespace Orvak::GUI
{
// A window that can be created: as a child of a light widget's, a widget's or a window's window,
// or over a native parent window (null for none).
class ICreatableWindow : public virtual IWindow, public virtual IChildCreate
{
public:
    using IChildCreate::Create;
    virtual bool Create(Platform::Runtime::Object* parentWindow) = 0;
};
} // namespace Orvak::GUI
