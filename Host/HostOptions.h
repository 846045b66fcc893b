#pragma once

#include <string>
#include <vector>

namespace Host
{
class CParameterTable;

// An input parameter's value as the command line sets it.
struct CParameterSetting
{
    int index = 0;
    float value = 0.0f;
};

// What a run of the host does, from its command line.
struct CHostOptions
{
    static constexpr int kDefaultBlockSize = 512;
    static constexpr int kMaxBlockSize = 65536;
    static constexpr double kDefaultRefreshRate = 30.0;

    // Empty: the generated signal.
    std::string audioFile;
    int blockSize = kDefaultBlockSize;
    // Output rows per second of audio.
    double refreshRate = kDefaultRefreshRate;
    bool csv = false;
    // Empty: none. The state is read before the run and written after it.
    std::string stateIn;
    std::string stateOut;
    bool help = false;
    // In command-line order; a later setting of a parameter wins.
    std::vector<CParameterSetting> parameters;
};

// Reads the arguments after the program name:
//   [audio-file] --block N --refresh HZ --param NAME=VALUE (repeatable) --state-in FILE --state-out FILE
//   --csv --help/-h
// An option's value follows it or is joined with "="; "--" ends the options. False with a message
// on an unknown option, a missing or invalid value, a parameter the table refuses, or a second file.
bool ParseHostOptions(const std::vector<std::string>& args, const CParameterTable& parameters, CHostOptions& options,
                      std::string& error);
} // namespace Host
