#pragma once

#include "Orvak/GUI/IWidgetEventsTarget.h"

namespace Orvak::GUI
{
// Forwards every notification to another events target; observers of a widget derive from it and
// override what they watch.
class CWidgetEventsTarget : public virtual IWidgetEventsTarget
{
public:
    // The next target is not owned and must not be null.
    explicit CWidgetEventsTarget(IWidgetEventsTarget* next) : m_next(next) {}

    void OnResized(const ISizeEvent& event) override { m_next->OnResized(event); }
    void OnMoved(const IPositionEvent& event) override { m_next->OnMoved(event); }
    void OnEnableChanged(const IEnableEvent& event) override { m_next->OnEnableChanged(event); }
    void OnReservedNotification() override { m_next->OnReservedNotification(); }
    [[nodiscard]] bool OnCreate(const IWindowCreateEvent& event) override { return m_next->OnCreate(event); }
    void OnDestroy(const IEvent& event) override { m_next->OnDestroy(event); }
    void OnAttachedToWindow(const IEvent& event) override { m_next->OnAttachedToWindow(event); }

private:
    IWidgetEventsTarget* m_next;
};
} // namespace Orvak::GUI
