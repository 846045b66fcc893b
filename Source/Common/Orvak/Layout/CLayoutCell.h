#pragma once

#include "Orvak/Core/CDirty.h"
#include "Orvak/Core/CEventProvider.h"
#include "Orvak/Layout/CLayoutPass.h"
#include "Orvak/Layout/ILayoutCell.h"
#include "Orvak/Layout/TWaitingList.h"

#include <cstdint>

namespace Orvak::Layout
{
// While one lives on a thread, the layout requests of that thread's active cells wait: each cell that
// asked is laid out once, in the order of its first request, when the last batch goes. Building or
// tearing down many cells thus lays each group out once, not once for every cell added or removed.
// Layout and Relayout still work at once. A batch is a layout pass (CLayoutPass) until its requests
// have been carried out.
class CLayoutBatch
{
public:
    CLayoutBatch();
    ~CLayoutBatch();
    CLayoutBatch(const CLayoutBatch&) = delete;
    CLayoutBatch& operator=(const CLayoutBatch&) = delete;

private:
    const CLayoutPass m_pass;
};

// The common state and the lazy request logic of every cell. A new cell is inactive, dirty,
// displayed, of size (0, 0) at (0, 0), without a parent. Clear, ComputeSize and Place are the
// derived cell's; ComputeSize should do work only while the cell is dirty and clear the flag.
class CLayoutCell : public virtual ILayoutCell
{
public:
    CLayoutCell();
    CLayoutCell(const CLayoutCell&) = delete;
    CLayoutCell& operator=(const CLayoutCell&) = delete;
    ~CLayoutCell() override;

    [[nodiscard]] Core::C2DSize GetSize() const override;
    Core::IEventProvider& GetSizeChangedEventProvider() override;
    // A different size is stored, marks the cell dirty and is announced; an equal one does nothing.
    void SetSize(const Core::C2DSize& size) override;
    void Layout(const Core::C2DPoint& position) override;
    void Relayout() override;
    [[nodiscard]] bool HasParent() const override;
    void SetParent(IGroupLayoutCell* parent) override;
    void RemoveFromParent() override;
    void SetDisplay(bool display) override;
    [[nodiscard]] bool GetDisplay() const override;
    [[nodiscard]] bool IsDisplayed() const override;
    // Activating a dirty cell carries out the request it has been holding, unless its parent did.
    void SetLayoutActive(bool active) override;
    [[nodiscard]] bool IsLayoutActive() const override;
    // Marks the cell dirty; when active, recomputes its size and hands the request to the parent
    // when the size (or the display flag) changed, else re-places the cell where it is.
    void RequestLayout() override;

    // How many child entries the groups and tables of this process have visited in their walks so
    // far: a measure of layout work that does not depend on the machine.
    [[nodiscard]] static uint64_t GetVisitCount();

protected:
    [[nodiscard]] const Core::C2DPoint& GetPosition() const;
    void StorePosition(const Core::C2DPoint& position);
    [[nodiscard]] bool IsDirty() const;
    void ClearDirty();
    // Adds to the visit count, once per walk.
    static void CountVisits(uint64_t visits);
    // Told of each request as it is made (not again when a batch carries it out), before it is
    // carried out or waits.
    virtual void NoteLayoutRequest() {}
    // RequestLayout without the note: for a request whose cause the cell has noted itself.
    void CarryOutRequest();
    // A request made while the cell is being placed, carried out once the placement under way (and
    // the batch, if any) is over: the parent placing it must not lay it out again from within.
    void RequestOncePlaced();

private:
    friend class CLayoutBatch;
    template <class>
    friend class TWaitingList;

    // Takes the cell off the waiting requests of its batch, if it is there.
    void LeaveBatch();
    // Outside a batch, once the outermost layout carried out at once is over: the requests made while
    // cells were placed.
    static void CarryOutPlacedRequests();

    Core::CDirty m_dirty{true};
    Core::C2DPoint m_position;
    Core::C2DSize m_size;
    // The size the cell last measured itself at, before any size its parent gave it: what the parent
    // shared its room out from.
    Core::C2DSize m_measuredSize;
    IGroupLayoutCell* m_parent = nullptr;
    Core::CEventProvider m_sizeChangedEvent;
    bool m_layoutActive = false;
    bool m_display = true;
    bool m_displayChanged = false;
    // Whether the cell measured itself since its last request, and whether it was placed after that:
    // its parent carried the request out (a size the parent gave it meanwhile marks it dirty again,
    // yet leaves nothing of the request to do).
    bool m_measuredSinceRequest = false;
    bool m_requestCarriedOut = false;
    // Its place among the requests waiting for the end of a batch.
    TWaitingLink<CLayoutCell> m_waitingLink;
};
} // namespace Orvak::Layout
