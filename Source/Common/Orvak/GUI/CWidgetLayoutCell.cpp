#include "Orvak/GUI/CWidgetLayoutCell.h"

#include "Orvak/GUI/IWidget.h"
#include "Orvak/Layout/CLayoutOptions.h"

namespace Orvak::GUI
{
CWidgetLayoutCell::CWidgetLayoutCell(IWidget* widget, int hMargin, int vMargin, int spacing, int layoutType)
    : CGroupLayoutCell(widget->GetSize().width, widget->GetSize().height, 0, 0, 0, Layout::kColumnLayout),
      m_widget(widget),
      m_inner(0, 0, hMargin, vMargin, spacing, layoutType),
      m_widgetVisible(widget->IsVisible())
{
    CGroupLayoutCell::SetAutoWidth(false);
    CGroupLayoutCell::SetAutoHeight(false);
    const Core::C2DRectangle frame = widget->GetSystemRect();
    Layout::CLayoutOptions options;
    options.SetHPosition(frame.x);
    options.SetVPosition(frame.y);
    CGroupLayoutCell::AddCell(&m_inner, options, false);
}

CWidgetLayoutCell::~CWidgetLayoutCell()
{
    CGroupLayoutCell::RemoveCell(&m_inner, false);
}

bool CWidgetLayoutCell::IsChildDisplayed(const Layout::ILayoutCell& child) const
{
    return m_contentShown && CGroupLayoutCell::IsChildDisplayed(child);
}

void CWidgetLayoutCell::RemoveChildCell(Layout::ILayoutCell* cell)
{
    m_inner.RemoveCell(cell, true);
}

void CWidgetLayoutCell::SetWidgetVisible(bool visible)
{
    m_widgetVisible = visible;
    m_widget->SetVisible(visible && IsDisplayed());
}

Layout::ILayoutOptions* CWidgetLayoutCell::AddCell(Layout::ILayoutCell* cell, const Layout::CLayoutOptions& options,
                                                   bool owned)
{
    return m_inner.AddCell(cell, options, owned);
}

void CWidgetLayoutCell::Clear()
{
    m_inner.Clear();
}

void CWidgetLayoutCell::SetInsertPosition(Layout::ILayoutCell* after)
{
    m_inner.SetInsertPosition(after);
}

Layout::ILayoutCell* CWidgetLayoutCell::GetInsertPosition() const
{
    return m_inner.GetInsertPosition();
}

void CWidgetLayoutCell::SetInternalAlign(int hAlign, int vAlign)
{
    m_inner.SetInternalAlign(hAlign, vAlign);
}

void CWidgetLayoutCell::SetInternalHAlign(int align)
{
    m_inner.SetInternalHAlign(align);
}

int CWidgetLayoutCell::GetInternalHAlign() const
{
    return m_inner.GetInternalHAlign();
}

void CWidgetLayoutCell::SetInternalVAlign(int align)
{
    m_inner.SetInternalVAlign(align);
}

int CWidgetLayoutCell::GetInternalVAlign() const
{
    return m_inner.GetInternalVAlign();
}

void CWidgetLayoutCell::SetHMargin(int margin)
{
    m_inner.SetHMargin(margin);
}

int CWidgetLayoutCell::GetHMargin() const
{
    return m_inner.GetHMargin();
}

void CWidgetLayoutCell::SetVMargin(int margin)
{
    m_inner.SetVMargin(margin);
}

int CWidgetLayoutCell::GetVMargin() const
{
    return m_inner.GetVMargin();
}

void CWidgetLayoutCell::SetSpacing(int spacing)
{
    m_inner.SetSpacing(spacing);
}

int CWidgetLayoutCell::GetSpacing() const
{
    return m_inner.GetSpacing();
}

void CWidgetLayoutCell::SetLayoutType(int layoutType)
{
    m_inner.SetLayoutType(layoutType);
}

int CWidgetLayoutCell::GetLayoutType() const
{
    return m_inner.GetLayoutType();
}

void CWidgetLayoutCell::SetFixedSize(const Core::C2DSize& size)
{
    CGroupLayoutCell::SetFixedSize(size);
    m_fixedSizeTaken = true;
}

void CWidgetLayoutCell::SetAutoWidth(bool automatic)
{
    m_autoWidth = automatic;
    CGroupLayoutCell::SetAutoWidth(automatic);
}

void CWidgetLayoutCell::SetAutoHeight(bool automatic)
{
    m_autoHeight = automatic;
    CGroupLayoutCell::SetAutoHeight(automatic);
}

void CWidgetLayoutCell::ComputeSize()
{
    if (!m_fixedSizeTaken)
        SetFixedSize(m_widget->GetSize());
    CGroupLayoutCell::ComputeSize();
    // The widget's decorations around its own frame stay out of the content's size.
    const Core::C2DRectangle frame = m_widget->GetSystemRect();
    const Core::C2DSize widgetSize = m_widget->GetSize();
    Core::C2DSize size = GetSize();
    if (m_autoWidth)
        size.width = widgetSize.width - frame.width - frame.x + size.width;
    if (m_autoHeight)
        size.height = widgetSize.height - frame.height - frame.y + size.height;
    CLayoutCell::SetSize(size);
}

void CWidgetLayoutCell::Place(const Core::C2DPoint& position)
{
    // A copy: the position may be the one this cell holds, which placing the content at its own
    // origin overwrites.
    const Core::C2DPoint at = position;
    m_widget->SetVisible(IsDisplayed() && m_widgetVisible);
    Core::C2DPoint placed = at;
    if (m_widget->GetNativeView() != nullptr && m_reference != nullptr)
        placed += m_reference->GetWindowPosition();
    if (IWidget* parent = m_widget->GetParent())
    {
        const Core::C2DRectangle parentFrame = parent->GetSystemRect();
        placed += Core::C2DPoint(parentFrame.x, parentFrame.y).Negate();
    }
    m_widget->SetPosition(placed);
    m_widget->SetSize(GetSize());
    m_inner.CLayoutCell::SetSize(m_widget->GetSystemSize());
    // A widget may stand at a size of its own where its cell has none (a skin window of no width or
    // height): its views would show content that has no room, and where that content stands would
    // depend on whether the widget stood so when it was laid out.
    const bool contentShown = GetSize().width > 0 && GetSize().height > 0;
    if (contentShown != m_contentShown)
    {
        // Every widget of the content shows or hides anew, not only those after a change.
        m_contentShown = contentShown;
        m_inner.PlaceWholeNextTime();
    }
    CGroupLayoutCell::Place({0, 0});
    StorePosition(at);
}
} // namespace Orvak::GUI
