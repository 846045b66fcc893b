#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Host
{
// The mark that starts the state file of a run through the bundle (HostStateFile.h).
inline constexpr std::string_view kBundleStateMark = "VLRHST01";
// Enough of a file's start to tell its kind.
inline constexpr size_t kFileStartBytes = 4096;

// What a file holds, told from its first bytes: a state of a run through the bundle, the XML "Preset"
// document of --direct (or of a preset file), a PNG picture, nothing at all, or something else.
enum class EFileKind
{
    Empty,
    BundleState,
    DirectState,
    Png,
    Other,
};
[[nodiscard]] EFileKind KindOfFileStart(std::string_view head);

// The first bytes of a regular file, at most kFileStartBytes; false with the reason when it cannot
// be read so.
bool ReadFileStart(const std::string& path, std::string& head, std::string& reason);
} // namespace Host
