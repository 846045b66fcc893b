#pragma once

#include "Orvak/Core/CEventProvider.h"
#include "Orvak/Core/ICapture.h"

namespace Orvak::Core
{
// A capture state that does not nest: a second Capture while captured is ignored and the first
// Release ends the capture. Each event fires after the flag changed.
class CCapture : public virtual ICapture
{
public:
    CCapture();
    ~CCapture() override;

    IEventProvider& GetCaptureEventProvider() override;
    IEventProvider& GetReleaseEventProvider() override;
    [[nodiscard]] bool IsCaptured() const override;
    void Capture() override;
    void Release() override;

private:
    CEventProvider m_captureEvent;
    CEventProvider m_releaseEvent;
    bool m_captured;
};
} // namespace Orvak::Core
