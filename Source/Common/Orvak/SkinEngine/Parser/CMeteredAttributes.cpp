/*
 * Limits how much text a reader can draw from an attribute set through GetValue. Each successful
 * call is charged the value's length, so asking twice for one name pays twice. The iterators pass
 * straight through and are not charged. The count changes inside const methods, so a view shared
 * between threads needs outside locking.
 */
#include "Orvak/SkinEngine/Parser/CMeteredAttributes.h"

#include <cstring>
#include <memory>

namespace Orvak::SkinEngine
{
using Orvak::Containers::IConstNamedAttributes;
using Orvak::Containers::IConstValueIterator;

CMeteredAttributes::CMeteredAttributes(const IConstNamedAttributes& attributes, size_t budget)
    : m_attributes(attributes), m_budget(budget)
{
}

CMeteredAttributes::~CMeteredAttributes() = default;

const char* CMeteredAttributes::GetValue(const char* name) const
{
    if (m_exceeded)
        return nullptr;
    const char* value = m_attributes.GetValue(name);
    if (!value)
        return nullptr;
    const size_t length = std::strlen(value);
    // With a budget of 10, values of 6 and 4 characters pass and leave 0; an empty value still
    // passes, but one character more sets the flag, after which even empty values are withheld.
    if (length > m_budget)
    {
        m_exceeded = true;
        return nullptr;
    }
    m_budget -= length;
    return value;
}

IConstValueIterator<const char*>* CMeteredAttributes::CreateNamesIterator() const
{
    return m_attributes.CreateNamesIterator();
}

IConstValueIterator<const char*>* CMeteredAttributes::CreateValuesIterator() const
{
    return m_attributes.CreateValuesIterator();
}

size_t CMeteredAttributes::GetTextLength(const IConstNamedAttributes& attributes)
{
    std::unique_ptr<IConstValueIterator<const char*>> names(attributes.CreateNamesIterator());
    std::unique_ptr<IConstValueIterator<const char*>> values(attributes.CreateValuesIterator());
    size_t length = 0;
    if (!names || !values)
        return length;
    for (names->MoveToFirst(), values->MoveToFirst(); !names->IsAtEnd() && !values->IsAtEnd();
         names->MoveToNext(), values->MoveToNext())
    {
        length += std::strlen(names->GetValue()) + std::strlen(values->GetValue());
    }
    return length;
}
} // namespace Orvak::SkinEngine
