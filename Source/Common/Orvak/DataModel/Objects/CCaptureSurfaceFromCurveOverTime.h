#pragma once

#include "Orvak/DataModel/Objects/CHistoryRecorder.h"
#include "Orvak/DataModel/Objects/CSurfaceInfo.h"
#include "Orvak/DataModel/Objects/IConstCurveInfo.h"
#include "Orvak/DataModel/TICaptureObjectWrapper.h"
#include "Orvak/Math/CSweptCurvesFunction.h"

namespace Orvak::DataModel::Objects
{
// A read-only surface of a curve's recent past, for spectrogram-like pictures: x is the time in
// seconds relative to now, from minus the duration to 0, y the curve's x, and the value the curve's
// value at that moment.
//
// On every tick of its timer provider, while running and connected, it stores a clone of the
// curve's current function at the time elapsed since construction, then fires value-changed.
// Between samples the surface interpolates linearly in time; before the oldest curve, and while
// fewer than two exist, it shows a constant at the curve's y-axis default (see
// Math::CSweptCurvesFunction). It never listens to the curve, and is never captured.
//
// Everything runs in the timer provider's thread, which must be allowed to read the curve. Nothing
// is locked.
//
// SetDuration (which then fires value-changed), SetRefreshTime, SetPaused and the tick are those of
// CHistoryRecorder.
class CCaptureSurfaceFromCurveOverTime
    : public CHistoryRecorder,
      public virtual TIConstCaptureObjectWrapper<const Math::IBinaryFunction&, IConstSurfaceInfo>
{
public:
    using ISource = TIConstCaptureObject<const Math::IFunction&, IConstCurveInfo>;

    // Connected to source (none when null), sampling every 100 ms over 10 s (100 curves in a ring
    // of 128), running; the clock starts last. A null timer provider never ticks.
    CCaptureSurfaceFromCurveOverTime(ISource* source, System::ITimerProvider* timerProvider);
    CCaptureSurfaceFromCurveOverTime(const CCaptureSurfaceFromCurveOverTime&) = delete;
    CCaptureSurfaceFromCurveOverTime& operator=(const CCaptureSurfaceFromCurveOverTime&) = delete;
    // Ends the timer registration first, so that no tick runs once destruction has begun, then
    // disconnects, which notifies.
    ~CCaptureSurfaceFromCurveOverTime() override;

    // Forgets the curve (the default becomes a constant 0) and fires value-changed; the stored
    // curves stay, no new ones come.
    void Disconnect() override;
    [[nodiscard]] const CSurfaceInfo& GetInfo() const override;
    CSurfaceInfo& GetInfo() override;
    // The history.
    [[nodiscard]] const Math::IBinaryFunction& GetValue() const override;

    // Records this curve from now on, after a Disconnect (which notifies): the default becomes a
    // constant at its y-axis default, the surface's y axis a copy of its x axis and the z axis a copy
    // of its y axis. Curves of the previous source stay until the ring overwrites them.
    void Connect(ISource& source);

private:
    [[nodiscard]] bool IsRecording() const override;
    void Record(float time) override;
    void OnDurationChanged() override;

    ISource* m_source;
    Math::CSweptCurvesFunction m_history;
    CSurfaceInfo m_info;
};
} // namespace Orvak::DataModel::Objects
