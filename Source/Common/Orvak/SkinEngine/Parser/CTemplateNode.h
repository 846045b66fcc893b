#pragma once

#include "Orvak/Containers/CNamedAttributes.h"
#include "Orvak/Core/CCharString.h"
#include "Orvak/Serialization/ISerializable.h"
#include "Orvak/SkinEngine/Parser/IParsedTemplate.h"

#include <memory>
#include <vector>

namespace Orvak::SkinEngine
{
class CParsedTemplateNodeInstance;
class CParsedTemplateRootNodeInstance;

// Sets every (name, value) pair of the source into the target; names already there take the new value.
void CopyNamedAttributes(const Orvak::Containers::IConstNamedAttributes& source,
                         Orvak::Containers::INamedAttributes& target);

// One recorded element: its name, its attributes as they were read (parameters not substituted) and its
// children in order, owned.
//
// Saved as the string "name", the object "attributes" (a named-attribute set), the int "childrenCount" and
// one object "child<i>" per child.
class CTemplateNode : public virtual Orvak::Serialization::ISerializable
{
public:
    // Recorded trees are never deeper than this (the recorders leave deeper elements out, reading a saved
    // tree stops there): replaying, saving and deleting a tree all walk it recursively. Replays go no
    // deeper than CTemplateReplay::kMaxNesting (256), so deeper recordings would be of no use.
    static constexpr int kMaxDepth = 256;

    // An empty node, to be read from a stream.
    CTemplateNode();
    CTemplateNode(const char* name, const Orvak::Containers::IConstNamedAttributes& attributes);
    ~CTemplateNode() override;
    CTemplateNode(const CTemplateNode&) = delete;
    CTemplateNode& operator=(const CTemplateNode&) = delete;

    // True when the name, the attributes and the count were written; the children's results do not count.
    bool Serialize(Orvak::Serialization::IWriteDataStream& stream) const override;
    // Starts the replay of this node: its start, its children, its end. Null when the replay is complete;
    // otherwise the instance (owned by the caller) is suspended inside the node.
    [[nodiscard]] virtual CParsedTemplateNodeInstance* CreateInstance(
        const Orvak::Containers::IConstNamedAttributes& parameters, IParserElementHandler& handler) const;
    // Replaces the node's content. Children are read as ordinary nodes (a marker comes back as an ordinary
    // element named after it); reading stops at the first child that cannot be read, with false.
    bool DeSerialize(const Orvak::Serialization::IReadDataStream& stream) override;

    [[nodiscard]] const char* GetName() const { return m_name.GetString(); }
    [[nodiscard]] const Orvak::Containers::CNamedAttributes& GetAttributes() const { return m_attributes; }
    [[nodiscard]] int GetChildCount() const { return static_cast<int>(m_children.size()); }
    [[nodiscard]] const CTemplateNode& GetChild(int index) const { return *m_children[static_cast<size_t>(index)]; }
    // Appends the child and returns it.
    CTemplateNode& AppendChild(std::unique_ptr<CTemplateNode> child);

protected:
    Orvak::Core::CCharString m_name;
    Orvak::Containers::CNamedAttributes m_attributes;

private:
    std::vector<std::unique_ptr<CTemplateNode>> m_children;
    // Levels that reading may still go down below this node.
    int m_readDepthLeft = kMaxDepth;
};

// The inner-content marker of a template: its replay stops there until the using element ends.
class CTemplateContentNode : public CTemplateNode
{
public:
    CTemplateContentNode(const char* name, const Orvak::Containers::IConstNamedAttributes& attributes);
    ~CTemplateContentNode() override;

    [[nodiscard]] CParsedTemplateNodeInstance* CreateInstance(const Orvak::Containers::IConstNamedAttributes& parameters,
                                                              IParserElementHandler& handler) const override;
};

// The root of one template: named after the template's id, its attributes are the default parameter
// values. It is never replayed as an element itself, only its children are.
class CTemplateRootNode : public CTemplateNode, public IParsedTemplate
{
public:
    // An empty root, to be read from a stream.
    CTemplateRootNode();
    // The attributes without "id" become the defaults.
    CTemplateRootNode(const char* id, const Orvak::Containers::IConstNamedAttributes& attributes);
    ~CTemplateRootNode() override;

    IParsedTemplateInstance* Instantiate(const Orvak::Containers::IConstNamedAttributes& parameters,
                                         IParserElementHandler& handler) override;
    [[nodiscard]] int GetInstantiationDepth() const override { return m_instantiationDepth; }

private:
    friend class CParsedTemplateRootNodeInstance;

    // Replays in progress, counted both while the start part replays and while a suspended use resumes,
    // so that a template used after its own marker is bounded like one used before it.
    int m_instantiationDepth = 0;
};
} // namespace Orvak::SkinEngine
