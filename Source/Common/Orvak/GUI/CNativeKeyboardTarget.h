#pragma once

#include "Orvak/GUI/IKeyboardTarget.h"

namespace Orvak::GUI
{
class IWindowProc;

// The default keyboard target of a native widget: accepts no key, so keys take the platform's
// default handling, and passes the focus notifications on to it.
class CNativeKeyboardTarget : public IKeyboardTarget
{
public:
    explicit CNativeKeyboardTarget(IWindowProc& widget) : m_widget(&widget) {}

    void OnKeyDown(const IKeyEvent& event) override;
    void OnKeyUp(const IKeyEvent& event) override;
    void OnKeyEvent(const IKeyEvent& event) override;
    [[nodiscard]] bool AcceptsKey(const IKeyEvent&) override { return false; }
    void OnFocusGained(const IEvent& event) override;
    void OnFocusLost(const IEvent& event) override;

private:
    void PassOn(const IEvent& event);

    IWindowProc* m_widget;
};
} // namespace Orvak::GUI
