/*
 * Relays the events of a followed object and of the per-axis configurations to the viewer's own
 * listeners. The constructor builds the axes and listens to them for the viewer's whole life,
 * while Follow swaps the object listened to and re-maps those same axes. A flag holds back the
 * axes' config events during the re-mapping, and Follow then sends a single notification for all
 * of them.
 */
#include "Orvak/DataModel/Controls/CAxesViewer.h"

namespace Orvak::DataModel::Controls
{
// The value listener calls Update through its interface, so an override in a derived viewer runs
// on value changes.
CAxesViewer::CAxesViewer(CAxes axes)
    : m_value(nullptr),
      m_capture(nullptr),
      m_valueListener(this, &Core::IUpdate::Update),
      m_captureListener(this, &CAxesViewer::OnCaptureStarted),
      m_releaseListener(this, &CAxesViewer::OnCaptureReleased),
      m_axisConfigListener(this, &CAxesViewer::OnAxisConfigChanged),
      m_axisZoomListener(this, &CAxesViewer::OnAxisZoomChanged),
      m_connecting(false)
{
    m_axes.reserve(axes.size());
    for (Objects::IConstParamInfo* info : axes)
    {
        m_axes.push_back(std::make_unique<CParamViewerConfig>(*info));
        m_axes.back()->GetConfigChangedEventProvider().AddListener(m_axisConfigListener);
        m_axes.back()->GetZoomChangedEventProvider().AddListener(m_axisZoomListener);
    }
}

CAxesViewer::~CAxesViewer()
{
    RemoveObjectListeners();
    for (const auto& axis : m_axes)
    {
        axis->GetConfigChangedEventProvider().RemoveListener(m_axisConfigListener);
        axis->GetZoomChangedEventProvider().RemoveListener(m_axisZoomListener);
    }
}

Core::IEventProvider& CAxesViewer::GetCaptureEventProvider()
{
    return m_captureStarted;
}

Core::IEventProvider& CAxesViewer::GetReleaseEventProvider()
{
    return m_captureReleased;
}

bool CAxesViewer::IsCaptured() const
{
    // Needs an earlier call to Follow, as the capture pointer is null until then.
    return m_capture->IsCaptured();
}

void CAxesViewer::Update()
{
    m_changed.Notify();
}

void CAxesViewer::Follow(Core::IValueChangedEventProvider& value, Core::IConstCapture& capture, CAxes axes)
{
    // Must come before the pointers are replaced, since it detaches from the object they still
    // point to.
    RemoveObjectListeners();
    m_value = &value;
    m_capture = &capture;
    m_value->GetValueChangedEventProvider().AddListener(m_valueListener);
    m_capture->GetCaptureEventProvider().AddListener(m_captureListener);
    m_capture->GetReleaseEventProvider().AddListener(m_releaseListener);
    // A widget that redraws on changed must find every axis re-mapped, never some of them.
    m_connecting = true;
    // Descriptions beyond the number of axes are ignored, and axes beyond the descriptions keep
    // their former one: with three axes and two descriptions, the third stays as it was.
    size_t index = 0;
    for (Objects::IConstParamInfo* info : axes)
        if (index < m_axes.size())
            m_axes[index++]->SetParamInfo(*info);
    // Cleared before notifying, so that an axis changed by a listener in response is reported
    // again.
    m_connecting = false;
    NotifyConfigChanged();
}

const CParamViewerConfig& CAxesViewer::Config(int axis) const
{
    return *m_axes[static_cast<size_t>(axis)];
}

CParamViewerConfig& CAxesViewer::Config(int axis)
{
    return *m_axes[static_cast<size_t>(axis)];
}

void CAxesViewer::ResetAxesStepsCount()
{
    for (const auto& axis : m_axes)
        axis->ResetStepsCount();
}

void CAxesViewer::NotifyConfigChanged()
{
    m_configChanged.Notify();
    m_changed.Notify();
}

void CAxesViewer::OnCaptureStarted()
{
    m_captureStarted.Notify();
}

void CAxesViewer::OnCaptureReleased()
{
    m_captureReleased.Notify();
}

void CAxesViewer::OnAxisConfigChanged()
{
    if (!m_connecting)
        NotifyConfigChanged();
}

void CAxesViewer::OnAxisZoomChanged()
{
    // Unlike a config change, a zoom does not fire changed, and it is not held back while Follow
    // re-maps the axes.
    m_zoomChanged.Notify();
}

void CAxesViewer::RemoveObjectListeners()
{
    // Both pointers are set together in Follow, so one check covers the two. They are not reset
    // here.
    if (m_value == nullptr)
        return;
    m_value->GetValueChangedEventProvider().RemoveListener(m_valueListener);
    m_capture->GetCaptureEventProvider().RemoveListener(m_captureListener);
    m_capture->GetReleaseEventProvider().RemoveListener(m_releaseListener);
}
} // namespace Orvak::DataModel::Controls
