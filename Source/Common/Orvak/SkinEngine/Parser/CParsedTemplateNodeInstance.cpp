#include "Orvak/SkinEngine/Parser/CParsedTemplateNodeInstance.h"

#include "Orvak/SkinEngine/Parser/CMeteredAttributes.h"
#include "Orvak/SkinEngine/Parser/CStackGuard.h"
#include "Orvak/SkinEngine/Parser/CTemplateNode.h"
#include "Orvak/SkinEngine/Parser/IParserElementHandler.h"


namespace Orvak::SkinEngine
{
using Orvak::Containers::CNamedAttributes;
using Orvak::Containers::IConstNamedAttributes;
using Orvak::Containers::IConstValueIterator;

namespace
{
struct SReplayState
{
    int nesting = 0;
    // Replays of a whole content (a template's, a collection item's) in progress: their top-level
    // elements are replayed one after the other, each at nesting 0 between them.
    int contents = 0;
    bool abandoned = false;
    CTemplateReplay::SLeftOut leftOut;
};

thread_local SReplayState t_replay;

// One node replay in progress on this thread, for as long as it lives.
class CReplayNesting
{
public:
    CReplayNesting() { ++t_replay.nesting; }
    ~CReplayNesting()
    {
        if (--t_replay.nesting == 0 && t_replay.contents == 0)
            t_replay.abandoned = false;
    }
    CReplayNesting(const CReplayNesting&) = delete;
    CReplayNesting& operator=(const CReplayNesting&) = delete;

    [[nodiscard]] static bool IsTooDeep() { return t_replay.nesting > CTemplateReplay::kMaxNesting; }
};

// The recorded attributes with the parameters substituted; false when the parameters would insert more
// text than one element may receive.
bool SubstituteParameters(const CNamedAttributes& recorded, const IConstNamedAttributes& parameters,
                          CNamedAttributes& substituted)
{
    const CMeteredAttributes metered(parameters, CTemplateReplay::kMaxInsertedText);
    std::unique_ptr<IConstValueIterator<const char*>> names(recorded.CreateNamesIterator());
    std::unique_ptr<IConstValueIterator<const char*>> values(recorded.CreateValuesIterator());
    for (names->MoveToFirst(), values->MoveToFirst(); !names->IsAtEnd() && !values->IsAtEnd();
         names->MoveToNext(), values->MoveToNext())
    {
        Orvak::Core::CCharString value(values->GetValue());
        CNamedAttributes::ReplaceVariables(metered, value, '$');
        if (metered.IsExceeded())
            return false;
        substituted.SetValue(names->GetValue(), value.GetString());
    }
    return true;
}
} // namespace

int CTemplateReplay::GetNesting()
{
    return t_replay.nesting;
}

CTemplateReplay::SLeftOut CTemplateReplay::GetLeftOut()
{
    return t_replay.leftOut;
}

void CTemplateReplay::AbandonReplaysInProgress()
{
    if (t_replay.nesting > 0)
        t_replay.abandoned = true;
}

CParsedTemplateNodeInstance::CParsedTemplateNodeInstance(IParserElementHandler& handler, const CTemplateNode& node)
    : m_handler(handler), m_node(node)
{
}

CParsedTemplateNodeInstance::~CParsedTemplateNodeInstance() = default;

bool CParsedTemplateNodeInstance::Step(const IConstNamedAttributes& parameters)
{
    const CReplayNesting nesting;
    if (!m_started)
    {
        // Left out whole, so that every replayed start still has its end.
        if (t_replay.abandoned)
            return true;
        if (CReplayNesting::IsTooDeep())
        {
            ++t_replay.leftOut.tooDeep;
            return true;
        }
        if (CStackGuard::IsExhausted())
        {
            ++t_replay.leftOut.outOfStack;
            return true;
        }
        CNamedAttributes attributes;
        if (!SubstituteParameters(m_node.GetAttributes(), parameters, attributes))
        {
            ++t_replay.leftOut.tooLong;
            return true;
        }
        m_started = true;
        m_handler.OnElementStart(m_node.GetName(), attributes);
    }
    if (!ReplayChildren(parameters))
        return false;
    m_handler.OnElementEnd(m_node.GetName());
    return true;
}

bool CParsedTemplateNodeInstance::ReplayChildren(const IConstNamedAttributes& parameters)
{
    if (m_child)
    {
        if (!m_child->Step(parameters))
            return false;
        m_child.reset();
    }
    while (m_nextChild < m_node.GetChildCount())
    {
        std::unique_ptr<CParsedTemplateNodeInstance> child(
            m_node.GetChild(m_nextChild++).CreateInstance(parameters, m_handler));
        if (child)
        {
            m_child = std::move(child);
            return false;
        }
    }
    return true;
}

CParsedTemplateContentNodeInstance::CParsedTemplateContentNodeInstance(IParserElementHandler& handler,
                                                                       const CTemplateNode& node)
    : CParsedTemplateNodeInstance(handler, node)
{
}

CParsedTemplateContentNodeInstance::~CParsedTemplateContentNodeInstance() = default;

bool CParsedTemplateContentNodeInstance::Step(const IConstNamedAttributes&)
{
    return true;
}

CParsedTemplateRootNodeInstance::CParsedTemplateRootNodeInstance(IParserElementHandler& handler,
                                                                 CTemplateRootNode& root,
                                                                 const IConstNamedAttributes& parameters)
    : CParsedTemplateNodeInstance(handler, root), m_root(root), m_parameters(root.GetAttributes())
{
    CopyNamedAttributes(parameters, m_parameters);
}

CParsedTemplateRootNodeInstance::~CParsedTemplateRootNodeInstance() = default;

bool CParsedTemplateRootNodeInstance::Resume()
{
    // A template used after its own marker would otherwise nest without bound through the end tags.
    ++m_root.m_instantiationDepth;
    struct SLower
    {
        int& depth;
        ~SLower() { --depth; }
    } const lower{m_root.m_instantiationDepth};
    return ResumeReplay();
}

bool CParsedTemplateRootNodeInstance::ResumeReplay()
{
    // Abandoned by a bound of the parse, the content's later top-level elements are left out too, as
    // the later elements inside one of them are.
    ++t_replay.contents;
    const bool result = ReplayChildren(m_parameters);
    if (--t_replay.contents == 0 && t_replay.nesting == 0)
        t_replay.abandoned = false;
    return result;
}
} // namespace Orvak::SkinEngine
