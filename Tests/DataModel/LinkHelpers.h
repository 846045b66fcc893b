#pragma once

#include "Orvak/Core/ICapture.h"
#include "Orvak/Core/TCommand.h"
#include "Orvak/DataModel/Objects/CCaptureParam.h"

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
} // namespace OrvakTest
