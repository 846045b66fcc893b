#pragma once

#include "Orvak/Core/CDirty.h"
#include "Orvak/Core/CEventProvider.h"
#include "Orvak/Layout/ILayoutCell.h"

namespace Orvak::Layout
{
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
    // Activating a dirty cell carries out the request it has been holding.
    void SetLayoutActive(bool active) override;
    [[nodiscard]] bool IsLayoutActive() const override;
    // Marks the cell dirty; when active, recomputes its size and hands the request to the parent
    // when the size (or the display flag) changed, else re-places the cell where it is.
    void RequestLayout() override;

protected:
    [[nodiscard]] const Core::C2DPoint& GetPosition() const;
    void StorePosition(const Core::C2DPoint& position);
    [[nodiscard]] bool IsDirty() const;
    void ClearDirty();

private:
    Core::CDirty m_dirty{true};
    Core::C2DPoint m_position;
    Core::C2DSize m_size;
    IGroupLayoutCell* m_parent = nullptr;
    Core::CEventProvider m_sizeChangedEvent;
    bool m_layoutActive = false;
    bool m_display = true;
    bool m_displayChanged = false;
};
} // namespace Orvak::Layout
