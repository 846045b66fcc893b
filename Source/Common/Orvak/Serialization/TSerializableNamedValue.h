#pragma once

#include "Orvak/Core/CCharString.h"
#include "Orvak/Serialization/DataStreamItems.h"
#include "Orvak/Serialization/ISerializable.h"

namespace Orvak::Serialization
{
// A named value saved as the items "name" (text) and "value" (the typed item of T: int, float, or a
// text for char*). Both items are always written and read; each direction succeeds only when both did.
template <class T>
class TSerializableNamedValue : public virtual ISerializable
{
public:
    TSerializableNamedValue() : m_value() {}
    TSerializableNamedValue(const char* name, const T& value) : m_name(name), m_value(value) {}

    [[nodiscard]] const Core::CCharString& GetName() const { return m_name; }
    [[nodiscard]] const T& GetValue() const { return m_value; }
    void SetValue(const T& value) { m_value = value; }

    bool Serialize(IWriteDataStream& stream) const override
    {
        const bool name = WriteItem(stream, "name", m_name);
        const bool value = WriteItem(stream, "value", m_value);
        return name && value;
    }

    bool DeSerialize(const IReadDataStream& stream) override
    {
        const bool name = ReadItem(stream, "name", m_name);
        const bool value = ReadItem(stream, "value", m_value);
        return name && value;
    }

private:
    Core::CCharString m_name;
    T m_value;
};

// The text instance keeps its own copy of the text; a new item holds the empty text.
template <>
class TSerializableNamedValue<char*> : public virtual ISerializable
{
public:
    TSerializableNamedValue() : m_value("") {}
    TSerializableNamedValue(const char* name, const char* value) : m_name(name), m_value(value) {}

    [[nodiscard]] const Core::CCharString& GetName() const { return m_name; }
    [[nodiscard]] const char* GetValue() const { return m_value.GetString(); }
    void SetValue(const char* value) { m_value = value; }

    bool Serialize(IWriteDataStream& stream) const override
    {
        const bool name = WriteItem(stream, "name", m_name);
        const bool value = WriteItem(stream, "value", m_value);
        return name && value;
    }

    bool DeSerialize(const IReadDataStream& stream) override
    {
        const bool name = ReadItem(stream, "name", m_name);
        const bool value = ReadItem(stream, "value", m_value);
        return name && value;
    }

private:
    Core::CCharString m_name;
    Core::CCharString m_value;
};
} // namespace Orvak::Serialization
