#pragma once

#include "Orvak/Core/C2DPoint.h"
#include "Orvak/Core/C2DRectangle.h"
#include "Orvak/Core/C2DSize.h"

namespace Orvak::GUI
{
class INativeEvent;

// What every framework event carries: the native message behind it, so that a target that does
// not handle the event can still hand it to the platform.
class IEvent
{
public:
    [[nodiscard]] virtual INativeEvent& GetNativeEvent() const = 0;

    virtual ~IEvent() = default;
};

// An event that happened at a point of the receiving widget (whole pixels, top-left origin).
class IPositionEvent : public virtual IEvent
{
public:
    [[nodiscard]] virtual Core::C2DPoint GetPosition() const = 0;
};

// A native widget's new size.
class ISizeEvent : public virtual IEvent
{
public:
    [[nodiscard]] virtual Core::C2DSize GetSize() const = 0;
};

// The creation of a native widget or window, with the rectangle it was made at.
class IWindowCreateEvent : public virtual IEvent
{
public:
    [[nodiscard]] virtual Core::C2DRectangle GetRect() const = 0;
};

// A native widget's new enabled state.
class IEnableEvent : public virtual IEvent
{
public:
    [[nodiscard]] virtual bool IsEnabled() const = 0;
};
} // namespace Orvak::GUI
