#pragma once

namespace Platform::Runtime
{
struct Object;
}

namespace Orvak::DataModel::Objects
{
class IConstAction;
}

namespace Orvak::GUI
{
// A native menu built from the model's actions: action items, plain items, separators and
// sub-menus, in the order they are added. An item is known by its position in the menu, counting
// every item, separator and sub-menu item.
class IMenu
{
public:
    // The menu's title, valid while the menu lives.
    [[nodiscard]] virtual const char* GetTitle() = 0;
    // An item titled with the action's name, enabled as the action is, running the action when
    // chosen. With owned the menu deletes the action.
    virtual void AddItem(DataModel::Objects::IConstAction& action, bool owned) = 0;
    // An item that runs nothing.
    virtual void AddItem(const char* title) = 0;
    virtual void AddSeparator() = 0;
    // An item titled with the sub-menu's title that opens it. With owned the menu deletes it.
    virtual void AddSubMenu(IMenu& menu, bool owned) = 0;
    // Forgets the actions and sub-menus of the items, deleting those the menu owns (recursive: the
    // sub-menus forget theirs first). The items stay in the native menu and run nothing from now on.
    virtual void ReleaseItems(bool recursive) = 0;
    // Sets or clears the check mark of the item at the position; no item there: nothing.
    virtual void SetItemChecked(int index, bool checked) = 0;
    [[nodiscard]] virtual Platform::Runtime::Object* GetNativeMenu() = 0;
    virtual ~IMenu() = default;
};
} // namespace Orvak::GUI
