#include "Host/EditorOptions.h"

#include "Host/HostText.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace Host
{
namespace
{
constexpr const char* kOption = "--editor-png";

// "FILE[@SECONDS]": false for an empty file or a time that is not one from 0.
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
