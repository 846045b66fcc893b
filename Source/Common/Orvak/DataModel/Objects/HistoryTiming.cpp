#include "Orvak/DataModel/Objects/HistoryTiming.h"

#include "Orvak/System/CPreciseCPUWatch.h"
#include "Orvak/System/ITimerProvider.h"

#include <climits>

namespace Orvak::DataModel::Objects::HistoryTiming
{
namespace
{
// int(x) truncated toward zero, with NaN as 0 and the ends of the int range for what lies beyond.
int TruncateToInt(float x)
{
    if (!(x == x))
        return 0;
    if (x >= 2147483648.0f)
        return INT_MAX;
    if (x <= -2147483648.0f)
        return INT_MIN;
    return static_cast<int>(x);
}
} // namespace

float PeriodOf(int ms)
{
    return ms < 2 ? 1.0f : static_cast<float>(ms);
}

float SecondsOf(int ms)
{
    return ms < 0 ? 0.0f : static_cast<float>(ms * 0.001);
}

int PointsFor(float seconds, float periodMs)
{
    return TruncateToInt(seconds * 1000.0f / periodMs);
}

int PointsForWholeMilliseconds(float seconds, float periodMs)
{
    return TruncateToInt(static_cast<float>(TruncateToInt(seconds * 1000.0f)) / periodMs);
}

CParamInfo TimeAxis(float seconds)
{
    // A zero length gives +0 as the minimum, as an empty description's is.
    const float min = seconds > 0.0f ? -seconds : 0.0f;
    return CParamInfo(kParamTypeContinuous, min, 0.0f, 0.0f, "time", "s", "", nullptr, 1);
}

float SampleTime(const System::CPreciseCPUWatch& clock)
{
    return static_cast<float>(clock.GetElapsedMilliseconds() * 0.001);
}

void Schedule(System::ITimerProvider* provider, Core::ICommand& tick, float periodMs)
{
    if (provider == nullptr)
        return;
    // The tick is a member of its recorder, re-registered rather than replaced, so that a listener
    // may change the period from inside a tick without freeing the command that is running.
    Unschedule(provider, tick);
    provider->AddTimer(static_cast<int>(periodMs), &tick);
}

void Unschedule(System::ITimerProvider* provider, Core::ICommand& tick)
{
    if (provider == nullptr)
        return;
    Core::ICommand* registered = &tick;
    provider->RemoveTimer(registered, false);
}
} // namespace Orvak::DataModel::Objects::HistoryTiming
