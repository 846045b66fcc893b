/*
 * Builds a native menu item by item and keeps beside it a list whose index equals each item's
 * native position. The adding methods append one native item and one entry, which is null when
 * there is nothing to remember, so a position reported by the item target indexes the list
 * directly. A choice travels from the native item to the target and through m_itemCallback to
 * OnItemSelected, which can ask GetItemAction for the action. Enabled changes go the other way:
 * the action's event reaches its record, which updates the native item at the record's position.
 */
#include "Orvak/GUI/Mac/CMenuBase.h"

#include "Orvak/DataModel/Objects/IAction.h"
#include "Orvak/GUI/Mac/CAutoreleasePool.h"
#include "Orvak/GUI/Mac/CMenuItemTarget.h"
#include "Orvak/GUI/Mac/OSXGUIUtils.h"
#include "Platform/AppKit/ClassMethods.h"
#include "Platform/Foundation/String.h"
#include "Platform/Runtime/MessageSend.h"

namespace Orvak::GUI
{
namespace Runtime = Platform::Runtime;
namespace AppKit = Platform::AppKit;
using Runtime::Send;

namespace
{
const NativeSelector kItemAtIndex = NativeSelector::Register("itemAtIndex:");

// A new item of the menu titled with the text (null: empty), reporting to the target when it has
// one; the menu holds the item.
NativeObject* AddNativeItem(NativeObject* menu, const char* title, NativeObject* target)
{
    static const NativeSelector addItem = NativeSelector::Register("addItemWithTitle:action:keyEquivalent:");
    static const NativeSelector menuItemSelected = NativeSelector::Register("menuItemSelected:");
    static const NativeSelector setTarget = NativeSelector::Register("setTarget:");
    NativeObject* text = NSStringFromUTF8(title);
    NativeObject* key = NSStringFromUTF8("");
    // Without a target the item also gets an empty selector, so choosing it sends nothing. The
    // returned item belongs to the menu, and callers here do not release it.
    NativeObject* item =
        Send<NativeObject*>(menu, addItem, text, target != nullptr ? menuItemSelected : NativeSelector(), key);
    if (target != nullptr)
        Send<void>(item, setTarget, target);
    Runtime::Release(key);
    Runtime::Release(text);
    return item;
}
} // namespace

CMenuBase::CItemData::CItemData(CMenuBase& menu, int index, DataModel::Objects::IConstAction* action,
                                bool ownsAction, IMenu* subMenu, bool ownsSubMenu)
    : m_action(action, ownsAction ? 1 : 0),
      m_subMenu(subMenu, ownsSubMenu ? 1 : 0),
      m_enabledListener(this, &CItemData::UpdateEnabled),
      m_index(index),
      m_menu(&menu)
{
    // Listening starts only in the body, once m_index and m_menu, which UpdateEnabled reads, are
    // set. A sub-menu record has no action and follows nothing.
    if (action != nullptr)
        action->GetEnabledChangedEventProvider().AddListener(m_enabledListener);
}

CMenuBase::CItemData::~CItemData()
{
    // Before the owned action goes with the members below.
    if (DataModel::Objects::IConstAction* action = m_action.GetObject())
        action->GetEnabledChangedEventProvider().RemoveListener(m_enabledListener);
}

void CMenuBase::CItemData::UpdateEnabled()
{
    static const NativeSelector setEnabled = NativeSelector::Register("setEnabled:");
    const DataModel::Objects::IConstAction* action = m_action.GetObject();
    if (action == nullptr)
        return;
    // The native item is found by position each time instead of being kept. This holds as long as
    // items are only appended; inserting or removing one would make m_index of the later records
    // point at the wrong item.
    Send<void>(Send<NativeObject*>(m_menu->m_menu, kItemAtIndex, m_index), setEnabled, action->IsEnabled());
}

CMenuBase::CMenuBase(const char* title)
    : m_menu(nullptr), m_itemCallback(this, &CMenuBase::OnItemSelected), m_itemTarget(nullptr)
{
    static const NativeSelector setAutoenablesItems = NativeSelector::Register("setAutoenablesItems:");
    static const NativeSelector setTitle = NativeSelector::Register("setTitle:");
    const CAutoreleasePool pool;
    static const NativeSelector init = NativeSelector::Register("init");
    m_menu = Send<NativeObject*>(Runtime::CreateInstance(Runtime::LookupClass("NSMenu")), init);
    // With automatic enabling left on, AppKit would decide the state itself and override what
    // setEnabled: sets from the actions.
    Send<void>(m_menu, setAutoenablesItems, NO);
    // The target keeps only the address of m_itemCallback, so this object must stay where it is
    // while choices can arrive.
    m_itemTarget = CreateMenuItemTarget(&m_itemCallback, nullptr);
    SetMenuItemTargetMenu(m_itemTarget, m_menu);
    NativeObject* text = NSStringFromUTF8(title);
    Send<void>(m_menu, setTitle, text);
    Runtime::Release(text);
}

CMenuBase::~CMenuBase()
{
    // Not recursive: an owned sub-menu is deleted together with its record, while one that is not
    // owned keeps its items for its owner.
    ReleaseItems(false);
    // A menu kept alive elsewhere (a host's menu holding it as a sub-menu) may still send choices:
    // they must find no menu behind the target.
    SetMenuItemTargetMenu(m_itemTarget, nullptr);
    Runtime::Release(m_menu);
    Runtime::Release(m_itemTarget);
}

const char* CMenuBase::GetTitle()
{
    static const NativeSelector title = NativeSelector::Register("title");
    const char* text = Platform::Foundation::StringUTF8(Send<NativeObject*>(m_menu, title));
    return text != nullptr ? text : "";
}

void CMenuBase::AddItem(DataModel::Objects::IConstAction& action, bool owned)
{
    static const NativeSelector setEnabled = NativeSelector::Register("setEnabled:");
    const CAutoreleasePool pool;
    const char* name = action.GetInfo().GetName();
    NativeObject* item = AddNativeItem(m_menu, name, m_itemTarget);
    // The size before appending is the position of the item just added. With an action and a
    // separator already in the menu it is 2, and itemAtIndex: with 2 gives this item.
    Append(new CItemData(*this, static_cast<int>(m_items.size()), &action, owned, nullptr, false));
    // The record hears only later changes, so the starting state is set here.
    Send<void>(item, setEnabled, action.IsEnabled());
}

void CMenuBase::AddItem(const char* title)
{
    const CAutoreleasePool pool;
    AddNativeItem(m_menu, title, m_itemTarget);
    // The null entry keeps later positions in step with the native menu. A choice of this item
    // still reaches OnItemSelected, but GetItemAction gives null for it.
    Append(nullptr);
}

void CMenuBase::AddSeparator()
{
    static const NativeSelector addItem = NativeSelector::Register("addItem:");
    const CAutoreleasePool pool;
    Send<void>(m_menu, addItem, AppKit::NSMenuItemClass::separatorItem());
    Append(nullptr);
}

void CMenuBase::AddSubMenu(IMenu& menu, bool owned)
{
    static const NativeSelector setSubmenu = NativeSelector::Register("setSubmenu:forItem:");
    const CAutoreleasePool pool;
    // The item has no target because it only opens the sub-menu; choices inside are reported by
    // the sub-menu's own target.
    NativeObject* item = AddNativeItem(m_menu, menu.GetTitle(), nullptr);
    Send<void>(m_menu, setSubmenu, menu.GetNativeMenu(), item);
    Append(new CItemData(*this, static_cast<int>(m_items.size()), nullptr, false, &menu, owned));
}

// The native items stay in the menu and the list keeps its length, so positions remain valid
// afterwards and new items can still be appended. Calling it again finds only null entries and
// does nothing.
void CMenuBase::ReleaseItems(bool recursive)
{
    // The entries are cleared, not only their records deleted: a choice or an enabled change that
    // comes later must find nothing rather than a freed record.
    for (CItemData*& record : m_items)
    {
        if (record == nullptr)
            continue;
        CItemData* released = record;
        record = nullptr;
        if (recursive)
        {
            // The sub-menu is emptied first, because deleting the record also deletes a sub-menu
            // it owns. Only the recursive form reaches the records of sub-menus that are not
            // owned.
            if (IMenu* subMenu = released->m_subMenu.GetObject())
                subMenu->ReleaseItems(true);
        }
        delete released;
    }
}

void CMenuBase::SetItemChecked(int index, bool checked)
{
    static const NativeSelector setState = NativeSelector::Register("setState:");
    if (NativeObject* item = Send<NativeObject*>(m_menu, kItemAtIndex, index))
        Send<void>(item, setState, checked ? 1 : 0);
}

DataModel::Objects::IConstAction* CMenuBase::GetItemAction(int index) const
{
    // AppKit's indexOfItem: gives -1 for an item that is not in the menu, so negative positions
    // are turned away as well as those past the end.
    if (index < 0 || static_cast<std::size_t>(index) >= m_items.size() || m_items[index] == nullptr)
        return nullptr;
    return m_items[index]->m_action.GetObject();
}
} // namespace Orvak::GUI
