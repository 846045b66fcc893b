/*
 * Implements the pop-up button's methods as a thin layer over its cell and the menu that cell
 * holds. Queries and item changes go to the menu, selection goes to the cell, and the button
 * itself only redraws and sends actions. The menu is made on first need, so methods reach it
 * through one helper that guarantees it exists. A press waits for the release, tracks the menu,
 * then selects the chosen item, sends the item's action and finally the button's own.
 */
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Classes.h"
#include "Platform/AppKit/Constants.h"
#include "Platform/AppKit/Core.h"
#include "Platform/AppKit/Event.h"
#include "Platform/AppKit/Internal.h"
#include "Platform/Foundation/Number.h"
#include "Platform/Foundation/String.h"

namespace Platform::AppKit
{
namespace
{
using Runtime::Object;
using Runtime::Selector;
using namespace Detail;

// A pop-up button keeps everything in its cell (an NSPopUpButtonCell with a menu of its own).

Selector PopSel(const char* name)
{
    return Selector::Register(name);
}

Object* CellOfButton(Object* self)
{
    return Runtime::Send<Object*>(self, PopSel("cell"));
}

// Never returns a menu the cell does not know: a missing one is created and handed to the cell
// first. Giving up the creation reference afterwards relies on the cell holding its own, so
// callers get a borrowed pointer.
Object* MenuOfButton(Object* self)
{
    Object* cell = CellOfButton(self);
    Object* menu = Runtime::Send<Object*>(cell, PopSel("menu"));
    if (menu == nullptr)
    {
        menu = Runtime::CreateInstance(Runtime::LookupClass("NSMenu"));
        Runtime::Send<void>(cell, PopSel("setMenu:"), menu);
        Runtime::Release(menu);
    }
    return menu;
}

void PopUpButtonSetPullsDown(Object*, Selector, signed char) {}

void PopUpButtonSetAutoenablesItems(Object* self, Selector selector, signed char on)
{
    Runtime::Send<void>(MenuOfButton(self), selector, on);
}

Object* PopUpButtonMenu(Object* self, Selector)
{
    return MenuOfButton(self);
}

int PopUpButtonNumberOfItems(Object* self, Selector)
{
    return Runtime::Send<int>(MenuOfButton(self), PopSel("numberOfItems"));
}

// Items added by title carry an empty selector as their action, which leaves the reaction to the
// button's own action.
void PopUpButtonAddItemWithTitle(Object* self, Selector, Object* title)
{
    Runtime::Send<Object*>(MenuOfButton(self), PopSel("addItemWithTitle:action:keyEquivalent:"), title, Selector(),
                           Foundation::ConstantString(""));
}

Object* PopUpButtonItemAtIndex(Object* self, Selector selector, int index)
{
    return Runtime::Send<Object*>(MenuOfButton(self), selector, index);
}

void PopUpButtonSelectItemAtIndex(Object* self, Selector selector, int index)
{
    // Called for its effect alone: the cell must have a menu before it is asked to select in it.
    MenuOfButton(self);
    Runtime::Send<void>(CellOfButton(self), selector, index);
    Runtime::Send<void>(self, PopSel("setNeedsDisplay:"), static_cast<signed char>(YES));
}

int PopUpButtonIndexOfSelectedItem(Object* self, Selector selector)
{
    return Runtime::Send<int>(CellOfButton(self), selector);
}

void PopUpButtonSetObjectValue(Object* self, Selector, Object* value)
{
    // A number selects the item of that index.
    PopUpButtonSelectItemAtIndex(self, PopSel("selectItemAtIndex:"), Foundation::NumberIntValue(value));
}

// Nothing to do, as these methods keep no title or selection apart from the cell's.
void PopUpButtonNothing(Object*, Selector) {}

void PopUpButtonMouseDown(Object* self, Selector, Object*)
{
    if (Runtime::Send<signed char>(self, PopSel("isEnabled")) == NO)
        return;
    // Actions sent below may release the button, which is still used after them.
    Runtime::Retain(self);
    // The press opens the menu; what follows of the click is the menu's.
    const unsigned long long mask = EventMaskOf(NSLeftMouseUp) | EventMaskOf(NSLeftMouseDragged);
    // Drags and the release are swallowed here, so the menu opens only once the button is up.
    while (Runtime::Send<unsigned>(NextEvent(mask), PopSel("type")) != NSLeftMouseUp)
    {
    }
    Object* menu = MenuOfButton(self);
    // Over the button, as the platform's pop-up buttons open.
    const NSRect bounds = Runtime::Send<NSRect>(self, PopSel("bounds"));
    // The chosen item comes with a reference that is released below; null means the menu was
    // dismissed, and then no action is sent.
    if (Object* chosen = TrackMenu(menu, MenuPlaceAt(self, bounds)))
    {
        // The item first, selected and acted on; then the button's own action.
        const int index = Runtime::Send<int>(menu, PopSel("indexOfItem:"), chosen);
        // An item the menu does not list leaves the selection as it was, yet its action is still
        // sent.
        if (index >= 0)
            PopUpButtonSelectItemAtIndex(self, PopSel("selectItemAtIndex:"), index);
        SendMenuAction(chosen);
        Runtime::Release(chosen);
        static const Selector action = PopSel("action");
        // Read only after the item's action has run, so a change that action makes to the button's
        // action or target takes effect.
        if (const Selector own = Runtime::Send<Selector>(self, action))
            Runtime::Send<signed char>(SharedApplication(), PopSel("sendAction:to:from:"), own,
                                       Runtime::Send<Object*>(self, PopSel("target")), self);
    }
    Runtime::Send<void>(self, PopSel("setNeedsDisplay:"), static_cast<signed char>(YES));
    Runtime::Release(self);
}
} // namespace

void Detail::DefinePopUpButtonMethods()
{
    Runtime::Class* cls = Runtime::LookupClass("NSPopUpButton");
    Define<&PopUpButtonSetPullsDown>(cls, "setPullsDown:");
    Define<&PopUpButtonSetAutoenablesItems>(cls, "setAutoenablesItems:");
    Define<&PopUpButtonMenu>(cls, "menu");
    Define<&PopUpButtonNumberOfItems>(cls, "numberOfItems");
    Define<&PopUpButtonAddItemWithTitle>(cls, "addItemWithTitle:");
    Define<&PopUpButtonItemAtIndex>(cls, "itemAtIndex:");
    Define<&PopUpButtonSelectItemAtIndex>(cls, "selectItemAtIndex:");
    Define<&PopUpButtonIndexOfSelectedItem>(cls, "indexOfSelectedItem");
    Define<&PopUpButtonSetObjectValue>(cls, "setObjectValue:");
    Define<&PopUpButtonNothing>(cls, "synchronizeTitleAndSelectedItem");
    Define<&PopUpButtonMouseDown>(cls, "mouseDown:");
}
} // namespace Platform::AppKit
