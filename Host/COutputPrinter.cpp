#include "Host/COutputPrinter.h"

#include "Host/ParamValueText.h"
#include "Orvak/DataModel/Objects/IParamInfo.h"

#include <algorithm>
#include <cstdio>
#include <ostream>

using Orvak::DataModel::Objects::IConstParamInfo;

namespace Host
{
namespace
{
constexpr const char* kTableTimeName = "Time (s)";
constexpr const char* kCsvTimeName = "Time";
// Room for a value text such as "150% R" or "-0.98".
constexpr size_t kMinValueWidth = 7;

std::string CsvField(const std::string& text)
{
    if (text.find_first_of(",\"\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (char c : text)
    {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

std::string Padded(const std::string& text, size_t width)
{
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

} // namespace

COutputPrinter::COutputPrinter(std::ostream& out, EFormat format,
                               const Orvak::Containers::IConstVector<IConstParamInfo>& outputs)
    : m_out(out), m_format(format), m_outputs(outputs)
{
    for (int i = 0; i < outputs.GetCount(); ++i)
    {
        const char* name = outputs.GetItem(i).GetName();
        m_names.emplace_back(name != nullptr ? name : "");
        m_widths.push_back(std::max(m_names.back().size(), kMinValueWidth));
    }
}

void COutputPrinter::WriteHeader()
{
    if (m_format == EFormat::kCsv)
    {
        m_out << kCsvTimeName;
        for (const std::string& name : m_names)
            m_out << ',' << CsvField(name);
    }
    else
    {
        m_out << kTableTimeName;
        for (size_t i = 0; i < m_names.size(); ++i)
            m_out << "  " << Padded(m_names[i], m_widths[i]);
    }
    m_out << '\n';
}

void COutputPrinter::WriteRow(double seconds, const Orvak::Containers::IConstValueVector<float>& values)
{
    char number[48];
    if (m_format == EFormat::kCsv)
    {
        std::snprintf(number, sizeof number, "%.6f", seconds);
        m_out << number;
        for (size_t i = 0; i < m_names.size(); ++i)
        {
            // Nine significant digits give every float back exactly.
            std::snprintf(number, sizeof number, "%.9g", static_cast<double>(values.GetValue(static_cast<int>(i))));
            m_out << ',' << number;
        }
    }
    else
    {
        std::snprintf(number, sizeof number, "%8.3f", seconds);
        m_out << number;
        for (size_t i = 0; i < m_names.size(); ++i)
        {
            const int index = static_cast<int>(i);
            m_out << "  " << Padded(ParamValueText(m_outputs.GetItem(index), values.GetValue(index)), m_widths[i]);
        }
    }
    m_out << '\n';
}
} // namespace Host
