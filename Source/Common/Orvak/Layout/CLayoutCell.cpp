#include "Orvak/Layout/CLayoutCell.h"

#include "Orvak/Layout/IGroupLayoutCell.h"

namespace Orvak::Layout
{
CLayoutCell::CLayoutCell() = default;

CLayoutCell::~CLayoutCell() = default;

Core::C2DSize CLayoutCell::GetSize() const
{
    return m_size;
}

Core::IEventProvider& CLayoutCell::GetSizeChangedEventProvider()
{
    return m_sizeChangedEvent;
}

void CLayoutCell::SetSize(const Core::C2DSize& size)
{
    if (size == m_size)
        return;
    m_size = size;
    m_dirty.SetDirty();
    m_sizeChangedEvent.Notify();
}

void CLayoutCell::Layout(const Core::C2DPoint& position)
{
    ComputeSize();
    Place(position);
}

void CLayoutCell::Relayout()
{
    Layout(m_position);
}

bool CLayoutCell::HasParent() const
{
    return m_parent != nullptr;
}

void CLayoutCell::SetParent(IGroupLayoutCell* parent)
{
    m_parent = parent;
}

void CLayoutCell::RemoveFromParent()
{
    if (m_parent == nullptr)
        return;
    m_parent->RemoveCell(this, false);
    m_parent = nullptr;
}

void CLayoutCell::SetDisplay(bool display)
{
    if (display == m_display)
        return;
    m_display = display;
    m_displayChanged = true;
    RequestLayout();
}

bool CLayoutCell::GetDisplay() const
{
    return m_display;
}

bool CLayoutCell::IsDisplayed() const
{
    if (!m_display)
        return false;
    return m_parent == nullptr || m_parent->IsDisplayed();
}

void CLayoutCell::SetLayoutActive(bool active)
{
    m_layoutActive = active;
    if (active && m_dirty.IsDirty())
        RequestLayout();
}

bool CLayoutCell::IsLayoutActive() const
{
    return m_layoutActive;
}

void CLayoutCell::RequestLayout()
{
    m_dirty.SetDirty();
    if (!m_layoutActive)
        return;
    const Core::C2DSize before = m_size;
    ComputeSize();
    if (m_parent != nullptr && (m_displayChanged || m_size != before))
        m_parent->RequestLayout();
    else
        Place(m_position);
    m_displayChanged = false;
}

const Core::C2DPoint& CLayoutCell::GetPosition() const
{
    return m_position;
}

void CLayoutCell::StorePosition(const Core::C2DPoint& position)
{
    m_position = position;
}

bool CLayoutCell::IsDirty() const
{
    return m_dirty.IsDirty();
}

void CLayoutCell::ClearDirty()
{
    m_dirty.ClearDirty();
}
} // namespace Orvak::Layout
