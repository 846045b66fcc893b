/*
 * Forwards the text and description of a connected string object and relays its value-changed
 * event, so a widget stays attached while the source is swapped. Reads go straight to the
 * connected string. SetString moves the listener, and both Connect methods end in it. The control
 * holds a second, writable pointer to the same string, which must move together with the base's.
 */
#include "Orvak/DataModel/Controls/CStringViewer.h"

#include "Orvak/Core/CCharString.h"

namespace Orvak::DataModel::Controls
{
CBaseStringViewer::CBaseStringViewer(IConstCaptureString& string)
    : m_captured(false), m_string(nullptr), m_valueListener(this, &CBaseStringViewer::OnStringValueChanged)
{
    // m_string is still null here, so SetString skips the detaching and only attaches.
    SetString(string);
}

CBaseStringViewer::~CBaseStringViewer()
{
    m_string->GetValueChangedEventProvider().RemoveListener(m_valueListener);
}

Core::IEventProvider& CBaseStringViewer::GetValueChangedEventProvider()
{
    return m_valueChanged;
}

const char* CBaseStringViewer::GetValue() const
{
    return m_string->GetValue();
}

const Objects::IConstStringInfo& CBaseStringViewer::GetInfo() const
{
    // m_string points to a non-const object even in a const method; the cast picks the const
    // overload.
    return static_cast<const IConstCaptureString*>(m_string)->GetInfo();
}

Objects::IConstStringInfo& CBaseStringViewer::GetInfo()
{
    return m_string->GetInfo();
}

Core::IEventProvider& CBaseStringViewer::GetCaptureEventProvider()
{
    return m_captureStarted;
}

Core::IEventProvider& CBaseStringViewer::GetReleaseEventProvider()
{
    return m_captureReleased;
}

bool CBaseStringViewer::IsCaptured() const
{
    return m_captured;
}

void CBaseStringViewer::SetString(IConstCaptureString& string)
{
    Core::CCharString previousText;
    if (m_string)
    {
        m_string->GetValueChangedEventProvider().RemoveListener(m_valueListener);
        // Taken before m_string moves, for the comparison below; on the first call it stays empty,
        // so a non-empty text counts as a change.
        previousText = m_string->GetValue();
    }
    m_string = &string;
    m_string->GetValueChangedEventProvider().AddListener(m_valueListener);
    if (previousText != m_string->GetValue())
        m_valueChanged.Notify();
}

void CBaseStringViewer::OnStringValueChanged()
{
    m_valueChanged.Notify();
}

CStringViewer::CStringViewer(IConstCaptureString& string) : CBaseStringViewer(string) {}

CStringViewer::~CStringViewer() = default;

void CStringViewer::Connect(IConstCaptureString& string)
{
    SetString(string);
}

CStringControl::CStringControl(ICaptureString& string) : CBaseStringViewer(string), m_writableString(&string) {}

CStringControl::~CStringControl()
{
    // The user's hold ends with the widget; the string must not stay captured by nobody.
    if (m_captured)
        m_writableString->Release();
}

void CStringControl::SetValue(const char* text)
{
    m_writableString->SetValue(text);
}

void CStringControl::Capture()
{
    if (m_captured)
        return;
    // Set before the event, so that a listener sees IsCaptured as true and a nested Capture
    // returns at once.
    m_captured = true;
    m_captureStarted.Notify();
    m_writableString->Capture();
}

void CStringControl::Release()
{
    if (!m_captured)
        return;
    m_captured = false;
    m_captureReleased.Notify();
    m_writableString->Release();
}

void CStringControl::Connect(ICaptureString& string)
{
    // The hold moves with the control, so that every capture it made is released exactly once.
    if (m_captured && &string != m_writableString)
    {
        m_writableString->Release();
        string.Capture();
    }
    // Moved before SetString, whose value-changed event may lead a listener to call GetString.
    m_writableString = &string;
    SetString(string);
}

ICaptureString& CStringControl::GetString() const
{
    return *m_writableString;
}
} // namespace Orvak::DataModel::Controls
