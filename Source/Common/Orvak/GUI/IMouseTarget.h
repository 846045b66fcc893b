#pragma once

namespace Orvak::GUI
{
class IEvent;
class IMouseEvent;
class IMouseWheelEvent;

// Where a widget's pointer input goes. A native widget raises these from the platform's messages:
// a press only for a click count below 2; a release always, then, when its press began in the
// widget, the click (count below 2) or the double click (count 2); moves with enter and leave as
// the pointer crosses the widget; drags of any button; the wheel. Hover is raised by the light
// widgets' own routing, never by the platform.
class IMouseTarget
{
public:
    virtual void OnLeftButtonDown(const IMouseEvent& event) = 0;
    virtual void OnLeftButtonUp(const IMouseEvent& event) = 0;
    virtual void OnLeftClick(const IMouseEvent& event) = 0;
    virtual void OnLeftDoubleClick(const IMouseEvent& event) = 0;
    virtual void OnRightButtonDown(const IMouseEvent& event) = 0;
    virtual void OnRightButtonUp(const IMouseEvent& event) = 0;
    virtual void OnRightClick(const IMouseEvent& event) = 0;
    virtual void OnRightDoubleClick(const IMouseEvent& event) = 0;
    virtual void OnMouseEnter(const IMouseEvent& event) = 0;
    virtual void OnMouseMove(const IMouseEvent& event) = 0;
    virtual void OnMouseHover(const IMouseEvent& event) = 0;
    // Often without a position: the platform may only say that the pointer left.
    virtual void OnMouseLeave(const IEvent& event) = 0;
    virtual void OnMouseDrag(const IMouseEvent& event) = 0;
    virtual void OnMouseWheel(const IMouseWheelEvent& event) = 0;

    virtual ~IMouseTarget() = default;
};
} // namespace Orvak::GUI
