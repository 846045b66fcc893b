#include "Orvak/Layout/CLayoutCell.h"

#include "Orvak/Layout/IGroupLayoutCell.h"

#include <atomic>

namespace Orvak::Layout
{
namespace
{
// The open batches of this thread and the cells whose requests wait for the last one to go, in the
// order of their first request.
struct SBatch
{
    int depth = 0;
    TWaitingList<CLayoutCell> requests;
};

thread_local SBatch t_batch;

std::atomic<uint64_t> g_visits{0};
} // namespace

CLayoutBatch::CLayoutBatch()
{
    ++t_batch.depth;
}

CLayoutBatch::~CLayoutBatch()
{
    if (--t_batch.depth > 0)
        return;
    // A request carried out here may lay out, add or delete other waiting cells: each is taken off
    // the list before it runs, and a cell deleted meanwhile takes itself off.
    while (CLayoutCell* cell = t_batch.requests.First())
    {
        cell->LeaveBatch();
        cell->CarryOutRequest();
    }
}

CLayoutCell::CLayoutCell() = default;

CLayoutCell::~CLayoutCell()
{
    LeaveBatch();
}

void CLayoutCell::LeaveBatch()
{
    t_batch.requests.Remove(*this);
}

uint64_t CLayoutCell::GetVisitCount()
{
    return g_visits.load(std::memory_order_relaxed);
}

void CLayoutCell::CountVisits(uint64_t visits)
{
    g_visits.fetch_add(visits, std::memory_order_relaxed);
}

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
    const CLayoutPass pass;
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
    return m_parent == nullptr || m_parent->IsChildDisplayed(*this);
}

void CLayoutCell::SetLayoutActive(bool active)
{
    m_layoutActive = active;
    // A request its parent carried out meanwhile is done, though a size the parent gave left it dirty.
    if (active && m_dirty.IsDirty() && !m_requestCarriedOut)
        RequestLayout();
}

bool CLayoutCell::IsLayoutActive() const
{
    return m_layoutActive;
}

void CLayoutCell::RequestLayout()
{
    NoteLayoutRequest();
    CarryOutRequest();
}

void CLayoutCell::CarryOutRequest()
{
    m_dirty.SetDirty();
    m_measuredSinceRequest = false;
    m_requestCarriedOut = false;
    if (!m_layoutActive)
        return;
    if (t_batch.depth > 0)
    {
        // Waits, once, for the end of the batch; the display change stays noted until then.
        t_batch.requests.Append(*this);
        return;
    }
    // Carried out now, by a child's request that climbs here or otherwise: nothing left to wait for.
    const CLayoutPass pass;
    LeaveBatch();
    const Core::C2DSize before = m_size;
    ComputeSize();
    if (m_parent != nullptr && (m_displayChanged || m_size != before))
        m_parent->RequestLayoutFor(*this);
    else
        Place(Core::C2DPoint(m_position)); // a copy: placing stores the position it is given
    m_displayChanged = false;
}

const Core::C2DPoint& CLayoutCell::GetPosition() const
{
    return m_position;
}

void CLayoutCell::StorePosition(const Core::C2DPoint& position)
{
    m_position = position;
    // A request of a cell measured since, whose display flag stayed, is carried out: waiting, or held
    // by an inactive cell, it would only place the cell again where its parent just did. So also when
    // the parent then sized it (a fraction, a share of the free space), which leaves it dirty: carried
    // out again, the request would measure it back to its own size and have the parent lay out every
    // entry again to size and place it as it just did, once a cell.
    if (!m_measuredSinceRequest || m_displayChanged)
        return;
    m_requestCarriedOut = true;
    LeaveBatch();
}

bool CLayoutCell::IsDirty() const
{
    return m_dirty.IsDirty();
}

void CLayoutCell::ClearDirty()
{
    m_dirty.ClearDirty();
    m_measuredSinceRequest = true;
}
} // namespace Orvak::Layout
