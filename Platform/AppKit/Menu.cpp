/*
 * Implements menu items, menus and pop-up cells as plain functions over a state struct kept in an
 * ivar of each object. DefineMenuMethods puts the functions under their selectors; among
 * themselves they call each other directly, without a message send. A click on a pop-up copies the
 * live menu into a plain model, asks for a path of indices, follows that path through the live
 * items, then selects the item and sends its action through the application. Menus own their items
 * and items own their submenus, while the links back to the menu and to targets are not retained.
 */
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Backend/Backend.h"
#include "Platform/AppKit/Classes.h"
#include "Platform/AppKit/ClassMethods.h"
#include "Platform/AppKit/Constants.h"
#include "Platform/AppKit/Core.h"
#include "Platform/AppKit/Internal.h"
#include "Platform/Foundation/Array.h"
#include "Platform/Foundation/String.h"
#include "Platform/Graphics/TextLine.h"
#include "Platform/Runtime/Autorelease.h"

#include <string>
#include <utility>

namespace Platform::AppKit
{
namespace
{
using Runtime::Object;
using Runtime::Selector;

constexpr const char* kMenuIvar = "_NSMenu";
constexpr const char* kMenuItemIvar = "_NSMenuItem";
constexpr const char* kPopUpCellIvar = "_NSPopUpButtonCell";

struct SMenu
{
    Object* title = nullptr;
    bool autoenablesItems = true;
    // Retains the items.
    Object* items = nullptr;
};

struct SMenuItem
{
    Object* title = nullptr;
    Selector action;
    // Not retained, as targets are not.
    Object* target = nullptr;
    bool enabled = true;
    int state = NSOffState;
    bool separator = false;
    Object* submenu = nullptr;
    // The menu holding the item; not retained.
    Object* menu = nullptr;
};

struct SPopUpCell
{
    Object* menu = nullptr;
    // An index into the menu's items, or -1 for no selection. Items are only appended here, so the
    // index keeps naming the same item until PopUpSetMenu replaces the menu.
    int selected = -1;
    bool pullsDown = false;
    bool altersStateOfSelectedItem = true;
};

Selector MenuSel(const char* name)
{
    return Selector::Register(name);
}

// The class is checked before the ivar is read, so an object of another class answers null. The
// methods below rest on this: setters then do nothing and getters give a default. ItemOf and
// PopUpCellOf work alike.
SMenu* MenuOf(Object* menu)
{
    return Runtime::IsKindOfClass(menu, Runtime::LookupClass("NSMenu")) ? Foundation::StateOf<SMenu>(menu, kMenuIvar)
                                                                        : nullptr;
}

SMenuItem* ItemOf(Object* item)
{
    return Runtime::IsKindOfClass(item, Runtime::LookupClass("NSMenuItem"))
               ? Foundation::StateOf<SMenuItem>(item, kMenuItemIvar)
               : nullptr;
}

SPopUpCell* PopUpCellOf(Object* cell)
{
    return Runtime::IsKindOfClass(cell, Runtime::LookupClass("NSPopUpButtonCell"))
               ? Foundation::StateOf<SPopUpCell>(cell, kPopUpCellIvar)
               : nullptr;
}

Object* ItemsOf(Object* menu)
{
    SMenu* state = MenuOf(menu);
    if (state == nullptr)
        return nullptr;
    // Made on first use, so the field stays null in a menu that never needed it. ModelOf and
    // MenuDealloc read the field directly and can meet that null.
    if (state->items == nullptr)
        state->items = Foundation::MakeMutableArray();
    return state->items;
}

// ---- NSMenuItem -------------------------------------------------------------------------------

Object* ItemInit(Object* self, Selector, Object* title, Selector action, Object*)
{
    if (SMenuItem* item = ItemOf(self))
    {
        Foundation::ReplaceRetained(item->title, title);
        item->action = action;
    }
    return self;
}

void ItemSetTarget(Object* self, Selector, Object* target)
{
    if (SMenuItem* item = ItemOf(self))
        item->target = target;
}

Object* ItemTarget(Object* self, Selector)
{
    const SMenuItem* item = ItemOf(self);
    return item != nullptr ? item->target : nullptr;
}

void ItemSetAction(Object* self, Selector, Selector action)
{
    if (SMenuItem* item = ItemOf(self))
        item->action = action;
}

Selector ItemAction(Object* self, Selector)
{
    const SMenuItem* item = ItemOf(self);
    return item != nullptr ? item->action : Selector();
}

void ItemSetEnabled(Object* self, Selector, bool enabled)
{
    if (SMenuItem* item = ItemOf(self))
        item->enabled = enabled;
}

signed char ItemIsEnabled(Object* self, Selector)
{
    const SMenuItem* item = ItemOf(self);
    return item != nullptr && item->enabled ? YES : NO;
}

void ItemSetState(Object* self, Selector, int state)
{
    if (SMenuItem* item = ItemOf(self))
        item->state = state;
}

int ItemState(Object* self, Selector)
{
    const SMenuItem* item = ItemOf(self);
    return item != nullptr ? item->state : NSOffState;
}

Object* ItemTitle(Object* self, Selector)
{
    const SMenuItem* item = ItemOf(self);
    return item != nullptr ? item->title : nullptr;
}

void ItemSetTitle(Object* self, Selector, Object* title)
{
    if (SMenuItem* item = ItemOf(self))
        Foundation::ReplaceRetained(item->title, title);
}

Object* ItemSubmenu(Object* self, Selector)
{
    const SMenuItem* item = ItemOf(self);
    return item != nullptr ? item->submenu : nullptr;
}

void ItemSetSubmenu(Object* self, Selector, Object* submenu)
{
    if (SMenuItem* item = ItemOf(self))
        Foundation::ReplaceRetained(item->submenu, submenu);
}

Object* ItemMenu(Object* self, Selector)
{
    const SMenuItem* item = ItemOf(self);
    return item != nullptr ? item->menu : nullptr;
}

signed char ItemIsSeparator(Object* self, Selector)
{
    const SMenuItem* item = ItemOf(self);
    return item != nullptr && item->separator ? YES : NO;
}

void ItemDealloc(Object* self, Selector)
{
    if (const auto* item = static_cast<SMenuItem*>(Runtime::GetIvar(self, kMenuItemIvar)))
    {
        // Only what the item retained is released; its target and its menu were never retained.
        Runtime::Release(item->title);
        Runtime::Release(item->submenu);
    }
    Foundation::DeleteState<SMenuItem>(self, kMenuItemIvar);
    Foundation::DeallocFromSuperclass(self, Runtime::LookupClass("NSMenuItem"));
}

// ---- NSMenu -----------------------------------------------------------------------------------

void MenuSetTitle(Object* self, Selector, Object* title)
{
    if (SMenu* menu = MenuOf(self))
        Foundation::ReplaceRetained(menu->title, title);
}

Object* MenuTitle(Object* self, Selector)
{
    const SMenu* menu = MenuOf(self);
    return menu != nullptr ? menu->title : nullptr;
}

void MenuSetAutoenablesItems(Object* self, Selector, signed char on)
{
    if (SMenu* menu = MenuOf(self))
        menu->autoenablesItems = on != NO;
}

void MenuAddItem(Object* self, Selector selector, Object* item)
{
    SMenuItem* state = ItemOf(item);
    // An item has a single back pointer, so it may lie in one menu only, and only once. Adding it
    // a second time, even to the same menu, is reported and changes nothing.
    if (MenuOf(self) == nullptr || state == nullptr || state->menu != nullptr)
    {
        Foundation::ReportMisuseOf(self, selector, "not a menu item, or one that is in a menu already");
        return;
    }
    // Set without a retain: the array retains the item, and a retain back would keep both alive
    // for good.
    state->menu = self;
    Foundation::ArrayAdd(ItemsOf(self), item);
}

Object* MenuAddItemWithTitle(Object* self, Selector, Object* title, Selector action, Object* key)
{
    Object* item = ItemInit(Runtime::CreateInstance(Runtime::LookupClass("NSMenuItem")), Selector(), title, action, key);
    // MenuAddItem passes its selector on to the misuse report, so it gets the real one; calls to
    // functions that ignore the selector pass an empty one.
    MenuAddItem(self, MenuSel("addItem:"), item);
    // Drops the reference that came with the creation. The array's own keeps the item alive, and
    // the caller gets it borrowed from the menu.
    Runtime::Release(item);
    return item;
}

void MenuSetSubmenuForItem(Object*, Selector, Object* submenu, Object* item)
{
    ItemSetSubmenu(item, Selector(), submenu);
}

Object* MenuItemAtIndex(Object* self, Selector, int index)
{
    // A negative index is refused before the cast, which would turn -1 into the largest
    // std::size_t.
    return index >= 0 ? Foundation::ArrayObjectAt(ItemsOf(self), static_cast<std::size_t>(index)) : nullptr;
}

int MenuIndexOfItem(Object* self, Selector, Object* item)
{
    Object* items = ItemsOf(self);
    const std::size_t index = Foundation::ArrayIndexOf(items, item);
    // An index at or past the count means that the array lacks the item.
    return index < Foundation::ArrayCount(items) ? static_cast<int>(index) : -1;
}

int MenuNumberOfItems(Object* self, Selector)
{
    return static_cast<int>(Foundation::ArrayCount(ItemsOf(self)));
}

void MenuDealloc(Object* self, Selector)
{
    if (auto* menu = static_cast<SMenu*>(Runtime::GetIvar(self, kMenuIvar)))
    {
        // An item that someone else retains outlives the menu, so its back pointer is cleared
        // before the array lets go. MenuAddItem then accepts it into another menu.
        for (std::size_t i = 0; i < Foundation::ArrayCount(menu->items); ++i)
        {
            if (SMenuItem* item = ItemOf(Foundation::ArrayObjectAt(menu->items, i)))
                item->menu = nullptr;
        }
        Runtime::Release(menu->items);
        Runtime::Release(menu->title);
    }
    Foundation::DeleteState<SMenu>(self, kMenuIvar);
    Foundation::DeallocFromSuperclass(self, Runtime::LookupClass("NSMenu"));
}

// The window system lays a menu's titles out whole: each is handed as much of it as one line of text
// lays out.
std::string ShownTitle(Object* title)
{
    std::string shown;
    (void)Graphics::BoundTextLine(Foundation::StringText(title), shown);
    return shown;
}

// Copies the menu and its submenus into a model without live objects. Each item gives exactly one
// entry, separators included, so an index into the entries is also the item's index in the live
// menu; TrackMenu needs that to follow the chosen path. Called with depth 0, it goes down to depth
// 16, which makes 17 levels at most.
SMenuModel ModelOf(Object* menu, int depth)
{
    SMenuModel model;
    const SMenu* state = MenuOf(menu);
    if (state == nullptr)
        return model;
    model.title = ShownTitle(state->title);
    for (std::size_t i = 0; i < Foundation::ArrayCount(state->items); ++i)
    {
        const SMenuItem* item = ItemOf(Foundation::ArrayObjectAt(state->items, i));
        SMenuModel::SEntry entry;
        entry.title = ShownTitle(item->title);
        entry.enabled = item->enabled;
        entry.state = item->state;
        entry.separator = item->separator;
        // Deep enough for any real menu; a menu holding itself stops here.
        if (item->submenu != nullptr && depth < 16)
            entry.submenu = std::make_shared<SMenuModel>(ModelOf(item->submenu, depth + 1));
        model.entries.push_back(std::move(entry));
    }
    return model;
}

// ---- NSPopUpButtonCell ------------------------------------------------------------------------

Object* PopUpInitTextCell(Object* self, Selector, Object*, signed char pullsDown)
{
    if (SPopUpCell* cell = PopUpCellOf(self))
        cell->pullsDown = pullsDown != NO;
    return self;
}

void PopUpSetAltersState(Object* self, Selector, signed char alters)
{
    if (SPopUpCell* cell = PopUpCellOf(self))
        cell->altersStateOfSelectedItem = alters != NO;
}

void PopUpSetAutoenablesItems(Object* self, Selector, signed char on)
{
    if (SPopUpCell* cell = PopUpCellOf(self))
        MenuSetAutoenablesItems(cell->menu, Selector(), on);
}

void PopUpSetMenu(Object* self, Selector, Object* menu)
{
    if (SPopUpCell* cell = PopUpCellOf(self))
    {
        Foundation::ReplaceRetained(cell->menu, menu);
        // The old index meant an item of the old menu. Only the index is reset: the on and off
        // states of the items stay as they were.
        cell->selected = -1;
    }
}

Object* PopUpMenu(Object* self, Selector)
{
    const SPopUpCell* cell = PopUpCellOf(self);
    return cell != nullptr ? cell->menu : nullptr;
}

void PopUpSelectItemAtIndex(Object* self, Selector, int index)
{
    SPopUpCell* cell = PopUpCellOf(self);
    if (cell == nullptr)
        return;
    const int count = MenuNumberOfItems(cell->menu, Selector());
    // An index out of range clears the selection. With three items, 1 leaves the states off, on,
    // off, while 5 selects -1 and turns all three off.
    cell->selected = index >= 0 && index < count ? index : -1;
    if (!cell->altersStateOfSelectedItem)
        return;
    // Every item's state is written, not just the old and the new selection's, so a state set by
    // hand does not survive a selection.
    for (int i = 0; i < count; ++i)
        ItemSetState(MenuItemAtIndex(cell->menu, Selector(), i), Selector(), i == cell->selected ? NSOnState : NSOffState);
}

int PopUpIndexOfSelectedItem(Object* self, Selector)
{
    const SPopUpCell* cell = PopUpCellOf(self);
    return cell != nullptr ? cell->selected : -1;
}

void PopUpPerformClick(Object* self, Selector, NSRect frame, Object* view)
{
    SPopUpCell* cell = PopUpCellOf(self);
    if (cell == nullptr || cell->menu == nullptr)
        return;
    // The action sent below may make the cell's owner let go of it; this reference keeps the cell
    // alive until the method is done.
    Runtime::Retain(self);
    Object* chosen = Detail::TrackMenu(cell->menu, Detail::MenuPlaceAt(view, frame));
    if (chosen != nullptr)
    {
        // An item chosen from a submenu is not in the cell's own menu: the index is -1 and the
        // selection stays, but its action is still sent. Selecting comes first, so that the action
        // finds the new selection in place.
        if (const int index = MenuIndexOfItem(cell->menu, Selector(), chosen); index >= 0)
            PopUpSelectItemAtIndex(self, Selector(), index);
        Detail::SendMenuAction(chosen);
        Runtime::Release(chosen);
    }
    Runtime::Release(self);
}

void PopUpDealloc(Object* self, Selector)
{
    if (const auto* cell = static_cast<SPopUpCell*>(Runtime::GetIvar(self, kPopUpCellIvar)))
        Runtime::Release(cell->menu);
    Foundation::DeleteState<SPopUpCell>(self, kPopUpCellIvar);
    Foundation::DeallocFromSuperclass(self, Runtime::LookupClass("NSPopUpButtonCell"));
}
} // namespace

std::optional<SMenuPlace> Detail::MenuPlaceAt(Object* view, NSRect rect)
{
    const SView* state = ViewOf(view);
    // A null view state and a view without a window both end here as no place; TrackMenu accepts
    // that and hands it on.
    const SWindow* window = state != nullptr ? WindowOf(state->window) : nullptr;
    if (window == nullptr)
        return std::nullopt;
    return SMenuPlace{window->number, ExistingPeerOf(state->window), ViewRectToContentPixels(view, rect)};
}

Object* Detail::TrackMenu(Object* menu, const std::optional<SMenuPlace>& place)
{
    const SMenuModel model = ModelOf(menu, 0);
    const std::optional<std::vector<int>> path = ChooseMenuPath(model, place);
    // An empty path names no item, so it counts as a dismissal, like no path at all.
    if (!path || path->empty())
        return nullptr;
    Object* current = menu;
    Object* item = nullptr;
    for (std::size_t level = 0; level < path->size(); ++level)
    {
        // The path has one index for each level: {2, 0} means the third item of the menu, then the
        // first item of that item's submenu.
        item = MenuItemAtIndex(current, Selector(), (*path)[level]);
        const SMenuItem* state = ItemOf(item);
        const bool last = level + 1 == path->size();
        // The live items are tested, not the model's entries. Separators are tested on their own
        // because setEnabled: can enable one. Each item on the way must have a submenu to go on
        // into; the last one need not, and may be chosen even if it has one.
        if (state == nullptr || !state->enabled || state->separator || (!last && state->submenu == nullptr))
        {
            Runtime::ReportMisuse("a menu choice that names no enabled item; taken as a dismissal");
            return nullptr;
        }
        current = state->submenu;
    }
    // The walk only borrowed the item from its menu; the caller gets a reference of its own and
    // must release it, as PopUpPerformClick does.
    return Runtime::Retain(item);
}

void Detail::SendMenuAction(Object* item)
{
    const SMenuItem* state = ItemOf(item);
    // An item without an action, as separatorItem makes them, sends nothing. A null target does
    // not stop the sending: it goes to the application as it is.
    if (state == nullptr || !state->action)
        return;
    Runtime::Send<signed char>(SharedApplication(), MenuSel("sendAction:to:from:"), state->action, state->target,
                               item);
}

Object* NSMenuItemClass::separatorItem()
{
    Object* item = Runtime::CreateInstance(Runtime::LookupClass("NSMenuItem"));
    if (SMenuItem* state = ItemOf(item))
    {
        state->separator = true;
        // Disabled from the start, since an item counts as enabled by default.
        state->enabled = false;
    }
    return Runtime::Autorelease(item);
}

// Needs the three classes registered, since it looks them up by name. Each function's signature
// must agree with the contract's encoding for its selector, and a selector without a contract row
// is reported and left undefined, so a new method needs its row first. Define also wraps each
// function in the GUI-thread check, which the direct calls between these functions do not pass
// through.
void Detail::DefineMenuMethods()
{
    Runtime::Class* item = Runtime::LookupClass("NSMenuItem");
    Define<&ItemInit>(item, "initWithTitle:action:keyEquivalent:");
    Define<&ItemSetTarget>(item, "setTarget:");
    Define<&ItemTarget>(item, "target");
    Define<&ItemSetAction>(item, "setAction:");
    Define<&ItemAction>(item, "action");
    Define<&ItemSetEnabled>(item, "setEnabled:");
    Define<&ItemIsEnabled>(item, "isEnabled");
    Define<&ItemSetState>(item, "setState:");
    Define<&ItemState>(item, "state");
    Define<&ItemTitle>(item, "title");
    Define<&ItemSetTitle>(item, "setTitle:");
    Define<&ItemSubmenu>(item, "submenu");
    Define<&ItemSetSubmenu>(item, "setSubmenu:");
    Define<&ItemMenu>(item, "menu");
    Define<&ItemIsSeparator>(item, "isSeparatorItem");
    Define<&ItemDealloc>(item, "dealloc");

    Runtime::Class* menu = Runtime::LookupClass("NSMenu");
    Define<&MenuSetTitle>(menu, "setTitle:");
    Define<&MenuTitle>(menu, "title");
    Define<&MenuSetAutoenablesItems>(menu, "setAutoenablesItems:");
    Define<&MenuAddItemWithTitle>(menu, "addItemWithTitle:action:keyEquivalent:");
    Define<&MenuAddItem>(menu, "addItem:");
    Define<&MenuSetSubmenuForItem>(menu, "setSubmenu:forItem:");
    Define<&MenuItemAtIndex>(menu, "itemAtIndex:");
    Define<&MenuIndexOfItem>(menu, "indexOfItem:");
    Define<&MenuNumberOfItems>(menu, "numberOfItems");
    Define<&MenuDealloc>(menu, "dealloc");

    Runtime::Class* popUp = Runtime::LookupClass("NSPopUpButtonCell");
    Define<&PopUpInitTextCell>(popUp, "initTextCell:pullsDown:");
    Define<&PopUpSetAltersState>(popUp, "setAltersStateOfSelectedItem:");
    Define<&PopUpSetAutoenablesItems>(popUp, "setAutoenablesItems:");
    Define<&PopUpSetMenu>(popUp, "setMenu:");
    Define<&PopUpMenu>(popUp, "menu");
    Define<&PopUpSelectItemAtIndex>(popUp, "selectItemAtIndex:");
    Define<&PopUpIndexOfSelectedItem>(popUp, "indexOfSelectedItem");
    Define<&PopUpPerformClick>(popUp, "performClickWithFrame:inView:");
    Define<&PopUpDealloc>(popUp, "dealloc");
}
} // namespace Platform::AppKit
