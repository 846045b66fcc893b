#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace Host
{
// One output as a row shows it: its number, and its text as the output's own formatter writes it.
struct COutputValue
{
    double number = 0.0;
    std::string text;
};

// Writes a filter's output values over time, one row per transfer with the time first: either a
// table for reading, each value shown as the output's own formatter shows it ("12% L", "0.98"),
// or comma-separated values with every number in full.
class COutputPrinter
{
public:
    enum class EFormat
    {
        kTable,
        kCsv
    };

    // One column per name, in order.
    COutputPrinter(std::ostream& out, EFormat format, std::vector<std::string> names);

    void WriteHeader();
    // One value per column.
    void WriteRow(double seconds, const std::vector<COutputValue>& values);

private:
    std::ostream& m_out;
    EFormat m_format;
    std::vector<std::string> m_names;
    std::vector<size_t> m_widths;
};
} // namespace Host
