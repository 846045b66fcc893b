// The reserved elements that record and replay elements: templates, repeats, and the recording of a
// collection's content; and the bounds on what replays may produce.

#include "Orvak/Core/CCharStringTokenizer.h"
#include "Orvak/CoreUtilities/CMemMessageLog.h"
#include "Orvak/SkinEngine/Parser/CParsedTemplateNodeInstance.h"
#include "Orvak/SkinEngine/Parser/CSkinParser.h"
#include "Orvak/SkinEngine/Parser/SkinParserVocabulary.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>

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
// The recorder files a finished recording under this id, and OnRepeatEnd takes the body back out
// by the same id. The id below does the same for BeginContentRecording and EndContentRecording.
constexpr const char* kRepeatTemplateId = "RepeatTemplate";
constexpr const char* kRecordedContentId = "RecordedContent";
constexpr const char* kCount = "count";
constexpr const char* kStart = "start";
constexpr const char* kIndexList = "index_list";
constexpr const char* kDefaultIndexName = "index";

// The whole text as a decimal integer within the int range (leading blanks and a sign allowed).
bool ReadDecimalInteger(const char* text, int& value)
{
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so a value left by an
    // earlier call would pass for a failure here.
    errno = 0;
    const long long number = std::strtoll(text, &end, 10);
    // A text without digits leaves end at its start, and "3.5" or "12px" leaves it short of the
    // terminator. 4294967297 fits a long long, so only the int bounds refuse it; the cast alone
    // would turn it into 1.
    if (end == text || *end != '\0' || errno == ERANGE || number < INT_MIN || number > INT_MAX)
        return false;
    value = static_cast<int>(number);
    return true;
}

// Truncation toward zero, for the values an int holds.
bool TruncateToInt(float number, int& value)
{
    // The upper test is >= because INT_MAX has no exact float: the nearest one is 2147483648,
    // already one too many, and casting it would be undefined. Within the bounds 2.9 gives 2 and
    // -2.9 gives -2.
    if (!std::isfinite(number) || number < -2147483648.0f || number >= 2147483648.0f)
        return false;
    value = static_cast<int>(number);
    return true;
}

// Compares before adding, so a total that would wrap round to a small number stays at SIZE_MAX and
// still counts as over the limit.
size_t SaturatingAdd(size_t a, size_t b)
{
    return a > SIZE_MAX - b ? SIZE_MAX : a + b;
}
} // namespace

// The flag goes up even when Begin answers false; it stays up until OnTemplateEnd or until a parse
// begins or ends.
bool CSkinParser::OnTemplateStart(const IConstNamedAttributes& attributes)
{
    m_inTemplate = true;
    return m_templateRecorder.Begin(attributes);
}

bool CSkinParser::OnTemplateEnd()
{
    m_templateRecorder.End();
    m_inTemplate = false;
    return true;
}

// Replays the template into this parser up to its inner-content marker, if it has one, and keeps
// the instance so that EndTemplateUse can replay the rest. Each path pushes exactly one use, a
// null instance meaning there is nothing to resume.
bool CSkinParser::UseTemplate(const char* name, IParsedTemplate& usedTemplate, INamedAttributes& attributes)
{
    // The element's end finds its use on top, whatever happens here, so that it ends the use.
    if (usedTemplate.GetInstantiationDepth() >= kMaxTemplateRecursion)
    {
        LogMessage(IMessageLog::kWarning, std::string("Recursion detected: '") + name +
                                              " has been recursively instantiated more than " +
                                              std::to_string(kMaxTemplateRecursion) + " times.");
        PushTemplateUse(name, nullptr);
        return false;
    }
    if (IsProductionExhausted() || IsWorkExhausted())
    {
        PushTemplateUse(name, nullptr);
        return false;
    }
    // The counts of left-out elements only serve as a difference: this snapshot is compared with
    // the counts after the replay to tell whether this use lost anything.
    const CTemplateReplay::SLeftOut before = CTemplateReplay::GetLeftOut();
    // Taken before the replay, so that a mode already open around the use is told apart from one
    // the template itself opened; only the latter has its depth corrected below.
    const bool definitionMode = m_inDefine || m_inUndefine;
    ++m_depth;
    std::unique_ptr<IParsedTemplateInstance> instance(usedTemplate.Instantiate(attributes, *this));
    --m_depth;
    // A DEFINE or UNDEFINE left open around the marker took its depth while the use was counted as a
    // level; the use's children, which it holds, are one level less deep.
    if (!definitionMode && (m_inDefine || m_inUndefine))
        --m_modeDepth;
    DropLocalVariables();
    // Pushed after the replay, not before: uses that the template opened around its marker are
    // already on the stack and must lie beneath this one, because this one ends first and its
    // resumed replay then ends them.
    PushTemplateUse(name, std::move(instance));
    return ReportLeftOut(name, before.tooDeep, before.tooLong, before.outOfStack);
}

void CSkinParser::PushTemplateUse(const char* name, std::unique_ptr<IParsedTemplateInstance> instance)
{
    // Read when the use is pushed, after its replay, so a REPEAT opened by the template is already
    // recording. -1 stands for no recording.
    const int repeatOpenElements = m_inRepeat ? m_repeatRecorder.GetOpenElementCount() : -1;
    m_templateUses.push_back({m_depth, CCharString(name), std::move(instance), repeatOpenElements});
}

bool CSkinParser::IsEndOfTemplateUse(const char* name) const
{
    if (m_templateUses.empty())
        return false;
    // Only the innermost use can end. The name alone would not do: a child of the same name closes
    // at a deeper level and must not end the use.
    const STemplateUse& use = m_templateUses.back();
    if (use.depth != m_depth || use.name != name)
        return false;
    // A REPEAT whose start the use replayed records the use's children: an end is the use's own only
    // when every element recorded since then has closed.
    return !m_inRepeat || use.repeatOpenElements == m_repeatRecorder.GetOpenElementCount();
}

// Needs an open use, since back() on an empty stack is undefined; IsEndOfTemplateUse answers false
// in that case.
bool CSkinParser::EndTemplateUse(const char* name)
{
    // The instance leaves the stack before it resumes, because the resumed replay may end the uses
    // beneath it or push new ones, which can move the stack's storage.
    std::unique_ptr<IParsedTemplateInstance> instance = std::move(m_templateUses.back().instance);
    m_templateUses.pop_back();
    if (!instance)
        return true;
    const CTemplateReplay::SLeftOut before = CTemplateReplay::GetLeftOut();
    instance->Resume();
    return ReportLeftOut(name, before.tooDeep, before.tooLong, before.outOfStack);
}

// Starts recording even when an attribute is bad, so the content up to the end element is still
// taken as the body. A bad count becomes 0 and gives no copies; a bad start becomes 0 and the
// copies are numbered from there. Either way the result is false.
bool CSkinParser::OnRepeatStart(const IConstNamedAttributes& attributes)
{
    bool result = true;
    if (!ReadIntegerAttribute(kCount, attributes, m_repeatCount))
    {
        m_repeatCount = 0;
        result = false;
    }
    if (!ReadIntegerAttribute(kStart, attributes, m_repeatStart))
    {
        m_repeatStart = 0;
        result = false;
    }
    const char* indexList = attributes.GetValue(kIndexList);
    m_repeatIndexList = indexList;
    if (indexList && attributes.GetValue(kCount))
        LogMessage(IMessageLog::kWarning, "REPEAT: index_list attribute overrides count attribute");
    m_inRepeat = true;
    CNamedAttributes body;
    body.SetValue(Vocabulary::kId, kRepeatTemplateId);
    m_repeatRecorder.Begin(body);
    const char* indexName = attributes.GetValue(Vocabulary::kIndexName);
    m_repeatIndexName = indexName ? indexName : kDefaultIndexName;
    return result;
}

bool CSkinParser::OnRepeatEnd()
{
    m_repeatRecorder.End();
    m_inRepeat = false;
    // Take hands the body over to this function, so clearing the recorder does not delete it. The
    // settings are copied for the same reason: ResetRepeat clears the members, and a REPEAT inside
    // the body sets them anew.
    std::unique_ptr<IParsedTemplate> body(m_repeatRecorder.GetTemplatesMap().Take(kRepeatTemplateId));
    const int count = m_repeatCount;
    const int start = m_repeatStart;
    const CCharString indexList = m_repeatIndexList;
    const CCharString indexName = m_repeatIndexName;
    // The recorder is free again for a REPEAT inside the body.
    ResetRepeat();
    if (!body)
        return true;

    bool result = true;
    // A list that is not empty replaces both count and start. "a;b;c" replays the body three
    // times, with the index a, b and c; the entries need not be numbers.
    if (indexList.GetLength() > 0)
    {
        Orvak::Core::CCharStringTokenizer indices(indexList, ';');
        for (indices.Begin(); !indices.IsEnd(); indices.Next())
        {
            // Each pass is charged as one element even if the body is empty, so a huge count runs
            // into the production limit instead of looping on.
            if (!CountProduced(1, 0))
                return false;
            // The replay stands left of && so that it runs even after an earlier pass has failed.
            result = ReplayRepeatBody(*body, indexName.GetString(), indices.GetToken().GetString()) && result;
        }
        return result;
    }
    // Counted in 64 bits: start + count may pass the int range.
    long long index = start;
    // A start of 5 and a count of 3 give 5, 6 and 7. A count of zero or less gives no pass and
    // counts as success.
    for (int i = 0; i < count; ++i, ++index)
    {
        if (!CountProduced(1, 0))
            return false;
        result = ReplayRepeatBody(*body, indexName.GetString(), std::to_string(index).c_str()) && result;
    }
    return result;
}

bool CSkinParser::ReplayRepeatBody(IParsedTemplate& body, const char* indexName, const char* index)
{
    // The index is the only parameter the body receives, and it is passed as text.
    CNamedAttributes parameters;
    parameters.SetValue(indexName, index);
    const CTemplateReplay::SLeftOut before = CTemplateReplay::GetLeftOut();
    ++m_depth;
    // A body has no inner-content marker, so its replay is always complete.
    const std::unique_ptr<IParsedTemplateInstance> instance(body.Instantiate(parameters, *this));
    --m_depth;
    DropLocalVariables();
    return ReportLeftOut(Vocabulary::kRepeat, before.tooDeep, before.tooLong, before.outOfStack);
}

// Also called as a parse begins and ends, so a REPEAT left open by a broken file does not carry
// over into the next one.
void CSkinParser::ResetRepeat()
{
    m_repeatRecorder.Clear();
    m_repeatCount = 0;
    m_repeatStart = 0;
    m_repeatIndexList.Clear(true);
    m_repeatIndexName.Clear(true);
    m_inRepeat = false;
}

// A missing or empty attribute reads as 0 and succeeds. On failure value is left as it was, so the
// caller has to set it.
bool CSkinParser::ReadIntegerAttribute(const char* name, const IConstNamedAttributes& attributes, int& value)
{
    const char* found = attributes.GetValue(name);
    const char* text = found ? found : "";
    if (!*text)
    {
        value = 0;
        return true;
    }
    // Plain integers are tried first because the formula yields a float, which cannot hold every
    // int: 16777217 would come back as 16777216.
    if (ReadDecimalInteger(text, value))
        return true;
    if (const std::optional<float> number = EvaluateConstantFormula(text))
    {
        if (TruncateToInt(*number, value))
            return true;
    }
    LogMessage(IMessageLog::kError,
               "Line " + std::to_string(GetCurrentLineNumber()) + ":'" + text + "' is an invalid formula.");
    return false;
}

void CSkinParser::BeginContentRecording(CNamedAttributes* attributes)
{
    // A recording already under way goes on, and the attributes passed here are then not kept.
    if (m_contentRecorder)
        return;
    // The recorder only reports content nested too deeply to be recorded.
    m_contentRecorder = std::make_unique<CTemplateParser>("", "", m_log);
    CNamedAttributes content;
    content.SetValue(Vocabulary::kId, kRecordedContentId);
    m_contentRecorder->Begin(content);
    // Only the pointer is stored, so the attributes must live until EndContentRecording hands it
    // back.
    m_recordedAttributes = attributes;
}

// The caller owns the returned content, which is null if nothing was being recorded.
IParsedTemplate* CSkinParser::EndContentRecording(CNamedAttributes** attributes)
{
    if (!m_contentRecorder)
    {
        if (attributes)
            *attributes = nullptr;
        return nullptr;
    }
    m_contentRecorder->End();
    // Taken out before the reset, which destroys the recorder and whatever it still holds.
    IParsedTemplate* content = m_contentRecorder->GetTemplatesMap().Take(kRecordedContentId);
    m_contentRecorder.reset();
    if (attributes)
        *attributes = m_recordedAttributes;
    m_recordedAttributes = nullptr;
    return content;
}

// Adds to the totals first and then tests them, so the call that crosses a limit is itself
// refused. The totals do not fall until the next BeginParse, so every later call is refused too.
// False also comes back when the parse's work is used up.
bool CSkinParser::CountProduced(long elements, size_t text)
{
    // Stops at LONG_MAX instead of overflowing; this relies on elements not being negative.
    m_producedElements = m_producedElements < LONG_MAX - elements ? m_producedElements + elements : LONG_MAX;
    m_producedText = SaturatingAdd(m_producedText, text);
    if (!IsProductionExhausted())
        return !IsWorkExhausted();
    if (m_producedElements > kMaxProducedElements && !m_reportedTooManyElements)
    {
        m_reportedTooManyElements = true;
        LogMessage(IMessageLog::kError, "Too many elements: templates and repeats produced more than " +
                                            std::to_string(kMaxProducedElements) +
                                            " elements; the rest is left out.");
    }
    if (m_producedText > kMaxProducedText && !m_reportedTooMuchText)
    {
        m_reportedTooMuchText = true;
        LogMessage(IMessageLog::kError, "Too much text: variables, templates and repeats produced more than " +
                                            std::to_string(kMaxProducedText) +
                                            " characters of attribute values; the rest is left out.");
    }
    // Done on every refused call, not just on the one that logs, so replays started or resumed
    // after the report stop as well.
    CTemplateReplay::AbandonReplaysInProgress();
    return false;
}

bool CSkinParser::IsProductionExhausted() const
{
    // Reaching a limit exactly is still allowed; one more exceeds it.
    return m_producedElements > kMaxProducedElements || m_producedText > kMaxProducedText;
}

// Each message appears once per parse, but the result is false for every use that lost something.
// Reporting does not reset the counts, so a loss in a nested replay makes the enclosing ones
// answer false too.
bool CSkinParser::ReportLeftOut(const char* name, unsigned long tooDeepBefore, unsigned long tooLongBefore,
                                unsigned long outOfStackBefore)
{
    const CTemplateReplay::SLeftOut after = CTemplateReplay::GetLeftOut();
    const bool tooDeep = after.tooDeep != tooDeepBefore;
    const bool tooLong = after.tooLong != tooLongBefore;
    const bool outOfStack = after.outOfStack != outOfStackBefore;
    // No flag is tested here because ReportOutOfStack keeps its own, shared with the reading of
    // files.
    if (outOfStack)
        ReportOutOfStack(std::string(name) + ": templates and repeats", "the deeper elements are left out");
    if (tooDeep && !m_reportedTooDeep)
    {
        m_reportedTooDeep = true;
        LogMessage(IMessageLog::kError, std::string(name) + ": templates and repeats nested more than " +
                                            std::to_string(CTemplateReplay::kMaxNesting) +
                                            " levels deep; the deeper elements are left out.");
    }
    if (tooLong && !m_reportedTooLong)
    {
        m_reportedTooLong = true;
        LogMessage(IMessageLog::kError, std::string(name) + ": template parameters insert more than " +
                                            std::to_string(CTemplateReplay::kMaxInsertedText) +
                                            " characters into one element; such elements are left out.");
    }
    return !tooDeep && !tooLong && !outOfStack;
}
} // namespace Orvak::SkinEngine
