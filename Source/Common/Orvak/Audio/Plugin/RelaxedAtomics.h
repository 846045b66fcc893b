#pragma once

#include <atomic>

namespace Orvak::Audio::Plugin
{
// The order of the plug-in records' fields that the audio thread reads while others write them: each
// value is read whole, and no other memory is ordered by it.
inline constexpr std::memory_order kRelaxed = std::memory_order_relaxed;
} // namespace Orvak::Audio::Plugin
