#pragma once

#include "Orvak/Layout/CLayoutCell.h"

#include <vector>

namespace LayoutTest
{
// A leaf cell of a wanted size that counts the work done on it: ComputeSize counts only when the
// cell was dirty (when it really measures), Place counts every call and records the position.
class CSpyLayoutCell : public Orvak::Layout::CLayoutCell
{
public:
    explicit CSpyLayoutCell(Orvak::Core::C2DSize wanted = {}) : m_wanted(wanted) {}

    // Changes what the cell measures and asks for layout, as a widget whose content changed.
    void Want(Orvak::Core::C2DSize wanted)
    {
        m_wanted = wanted;
        RequestLayout();
    }

    void Clear() override { ++clears; }

    void ComputeSize() override
    {
        if (!IsDirty())
            return;
        ++computes;
        SetSize(m_wanted);
        ClearDirty();
    }

    void Place(const Orvak::Core::C2DPoint& position) override
    {
        ++places;
        placed.push_back(position);
        StorePosition(position);
    }

    void ResetCounts()
    {
        computes = places = clears = 0;
        placed.clear();
    }

    [[nodiscard]] Orvak::Core::C2DPoint LastPlace() const { return placed.empty() ? Orvak::Core::C2DPoint(-999, -999) : placed.back(); }

    using CLayoutCell::IsDirty;

    int computes = 0;
    int places = 0;
    int clears = 0;
    std::vector<Orvak::Core::C2DPoint> placed;

private:
    Orvak::Core::C2DSize m_wanted;
};
} // namespace LayoutTest
