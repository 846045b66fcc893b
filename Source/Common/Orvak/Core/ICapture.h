#pragma once

#include "Orvak/Core/IEventProvider.h"

namespace Orvak::Core
{
// The capture state of an object the user is holding (dragging a control, editing a curve).
class IConstCapture
{
public:
    // Fired when a capture starts.
    virtual IEventProvider& GetCaptureEventProvider() = 0;
    // Fired when the capture ends.
    virtual IEventProvider& GetReleaseEventProvider() = 0;
    [[nodiscard]] virtual bool IsCaptured() const = 0;
    virtual ~IConstCapture() = default;
};

class ICapture : public virtual IConstCapture
{
public:
    ~ICapture() override = default;
    virtual void Capture() = 0;
    virtual void Release() = 0;
};
} // namespace Orvak::Core
