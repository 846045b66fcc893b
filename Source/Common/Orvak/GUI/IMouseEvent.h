#pragma once

#include "Orvak/GUI/IEvent.h"

namespace Orvak::GUI
{
// Modifier numbers of IsModifierDown; any other number is never down.
enum EModifier : int
{
    eModifierAlt = 0,
    eModifierShift = 1,
    eModifierControl = 2,
};

// Button numbers of IsButtonDown; any other number is never down.
enum EMouseButton : int
{
    eMouseButtonLeft = 0,
    eMouseButtonRight = 1,
    eMouseButtonOther = 2,
};

class IMouseEvent : public virtual IPositionEvent
{
public:
    [[nodiscard]] virtual bool IsModifierDown(int modifier) const = 0;
    [[nodiscard]] virtual bool IsButtonDown(int button) const = 0;
    [[nodiscard]] virtual bool IsAnyButtonDown() const = 0;
};

class IMouseWheelEvent : public virtual IEvent
{
public:
    // The vertical scroll amount as the platform reports it, fractions included; a control that
    // steps by whole notches truncates it itself.
    [[nodiscard]] virtual float GetDelta() const = 0;
    [[nodiscard]] virtual bool IsModifierDown(int modifier) const = 0;
};
} // namespace Orvak::GUI
