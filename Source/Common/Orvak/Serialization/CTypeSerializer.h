#pragma once

#include "Orvak/Serialization/ISerialize.h"

namespace Orvak::Serialization
{
class ITypeSerializable;

// Writes a pointer to a re-creatable object in its runtime-typed form: "isNull", and for an object
// that names its class, "type" (its class GUID) and "content" (the object's own items). The object is
// not owned. TRuntimeDeSerializer reads the form back.
class CTypeSerializer : public virtual ISerialize
{
public:
    explicit CTypeSerializer(const ITypeSerializable* object = nullptr) : m_object(object) {}

    bool Serialize(IWriteDataStream& stream) const override;

private:
    const ITypeSerializable* m_object;
};
} // namespace Orvak::Serialization
