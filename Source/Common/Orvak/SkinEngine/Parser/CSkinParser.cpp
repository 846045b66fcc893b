/*
 * Routes element starts and ends, read from a file or replayed from a recording, to the mode,
 * recorder or handler that has to take them. OnElementStart and OnElementEnd are the way in: they
 * dispatch and fold the outcome into m_ok, which keeps a failure once it has happened. A start is
 * tried against the open modes first, then the root rule, definitions, templates, a content
 * recording and last the registered handlers. Starts and ends share m_depth, so a branch that
 * raises it at a start needs its counterpart at the end to lower it, or modes and local variables
 * would end at the wrong element.
 */
#include "Orvak/SkinEngine/Parser/CSkinParser.h"

#include "Orvak/Core/TCommand.h"
#include "Orvak/CoreUtilities/CMemMessageLog.h"
#include "Orvak/Serialization/IReadDataStream.h"
#include "Orvak/Serialization/IWriteDataStream.h"
#include "Orvak/SkinEngine/Parser/CConstantFormulaEvaluator.h"
#include "Orvak/SkinEngine/Parser/CMeteredAttributes.h"
#include "Orvak/SkinEngine/Parser/CParsedTemplateNodeInstance.h"
#include "Orvak/SkinEngine/Parser/CStackGuard.h"
#include "Orvak/SkinEngine/Parser/SkinParserVocabulary.h"

#include <utility>

namespace Orvak::SkinEngine
{
using Orvak::Containers::CNamedAttributes;
using Orvak::Containers::IConstNamedAttributes;
using Orvak::Containers::INamedAttributes;
using Orvak::Core::CCharString;
using Orvak::Core::IMessageLog;
namespace Vocabulary = SkinParserVocabulary;

namespace
{
using CReservedStart = Orvak::Core::TArgReturnCommand<CSkinParser, bool, const IConstNamedAttributes&>;
using CReservedEnd = Orvak::Core::TReturnCommand<CSkinParser, bool>;

// Names are joined into std::string messages further down, and building a std::string from null is
// undefined, so null becomes empty before the dispatch.
const char* OrEmpty(const char* text)
{
    return text ? text : "";
}
} // namespace

// CPublicState just stores the reference it is given, so *this can be passed while the parser is
// still being built.
CSkinParser::CSkinParser(Orvak::CoreUtilities::CMemMessageLog* log)
    : m_log(log),
      m_formulaEvaluator(&CConstantFormulaEvaluator::GetInstance()),
      m_definitions(log),
      m_templateRecorder(Vocabulary::kTemplate, Vocabulary::kTemplateInnerContent, log),
      m_repeatRecorder(Vocabulary::kRepeat, "", log),
      m_publicState(*this)
{
    RegisterReservedElements();
}

CSkinParser::~CSkinParser() = default;

// An empty name switches the root check off: CheckRootElement then accepts any element.
void CSkinParser::SetRootElementName(const char* name)
{
    m_rootElementName = name;
}

void CSkinParser::ResetElementHandlers()
{
    // Clearing drops the parser's own handlers along with the added ones. Without registering them
    // again, includes, definitions and templates would be skipped as unknown tags.
    ClearElementHandlers();
    RegisterReservedElements();
}

bool CSkinParser::RegisterElementStartHandler(const char* name, CStartHandler* command)
{
    // Owned before the checks, so a command that arrives with a null name is deleted, not leaked.
    // The caller has given it up even when the result is false.
    std::unique_ptr<CStartHandler> owned(command);
    if (!name || !owned)
        return false;
    // A second handler for the same name destroys the first, a reserved one included.
    m_startHandlers[name] = std::move(owned);
    return true;
}

// Takes ownership as the start variant does. An end handler is optional: RunEndHandler counts an
// element without one as ended successfully.
bool CSkinParser::RegisterElementEndHandler(const char* name, CEndHandler* command)
{
    std::unique_ptr<CEndHandler> owned(command);
    if (!name || !owned)
        return false;
    m_endHandlers[name] = std::move(owned);
    return true;
}

// Destroys the handler. The element is then skipped as unknown, and its name becomes free for
// definitions, since DefineElement refuses names by looking them up among the start handlers.
void CSkinParser::RemoveElementStartHandler(const char* name)
{
    if (name)
        m_startHandlers.erase(name);
}

void CSkinParser::RemoveElementEndHandler(const char* name)
{
    if (name)
        m_endHandlers.erase(name);
}

// Writes to the set that SubstituteVariables reads. No depth is noted here, so the variable
// outlives the current element, unless a local variable of the same name is dropped: removal goes
// by name.
void CSkinParser::DefineVariable(const char* name, const char* value)
{
    m_variables.SetValue(name, value);
}

// The text belongs to the parser and changes with the next element read, so a caller that needs it
// for longer has to copy it.
const char* CSkinParser::GetCurrentElementName() const
{
    return m_currentElementName.GetString();
}

// The evaluator is borrowed and has to outlive its use by the parser.
void CSkinParser::SetConstantFormulaEvaluator(const IConstantFormulaEvaluator* evaluator)
{
    m_formulaEvaluator = evaluator;
}

CSkinParser::CPublicState& CSkinParser::GetPublicState()
{
    return m_publicState;
}

// Elements whose body is defined, undefined, recorded or repeated get an end handler too. The
// others get a start handler alone.
void CSkinParser::RegisterReservedElements()
{
    RegisterElementStartHandler(Vocabulary::kInclude, new CReservedStart(this, &CSkinParser::OnIncludeStart));
    RegisterElementStartHandler(Vocabulary::kIncludeOnce,
                                new CReservedStart(this, &CSkinParser::OnIncludeOnceStart));
    RegisterElementStartHandler(Vocabulary::kDefine, new CReservedStart(this, &CSkinParser::OnDefineStart));
    RegisterElementEndHandler(Vocabulary::kDefine, new CReservedEnd(this, &CSkinParser::OnDefineEnd));
    RegisterElementStartHandler(Vocabulary::kUndefine, new CReservedStart(this, &CSkinParser::OnUndefineStart));
    RegisterElementEndHandler(Vocabulary::kUndefine, new CReservedEnd(this, &CSkinParser::OnUndefineEnd));
    RegisterElementStartHandler(Vocabulary::kTemplate, new CReservedStart(this, &CSkinParser::OnTemplateStart));
    RegisterElementEndHandler(Vocabulary::kTemplate, new CReservedEnd(this, &CSkinParser::OnTemplateEnd));
    RegisterElementStartHandler(Vocabulary::kVariable, new CReservedStart(this, &CSkinParser::OnVariableStart));
    RegisterElementStartHandler(Vocabulary::kLocalVariable,
                                new CReservedStart(this, &CSkinParser::OnLocalVariableStart));
    RegisterElementStartHandler(Vocabulary::kRepeat, new CReservedStart(this, &CSkinParser::OnRepeatStart));
    RegisterElementEndHandler(Vocabulary::kRepeat, new CReservedEnd(this, &CSkinParser::OnRepeatEnd));
    RegisterElementStartHandler(Vocabulary::kScript, new CReservedStart(this, &CSkinParser::OnScriptStart));
}

void CSkinParser::ClearElementHandlers()
{
    m_startHandlers.clear();
    m_endHandlers.clear();
}

CSkinParser::CStartHandler* CSkinParser::FindStartHandler(const char* name) const
{
    const auto found = m_startHandlers.find(name);
    return found == m_startHandlers.end() ? nullptr : found->second.get();
}

CSkinParser::CEndHandler* CSkinParser::FindEndHandler(const char* name) const
{
    const auto found = m_endHandlers.find(name);
    return found == m_endHandlers.end() ? nullptr : found->second.get();
}

bool CSkinParser::OnElementStart(const char* name, INamedAttributes& attributes)
{
    // Elements that arrive while a replay is in progress are produced by templates and repeats (those of
    // files included by them too); the base type of one is the same element again.
    const bool baseType = std::exchange(m_dispatchingBaseType, false);
    bool result = true;
    // With A based on B based on C, one element passes here three times, and the flag keeps it
    // counted once. The exchange above clears the flag immediately, so elements that a handler
    // dispatches from inside are counted as usual.
    if (!baseType)
    {
        // With no file being read (a collection's item replays its recorded content alone), the
        // handlers' messages name the element replayed.
        if (m_reader == nullptr)
            m_currentElementName = OrEmpty(name);
        result = CountDispatched();
        // CountProduced stands before the && so that it runs even when CountDispatched has failed.
        if (CTemplateReplay::GetNesting() > 0)
            result = CountProduced(1, CMeteredAttributes::GetTextLength(attributes)) && result;
    }
    // The dispatch is evaluated first for a reason: skipped after a failed count, the start would
    // not raise m_depth while its end still lowered it.
    result = DispatchElementStart(OrEmpty(name), attributes) && result;
    m_ok = m_ok && result;
    return result;
}

bool CSkinParser::OnElementEnd(const char* name)
{
    const bool result = DispatchElementEnd(OrEmpty(name));
    m_ok = m_ok && result;
    return result;
}

bool CSkinParser::DispatchElementStart(const char* name, INamedAttributes& attributes)
{
    // Bodies are recorded as they were read: they are substituted when they are replayed.
    if (m_inRepeat)
    {
        NoteNamedFilesOfRepeated(name, attributes);
        return m_repeatRecorder.OnElementStart(name, attributes);
    }
    if (m_inDefine)
        return DefineElement(name, attributes);
    if (m_inTemplate)
        return m_templateRecorder.OnElementStart(name, attributes);
    if (m_inUndefine)
    {
        // The end of this element lowers the depth again in the mode branch of DispatchElementEnd.
        ++m_depth;
        m_definitions.Undefine(name);
        return true;
    }
    if (!CheckRootElement(name))
    {
        RefuseElement(name);
        return false;
    }
    // Definitions are followed before variables are substituted, so a chain substitutes its values
    // once, at the last base type. A definition based on a template also still reaches the
    // template lookup below.
    if (const char* baseType = m_definitions.ApplyDefinition(name, attributes))
        return DispatchAsBaseType(name, baseType, attributes);
    // A failed substitution does not hold the element back. The flag is joined in after the calls
    // below, so they run and the end finds a matching start.
    const bool substituted = SubstituteVariables(attributes);
    NoteNamedFiles(attributes);
    if (IParsedTemplate* usedTemplate = m_templateRecorder.GetTemplatesMap().Find(name))
        return UseTemplate(name, *usedTemplate, attributes) && substituted;
    if (m_contentRecorder && m_recordingDepth >= 0)
    {
        // Counts the open elements inside the recording: a child makes it 1, a grandchild 2, and
        // their ends bring it back to 0. An end that arrives at 0 belongs to the element around
        // the recording and goes to its handler.
        ++m_recordingDepth;
        return m_contentRecorder->OnElementStart(name, attributes) && substituted;
    }
    return RunStartHandler(name, attributes) && substituted;
}

bool CSkinParser::DefineElement(const char* name, INamedAttributes& attributes)
{
    // Raised before the name is checked, because the end of a refused definition lowers the depth
    // too.
    ++m_depth;
    // Any name with a start handler counts as reserved here, including those registered from
    // outside.
    if (FindStartHandler(name))
    {
        LogMessage(IMessageLog::kError, std::string(name) +
                                            ": you cannot redefine reserved elements. Please choose another name "
                                            "for your definition");
        return false;
    }
    // Variables are resolved when the definition is made, so changing one later does not alter the
    // definition.
    const bool substituted = SubstituteVariables(attributes);
    m_definitions.Define(name, attributes);
    // A definition that would lead back to itself is refused with an error: the skin is not what its
    // author meant, and the parse fails.
    const bool refusedLoop =
        attributes.GetValue(Vocabulary::kBaseType) != nullptr && m_definitions.GetBaseType(name) == nullptr;
    return substituted && !refusedLoop;
}

// The first element checked must carry the root name, and no later one may. Base types are
// dispatched as elements of their own and pass here too, so an element inside the root cannot be
// based on the root's name.
bool CSkinParser::CheckRootElement(const char* name)
{
    if (m_rootElementName.GetLength() == 0)
        return true;
    if (!m_rootSeen)
    {
        // Set even when the name is wrong, so the complaint about a wrong root is made once and
        // not for the elements that follow.
        m_rootSeen = true;
        if (m_rootElementName != name)
        {
            LogMessage(IMessageLog::kError,
                       std::string("Invalid file: root element must be '") + m_rootElementName.GetString() + "'");
            return false;
        }
        return true;
    }
    if (m_rootElementName == name)
    {
        LogMessage(IMessageLog::kError,
                   std::string("Invalid file: '") + m_rootElementName.GetString() + "' is reserved for root element");
        return false;
    }
    return true;
}

bool CSkinParser::DispatchAsBaseType(const char* name, const char* baseType, INamedAttributes& attributes)
{
    // The first link enters with the count at 0, so kMaxDefinitionChain links are followed and the
    // next one is refused.
    if (m_definitionChain >= kMaxDefinitionChain)
    {
        LogMessage(IMessageLog::kError, std::string(name) + ": too many definitions based on one another (more than " +
                                            std::to_string(kMaxDefinitionChain) + ")");
        RefuseElement(name);
        return false;
    }
    if (CStackGuard::IsExhausted())
    {
        ReportOutOfStack(std::string(name) + ": definitions based on one another", "the element is left out");
        RefuseElement(name);
        return false;
    }
    // The base type's handler may read files that undefine or redefine this element.
    const CCharString base(baseType);
    ++m_definitionChain;
    m_dispatchingBaseType = true;
    OnElementStart(base.GetString(), attributes);
    --m_definitionChain;
    // The base type's own dispatch has already counted its result.
    return true;
}

// The depth is raised before the handler is looked up, so an unknown element still balances with
// its end, and a handler sees the depth of its own element.
bool CSkinParser::RunStartHandler(const char* name, INamedAttributes& attributes)
{
    ++m_depth;
    CStartHandler* handler = FindStartHandler(name);
    if (!handler)
    {
        LogMessage(IMessageLog::kInfo, std::string("Skipping '") + name + "': unknown tag");
        return true;
    }
    return handler->Execute(attributes);
}

bool CSkinParser::DispatchElementEnd(const char* name)
{
    // The end of the element that started a recording reaches its end handler; every other end inside
    // goes to the recording.
    if (m_inRepeat && !m_repeatRecorder.EndsDefinition(name) && !IsEndOfTemplateUse(name))
    {
        m_repeatRecorder.OnElementEnd(name);
        return true;
    }
    if (m_inTemplate && !m_templateRecorder.EndsDefinition(name))
    {
        m_templateRecorder.OnElementEnd(name);
        return true;
    }
    // If the element that switched the mode on sits at depth 3, m_modeDepth is 3. A child's start
    // makes the depth 4, so its end is taken here and restores 3. The mode element's own end finds
    // 3, falls through and reaches RunEndHandler.
    if (m_inDefine || m_inUndefine)
    {
        // Definitions and undefinitions never reached a start handler, so their ends reach no end handler.
        if (m_depth > m_modeDepth)
        {
            --m_depth;
            DropLocalVariables();
            return true;
        }
    }
    // Name and depth must both match. If an element refused at depth 3 holds an accepted one of
    // the same name, the inner end arrives at depth 4 and is not mistaken for the refused one.
    if (!m_refusedElements.empty() && m_refusedElements.back().depth == m_depth &&
        m_refusedElements.back().name == name)
    {
        m_refusedElements.pop_back();
        return true;
    }
    if (const char* baseType = m_definitions.GetBaseType(name))
    {
        if (m_definitionChain >= kMaxDefinitionChain)
            return true;
        // Its start went down the same chain; an end whose links take more stack is cut short, and the
        // parse fails.
        if (CStackGuard::IsExhausted())
        {
            ReportOutOfStack(std::string(name) + ": definitions based on one another", "its end is left out");
            return false;
        }
        const CCharString base(baseType);
        ++m_definitionChain;
        OnElementEnd(base.GetString());
        --m_definitionChain;
        return true;
    }
    if (IsEndOfTemplateUse(name))
        return EndTemplateUse(name);
    if (m_contentRecorder && m_recordingDepth >= 1)
    {
        --m_recordingDepth;
        m_contentRecorder->OnElementEnd(name);
        return true;
    }
    return RunEndHandler(name);
}

bool CSkinParser::RunEndHandler(const char* name)
{
    CEndHandler* handler = FindEndHandler(name);
    // The handler runs before the depth is lowered, so the element's local variables still exist
    // while it works.
    const bool result = handler ? handler->Execute() : true;
    --m_depth;
    // The element that switched a mode on has ended, whatever name it went by.
    if ((m_inDefine || m_inUndefine) && m_depth < m_modeDepth)
    {
        m_inDefine = false;
        m_inUndefine = false;
    }
    DropLocalVariables();
    return result;
}

void CSkinParser::RefuseElement(const char* name)
{
    // Its start ran no handler and left the depth as it was: its end must do neither.
    m_refusedElements.push_back({m_depth, CCharString(name)});
}

bool CSkinParser::SubstituteVariables(INamedAttributes& attributes)
{
    // Every value a variable inserts counts against the text a parse may produce, so that variables built
    // from variables cannot double their length on every element.
    const size_t budget = m_producedText < kMaxProducedText ? kMaxProducedText - m_producedText : 0;
    // With 10 characters of budget and 4 left afterwards, 6 were inserted and are counted below.
    // When the budget is exceeded, more than the whole allowance is counted instead, which is over
    // the limit whatever was produced before.
    const CMeteredAttributes metered(m_variables, budget);
    CNamedAttributes::ReplaceVariablesInValues(metered, attributes, '$');
    const size_t inserted = budget - metered.GetBudgetLeft();
    return CountProduced(0, metered.IsExceeded() ? kMaxProducedText + 1 : inserted);
}

void CSkinParser::DropLocalVariables()
{
    // A variable noted at depth 3 goes once the depth falls to 2. The loop stops at the first
    // entry that is not deeper, so it relies on deeper entries lying nearer the back.
    while (!m_localVariables.empty() && m_localVariables.back().depth > m_depth)
    {
        m_variables.RemoveValue(m_localVariables.back().name.GetString());
        m_localVariables.pop_back();
    }
}

bool CSkinParser::OnDefineStart(const IConstNamedAttributes&)
{
    m_inDefine = true;
    // RunStartHandler has already raised the depth for this element, so this is its own depth and
    // not its parent's.
    m_modeDepth = m_depth;
    return true;
}

bool CSkinParser::OnDefineEnd()
{
    m_inDefine = false;
    return true;
}

bool CSkinParser::OnUndefineStart(const IConstNamedAttributes&)
{
    m_inUndefine = true;
    m_modeDepth = m_depth;
    return true;
}

bool CSkinParser::OnUndefineEnd()
{
    m_inUndefine = false;
    return true;
}

// Without a log the text is dropped, but results and m_ok still carry the failure.
void CSkinParser::LogMessage(int kind, const std::string& text) const
{
    if (m_log)
        m_log->Log(kind, text.c_str(), 0);
}

CSkinParser::CPublicState::CPublicState(CSkinParser& parser) : m_parser(parser) {}

CSkinParser::CPublicState::~CPublicState() = default;

bool CSkinParser::CPublicState::Serialize(Orvak::Serialization::IWriteDataStream& stream) const
{
    // Both strings are written before the results are combined, so a failure of the first does not
    // skip the second.
    const bool root = stream.WriteString("rootFilePath", m_parser.m_rootFolder.GetString());
    const bool file = stream.WriteString("currentFile", m_parser.m_currentFile.GetString());
    return root && file;
}

// The two fields are independent: one that cannot be read keeps the parser's present value while
// the other is still taken over. A false result can therefore leave one of them changed.
bool CSkinParser::CPublicState::DeSerialize(const Orvak::Serialization::IReadDataStream& stream)
{
    char* root = nullptr;
    char* file = nullptr;
    const bool rootRead = stream.ReadString("rootFilePath", root);
    const bool fileRead = stream.ReadString("currentFile", file);
    if (rootRead)
        m_parser.m_rootFolder.Attach(root);
    if (fileRead)
        m_parser.m_currentFile.Attach(file);
    return rootRead && fileRead;
}
} // namespace Orvak::SkinEngine
