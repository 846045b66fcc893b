/*
 * Keeps a text with its change event and hands the capture calls to a separate capture object. The
 * two parts are independent: setting the text neither checks nor changes the capture state.
 */
#include "Orvak/DataModel/CCaptureText.h"

namespace Orvak::DataModel
{
CCaptureText::CCaptureText(const char* initialText) : m_text(initialText) {}

CCaptureText::~CCaptureText() = default;

Core::IEventProvider& CCaptureText::GetValueChangedEventProvider()
{
    return m_valueChanged;
}

const char* CCaptureText::GetValue() const
{
    return m_text.GetString();
}

void CCaptureText::SetValue(const char* text)
{
    // Stored before the notification, so that a listener calling GetValue already reads the new
    // text.
    m_text = text;
    m_valueChanged.Notify();
}

Core::IEventProvider& CCaptureText::GetCaptureEventProvider()
{
    return m_capture.GetCaptureEventProvider();
}

Core::IEventProvider& CCaptureText::GetReleaseEventProvider()
{
    return m_capture.GetReleaseEventProvider();
}

bool CCaptureText::IsCaptured() const
{
    return m_capture.IsCaptured();
}

void CCaptureText::Capture()
{
    m_capture.Capture();
}

void CCaptureText::Release()
{
    m_capture.Release();
}
} // namespace Orvak::DataModel
