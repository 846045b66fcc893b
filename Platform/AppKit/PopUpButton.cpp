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

void PopUpSetPullsDown(Object*, Selector, signed char) {}

void PopUpSetAutoenablesItems(Object* self, Selector selector, signed char on)
{
    Runtime::Send<void>(MenuOfButton(self), selector, on);
}

Object* PopUpMenu(Object* self, Selector)
{
    return MenuOfButton(self);
}

int PopUpNumberOfItems(Object* self, Selector)
{
    return Runtime::Send<int>(MenuOfButton(self), PopSel("numberOfItems"));
}

void PopUpAddItemWithTitle(Object* self, Selector, Object* title)
{
    Runtime::Send<Object*>(MenuOfButton(self), PopSel("addItemWithTitle:action:keyEquivalent:"), title, Selector(),
                           Foundation::ConstantString(""));
}

Object* PopUpItemAtIndex(Object* self, Selector selector, int index)
{
    return Runtime::Send<Object*>(MenuOfButton(self), selector, index);
}

void PopUpSelectItemAtIndex(Object* self, Selector selector, int index)
{
    MenuOfButton(self);
    Runtime::Send<void>(CellOfButton(self), selector, index);
    Runtime::Send<void>(self, PopSel("setNeedsDisplay:"), static_cast<signed char>(YES));
}

int PopUpIndexOfSelectedItem(Object* self, Selector selector)
{
    return Runtime::Send<int>(CellOfButton(self), selector);
}

void PopUpSetObjectValue(Object* self, Selector, Object* value)
{
    // A number selects the item of that index.
    PopUpSelectItemAtIndex(self, PopSel("selectItemAtIndex:"), Foundation::NumberIntValue(value));
}

void PopUpNothing(Object*, Selector) {}

void PopUpMouseDown(Object* self, Selector, Object*)
{
    if (Runtime::Send<signed char>(self, PopSel("isEnabled")) == NO)
        return;
    Runtime::Retain(self);
    // The press opens the menu; what follows of the click is the menu's.
    const unsigned long long mask = EventMaskOf(NSLeftMouseUp) | EventMaskOf(NSLeftMouseDragged);
    while (Runtime::Send<unsigned>(NextEvent(mask), PopSel("type")) != NSLeftMouseUp)
    {
    }
    Object* menu = MenuOfButton(self);
    // Over the button, as the platform's pop-up buttons open.
    const NSRect bounds = Runtime::Send<NSRect>(self, PopSel("bounds"));
    if (Object* chosen = TrackMenu(menu, MenuPlaceAt(self, bounds)))
    {
        // The item first, selected and acted on; then the button's own action.
        const int index = Runtime::Send<int>(menu, PopSel("indexOfItem:"), chosen);
        if (index >= 0)
            PopUpSelectItemAtIndex(self, PopSel("selectItemAtIndex:"), index);
        SendMenuAction(chosen);
        Runtime::Release(chosen);
        static const Selector action = PopSel("action");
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
    Define<&PopUpSetPullsDown>(cls, "setPullsDown:");
    Define<&PopUpSetAutoenablesItems>(cls, "setAutoenablesItems:");
    Define<&PopUpMenu>(cls, "menu");
    Define<&PopUpNumberOfItems>(cls, "numberOfItems");
    Define<&PopUpAddItemWithTitle>(cls, "addItemWithTitle:");
    Define<&PopUpItemAtIndex>(cls, "itemAtIndex:");
    Define<&PopUpSelectItemAtIndex>(cls, "selectItemAtIndex:");
    Define<&PopUpIndexOfSelectedItem>(cls, "indexOfSelectedItem");
    Define<&PopUpSetObjectValue>(cls, "setObjectValue:");
    Define<&PopUpNothing>(cls, "synchronizeTitleAndSelectedItem");
    Define<&PopUpMouseDown>(cls, "mouseDown:");
}
} // namespace Platform::AppKit
