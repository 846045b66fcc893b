/*
 * Carries the settings, child bookkeeping and arithmetic that a concrete group builds its layout
 * on. A setter stores its value and requests a layout only when the value differs. While the cell
 * is dirty, ComputeSize calls the derived UpdateLayout, which reports through SetContentSize, and
 * combines that content size with the fixed extents. One command, shared by the entries the group
 * listens to, turns a change of a child's options into the same layout request.
 */
#include "Orvak/Layout/CBaseGroupLayoutCell.h"

#include "Orvak/Core/SaturatedInt.h"

namespace Orvak::Layout
{
namespace
{
// Stores the value and tells whether it changed.
template <class T>
bool Update(T& field, const T& value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}
} // namespace

CBaseGroupLayoutCell::CBaseGroupLayoutCell(int hMargin, int vMargin)
    : m_layoutCommand(this, &CBaseGroupLayoutCell::OnOptionsChanged), m_hMargin(hMargin), m_vMargin(vMargin)
{
}

CBaseGroupLayoutCell::~CBaseGroupLayoutCell() = default;

void CBaseGroupLayoutCell::OnOptionsChanged()
{
    RequestLayout();
}

void CBaseGroupLayoutCell::ComputeSize()
{
    if (!IsDirty())
        return;
    UpdateLayout(true);
    // Remembered so that a later placement can tell whether measuring again gave a different
    // content size from the one this size came from.
    m_sizedContentSize = m_contentSize;
    Core::C2DSize size = m_contentSize;
    // The axes are independent: content of 120 x 40 with automatic width off and a fixed width of
    // 200 gives 200 x 40.
    if (!m_autoWidth)
        size.width = m_fixedSize.width;
    if (!m_autoHeight)
        size.height = m_fixedSize.height;
    SetSize(size);
    ClearDirty();
}

void CBaseGroupLayoutCell::SetAutoWidth(bool automatic)
{
    if (Update(m_autoWidth, automatic))
        RequestLayout();
}

void CBaseGroupLayoutCell::SetAutoHeight(bool automatic)
{
    if (Update(m_autoHeight, automatic))
        RequestLayout();
}

void CBaseGroupLayoutCell::SetAutoSize(bool automatic)
{
    // Stored before the test below, so that a change in either flag cannot keep the other from
    // being written.
    const bool widthChanged = Update(m_autoWidth, automatic);
    if (Update(m_autoHeight, automatic) || widthChanged)
        RequestLayout();
}

void CBaseGroupLayoutCell::SetFixedSize(const Core::C2DSize& size)
{
    if (Update(m_fixedSize, size))
        RequestLayout();
}

void CBaseGroupLayoutCell::SetInternalAlign(int hAlign, int vAlign)
{
    const bool hChanged = Update(m_internalHAlign, hAlign);
    if (Update(m_internalVAlign, vAlign) || hChanged)
        RequestLayout();
}

void CBaseGroupLayoutCell::SetInternalHAlign(int align)
{
    ChangeSetting(m_internalHAlign, align);
}

int CBaseGroupLayoutCell::GetInternalHAlign() const
{
    return m_internalHAlign;
}

void CBaseGroupLayoutCell::SetInternalVAlign(int align)
{
    ChangeSetting(m_internalVAlign, align);
}

int CBaseGroupLayoutCell::GetInternalVAlign() const
{
    return m_internalVAlign;
}

void CBaseGroupLayoutCell::SetHMargin(int margin)
{
    ChangeSetting(m_hMargin, margin);
}

int CBaseGroupLayoutCell::GetHMargin() const
{
    return m_hMargin;
}

void CBaseGroupLayoutCell::SetVMargin(int margin)
{
    ChangeSetting(m_vMargin, margin);
}

int CBaseGroupLayoutCell::GetVMargin() const
{
    return m_vMargin;
}

void CBaseGroupLayoutCell::ChangeSetting(int& field, int value)
{
    if (Update(field, value))
        RequestLayout();
}

const Core::C2DSize& CBaseGroupLayoutCell::GetContentSize() const
{
    return m_contentSize;
}

void CBaseGroupLayoutCell::SetContentSize(int64_t width, int64_t height)
{
    m_contentSize = Core::C2DSize(Core::SaturateToInt(width), Core::SaturateToInt(height));
}

void CBaseGroupLayoutCell::StoreFixedSize(const Core::C2DSize& size)
{
    // Makes no layout request, unlike SetFixedSize, so a derived constructor can set its initial
    // size with it.
    m_fixedSize = size;
}

CBaseGroupLayoutCell::SChildEntry::SChildEntry(ILayoutCell* child, const CLayoutOptions& options, bool owned)
    : child(child), options(options), owned(owned)
{
}

bool CBaseGroupLayoutCell::IsCounted(const SChildEntry& entry)
{
    return entry.child != nullptr && entry.child->GetDisplay();
}

bool CBaseGroupLayoutCell::IsLaidOutOfView(const SChildEntry& entry) const
{
    // An inactive group places nothing: the request waits in its dirty flag as any other.
    return IsLayoutActive() && entry.child != nullptr && !entry.child->GetDisplay() && entry.measuredOutOfView &&
           entry.placedOutOfView;
}

void CBaseGroupLayoutCell::Listen(SChildEntry& entry)
{
    entry.options.GetChangedEventProvider().AddListener(m_layoutCommand);
}

void CBaseGroupLayoutCell::ReleaseChild(SChildEntry& entry, bool destroy, bool unlink)
{
    // The listener goes first in either case, as the command belongs to this group and the entry
    // may be erased next.
    entry.options.GetChangedEventProvider().RemoveListener(m_layoutCommand);
    if (destroy && entry.owned)
    {
        delete entry.child;
        entry.child = nullptr;
    }
    else if (unlink && entry.child != nullptr)
    {
        entry.child->SetParent(nullptr);
    }
}

Core::C2DSize CBaseGroupLayoutCell::GetContribution(ILayoutCell& child, const CLayoutOptions& options,
                                                    bool computeChildren)
{
    // Sizes the group has just handed out must stand here: measuring the child again could undo
    // them.
    if (!computeChildren)
        return child.GetSize();
    child.ComputeSize();
    Core::C2DSize size = child.GetSize();
    // A fraction is taken from the group's own extent, so counting its result here would make the
    // group's size depend on itself.
    if (options.IsWidthSet())
        size.width = 0;
    if (options.IsHeightSet())
        size.height = 0;
    return size;
}

int CBaseGroupLayoutCell::FractionOf(int64_t extent, float fraction)
{
    // In single precision, as the fraction is kept: 70% of 10 is 7, not 6.
    return Core::TruncateToInt(static_cast<float>(extent) * fraction);
}

int64_t CBaseGroupLayoutCell::AlignInBox(int64_t start, int64_t box, int64_t size, int align, int64_t margin)
{
    // With start 10, box 100, size 30 and margin 5, the results are 15 for left, 75 for right and
    // 45 for the middle, which ignores the margin.
    switch (align)
    {
    case Core::Align::kLeft:
        return start + margin;
    case Core::Align::kRight:
        return start + box - size - margin;
    default:
        return start + (box - size) / 2;
    }
}

int64_t CBaseGroupLayoutCell::InternalOffset(int64_t extent, int64_t content, int align)
{
    // A value written from outside 0..2 (a skin's property) centres, as an unset alignment does.
    if (align == Core::Align::kLeft)
        return 0;
    if (align == Core::Align::kRight)
        return extent - content;
    // Extent 100 with content 60 gives 20; content larger than the extent gives a negative offset
    // and sticks out on both sides.
    return (extent - content) / 2;
}
} // namespace Orvak::Layout
