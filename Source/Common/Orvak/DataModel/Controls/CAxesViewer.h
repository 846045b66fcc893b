#pragma once

#include "Orvak/Core/CEventProvider.h"
#include "Orvak/Core/ICapture.h"
#include "Orvak/Core/IUpdate.h"
#include "Orvak/Core/IValueChangedEventProvider.h"
#include "Orvak/Core/TCommand.h"
#include "Orvak/DataModel/Controls/CParamViewerConfig.h"

#include <initializer_list>
#include <memory>
#include <vector>

namespace Orvak::DataModel::Controls
{
// What the curve and surface viewers share: one viewer configuration per axis of the object they
// follow, the object's value and capture events passed on, and the changed, config changed and
// zoom changed events.
//
// Changed fires on every value change of the object and after every configuration change (then
// after config changed); zoom changed fires when an axis zooms. Following another object fires
// config changed and changed once, when every axis has been re-mapped.
//
// The object is not owned and must outlive the viewer, or be replaced before it dies. The
// destructor detaches from the object and the axes, so nothing reaches the viewer once it is gone.
// Built only as the base of those viewers. Editor thread only.
class CAxesViewer : public virtual Core::IConstCapture, public virtual Core::IUpdate
{
public:
    CAxesViewer(const CAxesViewer&) = delete;
    CAxesViewer& operator=(const CAxesViewer&) = delete;
    ~CAxesViewer() override;

    Core::IEventProvider& GetCaptureEventProvider() override;
    Core::IEventProvider& GetReleaseEventProvider() override;
    // Whether the object is captured, by anyone.
    [[nodiscard]] bool IsCaptured() const override;
    // Fires changed.
    void Update() override;

protected:
    using CAxes = std::initializer_list<Objects::IConstParamInfo*>;

    // One configuration on each description, in order; no object followed yet.
    explicit CAxesViewer(CAxes axes);

    // Listens to this object's value and capture events in place of the former one's, then
    // re-maps the axes onto the descriptions given, in order.
    void Follow(Core::IValueChangedEventProvider& value, Core::IConstCapture& capture, CAxes axes);
    [[nodiscard]] const CParamViewerConfig& Config(int axis) const;
    CParamViewerConfig& Config(int axis);
    // Every axis back to its natural count, in order.
    void ResetAxesStepsCount();
    // Config changed, then changed.
    void NotifyConfigChanged();

    Core::CEventProvider m_changed;
    Core::CEventProvider m_configChanged;
    Core::CEventProvider m_zoomChanged;

private:
    void OnCaptureStarted();
    void OnCaptureReleased();
    void OnAxisConfigChanged();
    void OnAxisZoomChanged();
    void RemoveObjectListeners();

    std::vector<std::unique_ptr<CParamViewerConfig>> m_axes;
    Core::IValueChangedEventProvider* m_value;
    Core::IConstCapture* m_capture;
    Core::CEventProvider m_captureStarted;
    Core::CEventProvider m_captureReleased;
    Core::TCommand<Core::IUpdate> m_valueListener;
    Core::TCommand<CAxesViewer> m_captureListener;
    Core::TCommand<CAxesViewer> m_releaseListener;
    // Each on every axis.
    Core::TCommand<CAxesViewer> m_axisConfigListener;
    Core::TCommand<CAxesViewer> m_axisZoomListener;
    // While a connection re-maps the axes one by one, their config-changed events wait for all of them.
    bool m_connecting;
};
} // namespace Orvak::DataModel::Controls
