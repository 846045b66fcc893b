/*
 * Keeps recorded elements as an owned tree that can be replayed to an element handler and saved to
 * or read from a stream. Starting a replay creates an instance and runs it at once; the caller
 * receives the instance only if the replay stopped part way, and null means it is complete. The
 * inner-content marker is the node that makes a replay stop, and the root adds default parameters
 * and a count of replays in progress. Reading hands a shrinking depth allowance from parent to
 * child.
 */
#include "Orvak/SkinEngine/Parser/CTemplateNode.h"

#include "Orvak/Serialization/CListReadGuard.h"
#include "Orvak/Serialization/CNamedAttributesSerializer.h"
#include "Orvak/Serialization/IReadDataStream.h"
#include "Orvak/Serialization/IWriteDataStream.h"
#include "Orvak/SkinEngine/Parser/CParsedTemplateNodeInstance.h"
#include "Orvak/SkinEngine/Parser/SkinParserVocabulary.h"

#include <string>
#include <utility>

namespace Orvak::SkinEngine
{
using Orvak::Containers::CNamedAttributes;
using Orvak::Containers::IConstNamedAttributes;
using Orvak::Containers::INamedAttributes;

namespace
{
// Index 0 gives "child0". Serialize and DeSerialize both build their keys here, so a change of
// form makes trees saved earlier unreadable.
std::string ChildName(int index)
{
    return "child" + std::to_string(index);
}

// Holds a count raised for as long as it lives, whatever leaves the scope.
class CRaisedCount
{
public:
    // Keeps a reference, so the count must outlive this object.
    explicit CRaisedCount(int& count) : m_count(count) { ++m_count; }
    ~CRaisedCount() { --m_count; }
    CRaisedCount(const CRaisedCount&) = delete;
    CRaisedCount& operator=(const CRaisedCount&) = delete;

private:
    int& m_count;
};
} // namespace

void CopyNamedAttributes(const IConstNamedAttributes& source, INamedAttributes& target)
{
    std::unique_ptr<Orvak::Containers::IConstValueIterator<const char*>> names(source.CreateNamesIterator());
    std::unique_ptr<Orvak::Containers::IConstValueIterator<const char*>> values(source.CreateValuesIterator());
    if (!names || !values)
        return;
    // Names and values are paired by position: both iterators advance together, and the copy ends
    // when either runs out.
    for (names->MoveToFirst(), values->MoveToFirst(); !names->IsAtEnd() && !values->IsAtEnd();
         names->MoveToNext(), values->MoveToNext())
    {
        target.SetValue(names->GetValue(), values->GetValue());
    }
}

CTemplateNode::CTemplateNode() = default;

CTemplateNode::CTemplateNode(const char* name, const IConstNamedAttributes& attributes)
    : m_name(name), m_attributes(attributes)
{
}

CTemplateNode::~CTemplateNode() = default;

bool CTemplateNode::Serialize(Orvak::Serialization::IWriteDataStream& stream) const
{
    const bool name = stream.WriteString("name", m_name.GetString());
    const Orvak::Serialization::CNamedAttributesSerializer attributes(m_attributes);
    const bool attributesWritten = stream.WriteObject("attributes", attributes);
    const int count = GetChildCount();
    const bool countWritten = stream.WriteInt("childrenCount", count);
    for (int i = 0; i < count; ++i)
        stream.WriteObject(ChildName(i).c_str(), *m_children[static_cast<size_t>(i)]);
    return name && attributesWritten && countWritten;
}

CParsedTemplateNodeInstance* CTemplateNode::CreateInstance(const IConstNamedAttributes& parameters,
                                                           IParserElementHandler& handler) const
{
    auto instance = std::make_unique<CParsedTemplateNodeInstance>(handler, *this);
    // True from Step means the node has replayed to its end, so the instance is deleted here and
    // not handed out.
    if (instance->Step(parameters))
        return nullptr;
    return instance.release();
}

// Name, attributes and count are read into locals first, so a failure in any of them leaves the
// node unchanged. After that the old content is gone, and a later failure leaves the node partly
// filled.
bool CTemplateNode::DeSerialize(const Orvak::Serialization::IReadDataStream& stream)
{
    char* nameText = nullptr;
    const bool nameRead = stream.ReadString("name", nameText);
    Orvak::Core::CCharString name;
    name.Attach(nameText);
    CNamedAttributes attributes;
    Orvak::Serialization::CNamedAttributesDeSerializer attributesReader(attributes);
    const bool attributesRead = stream.ReadObject("attributes", attributesReader);
    int count = 0;
    const bool countRead = stream.ReadInt("childrenCount", count);
    if (!nameRead || !attributesRead || !countRead)
        return false;

    m_name = name;
    m_attributes = attributes;
    m_children.clear();
    // The allowance matters only for a node with children: a root starts with 256, its children
    // get 255, and a node 256 levels down has 0 and is accepted only as a leaf.
    if (!Orvak::Serialization::CanHoldElements(stream, count) || (count > 0 && m_readDepthLeft <= 0))
        return false;
    // Reading ends at the first child that is not there.
    for (int i = 0; i < count; ++i)
    {
        auto child = std::make_unique<CTemplateNode>();
        // Must be set before ReadObject, which reads the child's own children against it; a new
        // node starts with the full kMaxDepth.
        child->m_readDepthLeft = m_readDepthLeft - 1;
        if (!stream.ReadObject(ChildName(i).c_str(), *child))
            return false;
        // Appended only after a complete read, so a child that fails half way is deleted while its
        // earlier siblings stay.
        m_children.push_back(std::move(child));
    }
    return true;
}

// The returned reference stays valid as more children are added, because the vector moves only the
// pointers, not the nodes. CTemplateParser relies on this for its open nodes.
CTemplateNode& CTemplateNode::AppendChild(std::unique_ptr<CTemplateNode> child)
{
    m_children.push_back(std::move(child));
    return *m_children.back();
}

CTemplateContentNode::CTemplateContentNode(const char* name, const IConstNamedAttributes& attributes)
    : CTemplateNode(name, attributes)
{
}

CTemplateContentNode::~CTemplateContentNode() = default;

// Returns an instance without stepping it, so the result is never null and the replay around it
// sees an unfinished child.
CParsedTemplateNodeInstance* CTemplateContentNode::CreateInstance(const IConstNamedAttributes&,
                                                                  IParserElementHandler& handler) const
{
    return new CParsedTemplateContentNodeInstance(handler, *this);
}

CTemplateRootNode::CTemplateRootNode() = default;

CTemplateRootNode::CTemplateRootNode(const char* id, const IConstNamedAttributes& attributes)
    : CTemplateNode(id, attributes)
{
    // Removed from the node's own copy; otherwise the template's id would act as a default value
    // for a parameter named "id".
    m_attributes.RemoveValue(SkinParserVocabulary::kId);
}

CTemplateRootNode::~CTemplateRootNode() = default;

IParsedTemplateInstance* CTemplateRootNode::Instantiate(const IConstNamedAttributes& parameters,
                                                        IParserElementHandler& handler)
{
    auto instance = std::make_unique<CParsedTemplateRootNodeInstance>(handler, *this, parameters);
    bool complete = false;
    {
        // The inner scope lowers the count again before the result is handed out, so a suspended
        // instance does not hold it raised. A template that uses itself while replaying counts 1,
        // then 2, then 1 again on return.
        const CRaisedCount replaying(m_instantiationDepth);
        complete = instance->ResumeReplay();
    }
    if (complete)
        return nullptr;
    return instance.release();
}
} // namespace Orvak::SkinEngine
