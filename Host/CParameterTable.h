#pragma once

#include "Host/CParameterNames.h"
#include "Orvak/Containers/IVector.h"

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace Orvak::DataModel::Objects
{
class IConstParamInfo;
}

namespace Host
{
// A filter's input parameters as a user names and sets them on the command line, from the filter's
// description rows. A parameter is named as its row names it, without regard to case or surrounding
// spaces; rows that share a name are told apart by their order, "Name #2" being the second row so
// named. Values are numbers within the row's range, with or without the row's unit; rows of
// whole-number types (switches, enumerations, triggers) take whole numbers only, enumerations also
// take their value names, and switches and triggers whose values print as numbers take Off and On.
class CParameterTable
{
public:
    // The rows must outlive the table.
    explicit CParameterTable(const Orvak::Containers::IConstVector<Orvak::DataModel::Objects::IConstParamInfo>& rows);

    [[nodiscard]] int GetCount() const { return static_cast<int>(m_rows.size()); }
    [[nodiscard]] const Orvak::DataModel::Objects::IConstParamInfo& GetInfo(int index) const;
    // The name to type for a row: its name, with " #k" when other rows share it.
    [[nodiscard]] const std::string& GetLabel(int index) const { return m_names.GetLabel(index); }

    // "NAME=VALUE": the row and its value, or false with a message that says what would be valid.
    bool ParseAssignment(std::string_view text, int& index, float& value, std::string& error) const;
    bool FindParameter(std::string_view name, int& index, std::string& error) const;
    bool ParseValue(int index, std::string_view text, float& value, std::string& error) const;

    // One line per row: name, valid values, default.
    void WriteHelp(std::ostream& out) const;

private:
    struct CRow
    {
        // The value names, from the minimum up: an enumeration's, or a switch's Off and On; empty for
        // other rows.
        std::vector<std::string> valueNames;
    };

    [[nodiscard]] bool TakesWholeNumbers(int index) const;
    [[nodiscard]] std::string DescribeValues(int index) const;
    [[nodiscard]] std::string DescribeDefault(int index) const;

    const Orvak::Containers::IConstVector<Orvak::DataModel::Objects::IConstParamInfo>& m_infos;
    CParameterNames m_names;
    std::vector<CRow> m_rows;
};
} // namespace Host
