/*
 * Runs a tab view: a row of labelled tabs along the top and, below it, the page of the selected
 * item. DefineTabViewMethods binds the plain functions to the selectors of NSTabView and
 * NSTabViewItem, whose state hangs from the objects as STabView and STabItem. A change of
 * selection, whether from a call, a click, an added item or a removed one, goes through Select,
 * which swaps the pages, asks for a redraw and tells the delegate. Drawing and clicks measure the
 * tabs anew from the current labels, so no layout is cached. An item belongs to one tab view at
 * most, recorded in its back pointer.
 */
#include "Platform/AppKit/Classes.h"
#include "Platform/AppKit/ClassMethods.h"
#include "Platform/AppKit/Constants.h"
#include "Platform/AppKit/ControlLook.h"
#include "Platform/AppKit/Core.h"
#include "Platform/AppKit/Event.h"
#include "Platform/AppKit/Internal.h"
#include "Platform/Foundation/Array.h"
#include "Platform/Foundation/String.h"
#include "Platform/Graphics/Context.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace Platform::AppKit
{
namespace
{
using Runtime::Object;
using Runtime::Selector;
using namespace Detail;

// Lookup, TabDealloc and DeleteState must all use this same name, or one would miss the state
// another stored.
constexpr const char* kTabViewIvar = "_NSTabView";
constexpr const char* kTabItemIvar = "_NSTabViewItem";

// The row of tabs along the top. A tab is as wide as its label with room either side, and never
// narrower than kTabWidth.
constexpr CGFloat kTabRowHeight = 24.0f;
constexpr CGFloat kTabWidth = 80.0f;
constexpr CGFloat kTabLabelRoom = 12.0f;
constexpr Graphics::Rgba kRowColor{0.85, 0.85, 0.85, 1.0};
constexpr Graphics::Rgba kSelectedColor{0.97, 0.97, 0.97, 1.0};
constexpr Graphics::Rgba kEdgeColor{0.65, 0.65, 0.65, 1.0};

struct STabView
{
    // Retains the items.
    Object* items = nullptr;
    // Not retained on its own: the items array keeps it alive, so an item must stop being selected
    // before it leaves the array.
    Object* selected = nullptr;
    // Not retained, as delegates are not.
    Object* delegate = nullptr;
};

struct STabItem
{
    // Identifier, label and view are retained by their setters and released in TabItemDealloc.
    Object* identifier = nullptr;
    Object* label = nullptr;
    Object* view = nullptr;
    // Not retained: the tab view retains the item through its array, and a retain back would keep
    // both alive for good. It is null while the item is in no tab view.
    Object* tabView = nullptr;
};

Selector TabSel(const char* name)
{
    return Selector::Register(name);
}

STabView* TabsOf(Object* tabView)
{
    // The class is tested before the state is read, so an object of another class gives null
    // instead of foreign memory read as STabView.
    return Runtime::IsKindOfClass(tabView, Runtime::LookupClass("NSTabView"))
               ? Foundation::StateOf<STabView>(tabView, kTabViewIvar)
               : nullptr;
}

STabItem* TabItemOf(Object* item)
{
    return Runtime::IsKindOfClass(item, Runtime::LookupClass("NSTabViewItem"))
               ? Foundation::StateOf<STabItem>(item, kTabItemIvar)
               : nullptr;
}

Object* ItemsArray(Object* self)
{
    STabView* tabs = TabsOf(self);
    // Made on first use, so a tab view that never got an item still has an array to count and
    // search.
    if (tabs->items == nullptr)
        tabs->items = Foundation::MakeMutableArray();
    return tabs->items;
}

// The page area: the bounds below the row of tabs, in the tab view's own coordinates.
NSRect ContentRect(Object* self)
{
    const NSSize size = ViewOf(self)->frame.size;
    // A tab view 200 high leaves a page 176 high, starting at y = 24 when flipped and at y = 0
    // when not. One lower than the row gets a page of height 0, not a negative one.
    const CGFloat height = std::max(size.height - kTabRowHeight, 0.0f);
    return IsFlipped(self) ? NSMakeRect(0.0f, kTabRowHeight, size.width, height) : NSMakeRect(0.0f, 0.0f, size.width, height);
}

std::string LabelOf(Object* item)
{
    const STabItem* tab = TabItemOf(item);
    return tab != nullptr ? Foundation::StringText(tab->label) : std::string();
}

// Where each tab lies along the row, left to right: its left end and its width. Drawing and clicks
// both go by it.
struct STabSpan
{
    CGFloat left = 0.0f;
    CGFloat width = 0.0f;
};

std::vector<STabSpan> TabSpans(Object* self)
{
    std::vector<STabSpan> spans;
    Object* items = ItemsArray(self);
    CGFloat left = 0.0f;
    for (std::size_t i = 0; i < Foundation::ArrayCount(items); ++i)
    {
        const double text = ControlLook::TextWidth(LabelOf(Foundation::ArrayObjectAt(items, i)), nullptr);
        // A label 100 wide gives a tab of 100 + 2 * 12 = 124; one 40 wide would need 64 and gets
        // the minimum of 80. A tab after these two would start at 204.
        const CGFloat width = std::max(kTabWidth, static_cast<CGFloat>(text) + 2.0f * kTabLabelRoom);
        spans.push_back({left, width});
        left += width;
    }
    return spans;
}

// The selected page fills the page area: when it is selected and whenever the tab view changes
// size, as a page placed before the tab view had its size would otherwise stay where it was put.
void PlaceSelectedPage(Object* self)
{
    const STabView* tabs = TabsOf(self);
    if (const STabItem* now = TabItemOf(tabs != nullptr ? tabs->selected : nullptr); now != nullptr && now->view != nullptr)
        Runtime::Send<void>(now->view, TabSel("setFrame:"), ContentRect(self));
}

void Select(Object* self, Object* item)
{
    STabView* tabs = TabsOf(self);
    // Choosing the tab that is selected already stops here, so its page is not taken out and put
    // back and the delegate hears nothing.
    if (tabs == nullptr || item == tabs->selected)
        return;
    // The old page is found through the old selection, so it has to leave before selected is
    // overwritten.
    if (const STabItem* old = TabItemOf(tabs->selected); old != nullptr && old->view != nullptr)
        Runtime::Send<void>(old->view, TabSel("removeFromSuperview"));
    tabs->selected = item;
    if (const STabItem* now = TabItemOf(item); now != nullptr && now->view != nullptr)
    {
        // PlaceSelectedPage reads tabs->selected, which is why that was set first. The page gets
        // its frame before it is added, so it joins the view tree at its final place.
        PlaceSelectedPage(self);
        Runtime::Send<void>(self, TabSel("addSubview:"), now->view);
    }
    Runtime::Send<void>(self, TabSel("setNeedsDisplay:"), static_cast<signed char>(YES));
    static const Selector told = Selector::Register("tabView:didSelectTabViewItem:");
    // Told last, with the selection and the page in place, so a delegate that asks for the
    // selected item gets the new one. Clearing the selection, as TabRemoveItem does on its way to
    // the next tab, is not told.
    if (item != nullptr && Runtime::RespondsToSelector(tabs->delegate, told))
        Runtime::Send<void>(tabs->delegate, told, self, item);
}

void TabSetDelegate(Object* self, Selector, Object* delegate)
{
    if (STabView* tabs = TabsOf(self))
        tabs->delegate = delegate;
}

int TabNumberOfItems(Object* self, Selector)
{
    return static_cast<int>(Foundation::ArrayCount(ItemsArray(self)));
}

Object* TabItemAtIndex(Object* self, Selector, int index)
{
    // The sign is tested before the cast, which would turn -1 into the largest std::size_t.
    return index >= 0 ? Foundation::ArrayObjectAt(ItemsArray(self), static_cast<std::size_t>(index)) : nullptr;
}

int TabIndexOfItem(Object* self, Selector, Object* item)
{
    Object* items = ItemsArray(self);
    const std::size_t index = Foundation::ArrayIndexOf(items, item);
    // An index at or past the count means that the array does not hold the item.
    return index < Foundation::ArrayCount(items) ? static_cast<int>(index) : NSNotFound;
}

void TabAddItem(Object* self, Selector selector, Object* item)
{
    STabItem* tab = TabItemOf(item);
    // An item already in this very tab view is refused too, so the array holds no item twice and
    // an index stands for one tab.
    if (tab == nullptr || tab->tabView != nullptr)
    {
        Foundation::ReportMisuseOf(self, selector, "not a tab item, or one in a tab view already");
        return;
    }
    tab->tabView = self;
    Foundation::ArrayAdd(ItemsArray(self), item);
    // The first tab is shown at once.
    if (TabsOf(self)->selected == nullptr)
        Select(self, item);
}

void TabRemoveItem(Object* self, Selector, Object* item)
{
    STabView* tabs = TabsOf(self);
    STabItem* tab = TabItemOf(item);
    if (tabs == nullptr || tab == nullptr || tab->tabView != self)
        return;
    // The array may hold the last reference, and the item's state is still written to after it has
    // left the array.
    Runtime::Retain(item);
    if (tabs->selected == item)
    {
        // Deselecting first takes the page out of the view while the item is still in the array,
        // and leaves no selected pointer to an item the tab view no longer retains.
        Select(self, nullptr);
        Foundation::ArrayRemove(ItemsArray(self), item);
        // The first remaining tab takes over, wherever the removed one stood: with A, B and C and
        // C selected, removing C selects A.
        Select(self, Foundation::ArrayObjectAt(ItemsArray(self), 0));
    }
    else
    {
        Foundation::ArrayRemove(ItemsArray(self), item);
    }
    tab->tabView = nullptr;
    Runtime::Release(item);
}

void TabSelectAtIndex(Object* self, Selector, int index)
{
    // A null item, as for a negative index, leaves the selection as it is.
    if (Object* item = TabItemAtIndex(self, Selector(), index))
        Select(self, item);
}

void TabSelectItem(Object* self, Selector, Object* item)
{
    // An item of another tab view is ignored: selected would otherwise point to an item that this
    // tab view's array does not retain.
    if (TabItemOf(item) != nullptr && TabItemOf(item)->tabView == self)
        Select(self, item);
}

Object* TabSelectedItem(Object* self, Selector)
{
    const STabView* tabs = TabsOf(self);
    return tabs != nullptr ? tabs->selected : nullptr;
}

void TabMouseDown(Object* self, Selector, Object* event)
{
    // Read before the loop below, so the place of the press picks the tab, wherever the button is
    // released.
    const NSPoint local = FromBase(self, Runtime::Send<NSPoint>(event, TabSel("locationInWindow")));
    const CGFloat height = ViewOf(self)->frame.size.height;
    // Distance down from the top edge in either orientation. Unflipped and 200 high, y = 199 gives
    // 0 and y = 176 gives 23, both in the row; y = 175 gives 24, the first line of the page.
    const CGFloat fromTop = IsFlipped(self) ? local.y : height - 1.0f - local.y;
    // The click is the tab view's to the end.
    const unsigned long long mask = EventMaskOf(NSLeftMouseUp) | EventMaskOf(NSLeftMouseDragged);
    // Selecting a tab runs delegate code, which may drop the last outside reference to the tab
    // view; the retain keeps it alive to the end of this method.
    Runtime::Retain(self);
    while (Runtime::Send<unsigned>(NextEvent(mask), TabSel("type")) != NSLeftMouseUp)
    {
    }
    if (fromTop >= 0.0f && fromTop < kTabRowHeight)
    {
        const std::vector<STabSpan> spans = TabSpans(self);
        for (std::size_t i = 0; i < spans.size(); ++i)
        {
            // The left end belongs to the tab and the right end to the next: with tabs at 0 to 80
            // and 80 to 160, x = 80 hits the second alone.
            if (local.x >= spans[i].left && local.x < spans[i].left + spans[i].width)
                TabSelectAtIndex(self, Selector(), static_cast<int>(i));
        }
    }
    Runtime::Release(self);
}

void TabDrawRect(Object* self, Selector, NSRect)
{
    auto* port = static_cast<Graphics::Context*>(
        Runtime::Send<void*>(NSGraphicsContextClass::currentContext(), TabSel("graphicsPort")));
    const STabView* tabs = TabsOf(self);
    if (port == nullptr || tabs == nullptr)
        return;
    const NSSize size = ViewOf(self)->frame.size;
    const bool flipped = IsFlipped(self);
    const double rowY = flipped ? 0.0 : size.height - kTabRowHeight;
    Graphics::SetFillColor(port, kRowColor);
    Graphics::FillRect(port, {0.0, rowY, size.width, kTabRowHeight});
    // The row's lower edge, which the selected tab opens onto its page.
    const double edgeY = flipped ? kTabRowHeight - 1.0 : size.height - kTabRowHeight;
    Graphics::SetFillColor(port, kEdgeColor);
    Graphics::FillRect(port, {0.0, edgeY, size.width, 1.0});
    Object* items = ItemsArray(self);
    const std::vector<STabSpan> spans = TabSpans(self);
    for (std::size_t i = 0; i < spans.size(); ++i)
    {
        Object* item = Foundation::ArrayObjectAt(items, i);
        const STabSpan& span = spans[i];
        if (item == tabs->selected)
        {
            // Painted over the edge line drawn above, which is what breaks the line under this
            // tab. The row and its edge must therefore come first.
            Graphics::SetFillColor(port, kSelectedColor);
            Graphics::FillRect(port, {span.left, rowY, span.width, kTabRowHeight});
        }
        Graphics::SetFillColor(port, kEdgeColor);
        // The divider is the last column inside the tab. It follows the selected fill, which would
        // cover it.
        Graphics::FillRect(port, {span.left + span.width - 1.0, rowY, 1.0, kTabRowHeight});
        const std::string label = LabelOf(item);
        const double text = ControlLook::TextWidth(label, nullptr);
        // Centred in the tab: text 40 wide in a tab 80 wide starts 20 from the tab's left end.
        ControlLook::DrawText(port, label, nullptr, ControlLook::kText, span.left + (span.width - text) / 2.0, rowY,
                              kTabRowHeight);
    }
}

void TabSetFrame(Object* self, Selector selector, NSRect frame)
{
    // The superclass takes the new frame first, since ContentRect works out the page area from the
    // stored size.
    Runtime::SendSuper<void>(self, Runtime::LookupClass("NSView"), selector, frame);
    PlaceSelectedPage(self);
}

// A tab view takes the keyboard, to move between its tabs.
signed char TabAcceptsFirstResponder(Object*, Selector)
{
    return YES;
}

void TabDealloc(Object* self, Selector)
{
    if (auto* tabs = static_cast<STabView*>(Runtime::GetIvar(self, kTabViewIvar)))
    {
        // Items retained elsewhere outlive the tab view. Their back pointers are cleared while the
        // array still holds them; left set, they would dangle, and TabAddItem would refuse the
        // items in another tab view.
        for (std::size_t i = 0; i < Foundation::ArrayCount(tabs->items); ++i)
        {
            if (STabItem* tab = TabItemOf(Foundation::ArrayObjectAt(tabs->items, i)))
                tab->tabView = nullptr;
        }
        Runtime::Release(tabs->items);
    }
    Foundation::DeleteState<STabView>(self, kTabViewIvar);
    Foundation::DeallocFromSuperclass(self, Runtime::LookupClass("NSTabView"));
}

Object* TabItemInitWithIdentifier(Object* self, Selector, Object* identifier)
{
    if (STabItem* tab = TabItemOf(self))
        Foundation::ReplaceRetained(tab->identifier, identifier);
    return self;
}

Object* TabItemIdentifier(Object* self, Selector)
{
    const STabItem* tab = TabItemOf(self);
    return tab != nullptr ? tab->identifier : nullptr;
}

void TabItemSetLabel(Object* self, Selector, Object* label)
{
    // The tab's width follows the label at the next drawing or click, as TabSpans measures it each
    // time.
    if (STabItem* tab = TabItemOf(self))
        Foundation::ReplaceRetained(tab->label, label);
}

Object* TabItemLabel(Object* self, Selector)
{
    const STabItem* tab = TabItemOf(self);
    return tab != nullptr ? tab->label : nullptr;
}

void TabItemSetView(Object* self, Selector, Object* view)
{
    if (STabItem* tab = TabItemOf(self))
        Foundation::ReplaceRetained(tab->view, view);
}

Object* TabItemView(Object* self, Selector)
{
    const STabItem* tab = TabItemOf(self);
    return tab != nullptr ? tab->view : nullptr;
}

Object* TabItemTabView(Object* self, Selector)
{
    const STabItem* tab = TabItemOf(self);
    return tab != nullptr ? tab->tabView : nullptr;
}

void TabItemDealloc(Object* self, Selector)
{
    if (const auto* tab = static_cast<STabItem*>(Runtime::GetIvar(self, kTabItemIvar)))
    {
        // The tab view pointer is left out, as it was never retained.
        Runtime::Release(tab->identifier);
        Runtime::Release(tab->label);
        Runtime::Release(tab->view);
    }
    Foundation::DeleteState<STabItem>(self, kTabItemIvar);
    Foundation::DeallocFromSuperclass(self, Runtime::LookupClass("NSTabViewItem"));
}
} // namespace

void Detail::DefineTabViewMethods()
{
    // Both classes are looked up by name, so they must be registered before this runs. The
    // setFrame: entry is what lets the page follow a change of size.
    Runtime::Class* tabView = Runtime::LookupClass("NSTabView");
    Define<&TabSetDelegate>(tabView, "setDelegate:");
    Define<&TabNumberOfItems>(tabView, "numberOfTabViewItems");
    Define<&TabItemAtIndex>(tabView, "tabViewItemAtIndex:");
    Define<&TabIndexOfItem>(tabView, "indexOfTabViewItem:");
    Define<&TabAddItem>(tabView, "addTabViewItem:");
    Define<&TabRemoveItem>(tabView, "removeTabViewItem:");
    Define<&TabSelectAtIndex>(tabView, "selectTabViewItemAtIndex:");
    Define<&TabSelectItem>(tabView, "selectTabViewItem:");
    Define<&TabSelectedItem>(tabView, "selectedTabViewItem");
    Define<&TabMouseDown>(tabView, "mouseDown:");
    Define<&TabDrawRect>(tabView, "drawRect:");
    Define<&TabSetFrame>(tabView, "setFrame:");
    Define<&TabAcceptsFirstResponder>(tabView, "acceptsFirstResponder");
    Define<&TabDealloc>(tabView, "dealloc");

    Runtime::Class* item = Runtime::LookupClass("NSTabViewItem");
    Define<&TabItemInitWithIdentifier>(item, "initWithIdentifier:");
    Define<&TabItemIdentifier>(item, "identifier");
    Define<&TabItemSetLabel>(item, "setLabel:");
    Define<&TabItemLabel>(item, "label");
    Define<&TabItemSetView>(item, "setView:");
    Define<&TabItemView>(item, "view");
    Define<&TabItemTabView>(item, "tabView");
    Define<&TabItemDealloc>(item, "dealloc");
}
} // namespace Platform::AppKit
