#include "Orvak/DataModel/Controls/CCurveViewer.h"

#include "Orvak/Math/IFunction.h"

namespace Orvak::DataModel::Controls
{
CCurveViewer::CCurveViewer(IConstCaptureCurve& curve)
    : m_curve(nullptr),
      m_xConfig(curve.GetInfo().GetXInfo()),
      m_yConfig(curve.GetInfo().GetYInfo()),
      m_valueListener(this, &Core::IUpdate::Update),
      m_captureListener(this, &CCurveViewer::OnCaptureStarted),
      m_releaseListener(this, &CCurveViewer::OnCaptureReleased),
      m_axisConfigListener(this, &CCurveViewer::OnAxisConfigChanged),
      m_axisZoomListener(this, &CCurveViewer::OnAxisZoomChanged),
      m_connecting(false),
      m_displayFlag(false)
{
    for (CParamViewerConfig* axis : {&m_xConfig, &m_yConfig})
    {
        axis->GetConfigChangedEventProvider().AddListener(m_axisConfigListener);
        axis->GetZoomChangedEventProvider().AddListener(m_axisZoomListener);
    }
    Connect(curve);
}

CCurveViewer::~CCurveViewer()
{
    RemoveCurveListeners();
    for (CParamViewerConfig* axis : {&m_xConfig, &m_yConfig})
    {
        axis->GetConfigChangedEventProvider().RemoveListener(m_axisConfigListener);
        axis->GetZoomChangedEventProvider().RemoveListener(m_axisZoomListener);
    }
}

Core::IEventProvider& CCurveViewer::GetCaptureEventProvider()
{
    return m_captureStarted;
}

Core::IEventProvider& CCurveViewer::GetReleaseEventProvider()
{
    return m_captureReleased;
}

bool CCurveViewer::IsCaptured() const
{
    return m_curve->IsCaptured();
}

void CCurveViewer::SetDisplayFlag(bool flag)
{
    if (flag == m_displayFlag)
        return;
    m_displayFlag = flag;
    m_configChanged.Notify();
    m_changed.Notify();
}

bool CCurveViewer::GetDisplayFlag() const
{
    return m_displayFlag;
}

const IParamViewerConfig& CCurveViewer::GetXConfig() const
{
    return m_xConfig;
}

IParamViewerConfig& CCurveViewer::GetXConfig()
{
    return m_xConfig;
}

const IParamViewerConfig& CCurveViewer::GetYConfig() const
{
    return m_yConfig;
}

IParamViewerConfig& CCurveViewer::GetYConfig()
{
    return m_yConfig;
}

IConstCaptureCurve& CCurveViewer::GetCurve()
{
    return *m_curve;
}

float CCurveViewer::GetYPosition(float xPosition, bool clamp) const
{
    const float x = m_xConfig.PositionToValue(xPosition);
    return m_yConfig.ValueToPosition(m_curve->GetValue().Evaluate(x), clamp);
}

void CCurveViewer::ResetStepsCount()
{
    m_xConfig.ResetStepsCount();
    m_yConfig.ResetStepsCount();
}

Core::IEventProvider& CCurveViewer::GetChangedEventProvider()
{
    return m_changed;
}

Core::IEventProvider& CCurveViewer::GetConfigChangedEventProvider()
{
    return m_configChanged;
}

Core::IEventProvider& CCurveViewer::GetZoomChangedEventProvider()
{
    return m_zoomChanged;
}

void CCurveViewer::Connect(IConstCaptureCurve& curve)
{
    RemoveCurveListeners();
    m_curve = &curve;
    m_curve->GetValueChangedEventProvider().AddListener(m_valueListener);
    m_curve->GetCaptureEventProvider().AddListener(m_captureListener);
    m_curve->GetReleaseEventProvider().AddListener(m_releaseListener);
    // A widget that redraws on changed must find both axes re-mapped, never one of them.
    m_connecting = true;
    m_xConfig.SetParamInfo(curve.GetInfo().GetXInfo());
    m_yConfig.SetParamInfo(curve.GetInfo().GetYInfo());
    m_connecting = false;
    m_configChanged.Notify();
    m_changed.Notify();
}

void CCurveViewer::Update()
{
    m_changed.Notify();
}

void CCurveViewer::OnCaptureStarted()
{
    m_captureStarted.Notify();
}

void CCurveViewer::OnCaptureReleased()
{
    m_captureReleased.Notify();
}

void CCurveViewer::OnAxisConfigChanged()
{
    if (m_connecting)
        return;
    m_configChanged.Notify();
    m_changed.Notify();
}

void CCurveViewer::OnAxisZoomChanged()
{
    m_zoomChanged.Notify();
}

void CCurveViewer::RemoveCurveListeners()
{
    if (!m_curve)
        return;
    m_curve->GetValueChangedEventProvider().RemoveListener(m_valueListener);
    m_curve->GetCaptureEventProvider().RemoveListener(m_captureListener);
    m_curve->GetReleaseEventProvider().RemoveListener(m_releaseListener);
}
} // namespace Orvak::DataModel::Controls
