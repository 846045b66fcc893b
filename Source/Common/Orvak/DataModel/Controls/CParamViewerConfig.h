#pragma once

#include "Orvak/Core/CEventProvider.h"
#include "Orvak/Core/TCommand.h"
#include "Orvak/DataModel/Controls/IParamViewerConfig.h"

namespace Orvak::DataModel::Controls
{
// The value-to-position conversion of a viewer or control, following its parameter description:
// every change of the description (range, type) recomputes the cached reciprocals and limits the
// steps count again, then fires config changed.
//
// Degenerate ranges give fixed results: with max = min every value maps to position 0 (before the
// response, reverse, steps and zoom) and every position to min; on a log scale with min = 0 every
// value maps to 0 and every position to min; a range whose max/min is negative gives NaN on a log
// scale, which a clamped conversion turns into 0.
//
// Neither the description nor the response functions are owned; the description must outlive the
// configuration or be replaced before it dies. Editor thread only.
class CParamViewerConfig : public virtual IParamViewerConfig
{
public:
    // Continuous (steps -1), not reversed, linear, zoom 1, offset 0, zoom positions on, linear
    // response; then SetParamInfo.
    explicit CParamViewerConfig(Objects::IConstParamInfo& info);
    CParamViewerConfig(const CParamViewerConfig&) = delete;
    CParamViewerConfig& operator=(const CParamViewerConfig&) = delete;
    // Stops listening to the description; the listeners of its own events are not deleted.
    ~CParamViewerConfig() override;

    // Fires reversed changed, then config changed, on a change only.
    void SetReversed(bool reversed) override;
    [[nodiscard]] bool IsReversed() const override;
    Core::IEventProvider& GetReversedChangedEventProvider() override;

    [[nodiscard]] const Objects::IConstParamInfo& GetParamInfo() const override;
    Objects::IConstParamInfo& GetParamInfo() override;
    // Fires config changed even when the pair stays the same.
    void SetResponseCurve(int code) override;
    void SetResponseFunctions(const Math::IFunction* response, const Math::IFunction* inverse) override;
    void SetLogScale(bool logScale) override;
    // Any value other than the stored zoom fires zoom changed and config changed, also when it ends
    // up stored as 1.
    void SetZoom(float zoom) override;
    [[nodiscard]] float GetZoom() const override;
    void SetZoomOffset(float offset) override;
    [[nodiscard]] float GetZoomOffset() const override;
    void SetZoomPositions(bool zoomPositions) override;
    [[nodiscard]] bool IsZoomPositions() const override;
    // LimitStepsCount, then config changed when the stored count changed.
    void SetStepsCount(int count) override;
    [[nodiscard]] int GetStepsCount() const override;
    [[nodiscard]] float GetVisibleStepsCount() const override;
    void ResetStepsCount() override;
    [[nodiscard]] float GetDefaultPosition(bool clamp) const override;
    [[nodiscard]] float GetRangeStartPosition(bool clamp) const override;
    [[nodiscard]] float GetRangeEndPosition(bool clamp) const override;
    [[nodiscard]] float ValueToPosition(float value, bool clamp) const override;
    [[nodiscard]] float PositionToValue(float position) const override;
    Core::IEventProvider& GetConfigChangedEventProvider() override;
    Core::IEventProvider& GetZoomChangedEventProvider() override;
    Core::IEventProvider& GetZoomOffsetChangedEventProvider() override;
    Core::IEventProvider& GetParamInfoChangedEventProvider() override;

    // Stores the count as the parameter's type allows, without an event: a type other than
    // continuous takes its natural count in place of a larger or negative one; then a stored 0
    // becomes 1 and any negative count -1.
    virtual void LimitStepsCount(int count);

    // Follows another description: moves the listener to it, recomputes, fires config changed and
    // then param info changed.
    void SetParamInfo(Objects::IConstParamInfo& info);
    // The positions of the description's type: 2 for a flag or a trigger, the integers of the range
    // for an integer, -1 (continuous) for any other type.
    [[nodiscard]] int GetNaturalStepsCount() const;

protected:
    // Limits the count again for the description's type and caches its range.
    void OnInfoChanged();

private:
    [[nodiscard]] float ValueToScale(float value) const;
    [[nodiscard]] float ScaleToValue(float x) const;
    [[nodiscard]] float ValueOfType(float value) const;

    int m_stepsCount;
    bool m_reversed;
    bool m_logScale;
    Objects::IConstParamInfo* m_info;
    Core::CEventProvider m_reversedChanged;
    Core::CEventProvider m_zoomChanged;
    Core::CEventProvider m_zoomOffsetChanged;
    Core::CEventProvider m_configChanged;
    Core::CEventProvider m_paramInfoChanged;
    const Math::IFunction* m_response;
    const Math::IFunction* m_inverseResponse;
    float m_zoom;
    float m_zoomOffset;
    // Cached from the description when it changes, so that a conversion costs a few products.
    float m_min;
    float m_max;
    float m_inverseRange;
    float m_inverseLogRatio;
    float m_ratio;
    // (zoom - 1)·offset, and 1/zoom.
    float m_zoomShift;
    float m_inverseZoom;
    Core::TCommand<CParamViewerConfig> m_infoListener;
    bool m_zoomPositions;
};
} // namespace Orvak::DataModel::Controls
