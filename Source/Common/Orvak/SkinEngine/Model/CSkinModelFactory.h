#pragma once

#include "Orvak/Containers/CNamedAttributes.h"
#include "Orvak/Core/CCharString.h"
#include "Orvak/SkinEngine/Model/CModelLinkingCommands.h"

#include <memory>

namespace Orvak::Containers
{
class IConstNamedAttributes;
}

namespace Orvak::Core
{
class IEnable;
class IRefreshTime;
} // namespace Orvak::Core

namespace Orvak::CoreUtilities
{
class CMemMessageLog;
}

namespace Orvak::DataModel
{
class IObjectInfo;
class IReverse;
} // namespace Orvak::DataModel

namespace Orvak::DataModel::Objects
{
class CCaptureParamConnection;
class CCaptureParamLink;
class CCaptureSurfaceFromCurveOverTime;
class CCurveFromParamOverTime;
class CParamInfo;
class CParamValueToText;
class IParamInfo;
} // namespace Orvak::DataModel::Objects

namespace Orvak::DataModel
{
template <class Source, class Target>
class TMultipleCaptureObjectLink;
} // namespace Orvak::DataModel

namespace Orvak::Math
{
template <class I>
class TNFunctionsAggregate;
class IBinaryFunction;
class IConstant;
class IFunction;
template <class I>
class TIParametrizedFunction;
} // namespace Orvak::Math

namespace Orvak::SkinEngine
{
class CModelBudget;
class CForEachSkinCollection;
class CSkinCollection;
class CSkinParser;
class ISkinCollectionItemFactory;
class ISkinDynamicObjectsDictionary;
class ISkinModel;
class ISkinModelExposure;
class ISkinScriptHost;

// Reads the MODEL language into a skin model through a skin parser, in up to two passes: a pre-parse
// that only declares in the exposure set the identifiers that will be needed, and the full pass that
// creates the objects the exposure set asks for and queues every reference by identifier. When the MODEL
// element closes, the references are linked, the persistent and exposed lists applied and the model
// enabled. With a parent model, objects are looked up in the parent's dictionary, the parent's exposure
// set decides, and the model's objects join the parent's dictionary too.
//
// One factory serves one load, on the parsing thread. The log, parser, models and script host are not
// owned and must outlive it.
class CSkinModelFactory
{
public:
    using Attributes = Containers::IConstNamedAttributes;
    // The last error of a load that could not read its file to the end.
    static constexpr const char* kParsingFailed = "Fatal error: model parsing failed";

    CSkinModelFactory(CoreUtilities::CMemMessageLog* log, CSkinParser* parser, ISkinModel* model, ISkinModel* parent,
                      ISkinScriptHost* scriptHost);
    CSkinModelFactory(const CSkinModelFactory&) = delete;
    CSkinModelFactory& operator=(const CSkinModelFactory&) = delete;
    // Deletes the commands still queued without running them.
    virtual ~CSkinModelFactory();

    void SetParentModel(ISkinModel* parent);
    // The model the next load fills, for a factory that reads one item after another.
    void SetModel(ISkinModel* model);
    // Counts the items of the collections and the objects this load makes in this budget instead of one
    // of the load's own. The load of an item shares its model's and leaves the cuts to that model's load
    // to report.
    void ShareModelBudget(const std::shared_ptr<CModelBudget>& budget, bool reportCuts);
    [[nodiscard]] const std::shared_ptr<CModelBudget>& GetModelBudget() const { return m_budget; }
    // The objects the current load made, since its MODEL element started.
    [[nodiscard]] int GetObjectsMade() const { return m_objectsMade; }
    // For a caller that discards a model whose load logged an error: from the first error in the log on,
    // the load makes nothing more (no object, no collection item), so that a file that fails early
    // costs no more than what it read. Until the factory dies.
    void StopAtFirstError();

    // The pre-parse pass alone; its success lets the next Parse create everything.
    bool PreParse(const char* path);
    // The full pass; on a fresh factory with a pre-parse wanted, the pre-parse runs first and only what it
    // declared is created. Without a pre-parse every identifier is wanted.
    bool Parse(const char* path, bool preParse);
    void RegisterPreParseHandlers();
    void RegisterParseHandlers();
    // Hands the named values to the parser as skin variables.
    void DefineParserVariables();

    bool OnModelStart(const Attributes& attributes);
    // The refresh times that the attributes give the model's objects registered so far: "<id>_refresh_time"
    // for one object, else "refresh_time_ms" for all.
    void ApplyRefreshTimes(const Attributes& attributes);
    bool OnModelEnd();
    // Empties the id lists and the command lists (deleting what did not run) and forgets the pre-parse.
    void Cleanup();
    void AddPersistentId(const char* id);
    // Item factories that the skin's own handler builds for the pending FOREACH or COLLECTION: owned from
    // now on, given to the pending collection of that kind, deleted when there is none.
    bool SetForeachItemFactory(ISkinCollectionItemFactory* factory);
    bool SetCollectionItemFactory(ISkinCollectionItemFactory* factory);
    // The openings of COLLECTION and FOREACH, which also serve the skin UI's handler: each creates its
    // collection and starts recording the element's content.
    bool OnCollectionStart(const Attributes& attributes);
    bool OnForEachStart(const Attributes& attributes);
    // Whether an item factory handed over now would reach a collection (and not be deleted at once).
    [[nodiscard]] bool HasPendingCollection() const { return m_pendingCollection != nullptr; }
    [[nodiscard]] bool HasPendingForEach() const { return m_pendingForEach != nullptr; }

    // Variables the caller fills before parsing, handed to every pass.
    Containers::CNamedAttributes& GetNamedValues() { return m_namedValues; }
    CModelLinkingCommands& GetLinkingCommands() { return m_commands; }
    // Where queued references are looked up: the parent's dictionary when there is a parent.
    ISkinDynamicObjectsDictionary& GetDictionary();
    ISkinModelExposure& GetExposure();

    // Shared attribute readers. Attribute names are the prefix (null for none) followed by the name.
    bool ReadObjectInfo(DataModel::IObjectInfo& info, const Attributes& attributes, const char* prefix);
    // False only when the enumeration's string object was refused by the model.
    bool ReadParamInfo(DataModel::Objects::IParamInfo& info, const Attributes& attributes, const char* prefix);
    bool ReadValueTextAttributes(DataModel::Objects::CParamValueToText& valueToText, const Attributes& attributes);
    bool ReadEnabledAttribute(Core::IEnable& object, const Attributes& attributes, const char* prefix);
    bool ReadReverseAttribute(DataModel::IReverse& object, const Attributes& attributes, const char* prefix);
    // Null name: "refresh_time_ms".
    bool ReadRefreshTime(Core::IRefreshTime& object, const Attributes& attributes, const char* name);
    void ReadPersistenceFlags(const char* id, const Attributes& attributes);
    // Both ends present and not empty; otherwise an error naming the missing one.
    bool ReadLinkEnds(const Attributes& attributes, Core::CCharString& from, Core::CCharString& to);
    bool ReadConnectionEnds(const Attributes& attributes, Core::CCharString& id1, Core::CCharString& id2);
    void DeclareObjectAttribute(const Attributes& attributes, const char* name);
    // The connections of a multi-link: its modify-only flag from "trigger_condition", one command per
    // ';'-separated part of "from" (sources) then of "to" (targets), empty parts included, then its
    // enabled flag. False, with nothing queued, without both ends.
    template <class Source, class Target>
    bool CreateMultiLinkCommands(const Attributes& attributes, DataModel::TMultipleCaptureObjectLink<Source, Target>& link);
    // The operation a curve multi-link combines its sources with: "+", "-", "/" or "*"; null for any
    // other text. The caller owns it.
    static Math::TNFunctionsAggregate<Math::IFunction>* CreateCurveOperation(const Attributes& attributes);
    void DeclareIdList(const char* text);
    // The ';'-separated list with the blanks, tabs and line breaks around each part taken away, so that
    // a list written over several lines names the same objects; empty parts stay.
    static Core::CCharString WithoutBlanksAroundParts(const char* list);
    // Declares every variable name of the formula; a null formula (one that did not parse) is refused
    // with LogInvalidFormula and answers false.
    bool DeclareFormulaReferences(const Math::TIParametrizedFunction<Math::IConstant>* formula, const char* element,
                                  const Attributes& attributes, const char* invalidMessage);
    bool DeclareFormulaReferences(const Math::TIParametrizedFunction<Math::IFunction>* formula, const char* element,
                                  const Attributes& attributes, const char* invalidMessage);
    bool DeclareFormulaReferences(const Math::TIParametrizedFunction<Math::IBinaryFunction>* formula,
                                  const char* element, const Attributes& attributes, const char* invalidMessage);
    // The error of a formula that does not parse, in whichever pass refuses it: the element, its "id" and
    // "formula" as written, then the message.
    void LogInvalidFormula(const char* element, const Attributes& attributes, const char* message);

private:
    template <class Member>
    void RegisterStart(const char* element, Member member);
    template <class Member>
    void RegisterEnd(const char* element, Member member);
    // The identifier of a setting's parameter (the element's id, ".", the prefix and the setting's word)
    // when the element has an id, with the mask the exposure set gives it; an empty identifier when the
    // parameter is not wanted.
    Core::CCharString SettingParameterId(const Attributes& attributes, const char* prefix, const char* setting,
                                         int& mask);
    // Registers the parameter of a setting, owned by the model, with the prepared description.
    template <class Wrapper>
    bool RegisterSetting(const char* id, int mask, Wrapper* wrapper, const DataModel::Objects::CParamInfo& description);
    // A recorder's "paused" setting; true when nobody asks for it.
    bool AddPausedParameter(const Attributes& attributes, DataModel::Objects::CCurveFromParamOverTime& recorder);
    bool AddPausedParameter(const Attributes& attributes,
                            DataModel::Objects::CCaptureSurfaceFromCurveOverTime& recorder);
    // The model's own "alive" parameter: whether the model is enabled.
    bool AddAliveParameter();
    // A parameter link's or connection's "mode" setting; true when nobody asks for it.
    bool AddModeParameter(const Attributes& attributes, DataModel::Objects::CCaptureParamLink& link);
    bool AddModeParameter(const Attributes& attributes, DataModel::Objects::CCaptureParamConnection& connection);
    // The element's "id"; logs the message and answers false when it is absent or empty.
    bool RequireId(const Attributes& attributes, const char* message, Core::CCharString& id);
    // Whether the element about to make a model object may make it: the budget takes it, or records that
    // it was left out (the element is then skipped, without failing).
    bool MayMakeObject();
    // A COLLECTION or FOREACH left out for the budget: its content is recorded and dropped.
    bool SkipCollection();
    void LogError(const char* text);
    void LogWarning(const char* text);
    void LogInfo(const char* text);
    void ApplyIdLists();
    bool CopyEntriesToParent();

    // Pre-parse handlers.
    bool DeclareEnds(const Attributes& attributes);
    bool DeclareEndLists(const Attributes& attributes);
    bool DeclareConnectionEnds(const Attributes& attributes);
    bool DeclareIfStored(const Attributes& attributes);
    bool DeclareAction(const Attributes& attributes);
    bool DeclareParamSource(const Attributes& attributes);
    bool DeclareCurveValueSources(const Attributes& attributes);
    bool DeclareCurveSource(const Attributes& attributes);
    bool DeclareSurfaceValueSources(const Attributes& attributes);
    bool DeclareFormulaParam(const Attributes& attributes);
    bool DeclareFormulaCurve(const Attributes& attributes);
    bool DeclareFormulaSurface(const Attributes& attributes);
    bool DeclareIdLists(const Attributes& attributes);
    bool RecordContent(const Attributes& attributes);
    bool ReplayCollectionContent();
    bool ReplayForEachContent();
    bool ReplayRecordedContent(bool forEach);

    // Full-pass handlers of the model objects.
    bool OnParamStart(const Attributes& attributes);
    bool OnCurveStart(const Attributes& attributes);
    bool OnStringStart(const Attributes& attributes);
    bool OnFormulaParamStart(const Attributes& attributes);
    bool OnFormulaCurveStart(const Attributes& attributes);
    bool OnFormulaSurfaceStart(const Attributes& attributes);
    bool OnCurveFromParamOverTimeStart(const Attributes& attributes);
    bool OnSurfaceFromCurveOverTimeStart(const Attributes& attributes);
    bool OnCurveValueParamStart(const Attributes& attributes);
    bool OnSurfaceValueParamStart(const Attributes& attributes);
    bool OnParamAnimatorStart(const Attributes& attributes);

    // Full-pass handlers of links, connections, actions and the persistence and exposure lists.
    bool OnParamLinkStart(const Attributes& attributes);
    bool OnParamConnectionStart(const Attributes& attributes);
    bool OnParamToStringLinkStart(const Attributes& attributes);
    bool OnCurveLinkStart(const Attributes& attributes);
    bool OnStringLinkStart(const Attributes& attributes);
    bool OnParamAnimatedLinkStart(const Attributes& attributes);
    bool OnParamMultiLinkStart(const Attributes& attributes);
    bool OnCurveMultiLinkStart(const Attributes& attributes);
    bool OnStringMultiLinkStart(const Attributes& attributes);
    bool OnFunctionInvokeActionStart(const Attributes& attributes);
    bool OnPersistentObjectsStart(const Attributes& attributes);
    bool OnExposedObjectsStart(const Attributes& attributes);
    bool OnCollectionEnd();
    bool OnForEachEnd();
    // The model items' factory for the content recorded since the element's start, or null.
    ISkinCollectionItemFactory* CreateModelItemFactory();

    CModelLinkingCommands m_commands;
    Core::CCharString m_persistentIds;
    Core::CCharString m_exposedIds;
    CoreUtilities::CMemMessageLog* m_log;
    std::shared_ptr<CModelBudget> m_budget;
    bool m_reportsCuts = true;
    bool m_stopsAtFirstError = false;
    int m_objectsMade = 0;
    CSkinParser* m_parser;
    ISkinModel* m_model;
    ISkinModel* m_parent;
    ISkinScriptHost* m_scriptHost;
    bool m_preParsed = false;
    // The collection whose content is being recorded: at most one, of either kind.
    CForEachSkinCollection* m_pendingForEach = nullptr;
    CSkinCollection* m_pendingCollection = nullptr;
    Containers::CNamedAttributes m_namedValues;
};
} // namespace Orvak::SkinEngine
