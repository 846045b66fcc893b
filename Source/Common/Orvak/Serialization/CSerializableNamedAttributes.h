#pragma once

#include "Orvak/Containers/CNamedAttributes.h"
#include "Orvak/Serialization/ISerializable.h"

namespace Orvak::Serialization
{
// A named-attribute set that saves and restores itself in the layout of CNamedAttributesSerializer.
class CSerializableNamedAttributes : public Orvak::Containers::CNamedAttributes, public virtual ISerializable
{
public:
    CSerializableNamedAttributes() = default;
    explicit CSerializableNamedAttributes(const Orvak::Containers::IConstNamedAttributes& other);
    ~CSerializableNamedAttributes() override;

    bool Serialize(IWriteDataStream& stream) const override;
    // Replaces the content with what the stream holds (see CNamedAttributesDeSerializer).
    bool DeSerialize(const IReadDataStream& stream) override;
};
} // namespace Orvak::Serialization
