#pragma once

#include "Orvak/Core/C2DPoint.h"
#include "Orvak/Graphics/I2DSize.h"

namespace Orvak::Layout
{
class IGroupLayoutCell;

// A node of the layout tree. A cell computes its own size (ComputeSize), then places itself and
// whatever it holds (Place); its position is in its parent group's coordinates. Layout is lazy:
// requests made while the cell is inactive only mark it dirty, and a request climbs towards the
// root only while sizes change.
class ILayoutCell : public virtual Graphics::I2DSize
{
public:
    ~ILayoutCell() override = default;
    // Removes every child cell (groups).
    virtual void Clear() = 0;
    // ComputeSize, then Place at the position.
    virtual void Layout(const Core::C2DPoint& position) = 0;
    // Layout at the current position.
    virtual void Relayout() = 0;
    // Brings the size up to date.
    virtual void ComputeSize() = 0;
    // Stores the position and arranges the content.
    virtual void Place(const Core::C2DPoint& position) = 0;
    [[nodiscard]] virtual bool HasParent() const = 0;
    // Set by the group that adds the cell; a plain back link, never owning.
    virtual void SetParent(IGroupLayoutCell* parent) = 0;
    // Asks the parent to let go of the cell without destroying it, then clears the link.
    virtual void RemoveFromParent() = 0;
    virtual void SetDisplay(bool display) = 0;
    // The cell's own flag.
    [[nodiscard]] virtual bool GetDisplay() const = 0;
    // The own flag and every ancestor's.
    [[nodiscard]] virtual bool IsDisplayed() const = 0;
    virtual void SetLayoutActive(bool active) = 0;
    [[nodiscard]] virtual bool IsLayoutActive() const = 0;
    // The cell's content or settings changed.
    virtual void RequestLayout() = 0;
};
} // namespace Orvak::Layout
