/*
 * Turns a set of name and value attributes into a counted list of objects and back. The writer
 * walks the set's name and value iterators side by side, pairing entries by position, and names
 * each object by its running index. The reader asks for the same indexes from 0 up to the count
 * and sets each pair in the target set.
 */
#include "Orvak/Serialization/CNamedAttributesSerializer.h"

#include "Orvak/Containers/INamedAttributes.h"
#include "Orvak/Core/CCharString.h"
#include "Orvak/Serialization/CListReadGuard.h"
#include "Orvak/Serialization/IReadDataStream.h"
#include "Orvak/Serialization/IWriteDataStream.h"
#include "Orvak/Serialization/TSerializableNamedValue.h"

#include <memory>

namespace Orvak::Serialization
{
using Orvak::Containers::IConstValueIterator;
using Orvak::Core::CCharString;

namespace
{
const char* const kCountItem = "count";
} // namespace

CNamedAttributesSerializer::CNamedAttributesSerializer(const Orvak::Containers::IConstNamedAttributes& set)
    : m_set(set)
{
}

bool CNamedAttributesSerializer::Serialize(IWriteDataStream& stream) const
{
    std::unique_ptr<IConstValueIterator<const char*>> names(m_set.CreateNamesIterator());
    std::unique_ptr<IConstValueIterator<const char*>> values(m_set.CreateValuesIterator());
    // Without iterators nothing is written, not even the count, and the reader takes a missing
    // count as an empty set.
    if (!names || !values)
        return true;

    // A first pass over the names gets the count, so both iterators are moved back to the start
    // before the pairs are written.
    int count = 0;
    for (names->MoveToFirst(); !names->IsAtEnd(); names->MoveToNext())
        ++count;
    bool written = stream.WriteInt(kCountItem, count);

    int index = 0;
    names->MoveToFirst();
    values->MoveToFirst();
    while (!names->IsAtEnd() && !values->IsAtEnd())
    {
        const TSerializableNamedValue<char*> attribute(names->GetValue(), values->GetValue());
        written = stream.WriteObject(CCharString(index).GetString(), attribute) && written;
        names->MoveToNext();
        values->MoveToNext();
        ++index;
    }
    return written;
}

CNamedAttributesDeSerializer::CNamedAttributesDeSerializer(Orvak::Containers::INamedAttributes& set) : m_set(set) {}

bool CNamedAttributesDeSerializer::DeSerialize(const IReadDataStream& stream)
{
    m_set.Clear();
    int count = 0;
    if (!stream.ReadInt(kCountItem, count))
        return true;
    // Each attribute is one object in the stream: a count of 5 needs at least 5 items.
    if (!CanHoldElements(stream, count))
        return false;
    bool result = true;
    for (int i = 0; i < count; ++i)
    {
        TSerializableNamedValue<char*> attribute;
        // A half-read attribute would enter the set under a wrong or empty name.
        if (stream.ReadObject(CCharString(i).GetString(), attribute))
            m_set.SetValue(attribute.GetName().GetString(), attribute.GetValue());
        else
            result = false;
    }
    return result;
}
} // namespace Orvak::Serialization
