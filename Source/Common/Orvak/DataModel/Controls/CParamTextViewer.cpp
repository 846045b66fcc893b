/*
 * Turns a parameter's value into text and, for edit boxes, typed text back into a value. A change
 * of the value, the description, the formatter or the parameter itself ends in UpdateText, which
 * formats, compares with the stored text and notifies only on a difference. An edit runs the other
 * way: the text is parsed, clamped and set on the parameter, and then formatted again.
 */
#include "Orvak/DataModel/Controls/CParamTextViewer.h"

#include <cfloat>
#include <cmath>
#include <limits>
#include <utility>

namespace Orvak::DataModel::Controls
{
namespace
{
bool IsSteppedType(int type)
{
    return type == Objects::kParamTypeBoolean || type == Objects::kParamTypeInteger ||
           type == Objects::kParamTypeTrigger;
}

// A typed number beyond the float range becomes the infinity on its side, rather than an undefined
// conversion.
float ToFloat(double value)
{
    // NaN fails both comparisons and is converted as NaN; SetValue has already rejected it by
    // then.
    if (value > FLT_MAX)
        return std::numeric_limits<float>::infinity();
    if (value < -FLT_MAX)
        return -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}
} // namespace

CBaseParamTextViewer::CBaseParamTextViewer(IConstCaptureParam& param)
    : m_formatter("%.1f", false, "{text_value} {unit}"),
      m_param(nullptr),
      m_infoEvent(nullptr),
      m_valueListener(this, &Core::IUpdate::Update),
      m_captureListener(this, &CBaseParamTextViewer::OnCaptureStarted),
      m_releaseListener(this, &CBaseParamTextViewer::OnCaptureReleased),
      m_infoListener(this, &CBaseParamTextViewer::OnParamInfoChanged)
{
    // Set before the first text, so that it never shows in the wrong format.
    if (IsSteppedType(param.GetInfo().GetType()))
        m_formatter.SetFormat("%.0f");
    // Runs before the formatter is listened to, so nothing the formatter fires while it takes the
    // description reaches the viewer; the UpdateText at the end of SetParam makes the first text.
    SetParam(param);
    m_formatter.GetChangedEventProvider().AddListener(m_valueListener);
}

CBaseParamTextViewer::~CBaseParamTextViewer()
{
    m_formatter.GetChangedEventProvider().RemoveListener(m_valueListener);
    RemoveListeners();
}

Core::IEventProvider& CBaseParamTextViewer::GetValueChangedEventProvider()
{
    return m_textChanged;
}

const char* CBaseParamTextViewer::GetValue() const
{
    return m_text.GetString();
}

IConstCaptureParam& CBaseParamTextViewer::GetParam()
{
    return *m_param;
}

Core::IEventProvider& CBaseParamTextViewer::GetCaptureEventProvider()
{
    return m_captureStarted;
}

Core::IEventProvider& CBaseParamTextViewer::GetReleaseEventProvider()
{
    return m_captureReleased;
}

bool CBaseParamTextViewer::IsCaptured() const
{
    return m_param->IsCaptured();
}

void CBaseParamTextViewer::Update()
{
    UpdateText();
}

void CBaseParamTextViewer::SetParam(IConstCaptureParam& param)
{
    // Must come before the pointer changes, as the listeners are taken off the parameter m_param
    // still names. On the call from the constructor it is null and nothing is removed.
    RemoveListeners();
    m_param = &param;
    AddListeners();
    // The description goes in before the text is made, or the new value would be formatted with
    // the old one.
    m_formatter.SetParamInfo(param.GetInfo());
    UpdateText();
}

Objects::CParamDataToText& CBaseParamTextViewer::GetFormatter()
{
    return m_formatter;
}

void CBaseParamTextViewer::UpdateText()
{
    char* formatted = nullptr;
    m_formatter.GetText(m_param->GetValue(), &formatted);
    Core::CCharString text(formatted, true);
    if (text == m_text)
        return;
    // Stored before the event, so that a listener calling GetValue reads the new text.
    m_text = std::move(text);
    m_textChanged.Notify();
}

void CBaseParamTextViewer::OnCaptureStarted()
{
    m_captureStarted.Notify();
}

void CBaseParamTextViewer::OnCaptureReleased()
{
    m_captureReleased.Notify();
}

void CBaseParamTextViewer::OnParamInfoChanged()
{
    m_formatter.SetParamInfo(m_param->GetInfo());
    // Formats again whether or not the formatter fired a change of its own; a second pass with the
    // same result is silent.
    Update();
}

void CBaseParamTextViewer::AddListeners()
{
    m_param->GetValueChangedEventProvider().AddListener(m_valueListener);
    m_param->GetCaptureEventProvider().AddListener(m_captureListener);
    m_param->GetReleaseEventProvider().AddListener(m_releaseListener);
    m_infoEvent = &m_param->GetInfo().GetInfoChangedEventProvider();
    m_infoEvent->AddListener(m_infoListener);
}

void CBaseParamTextViewer::RemoveListeners()
{
    // Null only before the first SetParam. Afterwards m_param stays set while m_infoEvent is
    // cleared, so each call must be followed by AddListeners before the next one.
    if (!m_param)
        return;
    m_param->GetValueChangedEventProvider().RemoveListener(m_valueListener);
    m_param->GetCaptureEventProvider().RemoveListener(m_captureListener);
    m_param->GetReleaseEventProvider().RemoveListener(m_releaseListener);
    m_infoEvent->RemoveListener(m_infoListener);
    m_infoEvent = nullptr;
}

CParamTextViewer::CParamTextViewer(IConstCaptureParam& param) : CBaseParamTextViewer(param) {}

CParamTextViewer::~CParamTextViewer() = default;

void CParamTextViewer::Connect(IConstCaptureParam& param)
{
    SetParam(param);
}

CParamTextControl::CParamTextControl(ICaptureParam& param) : CBaseParamTextViewer(param), m_writableParam(&param) {}

CParamTextControl::~CParamTextControl() = default;

void CParamTextControl::Connect(ICaptureParam& param)
{
    // Moved together with the base class's pointer, and first, since text-changed listeners run
    // inside SetParam and may ask GetParam for the parameter.
    m_writableParam = &param;
    SetParam(param);
}

void CParamTextControl::Capture()
{
    m_writableParam->Capture();
}

void CParamTextControl::SetValue(const char* text)
{
    double number = 0.0;
    // NaN has to be refused here: it would fail both range comparisons below and reach the
    // parameter unclamped.
    const bool accepted = Core::CCharString::ParseDouble(text, number) > 0 && !std::isnan(number);
    // Storing the typed text makes the later comparison run against what the user sees. With "10.0
    // dB" shown and "abc" typed, the parameter keeps its value, yet Update finds a difference and
    // brings "10.0 dB" back.
    m_text = text;
    if (accepted)
    {
        const Objects::IConstParamInfo& info = m_writableParam->GetInfo();
        // Clamped in double, so that any typed magnitude converts to float soundly.
        if (number < info.GetMin())
            number = info.GetMin();
        if (number > info.GetMax())
            number = info.GetMax();
        m_writableParam->SetValue(ToFloat(number));
    }
    // Fired unconditionally, as Update stays silent when the stored text already equals the
    // formatted one.
    m_textChanged.Notify();
    Update();
}

void CParamTextControl::Release()
{
    m_writableParam->Release();
}

ICaptureParam& CParamTextControl::GetParam()
{
    return *m_writableParam;
}
} // namespace Orvak::DataModel::Controls
