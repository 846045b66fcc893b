/*
 * Fills a hash map from item name to child element in one walk, which Find then consults. Until
 * Build has run, Added and Removing leave the map alone, as that walk will see the current
 * children. Removing needs the child still linked, to reach its later siblings.
 */
#include "Orvak/Serialization/CXmlChildIndex.h"

#include <tinyxml.h>

#include <cstring>

namespace Orvak::Serialization
{
CXmlChildIndex::CXmlChildIndex(const char* nameAttribute) : m_nameAttribute(nameAttribute)
{
}

const char* CXmlChildIndex::NameOf(const TiXmlElement& child) const
{
    return m_nameAttribute != nullptr ? child.Attribute(m_nameAttribute) : child.Value();
}

void CXmlChildIndex::Build(TiXmlElement& element)
{
    const std::lock_guard<std::mutex> lock(m_building);
    // A thread that waited for the lock must not clear a map others already read.
    if (IsBuilt())
        return;
    m_children.clear();
    // Sized once for all the children, rather than rehashed as it grows.
    size_t count = 0;
    for (const TiXmlElement* child = element.FirstChildElement(); child != nullptr; child = child->NextSiblingElement())
        ++count;
    m_children.reserve(count);
    for (TiXmlElement* child = element.FirstChildElement(); child != nullptr; child = child->NextSiblingElement())
    {
        // emplace keeps an existing entry, so the first of equal names stays.
        if (const char* name = NameOf(*child))
            m_children.emplace(name, child);
    }
    // Pairs with the acquire load in IsBuilt: whoever sees true sees the full map.
    m_built.store(true, std::memory_order_release);
}

void CXmlChildIndex::Drop()
{
    m_built.store(false, std::memory_order_relaxed);
    m_children.clear();
}

void CXmlChildIndex::Added(TiXmlElement& child)
{
    if (!IsBuilt())
        return;
    if (const char* name = NameOf(child))
        m_children.emplace(name, &child);
}

void CXmlChildIndex::Removing(TiXmlElement& child)
{
    const char* name = NameOf(child);
    if (!IsBuilt() || name == nullptr)
        return;
    const auto found = m_children.find(name);
    if (found == m_children.end() || found->second != &child)
        return;
    // The key views the departing child's text, so the entry is replaced whole, not repointed.
    m_children.erase(found);
    for (TiXmlElement* next = child.NextSiblingElement(); next != nullptr; next = next->NextSiblingElement())
    {
        const char* nextName = NameOf(*next);
        if (nextName != nullptr && std::strcmp(nextName, name) == 0)
        {
            m_children.emplace(nextName, next);
            return;
        }
    }
}

TiXmlElement* CXmlChildIndex::Find(const char* name) const
{
    // Before Build or after Drop the map is empty, giving null.
    const auto found = m_children.find(name);
    return found != m_children.end() ? found->second : nullptr;
}
} // namespace Orvak::Serialization
