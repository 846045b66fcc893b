#pragma once

#include "Orvak/Core/CCharString.h"
#include "Orvak/Serialization/DataStreamItems.h"
#include "Orvak/Serialization/ISerializable.h"

namespace Orvak::Serialization
{
// A name and an existing object that the pair does not own, saved as "name" and the object "value".
template <class T>
class TSerializableNamedPointer : public virtual ISerializable
{
public:
    TSerializableNamedPointer() = default;
    TSerializableNamedPointer(const char* name, T* object) : m_name(name), m_object(object) {}

    [[nodiscard]] const Core::CCharString& GetName() const { return m_name; }
    [[nodiscard]] T* GetObject() const { return m_object; }

    // Without an object there is nothing to write or read into, and the result is false.
    bool Serialize(IWriteDataStream& stream) const override
    {
        const bool name = WriteItem(stream, "name", m_name);
        const bool value = m_object != nullptr && stream.WriteObject("value", *m_object);
        return name && value;
    }

    bool DeSerialize(const IReadDataStream& stream) override
    {
        const bool name = ReadItem(stream, "name", m_name);
        const bool value = m_object != nullptr && stream.ReadObject("value", *m_object);
        return name && value;
    }

private:
    Core::CCharString m_name;
    T* m_object = nullptr;
};
} // namespace Orvak::Serialization
