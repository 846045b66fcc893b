#pragma once

namespace Orvak::GUI
{
class IEvent;
class IKeyEvent;

// Where a widget's keyboard input goes. A key press or release reaches OnKeyDown or OnKeyUp only
// when AcceptsKey answers true; otherwise the platform's default handling gets it. Alt and Shift
// changes arrive as key events of codes 6 and 5. OnKeyEvent is raised by nothing here; forwarders
// pass it on like the others.
class IKeyboardTarget
{
public:
    virtual void OnKeyDown(const IKeyEvent& event) = 0;
    virtual void OnKeyUp(const IKeyEvent& event) = 0;
    virtual void OnKeyEvent(const IKeyEvent& event) = 0;
    [[nodiscard]] virtual bool AcceptsKey(const IKeyEvent& event) = 0;
    virtual void OnFocusGained(const IEvent& event) = 0;
    virtual void OnFocusLost(const IEvent& event) = 0;

    virtual ~IKeyboardTarget() = default;
};
} // namespace Orvak::GUI
