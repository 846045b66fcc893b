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

    // Virtual for groups that lay their content out in an inner group.
    virtual void SetSpacing(int spacing);
    [[nodiscard]] virtual int GetSpacing() const;
    virtual void SetLayoutType(int layoutType);
    [[nodiscard]] virtual int GetLayoutType() const;

private:
    using Entries = std::list<SChildEntry>;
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
    void PlaceLine(const Core::C2DPoint& position, bool horizontal);
    void PlaceLayers(const Core::C2DPoint& position);

    Entries m_children;
    std::unordered_map<const ILayoutCell*, SIndexed> m_index;
    Entries::iterator m_insertPosition;
    int m_spacing;
    int m_layoutType;
};
} // namespace Orvak::Layout
