#include "Host/EditorOptions.h"

#include "Host/HostText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <string_view>

namespace Host
{
namespace
{
constexpr const char* kOption = "--editor-png";

// Whether the text after a name's last "@" is a part of the file's name whatever it begins with: it
// holds a folder ("dir@1/shot.png") or ends in an extension ("shot@2x.png": a dot, a letter, then
// letters or digits). "1.5s" has no such end: its dot leads a digit.
bool IsPartOfName(std::string_view suffix)
{
    if (suffix.find('/') != std::string_view::npos)
        return true;
    const size_t dot = suffix.rfind('.');
    if (dot == std::string_view::npos || dot + 1 >= suffix.size() ||
        std::isalpha(static_cast<unsigned char>(suffix[dot + 1])) == 0)
        return false;
    return std::all_of(suffix.begin() + static_cast<std::ptrdiff_t>(dot) + 1, suffix.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

// Whether the text after the last "@" was meant as a time: nothing at all, or a digit, a sign or a
// dot first. Such a text that is no time is a mistyped one ("1s", "1,5"), never silently a name.
bool BeginsLikeTime(std::string_view suffix)
{
    if (suffix.empty())
        return true;
    const char first = suffix.front();
    return std::isdigit(static_cast<unsigned char>(first)) != 0 || first == '+' || first == '-' || first == '.';
}

// "FILE[@SECONDS]": false for an empty file, or for a text after the last "@" that is a time out of
// range, or that begins like a time and is none (and no part of a name).
bool ParsePicture(const std::string& text, CEditorPicture& picture)
{
    picture = CEditorPicture{text};
    const size_t at = text.rfind('@');
    if (at != std::string::npos)
    {
        const std::string time = text.substr(at + 1);
        double seconds = 0.0;
        const char* end = time.data() + time.size();
        const auto [last, failure] = std::from_chars(time.data(), end, seconds);
        if (!time.empty() && failure == std::errc() && last == end)
        {
            if (!std::isfinite(seconds) || seconds < 0.0)
                return false;
            picture.path = text.substr(0, at);
            picture.atEnd = false;
            picture.seconds = seconds;
        }
        else if (BeginsLikeTime(time) && !IsPartOfName(time))
            return false;
    }
    return !picture.path.empty();
}
} // namespace

bool TakeEditorOptions(std::vector<std::string>& args, std::vector<CEditorPicture>& pictures, std::string& error)
{
    const std::string joined = std::string(kOption) + "=";
    std::vector<std::string> kept;
    size_t index = 0;
    for (; index < args.size() && args[index] != "--"; ++index)
    {
        const std::string& argument = args[index];
        std::string value;
        if (argument == kOption)
        {
            if (index + 1 >= args.size())
            {
                error = std::string(kOption) + " needs a FILE[@SECONDS]";
                return false;
            }
            value = args[++index];
        }
        else if (argument.compare(0, joined.size(), joined) == 0)
            value = argument.substr(joined.size());
        else
        {
            kept.push_back(argument);
            continue;
        }
        CEditorPicture picture;
        if (!ParsePicture(value, picture))
        {
            error = std::string(kOption) + " takes FILE[@SECONDS]: a file name and a time in seconds from 0; not " +
                    Quoted(value);
            return false;
        }
        pictures.push_back(picture);
    }
    kept.insert(kept.end(), args.begin() + static_cast<std::ptrdiff_t>(index), args.end());
    args = std::move(kept);
    return true;
}
} // namespace Host
