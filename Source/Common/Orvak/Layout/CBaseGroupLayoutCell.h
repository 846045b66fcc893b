#pragma once

#include "Orvak/Core/TCommand.h"
#include "Orvak/Layout/CLayoutCell.h"
#include "Orvak/Layout/IGroupLayoutCell.h"

#include <cstdint>

namespace Orvak::Layout
{
// What groups and tables share: margins, internal alignment, fixed or automatic size and the size
// computation. A new group aligns its content left and top and takes its content's size.
class CBaseGroupLayoutCell : public CLayoutCell, public virtual IGroupLayoutCell
{
public:
    CBaseGroupLayoutCell(int hMargin, int vMargin);
    ~CBaseGroupLayoutCell() override;

    // Only while dirty: measures the content (UpdateLayout (true)) and takes its size, or the fixed
    // extent where the automatic one is off.
    void ComputeSize() override;

    void SetAutoWidth(bool automatic) override;
    void SetAutoHeight(bool automatic) override;
    void SetFixedSize(const Core::C2DSize& size) override;
    void SetInternalAlign(int hAlign, int vAlign) override;
    void SetInternalHAlign(int align) override;
    [[nodiscard]] int GetInternalHAlign() const override;
    void SetInternalVAlign(int align) override;
    [[nodiscard]] int GetInternalVAlign() const override;
    void SetHMargin(int margin) override;
    [[nodiscard]] int GetHMargin() const override;
    void SetVMargin(int margin) override;
    [[nodiscard]] int GetVMargin() const override;

    // Both automatic flags at once, with one request.
    virtual void SetAutoSize(bool automatic);
    // Computes the content size from the children: with `computeChildren` each counted child
    // measures itself first, otherwise its current size is taken.
    virtual void UpdateLayout(bool computeChildren) = 0;

protected:
    // A child with the group's own copy of its options.
    struct SChildEntry
    {
        SChildEntry(ILayoutCell* child, const CLayoutOptions& options, bool owned);

        ILayoutCell* child;
        CLayoutOptions options;
        // The group deletes the child.
        bool owned;
        // What a group's walks worked out up to and with this entry, so that a later walk that only
        // has to redo the entries after it starts here: its rank in the list (rising along it), the
        // measure so far and where the next entry goes.
        uint64_t order = 0;
        int64_t measured[2] = {0, 0};
        bool measuredAny = false;
        int64_t placedNext = 0;
        // Whether the last walks that measured and that placed the entry found its child out of view:
        // while it stays so, a size the child alone changes moves nothing but the child.
        bool measuredOutOfView = false;
        bool placedOutOfView = false;
    };

    // A child counts for measuring and placing when its own display flag is set (not its
    // ancestors').
    [[nodiscard]] static bool IsCounted(const SChildEntry& entry);
    // Whether the entry's child is out of view and the group's last measure and placement took it so:
    // then its own request (a size it changed) asks only for the child's own place.
    [[nodiscard]] bool IsLaidOutOfView(const SChildEntry& entry) const;
    // Starts listening to the entry's options.
    void Listen(SChildEntry& entry);
    // Lets go of the entry's child: stops listening to its options and deletes the child when
    // destroying an owned one; otherwise, with `unlink`, clears the child's link to this group,
    // for a child that may outlive it.
    void ReleaseChild(SChildEntry& entry, bool destroy, bool unlink);

    // Stores a setting and lays the group out again when it changed.
    void ChangeSetting(int& field, int value);
    [[nodiscard]] const Core::C2DSize& GetContentSize() const;
    // The content size the group's own size was last worked out from (ComputeSize).
    [[nodiscard]] const Core::C2DSize& GetSizedContentSize() const { return m_sizedContentSize; }
    // Stores a content size computed in 64 bits, saturated to the int range.
    void SetContentSize(int64_t width, int64_t height);
    void StoreFixedSize(const Core::C2DSize& size);

    // What a child adds to the content: its size, measured first with `computeChildren`, in which
    // case an extent that the group hands out as a fraction counts as 0.
    static Core::C2DSize GetContribution(ILayoutCell& child, const CLayoutOptions& options, bool computeChildren);
    // A fraction of an extent, truncated toward zero and saturated.
    static int FractionOf(int64_t extent, float fraction);
    // Where an item of `size` starts in a box at `start` of `box` by the alignment: the start plus
    // the margin (0), the middle of the whole box (1) or its end minus the margin (2).
    static int64_t AlignInBox(int64_t start, int64_t box, int64_t size, int align, int64_t margin);
    // How far the content block moves inside a larger cell by the internal alignment.
    static int64_t InternalOffset(int64_t extent, int64_t content, int align);

private:
    void OnOptionsChanged();

    Core::TCommand<CBaseGroupLayoutCell> m_layoutCommand;
    int m_hMargin;
    int m_vMargin;
    Core::C2DSize m_fixedSize;
    int m_internalHAlign = Core::Align::kLeft;
    int m_internalVAlign = Core::Align::kTop;
    bool m_autoWidth = true;
    bool m_autoHeight = true;
    Core::C2DSize m_contentSize;
    Core::C2DSize m_sizedContentSize;
};
} // namespace Orvak::Layout
