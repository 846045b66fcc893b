#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Host
{
// The names of a list of parameters as a user types them on the command line: matched without regard
// to case or the blanks around them, rows that share a name told apart by their order, "Name #2" being
// the second row so named. Both roads name their parameters so, in the same words.
class CParameterNames
{
public:
    explicit CParameterNames(const std::vector<std::string>& names);

    [[nodiscard]] int GetCount() const { return static_cast<int>(m_rows.size()); }
    // The name to type for a row: its name, with " #k" when other rows share it.
    [[nodiscard]] const std::string& GetLabel(int index) const { return m_rows[static_cast<size_t>(index)].label; }

    enum class EFound
    {
        Row,
        // No row has the name: the caller says so in its words, with Nearest for a "did you mean".
        Unknown,
        // The name is of rows that share it and says none of them, or a number past them: the
        // message says which there are.
        NotOne,
    };
    EFound Find(std::string_view typed, int& index, std::string& error) const;
    // The name typed without the "#k" that would pick one of the rows sharing it.
    [[nodiscard]] static std::string WithoutNumber(std::string_view typed);
    // The names nearest a name that matches none, each with the "#k" typed kept on it.
    [[nodiscard]] std::vector<std::string> Nearest(std::string_view typed) const;

private:
    struct SRow
    {
        std::string name;
        std::string label;
        // The name trimmed and in lower case.
        std::string key;
        // 1-based among the rows that share the name, and how many do.
        int occurrence = 1;
        int occurrences = 1;
    };
    [[nodiscard]] int CountNamed(const std::string& key) const;

    std::vector<SRow> m_rows;
};
} // namespace Host
