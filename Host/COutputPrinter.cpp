/*
 * Prints analyser outputs as CSV or as an aligned table, one row per call. The constructor fixes
 * the column widths from the names, and WriteHeader and WriteRow both use them, so the header
 * lines up with the rows. Numbers go to CSV, the ready-made texts to the table.
 */
#include "Host/COutputPrinter.h"

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <utility>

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
    // Only a field with a comma, quote or newline is quoted, its inner quotes doubled: a"b becomes
    // "a""b".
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
    // Aligns to the right. A longer text is kept whole, which pushes the rest of its row along.
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// A value that rounds to zero from below reads "0.00", not "-0.00": the sign of nothing tells nothing.
std::string WithoutNegativeZero(const std::string& text)
{
    if (text.empty() || text[0] != '-')
        return text;
    // The number ends at the first character that is neither digit nor point, so a unit may
    // follow: "-0.0 dB" becomes "0.0 dB". "-0.98" keeps its sign for its nonzero digits, and
    // "-inf" because no number is found.
    const size_t end = text.find_first_not_of("0123456789.", 1);
    const std::string number = text.substr(1, end == std::string::npos ? std::string::npos : end - 1);
    if (number.empty() || number.find_first_of("123456789") != std::string::npos)
        return text;
    return text.substr(1);
}
} // namespace

COutputPrinter::COutputPrinter(std::ostream& out, EFormat format, std::vector<std::string> names)
    : m_out(out), m_format(format), m_names(std::move(names))
{
    for (const std::string& name : m_names)
        m_widths.push_back(std::max(name.size(), kMinValueWidth));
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

void COutputPrinter::WriteRow(double seconds, const std::vector<COutputValue>& values)
{
    char number[48];
    if (m_format == EFormat::kCsv)
    {
        std::snprintf(number, sizeof number, "%.6f", seconds);
        m_out << number;
        for (size_t i = 0; i < m_names.size(); ++i)
        {
            // Nine significant digits give every float back exactly.
            std::snprintf(number, sizeof number, "%.9g", i < values.size() ? values[i].number : 0.0);
            m_out << ',' << number;
        }
    }
    else
    {
        // Eight characters wide, the length of the "Time (s)" heading.
        std::snprintf(number, sizeof number, "%8.3f", seconds);
        m_out << number;
        for (size_t i = 0; i < m_names.size(); ++i)
            m_out << "  " << Padded(i < values.size() ? WithoutNegativeZero(values[i].text) : std::string(), m_widths[i]);
    }
    m_out << '\n';
}
} // namespace Host
