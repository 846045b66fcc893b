#pragma once

#include "Orvak/Core/IEventProvider.h"
#include "Orvak/DataModel/IReverse.h"
#include "Orvak/DataModel/Objects/IParamInfo.h"
#include "Orvak/Math/IFunction.h"

namespace Orvak::DataModel::Controls
{
// The conversion between a parameter value and a normalised position from 0 to 1 (the angle of a
// knob, the travel of a slider, a point along a graph axis), through the parameter's range and type,
// a linear or logarithmic scale, a response curve, the reverse flag, a number of discrete positions
// and a zoom window. Every parameter viewer and control is one.
//
// The zoom window: a position p of the whole range shows at p·zoom - (zoom - 1)·offset, so with
// zoom 2 and offset 0.5 the middle half of the range fills the view.
class IParamViewerConfig : public virtual IReverse
{
public:
    ~IParamViewerConfig() override = default;

    // The description in use; not owned.
    [[nodiscard]] virtual const Objects::IConstParamInfo& GetParamInfo() const = 0;
    virtual Objects::IConstParamInfo& GetParamInfo() = 0;
    // The response pair of a response-curve code (6 linear).
    virtual void SetResponseCurve(int code) = 0;
    // The response (position to value) and its inverse (value to position), neither owned: they must
    // outlive the configuration or be replaced first. A null function stands for the identity.
    virtual void SetResponseFunctions(const Math::IFunction* response, const Math::IFunction* inverse) = 0;
    virtual void SetLogScale(bool logScale) = 0;
    // Values below 1 are taken as 1.
    virtual void SetZoom(float zoom) = 0;
    [[nodiscard]] virtual float GetZoom() const = 0;
    virtual void SetZoomOffset(float offset) = 0;
    [[nodiscard]] virtual float GetZoomOffset() const = 0;
    // On: the positions stay as counted and zoom with the view; off: the count in use grows with the
    // zoom so that the visible positions keep their spacing.
    virtual void SetZoomPositions(bool zoomPositions) = 0;
    [[nodiscard]] virtual bool IsZoomPositions() const = 0;
    // -1 for continuous; limited to what the parameter's type allows.
    virtual void SetStepsCount(int count) = 0;
    // The number of positions over the whole range in use, negative when continuous.
    [[nodiscard]] virtual int GetStepsCount() const = 0;
    // The positions inside the zoomed window; -1 when continuous.
    [[nodiscard]] virtual float GetVisibleStepsCount() const = 0;
    // Back to the count of the parameter's type (2 for a flag, the integers of the range, or
    // continuous).
    virtual void ResetStepsCount() = 0;
    [[nodiscard]] virtual float GetDefaultPosition(bool clamp) const = 0;
    // The position of the minimum (of the maximum when reversed).
    [[nodiscard]] virtual float GetRangeStartPosition(bool clamp) const = 0;
    // The position of the maximum (of the minimum when reversed).
    [[nodiscard]] virtual float GetRangeEndPosition(bool clamp) const = 0;
    // With clamp the position is kept within [0, 1], and a value without a position gives 0.
    [[nodiscard]] virtual float ValueToPosition(float value, bool clamp) const = 0;
    [[nodiscard]] virtual float PositionToValue(float position) const = 0;
    // Fired after any setting or the description changed.
    virtual Core::IEventProvider& GetConfigChangedEventProvider() = 0;
    virtual Core::IEventProvider& GetZoomChangedEventProvider() = 0;
    virtual Core::IEventProvider& GetZoomOffsetChangedEventProvider() = 0;
    // Fired after another description was set.
    virtual Core::IEventProvider& GetParamInfoChangedEventProvider() = 0;
};
} // namespace Orvak::DataModel::Controls
