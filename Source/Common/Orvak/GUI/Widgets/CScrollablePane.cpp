/*
 * Wraps a native scroll view that shows one content widget. Creation swaps the clip view for a
 * flipped one, puts the document view back and sends the stored line scroll distances. Content set
 * later goes first to the owning holder and then to the scroll view. The line distances are kept
 * in members, so they may be set before creation, while the scroller switches are not kept.
 */
#include "Orvak/GUI/Widgets/CScrollablePane.h"

#include "Orvak/GUI/Mac/OSXGUIUtils.h"
#include "Orvak/GUI/Widgets/NativeControlSupport.h"
#include "Platform/Runtime/Runtime.h"

namespace Orvak::GUI::Widgets
{
namespace Runtime = Platform::Runtime;

// CWidget is the first base, so it is built by the time its default targets are asked for here.
CScrollablePane::CScrollablePane()
    : CMouseTarget(&CWidget::GetMouseTarget()), CKeyboardTarget(&CWidget::GetKeyboardTarget()), m_content(nullptr, 0)
{
}

CScrollablePane::~CScrollablePane()
{
    m_content.Reset();
}

NativeObject* CScrollablePane::ScrollView() const
{
    return AsNativeControl(m_nativeView, "NSScrollView");
}

bool CScrollablePane::CreateNativeView(IWidget& parent)
{
    const bool created =
        CreateNativeViewOfClass(parent.GetNativeView(), Runtime::LookupClass("NSScrollView"), "CScrollablePane");
    NativeObject* scrollView = ScrollView();
    if (scrollView == nullptr)
        return created;
    // Held across the swap: the old clip view carries the document view and may go away when it is
    // replaced.
    NativeObject* document = Runtime::Retain(Send<NativeObject*>(scrollView, Sel("documentView")));
    // A flipped clip view hangs the document from its top, as every framework view counts.
    NativeObject* current = Send<NativeObject*>(scrollView, Sel("contentView"));
    NativeClass* flipped = GetFlippedViewClass(Runtime::GetObjectClass(current));
    if (flipped != nullptr)
    {
        // Takes over the old clip view's frame, so the new one covers the same area.
        NativeObject* clip =
            Send<NativeObject*>(Runtime::CreateInstance(flipped), Sel("initWithFrame:"), Send<NSRect>(current, Sel("frame")));
        Send<void>(scrollView, Sel("setContentView:"), clip);
        Runtime::Release(clip);
    }
    Send<void>(scrollView, Sel("setDocumentView:"), document);
    Runtime::Release(document);
    Send<void>(scrollView, Sel("setAutohidesScrollers:"), YES);
    // The distances come from the members, 1 each unless a setter ran earlier.
    Send<void>(scrollView, Sel("setVerticalLineScroll:"), static_cast<float>(m_verticalLineScroll));
    Send<void>(scrollView, Sel("setHorizontalLineScroll:"), static_cast<float>(m_horizontalLineScroll));
    return created;
}

void CScrollablePane::SetContentWidget(IWidget* content, int ownership)
{
    // Holding again the widget already held must not delete it.
    m_content.Replace(content, ownership);
    if (NativeObject* scrollView = ScrollView())
        Send<void>(scrollView, Sel("setDocumentView:"), content != nullptr ? content->GetNativeView() : nullptr);
}

void CScrollablePane::SetHorizontalLineScroll(int points)
{
    // The member serves a scroll view made later; the message serves one that exists now.
    m_horizontalLineScroll = points;
    Send<void>(ScrollView(), Sel("setHorizontalLineScroll:"), static_cast<float>(points));
}

void CScrollablePane::SetVerticalLineScroll(int points)
{
    m_verticalLineScroll = points;
    Send<void>(ScrollView(), Sel("setVerticalLineScroll:"), static_cast<float>(points));
}

void CScrollablePane::SetHasHorizontalScroller(bool has)
{
    Send<void>(ScrollView(), Sel("setHasHorizontalScroller:"), has ? YES : NO);
}

void CScrollablePane::SetHasVerticalScroller(bool has)
{
    Send<void>(ScrollView(), Sel("setHasVerticalScroller:"), has ? YES : NO);
}
} // namespace Orvak::GUI::Widgets
