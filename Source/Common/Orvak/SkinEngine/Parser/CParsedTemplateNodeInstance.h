#pragma once

#include "Orvak/Containers/CNamedAttributes.h"
#include "Orvak/SkinEngine/Parser/IParsedTemplate.h"

#include <cstddef>
#include <memory>

namespace Orvak::SkinEngine
{
class CTemplateNode;
class CTemplateRootNode;

// The bounds of replaying recorded elements on one thread.
//
// Replays nest in one another through the element dispatch (a template used in a template, a REPEAT in a
// template, a file included by a replayed element), every nested node taking stack: the nesting is
// counted per thread, since the stack is. A node that would go deeper, or whose attributes would receive
// too much text from the parameters, is left out whole (neither its start nor its end is replayed) and
// counted, so that whoever started the replay can report it.
class CTemplateReplay
{
public:
    // Node replays in progress on one thread. A template that uses itself nests one level per use: this is
    // the least nesting in which CSkinParser::kMaxTemplateRecursion uses replay and the next one is still
    // reached to be refused. CStackGuard keeps a small thread stack from ending first.
    static constexpr int kMaxNesting = 256;
    // Text that parameters insert into the attribute values of one replayed element.
    static constexpr size_t kMaxInsertedText = 1024 * 1024;

    // Nodes left out since the thread started; compare two readings to see what a replay left out.
    struct SLeftOut
    {
        unsigned long tooDeep = 0;
        unsigned long tooLong = 0;
        // Too deep for what is left of the thread's stack (see CStackGuard).
        unsigned long outOfStack = 0;
    };

    // Node replays in progress on this thread; above 0 while replayed elements are dispatched.
    [[nodiscard]] static int GetNesting();
    [[nodiscard]] static SLeftOut GetLeftOut();
    // Leaves out every node not started yet of the replays in progress on this thread, until they have all
    // returned; nodes already started still replay their ends.
    static void AbandonReplaysInProgress();
};

// The replay of one recorded node: its start, then its children one after the other, then its end. A
// child that stops at the inner-content marker is held and the node waits with it.
class CParsedTemplateNodeInstance
{
public:
    CParsedTemplateNodeInstance(IParserElementHandler& handler, const CTemplateNode& node);
    virtual ~CParsedTemplateNodeInstance();
    CParsedTemplateNodeInstance(const CParsedTemplateNodeInstance&) = delete;
    CParsedTemplateNodeInstance& operator=(const CParsedTemplateNodeInstance&) = delete;

    // Replays as far as the marker, or to the node's end. True when the node is complete.
    virtual bool Step(const Orvak::Containers::IConstNamedAttributes& parameters);

protected:
    // Steps the held child, then replays the remaining children; false when a child is held again.
    bool ReplayChildren(const Orvak::Containers::IConstNamedAttributes& parameters);

    IParserElementHandler& m_handler;
    const CTemplateNode& m_node;

private:
    int m_nextChild = 0;
    std::unique_ptr<CParsedTemplateNodeInstance> m_child;
    bool m_started = false;
};

// The replay of an inner-content marker: nothing to replay, it only stops its parents.
class CParsedTemplateContentNodeInstance : public CParsedTemplateNodeInstance
{
public:
    CParsedTemplateContentNodeInstance(IParserElementHandler& handler, const CTemplateNode& node);
    ~CParsedTemplateContentNodeInstance() override;

    bool Step(const Orvak::Containers::IConstNamedAttributes& parameters) override;
};

// One use of a template: the root's children replayed with the use's own parameters (the template's
// defaults completed with the using element's attributes).
class CParsedTemplateRootNodeInstance : public CParsedTemplateNodeInstance, public IParsedTemplateInstance
{
public:
    CParsedTemplateRootNodeInstance(IParserElementHandler& handler, CTemplateRootNode& root,
                                    const Orvak::Containers::IConstNamedAttributes& parameters);
    ~CParsedTemplateRootNodeInstance() override;

    // The template counts as being instantiated while the rest of it replays.
    bool Resume() override;

private:
    friend class CTemplateRootNode;

    // Replays the root's children as far as the marker, or to the end (true).
    bool ResumeReplay();

    CTemplateRootNode& m_root;
    Orvak::Containers::CNamedAttributes m_parameters;
};
} // namespace Orvak::SkinEngine
