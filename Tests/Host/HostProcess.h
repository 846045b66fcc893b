#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace HostTest
{
struct SHostRun
{
    int status = -1;
    std::string out;
    std::string err;
};

// The host program run as a user runs it, in a process of its own with stdin closed: its settings
// (HOME, XDG_CONFIG_HOME) under `home`, where its output and messages are kept too, with `environment`
// ("NAME=VALUE") added to the test's own, each replacing the test's own of its name. A run that is
// still going after `limit` (when one is given) is killed, its status left at -1.
SHostRun RunHostProcess(const std::filesystem::path& home, std::vector<std::string> args,
                        const std::vector<std::string>& environment = {}, std::chrono::seconds limit = {});

// The test's environment with the host's settings (HOME, XDG_CONFIG_HOME) under `home` and
// `environment` ("NAME=VALUE") added, each replacing the test's own of its name: RunHostProcess's.
std::vector<std::string> HostEnvironment(const std::filesystem::path& home,
                                         const std::vector<std::string>& environment = {});

// Starts the host program with `args` and only `variables` ("NAME=VALUE") in its environment, with the
// tests' sanitizer settings they lack, stdin closed and its output and messages written to `out` and
// `err`; its process id, or 0 when it could not start.
pid_t SpawnHostProcess(std::vector<std::string> args, std::vector<std::string> variables,
                       const std::filesystem::path& out, const std::filesystem::path& err);

std::string ReadWholeFile(const std::filesystem::path& path);

// The names in `folder` that a save left beside its file (a save writes a ".part" first).
std::vector<std::string> SaveLeftovers(const std::filesystem::path& folder);

// A 48 kHz stereo file of float samples, each frame's pair from the generator; false when it cannot
// be written.
bool WriteStereoWav(const std::filesystem::path& path, int frames,
                    const std::function<void(int frame, float& left, float& right)>& generator);

// A stereo tone louder on the left, half a second (at 48 kHz) unless `frames` says otherwise, written as
// "short-tone.wav" in `folder`; its path, or an empty one when it cannot be written. For runs whose
// editor pictures and rows are compared with each other, or whose audio must end soon: the editor then
// draws half a second of refreshes instead of the default signal's six.
std::string WriteShortTone(const std::filesystem::path& folder, int frames = 24000);

// A mono tone of `seconds`, at 8 kHz in 16 bits so that minutes of it stay small, written as
// "long-tone.wav" in `folder`; its path, or an empty one when it cannot be written. For runs that play
// the audio at its own pace and are ended by the test long before the audio would end, however slow
// the machine.
std::string WriteLongTone(const std::filesystem::path& folder, int seconds);

// A PNG file's width and height (its header chunk); zeros for anything else.
std::pair<int, int> PngSize(const std::string& png);
} // namespace HostTest
