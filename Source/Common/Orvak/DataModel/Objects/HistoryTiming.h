#pragma once

#include "Orvak/DataModel/Objects/CParamInfo.h"

namespace Orvak::Core
{
class ICommand;
}

namespace Orvak::System
{
class CPreciseCPUWatch;
class ITimerProvider;
} // namespace Orvak::System

// The timing rules shared by the objects that record a value or a curve over time.

namespace Orvak::DataModel::Objects::HistoryTiming
{
// The sampling period kept for a requested one: below 2 ms it is 1 ms.
[[nodiscard]] float PeriodOf(int ms);

// The length in seconds of a history of ms milliseconds; a negative length is taken as 0.
[[nodiscard]] float SecondsOf(int ms);

// The number of samples a history of the given length holds at the given period:
// int(seconds·1000 / period). Counts beyond the int range become the largest int (the ring caps
// them anyway), so that a skin's duration cannot reach an undefined conversion.
[[nodiscard]] int PointsFor(float seconds, float periodMs);

// The same count as recomputed when the period changes: int(float(int(seconds·1000)) / period).
[[nodiscard]] int PointsForWholeMilliseconds(float seconds, float periodMs);

// The time axis of a history of that length: continuous, from -seconds to 0, default 0, named
// "time", unit "s", with the default formatter.
[[nodiscard]] CParamInfo TimeAxis(float seconds);

// The clock's reading in seconds, as a sample time.
[[nodiscard]] float SampleTime(const System::CPreciseCPUWatch& clock);

// Registers the recorder's tick with the provider every periodMs (truncated to whole milliseconds),
// in place of its former registration. Nothing without a provider.
void Schedule(System::ITimerProvider* provider, Core::ICommand& tick, float periodMs);

// Ends the tick's registration, leaving the command alive. Nothing without a provider.
void Unschedule(System::ITimerProvider* provider, Core::ICommand& tick);
} // namespace Orvak::DataModel::Objects::HistoryTiming
