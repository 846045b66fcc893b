/*
 * Turns the command-line arguments into a CHostOptions and stops at the first one it cannot
 * accept, with a message in error. ParseHostCommandLine walks the arguments once through a
 * CArguments cursor, which the value-taking branches advance again when a value stands apart from
 * its option. Those values then pass through CSingleValues unless the option may be repeated, and
 * the numeric ones through small parsers that accept a text only when all of it is consumed. Only
 * text is judged here: no file or folder is opened, and --param texts are stored unparsed.
 */
#include "Host/HostOptions.h"

#include "Host/HostText.h"

#include <charconv>
#include <cmath>
#include <utility>
#include <vector>

namespace Host
{
namespace
{
// from_chars skips no blanks and takes no leading plus, and the test against end refuses trailing
// text. "256x" therefore fails, though value has been set to 256 by then; a number too large for
// an int fails and leaves value untouched.
bool ParseInt(const std::string& text, int& value)
{
    const char* end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, value);
    return !text.empty() && error == std::errc() && last == end;
}

// Reads a decimal point whatever the locale is. "inf" and "nan" parse as well, so the callers test
// std::isfinite themselves.
bool ParseDouble(const std::string& text, double& value)
{
    const char* end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, value);
    return !text.empty() && error == std::errc() && last == end;
}

// With an unsigned target from_chars takes no minus sign, so "-1" is refused instead of wrapping
// round to the largest seed.
bool ParseSeed(const std::string& text, uint64_t& value)
{
    const char* end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, value);
    return !text.empty() && error == std::errc() && last == end;
}

// The range is tested after the number is stored: on false, value may hold a number outside low to
// high.
bool ParseWhole(const std::string& text, int low, int high, int& value)
{
    return ParseInt(text, value) && value >= low && value <= high;
}

// "CH,CTL,VALUE" with an optional "@SECONDS".
bool ParseControlChange(const std::string& text, CControlChangeSetting& change)
{
    const size_t at = text.find('@');
    const std::string fields = text.substr(0, at);
    if (at != std::string::npos)
    {
        // The finite test must stand beside the sign test, because a NaN compares false with 0 and
        // would pass that one alone.
        if (!ParseDouble(text.substr(at + 1), change.seconds) || !std::isfinite(change.seconds) ||
            change.seconds < 0.0)
            return false;
    }
    // Exactly two commas are required. A missing first comma is passed on as npos in second, so
    // that one test covers both missing commas.
    const size_t first = fields.find(',');
    const size_t second = first == std::string::npos ? first : fields.find(',', first + 1);
    if (second == std::string::npos || fields.find(',', second + 1) != std::string::npos)
        return false;
    // In "1,7,100" the commas are at 1 and 3, so the middle field starts at 2 and is 3 - 1 - 1 = 1
    // character long.
    return ParseWhole(fields.substr(0, first), 1, 16, change.channel) &&
           ParseWhole(fields.substr(first + 1, second - first - 1), 0, 127, change.controller) &&
           ParseWhole(fields.substr(second + 1), 0, 127, change.value);
}

// "ID=VALUE": an id and a finite number.
bool ParseSkinParam(const std::string& text, CSkinParamSetting& setting)
{
    // The first "=" splits the text, so an id cannot contain one: "a=b=1" leaves "b=1" as the
    // number, which ParseDouble refuses.
    const size_t equals = text.find('=');
    if (equals == std::string::npos)
        return false;
    // Blanks are trimmed on both sides of the "=" because ParseDouble itself accepts none.
    setting.id = std::string(TrimBlanks(std::string_view(text).substr(0, equals)));
    return !setting.id.empty() && ParseDouble(std::string(TrimBlanks(std::string_view(text).substr(equals + 1))),
                                              setting.value) &&
           std::isfinite(setting.value);
}

// Walks the arguments, handing out an option's value whether it is joined ("--block=256") or the
// next argument.
class CArguments
{
public:
    explicit CArguments(const std::vector<std::string>& args) : m_args(args) {}

    [[nodiscard]] bool AtEnd() const { return m_next >= m_args.size(); }
    // Call it only while AtEnd() is false; the index is not checked here.
    const std::string& Next() { return m_args[m_next++]; }

    // A joined value wins and leaves the cursor where it is. Otherwise the next argument is
    // consumed as it stands, even one that starts with a dash, so "--block -5" reaches the range
    // check of --block.
    bool TakeValue(const std::string& option, const std::string* joined, std::string& value, std::string& error)
    {
        if (joined != nullptr)
        {
            value = *joined;
            return true;
        }
        if (AtEnd())
        {
            error = "option " + option + " needs a value";
            return false;
        }
        value = Next();
        return true;
    }

private:
    // Held by reference, and Next() hands out references into it, so the vector must outlive this
    // object and stay unchanged during the walk.
    const std::vector<std::string>& m_args;
    size_t m_next = 0;
};

// The options that take one value, each with the value it was first given: a second one would
// silently replace the first (a state written to one file instead of two, one state of two read).
class CSingleValues
{
public:
    // Refuses a repeated option even when both values are equal. The value is recorded before its
    // caller checks it, which does no harm as a failed check ends the parse.
    bool Take(const std::string& option, const std::string& value, std::string& error)
    {
        for (const auto& [given, first] : m_given)
        {
            if (given == option)
            {
                error = option + " is given twice, " + Quoted(first) + " and " + Quoted(value) + "; it takes one";
                return false;
            }
        }
        m_given.emplace_back(option, value);
        return true;
    }

private:
    std::vector<std::pair<std::string, std::string>> m_given;
};
} // namespace

bool ParseHostCommandLine(const std::vector<std::string>& args, CHostOptions& options, std::string& error)
{
    // Starting from the defaults keeps a reused object free of an earlier parse. After a false
    // return it holds whatever was read before the failing argument.
    options = CHostOptions();
    CArguments arguments(args);
    bool optionsEnded = false;
    // Kept apart from audioFile because an empty argument also counts as the file and would leave
    // that string looking unset.
    bool fileGiven = false;
    CSingleValues single;
    while (!arguments.AtEnd())
    {
        const std::string& argument = arguments.Next();
        // A lone "-" is too short to be an option and is taken as the file name, as is everything
        // after "--", a second "--" included.
        const bool isOption = !optionsEnded && argument.size() > 1 && argument[0] == '-';
        if (!isOption)
        {
            if (fileGiven)
            {
                error = "only one audio file can be analysed at a time; " + Quoted(argument) + " is a second one";
                return false;
            }
            options.audioFile = argument;
            fileGiven = true;
            continue;
        }
        if (argument == "--")
        {
            optionsEnded = true;
            continue;
        }

        // Only the first "=" separates the option from its value, so "--skin-param=gain=0.5" gives
        // "--skin-param" and "gain=0.5".
        const size_t equals = argument.find('=');
        const std::string option = argument.substr(0, equals);
        const std::string joinedValue = equals == std::string::npos ? std::string() : argument.substr(equals + 1);
        // The pointer tells "--preset=", an empty value, from "--preset", whose value is the next
        // argument; the string alone is empty in both cases.
        const std::string* joined = equals == std::string::npos ? nullptr : &joinedValue;
        std::string value;

        // The options without a value match only when nothing is joined to them: "--csv=1" falls
        // through to the unknown option at the end. Repeating one is harmless.
        if ((option == "--help" || option == "-h") && joined == nullptr)
        {
            options.help = true;
        }
        else if (option == "--csv" && joined == nullptr)
        {
            options.csv = true;
        }
        else if (option == "--direct" && joined == nullptr)
        {
            options.direct = true;
        }
        else if (option == "--validate" && joined == nullptr)
        {
            options.validate = true;
        }
        else if (option == "--hold" && joined == nullptr)
        {
            options.hold = true;
        }
        else if (option == "--display-stats" && joined == nullptr)
        {
            options.displayStats = true;
        }
        else if (option == "--preset" || option == "--skin")
        {
            if (!arguments.TakeValue(option, joined, value, error))
                return false;
            if (!single.Take(option, value, error))
                return false;
            // An empty string in the options means "not given", so an empty value is refused
            // rather than silently ignored.
            if (value.empty())
            {
                error = "option " + option +
                        (option == "--skin" ? " needs a file name" : " needs a name or a file name");
                return false;
            }
            (option == "--preset" ? options.preset : options.skin) = value;
        }
        else if (option == "--skin-param")
        {
            if (!arguments.TakeValue(option, joined, value, error))
                return false;
            // Filled apart from the options, so that a setting that fails halfway never enters the
            // list.
            CSkinParamSetting setting;
            if (!ParseSkinParam(value, setting))
            {
                error = "--skin-param takes ID=VALUE: the id of a parameter of the skin and a number; not " +
                        Quoted(value);
                return false;
            }
            options.skinParams.push_back(setting);
        }
        else if (option == "--bundle")
        {
            if (!arguments.TakeValue(option, joined, value, error))
                return false;
            if (!single.Take(option, value, error))
                return false;
            // Empty would otherwise read as a request for the default bundle.
            if (value.empty())
            {
                error = "option --bundle needs a folder";
                return false;
            }
            options.bundle = value;
        }
        else if (option == "--seed")
        {
            if (!arguments.TakeValue(option, joined, value, error))
                return false;
            if (!single.Take(option, value, error))
                return false;
            if (!ParseSeed(value, options.seed))
            {
                error = "--seed takes a whole number from 0 to " + std::to_string(UINT64_MAX) + ", not " + Quoted(value);
                return false;
            }
            // 0 is a valid seed, so the number alone cannot show whether one was given.
            options.seedGiven = true;
        }
        else if (option == "--cc")
        {
            if (!arguments.TakeValue(option, joined, value, error))
                return false;
            CControlChangeSetting change;
            if (!ParseControlChange(value, change))
            {
                error = "--cc takes CHANNEL,CONTROLLER,VALUE[@SECONDS]: a channel from 1 to 16, a controller and a "
                        "value from 0 to 127, a time in seconds from 0; not " + Quoted(value);
                return false;
            }
            options.controlChanges.push_back(change);
        }
        else if (option == "--block")
        {
            if (!arguments.TakeValue(option, joined, value, error))
                return false;
            if (!single.Take(option, value, error))
                return false;
            // The number is parsed straight into the options, so a refused size such as 0 stays
            // there and only the return value tells.
            if (!ParseInt(value, options.blockSize) || options.blockSize < 1 ||
                options.blockSize > CHostOptions::kMaxBlockSize)
            {
                error = "--block takes a whole number of frames from 1 to " +
                        std::to_string(CHostOptions::kMaxBlockSize) + ", not " + Quoted(value);
                return false;
            }
        }
        else if (option == "--refresh")
        {
            if (!arguments.TakeValue(option, joined, value, error))
                return false;
            if (!single.Take(option, value, error))
                return false;
            // "inf" is above 0 and a NaN fails every comparison, so neither would be caught by the
            // last test alone.
            if (!ParseDouble(value, options.refreshRate) || !std::isfinite(options.refreshRate) ||
                options.refreshRate <= 0.0)
            {
                error = "--refresh takes a rate in Hz above 0, not " + Quoted(value);
                return false;
            }
        }
        else if (option == "--state-in" || option == "--state-out")
        {
            if (!arguments.TakeValue(option, joined, value, error))
                return false;
            if (!single.Take(option, value, error))
                return false;
            if (value.empty())
            {
                error = "option " + option + " needs a file name";
                return false;
            }
            (option == "--state-in" ? options.stateIn : options.stateOut) = value;
        }
        else if (option == "--param")
        {
            if (!arguments.TakeValue(option, joined, value, error))
                return false;
            // It bypasses CSingleValues since the option may be repeated, and the order is kept
            // because a later setting wins.
            options.parameterTexts.push_back(value);
        }
        else
        {
            error = "unknown option " + Quoted(argument);
            // The option is compared without its joined value, so "--blok=256" is one edit from
            // "--block", while the message quotes the argument in full.
            const std::string nearest =
                NearestOf(option, {"--help", "--csv", "--direct", "--validate", "--bundle", "--seed", "--cc", "--block",
                                   "--refresh", "--state-in", "--state-out", "--param", "--window", "--no-window",
                                   "--preset", "--skin", "--skin-param", "--hold", "--editor-png",
                                   "--display-stats"});
            if (!nearest.empty())
                error += "; did you mean " + Quoted(nearest) + "?";
            return false;
        }
    }
    // Each option has been checked on its own only; RunHost has CheckOptionCombination judge them
    // together.
    return true;
}
} // namespace Host
