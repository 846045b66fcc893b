#pragma once

#include "Orvak/Core/CCapture.h"
#include "Orvak/Core/CEventProvider.h"
#include "Orvak/Core/ICapture.h"
#include "Orvak/Core/IValueChangedEventProvider.h"

namespace Orvak::DataModel::Objects
{
// The value-changed event and the capture mark of a model object whose value is a function: the
// plumbing that curves, surfaces and their histories share, whatever their value's type. It fires
// nothing itself: the classes built on it change the value, capture, release and notify. An object
// that is never captured simply never touches the mark.
class CCaptureObjectEvents : public virtual Core::IValueChangedEventProvider, public virtual Core::IConstCapture
{
public:
    CCaptureObjectEvents(const CCaptureObjectEvents&) = delete;
    CCaptureObjectEvents& operator=(const CCaptureObjectEvents&) = delete;
    // The listeners are not deleted.
    ~CCaptureObjectEvents() override;

    Core::IEventProvider& GetValueChangedEventProvider() override;
    Core::IEventProvider& GetCaptureEventProvider() override;
    Core::IEventProvider& GetReleaseEventProvider() override;
    [[nodiscard]] bool IsCaptured() const override;

protected:
    CCaptureObjectEvents();

    Core::CEventProvider m_valueChanged;
    Core::CCapture m_capture;
};
} // namespace Orvak::DataModel::Objects
