#include "Orvak/Containers/IConstValueIterator.h"
#include "Orvak/DataModel/CLinkWrite.h"
#include "Orvak/DataModel/ICollection.h"
#include "Orvak/DataModel/IDisconnectAndPause.h"
#include "Orvak/DataModel/IProxyValueUpdate.h"
#include "Orvak/DataModel/Objects/ParamSteps.h"
#include "Orvak/Math/IBinaryFunction.h"
#include "Orvak/Math/IFunction.h"
#include "Orvak/Runtime/IDynamicObject.h"
#include "Orvak/Runtime/MemberNames.h"
#include "Orvak/Serialization/TStdContainerSerializer.h"
#include "Orvak/SkinEngine/Model/CAskedParamValue.h"
#include "Orvak/SkinEngine/Model/CSkinCollection.h"
#include "Orvak/SkinEngine/Model/CSkinModel.h"
#include "Orvak/SkinEngine/Model/FindDictionaryObject.h"
#include "Orvak/SkinEngine/Model/ISkinCollectionItemFactory.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace Orvak::SkinEngine
{
namespace
{
using Serialization::TSerializableNamedValue;

constexpr int kStateVersion = 2;
constexpr const char* kCountSuffix = ".count";

template <class L>
bool WriteList(Serialization::IWriteDataStream& stream, const char* name, const L& list, const char* prefix)
{
    return stream.WriteObject(name, Serialization::TStdContainerSerializer<L>(&list, prefix));
}

template <class Item, class L>
bool ReadList(const Serialization::IReadDataStream& stream, const char* name, L& list, const char* prefix)
{
    Serialization::TStdContainerDeSerializer<Item, L> reader(&list, prefix);
    return stream.ReadObject(name, reader);
}

// The collection a count state names: its name without ".count". Null for a name that does not end in
// it, which only a damaged state holds.
bool CollectionOfCountName(const char* name, std::string& collection)
{
    const size_t length = std::strlen(name);
    const size_t suffix = std::strlen(kCountSuffix);
    if (length < suffix || std::strcmp(name + length - suffix, kCountSuffix) != 0)
        return false;
    collection.assign(name, length - suffix);
    return true;
}

// A saved parameter as it is read: a value that is no number a float holds can only come from a
// damaged or edited file. The item still reads when its name does, so that the one value takes its
// default and not the whole state.
struct SParamStateRead final : public Serialization::IDeSerialize
{
    Core::CCharString name;
    float value = 0.0F;
    bool usable = false;

    bool DeSerialize(const Serialization::IReadDataStream& stream) override
    {
        if (!Serialization::ReadItem(stream, "name", name))
            return false;
        // A text beyond the float range fails the read, as NaN and the infinities do; a stream of
        // binary values may still hand over a NaN or an infinity.
        usable = Serialization::ReadItem(stream, "value", value) && std::isfinite(value);
        return true;
    }
};

template <class T>
T* MemberOf(const Runtime::IDynamicObject& entry, const char* name)
{
    return static_cast<T*>(const_cast<void*>(entry.GetMember(name)));
}

// A collection's count as a state keeps it: a shown collection may hold a count asked for until its
// items catch up at the displays' refresh.
int AskedCount(const DataModel::ICollection& collection)
{
    const auto* paced = dynamic_cast<const CSkinCollection*>(&collection);
    return paced != nullptr ? paced->GetAskedCount() : collection.GetCount();
}
} // namespace

bool CSkinModel::CState::Serialize(Serialization::IWriteDataStream& stream) const
{
    bool result = stream.WriteInt("version", kStateVersion);
    result = WriteList(stream, "paramStates", m_params, "param") && result;
    result = WriteList(stream, "curveStates", m_curves, "curve") && result;
    result = WriteList(stream, "surfaceStates", m_surfaces, "surface") && result;
    result = WriteList(stream, "stringStates", m_strings, "string") && result;
    result = WriteList(stream, "collectionCountStates", m_counts, "collection") && result;
    return result;
}

bool CSkinModel::CState::DeSerialize(const Serialization::IReadDataStream& stream)
{
    Clear();
    int version = 0;
    stream.ReadInt("version", version);
    std::vector<SParamStateRead> params;
    bool result = ReadList<SParamStateRead>(stream, "paramStates", params, "param");
    for (const SParamStateRead& param : params)
    {
        if (param.usable)
            m_params.emplace_back(param.name.GetString(), param.value);
        else
            m_refusedParams.emplace_back(param.name.GetString());
    }
    result = ReadList<CCurveStates::CReadItem>(stream, "curveStates", m_curves, "curve") && result;
    result = ReadList<CSurfaceStates::CReadItem>(stream, "surfaceStates", m_surfaces, "surface") && result;
    result = ReadList<TSerializableNamedValue<char*>>(stream, "stringStates", m_strings, "string") && result;
    if (version > 1)
        result = ReadList<TSerializableNamedValue<int>>(stream, "collectionCountStates", m_counts, "collection") &&
                 result;
    return result;
}

void CSkinModel::CState::Clear()
{
    m_params.clear();
    m_curves.clear();
    m_surfaces.clear();
    m_strings.clear();
    m_counts.clear();
    m_refusedParams.clear();
}

void CSkinModel::GetState(CState& state) const
{
    state.Clear();
    std::unique_ptr<Containers::IConstIterator<Runtime::IDynamicObject>> entries(Persistent().GetConstIterator());
    std::unique_ptr<Containers::IConstValueIterator<const char*>> ids(Persistent().GetIdsIterator());
    if (entries == nullptr || ids == nullptr)
        return;

    for (entries->MoveToFirst(), ids->MoveToFirst(); !entries->IsAtEnd(); entries->MoveToNext(), ids->MoveToNext())
    {
        if (const auto* collection = MemberOf<DataModel::ICollection>(entries->GetItem(), Runtime::MemberNames::kCollection))
        {
            Core::CCharString name(ids->GetValue());
            name.Append(kCountSuffix, true);
            state.m_counts.emplace_back(name.GetString(), AskedCount(*collection));
        }
    }

    // The values the items keep are saved as they stand: a state read back sets them as the user does,
    // and what the items' links write into them stands only where it was shown. What the skin's own links
    // write follows from the values asked for, with which the build writes it again where it was. A skin
    // that settles its changes knows them from its items as they stand, without walking them.
    std::unordered_set<const CParamObject*> kept;
    if (!m_settlesChanges)
        const_cast<CSkinModel*>(this)->ForEachItemModel([&kept](CSkinModel& item) { item.ListKeptParams(kept); });
    const auto isKept = [this, &kept](const CParamObject* param) {
        return m_settlesChanges ? m_keptByItems.count(static_cast<const void*>(param)) != 0 : kept.count(param) != 0;
    };
    for (entries->MoveToFirst(), ids->MoveToFirst(); !entries->IsAtEnd(); entries->MoveToNext(), ids->MoveToNext())
    {
        const Runtime::IDynamicObject& entry = entries->GetItem();
        const char* id = ids->GetValue();
        if (const auto* param = MemberOf<CParamObject>(entry, Runtime::MemberNames::kParameter))
        {
            const auto asked = m_askedValues.find(param);
            const bool stands = asked == m_askedValues.end() || isKept(param);
            state.m_params.emplace_back(id, stands ? param->GetValue() : asked->second->GetValue());
        }
        if (const auto* curve = MemberOf<CCurveObject>(entry, Runtime::MemberNames::kCurve))
            state.m_curves.Append(id, curve->GetValue().Clone());
        if (const auto* surface = MemberOf<CSurfaceObject>(entry, Runtime::MemberNames::kSurface))
            state.m_surfaces.Append(id, surface->GetValue().Clone());
        if (const auto* text = MemberOf<CConstStringObject>(entry, Runtime::MemberNames::kConstString))
            state.m_strings.emplace_back(id, text->GetValue());
    }
}

void CSkinModel::ApplyState(const CState& state)
{
    // The items a change let go and kept for the settle that follows it stand no more: they go before
    // the state is set, which would otherwise set their values too. The state's build builds anew
    // those it asks for, with the state's values, as it does once that settle is over.
    CCountChange::ReleaseKeptItems();
    const bool settling = std::exchange(m_settling, true);
    SetEnabled(false);
    for (size_t i = 0; i < m_proxies.size(); ++i)
        m_proxies[i]->UpdateValue();
    // The items the state's counts build take its values for their own persistent objects, and so do
    // those that the replay builds anew.
    std::unique_ptr<SOpening> outer = std::move(m_opening);
    OpenWith(&state);
    // The state's values are set as a user sets them, what the links write from them included: all of
    // it is asked for, and all of it is reached.
    std::unordered_set<const void*> unnamed;
    SetStateValues(state, unnamed);
    // The build replayed on what the state reached ends where the skin built with the state ends.
    std::unordered_set<const void*> reached;
    reached.swap(m_reached);
    reached.insert(m_asked.begin(), m_asked.end());
    m_asked.clear();
    ReplayInRounds(std::move(reached), true, std::move(unnamed));
    m_opening = std::move(outer);
    SetEnabled(true);
    m_settling = settling;
}

void CSkinModel::SetStateValues(const CState& state, std::unordered_set<const void*>& unnamedParams)
{
    // What the items that stand keep before the state comes, by identifier: a value the state holds as it
    // stood there asks for nothing, so that what an item's link writes from a value the state changes
    // stands, as the skin built with the state has it (a host that sets one value hands the others back
    // as they stood); a value the state changes stands as the user set it, whichever comes first in the
    // state. The items that the state's counts build take the state's values as they are made.
    // A skin that settles its changes knows what its items keep as they stand; another walks them.
    std::unordered_set<const CParamObject*> walked;
    const auto walkItems = [this, &walked] {
        walked.clear();
        if (!m_settlesChanges)
            ForEachItemModel([&walked](CSkinModel& item) { item.ListKeptParams(walked); });
    };
    const auto keptByItems = [this, &walked](const CParamObject* param) {
        return m_settlesChanges ? m_keptByItems.count(static_cast<const void*>(param)) != 0 : walked.count(param) != 0;
    };
    std::unordered_map<std::string, float> keptBefore;
    if (!state.m_params.empty())
    {
        walkItems();
        for (const auto& item : state.m_params)
        {
            const CParamObject* param = FindDictionaryObject<CParamObject>(Persistent(), item.GetName().GetString(), false);
            if (param != nullptr && keptByItems(param))
                keptBefore[item.GetName().GetString()] = param->GetValue();
        }
    }
    // A state asks for its values again, even those the skin holds already: each is asked for and
    // reached, so that what the links write from it is replayed.
    // The parameter is found by its identifier, and found again once set: what its links set off may
    // let the item that holds it go, and the parameter with it. Returns it, or null for none.
    const auto setParam = [this](const std::string& id, const std::function<float(const CParamObject&)>& valueOf) {
        CParamObject* param = FindDictionaryObject<CParamObject>(Persistent(), id.c_str(), false);
        if (param == nullptr)
            return static_cast<const void*>(nullptr);
        const void* object = dynamic_cast<const void*>(param);
        const auto followed = m_askedValues.find(param);
        const bool wasFollowed = followed != m_askedValues.end();
        const unsigned asks = wasFollowed ? followed->second->GetAskCount() : 0;
        const float before = param->GetValue();
        param->SetValue(valueOf(*param));
        if (FindDictionaryObject<CParamObject>(Persistent(), id.c_str(), false) != param)
        {
            Reach(object);
            return object;
        }
        const auto now = m_askedValues.find(param);
        CAskedParamValue* asked = wasFollowed && now != m_askedValues.end() ? now->second.get() : nullptr;
        // Told as a change, the value was asked for as the parameter took it, before what its links
        // set off, and they wrote from it.
        if (asked != nullptr ? asked->GetAskCount() != asks : !(param->GetValue() == before))
        {
            Reach(object);
            return object;
        }
        // One it held already is asked for as it stands, and so is what the skin's own links write from
        // it. The links of items write only what their sources change: the values set in an item stand.
        if (asked != nullptr)
            asked->Ask();
        Reach(object);
        RewriteOwnLinksReading(object);
        return object;
    };
    std::string collectionId;
    for (const auto& count : state.m_counts)
    {
        if (!CollectionOfCountName(count.GetName().GetString(), collectionId))
            continue;
        auto* collection = FindDictionaryObject<DataModel::ICollection>(Persistent(), collectionId.c_str(), false);
        if (collection == nullptr)
            continue;
        collection->SetCount(count.GetValue());
        Reach(dynamic_cast<const void*>(collection));
        if (const auto* counted = dynamic_cast<const CSkinCollectionBase*>(collection))
            Reach(counted->GetCountObject());
    }

    // Every persistent object that the state does not name goes back to its default. The identifiers are
    // copied first: setting a value may change what the dictionary holds.
    std::unordered_set<std::string> named;
    const auto name = [&named](const auto& item) { named.insert(item.GetName().GetString()); };
    for (const auto& item : state.m_params)
        name(item);
    for (const auto& item : state.m_curves)
        name(item);
    for (const auto& item : state.m_surfaces)
        name(item);
    for (const auto& item : state.m_strings)
        name(item);
    for (const auto& item : state.m_counts)
        name(item);
    std::vector<std::string> unnamed;
    {
        std::unique_ptr<Containers::IConstValueIterator<const char*>> ids(Persistent().GetIdsIterator());
        for (ids->MoveToFirst(); !ids->IsAtEnd(); ids->MoveToNext())
            if (named.count(ids->GetValue()) == 0)
                unnamed.emplace_back(ids->GetValue());
    }
    for (const std::string& id : unnamed)
    {
        if (const void* param = setParam(id, [](const CParamObject& p) { return p.GetInfo().GetDefault(); }))
            unnamedParams.insert(param);
        else if (auto* curve = FindDictionaryObject<CCurveObject>(Persistent(), id.c_str(), false))
        {
            curve->SetValue(curve->GetInfo().GetDefaultFunction());
            Reach(dynamic_cast<const void*>(curve));
        }
        else if (auto* text = FindDictionaryObject<CStringObject>(Persistent(), id.c_str(), false))
        {
            text->SetValue(text->GetInfo().GetDefault());
            Reach(dynamic_cast<const void*>(text));
        }
    }

    // A stepped parameter holds its steps only: a saved value between them (a page 1.5, which no page's
    // test of the value would take) comes back as the nearest.
    if (!state.m_params.empty())
        walkItems();
    std::vector<const TSerializableNamedValue<float>*> keptChanged;
    const auto setSaved = [&setParam](const TSerializableNamedValue<float>& item) {
        setParam(item.GetName().GetString(), [&item](const CParamObject& p) {
            return DataModel::Objects::NearestParamStep(p.GetInfo(), item.GetValue());
        });
    };
    for (const auto& item : state.m_params)
    {
        const char* id = item.GetName().GetString();
        const CParamObject* param = FindDictionaryObject<CParamObject>(Persistent(), id, false);
        if (param != nullptr && keptByItems(param))
        {
            const auto before = keptBefore.find(id);
            if (before == keptBefore.end() ||
                before->second == DataModel::Objects::NearestParamStep(param->GetInfo(), item.GetValue()))
                continue;
            keptChanged.push_back(&item);
        }
        setSaved(item);
    }
    // One that a link wrote again since, from a value the state set after it, is set once more.
    for (const TSerializableNamedValue<float>* item : keptChanged)
    {
        const CParamObject* param = FindDictionaryObject<CParamObject>(Persistent(), item->GetName().GetString(), false);
        if (param != nullptr &&
            !(param->GetValue() == DataModel::Objects::NearestParamStep(param->GetInfo(), item->GetValue())))
            setSaved(*item);
    }
    for (const auto& item : state.m_curves)
        if (auto* curve = FindDictionaryObject<CCurveObject>(Persistent(), item.GetName().GetString(), false))
            if (item.GetObject() != nullptr)
            {
                curve->SetValue(*item.GetObject());
                Reach(dynamic_cast<const void*>(curve));
            }
    for (const auto& item : state.m_surfaces)
        if (auto* surface = FindDictionaryObject<CSurfaceObject>(Persistent(), item.GetName().GetString(), false))
            if (item.GetObject() != nullptr)
            {
                surface->SetValue(*item.GetObject());
                Reach(dynamic_cast<const void*>(surface));
            }
    for (const auto& item : state.m_strings)
        if (auto* text = FindDictionaryObject<CStringObject>(Persistent(), item.GetName().GetString(), false))
        {
            text->SetValue(item.GetValue());
            Reach(dynamic_cast<const void*>(text));
        }
}

bool CSkinModel::Serialize(Serialization::IWriteDataStream& stream) const
{
    CState state;
    GetState(state);
    return stream.WriteObject("state", state);
}

bool CSkinModel::DeSerialize(const Serialization::IReadDataStream& stream)
{
    CState state;
    const bool result = stream.ReadObject("state", state);
    if (result)
        ApplyState(state);
    return result;
}

void CSkinModel::OpenWith(const CState* state)
{
    if (state == nullptr)
    {
        m_opening.reset();
        return;
    }
    auto opening = std::make_unique<SOpening>();
    opening->state = state;
    // A name given twice takes its last value, as applying the state one value after the other does.
    const auto index = [](const auto& list, std::unordered_map<std::string, size_t>& names) {
        for (size_t i = 0; i < list.size(); ++i)
            names[list[i].GetName().GetString()] = i;
    };
    index(state->m_params, opening->params);
    index(state->m_curves, opening->curves);
    index(state->m_surfaces, opening->surfaces);
    index(state->m_strings, opening->strings);
    index(state->m_counts, opening->counts);
    m_opening = std::move(opening);
}

void CSkinModel::ApplyOpeningValue(const char* id, Runtime::IDynamicObject& entry)
{
    const SOpening& opening = *m_opening;
    const CState& state = *opening.state;
    const auto find = [id](const std::unordered_map<std::string, size_t>& names) {
        const auto found = names.find(id);
        return found != names.end() ? static_cast<long long>(found->second) : -1LL;
    };
    if (auto* param = MemberOf<CParamObject>(entry, Runtime::MemberNames::kParameter))
    {
        const long long at = find(opening.params);
        if (at >= 0)
            param->SetValue(DataModel::Objects::NearestParamStep(param->GetInfo(),
                                                                 state.m_params[static_cast<size_t>(at)].GetValue()));
    }
    else if (auto* curve = MemberOf<CCurveObject>(entry, Runtime::MemberNames::kCurve))
    {
        const long long at = find(opening.curves);
        if (at >= 0 && state.m_curves[static_cast<size_t>(at)].GetObject() != nullptr)
            curve->SetValue(*state.m_curves[static_cast<size_t>(at)].GetObject());
    }
    else if (auto* surface = MemberOf<CSurfaceObject>(entry, Runtime::MemberNames::kSurface))
    {
        const long long at = find(opening.surfaces);
        if (at >= 0 && state.m_surfaces[static_cast<size_t>(at)].GetObject() != nullptr)
            surface->SetValue(*state.m_surfaces[static_cast<size_t>(at)].GetObject());
    }
    else if (auto* text = MemberOf<CStringObject>(entry, Runtime::MemberNames::kString))
    {
        const long long at = find(opening.strings);
        if (at >= 0)
            text->SetValue(state.m_strings[static_cast<size_t>(at)].GetValue());
    }
}

void CSkinModel::PrepareForLinks(const char* persistentId)
{
    Runtime::IDynamicObject* entry = m_objects.FindObject(persistentId);
    if (entry == nullptr)
        return;
    // Followed from before the links connect: a loop of counts that the build runs leaves the value the
    // build started from to be saved, with which the build runs it again.
    if (auto* param = MemberOf<CParamObject>(*entry, Runtime::MemberNames::kParameter))
    {
        FollowAskedValue(*param);
        m_askedValues[param]->Ask();
    }
}

int CSkinModel::BuildCountOf(const char* id, int written)
{
    if (m_opening == nullptr || Persistent().FindObject(id) == nullptr)
        return written;
    const auto found = m_opening->counts.find(std::string(id) + kCountSuffix);
    return found != m_opening->counts.end() ? m_opening->state->m_counts[found->second].GetValue() : written;
}

void CSkinModel::SetBuildCount(CSkinCollection& collection, const char* id, int written)
{
    m_buildCounts.push_back(&collection);
    collection.SetChangeWatcher(m_changeWatcher);
    collection.TakeBuildCount(BuildCountOf(id != nullptr ? id : "", written));
}

void CSkinModel::CChangeWatch::OnChangeEnded()
{
    if (!m_model.m_settling)
        m_model.GetEvents().changeEnded.Notify();
}

void CSkinModel::CChangeWatch::OnReached(const void* object)
{
    m_model.Reach(object);
}

void CSkinModel::CChangeWatch::OnAsked(const void* object)
{
    if (object == nullptr || m_model.m_replaying)
        return;
    m_model.m_asked.insert(object);
    OnChangeEnded();
}

void CSkinModel::CChangeWatch::OnHeldByItem(const void* object, int delta)
{
    auto held = m_model.m_heldByItems.find(object);
    if (held == m_model.m_heldByItems.end())
        held = m_model.m_heldByItems.emplace(object, 0).first;
    held->second += delta;
    if (held->second <= 0)
        m_model.m_heldByItems.erase(held);
}

void CSkinModel::CChangeWatch::OnKeptByItem(const void* param, int delta)
{
    auto kept = m_model.m_keptByItems.find(param);
    if (kept == m_model.m_keptByItems.end())
        kept = m_model.m_keptByItems.emplace(param, 0).first;
    kept->second += delta;
    if (kept->second <= 0)
        m_model.m_keptByItems.erase(kept);
}

bool CSkinModel::CChangeWatch::IsHeldByItems(const void* object) const
{
    if (m_model.m_heldByItems.count(object) == 0)
        return false;
    // The skin's own links write what the values asked for give, whatever the items hold besides.
    const void* writer = DataModel::CLinkWrite::GetWriter();
    return std::none_of(m_model.m_links.begin(), m_model.m_links.end(), [writer](const DataModel::IDisconnectAndPause* link) {
        return dynamic_cast<const void*>(link) == writer;
    });
}

void CSkinModel::Reach(const void* object)
{
    if (object != nullptr && m_settlesChanges)
        (m_replaying ? m_reachedInReplay : m_reached).insert(object);
}

void CSkinModel::ForEachItemModel(const std::function<void(CSkinModel&)>& visit)
{
    const Core::CLifeline::CWatch alive(m_lifeline);
    const auto visitItems = [&visit, &alive](CSkinCollectionBase& collection) {
        ISkinCollectionItemFactory* factory = collection.GetItemFactory();
        // By index, against the count as it stands: what a visit sets off may change it.
        for (int i = 0; alive.IsAlive() && factory != nullptr && i < factory->GetCount(); ++i)
            if (ISkinCollectionItem* item = factory->GetItem(i))
                if (CSkinModel* model = item->GetItemModel())
                    visit(*model);
    };
    for (size_t i = 0; alive.IsAlive() && i < m_buildCounts.size(); ++i)
        visitItems(*m_buildCounts[i]);
    for (size_t i = 0; alive.IsAlive() && i < m_forEaches.size(); ++i)
        visitItems(*m_forEaches[i]);
}

void CSkinModel::ListEndsOfWritesBeyond(std::vector<const void*>& sources, std::vector<const void*>& targets) const
{
    // Most items hold no link: their values are not listed for nothing.
    if (m_links.empty())
        return;
    std::unordered_set<const void*> own;
    ListOwnValues(own);
    SLinkEnds ends = ListLinkEnds();
    const auto& reads = ends.reads;
    const auto& writes = ends.writes;
    auto& writers = ends.writers;
    // What writes beyond the item, and what writes a value of the item's that another of its links
    // writes too: the build has the one it writes last win.
    const auto counts = [&own, &writers](const void* object) { return own.count(object) == 0 || writers[object] > 1; };
    for (size_t i = 0; i < m_links.size(); ++i)
    {
        if (std::none_of(writes[i].begin(), writes[i].end(), counts))
            continue;
        for (const void* object : reads[i])
            if (own.count(object) == 0)
                sources.push_back(object);
        for (const void* object : writes[i])
            if (own.count(object) == 0)
                targets.push_back(object);
    }
}

CSkinModel::SLinkEnds CSkinModel::ListLinkEnds() const
{
    SLinkEnds ends;
    ends.reads.resize(m_links.size());
    ends.writes.resize(m_links.size());
    for (size_t i = 0; i < m_links.size(); ++i)
    {
        m_links[i]->ListEnds(ends.reads[i], ends.writes[i]);
        for (const void* object : ends.writes[i])
            ++ends.writers[object];
    }
    return ends;
}

void CSkinModel::ListKeptParams(std::unordered_set<const CParamObject*>& params)
{
    for (const auto& asked : m_askedValues)
        params.insert(asked.first);
    ForEachItemModel([&params](CSkinModel& item) { item.ListKeptParams(params); });
}

void CSkinModel::PauseLinks()
{
    for (DataModel::IDisconnectAndPause* link : m_links)
        link->SetPaused(true);
    ForEachItemModel([](CSkinModel& model) { model.PauseLinks(); });
}

void CSkinModel::ResumeLinksWhereMissed()
{
    const Core::CLifeline::CWatch alive(m_lifeline);
    const std::vector<DataModel::IDisconnectAndPause*> rewrite = std::exchange(m_rewriteOnWake, {});
    // By index: what a link sets off may hand the model new links.
    for (size_t i = 0; alive.IsAlive() && i < m_links.size(); ++i)
    {
        if (std::find(rewrite.begin(), rewrite.end(), m_links[i]) != rewrite.end())
            m_links[i]->SetPaused(false);
        else
            m_links[i]->ResumeWhereMissed();
    }
    if (alive.IsAlive())
        ForEachItemModel([](CSkinModel& model) { model.ResumeLinksWhereMissed(); });
}

void CSkinModel::RewriteOwnLinksReading(const void* object)
{
    // What a link writes may set off changes that hand the model new links: by index.
    const Core::CLifeline::CWatch alive(m_lifeline);
    for (size_t i = 0; alive.IsAlive() && i < m_links.size(); ++i)
    {
        if (!m_links[i]->ReadsFrom(object))
            continue;
        // Resumed, a link writes its value as it does when it connects.
        m_links[i]->SetPaused(true);
        m_links[i]->SetPaused(false);
    }
}

void CSkinModel::TellWritesGoing()
{
    if (m_changeWatcher == nullptr)
        return;
    if (std::exchange(m_writesTold, false))
        for (const void* object : std::exchange(m_heldWrites, {}))
            m_changeWatcher->OnHeldByItem(object, -1);
    // What a replay parks, it may wake again. Once it is over, what it lets go goes back to what the build
    // gives it where the replay built or woke the item, which wrote as it stood (what the item wrote
    // before went back as the replay began); so does what the build lets go as the skin is made, as the
    // skin's state is applied to it. An item parked, then destroyed, tells it once.
    const bool wroteInReplay = m_standsSinceReplay == CCountChange::CBuildSteps::GetReplayNumber();
    if (!CCountChange::CBuildSteps::AreReplayed() && (!CCountChange::DestroysParkedItems() || wroteInReplay) &&
        !std::exchange(m_goneTold, true))
    {
        // What the item keeps goes with it.
        std::unordered_set<const void*> own;
        ListOwnValues(own);
        std::vector<const void*> reads;
        std::vector<const void*> writes;
        for (const DataModel::IDisconnectAndPause* link : m_links)
            link->ListEnds(reads, writes);
        for (const void* object : writes)
            if (own.count(object) == 0)
                m_changeWatcher->OnReached(object);
    }
    ForEachItemModel([](CSkinModel& model) { model.TellWritesGoing(); });
}

void CSkinModel::TellWritesComing()
{
    if (m_changeWatcher == nullptr || m_changeWatcher == &m_changeWatch)
        return;
    m_goneTold = false;
    if (CCountChange::CBuildSteps::AreReplayed())
        m_standsSinceReplay = CCountChange::CBuildSteps::GetReplayNumber();
    if (!m_keptIsTold && !m_askedValues.empty())
    {
        m_keptIsTold = true;
        for (const auto& asked : m_askedValues)
        {
            const void* param = static_cast<const void*>(asked.first);
            m_keptTold.push_back(param);
            m_changeWatcher->OnKeptByItem(param, 1);
        }
    }
    if (!m_writesTold && !m_links.empty())
    {
        m_writesTold = true;
        std::unordered_set<const void*> own;
        ListOwnValues(own);
        std::vector<const void*> reads;
        std::vector<const void*> writes;
        for (const DataModel::IDisconnectAndPause* link : m_links)
            link->ListEnds(reads, writes);
        for (const void* object : writes)
            if (own.count(object) == 0)
            {
                m_heldWrites.push_back(object);
                m_changeWatcher->OnHeldByItem(object, 1);
            }
    }
    ForEachItemModel([](CSkinModel& model) { model.TellWritesComing(); });
}
} // namespace Orvak::SkinEngine
