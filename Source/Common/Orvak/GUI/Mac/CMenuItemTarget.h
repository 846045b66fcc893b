#pragma once

#include "Orvak/Core/ICommand.h"
#include "Orvak/GUI/Mac/NativeClassBuilder.h"

// The bridge from a chosen menu item to a framework callback: an object of the run-time class
// prefix + "CPopupMenu_CMenuItemTarget" whose "menuItemSelected:" hands the position of the chosen
// item in its menu to the callback. Menus and drop-down lists set it as the target of their items.
// The target owns neither the callback nor the menu.
namespace Orvak::GUI
{
// The class, built and registered on first use.
[[nodiscard]] NativeClass* GetMenuItemTargetClass();

// A new target (the caller releases it) reporting to the callback the items chosen in the menu. The
// menu may be nil at first (see SetMenuItemTargetMenu); while it is nil, or the callback null, a
// choice reports nothing.
[[nodiscard]] NativeObject* CreateMenuItemTarget(Core::TIArgCommand<int>* callback, NativeObject* menu);

// Points the target at another menu (nil: choices report nothing).
void SetMenuItemTargetMenu(NativeObject* target, NativeObject* menu);

} // namespace Orvak::GUI
