#pragma once

#include "Orvak/Serialization/IDeSerialize.h"
#include "Orvak/Serialization/ISerialize.h"

namespace Orvak::Containers
{
class IConstNamedAttributes;
class INamedAttributes;
} // namespace Orvak::Containers

namespace Orvak::Serialization
{
// Writes a named-attribute set as "count" (int), then one object per attribute named by its index
// in decimal ("0", "1", ...), each holding the strings "name" and "value". Such item names are not
// XML element names, so the set belongs in a stream that accepts any name (the in-memory ones).
// The set is not owned and must outlive the serializer.
class CNamedAttributesSerializer : public virtual ISerialize
{
public:
    explicit CNamedAttributesSerializer(const Orvak::Containers::IConstNamedAttributes& set);
    // Every item is attempted; true only when every write succeeded.
    bool Serialize(IWriteDataStream& stream) const override;

private:
    const Orvak::Containers::IConstNamedAttributes& m_set;
};

// Reads what CNamedAttributesSerializer wrote into a set, replacing its content. The set is not
// owned and must outlive the deserializer.
class CNamedAttributesDeSerializer : public virtual IDeSerialize
{
public:
    explicit CNamedAttributesDeSerializer(Orvak::Containers::INamedAttributes& set);
    // Empties the set, then adds every attribute that reads completely. A stream without "count"
    // holds an empty set (true); a missing or unreadable attribute adds nothing and makes the result
    // false, the other attributes being read all the same. A count beyond what the stream's items can
    // hold reads nothing (false).
    bool DeSerialize(const IReadDataStream& stream) override;

private:
    Orvak::Containers::INamedAttributes& m_set;
};
} // namespace Orvak::Serialization
