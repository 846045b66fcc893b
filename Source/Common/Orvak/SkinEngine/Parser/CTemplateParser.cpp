/*
 * Turns a run of element starts and ends into template trees and keeps them by id. Begin puts a
 * root in the map and on the stack of open nodes; each start adds a node under the top of the
 * stack, each end pops one, and End empties the stack while the tree stays in the map. Two
 * counters run beside the stack, for nested defining elements and for elements too deep to record.
 * EndsDefinition reads them as they stand before OnElementEnd lowers them, so it has to be asked
 * first.
 */
#include "Orvak/SkinEngine/Parser/CTemplateParser.h"

#include "Orvak/Containers/IConstNamedAttributes.h"
#include "Orvak/CoreUtilities/CMemMessageLog.h"
#include "Orvak/Serialization/CListItemKey.h"
#include "Orvak/Serialization/CListReadGuard.h"
#include "Orvak/Serialization/IReadDataStream.h"
#include "Orvak/Serialization/IWriteDataStream.h"
#include "Orvak/Serialization/TSerializableNamedPointer.h"
#include "Orvak/SkinEngine/Parser/CTemplateNode.h"
#include "Orvak/SkinEngine/Parser/SkinParserVocabulary.h"

#include <cstring>
#include <utility>

namespace Orvak::SkinEngine
{
using Orvak::Containers::IConstNamedAttributes;
using Orvak::Core::IMessageLog;
using Orvak::Serialization::TSerializableNamedPointer;

CTemplateParser::CTemplatesMap::CTemplatesMap() = default;

CTemplateParser::CTemplatesMap::~CTemplatesMap() = default;

bool CTemplateParser::CTemplatesMap::Serialize(Orvak::Serialization::IWriteDataStream& stream) const
{
    // A failed count does not stop the items from being written, but it makes the final result
    // false.
    const bool count = stream.WriteInt("itemsCount", static_cast<int>(m_templates.size()));
    Orvak::Serialization::CListItemKey keys("item");
    int index = 0;
    // The map has no fixed order, so the number in an item's key is only a position; the template
    // is identified by the id stored with it.
    for (const auto& [id, root] : m_templates)
    {
        const TSerializableNamedPointer<CTemplateRootNode> item(id.c_str(), root.get());
        if (!stream.WriteObject(keys.Item(index++), item))
            return false;
    }
    return count;
}

// The map keeps ownership; the pointer is good until the template is taken or the map is cleared
// or destroyed.
IParsedTemplate* CTemplateParser::CTemplatesMap::Find(const char* id)
{
    if (!id)
        return nullptr;
    const auto found = m_templates.find(id);
    return found == m_templates.end() ? nullptr : found->second.get();
}

IParsedTemplate* CTemplateParser::CTemplatesMap::Take(const char* id)
{
    if (!id)
        return nullptr;
    const auto found = m_templates.find(id);
    if (found == m_templates.end())
        return nullptr;
    // Moved out first, so that erase destroys an empty pointer and not the template. The caller
    // then owns the root, and its id is free for a new definition.
    std::unique_ptr<CTemplateRootNode> root = std::move(found->second);
    m_templates.erase(found);
    return root.release();
}

bool CTemplateParser::CTemplatesMap::DeSerialize(const Orvak::Serialization::IReadDataStream& stream)
{
    int count = 0;
    if (!stream.ReadInt("itemsCount", count) || !Orvak::Serialization::CanHoldElements(stream, count))
        return false;
    Orvak::Serialization::CListItemKey keys("item");
    for (int index = 0; index < count; ++index)
    {
        auto root = std::make_unique<CTemplateRootNode>();
        // The item starts without a name and receives it from the stream, while root keeps
        // ownership of the node being filled.
        TSerializableNamedPointer<CTemplateRootNode> item(nullptr, root.get());
        if (!stream.ReadObject(keys.Item(index), item))
            return false;
        // Filed under the name read with the item, whereas Add files under the root's own name.
        m_templates.emplace(item.GetName().GetString(), std::move(root));
    }
    return true;
}

bool CTemplateParser::CTemplatesMap::Contains(const char* id) const
{
    return id && m_templates.count(id) > 0;
}

CTemplateRootNode& CTemplateParser::CTemplatesMap::Add(std::unique_ptr<CTemplateRootNode> root)
{
    // A template in the map may be replaying: it is never replaced.
    const auto inserted = m_templates.emplace(root->GetName(), std::move(root));
    // Points to the stored entry whether or not the insertion took place, so the result may be a
    // different root from the one passed in.
    return *inserted.first->second;
}

void CTemplateParser::CTemplatesMap::Clear()
{
    m_templates.clear();
}

CTemplateParser::CTemplateParser(const char* definingName, const char* innerContentName,
                                 Orvak::CoreUtilities::CMemMessageLog* log)
    : m_log(log), m_definingName(definingName), m_innerContentName(innerContentName)
{
}

CTemplateParser::~CTemplateParser()
{
    Clear();
}

bool CTemplateParser::Begin(const IConstNamedAttributes& attributes)
{
    const char* id = attributes.GetValue(SkinParserVocabulary::kId);
    if (!id)
    {
        LogMessage(IMessageLog::kError, "id attribute missing in template definition.");
        return false;
    }
    // Checked before BeginTemplate, because Add would return the root already stored and the new
    // body would be appended to it.
    if (m_templates.Contains(id))
    {
        LogMessage(IMessageLog::kError, std::string("'") + id + "': template already defined.");
        return false;
    }
    BeginTemplate(id, attributes);
    return true;
}

bool CTemplateParser::End()
{
    // The body is complete by now; nothing of it stays open.
    m_openNodes.clear();
    m_leftOut = 0;
    m_hasInnerContent = false;
    return true;
}

bool CTemplateParser::OnElementStart(const char* name, const IConstNamedAttributes& attributes)
{
    // Counted before the early returns, so defining elements in a refused or too deep body still
    // balance the ends that OnElementEnd counts down.
    if (Matches(name, m_definingName))
        ++m_nesting;
    if (m_openNodes.empty())
        return true;
    // The stack includes the root, so 257 entries mean 256 open levels: an element at level 256 is
    // recorded, one at level 257 is left out. The stack does not grow then, so everything inside
    // that element is left out too.
    if (m_openNodes.size() > static_cast<size_t>(CTemplateNode::kMaxDepth))
    {
        ++m_leftOut;
        if (!m_reportedLeftOut)
        {
            m_reportedLeftOut = true;
            // The front of the stack is the root, so the message names the template by its id.
            LogMessage(IMessageLog::kError, std::string("'") + m_openNodes.front()->GetName() +
                                                "': elements nested more than " +
                                                std::to_string(CTemplateNode::kMaxDepth) +
                                                " levels deep are left out.");
        }
        return false;
    }
    std::unique_ptr<CTemplateNode> node;
    // A marker inside a nested defining element belongs to that inner definition, so it is
    // recorded as an ordinary node and does not use up this template's single marker.
    if (Matches(name, m_innerContentName) && m_nesting == 0)
    {
        if (m_hasInnerContent)
        {
            LogMessage(IMessageLog::kWarning,
                       std::string(m_innerContentName.GetString()) + ": cannot be used multiple times within a TEMPLATE");
        }
        else
        {
            node = std::make_unique<CTemplateContentNode>(name, attributes);
            m_hasInnerContent = true;
        }
    }
    // Also reached by a repeated marker, which after the warning is kept as an ordinary element.
    if (!node)
        node = std::make_unique<CTemplateNode>(name, attributes);
    // The new node becomes the top of the stack, and so the parent of whatever starts before its
    // own end.
    m_openNodes.push_back(&m_openNodes.back()->AppendChild(std::move(node)));
    return true;
}

bool CTemplateParser::OnElementEnd(const char* name)
{
    // Left-out elements are the innermost ones open, so their ends arrive first and must not pop a
    // recorded node.
    if (m_leftOut > 0)
        --m_leftOut;
    else if (!m_openNodes.empty())
        m_openNodes.pop_back();
    const bool defining = Matches(name, m_definingName);
    if (defining)
        --m_nesting;
    return defining;
}

void CTemplateParser::BeginTemplate(const char* id, const IConstNamedAttributes& attributes)
{
    CTemplateRootNode& root = m_templates.Add(std::make_unique<CTemplateRootNode>(id, attributes));
    m_openNodes.push_back(&root);
    m_leftOut = 0;
    // Reset for each definition, so the depth error is logged at most once per template.
    m_reportedLeftOut = false;
}

void CTemplateParser::Clear()
{
    // These pointers lead into the map's trees, so they are dropped before the map deletes the
    // nodes.
    m_openNodes.clear();
    m_templates.Clear();
    m_nesting = 0;
    m_hasInnerContent = false;
    m_leftOut = 0;
    m_reportedLeftOut = false;
}

IParsedTemplatesMap& CTemplateParser::GetTemplatesMap()
{
    return m_templates;
}

bool CTemplateParser::EndsDefinition(const char* name) const
{
    // With only the root open and nothing left out, the next end can only be the defining
    // element's, whatever its name; this also serves a parser whose defining name is empty. The
    // second test ends the definition by name even while body elements are still open, unless a
    // nested defining element is.
    return (m_openNodes.size() == 1 && m_leftOut == 0) || (Matches(name, m_definingName) && m_nesting < 1);
}

int CTemplateParser::GetOpenElementCount() const
{
    // The root is not counted, but left-out elements are: 257 entries and 3 left out give 259.
    return m_openNodes.empty() ? 0 : static_cast<int>(m_openNodes.size()) - 1 + m_leftOut;
}

bool CTemplateParser::Matches(const char* name, const Orvak::Core::CCharString& reserved)
{
    // The length test keeps an empty reserved name from matching an element with an empty name.
    return name && reserved.GetLength() > 0 && std::strcmp(name, reserved.GetString()) == 0;
}

void CTemplateParser::LogMessage(int kind, const std::string& text) const
{
    if (m_log)
        m_log->Log(kind, text.c_str(), 0);
}
} // namespace Orvak::SkinEngine
