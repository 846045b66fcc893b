#pragma once

#include "Orvak/Core/ICapture.h"
#include "Orvak/DataModel/Controls/IParamViewerConfig.h"
#include "Orvak/DataModel/Objects/IConstCurveInfo.h"
#include "Orvak/DataModel/TICaptureObject.h"

namespace Orvak::DataModel::Controls
{
using IConstCaptureCurve = TIConstCaptureObject<const Math::IFunction&, Objects::IConstCurveInfo>;

// A curve seen through one viewer configuration per axis, for the graph widgets. One event, changed,
// tells a widget to redraw, whether the curve or a mapping changed; config changed and zoom changed
// tell it to lay out its scales again. The capture state is the curve's.
class ICurveViewer : public virtual Core::IConstCapture
{
public:
    ~ICurveViewer() override = default;
    // A drawing choice of the widgets; a change fires config changed, then changed.
    virtual void SetDisplayFlag(bool flag) = 0;
    [[nodiscard]] virtual bool GetDisplayFlag() const = 0;
    [[nodiscard]] virtual const IParamViewerConfig& GetXConfig() const = 0;
    virtual IParamViewerConfig& GetXConfig() = 0;
    [[nodiscard]] virtual const IParamViewerConfig& GetYConfig() const = 0;
    virtual IParamViewerConfig& GetYConfig() = 0;
    virtual IConstCaptureCurve& GetCurve() = 0;
    // The y position of the curve at an x position, both through their axis mappings.
    [[nodiscard]] virtual float GetYPosition(float xPosition, bool clamp) const = 0;
    // Both axes back to their natural counts, x first.
    virtual void ResetStepsCount() = 0;
    virtual Core::IEventProvider& GetChangedEventProvider() = 0;
    virtual Core::IEventProvider& GetConfigChangedEventProvider() = 0;
    virtual Core::IEventProvider& GetZoomChangedEventProvider() = 0;
};
} // namespace Orvak::DataModel::Controls
