#pragma once

#include "Orvak/DataModel/Objects/CCurveInfo.h"
#include "Orvak/DataModel/Objects/CHistoryRecorder.h"
#include "Orvak/DataModel/TICaptureObjectWrapper.h"
#include "Orvak/Math/CSweptValues.h"

namespace Orvak::DataModel::Objects
{
// A read-only curve of a parameter's recent past: x is the time in seconds relative to now, from
// minus the duration to 0, y the parameter's value at that moment.
//
// On every tick of its timer provider, while running and connected, it reads the parameter's value
// into its history (a ring of samples) at the time elapsed since construction, then fires
// value-changed. Between samples the curve interpolates linearly; before the oldest sample, and
// while fewer than two exist, it shows the parameter's default (see Math::CSweptValues). It never
// listens to the parameter, and is never captured.
//
// Everything runs in the timer provider's thread, which must be allowed to read the parameter (a
// model object of that thread, such as a timer proxy of an audio output). Nothing is locked.
//
// SetDuration (no value-changed event), SetRefreshTime, SetPaused and the tick are those of
// CHistoryRecorder.
class CCurveFromParamOverTime : public CHistoryRecorder,
                                public virtual TIConstCaptureObjectWrapper<const Math::IFunction&, IConstCurveInfo>
{
public:
    using ISource = TIConstCaptureObject<float, IConstParamInfo>;

    // Connected to source (none when null), sampling every 50 ms over 10 s (200 samples in a ring
    // of 256), running; the clock starts last. A null timer provider never ticks.
    CCurveFromParamOverTime(ISource* source, System::ITimerProvider* timerProvider);
    CCurveFromParamOverTime(const CCurveFromParamOverTime&) = delete;
    CCurveFromParamOverTime& operator=(const CCurveFromParamOverTime&) = delete;
    // Ends the timer registration first, so that no tick runs once destruction has begun.
    ~CCurveFromParamOverTime() override;

    // Forgets the parameter (the default becomes 0, no event); the samples stay, no new ones come.
    void Disconnect() override;
    [[nodiscard]] const CCurveInfo& GetInfo() const override;
    CCurveInfo& GetInfo() override;
    // The history.
    [[nodiscard]] const Math::IFunction& GetValue() const override;

    // Records this parameter from now on: the default becomes its description's default, and the
    // curve's y axis a copy of its description. Samples of the previous one stay until the ring
    // overwrites them. No value-changed event.
    void Connect(ISource& source);

private:
    [[nodiscard]] bool IsRecording() const override;
    void Record(float time) override;

    ISource* m_source;
    Math::CSweptValues m_history;
    CCurveInfo m_info;
};
} // namespace Orvak::DataModel::Objects
