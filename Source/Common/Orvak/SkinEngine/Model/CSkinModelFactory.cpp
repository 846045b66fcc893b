/*
 * Turns the elements of a model description into objects of an ISkinModel, in up to two passes
 * over the same text. PreParse registers handlers that add identifiers to the exposure set instead
 * of building. Parse then swaps in the building handlers: OnModelStart resets counters and refresh
 * times, and OnModelEnd copies the objects to a parent, links the recorded commands, applies the
 * id lists and enables the model. With a parent set, the dictionary and the exposure set used are
 * the parent's.
 */
#include "Orvak/SkinEngine/Model/CSkinModelFactory.h"

#include "Orvak/SkinEngine/Model/CCountChange.h"
#include "Orvak/SkinEngine/Model/CJoinedText.h"
#include "Orvak/SkinEngine/Model/CModelBudget.h"

#include "Orvak/Core/CCharStringTokenizer.h"
#include "Orvak/Core/IEnable.h"
#include "Orvak/Core/IRefreshTime.h"
#include "Orvak/Core/TCommand.h"
#include "Orvak/CoreUtilities/CMemMessageLog.h"
#include "Orvak/DataModel/IReverse.h"
#include "Orvak/DataModel/Objects/CParamTextEnumValueBuilderString.h"
#include "Orvak/DataModel/Objects/CParamValueToText.h"
#include "Orvak/Math/TIParametrizedFunction.h"
#include "Orvak/Runtime/IDynamicObject.h"
#include "Orvak/Runtime/MemberNames.h"
#include "Orvak/SkinEngine/Formula/ParseFormula.h"
#include "Orvak/SkinEngine/Model/ISkinDynamicObjectsDictionary.h"
#include "Orvak/SkinEngine/Model/ISkinModel.h"
#include "Orvak/SkinEngine/Model/ISkinModelExposure.h"
#include "Orvak/SkinEngine/Model/ISkinScriptHost.h"
#include "Orvak/SkinEngine/Model/ModelKeywords.h"
#include "Orvak/SkinEngine/Model/ModelVocabulary.h"
#include "Orvak/SkinEngine/Parser/CSkinParser.h"
#include "Orvak/SkinEngine/Parser/IParsedTemplate.h"

#include <cstring>
#include <memory>
#include <string>

namespace Orvak::SkinEngine
{
namespace Names = ModelVocabulary;
using Containers::CNamedAttributes;

namespace
{
// The attribute name made of a prefix (null for none) and a name.
Core::CCharString Prefixed(const char* prefix, const char* name)
{
    Core::CCharString text(prefix != nullptr ? prefix : "");
    text.Append(name, true);
    return text;
}

// An attribute name made of a prefix (null for none) and a name.
using CAttributeName = CJoinedText;

bool IsTrue(const Containers::IConstNamedAttributes& attributes, const char* name)
{
    return CNamedAttributes::ValueEquals(attributes, name, Names::kTrue);
}

// Appending "a" and then "b" to an empty list gives "a;b", the form ForEachToken splits again.
// Duplicates are kept, so an id appended twice is visited twice.
void AppendToken(Core::CCharString& list, const char* id)
{
    if (list.GetLength() > 0)
        list.Append(";", true);
    list.Append(id, true);
}

template <class F>
void ForEachToken(const char* text, F&& visit)
{
    if (text == nullptr || *text == '\0')
        return; // no token, and no copy
    // The tokens are cut from a copy that lives as long as the loop: a visitor may change the
    // original text, but must not keep the pointer it is given.
    const Core::CCharString source(text);
    Core::CCharStringTokenizer tokens(source, ';');
    for (tokens.Begin(); !tokens.IsEnd(); tokens.Next())
        visit(tokens.GetToken().GetString());
}

template <class F>
void ForEachName(Containers::IConstValueIterator<const char*>* iterator, F&& visit)
{
    std::unique_ptr<Containers::IConstValueIterator<const char*>> names(iterator);
    if (names == nullptr)
        return;
    for (names->MoveToFirst(); !names->IsAtEnd(); names->MoveToNext())
        visit(names->GetValue());
}
} // namespace

// Starts with a budget of its own, which ShareModelBudget can replace, and with the full-pass
// handlers registered, so the parser must not be null. A factory driven by direct calls, without
// Parse, is ready at once.
CSkinModelFactory::CSkinModelFactory(CoreUtilities::CMemMessageLog* log, CSkinParser* parser, ISkinModel* model,
                                     ISkinModel* parent, ISkinScriptHost* scriptHost)
    : m_log(log), m_budget(std::make_shared<CModelBudget>()), m_parser(parser), m_model(model),
      m_parent(parent), m_scriptHost(scriptHost)
{
    RegisterParseHandlers();
}

CSkinModelFactory::~CSkinModelFactory()
{
    Cleanup();
    // The budget may live on in the model's collections; the log does not.
    if (m_stopsAtFirstError)
        m_budget->StopAtFirstErrorOf(nullptr);
}

// Does nothing without a log. It acts on the budget held now, so where a shared budget is used,
// ShareModelBudget has to come first.
void CSkinModelFactory::StopAtFirstError()
{
    if (m_log == nullptr)
        return;
    m_stopsAtFirstError = true;
    m_budget->StopAtFirstErrorOf(m_log);
}

void CSkinModelFactory::SetParentModel(ISkinModel* parent)
{
    m_parent = parent;
}

void CSkinModelFactory::SetModel(ISkinModel* model)
{
    m_model = model;
}

// With reportCuts false, OnModelStart neither releases objects nor forgets cuts, and OnModelEnd
// leaves the cut messages in the budget for the factory that reports them. A null budget is
// ignored together with the flag.
void CSkinModelFactory::ShareModelBudget(const std::shared_ptr<CModelBudget>& budget,
                                                  bool reportCuts)
{
    if (budget == nullptr)
        return;
    m_budget = budget;
    m_reportsCuts = reportCuts;
}

// A parent's dictionary wins over the model's own, so for a collection item names are looked up in
// the target model. At least one of the two models must be set.
ISkinDynamicObjectsDictionary& CSkinModelFactory::GetDictionary()
{
    return (m_parent != nullptr ? m_parent : m_model)->GetObjects();
}

ISkinModelExposure& CSkinModelFactory::GetExposure()
{
    return (m_parent != nullptr ? m_parent : m_model)->GetExposure();
}

void CSkinModelFactory::LogError(const char* text)
{
    if (m_log != nullptr)
        m_log->Log(Core::IMessageLog::kError, text, 0);
}

void CSkinModelFactory::LogWarning(const char* text)
{
    if (m_log != nullptr)
        m_log->Log(Core::IMessageLog::kWarning, text, 0);
}

void CSkinModelFactory::LogInfo(const char* text)
{
    if (m_log != nullptr)
        m_log->Log(Core::IMessageLog::kInfo, text, 0);
}

// The command is allocated here and handed to the parser; the factory keeps no pointer to it. It
// calls back on this factory, so the parser must not read elements with these handlers once the
// factory is gone.
template <class Member>
void CSkinModelFactory::RegisterStart(const char* element, Member member)
{
    m_parser->RegisterElementStartHandler(
        element, new Core::TArgReturnCommand<CSkinModelFactory, bool, const Attributes&>(this, member));
}

template <class Member>
void CSkinModelFactory::RegisterEnd(const char* element, Member member)
{
    m_parser->RegisterElementEndHandler(element, new Core::TReturnCommand<CSkinModelFactory, bool>(this, member));
}

bool CSkinModelFactory::PreParse(const char* path)
{
    m_parser->ResetElementHandlers();
    m_parser->SetRootElementName(Names::kModel);
    LogInfo("Pre-Parsing the model...");
    // This pass has no handler for the model element itself, so OnModelStart and OnModelEnd do not
    // run and the flag set below lasts into the full pass.
    RegisterPreParseHandlers();
    DefineParserVariables();
    m_preParsed = m_parser->Parse(path);
    return m_preParsed;
}

bool CSkinModelFactory::Parse(const char* path, bool preParse)
{
    // When no first pass is wanted nothing has been declared, so the wildcard makes every
    // identifier match: GetMask then answers 1+2+4+8+16 = 31.
    if (m_preParsed || !preParse)
        GetExposure().AddName("*");
    else if (!PreParse(path))
    {
        LogError(kParsingFailed);
        return false;
    }
    LogInfo("Parsing the model...");
    m_parser->ResetElementHandlers();
    m_parser->SetRootElementName(Names::kModel);
    RegisterParseHandlers();
    DefineParserVariables();
    if (!m_parser->Parse(path))
    {
        LogError(kParsingFailed);
        return false;
    }
    return true;
}

// Each element gets a handler that declares the identifiers it refers to. Plain objects are
// declared only if stored. Collections and loops are recorded first, as their content can be read
// only once the item name has a value.
void CSkinModelFactory::RegisterPreParseHandlers()
{
    for (const char* element : {Names::kParamLink, Names::kParamToStringLink, Names::kCurveLink, Names::kStringLink,
                                Names::kParamAnimatedLink})
        RegisterStart(element, &CSkinModelFactory::DeclareEnds);
    for (const char* element : {Names::kParamMultiLink, Names::kCurveMultiLink, Names::kStringMultiLink})
        RegisterStart(element, &CSkinModelFactory::DeclareEndLists);
    RegisterStart(Names::kParamConnection, &CSkinModelFactory::DeclareConnectionEnds);
    for (const char* element : {Names::kParam, Names::kCurve, Names::kString})
        RegisterStart(element, &CSkinModelFactory::DeclareIfStored);
    RegisterStart(Names::kFunctionInvokeAction, &CSkinModelFactory::DeclareAction);
    RegisterStart(Names::kParamAnimator, &CSkinModelFactory::DeclareParamSource);
    RegisterStart(Names::kCurveFromParamOverTime, &CSkinModelFactory::DeclareParamSource);
    RegisterStart(Names::kCurveValueParam, &CSkinModelFactory::DeclareCurveValueSources);
    RegisterStart(Names::kSurfaceFromCurveOverTime, &CSkinModelFactory::DeclareCurveSource);
    RegisterStart(Names::kSurfaceValueParam, &CSkinModelFactory::DeclareSurfaceValueSources);
    RegisterStart(Names::kFormulaParam, &CSkinModelFactory::DeclareFormulaParam);
    RegisterStart(Names::kFormulaCurve, &CSkinModelFactory::DeclareFormulaCurve);
    RegisterStart(Names::kFormulaSurface, &CSkinModelFactory::DeclareFormulaSurface);
    for (const char* element : {Names::kPersistentParams, Names::kPersistentObjects, Names::kExposedObjects})
        RegisterStart(element, &CSkinModelFactory::DeclareIdLists);
    RegisterStart(Names::kCollection, &CSkinModelFactory::RecordContent);
    RegisterEnd(Names::kCollection, &CSkinModelFactory::ReplayCollectionContent);
    RegisterStart(Names::kForEach, &CSkinModelFactory::RecordContent);
    RegisterEnd(Names::kForEach, &CSkinModelFactory::ReplayForEachContent);
}

// An element that refers to others by identifier needs a counterpart in RegisterPreParseHandlers.
// Without it those identifiers are missing from the exposure set after a pre-parse, unless
// something else names them.
void CSkinModelFactory::RegisterParseHandlers()
{
    RegisterStart(Names::kModel, &CSkinModelFactory::OnModelStart);
    RegisterEnd(Names::kModel, &CSkinModelFactory::OnModelEnd);
    RegisterStart(Names::kParam, &CSkinModelFactory::OnParamStart);
    RegisterStart(Names::kCurve, &CSkinModelFactory::OnCurveStart);
    RegisterStart(Names::kString, &CSkinModelFactory::OnStringStart);
    RegisterStart(Names::kFormulaParam, &CSkinModelFactory::OnFormulaParamStart);
    RegisterStart(Names::kFormulaCurve, &CSkinModelFactory::OnFormulaCurveStart);
    RegisterStart(Names::kFormulaSurface, &CSkinModelFactory::OnFormulaSurfaceStart);
    RegisterStart(Names::kCurveFromParamOverTime, &CSkinModelFactory::OnCurveFromParamOverTimeStart);
    RegisterStart(Names::kSurfaceFromCurveOverTime, &CSkinModelFactory::OnSurfaceFromCurveOverTimeStart);
    RegisterStart(Names::kCurveValueParam, &CSkinModelFactory::OnCurveValueParamStart);
    RegisterStart(Names::kSurfaceValueParam, &CSkinModelFactory::OnSurfaceValueParamStart);
    RegisterStart(Names::kParamAnimator, &CSkinModelFactory::OnParamAnimatorStart);
    RegisterStart(Names::kParamLink, &CSkinModelFactory::OnParamLinkStart);
    RegisterStart(Names::kParamConnection, &CSkinModelFactory::OnParamConnectionStart);
    RegisterStart(Names::kParamToStringLink, &CSkinModelFactory::OnParamToStringLinkStart);
    RegisterStart(Names::kCurveLink, &CSkinModelFactory::OnCurveLinkStart);
    RegisterStart(Names::kStringLink, &CSkinModelFactory::OnStringLinkStart);
    RegisterStart(Names::kParamAnimatedLink, &CSkinModelFactory::OnParamAnimatedLinkStart);
    RegisterStart(Names::kParamMultiLink, &CSkinModelFactory::OnParamMultiLinkStart);
    RegisterStart(Names::kCurveMultiLink, &CSkinModelFactory::OnCurveMultiLinkStart);
    RegisterStart(Names::kStringMultiLink, &CSkinModelFactory::OnStringMultiLinkStart);
    RegisterStart(Names::kFunctionInvokeAction, &CSkinModelFactory::OnFunctionInvokeActionStart);
    RegisterStart(Names::kPersistentParams, &CSkinModelFactory::OnPersistentObjectsStart);
    RegisterStart(Names::kPersistentObjects, &CSkinModelFactory::OnPersistentObjectsStart);
    RegisterStart(Names::kExposedObjects, &CSkinModelFactory::OnExposedObjectsStart);
    RegisterStart(Names::kCollection, &CSkinModelFactory::OnCollectionStart);
    RegisterEnd(Names::kCollection, &CSkinModelFactory::OnCollectionEnd);
    RegisterStart(Names::kForEach, &CSkinModelFactory::OnForEachStart);
    RegisterEnd(Names::kForEach, &CSkinModelFactory::OnForEachEnd);
}

void CSkinModelFactory::DefineParserVariables()
{
    ForEachName(m_namedValues.CreateNamesIterator(),
                [this](const char* name) { m_parser->DefineVariable(name, m_namedValues.GetValue(name)); });
}

// Opens a load, of a whole model or of one item. If 40 objects were made last time, a reporting
// factory gives those 40 back to the budget before the counter returns to 0. An item's reader only
// resets the counter, because the item factory releases an item's objects when it discards the
// item.
bool CSkinModelFactory::OnModelStart(const Attributes& attributes)
{
    // The model's own load is made anew: its objects of the last time are gone or go, and what its
    // items were cut by then was told or no longer matters. An item's load counts its own objects.
    if (m_reportsCuts)
    {
        m_budget->ReleaseObjects(m_objectsMade);
        m_budget->ForgetCuts();
    }
    m_objectsMade = 0;
    ApplyRefreshTimes(attributes);
    m_model->SetName(attributes.GetValue(Names::kId));
    // Made only for a model without a parent, and only on request; a request for one of the
    // suffixed names, such as its ".max", is enough.
    if (m_parent == nullptr && GetExposure().GetMask(Names::kAlive) != 0)
        AddAliveParameter();
    return true;
}

// An object's own attribute, named by its id and a suffix, wins over the model's value. With 100
// for the model and 20 for "gain", gain gets 20 and the others 100; with neither, an object keeps
// its time. A value of -1 counts as absent. Only objects already in the model at its start tag are
// reached.
void CSkinModelFactory::ApplyRefreshTimes(const Attributes& attributes)
{
    const int modelRefreshTime = CNamedAttributes::GetIntValue(attributes, Names::kRefreshTimeMs, -1);
    ISkinDynamicObjectsDictionary& objects = m_model->GetObjects();
    std::unique_ptr<Containers::IIterator<Runtime::IDynamicObject>> entries(objects.GetIterator());
    std::unique_ptr<Containers::IConstValueIterator<const char*>> ids(objects.GetIdsIterator());
    // Objects and ids come from two iterators advanced together; the pairing holds only while both
    // walk the dictionary in the same order and the loop leaves it unchanged.
    for (entries->MoveToFirst(), ids->MoveToFirst(); !entries->IsAtEnd(); entries->MoveToNext(), ids->MoveToNext())
    {
        auto* refresh = static_cast<Core::IRefreshTime*>(entries->GetItem().GetMember(Runtime::MemberNames::kRefreshTime));
        if (refresh == nullptr)
            continue;
        const int own = CNamedAttributes::GetIntValue(attributes, Prefixed(ids->GetValue(), Names::kRefreshTimeSuffix).GetString(), -1);
        if (own != -1)
            refresh->SetRefreshTime(own);
        else if (modelRefreshTime != -1)
            refresh->SetRefreshTime(modelRefreshTime);
    }
}

// Tries every entry even after a failure: AddObject stands before "&& result", so the short
// circuit cannot skip it. One refused entry makes the answer false, yet the others are still
// offered to the parent.
bool CSkinModelFactory::CopyEntriesToParent()
{
    bool result = true;
    ISkinDynamicObjectsDictionary& objects = m_model->GetObjects();
    ISkinDynamicObjectsDictionary& parentObjects = m_parent->GetObjects();
    std::unique_ptr<Containers::IIterator<Runtime::IDynamicObject>> entries(objects.GetIterator());
    std::unique_ptr<Containers::IConstValueIterator<const char*>> ids(objects.GetIdsIterator());
    for (entries->MoveToFirst(), ids->MoveToFirst(); !entries->IsAtEnd(); entries->MoveToNext(), ids->MoveToNext())
        result = parentObjects.AddObject(ids->GetValue(), &entries->GetItem(), 0) && result;
    return result;
}

// Runs once the objects exist and are in the parent, as unknown ids are refused. Persistence is
// set in both models, the parent being asked even if the model refused, with one warning for the
// two. A refusal does not fail the load.
void CSkinModelFactory::ApplyIdLists()
{
    ForEachToken(m_persistentIds.GetString(), [this](const char* id) {
        bool made = m_model->MakePersistent(id, true);
        if (m_parent != nullptr)
            made = m_parent->MakePersistent(id, true) && made;
        if (!made)
            LogWarning(Prefixed(id, ": cannot make object persistent (already persistent or unknown object).").GetString());
    });
    ForEachToken(m_exposedIds.GetString(), [this](const char* id) {
        if (!m_model->ExposeObject(id))
            LogWarning(Prefixed(id, ": cannot expose object (already exposed or unknown object).").GetString());
    });
}

// Closes a load, and the order matters. Objects go to the parent first, where GetDictionary looks
// when there is one. Links, cut messages and id lists follow, so the script host sees a model with
// these done. Cleanup comes after them because it empties the lists and commands they use, and the
// model is enabled last.
bool CSkinModelFactory::OnModelEnd()
{
    bool result = true;
    if (m_parent != nullptr)
        result = CopyEntriesToParent();
    // What the state keeps of the objects kept persistent is followed from the values the build starts
    // from, before the counts and links set anything from them.
    ForEachToken(m_persistentIds.GetString(), [this](const char* id) { m_model->PrepareForLinks(id); });
    {
        // The counts and what the links write as they connect follow from the values the build starts
        // from: none of them is asked for itself.
        const CCountChange::CBuildSteps steps;
        result = m_commands.Link(m_log) && result;
    }
    // Items are built as the counts are linked: every collection cut short so far, nested ones too.
    if (m_reportsCuts)
    {
        for (const std::string& cut : m_budget->TakeCutMessages())
            LogWarning(cut.c_str());
    }
    LogInfo("Storing objects information...");
    ApplyIdLists();
    if (m_parent == nullptr && m_scriptHost != nullptr)
        m_scriptHost->OnModelLoaded(*m_model);
    LogInfo("Cleaning...");
    Cleanup();
    m_model->SetEnabled(true);
    return result;
}

// Also run by the destructor, so a load broken off before the model's end tag leaves no commands
// or pending elements. Clearing m_preParsed makes the next Parse with preParse do its first pass
// again.
void CSkinModelFactory::Cleanup()
{
    m_persistentIds = "";
    m_exposedIds = "";
    m_preParsed = false;
    m_pendingForEach = nullptr;
    m_pendingCollection = nullptr;
    m_commands.Clear();
}

void CSkinModelFactory::AddPersistentId(const char* id)
{
    AppendToken(m_persistentIds, id);
}

// Asks the budget for room for one object. A refused object is not counted, so m_objectsMade
// equals what was taken in this load and can be given back exactly.
bool CSkinModelFactory::MayMakeObject()
{
    if (!m_budget->TakeObject())
        return false;
    ++m_objectsMade;
    return true;
}

bool CSkinModelFactory::RequireId(const Attributes& attributes, const char* message, Core::CCharString& id)
{
    id = attributes.GetValue(Names::kId);
    if (id.GetLength() > 0)
        return true;
    if (message != nullptr)
        LogError(message);
    return false;
}

// Readers

bool CSkinModelFactory::ReadObjectInfo(DataModel::IObjectInfo& info, const Attributes& attributes, const char* prefix)
{
    info.SetName(attributes.GetValue(CAttributeName(prefix, Names::kName).Get()));
    info.SetComment(attributes.GetValue(CAttributeName(prefix, Names::kComment).Get()));
    return true;
}

// The type comes first, since a boolean presets the range 0 to 1; max, min and default then fall
// back on what the info holds. A boolean without range attributes thus keeps 0 to 1, while an
// explicit max replaces the 1. For an enumeration with a list, the max is worked out from the list
// instead.
bool CSkinModelFactory::ReadParamInfo(DataModel::Objects::IParamInfo& info, const Attributes& attributes,
                                      const char* prefix)
{
    const CAttributeName typeName(prefix, Names::kType);
    info.SetType(ReadParamType(attributes, typeName.Get()));
    if (info.GetType() == DataModel::Objects::kParamTypeBoolean)
    {
        info.SetMin(0.0f);
        info.SetMax(1.0f);
    }
    const CAttributeName maxName(prefix, Names::kMax);
    const bool hasMax = attributes.GetValue(maxName.Get()) != nullptr;
    info.SetMax(CNamedAttributes::GetFloatValue(attributes, maxName.Get(), info.GetMax()));
    info.SetMin(CNamedAttributes::GetFloatValue(attributes, CAttributeName(prefix, Names::kMin).Get(), info.GetMin()));
    info.SetDefault(
        CNamedAttributes::GetFloatValue(attributes, CAttributeName(prefix, Names::kDefault).Get(), info.GetDefault()));
    info.SetUnit(attributes.GetValue(CAttributeName(prefix, Names::kUnit).Get()));
    ReadObjectInfo(info, attributes, prefix);

    const char* list = attributes.GetValue(CAttributeName(prefix, Names::kEnumValues).Get());
    if (!CNamedAttributes::ValueEquals(attributes, typeName.Get(), Names::kEnumeration) || list == nullptr)
        return true;
    // N values have N-1 separators, which is the distance from min to max. "Off;Low;High" with min
    // 0 has 2, so max becomes 2; a stated max of 3 gives the warning and is replaced by 2.
    const int separators = Core::CCharString(list).CountOccurrences(";");
    if (hasMax && static_cast<float>(separators) != info.GetMax() - info.GetMin())
        LogWarning("the number of values in the enumeration list is different from specified min/max range");
    info.SetMax(info.GetMin() + static_cast<float>(separators));

    auto values = std::make_unique<DataModel::Objects::CParamTextEnumValueBuilderString>(&info);
    values->SetValue(list);
    values->GetInfo().SetName("Enum Values");
    const char* id = attributes.GetValue(Names::kId);
    if (id == nullptr || *id == '\0')
        return true; // the value texts are set; the string object is not needed
    Core::CCharString stringId(id);
    stringId.Append(prefix != nullptr ? prefix : "", true);
    stringId.Append(".", true);
    stringId.Append(Names::kEnumValues, true);
    return m_model->AddString(stringId.GetString(), static_cast<CStringObject*>(values.release()), 7, true);
}

// Nothing here fails: an invalid format gives a warning and leaves the current one in place.
// Absent content is likewise left alone, while the suffix flag and the digits are written each
// time, the digits as -1 when absent.
bool CSkinModelFactory::ReadValueTextAttributes(DataModel::Objects::CParamValueToText& valueToText,
                                                const Attributes& attributes)
{
    if (const char* format = attributes.GetValue(Names::kValueFormat))
    {
        // Flags, width and precision only: the "f" is added here, so a value that brings a conversion
        // of its own ("2f" would print "%2ff") is refused like an empty one.
        if (*format != '\0' && std::strspn(format, ".+- 0123456789") == std::strlen(format))
        {
            // ".2" becomes "%.2f" and "+6.1" becomes "%+6.1f". As strspn reached the end of the
            // text, no other character, such as a second "%", gets into the format.
            Core::CCharString text("%");
            text.Append(format, true);
            text.Append("f", true);
            valueToText.SetFormat(text.GetString());
        }
        else
        {
            Core::CCharString message(m_parser->GetCurrentElementName());
            message.Append(", '", true);
            message.Append(format, true);
            message.Append("' : Invalid value format. Using default.", true);
            LogWarning(message.GetString());
        }
    }
    if (const char* content = attributes.GetValue(Names::kContent))
        valueToText.SetContent(content);
    valueToText.SetValueSuffix(IsTrue(attributes, Names::kValueSuffix));
    valueToText.SetSignificantDigits(CNamedAttributes::GetIntValue(attributes, Names::kSignificantDigits, -1));
    return true;
}

void CSkinModelFactory::ReadPersistenceFlags(const char* id, const Attributes& attributes)
{
    if (IsTrue(attributes, Names::kPersistent))
        AppendToken(m_persistentIds, id);
    if (IsTrue(attributes, Names::kExposed))
        AppendToken(m_exposedIds, id);
}

namespace
{
// Both values are filled in whatever the answer. An empty value counts as missing, and the message
// names one attribute: the first when only that is missing, otherwise the second, also when both
// are.
bool ReadEnds(const Containers::IConstNamedAttributes& attributes, const char* firstName, const char* secondName,
              Core::CCharString& first, Core::CCharString& second, const char* element, const char* what,
              Core::CCharString& message)
{
    first = attributes.GetValue(firstName);
    second = attributes.GetValue(secondName);
    if (first.GetLength() > 0 && second.GetLength() > 0)
        return true;
    message = element;
    message.Append(what, true);
    message.Append(second.GetLength() > 0 ? firstName : secondName, true);
    message.Append(" attribute.", true);
    return false;
}
} // namespace

bool CSkinModelFactory::ReadLinkEnds(const Attributes& attributes, Core::CCharString& from, Core::CCharString& to)
{
    Core::CCharString message;
    if (ReadEnds(attributes, Names::kFrom, Names::kTo, from, to, m_parser->GetCurrentElementName(),
                 ": invalid link, missing ", message))
        return true;
    LogError(message.GetString());
    return false;
}

bool CSkinModelFactory::ReadConnectionEnds(const Attributes& attributes, Core::CCharString& id1,
                                           Core::CCharString& id2)
{
    Core::CCharString message;
    if (ReadEnds(attributes, Names::kId1, Names::kId2, id1, id2, m_parser->GetCurrentElementName(),
                 ": invalid connection, missing ", message))
        return true;
    LogError(message.GetString());
    return false;
}

// An absent attribute declares nothing. The test is needed: CSkinModelExposure would take null for
// the empty name and store it.
void CSkinModelFactory::DeclareObjectAttribute(const Attributes& attributes, const char* name)
{
    if (const char* value = attributes.GetValue(name))
        GetExposure().AddName(value);
}

void CSkinModelFactory::DeclareIdList(const char* text)
{
    ForEachToken(text, [this](const char* id) { GetExposure().AddName(id); });
}

namespace
{
// Declares the parameter, curve and surface names the formula refers to. Each iterator goes to
// ForEachName, which deletes it. A null formula declares nothing and gives false.
template <class I>
bool DeclareReferences(ISkinModelExposure& exposure, const Math::TIParametrizedFunction<I>* formula)
{
    if (formula == nullptr)
        return false;
    const auto declare = [&exposure](const char* name) { exposure.AddName(name); };
    ForEachName(formula->CreateParamNamesIterator(), declare);
    ForEachName(formula->CreateCurveNamesIterator(), declare);
    ForEachName(formula->CreateSurfaceNamesIterator(), declare);
    return true;
}
} // namespace

// The three overloads differ in the formula's type alone: a constant, a function of one variable,
// a function of two. A null formula is logged and makes the answer false, which the calling
// handler passes on.
bool CSkinModelFactory::DeclareFormulaReferences(const Math::TIParametrizedFunction<Math::IConstant>* formula,
                                                 const char* element, const Attributes& attributes,
                                                 const char* invalidMessage)
{
    if (formula == nullptr)
        LogInvalidFormula(element, attributes, invalidMessage);
    return DeclareReferences(GetExposure(), formula);
}

bool CSkinModelFactory::DeclareFormulaReferences(const Math::TIParametrizedFunction<Math::IFunction>* formula,
                                                 const char* element, const Attributes& attributes,
                                                 const char* invalidMessage)
{
    if (formula == nullptr)
        LogInvalidFormula(element, attributes, invalidMessage);
    return DeclareReferences(GetExposure(), formula);
}

bool CSkinModelFactory::DeclareFormulaReferences(const Math::TIParametrizedFunction<Math::IBinaryFunction>* formula,
                                                 const char* element, const Attributes& attributes,
                                                 const char* invalidMessage)
{
    if (formula == nullptr)
        LogInvalidFormula(element, attributes, invalidMessage);
    return DeclareReferences(GetExposure(), formula);
}

// Builds one line from the element, the attributes present and the message, in the form: element
// id="gain" formula="2*": message. An absent formula is told apart from an empty one, which shows
// as a pair of quotes with nothing between.
void CSkinModelFactory::LogInvalidFormula(const char* element, const Attributes& attributes, const char* message)
{
    Core::CCharString text(element);
    for (const char* name : {Names::kId, Names::kFormula})
    {
        const char* value = attributes.GetValue(name);
        if (value == nullptr)
            continue;
        text.Append(" ", true);
        text.Append(name, true);
        text.Append("=\"", true);
        text.Append(value, true);
        text.Append("\"", true);
    }
    if (attributes.GetValue(Names::kFormula) == nullptr)
        text.Append(" (no formula)", true);
    text.Append(": ", true);
    text.Append(message, true);
    LogError(text.GetString());
}

// Pre-parse handlers

// A link or connection without both ends fails in this pass as in the full one, with the same words.
bool CSkinModelFactory::DeclareEnds(const Attributes& attributes)
{
    // Declared before they are checked, so a link with only one end still declares that one.
    DeclareObjectAttribute(attributes, Names::kFrom);
    DeclareObjectAttribute(attributes, Names::kTo);
    Core::CCharString from;
    Core::CCharString to;
    return ReadLinkEnds(attributes, from, to);
}

// Like DeclareEnds, for ends that are lists: "a ; b" has to declare "a" and "b", so the blanks are
// taken off before the list is cut at ";".
bool CSkinModelFactory::DeclareEndLists(const Attributes& attributes)
{
    DeclareIdList(WithoutBlanksAroundParts(attributes.GetValue(Names::kFrom)).GetString());
    DeclareIdList(WithoutBlanksAroundParts(attributes.GetValue(Names::kTo)).GetString());
    Core::CCharString from;
    Core::CCharString to;
    return ReadLinkEnds(attributes, from, to);
}

bool CSkinModelFactory::DeclareConnectionEnds(const Attributes& attributes)
{
    DeclareObjectAttribute(attributes, Names::kId1);
    DeclareObjectAttribute(attributes, Names::kId2);
    Core::CCharString id1;
    Core::CCharString id2;
    return ReadConnectionEnds(attributes, id1, id2);
}

// An object neither persistent nor exposed is left undeclared here; it enters the set only if a
// link, formula or other element names it. The answer is always true, so other handlers can end
// with it.
bool CSkinModelFactory::DeclareIfStored(const Attributes& attributes)
{
    if (IsTrue(attributes, Names::kPersistent) || IsTrue(attributes, Names::kExposed))
        DeclareObjectAttribute(attributes, Names::kId);
    return true;
}

// Only the function that opens a URL has an argument to declare. A value in single quotes is
// literal text, one without them an identifier: 'abc' declares nothing, abc declares abc. The
// length test keeps a lone quote, first and last character at once, from counting as quoted.
bool CSkinModelFactory::DeclareAction(const Attributes& attributes)
{
    if (!CNamedAttributes::ValueEquals(attributes, Names::kFunction, Names::kOpenUrl))
        return true;
    const char* url = attributes.GetValue(Names::kArgUrl);
    const size_t length = url != nullptr ? std::strlen(url) : 0;
    const bool quoted = length >= 2 && url[0] == '\'' && url[length - 1] == '\'';
    if (url != nullptr && !quoted)
        GetExposure().AddName(url);
    return true;
}

// The source is declared in any case, the element's own id only when it is stored. A chain of
// derived objects is thus declared step by step, each element naming what it reads.
bool CSkinModelFactory::DeclareParamSource(const Attributes& attributes)
{
    DeclareObjectAttribute(attributes, Names::kParamId);
    return DeclareIfStored(attributes);
}

bool CSkinModelFactory::DeclareCurveValueSources(const Attributes& attributes)
{
    DeclareObjectAttribute(attributes, Names::kCurveId);
    DeclareObjectAttribute(attributes, Names::kXParamId);
    return DeclareIfStored(attributes);
}

bool CSkinModelFactory::DeclareCurveSource(const Attributes& attributes)
{
    DeclareObjectAttribute(attributes, Names::kCurveId);
    return DeclareIfStored(attributes);
}

bool CSkinModelFactory::DeclareSurfaceValueSources(const Attributes& attributes)
{
    DeclareObjectAttribute(attributes, Names::kSurfaceId);
    DeclareObjectAttribute(attributes, Names::kXParamId);
    DeclareObjectAttribute(attributes, Names::kYParamId);
    return DeclareIfStored(attributes);
}

// The pre-parse reads the free variables from the element, as the full pass does, so that a model object
// whose name is a default variable name is still declared when the element names other variables.
bool CSkinModelFactory::DeclareFormulaParam(const Attributes& attributes)
{
    DeclareIfStored(attributes);
    if (Core::CCharString(attributes.GetValue(Names::kId)).GetLength() == 0)
        return true;
    std::unique_ptr<Math::TIParametrizedFunction<Math::IConstant>> formula(
        ParseParametrizedConstantFormula(attributes.GetValue(Names::kFormula)));
    return DeclareFormulaReferences(formula.get(), Names::kFormulaParam, attributes, Names::kInvalidParamFormula);
}

bool CSkinModelFactory::DeclareFormulaCurve(const Attributes& attributes)
{
    DeclareIfStored(attributes);
    if (Core::CCharString(attributes.GetValue(Names::kId)).GetLength() == 0)
        return true;
    // The variable decides which names are references: with variable "t", the formula "t*gain"
    // refers to gain alone, while "x*gain" refers to both x and gain.
    const char* variable = attributes.GetValue(Names::kVariable);
    std::unique_ptr<Math::TIParametrizedFunction<Math::IFunction>> formula(ParseParametrizedFunctionFormula(
        attributes.GetValue(Names::kFormula), variable != nullptr ? variable : Names::kDefaultXVariable));
    return DeclareFormulaReferences(formula.get(), Names::kFormulaCurve, attributes, Names::kInvalidCurveFormula);
}

bool CSkinModelFactory::DeclareFormulaSurface(const Attributes& attributes)
{
    DeclareIfStored(attributes);
    if (Core::CCharString(attributes.GetValue(Names::kId)).GetLength() == 0)
        return true;
    const char* x = attributes.GetValue(Names::kXVariable);
    const char* y = attributes.GetValue(Names::kYVariable);
    std::unique_ptr<Math::TIParametrizedFunction<Math::IBinaryFunction>> formula(ParseParametrizedBinaryFunctionFormula(
        attributes.GetValue(Names::kFormula), x != nullptr ? x : Names::kDefaultXVariable,
        y != nullptr ? y : Names::kDefaultYVariable));
    return DeclareFormulaReferences(formula.get(), Names::kFormulaSurface, attributes,
                                    Names::kInvalidSurfaceFormula);
}

bool CSkinModelFactory::DeclareIdLists(const Attributes& attributes)
{
    DeclareIdList(attributes.GetValue(Names::kObjectIds));
    DeclareIdList(attributes.GetValue(Names::kParamIds));
    return true;
}

// The attributes are copied because the end handler is given none: ReplayRecordedContent gets this
// copy back from the parser and deletes it.
bool CSkinModelFactory::RecordContent(const Attributes& attributes)
{
    auto* recorded = new CNamedAttributes;
    recorded->SetValues(attributes);
    // Handed back by EndContentRecording. Elements inside recorded content reach no handler until their
    // replay, so no recording is in progress here.
    m_parser->BeginContentRecording(recorded);
    return true;
}

bool CSkinModelFactory::ReplayCollectionContent()
{
    return ReplayRecordedContent(false);
}

bool CSkinModelFactory::ReplayForEachContent()
{
    return ReplayRecordedContent(true);
}

// Runs the content of a collection or loop once, with a pattern in place of an item. With id
// "bands" the item name stands for "bands[*]", so an identifier built from it, such as
// "bands[*].gain", covers that object in each item, however many there will be.
bool CSkinModelFactory::ReplayRecordedContent(bool forEach)
{
    CNamedAttributes* recordedAttributes = nullptr;
    std::unique_ptr<IParsedTemplate> content(m_parser->EndContentRecording(&recordedAttributes));
    std::unique_ptr<CNamedAttributes> attributes(recordedAttributes);
    if (content == nullptr || attributes == nullptr)
        return true;
    // Every item at once: "[*]" makes the declared identifiers patterns of the exposure set.
    Core::CCharString wildcard(attributes->GetValue(Names::kId));
    wildcard.Append("[*]", true);
    const char* itemNameValue = attributes->GetValue(Names::kItemName);
    const Core::CCharString itemName(itemNameValue != nullptr ? itemNameValue : Names::kDefaultItemName);
    CNamedAttributes parameters;
    parameters.SetValue(itemName.GetString(), wildcard.GetString());
    // A loop can run over several collections, each with a parameter of its own: sources "a;b" and
    // item name "item" set a_item to "a[*]" and b_item to "b[*]", beside item itself.
    if (forEach)
        ForEachToken(attributes->GetValue(Names::kCollectionId), [&](const char* source) {
            Core::CCharString name(source);
            name.Append("_", true);
            name.Append(itemName, true);
            Core::CCharString value(source);
            value.Append("[*]", true);
            parameters.SetValue(name.GetString(), value.GetString());
        });
    // The elements go back through this parser to the handlers of this pass, so a nested
    // collection is recorded and replayed in its turn. A non-null answer still has work left,
    // which Resume carries on; being declared later, it is destroyed before the content it came
    // from.
    std::unique_ptr<IParsedTemplateInstance> rest(content->Instantiate(parameters, *m_parser));
    if (rest != nullptr)
        rest->Resume();
    return true;
}
} // namespace Orvak::SkinEngine
