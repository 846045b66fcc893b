/*
 * Ties a widget or window to the life of its platform object: callers can ask whether it exists,
 * destroy it and hear of its destruction. The same object hands out its system size and rectangle,
 * its timers and its thread invoker.
 */
#pragma once

#include "Orvak/Core/C2DRectangle.h"
#include "Orvak/Core/C2DSize.h"
#include "Orvak/Core/IEventProvider.h"

namespace Orvak::System
{
class ITimerProvider;
class IThreadInvoker;
} // namespace Orvak::System

namespace Orvak::GUI
{
// The platform object behind a widget or window.
class ISystemObject
{
public:
    virtual void DestroySystemObject() = 0;
    virtual Core::IEventProvider& GetDestroyedEventProvider() = 0;
    [[nodiscard]] virtual bool IsCreated() const = 0;
    [[nodiscard]] virtual Core::C2DSize GetSystemSize() = 0;
    [[nodiscard]] virtual Core::C2DRectangle GetSystemRect() = 0;
    virtual System::ITimerProvider& GetTimerProvider() = 0;
    virtual System::IThreadInvoker& GetThreadInvoker() = 0;

    virtual ~ISystemObject() = default;
};
} // namespace Orvak::GUI
