#pragma once

#include "Orvak/Layout/CBaseGroupLayoutCell.h"

#include <list>
#include <unordered_map>

namespace Orvak::Layout
{
enum ELayoutType : int
{
    kRowLayout = 0,
    kColumnLayout = 1,
    kLayerStackLayout = 2,
};

// An ordered list of child cells arranged in a row, a column or on top of each other. A child
// counts for measuring and placing when its own display flag is set (not its ancestors'); a row or
// column hands its free space to children with a flex weight, and any group hands fractions of
// its inner area to children whose width or height option is set.
class CGroupLayoutCell : public CBaseGroupLayoutCell
{
public:
    CGroupLayoutCell(int fixedWidth, int fixedHeight, int hMargin, int vMargin, int spacing, int layoutType);
    // Stops listening to the children's options and deletes the owned children; the others lose
    // their link to this group but are neither cleared nor deactivated.
    ~CGroupLayoutCell() override;

    ILayoutOptions* AddCell(ILayoutCell* cell, const CLayoutOptions& options, bool owned) override;
    void RemoveCell(ILayoutCell* cell, bool destroy) override;
    void SetInsertPosition(ILayoutCell* after) override;
    [[nodiscard]] ILayoutCell* GetInsertPosition() const override;
    // Empties nested groups, deletes owned children and lets go of the others.
    void Clear() override;
    void Place(const Core::C2DPoint& position) override;
    // Children first, then the group itself.
    void SetLayoutActive(bool active) override;
    void UpdateLayout(bool computeChildren) override;

    // Laid out whole, not only after the entries that changed.
    void Layout(const Core::C2DPoint& position) override;
    // Measures and places again only the entries from the child's on; a child out of view that the
    // group laid out so is only placed again.
    void RequestLayoutFor(ILayoutCell& child) override;

    // Virtual for groups that lay their content out in an inner group.
    virtual void SetSpacing(int spacing);
    [[nodiscard]] virtual int GetSpacing() const;
    virtual void SetLayoutType(int layoutType);
    [[nodiscard]] virtual int GetLayoutType() const;

    // While one lives on a thread, every group placed there places all of its entries, none resuming
    // after those that kept their sizes: the origin the cells are placed from moved (a light widget
    // whose content is placed in its own coordinates stands elsewhere), and a native view among them
    // stands by that origin.
    class CWholePlacement
    {
    public:
        CWholePlacement();
        ~CWholePlacement();
        CWholePlacement(const CWholePlacement&) = delete;
        CWholePlacement& operator=(const CWholePlacement&) = delete;
    };

protected:
    // Any request but those of the group's own entries may change every entry's measure and place.
    void NoteLayoutRequest() override;

private:
    using Entries = std::list<SChildEntry>;
    // Where a walk over the entries may start: at the first, or after one whose work still holds (so
    // that an item added at the end of a long list costs its own measure and place, not the list's).
    struct SResume
    {
        enum EKind
        {
            kAll,
            kAfter,
            kFirst,
            kNothingChanged,
        };
        EKind kind = kAll;
        Entries::iterator after;
    };
    // Where a cell's first entry stands and how many entries hold it, so that a cell is found
    // without walking its siblings.
    struct SIndexed
    {
        Entries::iterator first;
        int entries;
    };

    // The first entry holding the cell; the end when none does.
    [[nodiscard]] Entries::iterator Find(const ILayoutCell* cell);
    // The first entry holding the cell at or after `from`, by walking: for a cell held twice.
    Entries::iterator FindFrom(Entries::iterator from, const ILayoutCell* cell);
    void Index(Entries::iterator entry);
    void Unindex(Entries::iterator entry);
    [[nodiscard]] int EffectiveLayoutType() const;
    [[nodiscard]] static float UsableFlex(const CLayoutOptions& options);
    bool ApplyFractions(int64_t width, int64_t height, float& flexSum);
    bool ApplyFlex(bool horizontal, int64_t freeSpace, float flexSum);
    void PlaceLine(const Core::C2DPoint& position, bool horizontal, Entries::iterator from);
    void PlaceLayers(const Core::C2DPoint& position, Entries::iterator from);
    // One layer, in a stack at `position` of `size`.
    void PlaceLayer(SChildEntry& entry, const Core::C2DPoint& position, const Core::C2DSize& size);
    // The entries from this one on are measured and placed again; the others keep what they had.
    // The entry's contribution to a measure (its child computed first when `computeChildren`).
    Core::C2DSize Measure(Entries::iterator entry, bool computeChildren);
    void ChangedFrom(Entries::iterator entry);
    static void Merge(SResume& resume, Entries::iterator after, bool first);
    // Whether a walk may resume, and then the first entry it has to redo (the end when none).
    [[nodiscard]] bool ResumeAt(const SResume& resume, Entries::iterator& start);
    void Order(Entries::iterator entry);
    void Reorder();
    [[nodiscard]] static bool SizesItself(const CLayoutOptions& options);

    Entries m_children;
    std::unordered_map<const ILayoutCell*, SIndexed> m_index;
    Entries::iterator m_insertPosition;
    int m_spacing;
    int m_layoutType;
    SResume m_measure;
    SResume m_placement;
    // Entries whose size the group hands out (fractions, flex): while any is there, every walk is whole.
    int m_sizingEntries = 0;
    // The last placement's frame, which the entries kept from it assume.
    int m_placedType = -1;
    Core::C2DPoint m_placedAt;
    Core::C2DSize m_placedSize;
    int64_t m_placedOffset = 0;
    int m_measuredType = -1;
    // Whether entries hold sizes the group handed out (fractions, flex) since they were last measured.
    bool m_sizesHandedOut = false;
};
} // namespace Orvak::Layout
