#include "Orvak/DataModel/CCaptureText.h"

namespace Orvak::DataModel
{
CCaptureText::CCaptureText(const char* initialText) : m_text(initialText), m_captured(false) {}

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
    m_text = text;
    m_valueChanged.Notify();
}

Core::IEventProvider& CCaptureText::GetCaptureEventProvider()
{
    return m_captureStarted;
}

Core::IEventProvider& CCaptureText::GetReleaseEventProvider()
{
    return m_captureReleased;
}

bool CCaptureText::IsCaptured() const
{
    return m_captured;
}

void CCaptureText::Capture()
{
    if (m_captured)
        return;
    m_captured = true;
    m_captureStarted.Notify();
}

void CCaptureText::Release()
{
    if (!m_captured)
        return;
    m_captured = false;
    m_captureReleased.Notify();
}
} // namespace Orvak::DataModel
