#pragma once

#include "Orvak/Core/C2DPoint.h"
#include "Orvak/Core/IEnable.h"
#include "Orvak/Core/TArgEventProvider.h"
#include "Orvak/Graphics/I2DSize.h"

namespace Platform::Runtime
{
struct Object;
}

namespace Orvak::GUI
{
class IEvent;

// What every on-screen object answers: native widgets, light widgets and windows. Positions are
// whole pixels from the top-left corner of the parent (of the screen for windows), y downwards.
class IObject : public virtual Core::IEnable, public virtual Graphics::I2DSize
{
public:
    // The native window the object is shown in (a window's parent window); null when none.
    [[nodiscard]] virtual Platform::Runtime::Object* GetHostWindow() = 0;
    virtual void SetVisible(bool visible) = 0;
    [[nodiscard]] virtual bool IsVisible() const = 0;
    // Visible and inside nothing hidden.
    [[nodiscard]] virtual bool IsShown() = 0;
    virtual Core::IEventProvider& GetVisibleChangedEventProvider() = 0;
    virtual void SetPosition(const Core::C2DPoint& position) = 0;
    virtual void Move(const Core::C2DPoint& delta) = 0;
    [[nodiscard]] virtual Core::C2DPoint GetPosition() = 0;
    virtual void BringToFront() = 0;
    [[nodiscard]] virtual bool IsTransparent() = 0;
    virtual void SetFocus(bool focus) = 0;
    [[nodiscard]] virtual bool HasFocus() = 0;
    virtual Core::IEventProvider& GetFocusChangedEventProvider() = 0;
    // Kept within [0, 1].
    virtual void SetOpacity(float opacity) = 0;
    [[nodiscard]] virtual float GetOpacity() const = 0;
    virtual Core::IEventProvider& GetOpacityChangedEventProvider() = 0;
    // Every native event of the object, after its own handling.
    virtual Core::TArgEventProvider<const IEvent&>& GetEventsProvider() = 0;
};
} // namespace Orvak::GUI
