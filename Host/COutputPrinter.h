#pragma once

#include "Orvak/Containers/IValueVector.h"
#include "Orvak/Containers/IVector.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace Orvak::DataModel::Objects
{
class IConstParamInfo;
}

namespace Host
{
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

    // The output rows give the column names and formatters; they must outlive the printer.
    COutputPrinter(std::ostream& out, EFormat format,
                   const Orvak::Containers::IConstVector<Orvak::DataModel::Objects::IConstParamInfo>& outputs);

    void WriteHeader();
    void WriteRow(double seconds, const Orvak::Containers::IConstValueVector<float>& values);

private:
    std::ostream& m_out;
    EFormat m_format;
    const Orvak::Containers::IConstVector<Orvak::DataModel::Objects::IConstParamInfo>& m_outputs;
    std::vector<std::string> m_names;
    std::vector<size_t> m_widths;
};
} // namespace Host
