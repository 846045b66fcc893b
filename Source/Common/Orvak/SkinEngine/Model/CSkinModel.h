#pragma once

#include "Orvak/Core/CCharString.h"
#include "Orvak/Core/CEventProvider.h"
#include "Orvak/Core/CLifeline.h"
#include "Orvak/Core/TCommand.h"
#include "Orvak/DataModel/Objects/CAction.h"
#include "Orvak/DataModel/Objects/CCaptureCurve.h"
#include "Orvak/DataModel/Objects/CCaptureParam.h"
#include "Orvak/DataModel/Objects/CCaptureString.h"
#include "Orvak/DataModel/Objects/CCaptureSurface.h"
#include "Orvak/Serialization/TSerializableNamedTypedPointer.h"
#include "Orvak/Serialization/TSerializableNamedValue.h"
#include "Orvak/SkinEngine/Model/CCountChange.h"
#include "Orvak/SkinEngine/Model/CDynamicObjectsDictionary.h"
#include "Orvak/SkinEngine/Model/CSkinModelExposure.h"
#include "Orvak/SkinEngine/Model/ISkinModel.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Orvak::Core
{
class IMessageLog;
}

namespace Orvak::DataModel
{
class IProxyValueUpdate;
}

namespace Orvak::SkinEngine
{
class CAskedParamValue;
class CSkinCollectionBase;
// Named functions that the list owns: read items own what they re-created until the list takes it, so
// that a damaged item loses nothing and leaks nothing.
template <class F>
class TNamedFunctionList
{
public:
    using Item = Serialization::TSerializableNamedTypedPointer<F>;

    class CReadItem : public Item
    {
    public:
        CReadItem() = default;
        CReadItem(const CReadItem&) = delete;
        CReadItem& operator=(const CReadItem&) = delete;
        ~CReadItem() override { delete this->GetObject(); }
    };

    TNamedFunctionList() = default;
    TNamedFunctionList(const TNamedFunctionList&) = delete;
    TNamedFunctionList& operator=(const TNamedFunctionList&) = delete;
    ~TNamedFunctionList() { clear(); }

    // Takes the function over.
    void Append(const char* name, F* function) { m_items.emplace_back(name, function); }
    // Takes the function of a read item over.
    void push_back(CReadItem& item)
    {
        Append(item.GetName().GetString(), item.GetObject());
        item.SetObject(nullptr);
    }

    void clear()
    {
        for (Item& item : m_items)
            delete item.GetObject();
        m_items.clear();
    }
    [[nodiscard]] size_t size() const { return m_items.size(); }
    [[nodiscard]] typename std::vector<Item>::const_iterator begin() const { return m_items.begin(); }
    [[nodiscard]] typename std::vector<Item>::const_iterator end() const { return m_items.end(); }
    [[nodiscard]] const Item& operator[](size_t index) const { return m_items[index]; }

private:
    std::vector<Item> m_items;
};

// The skin model. It keeps three dictionaries that share their entries: every registered object, the
// persistent ones (whose values form the model's state) and the exposed ones (which other models
// import). Not synchronised: it lives on the thread its thread invoker serves.
class CSkinModel : public virtual ISkinModel
{
public:
    // The saved values of a model's persistent objects, nested as "state" in saved settings.
    class CState : public virtual Serialization::ISerializable
    {
    public:
        using CParamStates = std::vector<Serialization::TSerializableNamedValue<float>>;
        using CCurveStates = TNamedFunctionList<Math::IFunction>;
        using CSurfaceStates = TNamedFunctionList<Math::IBinaryFunction>;
        using CStringStates = std::vector<Serialization::TSerializableNamedValue<char*>>;
        // Named after the collection's identifier with ".count" appended.
        using CCountStates = std::vector<Serialization::TSerializableNamedValue<int>>;

        CState() = default;
        CState(const CState&) = delete;
        CState& operator=(const CState&) = delete;
        ~CState() override = default;

        // "version" 2 and the five lists; true when every write succeeded.
        bool Serialize(Serialization::IWriteDataStream& stream) const override;
        // Starts empty. A list with a damaged item keeps the items before it and the read answers false;
        // a state older than version 2 has no collection counts. A parameter whose value is no number a
        // float holds (NaN, an infinity, a number beyond the float range, or none) is left out and
        // named in GetRefusedParams: the rest of the state stays, and applying it gives that parameter
        // its default.
        bool DeSerialize(const Serialization::IReadDataStream& stream) override;
        void Clear();

        [[nodiscard]] const CParamStates& GetParamStates() const { return m_params; }
        [[nodiscard]] const CCurveStates& GetCurveStates() const { return m_curves; }
        [[nodiscard]] const CSurfaceStates& GetSurfaceStates() const { return m_surfaces; }
        [[nodiscard]] const CStringStates& GetStringStates() const { return m_strings; }
        [[nodiscard]] const CCountStates& GetCountStates() const { return m_counts; }
        // The names of the parameters whose saved values the last read refused, in the state's order.
        [[nodiscard]] const std::vector<std::string>& GetRefusedParams() const { return m_refusedParams; }

    private:
        friend class CSkinModel;

        CParamStates m_params;
        CCurveStates m_curves;
        CSurfaceStates m_surfaces;
        CStringStates m_strings;
        CCountStates m_counts;
        std::vector<std::string> m_refusedParams;
    };

    // Empty and disabled. The log (null allowed) receives the objects dictionary's messages.
    CSkinModel(System::ITimerProvider* timerProvider, System::IThreadInvoker* threadInvoker,
               Core::IMessageLog* log);
    CSkinModel(const CSkinModel&) = delete;
    CSkinModel& operator=(const CSkinModel&) = delete;
    // Clears and resets: the owned objects die with the model.
    ~CSkinModel() override;

    // Returns the previous log.
    Core::IMessageLog* SetMessageLog(Core::IMessageLog* log);

    // The state as "state".
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    // Applies the state read from "state" only when it was read whole.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    [[nodiscard]] const char* GetName() const override { return m_name.GetString(); }
    void SetName(const char* name) override { m_name = name; }

    CParamObject* GetNotFoundParam() override;
    CCurveObject* GetNotFoundCurve() override;
    CStringObject* GetNotFoundString() override;
    CSurfaceObject* GetNotFoundSurface() override;
    DataModel::Objects::IAction* GetNotFoundAction() override;

    System::ITimerProvider* GetTimerProvider() override { return m_timerProvider; }
    System::IThreadInvoker* GetThreadInvoker() override { return m_threadInvoker; }

    bool AddParam(const char* id, DataModel::Objects::CCaptureParam* param, int flags, bool owned) override;
    bool AddParam(const char* id, TWrapper<float, ParamInfo>* param, int flags, bool owned) override;
    bool AddParam(const char* id, TProxy<CConstParamObject, CParamObject>* param, int flags, bool owned) override;
    bool AddParam(const char* id, TTimerProxy<CConstParamObject, CParamObject>* param, int flags,
                  bool owned) override;
    bool AddParam(const char* id, CConstParamObject* param, int flags, bool owned) override;
    bool AddParam(const char* id, TConstWrapper<float, ParamInfo>* param, int flags, bool owned) override;
    bool AddParam(const char* id, TConstProxy<CConstParamObject>* param, int flags, bool owned) override;
    bool AddParam(const char* id, TConstTimerProxy<CConstParamObject>* param, int flags, bool owned) override;

    bool AddCurve(const char* id, CCurveObject* curve, int flags, bool owned) override;
    bool AddCurve(const char* id, TProxy<CConstCurveObject, CCurveObject>* curve, int flags, bool owned) override;
    bool AddCurve(const char* id, CConstCurveObject* curve, int flags, bool owned) override;
    bool AddCurve(const char* id, TConstWrapper<const Math::IFunction&, CurveInfo>* curve, int flags,
                  bool owned) override;
    bool AddCurve(const char* id, TConstProxy<CConstCurveObject>* curve, int flags, bool owned) override;
    bool AddCurve(const char* id, TConstTimerProxy<CConstCurveObject>* curve, int flags, bool owned) override;

    bool AddString(const char* id, CStringObject* text, int flags, bool owned) override;
    bool AddString(const char* id, TWrapper<const char*, StringInfo>* text, int flags, bool owned) override;
    bool AddString(const char* id, TProxy<CConstStringObject, CStringObject>* text, int flags, bool owned) override;
    bool AddString(const char* id, CConstStringObject* text, int flags, bool owned) override;
    bool AddString(const char* id, TConstWrapper<const char*, StringInfo>* text, int flags, bool owned) override;
    bool AddString(const char* id, TConstProxy<CConstStringObject>* text, int flags, bool owned) override;
    bool AddString(const char* id, TConstTimerProxy<CConstStringObject>* text, int flags, bool owned) override;

    bool AddSurface(const char* id, TProxy<CConstSurfaceObject, CSurfaceObject>* surface, int flags,
                    bool owned) override;
    bool AddSurface(const char* id, CConstSurfaceObject* surface, int flags, bool owned) override;
    bool AddSurface(const char* id, TConstWrapper<const Math::IBinaryFunction&, SurfaceInfo>* surface, int flags,
                    bool owned) override;
    bool AddSurface(const char* id, TConstProxy<CConstSurfaceObject>* surface, int flags, bool owned) override;
    bool AddSurface(const char* id, TConstTimerProxy<CConstSurfaceObject>* surface, int flags, bool owned) override;

    bool AddAction(const char* id, DataModel::Objects::IConstAction* action, bool owned) override;
    bool AddCollection(const char* id, DataModel::IConstCollection* collection, bool owned) override;
    bool AddCollection(const char* id, DataModel::ICollection* collection, bool owned) override;
    void AddDisconnectable(DataModel::IDisconnectAndPause* link, bool owned) override;
    void AddDisconnectable(Core::IDisconnect* object, bool owned) override;
    void TakeOwnership(Core::IDestroy* object) override;

    ISkinModelExposure& GetExposure() override;
    // The names asked for so far are forgotten: the next reader starts its own set.
    void ClearExposure();
    bool MakePersistent(const char* id, bool notify) override;
    bool ExposeObject(const char* id) override;
    [[nodiscard]] const ISkinDynamicObjectsDictionary& GetExposedObjects() const override { return Exposed(); }
    ISkinDynamicObjectsDictionary& GetExposedObjects() override { return Exposed(); }
    [[nodiscard]] const ISkinDynamicObjectsDictionary& GetPersistentObjects() const override { return Persistent(); }
    ISkinDynamicObjectsDictionary& GetPersistentObjects() override { return Persistent(); }
    [[nodiscard]] const ISkinDynamicObjectsDictionary& GetObjects() const override { return m_objects; }
    ISkinDynamicObjectsDictionary& GetObjects() override { return m_objects; }
    void RemoveObject(const char* id) override;
    Core::CEventProvider& GetPersistentChangedEventProvider() override { return GetEvents().persistentChanged; }
    Core::CEventProvider& GetPersistentNotifyEventProvider() override { return GetEvents().persistentNotify; }

    // Disables the model, stops listening to the persistent objects and disconnects what was handed over
    // for it; deletes nothing and keeps every entry.
    virtual void Clear();
    // Clears, empties the three dictionaries and destroys the owned objects. Name, exposure set,
    // placeholders and log stay.
    virtual void Reset();

    [[nodiscard]] bool IsEnabled() const override { return m_enabled; }
    // Notifies only a change.
    void SetEnabled(bool enabled) override;
    Core::IEventProvider& GetEnabledChangedEventProvider() override { return GetEvents().enabledChanged; }

    // The values of the persistent objects: writable parameters, curves and surfaces, every string, and
    // the counts of writable collections. A parameter of the skin's own or a count keeps the value it
    // was asked for (CAskedParamValue, CSkinCollection::GetAskedCount), apart from what links, the
    // build's steps and the changes of counts set: the skin's build with these values sets them again
    // the same way, loops included. A parameter an item keeps is saved as it stands: read back, the
    // value stands as one the user set in the item does.
    void GetState(CState& state) const;
    // Restores a state, with the model disabled, as the skin's build with it ends. The state's values are
    // set as a user sets them, what the links write from them included (the collections' counts first;
    // persistent objects the state does not name back to their defaults, surfaces and collections
    // keeping theirs; a value the skin holds already is asked for again, and the model's own links that
    // read it write it again), then the build's steps are replayed on what the state reaches
    // (ReplayReached), every one of the model's own links writing again in its order. Items that stand
    // keep what they hold, the values set in them included: an item's link writes only where its source
    // changes, and a value of an item's that the state holds as it stood asks for nothing (what the link
    // writes from a value the state changes stands), where one the state changes stands as the user set
    // it; those a change let go and kept for its settle stand no more, and go first. Items built anew take
    // the state's values for their own persistent objects. Names that are not persistent objects of the
    // right kind are skipped. It tells of no change: it ends where the build ends already.
    void ApplyState(const CState& state);

    // Every link handed to the model waits, paused, from now on until ReleaseLinks: a model being built
    // writes nothing through its links before it stands whole. Released, each writes its value as a
    // resumed link does.
    void HoldLinks();
    void ReleaseLinks();
    // Pauses every link of the model and of the items of its collections, theirs included, without
    // holding the links handed to it later.
    void PauseLinks();
    // Resumes what PauseLinks paused, each link bringing its objects up to date only where it missed a
    // change of them meanwhile (an item woken where it stands keeps what it holds), those named by
    // RewriteOnWake writing their values as a link does when it connects.
    void ResumeLinksWhereMissed();
    // The link (one of the model's own) writes its value once the model's links resume: what it wrote
    // beyond its item was put back by a replay while the item was parked.
    void RewriteOnWake(DataModel::IDisconnectAndPause* link) { m_rewriteOnWake.push_back(link); }

    // The objects the links of the model and of its items write, told to the change watcher as
    // reached: the item they belong to goes, and what they wrote goes back to what the build gives it.
    // They are no longer held by the item either.
    void TellWritesGoing();
    // The objects outside the item that the links of an item's model (and of its items) write, told to
    // the change watcher as held by the item, once, as the item stands (built, or woken); so are the
    // values it keeps as its own, as kept by an item.
    void TellWritesComing();

    // An item's model: whether it holds links or collections, or keeps values of its own, which a replay
    // of the build may reach.
    [[nodiscard]] bool TakesPartInReplays() const { return WritesOfItsOwn() || !m_askedValues.empty(); }
    // An item's model: what its links read outside it, where they write something outside it too, and
    // what they write outside it, by most derived parts.
    void ListEndsOfWritesBeyond(std::vector<const void*>& sources, std::vector<const void*>& targets) const;
    // A parameter kept persistent is followed from the value its build starts from (see GetState).
    void PrepareForLinks(const char* persistentId) override;
    // The model keeps the count and its order, and learns of the changes of counts it takes part in.
    void SetBuildCount(CSkinCollection& collection, const char* id, int written) override;
    // The collections of the model's items tell the changes of their counts where this model's own do.
    // Its links stand in an item (DataModel::IDisconnectAndPause::SetInItem).
    void FollowChangesFor(CSkinModel& parent)
    {
        m_changeWatcher = parent.m_changeWatcher;
        m_isItem = true;
    }

    // The values of the model's own parameters are followed as the state follows those it keeps (the
    // value asked for), and the changes of counts of its collections and theirs are told: a skin shown can
    // then bring a change where its build ends. Set before the build.
    void SetSettlesChanges(bool settles)
    {
        m_settlesChanges = settles;
        m_changeWatcher = settles ? &m_changeWatch : nullptr;
    }
    // A change that the skin may have to settle ended, outside the build's steps: a change of the counts
    // of this model's collections, or of those of its items (once the outermost change under way has
    // ended), or a value asked for anew.
    Core::IEventProvider& GetChangeEndedEventProvider() { return GetEvents().changeEnded; }
    // Brings what the changes since the last settle reached where the skin's build with the values asked
    // for brings it (ReplayReached): a change of counts ends where its own steps leave it, which may
    // differ from where the build with the same values ends (a loop that ends elsewhere, a value that
    // the links of items that went had set, several writers of one value). A change that reached no
    // collection's count, and no value that several links write or that an item's links hold, settles
    // nothing. Not from within a change of counts or the build's steps.
    void SettleAsBuilt();

private:
    template <class CI, class Object>
    bool AddValue(const char* id, Object* object, int flags, bool owned);
    void StopListening(Runtime::IDynamicObject& entry);
    // The state the objects made persistent while the model settles take their values from (not
    // owned; null for none), and where each of its lists holds a name.
    void OpenWith(const CState* state);
    // The state's counts, values and defaults, set in turn on the persistent objects; the parameters
    // that the state does not name are added to `unnamed`.
    void SetStateValues(const CState& state, std::unordered_set<const void*>& unnamed);
    // Replays the skin's build on what the objects reached (by their most derived parts) reach in turn
    // through links, within the steps of a replay (CCountChange::CBuildSteps). What a link reads reaches
    // what it writes, a collection reaches its count and what the links of its items write, a source
    // reaches the FOREACH that follows it; a count that no change changed reaches nothing further. The
    // links that read or write what is reached pause: every one of the model's own with everyOwnLink,
    // and of the items', those that write something besides the values their item keeps. The parameters
    // reached go back to the values asked for, those of items excepted. The collections reached take
    // their counts again in the build's order: where their items write nothing of their own, each where
    // it stands (CSkinCollection::AwaitTurn), building or letting go only the items that differ; else
    // from none, their items let go first and woken where they stand as the turn asks for them again,
    // keeping what they hold (what stands in them takes no part in the replay). Each model's paused
    // links resume in their order once its counts stand, the items' as their collection takes its turn.
    // What nothing reached stays as it is: the items that stand, with their values, links and glides,
    // and every other widget.
    // The values in `asBuilt` (a state's values it does not name) go back to what the build gives them:
    // the links of items that write them write again too, those that write only what their item keeps
    // included.
    void ReplayReached(std::unordered_set<const void*> reached, bool everyOwnLink,
                       std::unordered_set<const void*> asBuilt = {});
    // ReplayReached within the steps of a replay, then again on what the items that it built or woke
    // and then let go had written, until nothing more is reached: where the skin's build with the values
    // asked for ends, no item that went leaves what it wrote. A round that leaves the counts and values as
    // the round before left them, on the same reached, would do the same again: the rounds end there, as
    // they do after kMaxReplayRounds (a loop whose items come and go by turns).
    void ReplayInRounds(std::unordered_set<const void*> reached, bool everyOwnLink,
                        std::unordered_set<const void*> asBuilt);
    static constexpr int kMaxReplayRounds = 64;
    // Where a round of a replay leaves the model: the counts of its collections and of its items', and
    // the values it follows as asked, each parameter by its address.
    struct SStandings
    {
        std::vector<int> counts;
        std::vector<std::pair<const void*, float>> values;
        std::unordered_set<const void*> reached;

        bool operator==(const SStandings& other) const
        {
            return counts == other.counts && values == other.values && reached == other.reached;
        }
    };
    void NoteStandings(SStandings& standings);
    void NoteCounts(std::vector<int>& counts);
    struct SReplay;
    // Its two parts: what the objects reach, found before anything moves (null where it reaches no
    // collection's count and no value that several links write or an item holds, unless everyOwnLink),
    // then the replay itself.
    std::unique_ptr<SReplay> PlanReplay(std::unordered_set<const void*> reached, bool everyOwnLink,
                                        std::unordered_set<const void*> asBuilt);
    void RunReplay(SReplay& replay);
    // Gathers the links and collections of the model and of its items, at every depth; an item's model
    // with the model above it and the collection it is an item of.
    void GatherForReplay(SReplay& replay, long parent, long holder);
    // The counts in the build's order, the items visited as each takes its turn, then the links.
    void ReplayModel(SReplay& replay);
    // Whether the model holds links or collections: what writes of its own accord.
    [[nodiscard]] bool WritesOfItsOwn() const
    {
        return !m_links.empty() || !m_buildCounts.empty() || !m_forEaches.empty();
    }
    // The parameters the model keeps (those it follows as asked for), and those of its items.
    void ListKeptParams(std::unordered_set<const CParamObject*>& params);
    // The values of the model (its objects and its items' objects), by their most derived parts.
    void ListOwnValues(std::unordered_set<const void*>& values) const;
    // Every link of the model's own that reads the object (its most derived part) writes its value
    // again.
    void RewriteOwnLinksReading(const void* object);
    // What each of the model's own links reads and writes (by its index), and how many of them write each
    // object.
    struct SLinkEnds
    {
        std::vector<std::vector<const void*>> reads;
        std::vector<std::vector<const void*>> writes;
        std::unordered_map<const void*, int> writers;
    };
    [[nodiscard]] SLinkEnds ListLinkEnds() const;
    // Whether a value asked for anew needs settling: one that it reaches through the skin's own links
    // (stopping at the counts, which no change reached) is written by several links, or held by an item.
    [[nodiscard]] bool AskedValuesHaveOtherWriters(const std::unordered_set<const void*>& asked) const;
    // Notes the object as reached by what is under way, for the settle that follows.
    void Reach(const void* object);
    // The models of the items of the model's collections, in the order of the build's counts, then of
    // the FOREACH collections.
    void ForEachItemModel(const std::function<void(CSkinModel&)>& visit);
    struct SOpening
    {
        const CState* state = nullptr;
        std::unordered_map<std::string, size_t> params;
        std::unordered_map<std::string, size_t> curves;
        std::unordered_map<std::string, size_t> surfaces;
        std::unordered_map<std::string, size_t> strings;
        std::unordered_map<std::string, size_t> counts;
    };
    // The object takes the value that state gives it, if any.
    void ApplyOpeningValue(const char* id, Runtime::IDynamicObject& entry);
    // The count the build gives a collection: the written one, or that state's for one kept persistent.
    [[nodiscard]] int BuildCountOf(const char* id, int written);
    void FollowAskedValue(CParamObject& param);
    // A FOREACH collection handed to the model is among those whose items it pauses.
    void NoteForEach(Core::IDisconnect* object);
    void OnPersistentChanged() { m_events->persistentChanged.Notify(); }
    void OnPersistentNotify() { m_events->persistentNotify.Notify(); }
    // The objects a link that names nothing falls back on, made when the first of them is asked for:
    // most models (each item of a long collection has one) never ask.
    struct SPlaceholders;
    SPlaceholders& GetPlaceholders();

    std::vector<DataModel::IDisconnectAndPause*> m_links;
    std::vector<DataModel::IDisconnectAndPause*> m_rewriteOnWake;
    std::vector<Core::IDisconnect*> m_disconnects;
    std::vector<DataModel::IProxyValueUpdate*> m_proxies;
    std::vector<Core::IDestroy*> m_owned;
    std::unique_ptr<SPlaceholders> m_placeholders;
    System::ITimerProvider* m_timerProvider;
    System::IThreadInvoker* m_threadInvoker;
    // The persistent and exposed dictionaries, made when first asked for: the model of an item of a
    // collection seldom has either. Another thread may ask for the exposed one (an import into a model
    // of its own): the first one made is kept.
    CDynamicObjectsDictionary& Persistent() const;
    CDynamicObjectsDictionary& Exposed() const;
    static CDynamicObjectsDictionary& MadeOnce(std::atomic<CDynamicObjectsDictionary*>& dictionary);
    mutable std::atomic<CDynamicObjectsDictionary*> m_persistent{nullptr};
    mutable std::atomic<CDynamicObjectsDictionary*> m_exposed{nullptr};
    CDynamicObjectsDictionary m_objects;
    Core::CCharString m_name;
    // The events and the listeners the model puts on its persistent objects, made when first needed:
    // every item of a collection has a model, and most never need them.
    struct SEvents
    {
        explicit SEvents(CSkinModel& model);

        Core::CEventProvider persistentNotify;
        Core::CEventProvider persistentChanged;
        Core::CEventProvider enabledChanged;
        Core::CEventProvider changeEnded;
        Core::TCommand<CSkinModel> changedCommand;
        Core::TCommand<CSkinModel> notifyCommand;
    };
    SEvents& GetEvents();
    std::unique_ptr<SEvents> m_events;
    bool m_enabled = false;
    bool m_linksHeld = false;
    bool m_isItem = false;
    // What the state keeps of each persistent parameter, and of the model's own parameters where it
    // settles loops.
    std::unordered_map<const CParamObject*, std::unique_ptr<CAskedParamValue>> m_askedValues;
    std::unique_ptr<SOpening> m_opening;
    // The collections whose counts the build sets, in its order, and the FOREACH collections.
    std::vector<CSkinCollection*> m_buildCounts;
    std::vector<CSkinCollectionBase*> m_forEaches;
    bool m_settlesChanges = false;
    bool m_settling = false;
    // A replay is under way: what it reaches is its own, not what the next settle reaches.
    bool m_replaying = false;
    // What the changes since the last settle reached, and the values asked for anew meanwhile (by most
    // derived parts).
    std::unordered_set<const void*> m_reached;
    std::unordered_set<const void*> m_asked;
    // What the items that a replay built or woke wrote, once they went as it ended: the next round
    // puts it back.
    std::unordered_set<const void*> m_reachedInReplay;
    // How many links of items write each object outside their item.
    std::unordered_map<const void*, int> m_heldByItems;
    // How many items keep each parameter as a value of their own (by its parameter part): those that
    // stand, and those parked until they go.
    std::unordered_map<const void*, int> m_keptByItems;
    // An item's model: the parameters it told as kept (TellWritesComing), until it tells them no more.
    std::vector<const void*> m_keptTold;
    bool m_keptIsTold = false;
    // An item's model: the objects it told as held (TellWritesComing), until it tells them no more.
    std::vector<const void*> m_heldWrites;
    bool m_writesTold = false;
    // An item's model: it told what its links write as going, since it last stood.
    bool m_goneTold = false;
    // An item's model: the replay that built or woke it last (0 for none).
    unsigned m_standsSinceReplay = 0;
    // Told the end of every change of the build's collections, and of those of the items (not owned).
    class CChangeWatch final : public CCountChange::IWatcher
    {
    public:
        explicit CChangeWatch(CSkinModel& model) : m_model(model) {}
        void OnChangeEnded() override;
        void OnReached(const void* object) override;
        void OnAsked(const void* object) override;
        void OnHeldByItem(const void* object, int delta) override;
        void OnKeptByItem(const void* param, int delta) override;
        [[nodiscard]] bool IsHeldByItems(const void* object) const override;

    private:
        CSkinModel& m_model;
    };
    CChangeWatch m_changeWatch{*this};
    CCountChange::IWatcher* m_changeWatcher = nullptr;
    // Made when first asked for, as the events.
    std::unique_ptr<CSkinModelExposure> m_exposure;
    // Tells a call that writes through the model's links whether the item it belongs to went meanwhile.
    Core::CLifeline m_lifeline;
};
} // namespace Orvak::SkinEngine
