/*
 * Keeps the objects of a skin under identifiers, with what is needed to pause, save and let go of
 * them. The add methods register an object in m_objects and, by its type and flags, put it in the
 * list that flushes, pauses or disconnects it later. MakePersistent and ExposeObject then look up
 * an entry already registered and add it to a second dictionary, so registration comes first.
 * Clear takes the model off its listeners and disconnects what the lists hold, while the objects
 * stay alive and registered. Reset does the same, then empties the dictionaries and deletes what
 * the model owns.
 */
#include "Orvak/SkinEngine/Model/CSkinModel.h"

#include "Orvak/Core/IDestroy.h"
#include "Orvak/Core/IDisconnect.h"
#include "Orvak/DataModel/ICollection.h"
#include "Orvak/DataModel/IDisconnectAndPause.h"
#include "Orvak/DataModel/IProxyValueUpdate.h"
#include "Orvak/Runtime/MemberNames.h"
#include "Orvak/SkinEngine/Model/CAskedParamValue.h"
#include "Orvak/SkinEngine/Model/CForEachSkinCollection.h"
#include "Orvak/SkinEngine/Model/ModelObjectRegistration.h"

#include <memory>

namespace Orvak::SkinEngine
{
using DataModel::Objects::CCaptureParam;
using DataModel::Objects::CParamInfo;

namespace
{
// The event a persistent object tells its changes through: its value's, or a writable collection's
// count; nothing for anything else.
Core::IEventProvider* FindPersistenceEvent(Runtime::IDynamicObject& entry)
{
    // The value wins: an entry that offers both a value event and a writable collection is
    // listened to through its value. Neither cast is checked, so the member stored under each name
    // must be exactly the interface named here.
    if (auto* value = static_cast<Core::IValueChangedEventProvider*>(
            entry.GetMember(Runtime::MemberNames::kValueChangedEventProvider)))
        return &value->GetValueChangedEventProvider();
    if (auto* collection = static_cast<DataModel::ICollection*>(entry.GetMember(Runtime::MemberNames::kCollection)))
        return &collection->GetCountChangedEventProvider();
    return nullptr;
}
} // namespace

struct CSkinModel::SPlaceholders
{
    SPlaceholders();

    DataModel::Objects::CCaptureParam param;
    DataModel::Objects::CCaptureCurve curve;
    DataModel::Objects::CCaptureSurface surface;
    DataModel::Objects::CCaptureString text;
    DataModel::Objects::CAction action{nullptr, 0};
};

CSkinModel::SPlaceholders::SPlaceholders()
{
    // A reference to the parameter's own description: what is set through it below changes the
    // placeholder itself.
    CParamInfo& info = param.GetInfo();
    info.SetType(DataModel::Objects::kParamTypeContinuous);
    info.SetName("?");
    info.SetUnit("?");
    // The axes of the other placeholders are the parameter's description without its comment.
    curve.GetInfo().SetName("?");
    curve.GetInfo().SetComment("Curve not found");
    curve.GetInfo().SetXInfo(info);
    curve.GetInfo().SetYInfo(info);
    surface.GetInfo().SetName("?");
    surface.GetInfo().SetComment("Surface not found");
    surface.GetInfo().SetXInfo(info);
    surface.GetInfo().SetYInfo(info);
    surface.GetInfo().SetZInfo(info);
    // Must stay after the axes are set from this description; set earlier, "Parameter not found"
    // would turn up as the comment of the curve's and the surface's axes.
    info.SetComment("Parameter not found");
    text.GetInfo().SetName("?");
    text.GetInfo().SetComment("String not found");
    text.SetValue("?");
    action.GetInfo().SetName("?");
    action.GetInfo().SetComment("Action not found");
}

// Makes nothing but the members: the events, placeholders, exposure and both secondary
// dictionaries come with their first use, so a model that needs none of them does not pay for
// them.
CSkinModel::CSkinModel(System::ITimerProvider* timerProvider, System::IThreadInvoker* threadInvoker,
                       Core::IMessageLog* log)
    : m_timerProvider(timerProvider), m_threadInvoker(threadInvoker), m_objects(log)
{
}

CSkinModel::~CSkinModel()
{
    // The calls name the class because a destructor runs this class's versions in any case. Reset
    // calls Clear once more, which then finds the lists empty.
    CSkinModel::Clear();
    CSkinModel::Reset();
    // Emptied by Reset; they go in the order the model's members would have gone.
    delete m_exposed.exchange(nullptr);
    // The dictionaries sit in plain atomic pointers, so nothing else deletes them. The exchange
    // leaves null behind before the delete starts.
    delete m_persistent.exchange(nullptr);
}

// Both commands hold the model's address, so they must be off an object's event before the model
// goes; StopListening sees to that.
CSkinModel::SEvents::SEvents(CSkinModel& model)
    : changedCommand(&model, &CSkinModel::OnPersistentChanged), notifyCommand(&model, &CSkinModel::OnPersistentNotify)
{
}

// For callers that add listeners. Code that merely removes them or notifies tests m_events itself,
// so as not to create the events for nothing.
CSkinModel::SEvents& CSkinModel::GetEvents()
{
    if (m_events == nullptr)
        m_events = std::make_unique<SEvents>(*this);
    return *m_events;
}

// Makes a dictionary on first use without a lock, so that threads that ask at the same time get
// the same one.
CDynamicObjectsDictionary& CSkinModel::MadeOnce(std::atomic<CDynamicObjectsDictionary*>& dictionary)
{
    // The acquire pairs with the release in the exchange below: a thread that sees the pointer
    // also sees the dictionary fully built.
    if (CDynamicObjectsDictionary* made = dictionary.load(std::memory_order_acquire))
        return *made;
    auto fresh = std::make_unique<CDynamicObjectsDictionary>();
    CDynamicObjectsDictionary* expected = nullptr;
    // Two threads may both get here with a fresh dictionary. The first swaps null for its own and
    // gives up ownership to the atomic. The second fails, finds the winner's pointer in `expected`
    // and returns that, while its own copy is deleted on the way out. The strong form matters: a
    // weak exchange may fail with the pointer still null, and `expected` would then be
    // dereferenced as null.
    if (dictionary.compare_exchange_strong(expected, fresh.get(), std::memory_order_acq_rel))
        return *fresh.release();
    return *expected;
}

// Creates the dictionary if there is none. RemoveObject, Clear and Reset load the pointer instead,
// as having no dictionary means they have nothing to do.
CDynamicObjectsDictionary& CSkinModel::Persistent() const
{
    return MadeOnce(m_persistent);
}

CDynamicObjectsDictionary& CSkinModel::Exposed() const
{
    return MadeOnce(m_exposed);
}

ISkinModelExposure& CSkinModel::GetExposure()
{
    if (m_exposure == nullptr)
        m_exposure = std::make_unique<CSkinModelExposure>();
    return *m_exposure;
}

void CSkinModel::ClearExposure()
{
    if (m_exposure != nullptr)
        m_exposure->Clear();
}

CSkinModel::SPlaceholders& CSkinModel::GetPlaceholders()
{
    if (m_placeholders == nullptr)
        m_placeholders = std::make_unique<SPlaceholders>();
    return *m_placeholders;
}

// The placeholder stays the model's: the caller must not delete it or keep it longer than the
// model.
CParamObject* CSkinModel::GetNotFoundParam()
{
    return &GetPlaceholders().param;
}

CCurveObject* CSkinModel::GetNotFoundCurve()
{
    return &GetPlaceholders().curve;
}

CStringObject* CSkinModel::GetNotFoundString()
{
    return &GetPlaceholders().text;
}

CSurfaceObject* CSkinModel::GetNotFoundSurface()
{
    return &GetPlaceholders().surface;
}

DataModel::Objects::IAction* CSkinModel::GetNotFoundAction()
{
    return &GetPlaceholders().action;
}

Core::IMessageLog* CSkinModel::SetMessageLog(Core::IMessageLog* log)
{
    return m_objects.SetMessageLog(log);
}

// Registers an object under its read-only interface CI, then files it by its static type. The
// first branch that matches decides: a type with a refresh time goes in no list, even if it also
// converts to one of the later interfaces.
template <class CI, class Object>
bool CSkinModel::AddValue(const char* id, Object* object, int flags, bool owned)
{
    // With flags of 0 the object is registered and nothing more: the model neither flushes nor
    // disconnects it.
    const bool result = AddModelObject<CI>(*this, id, object, owned, flags);
    if (flags == 0)
        return result;
    // Timer proxies deliver on their own ticks; plain proxies wait to be flushed. A wrapper the model
    // keeps is disconnected by Clear even when its identifier was refused: it may follow objects that die
    // before it at Reset.
    if constexpr (std::is_convertible_v<Object*, Core::IRefreshTime*>)
    {
    }
    else if constexpr (std::is_convertible_v<Object*, DataModel::IProxyValueUpdate*>)
    {
        if (result)
            m_proxies.push_back(object);
    }
    else if constexpr (std::is_convertible_v<Object*, Core::IDisconnect*>)
    {
        // An object that was refused and is not owned stays with the caller, who may delete it at
        // any time, so no pointer to it is kept.
        if (result || owned)
            m_disconnects.push_back(object);
    }
    return result;
}

bool CSkinModel::AddParam(const char* id, CCaptureParam* param, int flags, bool owned)
{
    // Following depends on ownership, not on this result: an owned parameter whose identifier was
    // refused still lives until Reset and is followed too.
    const bool result = AddValue<CConstParamObject>(id, param, flags, owned);
    // The model's own parameter lives until the model resets.
    if (m_settlesChanges && owned && flags != 0)
        FollowAskedValue(*param);
    return result;
}

// The overloads differ in the pointer type alone, and that type picks the branch in AddValue. A
// new kind of wrapper or proxy needs its own overload; passed as a base interface, it would be
// filed by what that interface converts to.
bool CSkinModel::AddParam(const char* id, TWrapper<float, ParamInfo>* param, int flags, bool owned)
{
    return AddValue<CConstParamObject>(id, param, flags, owned);
}

bool CSkinModel::AddParam(const char* id, TProxy<CConstParamObject, CParamObject>* param, int flags, bool owned)
{
    return AddValue<CConstParamObject>(id, param, flags, owned);
}

bool CSkinModel::AddParam(const char* id, TTimerProxy<CConstParamObject, CParamObject>* param, int flags, bool owned)
{
    return AddValue<CConstParamObject>(id, param, flags, owned);
}

bool CSkinModel::AddParam(const char* id, CConstParamObject* param, int flags, bool owned)
{
    return AddValue<CConstParamObject>(id, param, flags, owned);
}

bool CSkinModel::AddParam(const char* id, TConstWrapper<float, ParamInfo>* param, int flags, bool owned)
{
    return AddValue<CConstParamObject>(id, param, flags, owned);
}

bool CSkinModel::AddParam(const char* id, TConstProxy<CConstParamObject>* param, int flags, bool owned)
{
    return AddValue<CConstParamObject>(id, param, flags, owned);
}

bool CSkinModel::AddParam(const char* id, TConstTimerProxy<CConstParamObject>* param, int flags, bool owned)
{
    return AddValue<CConstParamObject>(id, param, flags, owned);
}

bool CSkinModel::AddCurve(const char* id, CCurveObject* curve, int flags, bool owned)
{
    return AddValue<CConstCurveObject>(id, curve, flags, owned);
}

bool CSkinModel::AddCurve(const char* id, TProxy<CConstCurveObject, CCurveObject>* curve, int flags, bool owned)
{
    return AddValue<CConstCurveObject>(id, curve, flags, owned);
}

bool CSkinModel::AddCurve(const char* id, CConstCurveObject* curve, int flags, bool owned)
{
    return AddValue<CConstCurveObject>(id, curve, flags, owned);
}

bool CSkinModel::AddCurve(const char* id, TConstWrapper<const Math::IFunction&, CurveInfo>* curve, int flags,
                          bool owned)
{
    return AddValue<CConstCurveObject>(id, curve, flags, owned);
}

bool CSkinModel::AddCurve(const char* id, TConstProxy<CConstCurveObject>* curve, int flags, bool owned)
{
    return AddValue<CConstCurveObject>(id, curve, flags, owned);
}

bool CSkinModel::AddCurve(const char* id, TConstTimerProxy<CConstCurveObject>* curve, int flags, bool owned)
{
    return AddValue<CConstCurveObject>(id, curve, flags, owned);
}

bool CSkinModel::AddString(const char* id, CStringObject* text, int flags, bool owned)
{
    return AddValue<CConstStringObject>(id, text, flags, owned);
}

bool CSkinModel::AddString(const char* id, TWrapper<const char*, StringInfo>* text, int flags, bool owned)
{
    return AddValue<CConstStringObject>(id, text, flags, owned);
}

bool CSkinModel::AddString(const char* id, TProxy<CConstStringObject, CStringObject>* text, int flags, bool owned)
{
    return AddValue<CConstStringObject>(id, text, flags, owned);
}

bool CSkinModel::AddString(const char* id, CConstStringObject* text, int flags, bool owned)
{
    return AddValue<CConstStringObject>(id, text, flags, owned);
}

bool CSkinModel::AddString(const char* id, TConstWrapper<const char*, StringInfo>* text, int flags, bool owned)
{
    return AddValue<CConstStringObject>(id, text, flags, owned);
}

bool CSkinModel::AddString(const char* id, TConstProxy<CConstStringObject>* text, int flags, bool owned)
{
    return AddValue<CConstStringObject>(id, text, flags, owned);
}

bool CSkinModel::AddString(const char* id, TConstTimerProxy<CConstStringObject>* text, int flags, bool owned)
{
    return AddValue<CConstStringObject>(id, text, flags, owned);
}

bool CSkinModel::AddSurface(const char* id, TProxy<CConstSurfaceObject, CSurfaceObject>* surface, int flags,
                            bool owned)
{
    return AddValue<CConstSurfaceObject>(id, surface, flags, owned);
}

bool CSkinModel::AddSurface(const char* id, CConstSurfaceObject* surface, int flags, bool owned)
{
    return AddValue<CConstSurfaceObject>(id, surface, flags, owned);
}

bool CSkinModel::AddSurface(const char* id, TConstWrapper<const Math::IBinaryFunction&, SurfaceInfo>* surface,
                            int flags, bool owned)
{
    return AddValue<CConstSurfaceObject>(id, surface, flags, owned);
}

bool CSkinModel::AddSurface(const char* id, TConstProxy<CConstSurfaceObject>* surface, int flags, bool owned)
{
    return AddValue<CConstSurfaceObject>(id, surface, flags, owned);
}

bool CSkinModel::AddSurface(const char* id, TConstTimerProxy<CConstSurfaceObject>* surface, int flags, bool owned)
{
    return AddValue<CConstSurfaceObject>(id, surface, flags, owned);
}

bool CSkinModel::AddAction(const char* id, DataModel::Objects::IConstAction* action, bool owned)
{
    // As with the other add methods, ownership passes even when the identifier is refused: a
    // caller that gave `owned` must not delete the object after a false result.
    const bool result = m_objects.AddObject(id, MakeModelEntry(action), 1);
    if (owned)
        TakeOwnership(new CoreUtilities::TDestroyAdapter<DataModel::Objects::IConstAction>(action));
    return result;
}

bool CSkinModel::AddCollection(const char* id, DataModel::IConstCollection* collection, bool owned)
{
    NoteForEach(collection);
    // The null leaves the entry without a writable collection, so its count can be read through
    // the entry but not set.
    const bool result = m_objects.AddObject(id, MakeModelEntry(collection, nullptr), 1);
    if (owned)
        TakeOwnership(new CoreUtilities::TDestroyAdapter<DataModel::IConstCollection>(collection));
    // Kept, it may follow collections that die before it at Reset: Clear disconnects it first.
    if (result || owned)
        m_disconnects.push_back(collection);
    return result;
}

bool CSkinModel::AddCollection(const char* id, DataModel::ICollection* collection, bool owned)
{
    // The same object is given twice, as the collection to read and as the one to write. The
    // second is what separates this entry from a read-only one.
    const bool result = m_objects.AddObject(id, MakeModelEntry(collection, collection), 1);
    if (owned)
        TakeOwnership(new CoreUtilities::TDestroyAdapter<DataModel::ICollection>(collection));
    if (result || owned)
        m_disconnects.push_back(collection);
    return result;
}

void CSkinModel::AddDisconnectable(DataModel::IDisconnectAndPause* link, bool owned)
{
    // A link that arrives between HoldLinks and ReleaseLinks is paused before it joins the list,
    // so it cannot act ahead of the links already held.
    if (m_linksHeld)
        link->SetPaused(true);
    link->SetInItem(m_isItem);
    m_links.push_back(link);
    if (owned)
        TakeOwnership(new CoreUtilities::TDestroyAdapter<DataModel::IDisconnectAndPause>(link));
}

void CSkinModel::NoteForEach(Core::IDisconnect* object)
{
    // The cast gives null for any other object, so both callers can pass whatever they are handed.
    // The list does not own its entries.
    if (auto* forEach = dynamic_cast<CForEachSkinCollection*>(object))
        m_forEaches.push_back(forEach);
}

void CSkinModel::HoldLinks()
{
    // The flag covers links added later; the loop covers those already here.
    m_linksHeld = true;
    for (DataModel::IDisconnectAndPause* link : m_links)
        link->SetPaused(true);
}

void CSkinModel::ReleaseLinks()
{
    // Cleared first, so that a link added during the loop is not paused on arrival. The size is
    // read again at each step: with 3 links, if the first adds one, the loop goes on to index 3;
    // if the first clears the model, the size is 0 and the loop ends.
    m_linksHeld = false;
    // By index: what a link sets off may hand the model new links, or clear it.
    for (size_t i = 0; i < m_links.size(); ++i)
        m_links[i]->SetPaused(false);
}

// For objects that cannot be paused: HoldLinks does not reach them, and Clear disconnects them
// before the links.
void CSkinModel::AddDisconnectable(Core::IDisconnect* object, bool owned)
{
    NoteForEach(object);
    m_disconnects.push_back(object);
    if (owned)
        TakeOwnership(new CoreUtilities::TDestroyAdapter<Core::IDisconnect>(object));
}

void CSkinModel::TakeOwnership(Core::IDestroy* object)
{
    // Reset deletes in the order of this list, the oldest first. Clear leaves it alone.
    m_owned.push_back(object);
}

bool CSkinModel::MakePersistent(const char* id, bool notify)
{
    // An unknown identifier returns false before Persistent() is called, so it creates no
    // dictionary. An entry that the dictionary refuses gets no listeners either.
    Runtime::IDynamicObject* entry = m_objects.FindObject(id);
    if (entry == nullptr || !Persistent().AddObject(id, entry, 0))
        return false;
    // An object without such an event still becomes persistent; its changes just do not reach the
    // model.
    if (Core::IEventProvider* event = FindPersistenceEvent(*entry))
    {
        SEvents& events = GetEvents();
        event->AddListener(events.changedCommand);
        if (notify)
            event->AddListener(events.notifyCommand);
    }
    // Made while the model settles (an item's object): it takes the value the state keeps, before the
    // item's links act.
    if (m_opening != nullptr)
        ApplyOpeningValue(id, *entry);
    // Covers parameters AddParam did not follow, such as one the model does not own. One followed
    // already keeps its follower.
    if (auto* param = static_cast<CParamObject*>(entry->GetMember(Runtime::MemberNames::kParameter)))
        FollowAskedValue(*param);
    return true;
}

bool CSkinModel::ExposeObject(const char* id)
{
    Runtime::IDynamicObject* entry = m_objects.FindObject(id);
    return entry != nullptr && Exposed().AddObject(id, entry, 0);
}

void CSkinModel::FollowAskedValue(CParamObject& param)
{
    // The lookup inserts an empty slot for a new parameter, which is filled next, so a parameter
    // has one follower however often this is called. The key is the address: the slot must go
    // before the parameter does, or a later one at the same address would be taken for it.
    std::unique_ptr<CAskedParamValue>& asked = m_askedValues[&param];
    if (asked == nullptr)
        asked = std::make_unique<CAskedParamValue>(param, m_changeWatcher);
}

void CSkinModel::StopListening(Runtime::IDynamicObject& entry)
{
    // Comes before the test for events, because a parameter can be followed in a model that never
    // created them.
    if (auto* param = static_cast<CParamObject*>(entry.GetMember(Runtime::MemberNames::kParameter)))
        m_askedValues.erase(param);
    if (m_events == nullptr)
        return; // the model never listened
    if (Core::IEventProvider* event = FindPersistenceEvent(entry))
    {
        // Both commands are taken off, as the model does not record whether MakePersistent was
        // asked to notify.
        event->RemoveListener(m_events->changedCommand);
        event->RemoveListener(m_events->notifyCommand);
    }
}

void CSkinModel::RemoveObject(const char* id)
{
    // Only a persistent object has the model among its listeners: a registered one that is not persistent
    // may belong to a model that already let it go.
    CDynamicObjectsDictionary* persistent = m_persistent.load(std::memory_order_acquire);
    if (persistent != nullptr)
    {
        // Listeners come off while the entry can still be found; once it has left the dictionary,
        // Clear would no longer reach it.
        if (Runtime::IDynamicObject* entry = persistent->FindObject(id))
            StopListening(*entry);
    }
    if (CDynamicObjectsDictionary* exposed = m_exposed.load(std::memory_order_acquire))
        exposed->RemoveObject(id);
    if (persistent != nullptr)
        persistent->RemoveObject(id);
    // Last, as the other two dictionaries hold pointers to the same entry. An owned object is not
    // deleted here: it stays in the model's lists until Clear and Reset.
    m_objects.RemoveObject(id);
}

void CSkinModel::Clear()
{
    // An item's model: what its links wrote goes back to what the build gives it, and the values it kept
    // are kept no more (a parked item keeps them until it goes).
    if (m_changeWatcher != &m_changeWatch)
        TellWritesGoing();
    // Flag and list are emptied before the watcher is told, so a call that leads back here finds
    // nothing to take back twice. The -1 withdraws what was told for each parameter.
    if (std::exchange(m_keptIsTold, false) && m_changeWatcher != nullptr)
        for (const void* param : std::exchange(m_keptTold, {}))
            m_changeWatcher->OnKeptByItem(param, -1);
    // Listeners hear of this while the objects are still connected.
    SetEnabled(false);
    // The model stops listening before anything is disconnected, so a value or count that changes
    // as its sources go is not taken for a change to the saved state.
    if (CDynamicObjectsDictionary* persistent = m_persistent.load(std::memory_order_acquire))
    {
        std::unique_ptr<Containers::IIterator<Runtime::IDynamicObject>> entries(persistent->GetIterator());
        for (entries->MoveToFirst(); !entries->IsAtEnd(); entries->MoveToNext())
            StopListening(entries->GetItem());
    }
    // Every parameter followed may go with the objects.
    m_askedValues.clear();
    CCountChange::Forget(m_changeWatch);
    m_buildCounts.clear();
    m_forEaches.clear();
    // The list is walked directly, so Disconnect must not hand the model another object meanwhile;
    // the lists are emptied after both loops.
    for (Core::IDisconnect* object : m_disconnects)
        object->Disconnect();
    for (DataModel::IDisconnectAndPause* link : m_links)
        link->Disconnect();
    m_links.clear();
    m_rewriteOnWake.clear();
    m_disconnects.clear();
    m_proxies.clear();
    // What the changes reached belongs to what was just let go.
    m_reached.clear();
    m_reachedInReplay.clear();
    m_asked.clear();
    m_heldByItems.clear();
    m_keptByItems.clear();
}

void CSkinModel::Reset()
{
    Clear();
    // The exposed and persistent dictionaries point to entries of m_objects, so they are emptied
    // before it.
    if (CDynamicObjectsDictionary* exposed = m_exposed.load(std::memory_order_acquire))
        exposed->Clear();
    if (CDynamicObjectsDictionary* persistent = m_persistent.load(std::memory_order_acquire))
        persistent->Clear();
    m_objects.Clear();
    // Objects created while others die (none should be) wait for the next reset.
    std::vector<Core::IDestroy*> owned;
    owned.swap(m_owned);
    // An object may be deleted before another that refers to it. That works because Clear has
    // already disconnected those in its lists.
    for (Core::IDestroy* object : owned)
        delete object;
    // What the items told as they went went with them.
    m_reached.clear();
    m_reachedInReplay.clear();
    m_asked.clear();
    m_heldByItems.clear();
    m_keptByItems.clear();
}

void CSkinModel::SetEnabled(bool enabled)
{
    // A repeated value notifies nobody: when Reset follows Clear, the second SetEnabled(false)
    // ends here.
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    // The state is stored before this call, so a listener that asks gets the new one. Without
    // events there is no listener to tell, and none are created.
    if (m_events != nullptr)
        m_events->enabledChanged.Notify();
}
} // namespace Orvak::SkinEngine
