#pragma once

namespace Orvak::DataModel::Objects
{
class IConstParamInfo;
}

namespace Orvak::Audio::Plugin
{
// Values read from saved states and presets, and values a MIDI mapping computes, are brought within
// their parameter's range before they are stored, so that what is kept, shown and saved again is
// what the analyser works with.

// The value within the description's range, min and max taken in either order; NaN is returned as
// it is, for the caller to refuse.
[[nodiscard]] float ClampToParamRange(const DataModel::Objects::IConstParamInfo& info, float value);
} // namespace Orvak::Audio::Plugin
