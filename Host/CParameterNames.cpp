/*
 * Works out a key, a 1-based occurrence and a label for each row once, in the constructor, and
 * answers later lookups from those rows. Find tries the typed text as a whole name first and reads
 * a trailing "#k" only when that matches nothing. It writes index only when it returns Row and
 * error only when it returns NotOne. An unknown name is left to the caller to report, with Nearest
 * for suggestions.
 */
#include "Host/CParameterNames.h"

#include "Host/HostText.h"

#include <charconv>

namespace Host
{
namespace
{
// from_chars reads no leading blank or plus sign and reports overflow, and the end check refuses
// trailing text, so "2" passes while "2x", "0" and "" do not.
bool ParsePositive(std::string_view text, int& value)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && value > 0;
}
} // namespace

CParameterNames::CParameterNames(const std::vector<std::string>& names)
{
    m_rows.resize(names.size());
    for (size_t i = 0; i < names.size(); ++i)
    {
        SRow& row = m_rows[i];
        row.name = std::string(TrimBlanks(names[i]));
        row.key = LowerAscii(row.name);
        // Each earlier row with the same key adds to the initial 1: Gain, Mix, gain get the
        // occurrences 1, 1, 2.
        for (size_t j = 0; j < i; ++j)
            if (m_rows[j].key == row.key)
                ++row.occurrence;
    }
    // The totals need a second pass, once all the keys are in, because the first of two like-named
    // rows needs its " #1" as well.
    for (SRow& row : m_rows)
    {
        row.occurrences = CountNamed(row.key);
        row.label = row.occurrences > 1 ? row.name + " #" + std::to_string(row.occurrence) : row.name;
    }
}

int CParameterNames::CountNamed(const std::string& key) const
{
    int count = 0;
    for (const SRow& row : m_rows)
        count += row.key == key ? 1 : 0;
    return count;
}

CParameterNames::EFound CParameterNames::Find(std::string_view typed, int& index, std::string& error) const
{
    const std::string_view trimmed = TrimBlanks(typed);
    std::string key = LowerAscii(trimmed);
    int occurrence = 0;

    // A name that matches no row as a whole may carry a "#k" that picks one of the rows sharing it.
    if (CountNamed(key) == 0)
    {
        // The last '#' is the one split at, so "Bus #A #2" gives "Bus #A" and 2.
        const size_t hash = trimmed.rfind('#');
        int number = 0;
        if (hash != std::string_view::npos && ParsePositive(TrimBlanks(trimmed.substr(hash + 1)), number))
        {
            const std::string base = LowerAscii(TrimBlanks(trimmed.substr(0, hash)));
            if (CountNamed(base) > 0)
            {
                // The split counts only if rows have the base name; otherwise the key stays as
                // typed and the result is Unknown.
                key = base;
                occurrence = number;
            }
        }
    }

    const int occurrences = CountNamed(key);
    if (occurrences == 0)
        return EFound::Unknown;
    // Each choice is named whole, as the help lists it, so that the user copies the one meant.
    std::string name;
    for (const SRow& row : m_rows)
        if (row.key == key && name.empty())
            name = row.name;
    const std::string range = Quoted(name + " #1") + " to " + Quoted(name + " #" + std::to_string(occurrences));
    if (occurrence == 0 && occurrences > 1)
    {
        error = Quoted(trimmed) + " names " + std::to_string(occurrences) + " parameters, " + range +
                ": add the number of the one you mean";
        return EFound::NotOne;
    }
    if (occurrence > occurrences)
    {
        error = "there is no " + Quoted(trimmed) + ": " +
                (occurrences == 1 ? "only one parameter has that name, " + Quoted(name) : range + " have that name");
        return EFound::NotOne;
    }
    // A name typed without a number gets this far only when a single row has it, so it stands for
    // occurrence 1.
    const int wanted = occurrence == 0 ? 1 : occurrence;
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].key == key && m_rows[i].occurrence == wanted)
        {
            index = static_cast<int>(i);
            return EFound::Row;
        }
    return EFound::Unknown;
}

// Strips a positive number without asking whether a row has the name that remains; "Gain #x" comes
// back whole.
std::string CParameterNames::WithoutNumber(std::string_view typed)
{
    const std::string_view trimmed = TrimBlanks(typed);
    const size_t hash = trimmed.rfind('#');
    int number = 0;
    if (hash == std::string_view::npos || !ParsePositive(TrimBlanks(trimmed.substr(hash + 1)), number))
        return std::string(trimmed);
    return std::string(TrimBlanks(trimmed.substr(0, hash)));
}

std::vector<std::string> CParameterNames::Nearest(std::string_view typed) const
{
    std::vector<std::string> names;
    names.reserve(m_rows.size());
    for (const SRow& row : m_rows)
        names.push_back(row.name);
    return NearestParameterNames(typed, names);
}
} // namespace Host
