#pragma once

#include "Orvak/Serialization/ISerializable.h"

namespace Orvak::Serialization
{
// A serializable object that names its class, so that a reader can re-create it through the object
// factory before letting it read its own items.
class ITypeSerializable : public virtual ISerializable
{
public:
    ~ITypeSerializable() override = default;

    // The class GUID under which the class is registered with the object factory; owned by the class,
    // never freed by the caller. Null means the object cannot be re-created.
    virtual const char* GetTypeName() const = 0;
};
} // namespace Orvak::Serialization
