#pragma once

#include "Orvak/Serialization/ISerializable.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace Orvak::Containers
{
class IConstNamedAttributes;
class INamedAttributes;
} // namespace Orvak::Containers

namespace Orvak::CoreUtilities
{
class CMemMessageLog;
}

namespace Orvak::Serialization
{
class CSerializableNamedAttributes;
}

namespace Orvak::SkinEngine
{
// The element definitions of a skin: a new element name standing for a base element ("base_type") with
// default attribute values. Names are exact and case-sensitive.
//
// A definition whose base types would lead back to its own name is refused, so the definitions made
// through Define never form a loop.
class CDefineParser : public virtual Orvak::Serialization::ISerializable
{
public:
    // The log is not owned and may be null (then nothing is reported).
    explicit CDefineParser(Orvak::CoreUtilities::CMemMessageLog* log);
    ~CDefineParser() override;
    CDefineParser(const CDefineParser&) = delete;
    CDefineParser& operator=(const CDefineParser&) = delete;

    // "itemsCount", then "item<i>" objects holding the string "name" and the attribute set "value".
    bool Serialize(Orvak::Serialization::IWriteDataStream& stream) const override;

    // Replaces any definition of the name. The old one is gone even when the new one is refused, and a
    // replacement is reported with a warning.
    virtual void Define(const char* name, const Orvak::Containers::IConstNamedAttributes& attributes);

    // Adds the items of the stream to the definitions; a name already defined keeps its definition. Stops
    // at the first item that cannot be read, keeping those read before it.
    bool DeSerialize(const Orvak::Serialization::IReadDataStream& stream) override;

    // Validates and stores a copy of the attributes, "base_type" included.
    virtual void AddDefinition(const char* name, const Orvak::Containers::IConstNamedAttributes& attributes);

    // Sets every attribute of the definition that the element does not have itself (its own values win,
    // even empty ones) and returns the base type; null when the name is not defined. The text belongs to
    // the definition: it is valid until the definition is replaced, removed or cleared.
    const char* ApplyDefinition(const char* name, Orvak::Containers::INamedAttributes& attributes) const;
    [[nodiscard]] const char* GetBaseType(const char* name) const;

    void Undefine(const char* name);
    void Clear();

private:
    using CDefinition = Orvak::Serialization::CSerializableNamedAttributes;

    [[nodiscard]] const CDefinition* Find(const char* name) const;
    [[nodiscard]] bool LeadsBackTo(const char* baseType, const char* name) const;
    void LogMessage(int kind, const std::string& text) const;

    Orvak::CoreUtilities::CMemMessageLog* m_log;
    std::unordered_map<std::string, std::unique_ptr<CDefinition>> m_definitions;
};
} // namespace Orvak::SkinEngine
