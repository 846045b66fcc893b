/*
 * Trims, lowers and quotes short texts for messages, and finds the known names closest to a
 * mistyped one. NearestNames does the central work: it ranks candidates by edit distance, ignoring
 * ASCII case, and gives none when even the best is too far off. The other searches prepare the
 * typed text for it or narrow its answer, and DidYouMean words the result.
 */
#include "Host/HostText.h"

#include <algorithm>
#include <vector>

namespace Host
{
// The result is a view into the caller's text and lives no longer than that does.
std::string_view TrimBlanks(std::string_view text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// Only A to Z change, whatever the locale, so the bytes of UTF-8 characters pass through intact.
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
// Levenshtein distance in a single row: before round i, row[j] is the cost of turning the first i
// - 1 characters of a into the first j of b. Two swapped letters cost 2.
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
            // Saved before it is overwritten, as it is the diagonal of the next column.
            const size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// Further than a third of the name, it is more likely another thing than a slip.
bool IsNearEnough(size_t distance, std::string_view key)
{
    // "--hlep" is 2 edits from "--help" and passes, as 6 <= 6. The floor of 3 allows one edit in a
    // name of one or two letters.
    return distance * 3 <= std::max<size_t>(key.size(), 3);
}
} // namespace

// Among equally near candidates the one listed first wins.
std::string NearestOf(std::string_view typed, std::initializer_list<const char*> candidates)
{
    const std::vector<std::string> nearest =
        NearestNames(typed, std::vector<std::string>(candidates.begin(), candidates.end()));
    return nearest.empty() ? std::string() : nearest.front();
}

std::vector<std::string> NearestNames(std::string_view typed, const std::vector<std::string>& candidates)
{
    const std::string key = LowerAscii(typed);
    std::vector<std::string> nearest;
    size_t best = 0;
    for (const std::string& candidate : candidates)
    {
        const size_t distance = EditDistance(key, LowerAscii(candidate));
        // The first candidate is taken whatever its distance, so the initial 0 in best is never
        // compared.
        if (nearest.empty() || distance < best)
        {
            nearest.assign(1, candidate);
            best = distance;
        }
        else if (distance == best && std::find(nearest.begin(), nearest.end(), candidate) == nearest.end())
            nearest.push_back(candidate);
    }
    if (nearest.empty() || !IsNearEnough(best, key))
        return {};
    return nearest;
}

std::vector<std::string> NearestValueNames(std::string_view typed, const std::vector<std::string>& names)
{
    // An empty key would be the beginning of every name, so it is kept out of the prefix search
    // below.
    const std::string key = LowerAscii(TrimBlanks(typed));
    std::vector<std::string> begun;
    for (const std::string& name : names)
        if (!key.empty() && LowerAscii(name).compare(0, key.size(), key) == 0 &&
            std::find(begun.begin(), begun.end(), name) == begun.end())
            begun.push_back(name);
    return begun.empty() ? NearestNames(TrimBlanks(typed), names) : begun;
}

std::vector<std::string> NearestParameterNames(std::string_view typed, const std::vector<std::string>& names)
{
    std::string_view name = TrimBlanks(typed);
    std::string number;
    // A trailing number is set aside so that it does not count as edits: "Gan #2" is searched as
    // "Gan" and can come back as "Gain #2". A "#" without digits after it stays in the name.
    const size_t hash = name.rfind('#');
    if (hash != std::string_view::npos && hash + 1 < name.size() &&
        name.find_first_not_of("0123456789", hash + 1) == std::string_view::npos)
    {
        number = " " + std::string(name.substr(hash));
        name = TrimBlanks(name.substr(0, hash));
    }
    std::vector<std::string> nearest = NearestNames(name, names);
    for (std::string& candidate : nearest)
        candidate += number;
    return nearest;
}

std::string DidYouMean(const std::vector<std::string>& names)
{
    if (names.empty())
        return {};
    std::string text = "; did you mean ";
    // Three names read "'a', 'b' or 'c'"; testing for the first name before the last keeps " or "
    // away from a single one.
    for (size_t i = 0; i < names.size(); ++i)
        text += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + Quoted(names[i]);
    return text + "?";
}
} // namespace Host
