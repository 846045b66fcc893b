// The replay of a skin's build on what a change, or a state, reached.

#include "Orvak/DataModel/IDisconnectAndPause.h"
#include "Orvak/Runtime/IDynamicObject.h"
#include "Orvak/Runtime/MemberNames.h"
#include "Orvak/SkinEngine/Model/CAskedParamValue.h"
#include "Orvak/SkinEngine/Model/CForEachSkinCollection.h"
#include "Orvak/SkinEngine/Model/CSkinCollection.h"
#include "Orvak/SkinEngine/Model/CSkinModel.h"
#include "Orvak/SkinEngine/Model/ISkinCollectionItemFactory.h"

#include <algorithm>
#include <map>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace Orvak::SkinEngine
{
// What a replay works on: the links and collections of the skin as it stands, what is reached, and the
// models it visits with the links each resumes.
struct CSkinModel::SReplay
{
    struct SLink
    {
        DataModel::IDisconnectAndPause* link;
        size_t model;
        // Ranges of `ends`.
        size_t reads;
        size_t writes;
        size_t end;
    };
    struct SCollection
    {
        CSkinCollectionBase* collection;
        const void* self;
        const void* countObject;
        // Null for a FOREACH.
        CSkinCollection* counted;
        // A FOREACH's sources: a range of `sources`.
        size_t sources;
        size_t sourcesEnd;
        // The model that holds it, and the links of its items, at every depth.
        size_t model;
        std::vector<size_t> itemLinks;
        // Whether an item holds links or collections: what it writes of its own accord.
        bool itemsWrite = false;
        // What the links of its items would read, where it holds none, then what they would write beyond
        // them: ranges of `dormant`.
        size_t dormant = 0;
        size_t dormantTargets = 0;
        size_t dormantEnd = 0;
    };
    struct SModel
    {
        CSkinModel* model;
        // -1 for the skin's own model; else the model above and the collection whose item it is.
        long parent;
        long holder;
        // The links the replay paused, in their order, and whether the replay visits the model.
        std::vector<DataModel::IDisconnectAndPause*> paused;
        bool visit = false;
        // An item that a change let go, parked until the replay: it stands in no slot.
        bool kept = false;
    };

    bool everyOwnLink = false;
    // Values that go back to what the build gives them, whoever writes them.
    std::unordered_set<const void*> asBuilt;
    std::vector<SModel> models;
    std::vector<SLink> links;
    std::vector<const void*> ends;
    std::vector<SCollection> collections;
    std::vector<const void*> sources;
    std::vector<const void*> dormant;
    // The parameters that items keep as values of their own.
    std::unordered_set<const void*> itemValues;
    std::unordered_set<const void*> reached;
    std::unordered_set<const void*> reachedCollections;
    // The collections that take their turns: those reached that stand outside the items let go.
    std::unordered_set<const void*> turns;
    // The collections whose items the replay visits.
    std::unordered_set<const CSkinCollectionBase*> visitedCollections;
    std::unordered_map<const CSkinModel*, size_t> modelIndex;
    std::unordered_set<const void*> countObjects;
    // The values of each model that its items keep as their own, found when first asked for.
    std::unordered_map<size_t, std::unordered_set<const void*>> ownValues;

    // Whether the object is a value the model keeps as its own (an item's): the counts of collections
    // are an item's structure, not values it keeps.
    bool IsOwnValue(size_t model, const void* object);
    void Close();
};

bool CSkinModel::SReplay::IsOwnValue(size_t model, const void* object)
{
    if (models[model].parent < 0 || countObjects.count(object) != 0)
        return false;
    auto found = ownValues.find(model);
    if (found == ownValues.end())
    {
        found = ownValues.emplace(model, std::unordered_set<const void*>()).first;
        models[model].model->ListOwnValues(found->second);
    }
    return found->second.count(object) != 0;
}

void CSkinModel::SReplay::Close()
{
    std::unordered_multimap<const void*, size_t> readers;
    std::unordered_multimap<const void*, size_t> writers;
    std::unordered_set<const void*> written;
    for (size_t i = 0; i < links.size(); ++i)
    {
        for (size_t at = links[i].reads; at < links[i].writes; ++at)
            readers.emplace(ends[at], i);
        for (size_t at = links[i].writes; at < links[i].end; ++at)
        {
            writers.emplace(ends[at], i);
            written.insert(ends[at]);
        }
    }
    std::unordered_map<const void*, size_t> collectionOf;
    std::unordered_multimap<const void*, size_t> followers;
    for (size_t i = 0; i < collections.size(); ++i)
    {
        collectionOf.emplace(collections[i].self, i);
        if (collections[i].countObject != nullptr)
            collectionOf.emplace(collections[i].countObject, i);
        for (size_t at = collections[i].sources; at < collections[i].sourcesEnd; ++at)
            followers.emplace(sources[at], i);
    }
    // A collection that holds no item is reached by what its items would read: built by the turn it takes,
    // they write as the build has them write. A FOREACH takes no turn: its sources do, whose items it
    // follows.
    for (size_t i = 0; i < collections.size(); ++i)
        for (size_t at = collections[i].dormant; at < collections[i].dormantTargets; ++at)
        {
            if (collections[i].counted != nullptr)
                followers.emplace(dormant[at], i);
            for (size_t source = collections[i].sources; source < collections[i].sourcesEnd; ++source)
            {
                const auto counted = collectionOf.find(sources[source]);
                if (counted != collectionOf.end())
                    followers.emplace(dormant[at], counted->second);
            }
        }
    std::vector<const void*> queue(reached.begin(), reached.end());
    const auto reach = [this, &queue](const void* object) {
        if (object != nullptr && reached.insert(object).second)
            queue.push_back(object);
    };
    while (!queue.empty())
    {
        const void* object = queue.back();
        queue.pop_back();
        // A collection and its count parameter are reached together, and what the links of its items
        // write: the items may go, and what they wrote goes back to what the build gives it.
        const auto collection = collectionOf.find(object);
        if (collection != collectionOf.end())
        {
            const SCollection& reachedOne = collections[collection->second];
            reachedCollections.insert(reachedOne.self);
            reach(reachedOne.self);
            reach(reachedOne.countObject);
            for (const size_t link : reachedOne.itemLinks)
                for (size_t at = links[link].writes; at < links[link].end; ++at)
                    reach(ends[at]);
            // Where it holds none, what the items its turn builds write: their other writers write again
            // in the build's order.
            for (size_t at = reachedOne.dormantTargets; at < reachedOne.dormantEnd; ++at)
                reach(dormant[at]);
        }
        // A FOREACH follows its sources.
        const auto followed = followers.equal_range(object);
        for (auto it = followed.first; it != followed.second; ++it)
            reach(collections[it->second].self);
        // What a link reads reaches what it writes.
        const auto read = readers.equal_range(object);
        for (auto it = read.first; it != read.second; ++it)
            for (size_t at = links[it->second].writes; at < links[it->second].end; ++at)
                reach(ends[at]);
        // What is put back is written again by every link that writes it, in the build's order, and
        // each of them writes as it does in the build only where what it reads goes the same way: what
        // other links or a collection's turn set is put back too. What nothing writes stands as asked.
        // (A link of an item that writes only what the item keeps writes where its sources change.)
        const auto writing = writers.equal_range(object);
        for (auto it = writing.first; it != writing.second; ++it)
        {
            const SLink& writer = links[it->second];
            if (IsOwnValue(writer.model, object))
                continue;
            for (size_t at = writer.reads; at < writer.writes; ++at)
                if (written.count(ends[at]) != 0 || collectionOf.count(ends[at]) != 0)
                    reach(ends[at]);
        }
    }
}

void CSkinModel::GatherForReplay(SReplay& replay, long parent, long holder)
{
    const size_t self = replay.models.size();
    replay.modelIndex.emplace(this, self);
    replay.models.push_back({this, parent, holder, {}, false, false});
    for (DataModel::IDisconnectAndPause* link : m_links)
    {
        SReplay::SLink gathered{link, self, replay.ends.size(), 0, 0};
        std::vector<const void*> writes;
        link->ListEnds(replay.ends, writes);
        gathered.writes = replay.ends.size();
        replay.ends.insert(replay.ends.end(), writes.begin(), writes.end());
        gathered.end = replay.ends.size();
        // Among the links of the items of every collection above.
        for (long model = static_cast<long>(self); replay.models[static_cast<size_t>(model)].holder >= 0;)
        {
            SReplay::SCollection& above =
                replay.collections[static_cast<size_t>(replay.models[static_cast<size_t>(model)].holder)];
            above.itemLinks.push_back(replay.links.size());
            model = static_cast<long>(above.model);
        }
        replay.links.push_back(gathered);
    }
    if (parent >= 0)
        for (const auto& asked : m_askedValues)
            replay.itemValues.insert(asked.second->GetObject());
    // An item that writes nothing of its own accord and keeps no value of its own has nothing that a
    // replay reaches: it is left out, however many there are.
    const auto gatherItems = [&replay, self](CSkinCollectionBase& collection, size_t index) {
        ISkinCollectionItemFactory* factory = collection.GetItemFactory();
        if (factory != nullptr && factory->GetCount() == 0)
        {
            replay.collections[index].dormant = replay.dormant.size();
            replay.dormant.insert(replay.dormant.end(), factory->GetItemSources().begin(),
                                  factory->GetItemSources().end());
            replay.collections[index].dormantTargets = replay.dormant.size();
            replay.dormant.insert(replay.dormant.end(), factory->GetItemTargets().begin(),
                                  factory->GetItemTargets().end());
            replay.collections[index].dormantEnd = replay.dormant.size();
        }
        // Items that hold nothing a replay reaches are passed by, however many they are.
        const bool takePart = factory != nullptr && factory->ItemsMayTakePart();
        const auto gather = [&replay, self, index](ISkinCollectionItem* item, bool kept) {
            CSkinModel* model = item != nullptr ? item->GetItemModel() : nullptr;
            if (model == nullptr)
                return;
            const bool writes = model->WritesOfItsOwn();
            if (!writes && model->m_askedValues.empty())
                return;
            replay.collections[index].itemsWrite = replay.collections[index].itemsWrite || writes;
            const size_t at = replay.models.size();
            model->GatherForReplay(replay, static_cast<long>(self), static_cast<long>(index));
            replay.models[at].kept = kept;
        };
        for (int i = 0; takePart && i < factory->GetCount(); ++i)
            gather(factory->GetItem(i), false);
        // The items that the change before the replay let go are kept parked for it: the turn that asks
        // for them again wakes them, and what they wrote beyond them was put back, so that they write as
        // the build has its items write, as those the replay lets go itself do.
        for (int i = 0; takePart && i < factory->GetParkedCount(); ++i)
            gather(factory->GetParkedItem(i), true);
    };
    for (CSkinCollection* collection : m_buildCounts)
    {
        replay.countObjects.insert(collection->GetCountObject());
        replay.collections.push_back({collection, dynamic_cast<const void*>(collection), collection->GetCountObject(),
                                      collection, 0, 0, self, {}});
        gatherItems(*collection, replay.collections.size() - 1);
    }
    for (CSkinCollectionBase* collection : m_forEaches)
    {
        replay.countObjects.insert(collection->GetCountObject());
        SReplay::SCollection gathered{collection, dynamic_cast<const void*>(collection), collection->GetCountObject(),
                                      nullptr, replay.sources.size(), 0, self, {}};
        if (const auto* forEach = dynamic_cast<const CForEachSkinCollection*>(collection))
            forEach->ListSources(replay.sources);
        gathered.sourcesEnd = replay.sources.size();
        replay.collections.push_back(std::move(gathered));
        gatherItems(*collection, replay.collections.size() - 1);
    }
}

void CSkinModel::ListOwnValues(std::unordered_set<const void*>& values) const
{
    std::unique_ptr<Containers::IConstIterator<Runtime::IDynamicObject>> entries(m_objects.GetConstIterator());
    if (entries == nullptr)
        return;
    for (entries->MoveToFirst(); !entries->IsAtEnd(); entries->MoveToNext())
    {
        const void* member = entries->GetItem().GetMember(Runtime::MemberNames::kValueChangedEventProvider);
        if (member != nullptr)
            values.insert(dynamic_cast<const void*>(static_cast<const Core::IValueChangedEventProvider*>(member)));
    }
}

void CSkinModel::ReplayReached(std::unordered_set<const void*> reached, bool everyOwnLink,
                               std::unordered_set<const void*> asBuilt)
{
    if (std::unique_ptr<SReplay> replay = PlanReplay(std::move(reached), everyOwnLink, std::move(asBuilt)))
        RunReplay(*replay);
}

std::unique_ptr<CSkinModel::SReplay> CSkinModel::PlanReplay(std::unordered_set<const void*> reached,
                                                            bool everyOwnLink, std::unordered_set<const void*> asBuilt)
{
    auto replay = std::make_unique<SReplay>();
    replay->everyOwnLink = everyOwnLink;
    replay->asBuilt = std::move(asBuilt);
    replay->reached = std::move(reached);
    GatherForReplay(*replay, -1, -1);
    replay->Close();
    if (everyOwnLink || !replay->reachedCollections.empty())
        return replay;
    // What reached no collection's count ends where the build ends already, unless it reached a value
    // that other writers write too: the build writes it in their order.
    std::unordered_map<const void*, int> writers;
    for (const SReplay::SLink& link : replay->links)
        for (size_t at = link.writes; at < link.end; ++at)
            ++writers[replay->ends[at]];
    for (const void* object : replay->reached)
    {
        const auto written = writers.find(object);
        if ((written != writers.end() && written->second > 1) || m_heldByItems.count(object) != 0)
            return replay;
    }
    return nullptr;
}

bool CSkinModel::AskedValuesHaveOtherWriters(const std::unordered_set<const void*>& asked) const
{
    // Only the skin's own links: what the items' links write outside them is held by them.
    const SLinkEnds ends = ListLinkEnds();
    const auto& reads = ends.reads;
    const auto& writes = ends.writes;
    const auto& writers = ends.writers;
    std::unordered_set<const void*> counts;
    for (const CSkinCollection* collection : m_buildCounts)
        counts.insert(collection->GetCountObject());
    // What the links of items read where they write beyond them: what they write there may have other
    // writers, and a collection that holds no item takes its turn.
    std::unordered_set<const void*> itemSources;
    const auto noteItemSources = [&itemSources](const CSkinCollectionBase& collection) {
        if (const ISkinCollectionItemFactory* factory = collection.GetItemFactory())
            itemSources.insert(factory->GetItemSources().begin(), factory->GetItemSources().end());
    };
    for (const CSkinCollection* collection : m_buildCounts)
        noteItemSources(*collection);
    for (const CSkinCollectionBase* collection : m_forEaches)
        noteItemSources(*collection);
    std::unordered_set<const void*> seen(asked.begin(), asked.end());
    std::vector<const void*> queue(asked.begin(), asked.end());
    while (!queue.empty())
    {
        const void* object = queue.back();
        queue.pop_back();
        const auto written = writers.find(object);
        if ((written != writers.end() && written->second > 1) || m_heldByItems.count(object) != 0 ||
            itemSources.count(object) != 0)
            return true;
        // No change changed a count: the links that wrote one wrote what it held.
        if (counts.count(object) != 0)
            continue;
        for (size_t i = 0; i < m_links.size(); ++i)
            if (std::find(reads[i].begin(), reads[i].end(), object) != reads[i].end())
                for (const void* next : writes[i])
                    if (seen.insert(next).second)
                        queue.push_back(next);
    }
    return false;
}

void CSkinModel::RunReplay(SReplay& replay)
{
    const bool everyOwnLink = replay.everyOwnLink;
    // A collection reached whose items write nothing of their own (no links, no collections, and none
    // in the items of a FOREACH over it) ends at the count its turn asks for whatever it held before:
    // it waits for its turn where it stands. One whose items write may end elsewhere from elsewhere (a
    // loop through its items' links): it lets its items go first, as the build starts without them;
    // those asked for again are woken where they stand, keeping what they hold, and what stands in them
    // is no part of the replay.
    std::unordered_set<const void*> writingItems;
    for (const SReplay::SCollection& collection : replay.collections)
        if (collection.itemsWrite)
            writingItems.insert(collection.self);
    for (const SReplay::SCollection& collection : replay.collections)
        for (size_t at = collection.sources; at < collection.sourcesEnd; ++at)
            if (writingItems.count(collection.self) != 0)
                writingItems.insert(replay.sources[at]);
    // Each model is gathered after the model above it, and after the collection it is an item of: the
    // items of a collection that lets them go are parked, and so is all that stands in them.
    // A FOREACH follows the smallest count of its sources: the items of one whose source lets its items
    // go are parked too, and woken as the source's turn asks for them again, as the build builds them.
    std::vector<bool> parked(replay.models.size(), false);
    std::vector<bool> emptied(replay.collections.size(), false);
    std::unordered_map<const void*, size_t> collectionIndex;
    for (size_t i = 0; i < replay.collections.size(); ++i)
        collectionIndex.emplace(replay.collections[i].self, i);
    const auto lets = [&](size_t i) {
        const SReplay::SCollection& collection = replay.collections[i];
        return collection.counted != nullptr && !parked[collection.model] &&
               replay.reachedCollections.count(collection.self) != 0 && writingItems.count(collection.self) != 0;
    };
    const auto follows = [&](size_t i) {
        const SReplay::SCollection& collection = replay.collections[i];
        if (collection.counted != nullptr || parked[collection.model])
            return false;
        for (size_t at = collection.sources; at < collection.sourcesEnd; ++at)
        {
            const auto source = collectionIndex.find(replay.sources[at]);
            if (source != collectionIndex.end() && lets(source->second))
                return true;
        }
        return false;
    };
    for (size_t i = 1; i < replay.models.size(); ++i)
    {
        const SReplay::SModel& model = replay.models[i];
        const auto holder = static_cast<size_t>(model.holder);
        parked[i] = model.kept || parked[static_cast<size_t>(model.parent)] || lets(holder) || follows(holder);
    }
    for (size_t i = 0; i < replay.collections.size(); ++i)
        emptied[i] = lets(i);

    const auto reaches = [&replay](size_t from, size_t to) {
        for (size_t at = from; at < to; ++at)
            if (replay.reached.count(replay.ends[at]) != 0)
                return true;
        return false;
    };
    const auto writesBeyondItsItem = [&replay](const SReplay::SLink& link, bool reachedOnly) {
        for (size_t at = link.writes; at < link.end; ++at)
            if ((!reachedOnly || replay.reached.count(replay.ends[at]) != 0) &&
                !replay.IsOwnValue(link.model, replay.ends[at]))
                return true;
        return false;
    };
    // The counts of the collections that stand in an item (at any depth) are parked with it, as it
    // stands: what its links write there is not put back.
    std::unordered_map<const void*, size_t> countModel;
    for (const SReplay::SCollection& collection : replay.collections)
        if (collection.countObject != nullptr)
            countModel.emplace(collection.countObject, collection.model);
    const auto standsIn = [&replay, &countModel](const void* object, size_t item) {
        const auto counted = countModel.find(object);
        if (counted == countModel.end())
            return replay.IsOwnValue(item, object);
        for (long model = static_cast<long>(counted->second); model >= 0;
             model = replay.models[static_cast<size_t>(model)].parent)
            if (static_cast<size_t>(model) == item)
                return true;
        return false;
    };
    const auto writesBackBeyondItsItem = [&replay, &standsIn](const SReplay::SLink& link) {
        for (size_t at = link.writes; at < link.end; ++at)
            if (replay.reached.count(replay.ends[at]) != 0 && !standsIn(replay.ends[at], link.model))
                return true;
        return false;
    };
    const auto writesAsBuilt = [&replay](const SReplay::SLink& link) {
        for (size_t at = link.writes; at < link.end; ++at)
            if (replay.asBuilt.count(replay.ends[at]) != 0)
                return true;
        return false;
    };
    // The values of an item that several of its links write: the one the build writes last is the one
    // it keeps, whichever source changed last.
    std::map<std::pair<size_t, const void*>, int> writersInModel;
    for (const SReplay::SLink& link : replay.links)
        for (size_t at = link.writes; at < link.end; ++at)
            ++writersInModel[{link.model, replay.ends[at]}];
    const auto writesASharedValue = [&replay, &writersInModel](const SReplay::SLink& link) {
        for (size_t at = link.writes; at < link.end; ++at)
            if (replay.reached.count(replay.ends[at]) != 0 && writersInModel[{link.model, replay.ends[at]}] > 1)
                return true;
        return false;
    };
    // The links the replay writes again: the skin's own that read or write what is reached (every one
    // with everyOwnLink); an item's that do so and write something besides the values the item keeps, or
    // a value of the item's that another of its links writes too.
    // Those of the items let go (by the replay, or by the change before it and kept for it) write again
    // as they are woken where they write what is reached beyond their item, or a value that goes back to
    // what the build gives it, as those the build makes do: what they wrote was put back.
    for (const SReplay::SLink& link : replay.links)
    {
        if (parked[link.model])
        {
            // Paused now, as the item is once let go: nothing the turns set off reaches it before.
            link.link->SetPaused(true);
            if (writesBackBeyondItsItem(link) || writesAsBuilt(link) || writesASharedValue(link))
                replay.models[link.model].model->RewriteOnWake(link.link);
            continue;
        }
        const bool own = replay.models[link.model].parent < 0;
        bool replayed = (own && everyOwnLink) || reaches(link.reads, link.end);
        if (replayed && !own)
            replayed = writesBeyondItsItem(link, false) || writesAsBuilt(link) || writesASharedValue(link);
        if (!replayed)
            continue;
        link.link->SetPaused(true);
        replay.models[link.model].paused.push_back(link.link);
    }
    // Each model that pauses links or holds a collection that takes its turn is visited, and so is every
    // model above it.
    for (size_t i = 0; i < replay.collections.size(); ++i)
    {
        const SReplay::SCollection& collection = replay.collections[i];
        if (collection.counted == nullptr || parked[collection.model] ||
            replay.reachedCollections.count(collection.self) == 0)
            continue;
        replay.turns.insert(collection.self);
        replay.models[collection.model].visit = true;
    }
    for (size_t i = replay.models.size(); i-- > 0;)
    {
        SReplay::SModel& model = replay.models[i];
        model.visit = model.visit || !model.paused.empty();
        if (!model.visit || model.parent < 0)
            continue;
        replay.models[static_cast<size_t>(model.parent)].visit = true;
        replay.visitedCollections.insert(replay.collections[static_cast<size_t>(model.holder)].collection);
    }
    for (size_t i = replay.collections.size(); i-- > 0;)
    {
        const SReplay::SCollection& collection = replay.collections[i];
        if (replay.turns.count(collection.self) == 0)
            continue;
        if (emptied[i])
            collection.counted->Empty();
        else
            collection.counted->AwaitTurn();
    }
    // The values reached go back to those asked for, the values items keep excepted.
    std::vector<CAskedParamValue*> restored;
    for (const auto& asked : m_askedValues)
        if (replay.reached.count(asked.second->GetObject()) != 0 &&
            replay.itemValues.count(asked.second->GetObject()) == 0 &&
            m_keptByItems.count(static_cast<const void*>(asked.first)) == 0)
            restored.push_back(asked.second.get());
    for (CAskedParamValue* asked : restored)
        asked->Restore();
    ReplayModel(replay);
}

void CSkinModel::ReplayModel(SReplay& replay)
{
    const auto index = replay.modelIndex.find(this);
    if (index == replay.modelIndex.end() || !replay.models[index->second].visit)
        return;
    // Visited once: an item woken in its slot is the same model.
    replay.models[index->second].visit = false;
    const Core::CLifeline::CWatch alive(m_lifeline);
    const auto visitItems = [&replay, &alive](CSkinCollectionBase& collection) {
        if (replay.visitedCollections.count(&collection) == 0)
            return;
        // The items write as the build has them write, within the change of their collection: the counts
        // they set go in once all of them wrote.
        const CCountChange change;
        ISkinCollectionItemFactory* factory = collection.GetItemFactory();
        // By index, against the count as it stands: what a visit sets off may change it.
        for (int i = 0; alive.IsAlive() && factory != nullptr && i < factory->GetCount(); ++i)
            if (ISkinCollectionItem* item = factory->GetItem(i))
                if (CSkinModel* model = item->GetItemModel())
                    model->ReplayModel(replay);
    };
    for (size_t i = 0; alive.IsAlive() && i < m_buildCounts.size(); ++i)
    {
        CSkinCollection& collection = *m_buildCounts[i];
        if (replay.turns.count(dynamic_cast<const void*>(&collection)) != 0)
            collection.TakeBuildCount(collection.GetAskedCount());
        if (alive.IsAlive())
            visitItems(collection);
    }
    for (size_t i = 0; alive.IsAlive() && i < m_forEaches.size(); ++i)
        visitItems(*m_forEaches[i]);
    // Resumed, a link writes its value as it does when it connects; so does one of an item woken
    // meanwhile, which resumed only where it missed a change.
    const std::vector<DataModel::IDisconnectAndPause*> paused = std::move(replay.models[index->second].paused);
    const bool item = replay.models[index->second].parent >= 0;
    for (size_t i = 0; alive.IsAlive() && i < paused.size(); ++i)
    {
        if (item)
            paused[i]->SetPaused(true);
        paused[i]->SetPaused(false);
    }
}

void CSkinModel::SettleAsBuilt()
{
    if (m_settling || (m_reached.empty() && m_asked.empty()) || CCountChange::IsUnderWay() ||
        CCountChange::CBuildSteps::AreUnderWay())
        return;
    std::unordered_set<const void*> reached;
    reached.swap(m_reached);
    std::unordered_set<const void*> asked;
    asked.swap(m_asked);
    // Values asked for anew that reached no count and no value that other writers write stand as they
    // were asked for: most do, and finding it out costs nothing of the items.
    if (reached.empty() && !AskedValuesHaveOtherWriters(asked))
        return;
    reached.insert(asked.begin(), asked.end());
    m_settling = true;
    // What is asked for now, taken before anything moves: the values the items built anew take.
    CState values;
    GetState(values);
    std::unique_ptr<SOpening> outer = std::move(m_opening);
    OpenWith(&values);
    // Found once the model stands still: what its disabling sets off is part of the replay.
    SetEnabled(false);
    ReplayInRounds(std::move(reached), false, {});
    SetEnabled(true);
    m_opening = std::move(outer);
    m_settling = false;
}

void CSkinModel::ReplayInRounds(std::unordered_set<const void*> reached, bool everyOwnLink,
                                std::unordered_set<const void*> asBuilt)
{
    const bool replaying = std::exchange(m_replaying, true);
    // Where the last two rounds left the model, the latest first.
    SStandings last[2];
    for (int round = 0; round < kMaxReplayRounds && (round == 0 || !reached.empty()); ++round)
    {
        {
            // The build's steps replayed: what they set is the build's own, not asked for. The items it
            // parks and does not ask for again go as it ends.
            const CCountChange::CBuildSteps steps(true);
            ReplayReached(std::move(reached), everyOwnLink && round == 0, std::move(asBuilt));
        }
        // What the items that the replay built or woke, then let go, wrote goes back in the next round,
        // as what the items that a change lets go wrote does in the replay that follows the change.
        reached.clear();
        reached.swap(m_reachedInReplay);
        asBuilt.clear();
        if (reached.empty())
            break;
        // A round that ends where one of the two before it ended, with the same to put back, starts what
        // was done already: from there the rounds go on as they went.
        SStandings now;
        now.reached = reached;
        NoteStandings(now);
        if ((round >= 1 && now == last[0]) || (round >= 2 && now == last[1]))
            break;
        last[1] = std::move(last[0]);
        last[0] = std::move(now);
    }
    m_reachedInReplay.clear();
    m_replaying = replaying;
}

void CSkinModel::NoteStandings(SStandings& standings)
{
    NoteCounts(standings.counts);
    standings.values.reserve(m_askedValues.size());
    for (const auto& asked : m_askedValues)
        standings.values.emplace_back(static_cast<const void*>(asked.first), asked.first->GetValue());
    std::sort(standings.values.begin(), standings.values.end());
}

void CSkinModel::NoteCounts(std::vector<int>& counts)
{
    for (const CSkinCollection* collection : m_buildCounts)
        counts.push_back(collection->GetCount());
    for (const CSkinCollectionBase* collection : m_forEaches)
        counts.push_back(collection->GetCount());
    ForEachItemModel([&counts](CSkinModel& item) { item.NoteCounts(counts); });
}
} // namespace Orvak::SkinEngine
