#include "Orvak/DataModel/Controls/CSurfaceViewer.h"

#include "Orvak/Math/IBinaryFunction.h"

namespace Orvak::DataModel::Controls
{
CSurfaceViewer::CSurfaceViewer(IConstCaptureSurface& surface)
    : m_surface(nullptr),
      m_xConfig(surface.GetInfo().GetXInfo()),
      m_yConfig(surface.GetInfo().GetYInfo()),
      m_zConfig(surface.GetInfo().GetZInfo()),
      m_valueListener(this, &Core::IUpdate::Update),
      m_captureListener(this, &CSurfaceViewer::OnCaptureStarted),
      m_releaseListener(this, &CSurfaceViewer::OnCaptureReleased),
      m_axisConfigListener(this, &CSurfaceViewer::OnAxisConfigChanged),
      m_axisZoomListener(this, &CSurfaceViewer::OnAxisZoomChanged),
      m_connecting(false)
{
    for (CParamViewerConfig* axis : {&m_xConfig, &m_yConfig, &m_zConfig})
    {
        axis->GetConfigChangedEventProvider().AddListener(m_axisConfigListener);
        axis->GetZoomChangedEventProvider().AddListener(m_axisZoomListener);
    }
    SetSurface(surface);
}

CSurfaceViewer::~CSurfaceViewer()
{
    RemoveSurfaceListeners();
    for (CParamViewerConfig* axis : {&m_xConfig, &m_yConfig, &m_zConfig})
    {
        axis->GetConfigChangedEventProvider().RemoveListener(m_axisConfigListener);
        axis->GetZoomChangedEventProvider().RemoveListener(m_axisZoomListener);
    }
}

Core::IEventProvider& CSurfaceViewer::GetCaptureEventProvider()
{
    return m_captureStarted;
}

Core::IEventProvider& CSurfaceViewer::GetReleaseEventProvider()
{
    return m_captureReleased;
}

bool CSurfaceViewer::IsCaptured() const
{
    return m_surface->IsCaptured();
}

const IParamViewerConfig& CSurfaceViewer::GetXConfig() const
{
    return m_xConfig;
}

IParamViewerConfig& CSurfaceViewer::GetXConfig()
{
    return m_xConfig;
}

const IParamViewerConfig& CSurfaceViewer::GetYConfig() const
{
    return m_yConfig;
}

IParamViewerConfig& CSurfaceViewer::GetYConfig()
{
    return m_yConfig;
}

const IParamViewerConfig& CSurfaceViewer::GetZConfig() const
{
    return m_zConfig;
}

IParamViewerConfig& CSurfaceViewer::GetZConfig()
{
    return m_zConfig;
}

float CSurfaceViewer::GetZPosition(float xPosition, float yPosition, bool clamp) const
{
    const float x = m_xConfig.PositionToValue(xPosition);
    const float y = m_yConfig.PositionToValue(yPosition);
    return m_zConfig.ValueToPosition(m_surface->GetValue().Evaluate(x, y), clamp);
}

void CSurfaceViewer::ResetStepsCount()
{
    m_xConfig.ResetStepsCount();
    m_yConfig.ResetStepsCount();
    m_zConfig.ResetStepsCount();
}

Core::IEventProvider& CSurfaceViewer::GetChangedEventProvider()
{
    return m_changed;
}

Core::IEventProvider& CSurfaceViewer::GetConfigChangedEventProvider()
{
    return m_configChanged;
}

Core::IEventProvider& CSurfaceViewer::GetZoomChangedEventProvider()
{
    return m_zoomChanged;
}

IConstCaptureSurface& CSurfaceViewer::GetSurface()
{
    return *m_surface;
}

void CSurfaceViewer::Connect(IConstCaptureSurface& surface)
{
    SetSurface(surface);
}

void CSurfaceViewer::Update()
{
    m_changed.Notify();
}

void CSurfaceViewer::SetSurface(IConstCaptureSurface& surface)
{
    RemoveSurfaceListeners();
    m_surface = &surface;
    m_surface->GetValueChangedEventProvider().AddListener(m_valueListener);
    m_surface->GetCaptureEventProvider().AddListener(m_captureListener);
    m_surface->GetReleaseEventProvider().AddListener(m_releaseListener);
    // A widget that redraws on changed must find all three axes re-mapped, never some of them.
    m_connecting = true;
    m_xConfig.SetParamInfo(surface.GetInfo().GetXInfo());
    m_yConfig.SetParamInfo(surface.GetInfo().GetYInfo());
    m_zConfig.SetParamInfo(surface.GetInfo().GetZInfo());
    m_connecting = false;
    m_configChanged.Notify();
    m_changed.Notify();
}

void CSurfaceViewer::OnCaptureStarted()
{
    m_captureStarted.Notify();
}

void CSurfaceViewer::OnCaptureReleased()
{
    m_captureReleased.Notify();
}

void CSurfaceViewer::OnAxisConfigChanged()
{
    if (m_connecting)
        return;
    m_configChanged.Notify();
    m_changed.Notify();
}

void CSurfaceViewer::OnAxisZoomChanged()
{
    m_zoomChanged.Notify();
}

void CSurfaceViewer::RemoveSurfaceListeners()
{
    if (!m_surface)
        return;
    m_surface->GetValueChangedEventProvider().RemoveListener(m_valueListener);
    m_surface->GetCaptureEventProvider().RemoveListener(m_captureListener);
    m_surface->GetReleaseEventProvider().RemoveListener(m_releaseListener);
}
} // namespace Orvak::DataModel::Controls
