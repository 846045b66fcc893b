#include "Orvak/DataModel/Controls/CParamViewer.h"

#include <climits>

namespace Orvak::DataModel::Controls
{
namespace
{
bool IsTwoStateType(int type)
{
    return type == Objects::kParamTypeBoolean || type == Objects::kParamTypeTrigger;
}

// (count - 1)·ratio + 1 in 64 bits, so that large ranges cannot overflow.
long long FineCount(int count, int ratio)
{
    return static_cast<long long>(count - 1) * ratio + 1;
}
} // namespace

CBaseParamViewer::CBaseParamViewer(IConstCaptureParam& param)
    : CParamViewerConfig(param.GetInfo()),
      m_captured(false),
      m_position(0.0f),
      m_param(nullptr),
      m_valueListener(this, &Core::IUpdate::Update),
      m_captureListener(&m_paramCapture, &Core::CCapture::Capture),
      m_releaseListener(&m_paramCapture, &Core::CCapture::Release),
      m_configListener(this, &CBaseParamViewer::UpdatePosition)
{
    GetConfigChangedEventProvider().AddListener(m_configListener);
    SetParam(param);
}

CBaseParamViewer::~CBaseParamViewer()
{
    RemoveParamListeners();
    GetConfigChangedEventProvider().RemoveListener(m_configListener);
}

Core::IEventProvider& CBaseParamViewer::GetPositionChangedEventProvider()
{
    return m_positionChanged;
}

IConstCaptureParam& CBaseParamViewer::GetParam()
{
    return *m_param;
}

float CBaseParamViewer::GetPosition() const
{
    return m_position;
}

Core::ICapture& CBaseParamViewer::GetParamCapture()
{
    return m_paramCapture;
}

void CBaseParamViewer::Update()
{
    UpdatePosition();
}

Core::IEventProvider& CBaseParamViewer::GetCaptureEventProvider()
{
    return m_captureStarted;
}

Core::IEventProvider& CBaseParamViewer::GetReleaseEventProvider()
{
    return m_captureReleased;
}

bool CBaseParamViewer::IsCaptured() const
{
    return m_captured;
}

void CBaseParamViewer::UpdatePosition()
{
    const float position = ValueToPosition(m_param->GetValue(), true);
    if (position == m_position)
        return;
    m_position = position;
    m_positionChanged.Notify();
}

void CBaseParamViewer::SetParam(IConstCaptureParam& param)
{
    RemoveParamListeners();
    m_param = &param;
    m_param->GetValueChangedEventProvider().AddListener(m_valueListener);
    m_param->GetCaptureEventProvider().AddListener(m_captureListener);
    m_param->GetReleaseEventProvider().AddListener(m_releaseListener);
    // The mirror shows the state of the parameter followed now, not of the one before.
    if (m_param->IsCaptured())
        m_paramCapture.Capture();
    else
        m_paramCapture.Release();
    SetParamInfo(param.GetInfo());
    UpdatePosition();
}

void CBaseParamViewer::RemoveParamListeners()
{
    if (!m_param)
        return;
    m_param->GetValueChangedEventProvider().RemoveListener(m_valueListener);
    m_param->GetCaptureEventProvider().RemoveListener(m_captureListener);
    m_param->GetReleaseEventProvider().RemoveListener(m_releaseListener);
}

CParamViewer::CParamViewer(IConstCaptureParam& param) : CBaseParamViewer(param) {}

CParamViewer::~CParamViewer() = default;

void CParamViewer::Connect(IConstCaptureParam& param)
{
    SetParam(param);
}

CParamControl::CParamControl(ICaptureParam& param)
    : CBaseParamViewer(param),
      m_enabled(true),
      m_writableParam(&param),
      m_keyStepFactor(5.0f),
      m_fineRatio(10),
      m_fineMode(false)
{
}

CParamControl::~CParamControl()
{
    // Detached first: the release below must not reach the mirror's listeners, which may belong to
    // a widget already half destroyed.
    RemoveParamListeners();
    // The user's hold ends with the widget; the parameter must not stay captured by nobody.
    if (m_captured)
        m_writableParam->Release();
}

void CParamControl::SetEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    m_enabledChanged.Notify();
}

bool CParamControl::IsEnabled() const
{
    return m_enabled;
}

Core::IEventProvider& CParamControl::GetEnabledChangedEventProvider()
{
    return m_enabledChanged;
}

void CParamControl::Connect(ICaptureParam& param)
{
    // Fine mode is weighed again against the new parameter.
    const bool fineMode = m_fineMode;
    SetFineMode(false);
    ICaptureParam* const previous = m_writableParam;
    const bool moveHold = m_captured && &param != previous;
    if (moveHold)
        previous->Release();
    m_writableParam = &param;
    SetParam(param);
    if (moveHold)
        param.Capture();
    SetFineMode(fineMode);
}

void CParamControl::Capture()
{
    if (m_captured)
        return;
    m_captured = true;
    m_captureStarted.Notify();
    m_writableParam->Capture();
}

void CParamControl::SetPosition(float position)
{
    if (!m_enabled)
        return;
    if (position > 1.0f)
        position = 1.0f;
    if (!(position >= 0.0f))
        position = 0.0f;
    m_writableParam->SetValue(PositionToValue(position));
}

void CParamControl::ResetToDefault()
{
    if (!m_enabled)
        return;
    m_writableParam->SetValue(m_writableParam->GetInfo().GetDefault());
}

void CParamControl::Release()
{
    if (!m_captured)
        return;
    m_captured = false;
    m_captureReleased.Notify();
    m_writableParam->Release();
}

ICaptureParam& CParamControl::GetParam()
{
    return *m_writableParam;
}

float CParamControl::GetKeyStepFactor() const
{
    return m_keyStepFactor;
}

void CParamControl::SetFineMode(bool fineMode)
{
    if (fineMode == m_fineMode)
        return;
    const int count = CParamViewerConfig::GetStepsCount();
    if (!fineMode || count < 0)
    {
        // Off gives back the count fine mode started from, without an event, as the position shown
        // is still right; on a continuous mapping the mode is only a flag.
        m_fineMode = fineMode;
        return;
    }
    const long long fineCount = FineCount(count, m_fineRatio);
    const int type = GetParamInfo().GetType();
    long long limit = INT_MAX;
    if (IsTwoStateType(type))
        limit = GetNaturalStepsCount();
    else if (type == Objects::kParamTypeInteger)
        limit = FineCount(GetNaturalStepsCount(), m_fineRatio);
    if (fineCount > limit || fineCount > INT_MAX)
        return;
    m_fineMode = true;
    if (fineCount != count)
        NotifyConfigChanged();
}

bool CParamControl::IsFineMode() const
{
    return m_fineMode;
}

void CParamControl::SetFineRatio(int ratio)
{
    if (ratio < 1)
        ratio = 1;
    if (ratio == m_fineRatio)
        return;
    if (!m_fineMode)
    {
        m_fineRatio = ratio;
        return;
    }
    SetFineMode(false);
    m_fineRatio = ratio;
    SetFineMode(true);
}

int CParamControl::GetFineRatio() const
{
    return m_fineRatio;
}

void CParamControl::CaptureParamMirror()
{
    m_paramCapture.Capture();
}

void CParamControl::CaptureParamMirrorAlt()
{
    m_paramCapture.Capture();
}

int CParamControl::GetStepsCount() const
{
    const int count = CParamViewerConfig::GetStepsCount();
    if (!HasFinePositions() || count < 1)
        return count;
    const long long fineCount = FineCount(count, m_fineRatio);
    return fineCount > INT_MAX ? INT_MAX : static_cast<int>(fineCount);
}

bool CParamControl::HasFinePositions() const
{
    // A description that turned into a flag while fine mode was on keeps its two positions.
    return m_fineMode && !IsTwoStateType(GetParamInfo().GetType());
}

void CParamControl::NotifyConfigChanged()
{
    // The configuration's events are plain event providers; should one ever not be, the position at
    // least follows the new count.
    if (const auto* notify = dynamic_cast<const Core::INotify*>(&GetConfigChangedEventProvider()))
        notify->Notify();
    else
        UpdatePosition();
}
} // namespace Orvak::DataModel::Controls
