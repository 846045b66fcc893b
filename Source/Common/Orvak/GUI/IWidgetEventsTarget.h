#pragma once

namespace Orvak::GUI
{
class IEnableEvent;
class IEvent;
class IPositionEvent;
class ISizeEvent;
class IWindowCreateEvent;

// The notifications a widget gives about itself.
class IWidgetBaseEventsTarget
{
public:
    virtual void OnResized(const ISizeEvent& event) = 0;
    virtual void OnMoved(const IPositionEvent& event) = 0;
    virtual void OnEnableChanged(const IEnableEvent& event) = 0;
    // Never sent by the native layer.
    virtual void OnReservedNotification() = 0;

    virtual ~IWidgetBaseEventsTarget() = default;
};

class IWidgetEventsTarget : public virtual IWidgetBaseEventsTarget
{
public:
    // False refuses the creation: the native object is destroyed again.
    [[nodiscard]] virtual bool OnCreate(const IWindowCreateEvent& event) = 0;
    virtual void OnDestroy(const IEvent& event) = 0;
    virtual void OnAttachedToWindow(const IEvent& event) = 0;
};
} // namespace Orvak::GUI
