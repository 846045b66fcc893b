#pragma once

#include "Orvak/GUI/IMouseTarget.h"

namespace Orvak::GUI
{
class IWindowProc;

// The default mouse target of a native widget: hands pointer input back to the platform's default
// handling. The platform's own controls act on the presses, releases, drags and the wheel; a
// right click, entering, moving and leaving carry nothing it needs.
class CNativeMouseTarget : public IMouseTarget
{
public:
    // The widget is not owned and outlives the target.
    explicit CNativeMouseTarget(IWindowProc& widget) : m_widget(&widget) {}

    void OnLeftButtonDown(const IMouseEvent& event) override;
    void OnLeftButtonUp(const IMouseEvent& event) override;
    void OnLeftClick(const IMouseEvent& event) override;
    void OnLeftDoubleClick(const IMouseEvent& event) override;
    void OnRightButtonDown(const IMouseEvent& event) override;
    void OnRightButtonUp(const IMouseEvent& event) override;
    void OnRightClick(const IMouseEvent&) override {}
    void OnRightDoubleClick(const IMouseEvent& event) override;
    void OnMouseEnter(const IMouseEvent&) override {}
    void OnMouseMove(const IMouseEvent&) override {}
    void OnMouseHover(const IMouseEvent& event) override;
    void OnMouseLeave(const IEvent&) override {}
    void OnMouseDrag(const IMouseEvent& event) override;
    void OnMouseWheel(const IMouseWheelEvent& event) override;

private:
    void PassOn(const IEvent& event);

    IWindowProc* m_widget;
};
} // namespace Orvak::GUI
