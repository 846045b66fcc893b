#include "Orvak/Serialization/CListItemKey.h"

#include <charconv>

namespace Orvak::Serialization
{
CListItemKey::CListItemKey(const char* prefix) : m_key(prefix != nullptr ? prefix : ""), m_prefixLength(m_key.size())
{
}

const char* CListItemKey::Count()
{
    m_key.resize(m_prefixLength);
    m_key += "Count";
    return m_key.c_str();
}

const char* CListItemKey::Item(int index)
{
    // Written in place: a list of many items asks for a key per item.
    char digits[16];
    const auto written = std::to_chars(digits, digits + sizeof digits, index);
    m_key.resize(m_prefixLength);
    m_key.append(digits, written.ptr);
    return m_key.c_str();
}
} // namespace Orvak::Serialization
