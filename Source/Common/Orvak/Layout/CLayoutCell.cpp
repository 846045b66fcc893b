#include "Orvak/Layout/CLayoutCell.h"

#include "Orvak/Layout/IGroupLayoutCell.h"

#include <atomic>

namespace Orvak::Layout
{
namespace
{
// The open batches of this thread and the cells whose requests wait for the last one to go, in the
// order of their first request; whether those are being carried out, and how many layouts carried out
// at once run (the requests made while a cell was placed wait for the outermost).
struct SBatch
{
    int depth = 0;
    bool draining = false;
    int working = 0;
    TWaitingList<CLayoutCell> requests;
};

thread_local SBatch t_batch;

// Carries out the requests waiting, in their order; a request carried out here may lay out, add or
// delete other waiting cells: each is taken off the list before it runs, and a cell deleted meanwhile
// takes itself off.
template <class CarryOut>
void Drain(CarryOut carryOut)
{
    t_batch.draining = true;
    while (CLayoutCell* cell = t_batch.requests.First())
        carryOut(*cell);
    t_batch.draining = false;
}

// A layout carried out at once: the requests made while it placed cells go once it is over, unless a
// batch or an outer layout will see to them.
class CImmediateWork
{
public:
    CImmediateWork() { ++t_batch.working; }
    ~CImmediateWork() { --t_batch.working; }
    CImmediateWork(const CImmediateWork&) = delete;
    CImmediateWork& operator=(const CImmediateWork&) = delete;

    [[nodiscard]] static bool IsOutermost()
    {
        return t_batch.working == 0 && t_batch.depth == 0 && !t_batch.draining;
    }
};

std::atomic<uint64_t> g_visits{0};
} // namespace

CLayoutBatch::CLayoutBatch()
{
    ++t_batch.depth;
}

CLayoutBatch::~CLayoutBatch()
{
    if (--t_batch.depth > 0 || t_batch.draining)
        return;
    Drain([](CLayoutCell& cell) {
        cell.LeaveBatch();
        cell.CarryOutRequest();
    });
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
    {
        const CLayoutPass pass;
        const CImmediateWork work;
        ComputeSize();
        Place(position);
    }
    CarryOutPlacedRequests();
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
    {
        // Carried out now, by a child's request that climbs here or otherwise: nothing left to wait for.
        const CLayoutPass pass;
        const CImmediateWork work;
        LeaveBatch();
        const Core::C2DSize before = m_size;
        const Core::C2DSize measuredBefore = m_measuredSize;
        ComputeSize();
        // A size the parent gave (a share of its room) may equal the new measure by chance: the parent
        // still shares its room out again, from the measure that moved.
        if (m_parent != nullptr && (m_displayChanged || m_size != before || m_measuredSize != measuredBefore))
            m_parent->RequestLayoutFor(*this);
        else
            Place(Core::C2DPoint(m_position)); // a copy: placing stores the position it is given
        m_displayChanged = false;
    }
    CarryOutPlacedRequests();
}

void CLayoutCell::RequestOncePlaced()
{
    m_dirty.SetDirty();
    m_measuredSinceRequest = false;
    m_requestCarriedOut = false;
    // Inactive, the cell holds the request as any other until it is activated.
    if (m_layoutActive)
        t_batch.requests.Append(*this);
}

void CLayoutCell::CarryOutPlacedRequests()
{
    if (!CImmediateWork::IsOutermost())
        return;
    Drain([](CLayoutCell& cell) {
        cell.LeaveBatch();
        cell.CarryOutRequest();
    });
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
    m_measuredSize = m_size;
}
} // namespace Orvak::Layout
