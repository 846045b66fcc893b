#pragma once

#include "Orvak/Core/CCharString.h"
#include "Orvak/Serialization/CTypeSerializer.h"
#include "Orvak/Serialization/DataStreamItems.h"
#include "Orvak/Serialization/ISerializable.h"
#include "Orvak/Serialization/TRuntimeDeSerializer.h"

namespace Orvak::Serialization
{
// A name and a re-creatable object of interface T, saved as "name" and "value" in the runtime-typed
// form. The pair never deletes its object on destruction, and copies share it: the user of a list of
// pairs destroys the objects. Reading destroys the object held before and takes the one re-created.
template <class T>
class TSerializableNamedTypedPointer : public virtual ISerializable
{
public:
    TSerializableNamedTypedPointer() = default;
    TSerializableNamedTypedPointer(const char* name, T* object) : m_name(name), m_object(object) {}

    [[nodiscard]] const Core::CCharString& GetName() const { return m_name; }
    [[nodiscard]] T* GetObject() const { return m_object; }
    void SetObject(T* object) { m_object = object; }

    bool Serialize(IWriteDataStream& stream) const override
    {
        const bool name = WriteItem(stream, "name", m_name);
        const bool value = stream.WriteObject("value", CTypeSerializer(m_object));
        return name && value;
    }

    // True only when both items were read and an object resulted: a pair saved with no object reads
    // back as false.
    bool DeSerialize(const IReadDataStream& stream) override
    {
        delete m_object;
        m_object = nullptr;
        const bool name = ReadItem(stream, "name", m_name);
        TRuntimeDeSerializer<T> reader;
        const bool value = stream.ReadObject("value", reader);
        m_object = reader.GetObject();
        return name && value && m_object != nullptr;
    }

private:
    Core::CCharString m_name;
    T* m_object = nullptr;
};
} // namespace Orvak::Serialization
