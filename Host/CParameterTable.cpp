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

std::string Number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// The whole text as a finite or infinite number (a leading "+" allowed), or false.
bool ParseNumber(std::string_view text, double& value)
{
    if (!text.empty() && text.front() == '+')
    {
        text.remove_prefix(1);
        if (!text.empty() && (text.front() == '+' || text.front() == '-'))
            return false;
    }
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

bool ParsePositive(std::string_view text, int& value)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && value > 0;
}
} // namespace

CParameterTable::CParameterTable(const Orvak::Containers::IConstVector<IConstParamInfo>& rows) : m_infos(rows)
{
    const int count = rows.GetCount();
    m_rows.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
    {
        const char* name = rows.GetItem(i).GetName();
        CRow& row = m_rows[static_cast<size_t>(i)];
        row.label = std::string(TrimBlanks(name != nullptr ? name : ""));
        row.key = LowerAscii(row.label);
        for (int j = 0; j < i; ++j)
            if (m_rows[static_cast<size_t>(j)].key == row.key)
                ++row.occurrence;
    }
    for (CRow& row : m_rows)
    {
        row.occurrences = 0;
        for (const CRow& other : m_rows)
            if (other.key == row.key)
                ++row.occurrences;
    }
    for (int i = 0; i < count; ++i)
    {
        CRow& row = m_rows[static_cast<size_t>(i)];
        if (row.occurrences > 1)
            row.label += " #" + std::to_string(row.occurrence);

        // A whole-number row whose formatter shows names rather than the numbers is an enumeration.
        const IConstParamInfo& info = rows.GetItem(i);
        const double min = info.GetMin();
        const double max = info.GetMax();
        if (!TakesWholeNumbers(i) || !std::isfinite(min) || !std::isfinite(max) || min != std::floor(min) ||
            max != std::floor(max) || max < min || max - min >= kMaxNamedValues)
            continue;
        bool named = false;
        for (double value = min; value <= max; value += 1.0)
        {
            row.valueNames.push_back(ParamValueText(info, static_cast<float>(value)));
            named = named || row.valueNames.back() != Number(value);
        }
        if (!named)
            row.valueNames.clear();
    }
}

const IConstParamInfo& CParameterTable::GetInfo(int index) const
{
    return m_infos.GetItem(index);
}

bool CParameterTable::ParseAssignment(std::string_view text, int& index, float& value, std::string& error) const
{
    const size_t equals = text.find('=');
    if (equals == std::string_view::npos || TrimBlanks(text.substr(0, equals)).empty())
    {
        error = "a parameter is set as NAME=VALUE, not " + Quoted(text);
        return false;
    }
    return FindParameter(text.substr(0, equals), index, error) &&
           ParseValue(index, text.substr(equals + 1), value, error);
}

bool CParameterTable::FindParameter(std::string_view name, int& index, std::string& error) const
{
    const std::string_view trimmed = TrimBlanks(name);
    std::string key = LowerAscii(trimmed);
    int occurrence = 0;

    // A name that matches no row as a whole may carry a "#k" that picks one of the rows sharing it.
    auto matches = [this](const std::string& wanted) {
        for (const CRow& row : m_rows)
            if (row.key == wanted)
                return row.occurrences;
        return 0;
    };
    if (matches(key) == 0)
    {
        const size_t hash = trimmed.rfind('#');
        int number = 0;
        if (hash != std::string_view::npos && ParsePositive(TrimBlanks(trimmed.substr(hash + 1)), number))
        {
            const std::string base = LowerAscii(TrimBlanks(trimmed.substr(0, hash)));
            if (matches(base) > 0)
            {
                key = base;
                occurrence = number;
            }
        }
    }

    const int occurrences = matches(key);
    if (occurrences == 0)
    {
        error = "unknown parameter " + Quoted(trimmed) + DidYouMean(NearestRowNames(trimmed));
        return false;
    }
    if (occurrence == 0 && occurrences > 1)
    {
        error = Quoted(trimmed) + " names " + std::to_string(occurrences) + " parameters: add #1 to #" +
                std::to_string(occurrences) + " to choose one, e.g. " + Quoted(std::string(trimmed) + " #2");
        return false;
    }
    if (occurrence > occurrences)
    {
        error = "there is no " + Quoted(trimmed) + ": " +
                (occurrences == 1 ? "only one parameter has that name"
                                  : "#1 to #" + std::to_string(occurrences) + " have that name");
        return false;
    }
    const int wanted = occurrence == 0 ? 1 : occurrence;
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].key == key && m_rows[i].occurrence == wanted)
        {
            index = static_cast<int>(i);
            return true;
        }
    error = "unknown parameter " + Quoted(trimmed);
    return false;
}

std::vector<std::string> CParameterTable::NearestRowNames(std::string_view typed) const
{
    std::vector<std::string> names;
    for (int i = 0; i < GetCount(); ++i)
    {
        const char* name = GetInfo(i).GetName();
        names.emplace_back(TrimBlanks(name != nullptr ? name : ""));
    }
    return NearestParameterNames(typed, names);
}

bool CParameterTable::ParseValue(int index, std::string_view text, float& value, std::string& error) const
{
    const CRow& row = m_rows[static_cast<size_t>(index)];
    const IConstParamInfo& info = GetInfo(index);
    const std::string_view trimmed = TrimBlanks(text);
    const std::string subject = Quoted(row.label) + " takes ";

    double number = 0.0;
    if (ParseNumber(trimmed, number))
    {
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
        if (TakesWholeNumbers(index) && number != std::floor(number))
        {
            error = subject + "whole numbers, " + DescribeValues(index) + "; " + Quoted(trimmed) + " is not one";
            return false;
        }
        value = static_cast<float>(number);
        return true;
    }

    const std::string key = LowerAscii(trimmed);
    for (size_t i = 0; i < row.valueNames.size(); ++i)
        if (!trimmed.empty() && LowerAscii(row.valueNames[i]) == key)
        {
            value = info.GetMin() + static_cast<float>(i);
            return true;
        }

    if (trimmed.empty())
        error = Quoted(row.label) + " needs a value: " + DescribeValues(index);
    else if (!row.valueNames.empty())
        error = subject + DescribeValues(index) + "; " + Quoted(trimmed) + " is none of them";
    else
        error = subject + "a number, " + DescribeValues(index) + "; " + Quoted(trimmed) + " is not one";
    return false;
}

void CParameterTable::WriteHelp(std::ostream& out) const
{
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
    std::string text = ParamValueText(info, info.GetDefault());
    const char* unit = info.GetUnit();
    if (m_rows[static_cast<size_t>(index)].valueNames.empty() && unit != nullptr && *unit != '\0')
        text += std::string(" ") + unit;
    return text;
}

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
