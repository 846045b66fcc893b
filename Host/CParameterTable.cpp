/*
 * Turns "NAME=VALUE" texts into row indexes and checked float values, and prints the same rows as
 * help. The constructor decides once which rows have value names; ParseValue, DescribeValues and
 * DescribeDefault rely on that list, where entry i stands for the minimum plus i. Ranges, units
 * and defaults are read from the description rows at each call, which is why those rows must stay
 * alive. ParseHostOptions ties this to the rest of the command line: general options first, then
 * each parameter text in order.
 */
#include "Host/CParameterTable.h"

#include "Host/HostOptions.h"
#include "Host/HostText.h"
#include "Host/ParamValueText.h"
#include "Orvak/DataModel/Objects/IParamInfo.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ostream>

using Orvak::DataModel::Objects::IConstParamInfo;

namespace Host
{
namespace
{
// Whole-number rows list their value names only up to this many values.
constexpr double kMaxNamedValues = 256.0;

// %g drops trailing zeros, so 1.0 gives "1". The constructor compares the formatter's texts with
// this form to tell names from plain numbers.
std::string Number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// The whole text as a finite or infinite number (a leading "+" allowed), or false.
bool ParseNumber(std::string_view text, double& value)
{
    // from_chars takes no plus sign, so one is removed here; a second sign is refused, or "+-3"
    // would pass as -3.
    if (!text.empty() && text.front() == '+')
    {
        text.remove_prefix(1);
        if (!text.empty() && (text.front() == '+' || text.front() == '-'))
            return false;
    }
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

} // namespace

namespace
{
// A null name becomes an empty string rather than being skipped, so that positions in this list
// stay equal to the row indexes.
std::vector<std::string> RowNames(const Orvak::Containers::IConstVector<IConstParamInfo>& rows)
{
    std::vector<std::string> names;
    for (int i = 0; i < rows.GetCount(); ++i)
    {
        const char* name = rows.GetItem(i).GetName();
        names.emplace_back(name != nullptr ? name : "");
    }
    return names;
}
} // namespace

CParameterTable::CParameterTable(const Orvak::Containers::IConstVector<IConstParamInfo>& rows)
    : m_infos(rows), m_names(RowNames(rows))
{
    using namespace Orvak::DataModel::Objects;
    const int count = rows.GetCount();
    m_rows.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
    {
        CRow& row = m_rows[static_cast<size_t>(i)];
        // A whole-number row whose formatter shows names rather than the numbers is an enumeration.
        const IConstParamInfo& info = rows.GetItem(i);
        const double min = info.GetMin();
        const double max = info.GetMax();
        // Only a finite range with whole ends and at most 256 values is walked: 0 to 255 is, 0 to
        // 256 is not. A row passed over here keeps an empty list and is described by its range.
        if (!TakesWholeNumbers(i) || !std::isfinite(min) || !std::isfinite(max) || min != std::floor(min) ||
            max != std::floor(max) || max < min || max - min >= kMaxNamedValues)
            continue;
        bool named = false;
        for (double value = min; value <= max; value += 1.0)
        {
            row.valueNames.push_back(ParamValueText(info, static_cast<float>(value)));
            // One text that differs from its plain number is enough to keep the whole list, since
            // dropping single entries would shift the later names off their values.
            named = named || row.valueNames.back() != Number(value);
        }
        // A switch that prints as "0" and "1" takes the shared state words, whose order must be
        // the word for 0, then the word for 1. Any other row without names loses its list and is
        // treated as a plain range.
        const int type = info.GetType();
        if (!named && (type == kParamTypeBoolean || type == kParamTypeTrigger) && min == 0.0 && max == 1.0)
            row.valueNames.assign(std::begin(kSwitchStateWords), std::end(kSwitchStateWords));
        else if (!named)
            row.valueNames.clear();
    }
}

const IConstParamInfo& CParameterTable::GetInfo(int index) const
{
    return m_infos.GetItem(index);
}

// Splits at the first '=', so a value may contain one but a name cannot.
bool CParameterTable::ParseAssignment(std::string_view text, int& index, float& value, std::string& error) const
{
    const size_t equals = text.find('=');
    if (equals == std::string_view::npos || TrimBlanks(text.substr(0, equals)).empty())
    {
        error = "a parameter is set as NAME=VALUE, not " + Quoted(text);
        return false;
    }
    // The value is parsed only after the name has given a row, because its range, unit and names
    // depend on that row. A bad value therefore returns false with index already set.
    return FindParameter(text.substr(0, equals), index, error) &&
           ParseValue(index, text.substr(equals + 1), value, error);
}

bool CParameterTable::FindParameter(std::string_view name, int& index, std::string& error) const
{
    switch (m_names.Find(name, index, error))
    {
    case CParameterNames::EFound::Row:
        return true;
    case CParameterNames::EFound::Unknown:
        error = "unknown parameter " + Quoted(TrimBlanks(name)) + DidYouMean(m_names.Nearest(name));
        return false;
    // Find has already written the message that lists the numbered choices.
    case CParameterNames::EFound::NotOne:
        break;
    }
    return false;
}

// Tries the text as a number first and as a value name second, so text that reads as a number is
// judged as one even on a row with names. value is written only on success, and each failure sets
// a message with the valid values.
bool CParameterTable::ParseValue(int index, std::string_view text, float& value, std::string& error) const
{
    const CRow& row = m_rows[static_cast<size_t>(index)];
    const IConstParamInfo& info = GetInfo(index);
    const std::string_view trimmed = TrimBlanks(text);
    const std::string subject = Quoted(GetLabel(index)) + " takes ";
    const char* unit = info.GetUnit();

    double number = 0.0;
    if (ParseNumber(WithoutUnit(trimmed, unit != nullptr ? unit : ""), number))
    {
        // from_chars also reads "inf" and "nan". NaN has to be stopped here, because both
        // comparisons of the range test below are false for it.
        if (!std::isfinite(number))
        {
            error = subject + "a number, " + DescribeValues(index) + "; " + Quoted(trimmed) + " is not one";
            return false;
        }
        if (number < info.GetMin() || number > info.GetMax())
        {
            error = subject + DescribeValues(index) + "; " + Quoted(trimmed) + " is out of range";
            return false;
        }
        // Fractions are refused rather than rounded: on a 0 to 3 enumeration "1.5" is an error,
        // while "2.0" is accepted as 2.
        if (TakesWholeNumbers(index) && number != std::floor(number))
        {
            error = subject + "whole numbers, " + DescribeValues(index) + "; " + Quoted(trimmed) + " is not one";
            return false;
        }
        value = static_cast<float>(number);
        return true;
    }

    const std::string key = LowerAscii(trimmed);
    // The position of the name gives the value: with a minimum of 1, the second name sets 2.
    for (size_t i = 0; i < row.valueNames.size(); ++i)
        if (!trimmed.empty() && LowerAscii(row.valueNames[i]) == key)
        {
            value = info.GetMin() + static_cast<float>(i);
            return true;
        }

    if (trimmed.empty())
        error = Quoted(GetLabel(index)) + " needs a value: " + DescribeValues(index);
    else if (!row.valueNames.empty())
        error = subject + DescribeValues(index) + "; " + Quoted(trimmed) + " is none of them" +
                DidYouMean(NearestValueNames(trimmed, row.valueNames));
    else
        error = subject + "a number, " + DescribeValues(index) + "; " + Quoted(trimmed) + " is not one";
    return false;
}

void CParameterTable::WriteHelp(std::ostream& out) const
{
    // These start at the lengths of the headings NAME and VALUES. Every cell must fit its width,
    // or the unsigned padding sums in line would wrap round to a huge count.
    size_t nameWidth = 4;
    size_t valuesWidth = 6;
    for (int i = 0; i < GetCount(); ++i)
    {
        nameWidth = std::max(nameWidth, GetLabel(i).size());
        valuesWidth = std::max(valuesWidth, DescribeValues(i).size());
    }
    auto line = [&](const std::string& name, const std::string& values, const std::string& defaultText) {
        out << "  " << name << std::string(nameWidth + 2 - name.size(), ' ') << values
            << std::string(valuesWidth + 2 - values.size(), ' ') << defaultText << '\n';
    };
    line("NAME", "VALUES", "DEFAULT");
    for (int i = 0; i < GetCount(); ++i)
        line(GetLabel(i), DescribeValues(i), DescribeDefault(i));
}

// The constructor calls this while filling m_rows, so it may depend on m_infos but not on the
// value names.
bool CParameterTable::TakesWholeNumbers(int index) const
{
    using namespace Orvak::DataModel::Objects;
    const int type = GetInfo(index).GetType();
    return type == kParamTypeBoolean || type == kParamTypeInteger || type == kParamTypeTrigger;
}

std::string CParameterTable::DescribeValues(int index) const
{
    const CRow& row = m_rows[static_cast<size_t>(index)];
    const IConstParamInfo& info = GetInfo(index);
    if (!row.valueNames.empty())
    {
        std::string text;
        const size_t count = row.valueNames.size();
        // Two names read "Off (0) or On (1)"; with three, a comma parts the first two and "or"
        // comes before the last.
        for (size_t i = 0; i < count; ++i)
        {
            if (i > 0)
                text += i + 1 == count ? " or " : ", ";
            text += row.valueNames[i] + " (" + Number(info.GetMin() + static_cast<double>(i)) + ")";
        }
        return text;
    }
    std::string text = Number(info.GetMin()) + " to " + Number(info.GetMax());
    const char* unit = info.GetUnit();
    if (unit != nullptr && *unit != '\0')
        text += std::string(" ") + unit;
    return text;
}

std::string CParameterTable::DescribeDefault(int index) const
{
    const IConstParamInfo& info = GetInfo(index);
    const std::vector<std::string>& names = m_rows[static_cast<size_t>(index)].valueNames;
    // The default's place in the name list: a minimum of 1 and a default of 3 give step 2, the
    // third name. A default outside the list or between two values falls through to the
    // formatter's text.
    const double step = static_cast<double>(info.GetDefault()) - info.GetMin();
    if (!names.empty() && step >= 0.0 && step < static_cast<double>(names.size()) && step == std::floor(step))
        return names[static_cast<size_t>(step)];
    std::string text = ParamValueText(info, info.GetDefault());
    const char* unit = info.GetUnit();
    if (names.empty() && unit != nullptr && *unit != '\0')
        text += std::string(" ") + unit;
    return text;
}

// Without a table the parameter texts stay unparsed and only the general options are checked. A
// bad text stops the loop with the earlier settings already appended, so options is complete only
// when this returns true.
bool ParseHostOptions(const std::vector<std::string>& args, const CParameterTable* parameters, CHostOptions& options,
                      std::string& error)
{
    if (!ParseHostCommandLine(args, options, error))
        return false;
    if (parameters == nullptr)
        return true;
    for (const std::string& text : options.parameterTexts)
    {
        CParameterSetting setting;
        if (!parameters->ParseAssignment(text, setting.index, setting.value, error))
            return false;
        options.parameters.push_back(setting);
    }
    return true;
}

bool ParseHostOptions(const std::vector<std::string>& args, const CParameterTable& parameters, CHostOptions& options,
                      std::string& error)
{
    return ParseHostOptions(args, &parameters, options, error);
}
} // namespace Host
