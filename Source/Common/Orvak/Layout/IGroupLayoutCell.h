#pragma once

#include "Orvak/Core/C2DSize.h"
#include "Orvak/Layout/CLayoutOptions.h"
#include "Orvak/Layout/ILayoutCell.h"

namespace Orvak::Layout
{
// A cell that holds and places child cells. Every setter requests a layout only when it changes
// something.
class IGroupLayoutCell : public virtual ILayoutCell
{
public:
    ~IGroupLayoutCell() override = default;
    // Adds the cell with a copy of the options, which the group keeps and returns for later changes;
    // with `owned` the group deletes the cell. A null cell is ignored and gives null.
    virtual ILayoutOptions* AddCell(ILayoutCell* cell, const CLayoutOptions& options, bool owned) = 0;
    // Lets go of the first entry of the cell, deleting it when `destroy` is set and the group owns
    // it. The cell's parent link is left to RemoveFromParent.
    virtual void RemoveCell(ILayoutCell* cell, bool destroy) = 0;
    // Later additions go right after `after`; null puts them first.
    virtual void SetInsertPosition(ILayoutCell* after) = 0;
    // The cell that later additions follow; null when they go first.
    [[nodiscard]] virtual ILayoutCell* GetInsertPosition() const = 0;
    // Whether a child the group holds shows where its own display flag lets it: where the group is
    // displayed, unless the group holds the child out of view.
    [[nodiscard]] virtual bool IsChildDisplayed(const ILayoutCell& child) const
    {
        (void)child;
        return IsDisplayed();
    }
    // With an automatic extent the group takes its content's, otherwise the fixed one.
    virtual void SetAutoWidth(bool automatic) = 0;
    virtual void SetAutoHeight(bool automatic) = 0;
    virtual void SetFixedSize(const Core::C2DSize& size) = 0;
    // Where the content block sits when the group is larger than its content (Core::Align).
    virtual void SetInternalAlign(int hAlign, int vAlign) = 0;
    virtual void SetInternalHAlign(int align) = 0;
    [[nodiscard]] virtual int GetInternalHAlign() const = 0;
    virtual void SetInternalVAlign(int align) = 0;
    [[nodiscard]] virtual int GetInternalVAlign() const = 0;
    // Padding of the content on both sides.
    virtual void SetHMargin(int margin) = 0;
    [[nodiscard]] virtual int GetHMargin() const = 0;
    virtual void SetVMargin(int margin) = 0;
    [[nodiscard]] virtual int GetVMargin() const = 0;
    // The request of a child whose size or display changed: a group that knows which child asked may
    // lay out again only what that child moves.
    virtual void RequestLayoutFor(ILayoutCell& /*child*/) { RequestLayout(); }
};
} // namespace Orvak::Layout
