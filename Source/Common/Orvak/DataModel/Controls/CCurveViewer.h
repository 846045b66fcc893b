#pragma once

#include "Orvak/Core/TIConnect.h"
#include "Orvak/DataModel/Controls/CAxesViewer.h"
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
class CCurveViewer : public CAxesViewer,
                     public virtual ICurveViewer,
                     public virtual Core::TIConnect<IConstCaptureCurve>
{
public:
    explicit CCurveViewer(IConstCaptureCurve& curve);
    CCurveViewer(const CCurveViewer&) = delete;
    CCurveViewer& operator=(const CCurveViewer&) = delete;
    ~CCurveViewer() override;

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

private:
    IConstCaptureCurve* m_curve;
    bool m_displayFlag;
};
} // namespace Orvak::DataModel::Controls
