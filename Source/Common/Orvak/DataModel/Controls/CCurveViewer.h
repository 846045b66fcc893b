#pragma once

#include "Orvak/Core/CEventProvider.h"
#include "Orvak/Core/IUpdate.h"
#include "Orvak/Core/TCommand.h"
#include "Orvak/Core/TIConnect.h"
#include "Orvak/DataModel/Controls/CParamViewerConfig.h"
#include "Orvak/DataModel/Controls/ICurveViewer.h"

namespace Orvak::DataModel::Controls
{
// The viewer of the curve graph, grid, scales, XY graph and 3D curves: an x and a y configuration
// on the axis descriptions of the connected curve, which follow that curve whenever another one is
// connected.
//
// Changed fires on every value change of the curve and after every configuration change (then after
// config changed); zoom changed fires when either axis zooms. A connection fires config changed and
// changed once, when both axes have been re-mapped.
//
// The curve is not owned and must outlive the viewer, or be replaced before it dies. The
// destructor detaches from the curve and its axes, so nothing reaches the viewer once it is gone.
// Editor thread only.
class CCurveViewer : public virtual ICurveViewer,
                     public virtual Core::IUpdate,
                     public virtual Core::TIConnect<IConstCaptureCurve>
{
public:
    explicit CCurveViewer(IConstCaptureCurve& curve);
    CCurveViewer(const CCurveViewer&) = delete;
    CCurveViewer& operator=(const CCurveViewer&) = delete;
    ~CCurveViewer() override;

    Core::IEventProvider& GetCaptureEventProvider() override;
    Core::IEventProvider& GetReleaseEventProvider() override;
    // Whether the curve is captured, by anyone.
    [[nodiscard]] bool IsCaptured() const override;
    void SetDisplayFlag(bool flag) override;
    [[nodiscard]] bool GetDisplayFlag() const override;
    [[nodiscard]] const IParamViewerConfig& GetXConfig() const override;
    IParamViewerConfig& GetXConfig() override;
    [[nodiscard]] const IParamViewerConfig& GetYConfig() const override;
    IParamViewerConfig& GetYConfig() override;
    IConstCaptureCurve& GetCurve() override;
    [[nodiscard]] float GetYPosition(float xPosition, bool clamp) const override;
    void ResetStepsCount() override;
    Core::IEventProvider& GetChangedEventProvider() override;
    Core::IEventProvider& GetConfigChangedEventProvider() override;
    Core::IEventProvider& GetZoomChangedEventProvider() override;

    // Follows another curve: both axes take its axis descriptions.
    void Connect(IConstCaptureCurve& curve) override;
    // Fires changed.
    void Update() override;

private:
    void OnCaptureStarted();
    void OnCaptureReleased();
    void OnAxisConfigChanged();
    void OnAxisZoomChanged();
    void RemoveCurveListeners();

    IConstCaptureCurve* m_curve;
    CParamViewerConfig m_xConfig;
    CParamViewerConfig m_yConfig;
    Core::CEventProvider m_changed;
    Core::CEventProvider m_captureStarted;
    Core::CEventProvider m_captureReleased;
    Core::CEventProvider m_configChanged;
    Core::CEventProvider m_zoomChanged;
    Core::TCommand<Core::IUpdate> m_valueListener;
    Core::TCommand<CCurveViewer> m_captureListener;
    Core::TCommand<CCurveViewer> m_releaseListener;
    // Each on both axes.
    Core::TCommand<CCurveViewer> m_axisConfigListener;
    Core::TCommand<CCurveViewer> m_axisZoomListener;
    // While a connection re-maps the axes one by one, their config-changed events wait for all of them.
    bool m_connecting;
    bool m_displayFlag;
};
} // namespace Orvak::DataModel::Controls
