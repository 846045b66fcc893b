#pragma once

#include "Orvak/GUI/IKeyboardTarget.h"

namespace Orvak::GUI
{
// Hands every keyboard call on to the next target, when there is one; without one, no key is
// accepted, so keys go to the platform's default handling.
class CKeyboardTarget : public IKeyboardTarget
{
public:
    // The next target is not owned and may be null.
    explicit CKeyboardTarget(IKeyboardTarget* next = nullptr) : m_next(next) {}

    void OnKeyDown(const IKeyEvent& event) override;
    void OnKeyUp(const IKeyEvent& event) override;
    void OnKeyEvent(const IKeyEvent& event) override;
    [[nodiscard]] bool AcceptsKey(const IKeyEvent& event) override;
    void OnFocusGained(const IEvent& event) override;
    void OnFocusLost(const IEvent& event) override;

private:
    IKeyboardTarget* m_next;
};
} // namespace Orvak::GUI
