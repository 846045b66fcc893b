#pragma once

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
// named. Values are numbers within the row's range; rows of whole-number types (switches,
// enumerations, triggers) take whole numbers only, and enumerations also take their value names.
class CParameterTable
{
public:
    // The rows must outlive the table.
    explicit CParameterTable(const Orvak::Containers::IConstVector<Orvak::DataModel::Objects::IConstParamInfo>& rows);

    [[nodiscard]] int GetCount() const { return static_cast<int>(m_rows.size()); }
    [[nodiscard]] const Orvak::DataModel::Objects::IConstParamInfo& GetInfo(int index) const;
    // The name to type for a row: its name, with " #k" when other rows share it.
    [[nodiscard]] const std::string& GetLabel(int index) const { return m_rows[static_cast<size_t>(index)].label; }

    // "NAME=VALUE": the row and its value, or false with a message that says what would be valid.
    bool ParseAssignment(std::string_view text, int& index, float& value, std::string& error) const;
    bool FindParameter(std::string_view name, int& index, std::string& error) const;
    bool ParseValue(int index, std::string_view text, float& value, std::string& error) const;

    // One line per row: name, valid values, default.
    void WriteHelp(std::ostream& out) const;

private:
    struct CRow
    {
        std::string label;
        // The name trimmed and in lower case.
        std::string key;
        // 1-based among the rows that share the name, and how many do.
        int occurrence = 1;
        int occurrences = 1;
        // An enumeration's value names, from its minimum up; empty for other rows.
        std::vector<std::string> valueNames;
    };

    // The rows' names nearest a name that matches none, for a "did you mean".
    [[nodiscard]] std::vector<std::string> NearestRowNames(std::string_view typed) const;
    [[nodiscard]] bool TakesWholeNumbers(int index) const;
    [[nodiscard]] std::string DescribeValues(int index) const;
    [[nodiscard]] std::string DescribeDefault(int index) const;

    const Orvak::Containers::IConstVector<Orvak::DataModel::Objects::IConstParamInfo>& m_infos;
    std::vector<CRow> m_rows;
};
} // namespace Host
