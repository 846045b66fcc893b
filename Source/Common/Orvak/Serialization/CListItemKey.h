#pragma once

#include <string>

namespace Orvak::Serialization
{
// The item names of a saved list: the prefix followed by "Count" for its count, and the prefix followed
// by the index in plain decimal (no sign, no leading zeros) for each item: "item" gives "itemCount",
// "item0", "item1" and so on. The returned text lives until the next call.
class CListItemKey
{
public:
    explicit CListItemKey(const char* prefix);

    const char* Count();
    const char* Item(int index);

private:
    std::string m_key;
    size_t m_prefixLength;
};
} // namespace Orvak::Serialization
