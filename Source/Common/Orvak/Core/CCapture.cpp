/*
 * Turns capture and release requests into events, one for each real change of a single flag.
 */
#include "Orvak/Core/CCapture.h"

namespace Orvak::Core
{
CCapture::CCapture() : m_captured(false) {}

CCapture::~CCapture() = default;

IEventProvider& CCapture::GetCaptureEventProvider()
{
    return m_captureEvent;
}

IEventProvider& CCapture::GetReleaseEventProvider()
{
    return m_releaseEvent;
}

bool CCapture::IsCaptured() const
{
    return m_captured;
}

void CCapture::Capture()
{
    if (m_captured)
        return;
    // Set before notifying, so a handler that calls Capture again returns at once instead of
    // notifying recursively.
    m_captured = true;
    m_captureEvent.Notify();
}

void CCapture::Release()
{
    if (!m_captured)
        return;
    m_captured = false;
    m_releaseEvent.Notify();
}
} // namespace Orvak::Core
