#pragma once

#include <filesystem>
#include <string>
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
// ("NAME=VALUE") added to the test's own, each replacing the test's own of its name.
SHostRun RunHostProcess(const std::filesystem::path& home, std::vector<std::string> args,
                        const std::vector<std::string>& environment = {});

std::string ReadWholeFile(const std::filesystem::path& path);
} // namespace HostTest
