#pragma once

#include "Orvak/GUI/IMouseTarget.h"

namespace Orvak::GUI
{
// Hands every pointer call on to the next target, when there is one. Behaviour is attached by
// deriving and overriding only what is handled, so that the rest still reaches the next target.
class CMouseTarget : public IMouseTarget
{
public:
    // The next target is not owned and may be null.
    explicit CMouseTarget(IMouseTarget* next = nullptr) : m_next(next) {}

    void OnLeftButtonDown(const IMouseEvent& event) override;
    void OnLeftButtonUp(const IMouseEvent& event) override;
    void OnLeftClick(const IMouseEvent& event) override;
    void OnLeftDoubleClick(const IMouseEvent& event) override;
    void OnRightButtonDown(const IMouseEvent& event) override;
    void OnRightButtonUp(const IMouseEvent& event) override;
    void OnRightClick(const IMouseEvent& event) override;
    void OnRightDoubleClick(const IMouseEvent& event) override;
    void OnMouseEnter(const IMouseEvent& event) override;
    void OnMouseMove(const IMouseEvent& event) override;
    void OnMouseHover(const IMouseEvent& event) override;
    void OnMouseLeave(const IEvent& event) override;
    void OnMouseDrag(const IMouseEvent& event) override;
    void OnMouseWheel(const IMouseWheelEvent& event) override;

private:
    IMouseTarget* m_next;
};
} // namespace Orvak::GUI
