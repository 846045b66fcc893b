// Skins whose collection's count feeds itself: the count sets the skin's parameter "n" through a link
// in each item of the collection (or of a FOREACH over it), and "n" sets the count. Shown, such a skin
// changes the count at most once a refresh of its displays, while the items that a change builds set
// the count again.

#include "SkinEngine/UI/ShownSkinTestSupport.h"

#include "Orvak/Core/TCommand.h"
#include "Orvak/DataModel/ICollection.h"
#include "Orvak/DataModel/Objects/CCaptureParam.h"
#include "Orvak/SkinEngine/Model/CCountChange.h"
#include "Orvak/SkinEngine/Model/CSkinUICollectionItemFactory.h"
#include "Orvak/SkinEngine/Model/FindDictionaryObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace
{
constexpr int kRefreshMs = Orvak::SkinEngine::CSkinUICollectionItemFactory::kPacingPeriodMs;
// A loop of these skins that nothing else stops goes round within its change up to its bound: the range
// of "n" (and "m"), and the most items of a collection. Above every value the tests set, and small, so that
// each skin they build holds a few dozen items, not thousands.
constexpr int kLoopBound = 16;
const std::string kBound = std::to_string(kLoopBound);

// The collection "c" of one TEXT an item and the persistent parameter "n" (default 1) that sets its
// count; `formula` makes "n" of the count, in a link of each item of "c" or of a FOREACH over it.
std::string FeedbackSkin(const char* formula, bool throughForEach)
{
    const std::string backLink = std::string(R"(<PARAM_LINK from="c.count" to="n" formula=")") + formula + R"("/>)";
    std::string skin = R"(<SKIN width="240" height="120" layout_type="column"><PARAM id="n" min="0" max=")" + kBound +
                       R"(" default="1" persistent="true"/><COLLECTION id="c" count="1" max_count=")" + kBound + R"(">)";
    if (throughForEach)
        skin += R"(<TEXT value="x" width="10" height="10"/></COLLECTION><FOREACH collection_id="c">)" + backLink +
                R"(<TEXT value="y" width="10" height="10"/></FOREACH>)";
    else
        skin += backLink + R"(<TEXT value="x" width="10" height="10"/></COLLECTION>)";
    return skin + R"(<PARAM_LINK from="n" to="c.count"/></SKIN>)";
}

// Two collections of red pictures in a row whose counts feed each other: "n" sets the count of "c1",
// whose count sets that of "c2", one more, and back. Directly, through links between the counts, or
// through links of their items: each item of "c1" sets "m" to one more than its count, "m" sets the
// count of "c2", and each item of "c2" sets "n" to one more than its count.
std::string TwoCountsSkin(bool throughItems)
{
    const auto collection = [](const char* id, const std::string& link) {
        return std::string(R"(<COLLECTION id=")") + id + R"(" count="1" max_count=")" + kBound + R"(">)" + link +
               R"(<IMAGE image="red.png"/></COLLECTION>)";
    };
    std::string skin = R"(<SKIN layout_type="row" background_color="#FFFFFF"><PARAM id="n" min="0" max=")" + kBound +
                       R"(" default="1" persistent="true"/>)";
    if (throughItems)
        skin += R"(<PARAM id="m" min="0" max=")" + kBound + R"(" default="1"/>)" +
                collection("c1", R"(<PARAM_LINK from="c1.count" to="m" formula="x+1"/>)") +
                collection("c2", R"(<PARAM_LINK from="c2.count" to="n" formula="x+1"/>)") +
                R"(<PARAM_LINK from="m" to="c2.count"/>)";
    else
        skin += collection("c1", "") + collection("c2", "") +
                R"(<PARAM_LINK from="c1.count" to="c2.count" formula="x+1"/>)"
                R"(<PARAM_LINK from="c2.count" to="c1.count" formula="x+1"/>)";
    return skin + R"(<PARAM_LINK from="n" to="c1.count"/></SKIN>)";
}

// A row of red pictures, one an item of the collection "c", whose items set the persistent parameter
// "n" (default 1) from the count through `formula`, and "n" sets the count.
std::string ItemsFeedbackSkin(const char* formula)
{
    return R"(<SKIN layout_type="row" background_color="#FFFFFF"><PARAM id="n" min="0" max=")" + kBound +
           R"(" default="1" persistent="true"/><COLLECTION id="c" count="1" max_count=")" + kBound +
           R"("><PARAM_LINK from="c.count" to="n" formula=")" + formula +
           R"("/><IMAGE image="red.png"/></COLLECTION><PARAM_LINK from="n" to="c.count"/></SKIN>)";
}

// A row of the collections "c" of red pictures and "c2" of blue ones (written with `c2` items), both at
// most 16, and the persistent parameter "n" (default 1) that sets the count of "c": the count of "c"
// sets that of "c2" through `there`, whose count sets that of "c" back through `back`.
std::string LinkedPairSkin(const char* there, const char* back, int c2)
{
    return std::string(R"(<SKIN layout_type="row" background_color="#FFFFFF">)"
                       R"(<PARAM id="n" min="0" max="30" default="1" persistent="true"/>)"
                       R"(<PARAM_LINK from="n" to="c.count"/><PARAM_LINK from="c.count" to="c2.count" formula=")") +
           there + R"("/><PARAM_LINK from="c2.count" to="c.count" formula=")" + back +
           R"("/><COLLECTION id="c" count="1" max_count="16"><IMAGE image="red.png"/></COLLECTION>)"
           R"(<COLLECTION id="c2" count=")" +
           std::to_string(c2) + R"(" max_count="16"><IMAGE image="blue.png"/></COLLECTION></SKIN>)";
}

// The row of `count` red pictures, written out.
std::string Reds(int count)
{
    std::string skin = R"(<SKIN layout_type="row" background_color="#FFFFFF">)";
    for (int i = 0; i < count; ++i)
        skin += R"(<IMAGE image="red.png"/>)";
    return skin + "</SKIN>";
}

class SkinCountLoops : public OrvakTest::ShownSkinTest
{
protected:
    int Count(const char* id = "c")
    {
        auto* collection = Orvak::SkinEngine::FindDictionaryObject<Orvak::DataModel::IConstCollection>(
            m_window->GetSkinData().GetModel().GetObjects(), id, false);
        return collection != nullptr ? collection->GetCount() : -1;
    }
    // The skin's value "n" set as the user sets it, then a refresh of the displays.
    void SetAndRefresh(const std::vector<int>& values)
    {
        for (const int n : values)
            Param("n").SetValue(static_cast<float>(n));
        Refresh();
    }
    // The counts of "c", "c1" and "c2" (-1 for one the skin has not), then "n".
    std::vector<float> Values()
    {
        std::vector<float> values;
        for (const char* id : {"c", "c1", "c2"})
            values.push_back(static_cast<float>(Count(id)));
        values.push_back(Param("n").GetValue());
        return values;
    }
    // A saved editor state in which "n" is `n`, as the window's document holds it.
    static std::string StateOf(int n) { return ShownSkinTest::StateOf("n", n); }
    // The state of "n" given to the window as a preset or the host gives it.
    void ApplyState(int n) { ShownSkinTest::ApplyState("n", n); }
    void Refresh(int times = 2)
    {
        for (int i = 0; i < times; ++i)
            Advance(kRefreshMs);
    }
    int Timers() { return m_window->GetTimerSerializer().GetTimersCount(); }
};
} // namespace

// Shown, a state's value ends the loop where the skin built with that state ends it, at once, also when
// a change came just before it, and the count stays there for as long as the skin is shown: no item
// more a refresh. A knob's value, set twice within a refresh, ends where the skin built with it ends it
// too. The changes leave the skin's timers as they found them.
TEST_F(SkinCountLoops, ALoopEndsWhereTheSkinBuiltWithTheSameValueEndsItAndStaysThere)
{
    const struct
    {
        const char* kind;
        std::string skin;
    } cases[] = {
        {"one more", FeedbackSkin("x+1", false)},
        {"twice as many", FeedbackSkin("x*2", false)},
        {"through a FOREACH", FeedbackSkin("x+1", true)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.kind);
        ApplyState(5);
        ASSERT_TRUE(LoadSkin(c.skin));
        const std::vector<float> built = Values();
        Refresh();
        EXPECT_EQ(Values(), built);
        const int idle = Timers();

        ApplyState(1);
        Refresh();
        ApplyState(5);
        EXPECT_EQ(Values(), built) << "at once";
        Refresh();
        EXPECT_EQ(Values(), built);

        ApplyState(1);
        ApplyState(5);
        EXPECT_EQ(Values(), built) << "at once, within the refresh of a change";
        Refresh(20);
        EXPECT_EQ(Values(), built);
        EXPECT_EQ(Timers(), idle);

        Param("n").SetValue(1.0f);
        Param("n").SetValue(5.0f);
        Refresh(2);
        EXPECT_EQ(Values(), built) << "a knob's value";
        Refresh(20);
        EXPECT_EQ(Values(), built);
        EXPECT_EQ(Timers(), idle);

        m_window->DestroySystemObject();
        EXPECT_EQ(Timers(), 0);
    }
}

// The collection goes while it paces a change, or holds one for the refresh, as another skin takes its
// place or the editor closes: no refresh of it is left to run.
TEST_F(SkinCountLoops, NoRefreshOfALoopOutlivesItsCollection)
{
    const std::string skin = FeedbackSkin("x+1", false);
    const std::string other = R"(<SKIN width="100" height="50"><TEXT value="other" width="60" height="20"/></SKIN>)";
    for (const bool held : {false, true})
    {
        SCOPED_TRACE(held ? "holding a count" : "pacing a change");
        const auto change = [this, held] {
            Refresh();
            ApplyState(5);
            if (held)
                ApplyState(9);
        };

        ASSERT_TRUE(LoadSkin(skin));
        change();
        ASSERT_TRUE(LoadSkin("other.xml", other));
        const int idle = Timers();
        Refresh(4);
        EXPECT_EQ(Timers(), idle);

        ApplyState(5);
        ASSERT_TRUE(LoadSkin(skin));
        change();
        m_window->DestroySystemObject();
        EXPECT_EQ(Timers(), 0);
        Refresh(4);
    }
}

// The items that a loop through them adds go in nested in the change that builds them, and stand in
// their order all the same, each where the one before it ends: the skin shows as many as it counts,
// where the same skin written out with them shows them, whether a value goes in as a knob's does or as
// a state's.
TEST_F(SkinCountLoops, TheItemsALoopAddsStandInTheirOrder)
{
    for (const char* formula : {"x*2", "x+1"})
        for (const bool state : {false, true})
        {
            SCOPED_TRACE(std::string(formula) + (state ? ", a state" : ", a knob"));
            ASSERT_TRUE(Show(ItemsFeedbackSkin(formula)));
            if (state)
                ApplyState(5);
            else
                Param("n").SetValue(5.0f);
            Refresh();
            const int count = Count();
            EXPECT_GT(count, 2) << "the loop adds items";
            const SShown shown = Take();
            ASSERT_TRUE(Show(Reds(count)));
            EXPECT_TRUE(shown == Take()) << count << " items";
        }
}

// Counts that feed each other, through links between them or through their items' links, come to rest
// where the skin built with the same value brings them to rest, and stay there for as long as the skin
// is shown, however it opens or what changes them (a knob's value, a state, one state after another
// within a refresh): no item more a refresh, and the skin's timers as they were. The skin shows as many
// items as they count.
TEST_F(SkinCountLoops, CountsThatFeedEachOtherStayWhereTheirBuildEndsThem)
{
    for (const bool throughItems : {false, true})
    {
        SCOPED_TRACE(throughItems ? "through their items" : "through links between them");
        const std::string skin = TwoCountsSkin(throughItems);
        std::vector<float> built[6];
        for (const int n : {1, 2, 3, 4, 5})
        {
            ASSERT_TRUE(Show(skin, StateOf(n)));
            built[n] = Values();
            EXPECT_GT(built[n][1], 1.0f);
        }
        for (const int opening : {1, 5})
        {
            SCOPED_TRACE("opened with " + std::to_string(opening));
            ApplyState(opening);
            ASSERT_TRUE(LoadSkin(skin));
            EXPECT_EQ(Values(), built[opening]);
            const int idle = Timers();
            Refresh(20);
            EXPECT_EQ(Values(), built[opening]);

            Param("n").SetValue(3.0f);
            Refresh(2);
            EXPECT_EQ(Values(), built[3]) << "a knob's value";
            Refresh(20);
            EXPECT_EQ(Values(), built[3]);

            ApplyState(2);
            EXPECT_EQ(Values(), built[2]) << "a state, at once";
            Refresh(20);
            EXPECT_EQ(Values(), built[2]);

            ApplyState(1);
            ApplyState(4);
            EXPECT_EQ(Values(), built[4]) << "a state, and another within the refresh";
            Refresh(20);
            EXPECT_EQ(Values(), built[4]);
            EXPECT_EQ(Timers(), idle);
            m_window->DestroySystemObject();
            EXPECT_EQ(Timers(), 0);
        }

        ASSERT_TRUE(Show(skin));
        Param("n").SetValue(4.0f);
        Refresh(20);
        const int count = Count("c1") + Count("c2");
        const SShown shown = Take();
        ASSERT_TRUE(Show(Reds(count)));
        EXPECT_TRUE(shown == Take()) << count << " items";
    }
}

// A state saved from a skin whose loop of counts its state set off reads back to what the skin showed,
// and is saved again as it was read: it keeps the value asked for, with which the skin's build brings
// the loop to rest where it stood, rather than the one the loop left, from which it would loop on.
// Whether the loop runs through the items of one collection or through two counts, and whether the skin
// opens with the state or takes it while shown.
TEST_F(SkinCountLoops, AStateSavedFromALoopReadsBackToWhatItShowed)
{
    const struct
    {
        const char* kind;
        std::string skin;
    } cases[] = {
        {"twice as many", ItemsFeedbackSkin("x*2")},
        {"one more", ItemsFeedbackSkin("x+1")},
        {"two counts, through their items", TwoCountsSkin(true)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.kind);
        ASSERT_TRUE(Show(c.skin, StateOf(5)));
        Refresh(20);
        const SShown shown = Take();
        const std::string saved = SavedState();
        const std::vector<float> values = Values();

        ASSERT_TRUE(Show(c.skin, saved));
        Refresh(20);
        EXPECT_EQ(Values(), values);
        EXPECT_TRUE(shown == Take()) << "the state read back shows another picture";
        EXPECT_EQ(SavedState(), saved);

        // A state the skin shown takes is saved as the skin opened with it saves it.
        ApplyState(3);
        Refresh(20);
        const std::string applied = SavedState();
        ASSERT_TRUE(Show(c.skin, StateOf(3)));
        Refresh(20);
        EXPECT_EQ(applied, SavedState());
    }
}


// Skins whose counts feed each other, taken through a history of values, a few within a refresh: they
// end where the same skin built with the last value ends, in counts and picture, and stay there. So
// they do whether the loop runs through links between the counts, through the items' links, through
// one collection's own items, whether the counts come to rest without looping back (the count fed back
// unchanged) or the last value leaves the count where a loop left it.
TEST_F(SkinCountLoops, AHistoryOfValuesEndsWhereTheSkinBuiltWithTheLastValueEndsIt)
{
    const struct
    {
        const char* kind;
        std::string skin;
    } cases[] = {
        {"two counts, one more each way", TwoCountsSkin(false)},
        {"two counts, through their items", TwoCountsSkin(true)},
        {"twice the count, through the items", ItemsFeedbackSkin("x*2")},
        {"at rest without looping back", LinkedPairSkin("x*2", "x", 3)},
        {"one less back", LinkedPairSkin("x", "x-1", 3)},
    };
    const std::vector<std::vector<int>> history = {{11, 0}, {10, 0, 9}, {8}, {7, 7}, {3}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.kind);
        struct SStep
        {
            int n;
            std::vector<float> values;
            SShown shown;
        };
        std::vector<SStep> steps;
        ASSERT_TRUE(Show(c.skin, StateOf(6)));
        for (const std::vector<int>& values : history)
        {
            SetAndRefresh(values);
            steps.push_back({values.back(), Values(), Take()});
            Refresh(10);
            EXPECT_EQ(Values(), steps.back().values) << "stays, after " << steps.back().n;
        }
        for (const SStep& step : steps)
        {
            ASSERT_TRUE(Show(c.skin, StateOf(step.n)));
            EXPECT_EQ(Values(), step.values) << "built with " << step.n;
            EXPECT_TRUE(step.shown == Take()) << "the skin built with " << step.n << " shows another picture";
        }
    }
}

// A state saved after a history of values and states (one given to the skin shown, as a host's or a
// preset's is) reads back to what the skin showed when it was saved, in counts and picture, and is
// saved again as it was read.
TEST_F(SkinCountLoops, AStateSavedAfterAHistoryReadsBackToWhatWasShown)
{
    const struct
    {
        const char* kind;
        std::string skin;
    } cases[] = {
        {"twice the count, through the items", ItemsFeedbackSkin("x*2")},
        {"two counts, through their items", TwoCountsSkin(true)},
        {"two counts, one more each way", TwoCountsSkin(false)},
        {"at rest without looping back", LinkedPairSkin("x*2", "x", 3)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.kind);
        for (const bool lastByState : {true, false})
        {
            SCOPED_TRACE(lastByState ? "the last value by a state" : "the last value by a knob");
            ASSERT_TRUE(Show(c.skin));
            SetAndRefresh({5, 9});
            ApplyState(4);
            Refresh();
            if (lastByState)
                ApplyState(2);
            else
                SetAndRefresh({2});
            Refresh();
            const std::vector<float> values = Values();
            const SShown shown = Take();
            const std::string saved = SavedState();

            ASSERT_TRUE(Show(c.skin, saved));
            Refresh(4);
            EXPECT_EQ(Values(), values);
            EXPECT_TRUE(shown == Take()) << "the state read back shows another picture";
            EXPECT_EQ(SavedState(), saved);
        }
    }
}

// A gesture under way (a knob held, which may stand in an item that settling rebuilds) keeps the skin
// as its changes leave it: the skin settles where its build with the last value ends once the gesture
// is over, and the settling is no change of the user's to record.
TEST_F(SkinCountLoops, AGestureUnderWayIsNotCutShortBySettling)
{
    // Items that set the count driving them: the knob's own link is busy as the items it sets off set
    // "n" again, so its change ends short of where the build ends it.
    std::string skin = ItemsFeedbackSkin("x*2");
    skin.insert(skin.find('>') + 1, R"(<HOLD name="h"/>)");
    // The window the test's elements (the held control) come with.
    ApplyState(3);
    ASSERT_TRUE(LoadSkin(skin));
    const std::vector<float> built = Values();
    ApplyState(1);
    ASSERT_TRUE(LoadSkin(skin));
    const int idle = Timers();
    OrvakTest::CFakeHistory history;
    m_window->SetHistoryManager(&history);
    OrvakTest::CFakeCapture& knob = m_elements.Capture("h");

    knob.Capture();
    Param("n").SetValue(2.0f);
    Refresh();
    Param("n").SetValue(3.0f);
    Refresh(4);
    EXPECT_NE(Values(), built) << "settled while the gesture holds the skin";
    knob.Release();
    EXPECT_EQ(history.records, 1);
    Refresh();
    EXPECT_EQ(Values(), built);
    EXPECT_EQ(history.records, 1) << "settling recorded as a change of the user's";
    Refresh(20);
    EXPECT_EQ(Values(), built);
    EXPECT_EQ(Timers(), idle);
    m_window->SetHistoryManager(nullptr);
}

namespace
{
// The collection "c" of blue pictures, whose count the persistent parameter "n" (0 to 20) sets, and the
// collection "d" of red ones (written with `d` items), whose count a link in each item of "c" (or in
// each item of a FOREACH over "c") sets from the count of "c" through `formula`. "d" is written after
// "c" or before it; `n` is the count of "c" and the default of "n".
std::string ItemsLinkSkin(bool forEach, bool dAfter, const char* formula, int n, int d)
{
    const std::string link = std::string(R"(<PARAM_LINK from="c.count" to="d.count" formula=")") + formula + R"("/>)";
    const std::string collectionD =
        R"(<COLLECTION id="d" count=")" + std::to_string(d) + R"(" item_name="di"><IMAGE image="red.png"/></COLLECTION>)";
    std::string skin = R"(<SKIN layout_type="row" background_color="#FFFFFF">)"
                       R"(<PARAM id="n" min="0" max="20" default=")" +
                       std::to_string(n) + R"(" persistent="true"/>)";
    if (!dAfter)
        skin += collectionD;
    skin += R"(<COLLECTION id="c" count=")" + std::to_string(n) + R"(" item_name="ci"><IMAGE image="blue.png"/>)" +
            (forEach ? "" : link) + "</COLLECTION>";
    if (forEach)
        skin += R"(<FOREACH collection_id="c" item_name="f">)" + link + "</FOREACH>";
    if (dAfter)
        skin += collectionD;
    return skin + R"(<PARAM_LINK from="n" to="c.count"/></SKIN>)";
}

// The collections "c" of red pictures and "d" of blue ones whose counts mirror each other: "n" (0 to 20)
// sets the count of "c", whose count sets that of "d" through `there`, which sets that of "c" back through
// `back`. `n` is the count of "c" and the default of "n"; "d" is written with none.
std::string MirroredCountsSkin(const char* there, const char* back, int n)
{
    return std::string(R"(<SKIN layout_type="row" background_color="#FFFFFF">)"
                       R"(<PARAM id="n" min="0" max="20" default=")") +
           std::to_string(n) + R"(" persistent="true"/><COLLECTION id="c" count=")" + std::to_string(n) +
           R"(" item_name="ci"><IMAGE image="red.png"/></COLLECTION>)"
           R"(<COLLECTION id="d" count="0" item_name="di"><IMAGE image="blue.png"/></COLLECTION>)"
           R"(<PARAM_LINK from="n" to="c.count"/><PARAM_LINK from="c.count" to="d.count" formula=")" +
           there + R"("/><PARAM_LINK from="d.count" to="c.count" formula=")" + back + R"("/></SKIN>)";
}

// ItemsFeedbackSkin written at `v`: the count of "c" and the default of "n" (0 to `max`) are both `v`.
std::string WrittenFeedbackSkin(const char* formula, int max, int v)
{
    return std::string(R"(<SKIN layout_type="row" background_color="#FFFFFF"><PARAM id="n" min="0" max=")") +
           std::to_string(max) + R"(" default=")" + std::to_string(v) + R"(" persistent="true"/>)" +
           R"(<COLLECTION id="c" count=")" + std::to_string(v) + R"("><PARAM_LINK from="c.count" to="n" formula=")" +
           formula + R"("/><IMAGE image="red.png"/></COLLECTION><PARAM_LINK from="n" to="c.count"/></SKIN>)";
}
} // namespace

// A link in the items of a collection, or of a FOREACH over it, to the count of a collection written
// after it acts once that collection exists, as it does before: the skin built at a value shows what
// the skin changed to it shows, whatever the later collection's written count, whether the link raises
// it or empties it.
TEST_F(SkinCountLoops, ALinkInItemsToALaterCollectionIsAppliedByTheBuild)
{
    const struct
    {
        const char* formula;
        int d;
        int otherD;
    } links[] = {{"x+1", 0, 4}, {"1-x", 1, 3}};
    for (const bool forEach : {false, true})
        for (const bool dAfter : {true, false})
            for (const auto& link : links)
            {
                SCOPED_TRACE(std::string(forEach ? "a FOREACH's items" : "the collection's items") +
                             (dAfter ? ", to a later collection, " : ", to an earlier collection, ") + link.formula);
                ASSERT_TRUE(Show(ItemsLinkSkin(forEach, dAfter, link.formula, 1, link.d)));
                ApplyState(3);
                Refresh();
                const std::vector<int> changed = {Count("c"), Count("d")};
                const SShown shown = Take();
                EXPECT_EQ(changed, (std::vector<int>{3, std::max(0, link.formula[0] == 'x' ? 4 : -2)}));

                for (const int d : {link.d, link.otherD})
                {
                    ASSERT_TRUE(Show(ItemsLinkSkin(forEach, dAfter, link.formula, 3, d)));
                    EXPECT_EQ((std::vector<int>{Count("c"), Count("d")}), changed) << "written with d at " << d;
                    EXPECT_TRUE(shown == Take()) << "written with d at " << d;
                }
            }
}

// Counts that mirror each other come down as they go up: a history that raises "n", then lowers it, by
// knob or by state, ends where the skin written at the last value stands, also at 0, and the state saved
// then reads back to what was shown.
TEST_F(SkinCountLoops, CountsThatMirrorEachOtherComeDownAsTheyGoUp)
{
    const struct
    {
        const char* there;
        const char* back;
    } pairs[] = {{"x", "x"}, {"x-1", "x"}, {"20-x", "20-x"}};
    for (const auto& pair : pairs)
        for (const bool byState : {true, false})
            for (const int last : {2, 0})
            {
                SCOPED_TRACE(std::string(pair.there) + "/" + pair.back + (byState ? ", by states" : ", by a knob") +
                             ", down to " + std::to_string(last));
                ASSERT_TRUE(Show(MirroredCountsSkin(pair.there, pair.back, 2)));
                for (const int n : {5, last})
                {
                    if (byState)
                        ApplyState(n);
                    else
                        Param("n").SetValue(static_cast<float>(n));
                }
                Refresh();
                const std::vector<int> counts = {Count("c"), Count("d")};
                const SShown shown = Take();
                const std::string saved = SavedState();

                ASSERT_TRUE(Show(MirroredCountsSkin(pair.there, pair.back, last)));
                EXPECT_EQ((std::vector<int>{Count("c"), Count("d")}), counts) << "the skin written at the last value";
                EXPECT_TRUE(shown == Take()) << "the skin written at the last value shows another picture";

                ASSERT_TRUE(Show(MirroredCountsSkin(pair.there, pair.back, 2), saved));
                Refresh();
                EXPECT_TRUE(shown == Take()) << "the state saved shows another picture";
            }
}

// Items that set the count driving them end, for a value set within the parameter's range by a state or
// a knob, where the skin written at that value (its count and its parameter's default) ends; the value
// set is what the state then saves.
TEST_F(SkinCountLoops, ItemsThatSetTheirCountEndWhereTheSkinWrittenAtTheValueEnds)
{
    const struct
    {
        const char* formula;
        int max;
        int start;
        std::vector<int> values;
    } cases[] = {
        {"x+1", kLoopBound, 1, {0, 2, 9}},
        {"x*2", kLoopBound, 1, {2, 5}},
        {"x-1", 20, 0, {20, 7}},
        {"1-x", 8, 1, {4, 2}},
    };
    for (const auto& c : cases)
        for (const int v : c.values)
            for (const bool byState : {true, false})
            {
                SCOPED_TRACE(std::string(c.formula) + " at " + std::to_string(v) + (byState ? ", a state" : ", a knob"));
                ASSERT_TRUE(Show(WrittenFeedbackSkin(c.formula, c.max, v)));
                const int written = Count("c");
                const SShown writtenShown = Take();

                ASSERT_TRUE(Show(WrittenFeedbackSkin(c.formula, c.max, c.start)));
                if (byState)
                    ApplyState(v);
                else
                    Param("n").SetValue(static_cast<float>(v));
                Refresh();
                EXPECT_EQ(Count("c"), written);
                EXPECT_TRUE(writtenShown == Take());
                EXPECT_NE(SavedState().find("<value>" + std::to_string(v) + "</value>"), std::string::npos)
                    << SavedState();
            }
}

namespace
{
// Values a skin is written at or set to, in turn.
using SValues = std::vector<std::pair<std::string, int>>;

// `skin` shown at `open`, then taken through `history` (values set in turn, a refresh after each), by a
// knob or by a state that holds every value so far.
struct SHistory
{
    SValues open;
    SValues history;
};

std::string Describe(const SValues& values)
{
    std::string text;
    for (const auto& [id, value] : values)
        text += (text.empty() ? "" : " ") + id + "=" + std::to_string(value);
    return text;
}

// The values of `open` after those of `history`, in the order of `open`.
SValues LastValues(const SHistory& run)
{
    SValues last = run.open;
    for (const auto& [id, value] : run.history)
        for (auto& held : last)
            if (held.first == id)
                held.second = value;
    return last;
}

class SkinCountRings : public SkinCountLoops
{
protected:
    // Takes the skin through the history, then compares it with the skin written at the last values,
    // and the state it saved, read back, with the same.
    void ExpectEndsAsWritten(const std::string& skin, const SHistory& run, const std::string& what)
    {
        const SValues last = LastValues(run);
        const SShown written = Written(skin, last);
        for (const bool byState : {false, true})
        {
            const std::string how = what + ", " + Describe(run.history) + (byState ? " by states" : " by a knob");
            ASSERT_TRUE(Show(At(skin, run.open)));
            Refresh();
            SValues held = run.open;
            for (const auto& [id, value] : run.history)
            {
                if (byState)
                {
                    for (auto& value0 : held)
                        if (value0.first == id)
                            value0.second = value;
                    ShownSkinTest::ApplyState(ShownSkinTest::StateOf(held));
                }
                else
                {
                    Param(id.c_str()).SetValue(static_cast<float>(value));
                }
                Refresh();
            }
            EXPECT_TRUE(Take() == written) << how;
            const std::string saved = SavedState();
            ASSERT_TRUE(Show(At(skin, run.open), saved));
            Refresh();
            EXPECT_TRUE(Take() == written) << how << ", read back";
        }
    }
};
} // namespace

// Two collections whose items set each other's count: "c" (blue pictures, at most 8) sets the count of
// "d" (red ones, at most 8, written at 0) from its own, each item of "d" sets the count of "c", and "n"
// sets the count of "c". However "n" moved, the skin ends as the skin written at the last value (its
// count of "c" too), as the build with that value ends it.
TEST_F(SkinCountRings, ItemsOfTwoCollectionsThatSetEachOthersCountEndAsWritten)
{
    const auto skinOf = [](const char* there, const char* back) {
        return std::string(R"(<SKIN background_color="#FFFFFF" layout_type="row"><PARAM id="n" min="0" max="8")"
                           R"( default="@n@" persistent="true"/><COLLECTION id="c" count="@n@" item_name="ci")"
                           R"( max_count="8"><IMAGE image="blue.png"/><PARAM_LINK from="c.count" to="d.count")"
                           R"( formula=")") +
               there +
               R"("/></COLLECTION><COLLECTION id="d" count="0" item_name="di" max_count="8"><IMAGE image="red.png"/>)"
               R"(<PARAM_LINK from="d.count" to="c.count" formula=")" +
               back + R"("/></COLLECTION><PARAM_LINK from="n" to="c.count"/></SKIN>)";
    };
    const std::pair<const char*, const char*> formulas[] = {{"x*2", "3"}, {"x+1", "1-x"}, {"x", "x/2"}, {"8-x", "8-x"}};
    const std::vector<SHistory> runs = {
        {{{"n", 3}}, {{"n", 0}}}, {{{"n", 3}}, {{"n", 5}, {"n", 0}}}, {{{"n", 3}}, {{"n", 2}, {"n", 7}, {"n", 1}}}};
    for (const auto& [there, back] : formulas)
        for (const SHistory& run : runs)
            ExpectEndsAsWritten(skinOf(there, back), run, std::string(there) + " beside " + back);
}

// Items that set their own collection's count from "k" and the count of "d" from theirs (6-x), "n" setting
// the count of "c" (at most 8): the second link also in the items of a FOREACH over "c", or from a
// top-level value "p"; in light widgets and native views. Lowered to 0 after "k" moved, the skin ends as
// the skin written at the last values, with the one red picture of "d" as written.
TEST_F(SkinCountRings, ItemsThatSetTheirOwnCountAndAnotherEndAsWritten)
{
    const auto skinOf = [](const std::string& skinAttributes, const std::string& inItems, const std::string& after) {
        return R"(<SKIN background_color="#FFFFFF" layout_type="row")" + skinAttributes +
               R"(><PARAM id="n" min="0" max="6" default="@n@" persistent="true"/><PARAM id="k" min="0" max="6")"
               R"( default="@k@" persistent="true"/><PARAM id="p" min="0" max="6" default="1" persistent="true"/>)"
               R"(<COLLECTION id="c" count="1" item_name="ci" max_count="8"><IMAGE image="blue.png"/>)"
               R"(<PARAM_LINK from="k" to="c.count"/>)" +
               inItems + "</COLLECTION>" + after +
               R"(<COLLECTION id="d" count="1" item_name="di"><IMAGE image="red.png"/></COLLECTION>)"
               R"(<PARAM_LINK from="n" to="c.count"/></SKIN>)";
    };
    const std::string fromCount = R"(<PARAM_LINK from="c.count" to="d.count" formula="6-x"/>)";
    const struct
    {
        const char* what;
        std::string skin;
    } shapes[] = {
        {"in the items", skinOf("", fromCount, "")},
        {"in a FOREACH's items", skinOf("", "", R"(<FOREACH collection_id="c" item_name="f">)" + fromCount + "</FOREACH>")},
        {"from a top-level value", skinOf("", R"(<PARAM_LINK from="p" to="d.count" formula="6-x"/>)", "")},
        {"in native views", skinOf(R"( light_mode="false")", fromCount, "")},
    };
    const std::vector<SHistory> runs = {{{{"n", 1}, {"k", 1}}, {{"n", 0}}},
                                        {{{"n", 1}, {"k", 1}}, {{"k", 0}, {"n", 0}}},
                                        {{{"n", 1}, {"k", 1}}, {{"k", 3}, {"n", 0}}}};
    for (const auto& shape : shapes)
        for (const SHistory& run : runs)
            ExpectEndsAsWritten(shape.skin, run, shape.what);
}

// A FOREACH over "c" whose items set the count of "c" from "k", beside "n" setting it: raised by "n" as
// "k" drops to 0, the skin ends as the skin written at those values, eight items of each.
TEST_F(SkinCountRings, AForEachWhoseItemsSetItsSourcesCountEndsAsWritten)
{
    const std::string skin =
        R"(<SKIN background_color="#FFFFFF" layout_type="row"><PARAM id="n" min="0" max="8" default="@n@")"
        R"( persistent="true"/><PARAM id="k" min="0" max="8" default="@k@" persistent="true"/><COLLECTION id="c")"
        R"( count="3" item_name="ci"><IMAGE image="blue.png"/></COLLECTION><FOREACH collection_id="c" item_name="f">)"
        R"(<IMAGE image="red.png"/><PARAM_LINK from="k" to="c.count" formula="x"/></FOREACH>)"
        R"(<PARAM_LINK from="n" to="c.count"/></SKIN>)";
    ExpectEndsAsWritten(skin, {{{"n", 3}, {"k", 1}}, {{"n", 8}, {"k", 0}}}, "a FOREACH");
    ASSERT_TRUE(Show(At(skin, {{"n", 8}, {"k", 0}})));
    EXPECT_EQ(Count("c"), 8);
}

// Rings of counts through items with no bound but the one of every collection: each item of "c" sets the
// count of "d" (one more, or the larger of it and "n"), each item of "d" that of "c" (one more). Set off
// by "n", the loop goes round to the bound a round at a time: each round runs once the one before it is
// over, so the stack stays where the change started, however many rounds it takes, and the skin ends as
// the skin written at the bound.
TEST_F(SkinCountRings, ARingOfCountsThroughItemsGoesRoundWithoutGoingDeeper)
{
    constexpr int kBound = 150;
    const auto skinOf = [](const std::string& there, const std::string& back, const std::string& counts,
                           const std::string& links) {
        return std::string(R"(<SKIN background_color="#FFFFFF" layout_type="row"><PARAM id="n" min="0" max="8")"
                           R"( default="0" persistent="true"/><COLLECTION id="c" )") +
               counts + R"( item_name="ci"><IMAGE image="blue.png"/>)" + there + R"(</COLLECTION><COLLECTION id="d" )" +
               counts + R"( item_name="di"><IMAGE image="red.png"/>)" + back + "</COLLECTION>" + links + "</SKIN>";
    };
    const std::string back = R"(<PARAM_LINK from="d.count" to="c.count" formula="x+1"/>)";
    const std::string bounded = "count=\"0\" max_count=\"" + std::to_string(kBound) + "\"";
    const std::string written = "count=\"" + std::to_string(kBound) + "\"";
    const std::pair<const char*, std::string> rings[] = {
        {"one more", R"(<PARAM_LINK from="c.count" to="d.count" formula="x+1"/>)"},
        {"the larger", R"(<PARAM_MULTI_LINK from="c.count;n" to="d.count" mux_function="max"/>)"},
    };
    for (const auto& [what, there] : rings)
    {
        SCOPED_TRACE(what);
        const SShown atTheBound = Written(skinOf("", "", written, ""), {});
        ASSERT_TRUE(Show(skinOf(there, back, bounded, R"(<PARAM_LINK from="n" to="c.count"/>)")));
        Refresh();
        auto* collection = Orvak::SkinEngine::FindDictionaryObject<Orvak::DataModel::IConstCollection>(
            m_window->GetSkinData().GetModel().GetObjects(), "c", false);
        ASSERT_NE(collection, nullptr);
        // Where the stack stands each time the count of "c" is about to change.
        struct SDepth
        {
            std::vector<uintptr_t> frames;
            void Note(int)
            {
                frames.push_back(reinterpret_cast<uintptr_t>(__builtin_frame_address(0)));
            }
        } depth;
        Orvak::Core::TArgCommand<SDepth, int> listener(&depth, &SDepth::Note);
        collection->GetCountChangingEventProvider().AddListener(listener);
        Param("n").SetValue(1.0f);
        collection->GetCountChangingEventProvider().RemoveListener(listener);
        Refresh();
        EXPECT_EQ(Count("c"), kBound);
        EXPECT_EQ(Count("d"), kBound);
        ASSERT_GT(depth.frames.size(), static_cast<size_t>(kBound / 4)) << "a round at a time";
        const auto [low, high] = std::minmax_element(depth.frames.begin(), depth.frames.end());
        EXPECT_LT(*high - *low, 64u * 1024u) << "the stack grew with the rounds";
        EXPECT_TRUE(Take() == atTheBound);
    }
}

// What the items write into values beside loops of counts: two links of each item into the value it keeps
// (the later reading the count of "c"), a connection in each item between "r" and the count of "d" beside
// a link of the item into that count, and the value an item keeps from "b" beside a ring of counts
// through the items of "c" and "d". However the values moved, the items' values, "r" and the counts end
// as the skin written at the last values ends them.
TEST_F(SkinCountRings, WhatItemsWriteBesideLoopsEndsAsWritten)
{
    const auto skinOf = [](const std::string& items, const std::string& inD) {
        return R"(<SKIN background_color="#FFFFFF" layout_type="row"><PARAM id="a" min="0" max="6" default="@a@")"
               R"( persistent="true"/><PARAM id="b" min="0" max="6" default="@b@" persistent="true"/><PARAM id="r")"
               R"( min="0" max="8" default="0" persistent="true"/><PARAM_TEXT param_id="r" content="{value}")"
               R"( value_format=".0" width="14" height="12"/><COLLECTION id="c" count="0" item_name="ci")"
               R"( max_count="6"><COLUMN><PARAM id="$ci$.s" min="0" max="8" default="2" persistent="true"/>)"
               R"(<PARAM_TEXT param_id="$ci$.s" content="{value}" value_format=".0" width="14" height="12"/>)"
               R"(</COLUMN>)" +
               items + R"(</COLLECTION><COLLECTION id="d" count="1" item_name="di" max_count="6">)" +
               R"(<IMAGE image="red.png"/>)" + inD + R"(</COLLECTION><PARAM_LINK from="a" to="c.count"/></SKIN>)";
    };
    const struct
    {
        const char* what;
        std::string skin;
    } shapes[] = {
        {"two links into an item's value",
         skinOf(R"(<PARAM_LINK from="b" to="$ci$.s" formula="x*2"/><PARAM_MULTI_LINK from="c.count;a")"
                R"( to="$ci$.s" mux_function="min"/>)",
                "")},
        {"a connection in the items beside a link into its end",
         skinOf(R"(<PARAM_LINK from="b" to="d.count" formula="x-2"/><PARAM_CONNECTION id1="r" id2="d.count"/>)", "")},
        {"an item's value beside a ring through the items",
         skinOf(R"(<PARAM_LINK from="b" to="$ci$.s"/><PARAM_LINK from="c.count" to="d.count" formula="x+1"/>)",
                R"(<PARAM_LINK from="d.count" to="c.count" formula="x-2"/>)")},
    };
    const std::vector<SHistory> runs = {{{{"a", 0}, {"b", 5}}, {{"a", 4}}},
                                        {{{"a", 6}, {"b", 2}}, {{"b", 0}, {"a", 3}, {"b", 4}}},
                                        {{{"a", 3}, {"b", 3}}, {{"a", 0}, {"b", 0}, {"a", 1}}}};
    for (const auto& shape : shapes)
        for (const SHistory& run : runs)
            ExpectEndsAsWritten(shape.skin, run, shape.what);
}

// Items that set their own collection's count from "b" (two less, so that lowering "b" takes every item
// away), alone, beside a link into "r" outside them, or beside a link from a value each keeps into the
// count of "e". A change that takes the items away parks them until the settle; the settle's turn asks
// for them again and wakes them, and they write as the skin's build has its items write: their own
// count back to none, "r" and the count of "e" as the build's items leave them. However "b" and "k"
// moved, the skin ends as the skin written at the last values.
TEST_F(SkinCountRings, ItemsThatEmptyTheirOwnCollectionEndAsWritten)
{
    const auto skinOf = [](const std::string& inItems) {
        return R"(<SKIN background_color="#FFFFFF" layout_type="row"><PARAM id="b" min="0" max="6" default="@b@")"
               R"( persistent="true"/><PARAM id="k" min="0" max="6" default="@k@" persistent="true"/>)"
               R"(<PARAM id="r" min="0" max="8" default="0" persistent="true"/><PARAM_TEXT param_id="r")"
               R"( content="{value}" value_format=".0" width="14" height="12"/><COLLECTION id="e" count="1")"
               R"( item_name="ei" max_count="6"><IMAGE image="red.png"/></COLLECTION><COLLECTION id="c" count="1")"
               R"( item_name="ci" max_count="6"><IMAGE image="blue.png"/>)" +
               inItems + R"(<PARAM_LINK from="b" to="c.count" formula="x-2"/></COLLECTION></SKIN>)";
    };
    const struct
    {
        const char* what;
        std::string skin;
    } shapes[] = {
        {"alone", skinOf("")},
        {"beside a link out of the items", skinOf(R"(<PARAM_LINK from="k" to="r" formula="x*2"/>)")},
        {"beside a value the items keep",
         skinOf(R"(<PARAM id="$ci$.s" min="0" max="8" default="2" persistent="true"/>)"
                R"(<PARAM_LINK from="$ci$.s" to="e.count"/>)")},
    };
    const std::vector<SHistory> runs = {{{{"b", 5}, {"k", 0}}, {{"b", 1}}},
                                        {{{"b", 3}, {"k", 0}}, {{"k", 3}, {"b", 0}}},
                                        {{{"b", 5}, {"k", 2}}, {{"b", 0}, {"b", 4}}}};
    for (const auto& shape : shapes)
        for (const SHistory& run : runs)
        {
            ExpectEndsAsWritten(shape.skin, run, shape.what);
            EXPECT_EQ(Count("c"), std::max(0, LastValues(run)[0].second - 2)) << shape.what;
        }
}

namespace
{
// Two collections "c" (blue pictures) and "d" (red ones) in a column, both at most 8 and written with
// none, the persistent parameter "n" (0 to 8, default 5) setting the count of "c", and each item of "c"
// setting the count of "d" through `there`, each item of "d" that of "c" through `back`. `links` false:
// the same skin written at the counts `c` and `d`, with no link.
std::string RestingLoopSkin(const char* there, const char* back, bool links, int c = 0, int d = 0)
{
    const auto link = [links](const char* from, const char* to, const char* formula) {
        return links ? std::string(R"(<PARAM_LINK from=")") + from + R"(" to=")" + to + R"(" formula=")" + formula +
                           R"("/>)"
                     : std::string();
    };
    return R"(<SKIN background_color="#FFFFFF" layout_type="column"><PARAM id="n" min="0" max="8" default="5")"
           R"( persistent="true"/><COLLECTION id="c" count=")" +
           std::to_string(c) + R"(" item_name="ci" max_count="8"><IMAGE image="blue.png"/>)" +
           link("c.count", "d.count", there) + R"(</COLLECTION><COLLECTION id="d" count=")" + std::to_string(d) +
           R"(" item_name="di" max_count="8"><IMAGE image="red.png"/>)" + link("d.count", "c.count", back) +
           "</COLLECTION>" + (links ? R"(<PARAM_LINK from="n" to="c.count"/>)" : "") + "</SKIN>";
}
} // namespace

// A loop through the items of two collections that comes to rest ends where its links meet, whichever
// count the change moved first: each link of the items that stand writes again as what it reads changes,
// within the change, however often. Opened at "n" 5, set to it by a knob or by a state, or read back from
// the state saved then, the skin draws the skin written at the counts where the links meet, with no link.
TEST_F(SkinCountRings, ALoopThroughItemsComesToRestWhereItsLinksMeet)
{
    const struct
    {
        const char* there;
        const char* back;
        int c;
        int d;
    } loops[] = {
        {"x*2", "3", 3, 6},
        {"x", "min(x,3)", 3, 3},
        {"x", "floor(x/2)+1", 2, 2},
        // "c" loses an item a round until it has none, and "d" keeps the one that emptied it.
        {"x", "x-1", 0, 1},
    };
    for (const auto& loop : loops)
    {
        const std::string what = std::string(loop.there) + " beside " + loop.back;
        const SShown rest = Written(RestingLoopSkin(loop.there, loop.back, false, loop.c, loop.d), {});
        const std::string skin = RestingLoopSkin(loop.there, loop.back, true);
        ASSERT_TRUE(Show(skin));
        Refresh();
        EXPECT_EQ((std::vector<int>{Count("c"), Count("d")}), (std::vector<int>{loop.c, loop.d})) << what << ", opened";
        EXPECT_TRUE(Take() == rest) << what << ", opened";
        for (const bool byState : {false, true})
        {
            const std::string how = what + (byState ? ", by a state" : ", by a knob");
            ASSERT_TRUE(Show(skin));
            Set("n", 0);
            Refresh();
            if (byState)
                ShownSkinTest::ApplyState("n", 5);
            else
                Set("n", 5);
            Refresh();
            EXPECT_EQ((std::vector<int>{Count("c"), Count("d")}), (std::vector<int>{loop.c, loop.d})) << how;
            EXPECT_TRUE(Take() == rest) << how;
            const std::string saved = SavedState();
            ASSERT_TRUE(Show(skin, saved));
            Refresh();
            EXPECT_TRUE(Take() == rest) << how << ", read back";
        }
    }
}

// A loop through items beside another writer of one of its counts: "d" (red pictures, written with 3)
// whose items set the count of "c" to one less than theirs, "c" (blue ones, written with 1) whose items
// set the count of "d" to theirs, and "b" that sets the count of "c" after the loop has come to rest.
// That write moves "c" while "d" stands where the links of the items of "c" put it: the items of "d",
// whose link no longer holds, hear of it again, and the loop comes to rest where its links hold (no
// item of "c", one of "d"), whatever "b" is, opened, set by a knob or read back.
TEST_F(SkinCountRings, ALoopThroughItemsRestsWhereItsLinksHoldBesideAnotherWriter)
{
    const std::string skin =
        R"(<SKIN background_color="#FFFFFF" layout_type="column"><PARAM id="b" min="0" max="6" default="@b@")"
        R"( persistent="true"/><COLLECTION id="d" count="3" item_name="di" max_count="16"><IMAGE image="red.png"/>)"
        R"(<PARAM_LINK from="d.count" to="c.count" formula="x-1"/></COLLECTION><COLLECTION id="c" count="1")"
        R"( item_name="ci" max_count="8"><IMAGE image="blue.png"/><PARAM_LINK from="c.count" to="d.count"/>)"
        R"(</COLLECTION><PARAM_LINK from="b" to="c.count"/></SKIN>)";
    const SShown rest = Written(R"(<SKIN background_color="#FFFFFF" layout_type="column"><PARAM id="b" min="0")"
                                R"( max="6" default="1" persistent="true"/><COLLECTION id="d" count="1">)"
                                R"(<IMAGE image="red.png"/></COLLECTION><COLLECTION id="c" count="0">)"
                                R"(<IMAGE image="blue.png"/></COLLECTION></SKIN>)",
                                {});
    for (const int b : {1, 4})
    {
        const std::string what = "b " + std::to_string(b);
        ASSERT_TRUE(Show(At(skin, {{"b", b}})));
        Refresh();
        EXPECT_EQ((std::vector<int>{Count("c"), Count("d")}), (std::vector<int>{0, 1})) << what << ", opened";
        EXPECT_TRUE(Take() == rest) << what << ", opened";
        ASSERT_TRUE(Show(At(skin, {{"b", 0}})));
        Refresh();
        Set("b", static_cast<float>(b));
        Refresh();
        EXPECT_EQ((std::vector<int>{Count("c"), Count("d")}), (std::vector<int>{0, 1})) << what << ", by a knob";
        EXPECT_TRUE(Take() == rest) << what << ", by a knob";
        const std::string saved = SavedState();
        ASSERT_TRUE(Show(At(skin, {{"b", 0}}), saved));
        Refresh();
        EXPECT_TRUE(Take() == rest) << what << ", read back";
    }
}

namespace
{
// A ring of counts through the items of a FOREACH over "c" (teal pictures): "n" (0 to 8, default 0) sets
// the count of "c" (blue pictures), each item of the FOREACH that of "d" (red ones), each item of "d" that
// of "c", one more each; `shape` varies the ring. Every collection holds at most `max` items and is
// written with `count`; `links` false: the same skin with no link, "n" at 1.
std::string ForEachRingSkin(const std::string& shape, bool links, int max, int count)
{
    const auto link = [links](const char* from, const char* to, const char* formula) {
        return links ? std::string(R"(<PARAM_LINK from=")") + from + R"(" to=")" + to + R"(" formula=")" + formula +
                           R"("/>)"
                     : std::string();
    };
    const auto collection = [max, count](const char* id, const char* picture, const std::string& inItems) {
        return std::string(R"(<COLLECTION id=")") + id + R"(" count=")" + std::to_string(count) + R"(" item_name=")" +
               id + R"(i" max_count=")" + std::to_string(max) + R"("><IMAGE image=")" + picture + R"("/>)" + inItems +
               "</COLLECTION>";
    };
    const auto forEach = [](const char* over, const char* picture, const std::string& inItems) {
        return std::string(R"(<FOREACH collection_id=")") + over + R"(" item_name=")" + over + R"(f"><IMAGE image=")" +
               picture + R"("/>)" + inItems + "</FOREACH>";
    };
    std::string skin = std::string(R"(<SKIN background_color="#FFFFFF" layout_type="column")") +
                       (shape == "native" ? R"( light_mode="false")" : "") +
                       R"(><PARAM id="n" min="0" max="8" default=")" + (links ? "0" : "1") + R"(" persistent="true"/>)";
    if (shape == "two FOREACHes")
        skin += collection("c", "blue.png", "") + collection("d", "red.png", "") +
                forEach("c", "teal.png", link("c.count", "d.count", "x+1")) +
                forEach("d", "ghost.png", link("d.count", "c.count", "x+1"));
    else if (shape == "three collections")
        skin += collection("c", "blue.png", "") + collection("d", "red.png", link("d.count", "e.count", "x+1")) +
                collection("e", "ghost.png", link("e.count", "c.count", "x+1")) +
                forEach("c", "teal.png", link("c.count", "d.count", "x+1"));
    else if (shape == "a top-level value")
        skin += R"(<PARAM id="m" min="0" max="5000" default="0"/>)" + link("m", "d.count", "x") +
                collection("c", "blue.png", "") + collection("d", "red.png", link("d.count", "c.count", "x+1")) +
                forEach("c", "teal.png", link("c.count", "m", "x+1"));
    else
        skin += collection("c", "blue.png", "") + collection("d", "red.png", link("d.count", "c.count", "x+1")) +
                forEach("c", "teal.png", link("c.count", "d.count", shape == "by x" ? "x" : "x+1"));
    return skin + link("n", "c.count", "x") + "</SKIN>";
}
} // namespace

// Rings of counts through the items of a FOREACH whose every link asks for more go round to the bound of
// their collections, as rings through the items of collections do: the FOREACH follows its source round
// after round. Set off by "n", each draws the skin written at the bound with no link; without a bound
// (150 here), it ends there too, and each item of the FOREACH writes as it comes and once more as the
// ring ends, not at every round: the work grows with the items, not with their square.
TEST_F(SkinCountRings, ARingThroughAForEachsItemsGoesRoundToTheBound)
{
    for (const std::string shape :
         {"one more", "by x", "two FOREACHes", "three collections", "a top-level value", "native"})
    {
        const SShown atTheBound = Written(ForEachRingSkin(shape, false, 8, 8), {});
        ASSERT_TRUE(Show(ForEachRingSkin(shape, true, 8, 0)));
        Refresh();
        Set("n", 1);
        Refresh();
        EXPECT_EQ(Count("c"), 8) << shape;
        EXPECT_EQ(Count("d"), 8) << shape;
        EXPECT_TRUE(Take() == atTheBound) << shape;
    }

    constexpr int kBound = 150;
    std::string skin = ForEachRingSkin("one more", true, kBound, 0);
    // Each item of the FOREACH also writes the value "w" from the count of "c": how often they write.
    skin.insert(skin.find("</FOREACH>"), R"(<PARAM_LINK from="c.count" to="w"/>)");
    skin.insert(skin.find("<COLLECTION"), R"(<PARAM id="w" min="0" max="5000" default="0"/>)");
    const SShown atTheBound = Written(ForEachRingSkin("one more", false, kBound, kBound), {});
    ASSERT_TRUE(Show(skin));
    Refresh();
    auto* written = dynamic_cast<Orvak::DataModel::Objects::CCaptureParam*>(&Param("w"));
    ASSERT_NE(written, nullptr);
    struct SCounter
    {
        int writes = 0;
        void Note() { ++writes; }
    } counter;
    Orvak::Core::TCommand<SCounter> listener(&counter, &SCounter::Note);
    written->GetValueSetEventProvider().AddListener(listener);
    Set("n", 1);
    Refresh();
    written->GetValueSetEventProvider().RemoveListener(listener);
    EXPECT_EQ(Count("c"), kBound);
    EXPECT_EQ(Count("d"), kBound);
    EXPECT_TRUE(Take() == atTheBound);
    // Some ten writes an item (as it comes, as the ring ends, as the settle that follows has it write);
    // writing at every round would be some hundred.
    EXPECT_LE(counter.writes, 10 * kBound) << "the items of the FOREACH wrote at every round";
}

// A state saved from a ring of counts through the items of a FOREACH whose items also set its source's
// count from "k" ("c" of blue pictures, whose items set the count of "d", red ones, to twice theirs, whose
// items set that of "c" to one more; each item of the FOREACH, teal, sets it to one more than "k") reads
// back, as the skin opens with it, to what the skin showed when it was saved, which is what the skin
// written at that value shows. The links of the FOREACH's items each ask for the count as the state's
// value is told, and what they ask goes in once: the items that a change builds are not told it anew.
// The loop never rests, and stops as soon as it comes back where it was.
TEST_F(SkinCountRings, AStateReadBackIntoARingThroughAForEachEndsAsItWasSaved)
{
    const std::string skin =
        R"(<SKIN background_color="#FFFFFF" layout_type="column"><PARAM id="k" min="0" max="6" default="@k@")"
        R"( persistent="true"/><COLLECTION id="c" count="3" item_name="ci" max_count="5"><IMAGE image="blue.png"/>)"
        R"(<PARAM_LINK from="c.count" to="d.count" formula="x*2"/></COLLECTION><COLLECTION id="d" count="2")"
        R"( item_name="di" max_count="5"><IMAGE image="red.png"/><PARAM_LINK from="d.count" to="c.count")"
        R"( formula="x+1"/></COLLECTION><FOREACH collection_id="c" item_name="f"><IMAGE image="teal.png"/>)"
        R"(<PARAM_LINK from="k" to="c.count" formula="x+1"/></FOREACH></SKIN>)";
    for (const int k : {0, 3})
    {
        const std::string what = "k " + std::to_string(k);
        const SShown written = Written(skin, {{"k", k}});
        ASSERT_TRUE(Show(At(skin, {{"k", 1}})));
        Refresh();
        auto* collection = Orvak::SkinEngine::FindDictionaryObject<Orvak::DataModel::IConstCollection>(
            m_window->GetSkinData().GetModel().GetObjects(), "c", false);
        ASSERT_NE(collection, nullptr);
        struct SCounter
        {
            int changes = 0;
            void Note(int) { ++changes; }
        } counter;
        Orvak::Core::TArgCommand<SCounter, int> listener(&counter, &SCounter::Note);
        collection->GetCountChangingEventProvider().AddListener(listener);
        Set("k", static_cast<float>(k));
        Refresh();
        collection->GetCountChangingEventProvider().RemoveListener(listener);
        // The loop never rests (each item of the FOREACH that it builds asks for "k" + 1 again): it stops
        // as it comes back where it was, not once it has changed "c" twice its bound of items.
        EXPECT_LE(counter.changes, 64) << what;
        const SShown shown = Take();
        EXPECT_TRUE(shown == written) << what;
        const std::string saved = SavedState();
        ASSERT_TRUE(Show(At(skin, {{"k", 1}}), saved));
        Refresh();
        EXPECT_TRUE(Take() == shown) << what << ", read back";
        EXPECT_EQ(SavedState(), saved) << what;
    }
}

// The same ring, with "k" set by a link from "j" as the skin builds: the links of the FOREACH's items ask
// for the count as the link's write of "k" is told, and what they ask goes in once, as the skin builds
// as when it stands. The skin builds, and draws as when "j" is set to the same value by a knob.
TEST_F(SkinCountRings, ARingThroughAForEachWhoseValueALinkSetsAsTheSkinBuildsEnds)
{
    const std::string skin =
        R"(<SKIN background_color="#FFFFFF" layout_type="column"><PARAM id="j" min="0" max="6" default="@j@")"
        R"( persistent="true"/><PARAM id="k" min="0" max="6" default="1"/><COLLECTION id="c" count="3")"
        R"( item_name="ci" max_count="5"><IMAGE image="blue.png"/><PARAM_LINK from="c.count" to="d.count")"
        R"( formula="x*2"/></COLLECTION><COLLECTION id="d" count="2" item_name="di" max_count="5">)"
        R"(<IMAGE image="red.png"/><PARAM_LINK from="d.count" to="c.count" formula="x+1"/></COLLECTION>)"
        R"(<FOREACH collection_id="c" item_name="f"><IMAGE image="teal.png"/><PARAM_LINK from="k" to="c.count")"
        R"( formula="x+1"/></FOREACH><PARAM_LINK from="j" to="k"/></SKIN>)";
    for (const int j : {0, 3})
    {
        const std::string what = "j " + std::to_string(j);
        const SShown written = Written(skin, {{"j", j}});
        ASSERT_TRUE(Show(At(skin, {{"j", 1}})));
        Refresh();
        Set("j", static_cast<float>(j));
        Refresh();
        EXPECT_TRUE(Take() == written) << what;
    }
}

// A chain of counts through the items of twelve collections, each item of one setting the count of the
// next, costs in causes no more than the same chain through links of the skin's own: the links of items
// are no step of where a count comes from, however many items the chain holds.
TEST_F(SkinCountRings, AChainOfCountsThroughItemsCostsNoMoreInCausesThanTheSameChainOfLinks)
{
    const auto chain = [](bool throughItems) {
        std::string skin = R"(<SKIN width="300" height="200" layout_type="row"><PARAM id="n" min="0" max="40")"
                           R"( default="1" persistent="true"/>)";
        std::string links;
        for (int i = 0; i < 12; ++i)
        {
            const std::string link = i + 1 < 12 ? R"(<PARAM_LINK from="c)" + std::to_string(i) + R"(.count" to="c)" +
                                                       std::to_string(i + 1) + R"(.count"/>)"
                                                 : std::string();
            skin += R"(<COLUMN><COLLECTION id="c)" + std::to_string(i) + R"(" count="1" item_name="i)" +
                    std::to_string(i) + R"("><TEXT value="x" width="4" height="4"/>)" + (throughItems ? link : "") +
                    "</COLLECTION></COLUMN>";
            if (!throughItems)
                links += link;
        }
        return skin + links + R"(<PARAM_LINK from="n" to="c0.count"/></SKIN>)";
    };
    uint64_t causes[2] = {};
    for (const bool throughItems : {false, true})
    {
        ASSERT_TRUE(Show(chain(throughItems)));
        Refresh();
        const uint64_t causesBefore = Orvak::SkinEngine::CCountChange::GetCauseWorkCount();
        for (const int n : {12, 30, 4, 20})
        {
            Set("n", static_cast<float>(n));
            Refresh();
            EXPECT_EQ(Count("c11"), n) << (throughItems ? "through items" : "through links");
        }
        causes[throughItems] = Orvak::SkinEngine::CCountChange::GetCauseWorkCount() - causesBefore;
    }
    EXPECT_GT(causes[false], 0u) << "the chain of links took no step into a cause";
    EXPECT_LE(causes[true], causes[false]);
}

// Two writers of the count of "k1" through a loop: each item of "c" (as many as "n" asks, 3) writes it one
// more than their count, and the ring k1 → k2 (x), k2 → k3 (2), k3 → k4 (x+1), k4 → k1 (x) goes through the
// items of each, every link in the items of the collection it reads, each collection in a row of its
// own. The build's last writer is the items of "k4": the skin opens with three of "k1", where every link
// of the ring holds. Taken away from 3 and back, by a knob or by states handed over one after the other
// as a host hands them, with or without a refresh between, it draws as it opened, and the state saved
// there reads back to the same.
TEST_F(SkinCountRings, TwoWritersOfACountThroughALoopEndAsTheSkinOpens)
{
    const auto collection = [](const char* id, int count, const char* picture, const std::string& link) {
        return std::string(R"(<ROW><COLLECTION id=")") + id + R"(" count=")" + std::to_string(count) +
               R"(" item_name=")" + id + R"(i" max_count="6"><IMAGE image=")" + picture + R"("/>)" + link +
               "</COLLECTION></ROW>";
    };
    const auto link = [](const char* from, const char* to, const char* formula) {
        return std::string(R"(<PARAM_LINK from=")") + from + R"(" to=")" + to + R"(" formula=")" + formula + R"("/>)";
    };
    const std::string skin =
        R"(<SKIN background_color="#FFFFFF" layout_type="column"><PARAM id="n" min="0" max="5" default="@n@")"
        R"( persistent="true"/><PARAM_LINK from="n" to="c.count"/>)" +
        collection("c", 3, "teal.png", link("c.count", "k1.count", "x+1")) +
        collection("k1", 1, "red.png", link("k1.count", "k2.count", "x")) +
        collection("k2", 1, "blue.png", link("k2.count", "k3.count", "x*0+2")) +
        collection("k3", 0, "ghost.png", link("k3.count", "k4.count", "x+1")) +
        collection("k4", 0, "red.png", link("k4.count", "k1.count", "x")) + "</SKIN>";
    const auto ring = [this] {
        return std::vector<int>{Count("c"), Count("k1"), Count("k2"), Count("k3"), Count("k4")};
    };
    const SShown opened = Written(skin, {{"n", 3}});
    const std::vector<int> asBuilt{3, 3, 3, 2, 3};
    ASSERT_EQ(ring(), asBuilt);

    enum class EWay
    {
        kKnob,
        kStates,
        kStatesAtOnce,
    };
    const std::vector<SValues> histories{{{"n", 0}, {"n", 3}}, {{"n", 5}, {"n", 3}}, {{"n", 0}, {"n", 1}, {"n", 3}}};
    for (const SValues& history : histories)
        for (const EWay way : {EWay::kKnob, EWay::kStates, EWay::kStatesAtOnce})
        {
            SCOPED_TRACE(Describe(history) + (way == EWay::kKnob     ? " by a knob"
                                              : way == EWay::kStates ? " by states"
                                                                     : " by states with no refresh between"));
            ASSERT_TRUE(Show(At(skin, {{"n", 3}})));
            Refresh();
            for (const auto& [id, value] : history)
            {
                if (way == EWay::kKnob)
                    Param(id.c_str()).SetValue(static_cast<float>(value));
                else
                    ShownSkinTest::ApplyState(ShownSkinTest::StateOf(id.c_str(), value));
                if (way != EWay::kStatesAtOnce)
                    Refresh();
            }
            Refresh();
            EXPECT_EQ(ring(), asBuilt);
            EXPECT_TRUE(Take() == opened);
            ASSERT_TRUE(Show(At(skin, {{"n", 3}}), SavedState()));
            Refresh();
            EXPECT_TRUE(Take() == opened) << "read back";
        }
}

// "r" (0 to 8) is connected to the count of "d", which "p" writes too (x/2), and the item of "c" writes
// "r" from that count (8-x): a loop through the connection that never rests. Values set one after the
// other stand as set, the state saved holds them, and the skin draws as the skin written at them, also
// where a host hands its states over with no refresh between: the count that waits for the refresh is
// the one the connection reads back, not the one shown before.
TEST_F(SkinCountRings, AValueConnectedToACountALoopMovesStandsAsSet)
{
    const std::string skin =
        R"(<SKIN background_color="#FFFFFF" layout_type="column"><PARAM id="p" min="0" max="8" default="@p@")"
        R"( persistent="true"/><PARAM id="r" min="0" max="8" default="@r@" persistent="true"/><PARAM_CONNECTION)"
        R"( id1="r" id2="d.count"/><ROW><COLLECTION id="c" count="1" item_name="ci"><IMAGE image="teal.png"/>)"
        R"(<PARAM_LINK from="d.count" to="r" formula="8-x"/></COLLECTION></ROW><ROW><COLLECTION id="d" count="1")"
        R"( item_name="di"><IMAGE image="red.png"/></COLLECTION></ROW><PARAM_LINK from="p" to="d.count")"
        R"( formula="x/2"/></SKIN>)";
    const std::vector<SValues> histories{{{"p", 0}, {"r", 3}}, {{"p", 0}, {"r", 0}}, {{"r", 6}, {"p", 8}, {"r", 2}}};
    for (const SValues& history : histories)
    {
        const SValues last = LastValues({{{"p", 3}, {"r", 1}}, history});
        const SShown written = Written(skin, last);
        for (const bool atOnce : {false, true})
        {
            SCOPED_TRACE(Describe(history) + (atOnce ? " by states with no refresh between" : " by states"));
            ASSERT_TRUE(Show(At(skin, {{"p", 3}, {"r", 1}})));
            Refresh();
            SValues held{{"p", 3}, {"r", 1}};
            for (const auto& step : history)
            {
                held = LastValues({held, {step}});
                ShownSkinTest::ApplyState(ShownSkinTest::StateOf(held));
                if (!atOnce)
                    Refresh();
            }
            Refresh();
            const std::string saved = SavedState();
            for (const auto& [id, value] : last)
                EXPECT_NE(saved.find("<name>" + id + "</name><value>" + std::to_string(value) + "</value>"),
                          std::string::npos)
                    << id << " as set, in " << saved;
            EXPECT_TRUE(Take() == written);
        }
    }
}
