#pragma once

#include <string>
#include <string_view>

namespace Orvak::DataModel::Objects
{
class IConstParamInfo;
}

namespace Host
{
// The value as the parameter's own formatter prints it ("12% L", "Linear"); empty when it prints nothing.
[[nodiscard]] std::string ParamValueText(const Orvak::DataModel::Objects::IConstParamInfo& info, float value);

// The words of the two states of a switch or a button whose values print as the numbers 0 and 1: the
// editor and the manual name those states so, and a user types what they read.
inline constexpr const char* kSwitchStateWords[2] = {"Off", "On"};

// A value typed with the unit the help and the editor print after it ("+6.0 dB", "100 %", "100%"):
// the text before the unit, without the blanks between; the text as it is when it does not end in
// the unit (in any case) or the unit is empty.
[[nodiscard]] std::string_view WithoutUnit(std::string_view text, std::string_view unit);
} // namespace Host
