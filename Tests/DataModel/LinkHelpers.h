#pragma once

#include "Orvak/Core/ICapture.h"
#include "Orvak/Core/TCommand.h"
#include "Orvak/DataModel/Objects/CCaptureParam.h"

#include <memory>
#include <string>
#include <utility>

namespace OrvakTest
{
// A parameter with its range, type and first value, set before anyone listens.
class CTestParam : public Orvak::DataModel::Objects::CCaptureParam
{
public:
    CTestParam(float min, float max, float value, int type = Orvak::DataModel::Objects::kParamTypeContinuous)
    {
        GetInfo().SetType(type);
        // Max first: a min equal to the stored max would not be taken.
        GetInfo().SetMax(max);
        GetInfo().SetMin(min);
        SetValue(value);
    }
};

// Writes the capture and value events of an object, in order: "c" capture started, "r" capture
// released, "v" value changed.
class CObjectEventLog
{
public:
    template <class T>
    explicit CObjectEventLog(T& object)
        : m_capture(object.GetCaptureEventProvider()),
          m_release(object.GetReleaseEventProvider()),
          m_value(object.GetValueChangedEventProvider())
    {
        m_capture.AddListener(m_onCapture);
        m_release.AddListener(m_onRelease);
        m_value.AddListener(m_onValue);
    }
    ~CObjectEventLog()
    {
        m_capture.RemoveListener(m_onCapture);
        m_release.RemoveListener(m_onRelease);
        m_value.RemoveListener(m_onValue);
    }
    CObjectEventLog(const CObjectEventLog&) = delete;
    CObjectEventLog& operator=(const CObjectEventLog&) = delete;

    // The log so far, then starts again.
    std::string Take() { return std::exchange(m_log, std::string()); }

private:
    void OnCapture() { m_log += 'c'; }
    void OnRelease() { m_log += 'r'; }
    void OnValue() { m_log += 'v'; }

    Orvak::Core::IEventProvider& m_capture;
    Orvak::Core::IEventProvider& m_release;
    Orvak::Core::IEventProvider& m_value;
    Orvak::Core::TCommand<CObjectEventLog> m_onCapture{this, &CObjectEventLog::OnCapture};
    Orvak::Core::TCommand<CObjectEventLog> m_onRelease{this, &CObjectEventLog::OnRelease};
    Orvak::Core::TCommand<CObjectEventLog> m_onValue{this, &CObjectEventLog::OnValue};
    std::string m_log;
};

// Destroys the object it holds when an event fires, as a collection's count destroys the item (and the
// links in it) that its change drops; the event's object outlives it.
template <class T>
class CDestroyOnEvent
{
public:
    CDestroyOnEvent(Orvak::Core::IEventProvider& event, std::unique_ptr<T>& held) : m_event(event), m_held(held)
    {
        m_event.AddListener(m_onEvent);
    }
    ~CDestroyOnEvent() { m_event.RemoveListener(m_onEvent); }
    CDestroyOnEvent(const CDestroyOnEvent&) = delete;
    CDestroyOnEvent& operator=(const CDestroyOnEvent&) = delete;

private:
    void OnEvent() { m_held.reset(); }

    Orvak::Core::IEventProvider& m_event;
    std::unique_ptr<T>& m_held;
    Orvak::Core::TCommand<CDestroyOnEvent> m_onEvent{this, &CDestroyOnEvent::OnEvent};
};
} // namespace OrvakTest
