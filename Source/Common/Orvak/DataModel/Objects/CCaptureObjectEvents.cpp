/*
 * Hands out the value-changed event and forwards capture queries to the capture mark, so whatever
 * a derived class notifies or captures through these two protected members reaches the listeners
 * registered here.
 */
#include "Orvak/DataModel/Objects/CCaptureObjectEvents.h"

namespace Orvak::DataModel::Objects
{
CCaptureObjectEvents::CCaptureObjectEvents() = default;

CCaptureObjectEvents::~CCaptureObjectEvents() = default;

Core::IEventProvider& CCaptureObjectEvents::GetValueChangedEventProvider()
{
    return m_valueChanged;
}

Core::IEventProvider& CCaptureObjectEvents::GetCaptureEventProvider()
{
    return m_capture.GetCaptureEventProvider();
}

Core::IEventProvider& CCaptureObjectEvents::GetReleaseEventProvider()
{
    return m_capture.GetReleaseEventProvider();
}

bool CCaptureObjectEvents::IsCaptured() const
{
    return m_capture.IsCaptured();
}
} // namespace Orvak::DataModel::Objects
