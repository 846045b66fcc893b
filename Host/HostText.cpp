#include "Host/HostText.h"

#include <algorithm>
#include <vector>

namespace Host
{
std::string_view TrimBlanks(std::string_view text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

std::string LowerAscii(std::string_view text)
{
    std::string result(text);
    for (char& c : result)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return result;
}

std::string Quoted(std::string_view text)
{
    return "'" + std::string(text) + "'";
}

namespace
{
size_t EditDistance(std::string_view a, std::string_view b)
{
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i)
    {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j)
        {
            const size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}
} // namespace

std::string NearestOf(std::string_view typed, std::initializer_list<const char*> candidates)
{
    const std::string key = LowerAscii(typed);
    std::string nearest;
    size_t best = 0;
    for (const char* candidate : candidates)
    {
        const size_t distance = EditDistance(key, candidate);
        if (nearest.empty() || distance < best)
        {
            nearest = candidate;
            best = distance;
        }
    }
    // Further than a third of the name, it is more likely another thing than a slip.
    return best * 3 <= std::max<size_t>(key.size(), 3) ? nearest : std::string();
}
} // namespace Host
