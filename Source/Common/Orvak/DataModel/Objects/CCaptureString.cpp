/*
 * Keeps a text together with its description, its capture mark and its events. A write in the
 * derived class is compared first, then stored through the virtual StoreValue, then announced, so
 * a listener that reads the value back gets the new text.
 */
#include "Orvak/DataModel/Objects/CCaptureString.h"

namespace Orvak::DataModel::Objects
{
CConstCaptureString::CConstCaptureString(const char* initialText) : m_text(initialText) {}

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
    return m_capture.GetCaptureEventProvider();
}

Core::IEventProvider& CConstCaptureString::GetReleaseEventProvider()
{
    return m_capture.GetReleaseEventProvider();
}

bool CConstCaptureString::IsCaptured() const
{
    return m_capture.IsCaptured();
}

CCaptureString::CCaptureString() : CConstCaptureString(nullptr) {}

CCaptureString::~CCaptureString() = default;

void CCaptureString::SetValue(const char* text)
{
    // This also ends echoes: when a listener writes the text it has just been told of back into
    // this string, the second call stops here.
    if (m_text == text)
        return;
    StoreValue(text);
    m_valueChanged.Notify();
}

void CCaptureString::Capture()
{
    m_capture.Capture();
}

void CCaptureString::Release()
{
    m_capture.Release();
}

void CCaptureString::StoreValue(const char* text)
{
    // Silent on purpose of order: whatever an override does around this store is finished before
    // SetValue notifies.
    m_text = text;
}
} // namespace Orvak::DataModel::Objects
