#pragma once

#include "Orvak/Core/C2DRectangle.h"
#include "Orvak/GUI/IObject.h"

namespace Orvak::GUI
{
class ICursor;

// An object that lives inside a window: mouse, cursor and redraw.
class IWidgetBase : public virtual IObject
{
public:
    // The state a light widget shows.
    enum EWidgetState : int
    {
        eDisabled = 0,
        eNormal = 1,
        eFocused = 2,
        eMouseOver = 3,
    };

    // Whether the pointer entering the widget gives it the keyboard focus.
    virtual void SetAutoFocus(bool autoFocus) = 0;
    [[nodiscard]] virtual bool IsAutoFocus() const = 0;
    [[nodiscard]] virtual bool IsMouseOver() const = 0;
    [[nodiscard]] virtual bool HitTest(const Core::C2DPoint& point) = 0;
    virtual Core::TArgEventProvider<const Core::C2DPoint&>& GetPointEventProvider() = 0;
    virtual Core::IEventProvider& GetMouseOverChangedEventProvider() = 0;
    // Only sensitive widgets receive mouse events.
    virtual void SetMouseSensitive(bool sensitive) = 0;
    [[nodiscard]] virtual bool IsMouseSensitive() const = 0;
    virtual void InvalidateRect(const Core::C2DRectangle& rect) = 0;
    virtual void Invalidate() = 0;
    // The widget keeps a clone; null removes its cursor.
    virtual void SetCursor(const ICursor* cursor) = 0;
    [[nodiscard]] virtual ICursor* GetCursor() = 0;
    [[nodiscard]] virtual Core::C2DPoint GetWindowPosition() = 0;
};
} // namespace Orvak::GUI
