/*
 * Runs a native tab view whose tabs each show one page widget's view, and keeps the selected index
 * in step with it. A native selection reaches the delegate object, whose method reads a command
 * pointer from its instance variable and executes it with the tab's index, which ends in
 * OnTabSelected. The delegate is made with the widget, before any view, and is taken off the view
 * before it is released. SetSelectedIndex works the other way, from the stored index to the view.
 */
#include "Orvak/GUI/Widgets/CTabWidget.h"

#include "Orvak/GUI/IChildCreate.h"
#include "Orvak/GUI/Mac/OSXGUIUtils.h"
#include "Orvak/GUI/Widgets/NativeControlSupport.h"
#include "Platform/Runtime/Runtime.h"

#include <memory>

namespace Orvak::GUI::Widgets
{
namespace Runtime = Platform::Runtime;

namespace
{
constexpr const char* kTabCallbackMember = "m_callbackMember";

void TabSelected(NativeObject* self, NativeSelector, NativeObject* tabView, NativeObject* item)
{
    auto* command = static_cast<Core::TIArgCommand<int>*>(Runtime::GetIvar(self, kTabCallbackMember));
    if (tabView == nullptr || command == nullptr)
        return;
    command->Execute(Send<int>(tabView, Sel("indexOfTabViewItem:"), item));
}
} // namespace

NativeClass* GetTabWidgetTargetClass()
{
    const std::unique_ptr<char[]> name(MakeUniqueClassName("CTabWidget_COSXTabWidgetTarget"));
    if (NativeClass* existing = GetNativeClass(name.get()))
        return existing;
    NativeClass* cls = AllocateNativeClass(name.get(), nullptr);
    if (cls == nullptr)
        return nullptr;
    AddNativeMethod(cls, Sel("tabView:didSelectTabViewItem:"), &TabSelected);
    // Objective-C accepts new instance variables only before the class is registered, so this
    // stays ahead of RegisterNativeClass.
    Runtime::AddIvar(cls, kTabCallbackMember, "^{TIArgCommand<int>=^^?}");
    RegisterNativeClass(cls);
    return cls;
}

CTabWidget::CTabWidget()
    : m_delegate(Runtime::CreateInstance(GetTabWidgetTargetClass())),
      m_selectionCommand(this, &CTabWidget::OnTabSelected)
{
    // Stored as the interface pointer that TabSelected casts back to; done in the body, once
    // m_selectionCommand exists.
    Runtime::SetIvar(m_delegate, kTabCallbackMember, static_cast<Core::TIArgCommand<int>*>(&m_selectionCommand));
    SetSize({200, 200});
    SetFocusable(true);
}

CTabWidget::~CTabWidget()
{
    // The tab view may outlive the widget for a moment: it must not call into it.
    Send<void>(TabView(), Sel("setDelegate:"), static_cast<NativeObject*>(nullptr));
    Runtime::Release(m_delegate);
}

NativeObject* CTabWidget::TabView() const
{
    return AsNativeControl(m_nativeView, "NSTabView");
}

bool CTabWidget::CreateNativeView(IWidget& parent)
{
    const bool created = CreateNativeViewOfClass(parent.GetNativeView(), Runtime::LookupClass("NSTabView"), "CTabWidget");
    if (NativeObject* tabView = TabView())
    {
        Send<void>(tabView, Sel("setDelegate:"), m_delegate);
        // Only an index the view has is selected: with 3 tabs 0 to 2 pass, while -1 or 3 changes
        // nothing.
        if (m_selectedIndex >= 0 && m_selectedIndex < Send<int>(tabView, Sel("numberOfTabViewItems")))
            Send<void>(tabView, Sel("selectTabViewItemAtIndex:"), m_selectedIndex);
    }
    return created;
}

void CTabWidget::AddTab(IWidget& page, const char* label)
{
    NativeObject* tabView = TabView();
    NativeObject* item = Send<NativeObject*>(Runtime::CreateInstance(Runtime::LookupClass("NSTabViewItem")),
                                             Sel("initWithIdentifier:"), static_cast<NativeObject*>(nullptr));
    NativeObject* text = NSStringFromUTF8(label != nullptr ? label : "");
    Send<void>(item, Sel("setLabel:"), text);
    Runtime::Release(text);
    if (!page.IsCreated())
    {
        if (auto* creatable = dynamic_cast<IChildCreate*>(&page))
            creatable->Create(static_cast<IWidget&>(*this));
    }
    // The item takes the page's view over from wherever it was made.
    NativeObject* pageView = Runtime::Retain(page.GetNativeView());
    // The extra reference keeps the view alive here, between leaving its old parent and joining
    // the item.
    Send<void>(pageView, Sel("removeFromSuperview"));
    Send<void>(item, Sel("setView:"), pageView);
    Runtime::Release(pageView);
    Send<void>(tabView, Sel("addTabViewItem:"), item);
    // Counted after the add: 1 means this is the first tab; a second gives 2 and leaves the
    // selection alone.
    if (Send<int>(tabView, Sel("numberOfTabViewItems")) == 1)
        Send<void>(tabView, Sel("selectTabViewItem:"), item);
    page.SetPosition({0, 0});
    Runtime::Release(item);
}

bool CTabWidget::RemoveAllTabs()
{
    NativeObject* tabView = TabView();
    if (tabView == nullptr)
        return false;
    // With the delegate off, selection changes during the removal do not reach m_selectedIndex: a
    // stored 2 is still 2 afterwards.
    Send<void>(tabView, Sel("setDelegate:"), static_cast<NativeObject*>(nullptr));
    while (Send<int>(tabView, Sel("numberOfTabViewItems")) > 0)
    {
        // Index 0 each time, as the remaining tabs move down by one after a removal.
        NativeObject* item = Send<NativeObject*>(tabView, Sel("tabViewItemAtIndex:"), 0);
        if (item == nullptr)
            break;
        Send<void>(tabView, Sel("removeTabViewItem:"), item);
    }
    Send<void>(tabView, Sel("setDelegate:"), m_delegate);
    return true;
}

void CTabWidget::SetSelectedIndex(int index)
{
    m_selectedIndex = index;
    NativeObject* tabView = TabView();
    if (index >= 0 && index < Send<int>(tabView, Sel("numberOfTabViewItems")))
        Send<void>(tabView, Sel("selectTabViewItemAtIndex:"), index);
}

// The view's selection wins over the stored index and overwrites it: with 2 tabs and the first
// selected, SetSelectedIndex(5) stores 5, but the next call here answers 0 and stores that.
int CTabWidget::GetSelectedIndex()
{
    NativeObject* tabView = TabView();
    if (NativeObject* selected = Send<NativeObject*>(tabView, Sel("selectedTabViewItem")))
        m_selectedIndex = Send<int>(tabView, Sel("indexOfTabViewItem:"), selected);
    return m_selectedIndex;
}

void CTabWidget::OnTabSelected(int index)
{
    m_selectedIndex = index;
}
} // namespace Orvak::GUI::Widgets
