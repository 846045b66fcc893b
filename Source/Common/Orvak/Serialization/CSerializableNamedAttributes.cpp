/*
 * Joins a named-attribute set to the stream interfaces: saving and loading each wrap this very
 * object in a short-lived serializer, so loading replaces the set's own content and the layout
 * stays defined there.
 */
#include "Orvak/Serialization/CSerializableNamedAttributes.h"

#include "Orvak/Serialization/CNamedAttributesSerializer.h"

namespace Orvak::Serialization
{
CSerializableNamedAttributes::CSerializableNamedAttributes(const Orvak::Containers::IConstNamedAttributes& other)
    : CNamedAttributes(other)
{
}

CSerializableNamedAttributes::~CSerializableNamedAttributes() = default;

bool CSerializableNamedAttributes::Serialize(IWriteDataStream& stream) const
{
    return CNamedAttributesSerializer(*this).Serialize(stream);
}

bool CSerializableNamedAttributes::DeSerialize(const IReadDataStream& stream)
{
    return CNamedAttributesDeSerializer(*this).DeSerialize(stream);
}
} // namespace Orvak::Serialization
