/*
 * Reads the manual's text source line by line into blocks of Pango markup and fills in facts from
 * the analyser's own descriptions. Three tables, for inputs, outputs and curves, are built first,
 * each row with its name and a ready description; a directive line then takes one row by number
 * and adds the source's text to it. The tables also remember which rows were used, so a repeated
 * row fails at its line and a forgotten one fails at the end. Text from either source is escaped
 * before it enters the markup.
 */
#include "Bundle/Tools/ManualSource.h"

#include "Orvak/DataModel/Objects/IConstCurveInfo.h"
#include "Orvak/DataModel/Objects/IParamInfo.h"
#include "Orvak/DataModel/Objects/IParamValueToText.h"
#include "PluginsFilters/LumetraProDescription.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <utility>

namespace BundleTools
{
namespace
{
using Orvak::DataModel::Objects::IConstParamInfo;

constexpr int kTypeBoolean = 0;
constexpr int kTypeInteger = 1;
constexpr int kTypeTrigger = 3;
// An integer row with at most this many values lists them all.
constexpr int kMaxListedValues = 8;

// The analyser's texts are 8-bit; Pango reads UTF-8.
std::string Utf8(const char* latin1)
{
    std::string text;
    // A null pointer gives an empty string, so callers can pass a name or unit without testing it
    // first.
    for (const char* c = latin1; c != nullptr && *c != '\0'; ++c)
    {
        const auto byte = static_cast<unsigned char>(*c);
        if (byte < 0x80)
        {
            text += static_cast<char>(byte);
            continue;
        }
        // A byte from 0x80 up becomes two: 0xB0 gives 0xC0 | 2 = 0xC2, then 0x80 | 0x30 = 0xB0.
        text += static_cast<char>(0xC0 | (byte >> 6));
        text += static_cast<char>(0x80 | (byte & 0x3F));
    }
    return text;
}

// Escapes what would be read as markup between tags. Quotes are left alone, so the result suits
// text but not an attribute's value.
std::string Escaped(const std::string& text)
{
    std::string escaped;
    for (const char c : text)
    {
        switch (c)
        {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        default: escaped += c;
        }
    }
    return escaped;
}

// Takes off spaces and no other character. A string of nothing but spaces gives an empty one,
// which is how the reader recognises a blank line.
std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(' ');
    const size_t last = text.find_last_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

// A value as the editor shows it, with the row's unit.
std::string ValueText(const IConstParamInfo& info, float value)
{
    char* owned = nullptr;
    info.GetValueToText().GetText(value, &owned);
    // The text comes back as an array that the caller owns, so it is held as char[] and freed with
    // delete[].
    const std::unique_ptr<char[]> text(owned);
    std::string shown = Utf8(text.get());
    // A percent sign is joined to the number and other units follow a space, as in "50%" and "50
    // ms".
    const std::string unit = Utf8(info.GetUnit());
    if (!unit.empty())
        shown += (unit == "%" ? "" : " ") + unit;
    return shown;
}

// What a row is: "Off or On", "a button", a list of choices or a range, and its default. An output has
// no default a user meets: what it reads before any sound is the analyser's, said in the text.
std::string Description(const IConstParamInfo& info, bool output)
{
    if (output)
        return "from " + ValueText(info, info.GetMin()) + " to " + ValueText(info, info.GetMax());
    const int type = info.GetType();
    if (type == kTypeTrigger)
        return "a button";
    if (type == kTypeBoolean)
        return std::string("Off or On, default ") + (info.GetDefault() >= 0.5f ? "On" : "Off");
    // Both ends count: a row from 0 to 2 has three values. More than kMaxListedValues of them are
    // described as a range instead.
    const int count = static_cast<int>(info.GetMax() - info.GetMin()) + 1;
    if (type == kTypeInteger && count <= kMaxListedValues)
    {
        std::string choices;
        for (int i = 0; i < count; ++i)
        {
            // The last choice is joined with "or" and the earlier ones with commas, giving "A, B
            // or C".
            if (i > 0)
                choices += i + 1 == count ? " or " : ", ";
            choices += ValueText(info, info.GetMin() + static_cast<float>(i));
        }
        return choices + ", default " + ValueText(info, info.GetDefault());
    }
    return "from " + ValueText(info, info.GetMin()) + " to " + ValueText(info, info.GetMax()) + ", default " +
           ValueText(info, info.GetDefault());
}

std::string CurveDescription(const Orvak::DataModel::Objects::IConstCurveInfo& info)
{
    const IConstParamInfo& x = info.GetXInfo();
    return "along " + Utf8(x.GetName()) + ", from " + ValueText(x, x.GetMin()) + " to " + ValueText(x, x.GetMax());
}

// The rows of one kind, each turned into the entry's head once described.
class CRows
{
public:
    // m_described takes its size from the member m_rows, not from the parameter, which has been
    // moved from by then. This needs m_rows to stay declared before m_described.
    CRows(std::string kind, std::vector<std::pair<std::string, std::string>> rows)
        : m_kind(std::move(kind)), m_rows(std::move(rows)), m_described(m_rows.size(), false)
    {
    }

    // Turns one row into an entry's markup and marks it as used. A row out of range or already
    // used gives false with a reason, and the markup is left as it was.
    bool Describe(int row, const std::string& text, std::string& markup, std::string& error)
    {
        if (row < 0 || row >= static_cast<int>(m_rows.size()))
        {
            error = "the analyser has no " + m_kind + " " + std::to_string(row);
            return false;
        }
        if (m_described[static_cast<size_t>(row)])
        {
            error = m_kind + " " + std::to_string(row) + " is described twice";
            return false;
        }
        m_described[static_cast<size_t>(row)] = true;
        const auto& [name, description] = m_rows[static_cast<size_t>(row)];
        markup = "<b>" + Escaped(name) + "</b>: " + Escaped(description) + ".\n" + Escaped(text);
        return true;
    }

    // Stops at the first row not yet described and names it, so a source with several gaps reports
    // them one run at a time.
    [[nodiscard]] bool AllDescribed(std::string& error) const
    {
        for (size_t row = 0; row < m_rows.size(); ++row)
            if (!m_described[row])
            {
                error = m_kind + " " + std::to_string(row) + " (" + m_rows[row].first + ") is not described";
                return false;
            }
        return true;
    }

private:
    std::string m_kind;
    std::vector<std::pair<std::string, std::string>> m_rows;
    std::vector<bool> m_described;
};

// A row's place in the list is the number that the source must use for it, counted from 0.
CRows ParamRows(const char* kind, const Orvak::Containers::IConstVector<IConstParamInfo>& infos, bool output)
{
    std::vector<std::pair<std::string, std::string>> rows;
    for (int i = 0; i < infos.GetCount(); ++i)
        rows.emplace_back(Trimmed(Utf8(infos.GetItem(i).GetName())), Description(infos.GetItem(i), output));
    return CRows(kind, std::move(rows));
}

CRows CurveRows()
{
    const auto& curves = PluginsFilters::GetLumetraProCurvesInfo();
    std::vector<std::pair<std::string, std::string>> rows;
    for (int i = 0; i < curves.GetCount(); ++i)
        rows.emplace_back(Trimmed(Utf8(curves.GetItem(i).GetName())), CurveDescription(curves.GetItem(i)));
    return CRows("curve", std::move(rows));
}

bool StartsWith(const std::string& line, const char* prefix)
{
    // Searching backwards from position 0 can match at the very start alone, so the rest of the
    // line is not scanned.
    return line.rfind(prefix, 0) == 0;
}
} // namespace

// Blocks are appended to what the caller passes in, and those read before a failure stay there, so
// the list is of use only when the result is true.
bool ReadManualSource(const char* path, std::vector<SManualBlock>& blocks, std::string& error)
{
    std::ifstream source(path);
    if (!source)
    {
        error = std::string("cannot read '") + path + "'";
        return false;
    }
    std::map<std::string, CRows> rows;
    rows.emplace("@input", ParamRows("input", PluginsFilters::GetLumetraProInputParamsInfo(), false));
    rows.emplace("@output", ParamRows("output", PluginsFilters::GetLumetraProOutputParamsInfo(), true));
    rows.emplace("@curve", CurveRows());

    // A paragraph or list item stays open for the lines that continue it.
    bool open = false;
    std::string line;
    for (int number = 1; std::getline(source, line); ++number)
    {
        // Puts the file and line number before the reason and returns false, so a caller can
        // return its result directly.
        const auto fail = [&](const std::string& why) {
            error = std::string(path) + ":" + std::to_string(number) + ": " + why;
            return false;
        };
        // A line starting with "#" is passed over without closing the open block, so a paragraph
        // can continue after it.
        if (StartsWith(line, "#"))
            continue;
        if (Trimmed(line).empty())
        {
            open = false;
            continue;
        }
        if (StartsWith(line, "=== ") || StartsWith(line, "== ") || StartsWith(line, "= "))
        {
            // The position of the first space equals the number of "=" signs: "== Text" gives 2, a
            // chapter.
            const size_t level = line.find(' ');
            const SManualBlock::EKind kind =
                level == 1 ? SManualBlock::kTitle : (level == 2 ? SManualBlock::kChapter : SManualBlock::kSection);
            blocks.push_back({kind, Escaped(Trimmed(line.substr(level + 1)))});
            open = false;
            continue;
        }
        if (StartsWith(line, "@"))
        {
            const size_t space = line.find(' ');
            const auto found = rows.find(line.substr(0, space));
            // Without a space the whole line is taken as the directive, so a bare "@input" is
            // found in the map and needs the second test to be refused.
            if (found == rows.end() || space == std::string::npos)
                return fail("unknown directive");
            char* end = nullptr;
            const long row = std::strtol(line.c_str() + space + 1, &end, 10);
            // strtol leaves its end pointer at the start when it finds no digits; otherwise the
            // pointer marks where the entry's own text begins.
            if (end == line.c_str() + space + 1)
                return fail("a row number must follow " + found->first);
            std::string markup;
            // Describe has put its reason in error, and fail builds the complete message as a new
            // string before assigning it, so passing error itself works.
            if (!found->second.Describe(static_cast<int>(row), Trimmed(end), markup, error))
                return fail(error);
            blocks.push_back({SManualBlock::kEntry, markup});
            open = true;
            continue;
        }
        if (StartsWith(line, "* "))
        {
            blocks.push_back({SManualBlock::kItem, Escaped(Trimmed(line.substr(2)))});
            open = true;
            continue;
        }
        if (open)
        {
            // A block exists here, since open is set only after one has been pushed.
            blocks.back().markup += " " + Escaped(Trimmed(line));
            continue;
        }
        blocks.push_back({SManualBlock::kParagraph, Escaped(Trimmed(line))});
        open = true;
    }
    // Runs once the whole source is read, as rows may be described in any order. No line is at
    // fault, so the message carries no line number.
    for (const auto& [directive, kind] : rows)
        if (!kind.AllDescribed(error))
            return false;
    return true;
}
} // namespace BundleTools
