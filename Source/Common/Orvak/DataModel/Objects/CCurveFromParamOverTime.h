#pragma once

#include "Orvak/Core/CEventProvider.h"
#include "Orvak/Core/IRefreshTime.h"
#include "Orvak/Core/TCommand.h"
#include "Orvak/DataModel/Objects/CCurveInfo.h"
#include "Orvak/DataModel/TICaptureObjectWrapper.h"
#include "Orvak/Math/CSweptValues.h"
#include "Orvak/System/CPreciseCPUWatch.h"

namespace Orvak::System
{
class ITimerProvider;
}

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
class CCurveFromParamOverTime : public virtual TIConstCaptureObjectWrapper<const Math::IFunction&, IConstCurveInfo>,
                                public virtual Core::IRefreshTime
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
    // Samples every ms milliseconds (1 ms for anything below 2) and empties the history.
    void SetRefreshTime(int ms) override;
    // The period kept, in whole milliseconds.
    [[nodiscard]] int GetRefreshTime() const override;
    [[nodiscard]] const CCurveInfo& GetInfo() const override;
    CCurveInfo& GetInfo() override;
    // The history.
    [[nodiscard]] const Math::IFunction& GetValue() const override;
    Core::IEventProvider& GetValueChangedEventProvider() override;
    Core::IEventProvider& GetCaptureEventProvider() override;
    Core::IEventProvider& GetReleaseEventProvider() override;
    [[nodiscard]] bool IsCaptured() const override;

    // Records this parameter from now on: the default becomes its description's default, and the
    // curve's y axis a copy of its description. Samples of the previous one stay until the ring
    // overwrites them. No value-changed event.
    void Connect(ISource& source);
    // Keeps ms milliseconds of history (a negative length counts as 0): sizes and empties the
    // history and gives the x axis the range -ms/1000 to 0. No value-changed event.
    void SetDuration(int ms);
    // A paused curve takes no samples while its clock goes on, so resuming draws a straight segment
    // across the pause. No event.
    void SetPaused(bool paused);
    [[nodiscard]] bool IsPaused() const;
    // The tick: one sample, then value-changed.
    void OnTimer();

private:
    void ClearSource();

    ISource* m_source;
    System::ITimerProvider* m_timerProvider;
    Core::TCommand<CCurveFromParamOverTime> m_tickCommand;
    Core::CEventProvider m_valueChanged;
    Core::CEventProvider m_captureStarted;
    Core::CEventProvider m_captureReleased;
    Math::CSweptValues m_history;
    CCurveInfo m_info;
    float m_refreshPeriod;
    // The length stored in the history, in seconds.
    float m_duration;
    bool m_running;
    System::CPreciseCPUWatch m_clock;
};
} // namespace Orvak::DataModel::Objects
