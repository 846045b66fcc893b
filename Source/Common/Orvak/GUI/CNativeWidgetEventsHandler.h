#pragma once

#include "Orvak/GUI/IWidgetEventsTarget.h"

namespace Orvak::GUI
{
class IWindowProc;

// The default events target of a native widget: accepts creation and hands the attachment to a
// window back to the platform's default handling.
class CNativeWidgetEventsHandler : public IWidgetEventsTarget
{
public:
    explicit CNativeWidgetEventsHandler(IWindowProc& widget) : m_widget(&widget) {}

    void OnResized(const ISizeEvent&) override {}
    void OnMoved(const IPositionEvent&) override {}
    void OnEnableChanged(const IEnableEvent&) override {}
    void OnReservedNotification() override {}
    [[nodiscard]] bool OnCreate(const IWindowCreateEvent&) override { return true; }
    void OnDestroy(const IEvent&) override {}
    void OnAttachedToWindow(const IEvent& event) override;
    // Never sent by the native layer; passes the event on like the attachment.
    virtual void OnReservedEvent(const IEvent& event);

private:
    IWindowProc* m_widget;
};
} // namespace Orvak::GUI
