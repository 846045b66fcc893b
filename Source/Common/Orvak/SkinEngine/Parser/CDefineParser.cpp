/*
 * Keeps a map from element names to owned attribute sets and resolves elements against it. Define
 * and AddDefinition check the base type before storing and report a refusal only to the log, while
 * DeSerialize stores what it reads without those checks. ApplyDefinition resolves one step: it
 * fills in the element's missing attributes and returns the next name to look up, so a chain of
 * definitions takes one call per link. The text it returns points into the map.
 */
#include "Orvak/SkinEngine/Parser/CDefineParser.h"

#include "Orvak/Containers/IConstNamedAttributes.h"
#include "Orvak/Containers/INamedAttributes.h"
#include "Orvak/CoreUtilities/CMemMessageLog.h"
#include "Orvak/Serialization/CListItemKey.h"
#include "Orvak/Serialization/CListReadGuard.h"
#include "Orvak/Serialization/CSerializableNamedAttributes.h"
#include "Orvak/Serialization/IReadDataStream.h"
#include "Orvak/Serialization/IWriteDataStream.h"
#include "Orvak/Serialization/TSerializableNamedPointer.h"
#include "Orvak/SkinEngine/Parser/SkinParserVocabulary.h"

#include <cstring>

namespace Orvak::SkinEngine
{
using Orvak::Containers::IConstNamedAttributes;
using Orvak::Containers::INamedAttributes;
using Orvak::Core::IMessageLog;
using Orvak::Serialization::CSerializableNamedAttributes;
using Orvak::Serialization::TSerializableNamedPointer;
namespace Vocabulary = SkinParserVocabulary;

CDefineParser::CDefineParser(Orvak::CoreUtilities::CMemMessageLog* log) : m_log(log) {}

CDefineParser::~CDefineParser() = default;

bool CDefineParser::Serialize(Orvak::Serialization::IWriteDataStream& stream) const
{
    if (!stream.WriteInt("itemsCount", static_cast<int>(m_definitions.size())))
        return false;
    Orvak::Serialization::CListItemKey keys("item");
    int index = 0;
    // The map is unordered, so item numbers carry no meaning; each item stores its own name, which
    // is what reading goes by.
    for (const auto& [name, definition] : m_definitions)
    {
        const TSerializableNamedPointer<CDefinition> item(name.c_str(), definition.get());
        if (!stream.WriteObject(keys.Item(index++), item))
            return false;
    }
    return true;
}

void CDefineParser::Define(const char* name, const IConstNamedAttributes& attributes)
{
    if (!name)
        return;
    // The erase result is the only record that the name was defined, because AddDefinition cannot
    // tell once the entry is gone.
    const bool redefined = m_definitions.erase(name) > 0;
    AddDefinition(name, attributes);
    if (redefined)
    {
        LogMessage(IMessageLog::kWarning,
                   std::string(name) + ": this element has already been defined. The new definition overrides the "
                                       "previous one.");
    }
}

bool CDefineParser::DeSerialize(const Orvak::Serialization::IReadDataStream& stream)
{
    int count = 0;
    // The count is checked before the loop, so a failure here leaves the definitions as they were.
    if (!stream.ReadInt("itemsCount", count) || !Orvak::Serialization::CanHoldElements(stream, count))
        return false;
    Orvak::Serialization::CListItemKey keys("item");
    for (int index = 0; index < count; ++index)
    {
        auto definition = std::make_unique<CDefinition>();
        TSerializableNamedPointer<CDefinition> item(nullptr, definition.get());
        if (!stream.ReadObject(keys.Item(index), item))
            return false;
        // Unlike the assignment in AddDefinition, emplace does not overwrite: the definition read
        // for a duplicate name is simply destroyed.
        m_definitions.emplace(item.GetName().GetString(), std::move(definition));
    }
    return true;
}

void CDefineParser::AddDefinition(const char* name, const IConstNamedAttributes& attributes)
{
    if (!name)
        return;
    const char* baseType = attributes.GetValue(Vocabulary::kBaseType);
    if (!baseType)
    {
        LogMessage(IMessageLog::kError,
                   std::string(name) + ": invalid definition, the mandatory 'base_type' attribute is not defined");
        return;
    }
    // LeadsBackTo would catch this case too, at its first comparison; testing it first gives it a
    // message of its own.
    if (std::strcmp(baseType, name) == 0)
    {
        LogMessage(IMessageLog::kError,
                   std::string(name) + ": base_type cannot be the same as the defined element name.");
        return;
    }
    // Using a name whose base types come back to it would dispatch it again and again.
    if (LeadsBackTo(baseType, name))
    {
        LogMessage(IMessageLog::kError, std::string(name) + ": invalid definition, base_type '" + baseType +
                                            "' is itself defined from '" + name + "'.");
        return;
    }
    // Called directly, this replaces an existing entry without a warning, and text obtained from
    // the old definition dies with it.
    m_definitions[name] = std::make_unique<CDefinition>(attributes);
}

const char* CDefineParser::ApplyDefinition(const char* name, INamedAttributes& attributes) const
{
    const CDefinition* definition = Find(name);
    if (!definition)
        return nullptr;
    std::unique_ptr<Orvak::Containers::IConstValueIterator<const char*>> names(definition->CreateNamesIterator());
    std::unique_ptr<Orvak::Containers::IConstValueIterator<const char*>> values(definition->CreateValuesIterator());
    const IConstNamedAttributes& readable = attributes;
    for (names->MoveToFirst(), values->MoveToFirst(); !names->IsAtEnd() && !values->IsAtEnd();
         names->MoveToNext(), values->MoveToNext())
    {
        // Only a null value counts as missing. With a definition of width=10 and height=5, an
        // element that has width=20 keeps it and gains height=5. The base type is copied like any
        // other attribute.
        if (!readable.GetValue(names->GetValue()))
            attributes.SetValue(names->GetValue(), values->GetValue());
    }
    // Read from the definition, not the element: after an earlier step the element already holds a
    // base type, which the loop above does not replace.
    return definition->GetValue(Vocabulary::kBaseType);
}

const char* CDefineParser::GetBaseType(const char* name) const
{
    const CDefinition* definition = Find(name);
    return definition ? definition->GetValue(Vocabulary::kBaseType) : nullptr;
}

void CDefineParser::Undefine(const char* name)
{
    // Definitions based on this name stay; a walk through them now ends here, as GetBaseType
    // returns null for it.
    if (name)
        m_definitions.erase(name);
}

void CDefineParser::Clear()
{
    m_definitions.clear();
}

const CDefineParser::CDefinition* CDefineParser::Find(const char* name) const
{
    if (!name)
        return nullptr;
    const auto found = m_definitions.find(name);
    return found == m_definitions.end() ? nullptr : found->second.get();
}

bool CDefineParser::LeadsBackTo(const char* baseType, const char* name) const
{
    // The stored definitions hold no loop, so the walk ends; the step bound also covers definitions read
    // from a stream, which are not checked.
    const char* current = baseType;
    // N definitions can link N+1 names, hence <=. With a based on b and b on c, adding c based on
    // a visits a, b and c, and finds the match at step 2, equal to the map's size.
    for (size_t steps = 0; current && steps <= m_definitions.size(); ++steps)
    {
        if (std::strcmp(current, name) == 0)
            return true;
        current = GetBaseType(current);
    }
    return false;
}

void CDefineParser::LogMessage(int kind, const std::string& text) const
{
    if (m_log)
        m_log->Log(kind, text.c_str(), 0);
}
} // namespace Orvak::SkinEngine
