#pragma once

#include <string>
#include <string_view>

namespace Host
{
// The root of the state document an instance keeps in its chunk and --direct keeps as its file.
inline constexpr const char* kStateDocumentRoot = "Preset";

// What of a state document keeps an instance with these counts (its inputs, the bypass among them,
// and its outputs) from applying it, in the plug-in's own words: its XML, its root or the first item
// the instance cannot read. Empty when the host finds nothing wrong with it.
[[nodiscard]] std::string FindStateDocumentDamage(std::string_view text, int inputCount, int outputCount);
} // namespace Host
