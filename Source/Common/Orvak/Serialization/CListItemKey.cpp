#include "Orvak/Serialization/CListItemKey.h"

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
    m_key.resize(m_prefixLength);
    m_key += std::to_string(index);
    return m_key.c_str();
}
} // namespace Orvak::Serialization
