#include "Orvak/Containers/CNamedAttributes.h"
#include "Orvak/Core/ICommand.h"
#include "Orvak/DataModel/CLinkWrite.h"
#include "Orvak/Serialization/CMemDataObject.h"
#include "Orvak/SkinEngine/Model/CForEachSkinCollection.h"
#include "Orvak/SkinEngine/Model/CModelBudget.h"
#include "Orvak/SkinEngine/Model/CSkinCollection.h"
#include "Orvak/SkinEngine/Model/CSkinModel.h"
#include "Orvak/SkinEngine/Model/CSkinModelFactory.h"
#include "Orvak/SkinEngine/Model/FindDictionaryObject.h"
#include "Orvak/SkinEngine/Model/ISkinCollectionItemFactory.h"
#include "Orvak/SkinEngine/Parser/CSkinParser.h"
#include "Orvak/System/CTimerSerializer.h"

#include "SkinEngine/Model/SkinModelTestSupport.h"
#include "SkinEngine/Parser/SkinParserTestSupport.h"
#include "Support/FakeTimerProvider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using Orvak::SkinEngine::CForEachSkinCollection;
using Orvak::SkinEngine::CParamObject;
using Orvak::SkinEngine::CSkinCollection;
using Orvak::SkinEngine::CSkinModel;
using Orvak::SkinEngine::CSkinModelFactory;
using Orvak::SkinEngine::FindDictionaryObject;
using Journal = std::vector<std::string>;

namespace
{
class CJournalItem : public Orvak::SkinEngine::ISkinCollectionItem
{
public:
    CJournalItem(int index, Journal& journal) : m_index(index), m_journal(journal) {}
    void Disconnect() override { m_journal.push_back("disconnect " + std::to_string(m_index)); }

private:
    int m_index;
    Journal& m_journal;
};

// Records every call, with the attributes each item receives.
class CJournalFactory : public Orvak::SkinEngine::ISkinCollectionItemFactory
{
public:
    CJournalFactory(Journal& journal, std::vector<std::string> names) : m_journal(journal), m_names(std::move(names)) {}
    [[nodiscard]] int GetCount() const override { return static_cast<int>(m_items.size()); }
    void PrepareResize(int delta) override
    {
        m_journal.push_back("prepare " + std::to_string(delta));
        if (delta > 0)
            m_items.resize(m_items.size() + delta);
    }
    void CreateItem(int index, const Orvak::Containers::IConstNamedAttributes& attributes) override
    {
        std::string entry = "create " + std::to_string(index);
        for (const std::string& name : m_names)
            if (const char* value = attributes.GetValue(name.c_str()))
                entry += " " + name + "=" + value;
        m_journal.push_back(entry);
        if (whileBuilding)
        {
            m_building = index;
            whileBuilding(index);
            m_building = -1;
        }
        // A count lowered meanwhile, from inside the change, took the slot away.
        if (index >= GetCount())
            return;
        if (index >= roomFor)
            m_refusal = "no room";
        else
            m_items[index] = std::make_unique<CJournalItem>(index, m_journal);
        if (onCreate)
            onCreate(index);
    }
    // The item after one being built does not know where it starts yet.
    [[nodiscard]] bool CanCreateItem(int index) const override { return m_building < 0 || index != m_building + 1; }
    std::string TakeRefusal() override { return std::exchange(m_refusal, {}); }
    void DeleteItem(int index) override
    {
        m_journal.push_back("delete " + std::to_string(index));
        m_items[index].reset();
        if (onDelete)
            onDelete(index);
    }
    Orvak::SkinEngine::ISkinCollectionItem* GetItem(int index) override { return m_items[index].get(); }
    void CompleteResize(int delta) override
    {
        m_journal.push_back("complete " + std::to_string(delta));
        if (delta < 0)
            m_items.resize(m_items.size() + delta);
    }

    Orvak::System::ITimerProvider* GetPacingTimer(int& periodMs) override
    {
        periodMs = kPacingMs;
        return pacing;
    }

    // Items from this index on are left out.
    int roomFor = INT_MAX;
    // The items are shown, paced on this timer.
    Orvak::System::ITimerProvider* pacing = nullptr;
    static constexpr int kPacingMs = 50;
    // What an item does while it is built, once built and once deleted (a link of its own that writes
    // the count, say).
    std::function<void(int index)> whileBuilding;
    std::function<void(int index)> onCreate;
    std::function<void(int index)> onDelete;

private:
    Journal& m_journal;
    std::vector<std::string> m_names;
    std::vector<std::unique_ptr<CJournalItem>> m_items;
    std::string m_refusal;
    int m_building = -1;
};

// Journals the collection's two events.
class CEventJournal
{
public:
    CEventJournal(Orvak::DataModel::IConstCollection& collection, Journal& journal)
        : m_collection(collection), m_journal(journal)
    {
        collection.GetCountChangingEventProvider().AddListener(m_changing);
        collection.GetCountChangedEventProvider().AddListener(m_changed);
    }
    ~CEventJournal()
    {
        m_collection.GetCountChangingEventProvider().RemoveListener(m_changing);
        m_collection.GetCountChangedEventProvider().RemoveListener(m_changed);
    }

private:
    void OnChanging(int count) { m_journal.push_back("changing " + std::to_string(count)); }
    void OnChanged() { m_journal.push_back("changed " + std::to_string(m_collection.GetCount())); }

    Orvak::DataModel::IConstCollection& m_collection;
    Journal& m_journal;
    Orvak::Core::TArgCommand<CEventJournal, int> m_changing{this, &CEventJournal::OnChanging};
    Orvak::Core::TCommand<CEventJournal> m_changed{this, &CEventJournal::OnChanged};
};
} // namespace

TEST(CSkinCollection, CountChangesBuildAndRemoveItemsInOrder)
{
    Journal journal;
    {
        CSkinCollection knobs("knobs");
        knobs.SetItemName("voice");
        knobs.SetItemFactory(new CJournalFactory(journal, {"voice", "item_id"}));
        CEventJournal events(knobs, journal);
        knobs.SetCount(2);
        journal.clear();
        // The same count builds and removes nothing, and tells no one.
        knobs.SetCount(2);
        EXPECT_EQ(journal, Journal{});
        journal.clear();

        knobs.SetCount(5);
        EXPECT_EQ(journal, (Journal{"changing 5", "prepare 3", "create 2 voice=knobs[2]", "create 3 voice=knobs[3]",
                                    "create 4 voice=knobs[4]", "complete 3", "changed 5"}));
        journal.clear();
        knobs.SetCount(3);
        EXPECT_EQ(journal, (Journal{"changing 3", "prepare -2", "disconnect 3", "disconnect 4", "delete 3", "delete 4",
                                    "complete -2", "changed 3"}));
        journal.clear();
    }
    // Destroyed with items: both events, with 0 (the journal of events has gone; the factory's stays).
    EXPECT_EQ(journal.front(), "prepare -3");
}

TEST(CSkinCollection, HostileCountsAreBounded)
{
    Journal journal;
    CSkinCollection collection("c");
    collection.SetItemFactory(new CJournalFactory(journal, {}));
    collection.SetCount(-5);
    EXPECT_EQ(collection.GetCount(), 0);
    EXPECT_TRUE(journal.empty());
    collection.SetCount(2147483647);
    EXPECT_EQ(collection.GetCount(), CSkinCollection::kMaxCount);
}

TEST(CSkinCollection, CollectionsSharingABudgetHoldABoundedNumberOfItems)
{
    // Collections nested in items multiply their counts: a model of two nested full collections would
    // otherwise build kMaxCount * kMaxCount items.
    using Orvak::SkinEngine::CModelBudget;
    using Orvak::SkinEngine::CSkinCollectionBase;
    Journal journal;
    const auto budget = std::make_shared<CModelBudget>();
    std::vector<std::unique_ptr<CSkinCollection>> full;
    for (int i = 0; i < 8 && budget->GetItemCount() < CSkinCollectionBase::kMaxLiveItems; ++i)
    {
        full.push_back(std::make_unique<CSkinCollection>("full"));
        full.back()->ShareItemBudget(budget);
        full.back()->SetItemFactory(new CJournalFactory(journal, {}));
        full.back()->SetCount(CSkinCollection::kMaxCount);
    }
    EXPECT_EQ(budget->GetItemCount(), CSkinCollectionBase::kMaxLiveItems);
    EXPECT_TRUE(budget->TakeCutMessages().empty()) << "every count so far fitted";

    CSkinCollection last("last");
    last.SetItemFactory(new CJournalFactory(journal, {}));
    last.SetCount(3);
    EXPECT_EQ(last.GetCount(), 3) << "a collection of another budget is not starved";
    last.ShareItemBudget(budget);
    EXPECT_EQ(budget->GetItemCount(), CSkinCollectionBase::kMaxLiveItems + 3) << "its items move along";
    last.SetCount(0);
    last.SetCount(3);
    EXPECT_EQ(last.GetCount(), 0);
    full.back()->SetCount(full.back()->GetCount() - 2);
    last.SetCount(3);
    EXPECT_EQ(last.GetCount(), 2) << "as many as fit";
    // Told once, as it holds now: the cut to 0 before it no longer holds.
    EXPECT_EQ(budget->TakeCutMessages(),
              (std::vector<std::string>{"Collection \"last\" asks for 3 items, beyond the items a model's "
                                        "collections may hold: it holds 2."}));
    full.clear();
    EXPECT_EQ(budget->GetItemCount(), 2);
}

// A factory that leaves an item out, as it would pass what the skin may make, holds the collection at the
// items before it: the count, the slots and the budget's items agree, the cut is recorded in the factory's
// words, and the count-changed event tells the count held.
TEST(CSkinCollection, AnItemLeftOutHoldsTheCountAtTheItemsBeforeIt)
{
    Journal journal;
    CSkinCollection collection("c");
    auto* factory = new CJournalFactory(journal, {});
    factory->roomFor = 3;
    collection.SetItemFactory(factory);
    CEventJournal events(collection, journal);
    collection.SetCount(1);
    journal.clear();
    collection.SetCount(6);
    EXPECT_EQ(journal, (Journal{"changing 6", "prepare 5", "create 1", "create 2", "create 3", "complete 2",
                                "prepare -3", "complete -3", "changed 3"}));
    EXPECT_EQ(collection.GetCount(), 3);
    EXPECT_EQ(factory->GetCount(), 3);
    EXPECT_EQ(collection.GetItemBudget().GetItemCount(), 3);
    EXPECT_EQ(collection.GetItemBudget().TakeCutMessages(),
              (std::vector<std::string>{"Collection \"c\" holds 3 items, as many as fit: no room."}));

    // Asked again, it tries again; lowered, it goes down as any count does.
    factory->roomFor = 4;
    collection.SetCount(6);
    EXPECT_EQ(collection.GetCount(), 4);
    collection.SetCount(2);
    EXPECT_EQ(collection.GetCount(), 2);
    EXPECT_EQ(factory->GetCount(), 2);
    EXPECT_EQ(collection.GetItemBudget().GetItemCount(), 2);
}

TEST(CSkinCollection, ReplacingTheFactoryDropsItsItemsFromTheBudget)
{
    Journal journal;
    CSkinCollection collection("swap");
    collection.SetItemFactory(new CJournalFactory(journal, {}));
    collection.SetCount(3);
    collection.SetItemFactory(new CJournalFactory(journal, {}));
    EXPECT_EQ(collection.GetItemFactory()->GetCount(), 3) << "the new factory builds the count";
    EXPECT_EQ(collection.GetItemBudget().GetItemCount(), 3);
    collection.SetItemFactory(nullptr);
    EXPECT_EQ(collection.GetItemBudget().GetItemCount(), 0);
}

namespace
{
// A collection whose items are shown: its factory paces it on timers that the test runs by hand, a
// refresh a tick. An item's link that writes the collection's count is a feed: each item, once built,
// asks for the count the feed makes of the collection's count.
struct SShownCollection
{
    explicit SShownCollection(bool shown = true)
    {
        collection->SetItemFactory(factory);
        if (shown)
            factory->pacing = &timers;
    }
    void Feed(std::function<int(int)> feed)
    {
        factory->onCreate = [this, feed = std::move(feed)](int) { collection->SetCount(feed(collection->GetCount())); };
    }
    void Refresh() { provider.Tick(); }
    // Whether any refresh of the collection is still registered, on the serializer or under it.
    [[nodiscard]] bool Paces() const { return timers.GetTimersCount() != 0 || provider.Holds(&timers); }

    Journal journal;
    OrvakTest::CFakeTimerProvider provider;
    Orvak::System::CTimerSerializer timers{&provider};
    CJournalFactory* factory = new CJournalFactory(journal, {});
    std::unique_ptr<CSkinCollection> collection = std::make_unique<CSkinCollection>("c");
};

int OneMoreUpTo12(int count)
{
    return std::min(count + 1, 12);
}
} // namespace

// A count that a shown collection's own items set again while its change builds them (a loop of links
// through the items) goes in with that change, nested in it, as it does while the skin builds; the
// change starts one refresh, which ends when a refresh comes without a change. Each entry of a refresh
// calls the collection: one registered twice and removed once would outlive it.
TEST(CSkinCollection, ACountItsItemsSetAgainGoesInWithTheChangeThatBuildsThemAndStartsOneRefresh)
{
    SShownCollection shown;
    shown.Feed(OneMoreUpTo12);
    shown.collection->SetCount(1);
    EXPECT_EQ(shown.collection->GetCount(), 12);
    EXPECT_EQ(shown.timers.GetTimersCount(), 1);
    shown.Refresh();
    EXPECT_FALSE(shown.Paces());

    shown.collection->SetCount(15);
    EXPECT_EQ(shown.collection->GetCount(), 12) << "the items ask for 12 again as they come";
    EXPECT_FALSE(shown.Paces()) << "a change its items undid changed nothing";
    shown.collection->SetCount(4);
    EXPECT_EQ(shown.collection->GetCount(), 4);
    EXPECT_EQ(shown.timers.GetTimersCount(), 1);
}

// A count held for the refresh comes to rest at the refresh where it comes to rest when it goes in at
// once, as while the skin builds: what its items ask for goes in with it, and the next refreshes change
// nothing, rather than one item more a refresh for as long as the items are shown.
TEST(CSkinCollection, ACountHeldForTheRefreshComesToRestWhereTheBuildBringsIt)
{
    const struct
    {
        const char* feed;
        std::function<int(int)> function;
    } feeds[] = {
        {"one more, up to 12", OneMoreUpTo12},
        {"twice as many, up to 40", [](int count) { return std::min(2 * count, 40); }},
        {"one more while below 5", [](int count) { return count < 5 ? count + 1 : count; }},
    };
    for (const auto& feed : feeds)
    {
        SCOPED_TRACE(feed.feed);
        SShownCollection built(false);
        built.Feed(feed.function);
        built.collection->SetCount(3);

        SShownCollection shown;
        shown.collection->SetCount(2);
        shown.Feed(feed.function);
        shown.collection->SetCount(3);
        EXPECT_EQ(shown.collection->GetCount(), 2) << "held for the refresh";
        shown.Refresh();
        EXPECT_EQ(shown.collection->GetCount(), built.collection->GetCount());
        for (int refresh = 0; refresh < 5; ++refresh)
            shown.Refresh();
        EXPECT_EQ(shown.collection->GetCount(), built.collection->GetCount());
        EXPECT_FALSE(shown.Paces());
    }
}

// Whatever the collection was doing when it goes, no refresh of it stays registered: pacing a change,
// one its items fed, holding a count, or with items that ask for a count as they go.
TEST(CSkinCollection, NoRefreshOutlivesTheCollection)
{
    const struct
    {
        const char* when;
        std::function<void(SShownCollection&)> before;
    } cases[] = {
        {"pacing a change", [](SShownCollection& shown) { shown.collection->SetCount(2); }},
        {"pacing a change its items fed",
         [](SShownCollection& shown) {
             shown.Feed(OneMoreUpTo12);
             shown.collection->SetCount(1);
         }},
        {"holding a count",
         [](SShownCollection& shown) {
             shown.collection->SetCount(2);
             shown.collection->SetCount(5);
         }},
        {"with items that ask for a count as they go",
         [](SShownCollection& shown) {
             CSkinCollection* collection = shown.collection.get();
             shown.collection->SetCount(2);
             shown.Refresh();
             shown.factory->onDelete = [collection](int) { collection->SetCount(5); };
         }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.when);
        SShownCollection shown;
        c.before(shown);
        shown.collection.reset();
        EXPECT_FALSE(shown.Paces());
    }
}

// Items are built in their order, each once, whatever a change nested in their building asks for: a count
// that an item asks for once built goes in at once, nested, from the next item on; one it asks for while
// it is built, before it knows where it ends, goes in with the change under way once it stands. The
// count, the slots and the budget's items agree at the end, as do those of a count a nested change lowers.
TEST(CSkinCollection, ItemsAreBuiltInTheirOrderWhateverAChangeNestedInTheirBuildingAsks)
{
    const struct
    {
        const char* when;
        bool whileBuilding;
        std::function<int(int)> feed;
        int expected;
    } cases[] = {
        {"once built, one more", false, OneMoreUpTo12, 12},
        {"while built, one more", true, OneMoreUpTo12, 12},
        {"once built, down to 4 past 6", false, [](int count) { return count > 6 ? 4 : count + 1; }, 4},
        {"while built, down to 4 past 6", true, [](int count) { return count > 6 ? 4 : count + 1; }, 4},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.when);
        SShownCollection shown(false);
        CSkinCollection* collection = shown.collection.get();
        const auto feed = [collection, f = c.feed](int) { collection->SetCount(f(collection->GetCount())); };
        if (c.whileBuilding)
            shown.factory->whileBuilding = feed;
        else
            shown.factory->onCreate = feed;
        collection->SetCount(2);
        Journal creates;
        for (const std::string& entry : shown.journal)
            if (entry.rfind("create ", 0) == 0)
                creates.push_back(entry);
        Journal inOrder;
        for (int index = 0; index < static_cast<int>(creates.size()); ++index)
            inOrder.push_back("create " + std::to_string(index));
        EXPECT_EQ(creates, inOrder);
        EXPECT_EQ(collection->GetCount(), c.expected);
        EXPECT_EQ(shown.factory->GetCount(), c.expected);
        EXPECT_EQ(collection->GetItemBudget().GetItemCount(), c.expected);
        for (int index = 0; index < c.expected; ++index)
            EXPECT_NE(shown.factory->GetItem(index), nullptr) << index;
    }
}

namespace
{
// A link from one collection's count to another's: once the source's items match its count, the target
// is asked for one more.
class COneMoreLink : public Orvak::Core::ICommand
{
public:
    COneMoreLink(CSkinCollection& source, CSkinCollection& target) : m_source(source), m_target(target)
    {
        m_source.GetCountChangedEventProvider().AddListener(*this);
    }
    ~COneMoreLink() override { m_source.GetCountChangedEventProvider().RemoveListener(*this); }
    COneMoreLink(const COneMoreLink&) = delete;
    COneMoreLink& operator=(const COneMoreLink&) = delete;
    // A link's write, as a skin's link marks it.
    void Execute() override
    {
        const Orvak::DataModel::CLinkWrite write(this);
        m_target.SetCount(m_source.GetCount() + 1);
    }

private:
    CSkinCollection& m_source;
    CSkinCollection& m_target;
};
} // namespace

// Shown collections whose counts feed each other: a count set from within the change of another goes in
// with that change, once it is over, so that the loop comes to rest within the change that set it off,
// as while the skin builds, rather than one step a refresh; one held for the refresh no longer goes in
// once a later count went in that way. Each collection the change changed paces its next change, and stops
// when a refresh comes without one.
TEST(CSkinCollection, ACountSetFromWithinAnotherCollectionsChangeGoesInWithIt)
{
    SShownCollection first;
    SShownCollection second;
    CSkinCollection& one = *first.collection;
    CSkinCollection& two = *second.collection;
    {
        COneMoreLink forth(one, two);
        COneMoreLink back(two, one);
        one.SetCount(1);
        // 1 sets 2, which sets 3 within the first change: the link whose write set it off writes no more.
        EXPECT_EQ(one.GetCount(), 3);
        EXPECT_EQ(two.GetCount(), 2);
        for (int refresh = 0; refresh < 4; ++refresh)
        {
            first.Refresh();
            second.Refresh();
        }
        EXPECT_EQ(one.GetCount(), 3);
        EXPECT_EQ(two.GetCount(), 2);
        EXPECT_FALSE(first.Paces());
        EXPECT_FALSE(second.Paces());

        two.SetCount(7);
        EXPECT_EQ(two.GetCount(), 9);
        EXPECT_EQ(one.GetCount(), 8);
        one.SetCount(4);
        two.SetCount(12);
        EXPECT_EQ(two.GetCount(), 9) << "held for the refresh";
        first.Refresh();
        EXPECT_EQ(one.GetCount(), 6);
        EXPECT_EQ(two.GetCount(), 5) << "set from within the change of the first";
        second.Refresh();
        EXPECT_EQ(two.GetCount(), 5) << "what it held went before";
        EXPECT_EQ(one.GetCount(), 6);
    }
    for (int refresh = 0; refresh < 2; ++refresh)
    {
        first.Refresh();
        second.Refresh();
    }
    EXPECT_FALSE(first.Paces());
    EXPECT_FALSE(second.Paces());
}

// Collections whose items set each other's count as they come, one more than the count of their own, with
// no bound but a collection's: the loop goes round, a change of each at a time, until the bound stops it,
// within the change that set it off. Each round runs once the one before it is over, not inside it, so
// that no item is built inside the building of another, however many rounds the loop takes.
TEST(CSkinCollection, ItemsThatRaiseEachOthersCountGoRoundToTheBound)
{
    SShownCollection first(false);
    SShownCollection second(false);
    CSkinCollection& one = *first.collection;
    CSkinCollection& two = *second.collection;
    int building = 0;
    int deepest = 0;
    const auto raise = [&](CSkinCollection& source, CSkinCollection& target) {
        return [&building, &deepest, &source, &target](int) {
            deepest = std::max(deepest, ++building);
            target.SetCount(source.GetCount() + 1);
            --building;
        };
    };
    first.factory->onCreate = raise(one, two);
    second.factory->onCreate = raise(two, one);
    one.SetCount(1);
    EXPECT_EQ(one.GetCount(), CSkinCollection::kMaxCount);
    EXPECT_EQ(two.GetCount(), CSkinCollection::kMaxCount);
    EXPECT_EQ(deepest, 1) << "an item was built inside the building of another";
}

TEST(CForEachSkinCollection, FollowsTheSmallestSource)
{
    Journal journal;
    Journal knobItems;
    Journal ledItems;
    CSkinCollection knobs("knobs");
    CSkinCollection leds("leds");
    knobs.SetCount(4);
    leds.SetCount(2);
    // Counts are told once the items match them: the sources need their factories.
    knobs.SetItemFactory(new CJournalFactory(knobItems, {}));
    leds.SetItemFactory(new CJournalFactory(ledItems, {}));
    {
        CForEachSkinCollection each("each");
        EXPECT_EQ(each.GetCount(), 0) << "no source";
        each.AddSource("knobs", knobs);
        each.AddSource("leds", leds);
        each.SetItemFactory(new CJournalFactory(journal, {"knobs_item_id", "leds_item_id"}));
        EXPECT_EQ(each.GetCount(), 2);
        EXPECT_NE(std::find(journal.begin(), journal.end(), "create 1 knobs_item_id=knobs[1] leds_item_id=leds[1]"),
                  journal.end());
        leds.SetCount(6);
        EXPECT_EQ(each.GetCount(), 4);

        // Its items let go before the source's own items go.
        journal.clear();
        knobItems.clear();
        knobs.SetCount(1);
        EXPECT_EQ(each.GetCount(), 1);
        ASSERT_GE(journal.size(), 3u);
        EXPECT_EQ(Journal(journal.begin(), journal.begin() + 3), (Journal{"disconnect 1", "disconnect 2", "disconnect 3"}));
        EXPECT_EQ(knobItems.front(), "prepare -3");
    }
}

// A source that goes to 0 and comes back within its own change (a listener heard before this collection's
// sets its count again) leaves the FOREACH no item it let go for it: the items it disconnected are built
// anew, whether or not its own listener heard of the source's last count.
TEST(CForEachSkinCollection, ItemsLetGoForASourceThatComesBackAreBuiltAnew)
{
    Journal journal;
    Journal sourceItems;
    CSkinCollection source("s");
    source.SetItemFactory(new CJournalFactory(sourceItems, {}));
    source.SetCount(3);
    struct SComesBack : Orvak::Core::ICommand
    {
        CSkinCollection* source = nullptr;
        void Execute() override
        {
            if (source->GetCount() == 0)
                source->SetCount(1);
        }
    } comesBack;
    comesBack.source = &source;
    source.GetCountChangedEventProvider().AddListener(comesBack);
    {
        CForEachSkinCollection each("each");
        each.AddSource("s", source);
        each.SetItemFactory(new CJournalFactory(journal, {}));
        journal.clear();
        source.SetCount(0);
        EXPECT_EQ(source.GetCount(), 1);
        EXPECT_EQ(each.GetCount(), 1);
        const auto last = [&journal](const std::string& entry) {
            return std::find(journal.rbegin(), journal.rend(), entry).base() - journal.begin();
        };
        ASSERT_GT(last("disconnect 0"), 0) << "let go as the source shrank";
        EXPECT_GT(last("create 0"), last("disconnect 0")) << "built anew once the source came back";
    }
    source.GetCountChangedEventProvider().RemoveListener(comesBack);
}

namespace
{
class CollectionElements : public ::testing::Test
{
protected:
    bool Load(const std::string& body, bool preParse = false)
    {
        const std::string path = folder.Write("model.xml", "<MODEL>" + body + "</MODEL>");
        CSkinModelFactory factory(&log, &parser, &model, nullptr, nullptr);
        return factory.Parse(path.c_str(), preParse);
    }
    CParamObject* Param(const char* id) { return FindDictionaryObject<CParamObject>(model.GetObjects(), id, false); }
    int CountOf(const char* id)
    {
        auto* collection = FindDictionaryObject<Orvak::DataModel::IConstCollection>(model.GetObjects(), id, false);
        return collection != nullptr ? collection->GetCount() : -1;
    }

    Orvak::SkinEngine::Testing::CTempFolder folder;
    Orvak::CoreUtilities::CMemMessageLog log;
    Orvak::SkinEngine::CSkinParser parser{&log};
    CSkinModel model{nullptr, nullptr, &log};
};
} // namespace

TEST_F(CollectionElements, CountsAreClampedAndItemsMadeOfTheContent)
{
    ASSERT_TRUE(Load(R"(
        <COLLECTION id="many" count="10" max_count="4"><PARAM id="$item_id$.gain" max="10"/></COLLECTION>
        <COLLECTION id="few" count="1" min_count="2"><PARAM id="$item_id$.gain" max="10"/></COLLECTION>
        <COLLECTION id="sized" count="12" max_count="8"/>
        <COLLECTION id="" count="2"><PARAM id="anonymous$item_id$"/></COLLECTION>)"))
        << OrvakTest::MessagesOf(log).back();
    EXPECT_EQ(CountOf("many"), 4);
    EXPECT_EQ(CountOf("few"), 2);
    EXPECT_NE(Param("many[3].gain"), nullptr);
    EXPECT_EQ(Param("many[4].gain"), nullptr);
    EXPECT_NE(Param("few[1].gain"), nullptr);
    auto* sized = Param("sized.count");
    ASSERT_NE(sized, nullptr);
    EXPECT_EQ(sized->GetInfo().GetDefault(), 8.0f);
    EXPECT_EQ(sized->GetInfo().GetMin(), 0.0f);
    EXPECT_EQ(sized->GetInfo().GetMax(), 8.0f);
    EXPECT_NE(Param(".count"), nullptr);
    EXPECT_NE(Param("anonymous[1]"), nullptr);

    // The count parameter rebuilds the items; shrinking removes their objects.
    Param("many.count")->SetValue(1.0f);
    EXPECT_EQ(CountOf("many"), 1);
    EXPECT_EQ(Param("many[1].gain"), nullptr);
    EXPECT_NE(Param("many[0].gain"), nullptr);
}

TEST_F(CollectionElements, ForEachFindsItsSourcesBeforeAnyLink)
{
    ASSERT_TRUE(Load(R"(
        <FOREACH id="each" collection_id="knobs">
            <PARAM id="$item_id$.copy" max="10"/>
            <PARAM_LINK from="$knobs_item_id$.gain" to="$item_id$.copy"/>
        </FOREACH>
        <COLLECTION id="knobs" count="3"><PARAM id="$item_id$.gain" max="10" default="5"/></COLLECTION>
        <PARAM id="total" max="100"/>
        <PARAM_MULTI_LINK from="knobs[0].gain;knobs[2].gain" to="total" mux_function="max"/>)"))
        << OrvakTest::MessagesOf(log).back();
    EXPECT_EQ(CountOf("each"), 3);
    ASSERT_NE(Param("each[2].copy"), nullptr);
    EXPECT_EQ(Param("each[2].copy")->GetValue(), 5.0f);
    EXPECT_EQ(Param("total")->GetValue(), 5.0f);
    Param("knobs[2].gain")->SetValue(7.0f);
    EXPECT_EQ(Param("each[2].copy")->GetValue(), 7.0f);
    EXPECT_EQ(Param("total")->GetValue(), 7.0f);

    log.Clear();
    model.Reset();
    EXPECT_FALSE(Load(R"(<FOREACH id="x"/>)"));
    const auto messages = OrvakTest::MessagesOf(log);
    EXPECT_NE(std::find(messages.begin(), messages.end(),
                        "0:Cannot create \"foreach\" collection, collection_id field is empty."),
              messages.end());
}

TEST_F(CollectionElements, PersistentItemsAreRestoredWithTheirCount)
{
    ASSERT_TRUE(Load(R"(
        <COLLECTION id="knobs" count="1" persistent="true">
            <PARAM id="$item_id$.gain" max="10" persistent="true"/>
        </COLLECTION>)"));
    auto* knobs = FindDictionaryObject<Orvak::DataModel::ICollection>(model.GetObjects(), "knobs", false);
    ASSERT_NE(knobs, nullptr);
    knobs->SetCount(3);
    Param("knobs[2].gain")->SetValue(6.0f);
    Orvak::Serialization::CMemDataObject saved;
    ASSERT_TRUE(model.Serialize(saved));

    knobs->SetCount(1);
    EXPECT_EQ(Param("knobs[2].gain"), nullptr);
    ASSERT_TRUE(model.DeSerialize(saved));
    EXPECT_EQ(knobs->GetCount(), 3);
    ASSERT_NE(Param("knobs[2].gain"), nullptr);
    EXPECT_EQ(Param("knobs[2].gain")->GetValue(), 6.0f);
}

namespace
{
// Counts the changes of counts a model tells of.
struct SChangeCounter : Orvak::Core::ICommand
{
    int count = 0;
    void Execute() override { ++count; }
};

// The model of two collections whose counts feed each other: "n" sets the count of "a", whose count
// sets that of "b" through `there`, and back through `back`. Each item of "a" keeps a persistent
// parameter of its own.
std::string FedCountsModel(int n, const char* there, const char* back)
{
    return R"(<PARAM id="n" max="30" default=")" + std::to_string(n) + R"(" persistent="true"/>)"
           R"(<COLLECTION id="a" count="1" max_count="16"><PARAM id="$item_id$.gain" max="10" persistent="true"/>)"
           R"(</COLLECTION><COLLECTION id="b" count="3" max_count="16"/><PARAM_LINK from="n" to="a.count"/>)"
           R"(<PARAM_LINK from="a.count" to="b.count" formula=")" +
           there + R"("/><PARAM_LINK from="b.count" to="a.count" formula=")" + back + R"("/>)";
}
} // namespace

// Counts that feed each other, whether they loop back (one more each way) or rest without looping back
// (the count fed back unchanged), come to rest where the build with the same values rests them: the
// change tells of itself, and the model settled then stands where the model built with the same value
// stands and keeps what the user set in its items.
TEST_F(CollectionElements, ASettledModelStandsWhereItsBuildWithTheSameValuesStands)
{
    const struct
    {
        const char* kind;
        const char* there;
        const char* back;
    } cases[] = {
        {"one more each way", "x+1", "x+1"},
        {"at rest without looping back", "x*2", "x"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.kind);
        const auto builtWith = [&](int n) {
            CSkinModel built{nullptr, nullptr, nullptr};
            const std::string path = folder.Write("built.xml", "<MODEL>" + FedCountsModel(n, c.there, c.back) + "</MODEL>");
            CSkinModelFactory factory(&log, &parser, &built, nullptr, nullptr);
            EXPECT_TRUE(factory.Parse(path.c_str(), false));
            const auto count = [&built](const char* id) {
                return FindDictionaryObject<Orvak::DataModel::IConstCollection>(built.GetObjects(), id, false)->GetCount();
            };
            return std::make_pair(count("a"), count("b"));
        };

        CSkinModel shown{nullptr, nullptr, &log};
        shown.SetSettlesChanges(true);
        SChangeCounter loops;
        shown.GetChangeEndedEventProvider().AddListener(loops);
        const std::string path = folder.Write("shown.xml", "<MODEL>" + FedCountsModel(6, c.there, c.back) + "</MODEL>");
        {
            CSkinModelFactory factory(&log, &parser, &shown, nullptr, nullptr);
            ASSERT_TRUE(factory.Parse(path.c_str(), false));
        }
        const auto count = [&shown](const char* id) {
            return FindDictionaryObject<Orvak::DataModel::IConstCollection>(shown.GetObjects(), id, false)->GetCount();
        };
        const auto param = [&shown](const char* id) { return FindDictionaryObject<CParamObject>(shown.GetObjects(), id, false); };
        EXPECT_EQ(std::make_pair(count("a"), count("b")), builtWith(6));
        param("a[0].gain")->SetValue(7.0f);

        loops.count = 0;
        param("n")->SetValue(8.0f);
        EXPECT_GT(loops.count, 0);
        const std::pair<int, int> built = builtWith(8);

        shown.SettleAsBuilt();
        EXPECT_EQ(std::make_pair(count("a"), count("b")), built);
        EXPECT_EQ(param("n")->GetValue(), 8.0f);
        ASSERT_NE(param("a[0].gain"), nullptr);
        EXPECT_EQ(param("a[0].gain")->GetValue(), 7.0f) << "what the user set in an item";
        EXPECT_NE(param(("a[" + std::to_string(count("a") - 1) + "].gain").c_str()), nullptr);
        shown.GetChangeEndedEventProvider().RemoveListener(loops);
    }
}

// A count linked to another collection's count follows it as its link says. Each change is told, and the
// settle that follows, which finds the model where its build with the same value stands, keeps every item
// as it stands: it builds none anew.
TEST_F(CollectionElements, ASettleWhereTheBuildEndsAlreadyKeepsEveryItem)
{
    for (const char* formula : {"x*0+1", "x+1"})
    {
        SCOPED_TRACE(formula);
        CSkinModel shown{nullptr, nullptr, &log};
        shown.SetSettlesChanges(true);
        SChangeCounter changes;
        shown.GetChangeEndedEventProvider().AddListener(changes);
        const std::string path = folder.Write(
            "linked.xml", std::string(R"(<MODEL><PARAM id="n" max="100" persistent="true"/>)"
                                      R"(<COLLECTION id="a" count="0"><PARAM id="$item_id$.x"/></COLLECTION>)"
                                      R"(<COLLECTION id="b" count="1"><PARAM id="$item_id$.x"/></COLLECTION>)"
                                      R"(<PARAM_LINK from="a.count" to="b.count" formula=")") +
                              formula + R"("/><PARAM_LINK from="n" to="a.count"/></MODEL>)");
        {
            CSkinModelFactory factory(&log, &parser, &shown, nullptr, nullptr);
            ASSERT_TRUE(factory.Parse(path.c_str(), false));
        }
        const auto count = [&shown](const char* id) {
            return FindDictionaryObject<Orvak::DataModel::IConstCollection>(shown.GetObjects(), id, false)->GetCount();
        };
        const auto param = [&shown](const char* id) { return FindDictionaryObject<CParamObject>(shown.GetObjects(), id, false); };
        auto* n = param("n");
        ASSERT_NE(n, nullptr);
        for (const int value : {12, 3, 40, 0, 7})
        {
            changes.count = 0;
            n->SetValue(static_cast<float>(value));
            EXPECT_GT(changes.count, 0);
            const int told = changes.count;
            const int linked = std::string(formula) == "x+1" ? value + 1 : 1;
            EXPECT_EQ(count("a"), value);
            EXPECT_EQ(count("b"), linked);
            CParamObject* const first = param("b[0].x");
            shown.SettleAsBuilt();
            EXPECT_EQ(count("a"), value);
            EXPECT_EQ(count("b"), linked);
            EXPECT_EQ(param("b[0].x"), first) << "the item as it stood";
            EXPECT_EQ(changes.count, told) << "the settle is no change to settle";
        }
        shown.GetChangeEndedEventProvider().RemoveListener(changes);
    }
}

// The count a persistent collection keeps in the state is the one asked for, not the one a loop of
// counts took it to since: the build that starts from it runs the loop again the same way.
TEST_F(CollectionElements, APersistentCountALoopSetIsSavedAsItWasAskedFor)
{
    ASSERT_TRUE(Load(R"(<COLLECTION id="a" count="1" max_count="16" persistent="true"><PARAM id="$item_id$.x"/></COLLECTION>)"
                     R"(<COLLECTION id="b" count="1" max_count="16"><PARAM id="$item_id$.x"/></COLLECTION>)"
                     R"(<PARAM_LINK from="a.count" to="b.count"/><PARAM_LINK from="b.count" to="a.count" formula="x+1"/>)"));
    auto* a = dynamic_cast<CSkinCollection*>(
        FindDictionaryObject<Orvak::DataModel::ICollection>(model.GetObjects(), "a", false));
    ASSERT_NE(a, nullptr);
    a->SetCount(5);
    EXPECT_EQ(a->GetCount(), 6) << "the loop took the count on";
    EXPECT_EQ(a->GetAskedCount(), 5);
    CSkinModel::CState state;
    model.GetState(state);
    ASSERT_EQ(state.GetCountStates().size(), 1U);
    EXPECT_EQ(state.GetCountStates()[0].GetValue(), 5);

    a->SetCount(2);
    EXPECT_EQ(a->GetCount(), 3);
    EXPECT_EQ(a->GetAskedCount(), 2) << "asked for again";
}

// A count restored from a state (one of a skin that allowed more or fewer items, or a damaged one)
// is brought into the range the skin gives, as any count set on the collection is.
TEST_F(CollectionElements, ACountRestoredFromAStateStaysInTheSkinsRange)
{
    ASSERT_TRUE(Load(R"(<COLLECTION id="knobs" count="2" min_count="1" max_count="4" persistent="true"/>)"));
    for (const auto& [saved, restored] : {std::pair{50, 4}, {0, 1}, {3, 3}})
    {
        SCOPED_TRACE(saved);
        CSkinModel other{nullptr, nullptr, &log};
        const std::string path = folder.Write(
            "other.xml", R"(<MODEL><COLLECTION id="knobs" persistent="true" count=")" + std::to_string(saved) + R"("/></MODEL>)");
        CSkinModelFactory factory(&log, &parser, &other, nullptr, nullptr);
        ASSERT_TRUE(factory.Parse(path.c_str(), false));
        Orvak::Serialization::CMemDataObject state;
        ASSERT_TRUE(other.Serialize(state));
        ASSERT_TRUE(model.DeSerialize(state));
        EXPECT_EQ(CountOf("knobs"), restored);
    }
    auto* knobs = FindDictionaryObject<Orvak::DataModel::ICollection>(model.GetObjects(), "knobs", false);
    ASSERT_NE(knobs, nullptr);
    knobs->SetCount(-7);
    EXPECT_EQ(knobs->GetCount(), 1);
}

TEST_F(CollectionElements, ItemsBuiltAfterTheParseStillReadTheirIncludes)
{
    // The included file defines what the item's content uses: it is read again for every item.
    folder.Write("part.xml", R"(<VARIABLE id="level" value="3"/>)");
    ASSERT_TRUE(Load(R"(<COLLECTION id="knobs" count="1">
        <INCLUDE file="part.xml"/><PARAM id="$item_id$.level" max="10" default="$level$"/>
    </COLLECTION>)"))
        << OrvakTest::MessagesOf(log).back();
    ASSERT_NE(Param("knobs[0].level"), nullptr);
    auto* knobs = FindDictionaryObject<Orvak::DataModel::ICollection>(model.GetObjects(), "knobs", false);
    knobs->SetCount(3);
    ASSERT_NE(Param("knobs[2].level"), nullptr);
    EXPECT_EQ(Param("knobs[2].level")->GetValue(), 3.0f);
}

TEST_F(CollectionElements, AnItemThatChangesItsOwnCollectionsCountIsNotLost)
{
    // Linking the first item sets the count to 0: its slot is gone before the item is stored.
    ASSERT_TRUE(Load(R"(
        <COLLECTION id="knobs" count="3">
            <PARAM id="$item_id$.v" max="10"/><PARAM_LINK from="$item_id$.v" to="knobs.count"/>
        </COLLECTION>)"))
        << OrvakTest::MessagesOf(log).back();
    EXPECT_EQ(CountOf("knobs"), 0);
    EXPECT_EQ(Param("knobs[0].v"), nullptr);
    // A count that settles above the item being built keeps it.
    ASSERT_TRUE(Load(R"(
        <COLLECTION id="rows" count="3">
            <PARAM id="$item_id$.v" max="10" default="2"/><PARAM_LINK from="$item_id$.v" to="rows.count"/>
        </COLLECTION>)"))
        << OrvakTest::MessagesOf(log).back();
    EXPECT_EQ(CountOf("rows"), 2);
    EXPECT_NE(Param("rows[1].v"), nullptr);
    model.Reset();
}

TEST(CSkinCollection, DestroyingACollectionRemovesItsItemsWithBothEvents)
{
    Journal journal;
    // The listeners outlive the collection: its destruction is what they hear.
    struct SListeners
    {
        void OnChanging(int count) { heard->push_back("changing " + std::to_string(count)); }
        void OnChanged() { heard->push_back("changed"); }
        Journal* heard;
    } listeners{&journal};
    Orvak::Core::TArgCommand<SListeners, int> changing(&listeners, &SListeners::OnChanging);
    Orvak::Core::TCommand<SListeners> changed(&listeners, &SListeners::OnChanged);
    {
        CSkinCollection collection("c");
        collection.SetItemFactory(new CJournalFactory(journal, {}));
        collection.SetCount(2);
        collection.GetCountChangingEventProvider().AddListener(changing);
        collection.GetCountChangedEventProvider().AddListener(changed);
        journal.clear();
    }
    EXPECT_EQ(journal, (Journal{"changing 0", "prepare -2", "disconnect 0", "disconnect 1", "delete 0", "delete 1",
                                "complete -2", "changed"}));
}

// A model cut short by a bound says so in the parse report, with a warning naming the bound: a
// collection's own bound or the items the model's collections may hold, nested in items or not, or the
// objects the model's files may make, at its top or in items. The load itself succeeds. (The bounds are
// shown on a budget of a few items and objects: items cost their parse.)
TEST_F(CollectionElements, ModelsPastABoundSaySoInTheParseReport)
{
    const auto messagesOf = [&](int kind) {
        std::vector<std::string> texts;
        for (int i = 0; i < log.GetEntries().GetCount(); ++i)
        {
            if (log.GetEntries()[i].kind == kind)
                texts.emplace_back(log.GetEntries()[i].text.GetString());
        }
        return texts;
    };
    const char* const nested = R"(<COLLECTION id="rows" count="ROWS">
        <COLLECTION id="$item_id$.cells" count="4" item_name="cell_id"><PARAM id="$cell_id$.v"/></COLLECTION>
    </COLLECTION>)";
    const auto rows = [&](int count) {
        std::string body = nested;
        return body.replace(body.find("ROWS"), 4, std::to_string(count));
    };
    const auto params = [](int count, const std::string& prefix) {
        std::string body;
        for (int i = 0; i < count; ++i)
            body += "<PARAM id=\"" + prefix + "p" + std::to_string(i) + "\"/>";
        return body;
    };
    const struct
    {
        const char* what;
        std::string body;
        std::vector<std::string> warnings;
        int objects;
    } cases[] = {
        // 1 + 4 x (1 + 4) objects, 4 + 16 items.
        {"within the bounds", rows(4), {}, 21},
        // Both bounds passed by one count: one cut, told as it ends.
        {"past a collection's limit", R"(<COLLECTION id="big" count="5000" max_count="100000"/>)",
         {"Collection \"big\" asks for 4096 items, beyond the items a model's collections may hold: it holds 24."},
         1},
        {"past the model's items through nesting", rows(6),
         {"Collection \"rows[4].cells\" asks for 4 items, beyond the items a model's collections may hold: "
          "it holds 2.",
          "Collection \"rows[5].cells\" asks for 4 items, beyond the items a model's collections may hold: "
          "it holds 0."},
         25},
        {"past the model's objects", params(35, ""),
         {"A model holds at most 30 objects made by its files: 5 more were left out."}, 30},
        // 1 + 7 x 4 objects fit, and one more of item 7.
        {"past the model's objects in items",
         "<COLLECTION id=\"list\" count=\"10\">" + params(4, "$item_id$.") + "</COLLECTION>",
         {"A model holds at most 30 objects made by its files: 11 more were left out."}, 30},
        // What the items' repeats produce is counted for all the items of a collection: 40,002 elements
        // an item, so that the fourth item on is left out.
        {"past what the items may produce",
         R"(<COLLECTION id="list" count="10"><PARAM id="$item_id$.first"/><REPEAT count="20000"><X/></REPEAT>
            </COLLECTION>)",
         {"The items of a collection produced more than 100000 elements (or their text) through templates and "
          "repeats: the rest of them is left out."},
         11},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        log.Clear();
        model.Reset();
        const std::string path = folder.Write("model.xml", "<MODEL>" + c.body + "</MODEL>");
        CSkinModelFactory factory(&log, &parser, &model, nullptr, nullptr);
        const auto budget = std::make_shared<Orvak::SkinEngine::CModelBudget>(24, 30);
        factory.ShareModelBudget(budget, true);
        EXPECT_TRUE(factory.Parse(path.c_str(), false));
        EXPECT_EQ(messagesOf(Orvak::Core::IMessageLog::kWarning), c.warnings);
        EXPECT_EQ(messagesOf(Orvak::Core::IMessageLog::kError), std::vector<std::string>{});
        EXPECT_EQ(budget->GetObjectCount(), c.objects);
        if (std::string(c.what) == "past the model's items through nesting")
        {
            EXPECT_EQ(CountOf("rows[3].cells"), 4);
            EXPECT_EQ(CountOf("rows[4].cells"), 2);
        }
        if (std::string(c.what) == "past the model's objects in items")
        {
            EXPECT_NE(Param("list[7].p0"), nullptr);
            EXPECT_EQ(Param("list[7].p1"), nullptr) << "the objects past the bound are not made";
        }
    }
}

// The objects of the items a collection lets go leave the model's budget with them: the collection can
// grow back to what it held, and another collection can use them.
TEST_F(CollectionElements, ItemsGiveTheirObjectsBackWhenTheyGo)
{
    const std::string path = folder.Write(
        "model.xml", R"(<MODEL><COLLECTION id="list" count="7"><PARAM id="$item_id$.a"/><PARAM id="$item_id$.b"/>
            <PARAM id="$item_id$.c"/><PARAM id="$item_id$.d"/></COLLECTION></MODEL>)");
    CSkinModelFactory factory(&log, &parser, &model, nullptr, nullptr);
    const auto budget = std::make_shared<Orvak::SkinEngine::CModelBudget>(24, 30);
    factory.ShareModelBudget(budget, true);
    ASSERT_TRUE(factory.Parse(path.c_str(), false));
    EXPECT_EQ(budget->GetObjectCount(), 29);

    auto* list = FindDictionaryObject<Orvak::DataModel::ICollection>(model.GetObjects(), "list", false);
    ASSERT_NE(list, nullptr);
    list->SetCount(2);
    EXPECT_EQ(budget->GetObjectCount(), 9);
    list->SetCount(7);
    EXPECT_EQ(budget->GetObjectCount(), 29);
    EXPECT_NE(Param("list[6].d"), nullptr) << "the items made again are whole";
    EXPECT_TRUE(budget->TakeCutMessages().empty());

    model.Reset();
    EXPECT_EQ(budget->GetObjectCount(), 1) << "only the collection of the model's own load is left";
}
