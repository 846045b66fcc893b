#pragma once

#include "Orvak/Core/TCommand.h"
#include "Orvak/Core/TOwnership.h"
#include "Orvak/GUI/IMenu.h"
#include "Orvak/GUI/Mac/NativeClassBuilder.h"

#include <vector>

namespace Orvak::GUI
{
// A menu over one native menu. Every item that carries an action or a sub-menu has a record at its
// position in the items list (plain items and separators have none), and every item reports a
// choice through the one item target of the menu, which calls OnItemSelected with the position.
// The menu does not enable items by itself: an action item is enabled exactly when its action is.
class CMenuBase : public virtual IMenu
{
public:
    explicit CMenuBase(const char* title);
    CMenuBase(const CMenuBase&) = delete;
    CMenuBase& operator=(const CMenuBase&) = delete;
    // Deletes the owned actions and sub-menus (which forget their own items), then releases the
    // native menu and the item target.
    ~CMenuBase() override;

    [[nodiscard]] const char* GetTitle() override;
    void AddItem(DataModel::Objects::IConstAction& action, bool owned) override;
    void AddItem(const char* title) override;
    void AddSeparator() override;
    void AddSubMenu(IMenu& menu, bool owned) override;
    void ReleaseItems(bool recursive) override;
    void SetItemChecked(int index, bool checked) override;
    [[nodiscard]] NativeObject* GetNativeMenu() override { return m_menu; }

    // The item at the position was chosen.
    virtual void OnItemSelected(int index) = 0;

protected:
    // The action of the item at the position; null for plain items, separators, sub-menu items,
    // released items and positions without an item.
    [[nodiscard]] DataModel::Objects::IConstAction* GetItemAction(int index) const;

private:
    // What the menu keeps of an action item or a sub-menu item.
    class CItemData
    {
    public:
        CItemData(CMenuBase& menu, int index, DataModel::Objects::IConstAction* action, bool ownsAction,
                  IMenu* subMenu, bool ownsSubMenu);
        CItemData(const CItemData&) = delete;
        CItemData& operator=(const CItemData&) = delete;
        // Stops following the action, then deletes what the record owns.
        ~CItemData();

        // Greys or enables the native item as the action is.
        void UpdateEnabled();

        Core::TOwnership<DataModel::Objects::IConstAction> m_action;
        Core::TOwnership<IMenu> m_subMenu;
        Core::TCommand<CItemData> m_enabledListener;
        int m_index;
        CMenuBase* m_menu;
    };

    void Append(CItemData* record) { m_items.push_back(record); }

    NativeObject* m_menu;
    Core::TArgCommand<CMenuBase, int> m_itemCallback;
    NativeObject* m_itemTarget;
    std::vector<CItemData*> m_items;
};
} // namespace Orvak::GUI
