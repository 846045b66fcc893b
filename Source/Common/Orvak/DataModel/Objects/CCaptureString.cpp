#include "Orvak/DataModel/Objects/CCaptureString.h"

namespace Orvak::DataModel::Objects
{
CConstCaptureString::CConstCaptureString(const char* initialText) : m_text(initialText), m_captured(false) {}

CConstCaptureString::~CConstCaptureString() = default;

Core::IEventProvider& CConstCaptureString::GetValueChangedEventProvider()
{
    return m_valueChanged;
}

const char* CConstCaptureString::GetValue() const
{
    return m_text.GetString();
}

const CStringInfo& CConstCaptureString::GetInfo() const
{
    return m_info;
}

CStringInfo& CConstCaptureString::GetInfo()
{
    return m_info;
}

Core::IEventProvider& CConstCaptureString::GetCaptureEventProvider()
{
    return m_captureStarted;
}

Core::IEventProvider& CConstCaptureString::GetReleaseEventProvider()
{
    return m_captureReleased;
}

bool CConstCaptureString::IsCaptured() const
{
    return m_captured;
}

CCaptureString::CCaptureString() : CConstCaptureString(nullptr) {}

CCaptureString::~CCaptureString() = default;

void CCaptureString::SetValue(const char* text)
{
    if (m_text == text)
        return;
    StoreValue(text);
    m_valueChanged.Notify();
}

void CCaptureString::Capture()
{
    if (m_captured)
        return;
    m_captured = true;
    m_captureStarted.Notify();
}

void CCaptureString::Release()
{
    if (!m_captured)
        return;
    m_captured = false;
    m_captureReleased.Notify();
}

void CCaptureString::StoreValue(const char* text)
{
    m_text = text;
}
} // namespace Orvak::DataModel::Objects
