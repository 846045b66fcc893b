#pragma once

#include "Orvak/GUI/IEvent.h"

namespace Orvak::GUI
{
// The framework's key codes (GetKey). 3, 13 and 14 are never produced here.
enum EKeyCode : int
{
    // A key that typed exactly one character not listed below.
    eKeyOther = 0,
    eKeyReturn = 1,
    eKeySpace = 2,
    eKeyEscape = 4,
    // Modifier changes.
    eKeyShift = 5,
    eKeyAlt = 6,
    eKeyUp = 7,
    eKeyDown = 8,
    eKeyLeft = 9,
    eKeyRight = 10,
    eKeyPageUp = 11,
    eKeyPageDown = 12,
    // No key: not a key event, not exactly one character, or a key without a code of its own.
    eKeyNone = 15,
};

class IKeyEvent : public virtual IEvent
{
public:
    [[nodiscard]] virtual int GetKey() const = 0;
    // The typed character (a 16-bit unit) when the key typed exactly one; else -1.
    [[nodiscard]] virtual int GetCharacter() const = 0;
    // With the modifier numbers of IMouseEvent.h.
    [[nodiscard]] virtual bool IsModifierDown(int modifier) const = 0;
    // How many key presses the event stands for; key controls multiply their steps by it.
    [[nodiscard]] virtual int GetRepeatCount() const = 0;
};
} // namespace Orvak::GUI
