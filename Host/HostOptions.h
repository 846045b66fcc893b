#pragma once

#include <cstdint>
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

// A MIDI control change sent to the instance's MIDI input once the audio reaches `seconds`.
struct CControlChangeSetting
{
    // 1 to 16, as musicians count them.
    int channel = 1;
    int controller = 0;
    int value = 0;
    double seconds = 0.0;
};

// A parameter of the skin's model as the command line sets it: its id and the number it takes.
struct CSkinParamSetting
{
    std::string id;
    double value = 0.0;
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
    // In command-line order; a later setting of a parameter wins. Resolved against the analyser's own
    // rows when a table was given to the parser; the texts as typed are kept in every case, for a
    // bundle's instance to resolve against its controls.
    std::vector<CParameterSetting> parameters;
    std::vector<std::string> parameterTexts;
    // The plug-in bundle's folder; empty: the bundle built beside the host. `direct` runs the analyser
    // through the plug-in's internals in this process instead.
    std::string bundle;
    bool direct = false;
    // In command-line order.
    std::vector<CControlChangeSetting> controlChanges;
    // The editor's changes before the audio, in this order: a factory preset's name or a preset file
    // (empty: none), the preset's own skin file (empty: none), then parameters of the skin's model.
    std::string preset;
    std::string skin;
    std::vector<CSkinParamSetting> skinParams;
    // With --window: the window stays open after the audio until the user closes it.
    bool hold = false;
    // With the editor on screen or pictured: its display passes are reported on stderr at the end.
    bool displayStats = false;
    // The validator's run instead of an analysis; the seed is drawn when none is given.
    bool validate = false;
    bool seedGiven = false;
    uint64_t seed = 0;

    // Whether the run changes the instance through its editor, which then opens for that.
    [[nodiscard]] bool ChangesEditor() const { return !preset.empty() || !skin.empty() || !skinParams.empty(); }
};

// Reads the arguments after the program name, the parameters as texts only:
//   [audio-file] --block N --refresh HZ --param NAME=VALUE (repeatable) --state-in FILE --state-out FILE
//   --csv --bundle DIR --direct --cc CH,CTL,VALUE[@SECONDS] (repeatable) --validate --seed N --help/-h
//   --preset NAME|FILE --skin FILE --skin-param ID=VALUE (repeatable) --hold
//   --display-stats
// An option's value follows it or is joined with "="; "--" ends the options. False with a message
// on an unknown option, a missing or invalid value, or a second file. It needs nothing of the
// analyser, so that the program answers a bad command line without loading it.
bool ParseHostCommandLine(const std::vector<std::string>& args, CHostOptions& options, std::string& error);
// The same, then each parameter resolved against the table's rows: false also for a parameter the
// table refuses. Without a table the parameters are kept as texts only.
bool ParseHostOptions(const std::vector<std::string>& args, const CParameterTable* parameters, CHostOptions& options,
                      std::string& error);
bool ParseHostOptions(const std::vector<std::string>& args, const CParameterTable& parameters, CHostOptions& options,
                      std::string& error);
} // namespace Host
