// What a change of counts puts back is written again: the links of the items that stand write beyond
// their item whenever what they write was put back, an item's own value opens as its link writes it,
// values that two links write and counts that items write end where the skin written at the same values
// ends them, and a loop of items through two counts costs what it adds.

#include "SkinEngine/UI/ShownSkinTestSupport.h"

#include "Orvak/Core/TCommand.h"
#include "Orvak/DataModel/ICollection.h"
#include "Orvak/SkinEngine/Model/FindDictionaryObject.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
class SkinSettleWrites : public OrvakTest::ShownSkinTest
{
protected:
    // Opens `skin` at the values `open` and sets the values of `history` in turn, a refresh after each:
    // by a knob, or by a state that holds every value so far, as a host or a preset gives it.
    void Run(const std::string& skin, SValues open, const SValues& history, bool byState)
    {
        ASSERT_TRUE(Show(At(skin, open)));
        Refresh();
        for (const auto& [id, value] : history)
        {
            if (byState)
            {
                for (auto& held : open)
                    if (held.first == id)
                        held.second = value;
                ApplyState(StateOf(open));
            }
            else
            {
                Set(id.c_str(), static_cast<float>(value));
            }
            Refresh();
        }
    }

    // `history` from `open`, by a knob and by a state, draws the skin written at `written`.
    void ExpectHistoryDrawsAsWritten(const std::string& skin, const SValues& open, const SValues& history,
                                     const SValues& written, const std::string& what)
    {
        const SShown expected = Written(skin, written);
        for (const bool byState : {false, true})
        {
            Run(skin, open, history, byState);
            EXPECT_TRUE(Take() == expected)
                << what << ", " << Describe(history) << (byState ? " by states" : " by a knob");
        }
    }

    static std::string Describe(const SValues& values)
    {
        std::string text;
        for (const auto& [id, value] : values)
            text += (text.empty() ? "" : " ") + id + "=" + std::to_string(value);
        return text;
    }
};

// A row of "c" (blue pictures, as many as "n" asks) whose items each write beyond themselves from the
// value "p" (3): the count of "d" (red pictures, written at 0) or the value "q" shown as a text. However
// the count of "c" moved, the items that stand write what they wrote, as the skin written at the last
// count draws it; the state saved there reads back to the same picture.
TEST_F(SkinSettleWrites, ALinkInItemsWritesBeyondTheItemWhateverTheCountDid)
{
    const std::string head =
        R"(<SKIN background_color="#FFFFFF" layout_type="row"><PARAM id="p" min="0" max="8" default="3")"
        R"( persistent="true"/><PARAM id="k" min="0" max="8" default="1" persistent="true"/><PARAM id="n" min="0")"
        R"( max="8" default="@n@" persistent="true"/><PARAM id="q" min="0" max="8" default="0"/>)"
        R"(<PARAM_TEXT param_id="q" content="{value}" value_format=".1" width="30" height="12"/>)"
        R"(<COLLECTION id="c" count="1" item_name="ci"><IMAGE image="blue.png"/>)";
    const std::string tail = R"(</COLLECTION><COLLECTION id="d" count="0" item_name="di"><IMAGE image="red.png"/>)"
                             R"(</COLLECTION><PARAM_LINK from="n" to="c.count"/></SKIN>)";
    const std::vector<std::string> links{
        R"(<PARAM_LINK from="p" to="d.count" formula="x+1"/>)",
        R"(<PARAM_MULTI_LINK from="p;k" to="d.count" mux_function="max"/>)",
        R"(<PARAM_CONNECTION id1="p" id2="d.count"/>)",
        R"(<PARAM_LINK from="p" to="q" formula="x+1"/>)",
    };
    const std::vector<std::pair<SValues, int>> histories{
        {{{"n", 2}}, 2}, {{{"n", 3}, {"n", 1}}, 1}, {{{"n", 0}, {"n", 4}, {"n", 2}}, 2}, {{{"n", 0}}, 0}};
    for (const std::string& link : links)
    {
        const std::string skin = head + link + tail;
        for (const auto& [history, last] : histories)
        {
            ExpectHistoryDrawsAsWritten(skin, {{"n", 1}}, history, {{"n", last}}, link);
            const std::string saved = SavedState();
            ASSERT_TRUE(Show(At(skin, {{"n", 1}}), saved));
            Refresh();
            EXPECT_TRUE(Take() == Written(skin, {{"n", last}})) << link << ", read back after " << Describe(history);
        }
    }
}

// Each item of "c" holds its own persistent value (0.2 by default) that a link writes: from the count
// (x/4) or from the master value "m" (0.5). The skin opens with the values as the link writes them,
// after the count went to 0 and back they stand so again, and the state saved there holds them so and
// reads back to the same picture: as the skin written with the values there and no link.
TEST_F(SkinSettleWrites, AnItemsOwnValueOpensAsItsLinkWritesIt)
{
    const auto skinOf = [](bool master, const std::string& link, const std::string& value) {
        return std::string(R"(<SKIN background_color="#FFFFFF" layout_type="row"><PARAM id="n" min="0" max="8")"
                           R"( default="@n@" persistent="true"/>)") +
               (master ? R"(<PARAM id="m" min="0" max="1" default="0.5" persistent="true"/>)" : "") +
               R"(<COLLECTION id="c" count="3" item_name="ci"><COLUMN><PARAM id="$ci$.v" min="0" max="1" default=")" +
               value +
               R"(" persistent="true"/><PARAM_TEXT param_id="$ci$.v" content="{value}" value_format=".2" width="30")"
               R"( height="12"/><IMAGE id="$ci$.pic" image="teal.png"/><PARAM_LINK from="$ci$.v")"
               R"( to="$ci$.pic.opacity"/>)" +
               link + R"(</COLUMN></COLLECTION><PARAM_LINK from="n" to="c.count"/></SKIN>)";
    };
    struct SCase
    {
        bool master;
        std::string link;
        std::string value;
    };
    const std::vector<SCase> cases{
        {false, R"(<PARAM_LINK from="c.count" to="$ci$.v" formula="x/4"/>)", "0.75"},
        {true, R"(<PARAM_LINK from="m" to="$ci$.v"/>)", "0.5"},
    };
    for (const SCase& shape : cases)
    {
        const std::string skin = skinOf(shape.master, shape.link, "0.2");
        const SShown written = Written(skinOf(shape.master, "", shape.value), {{"n", 3}});
        ASSERT_TRUE(Show(At(skin, {{"n", 3}})));
        Refresh();
        EXPECT_TRUE(Take() == written) << shape.link << " opened";
        for (const bool byState : {false, true})
        {
            Run(skin, {{"n", 3}}, {{"n", 0}, {"n", 3}}, byState);
            EXPECT_TRUE(Take() == written) << shape.link << (byState ? " by states" : " by a knob");
            const std::string saved = SavedState();
            EXPECT_NE(saved.find("<name>c[1].v</name><value>" + shape.value), std::string::npos) << saved;
            ASSERT_TRUE(Show(At(skin, {{"n", 3}}), saved));
            Refresh();
            EXPECT_TRUE(Take() == written) << shape.link << ", read back";
        }
    }
}

// "r", shown as a text, is written by the count of "c" (x+1, "p" sets the count) and by the count of
// "d" (8-x), which the count of "c" writes (8-x): the link that comes later in the skin writes last. "r"
// sets the count of "e". Setting "p", also after "r" was set, draws the skin written at "p".
TEST_F(SkinSettleWrites, AValueTwoLinksWriteThroughAChainOfCountsEndsAsWritten)
{
    const std::string skin =
        R"(<SKIN background_color="#FFFFFF" layout_type="column"><PARAM id="p" min="0" max="8" default="@p@")"
        R"( persistent="true"/><PARAM id="r" min="0" max="8" default="@r@" persistent="true"/><PARAM_TEXT)"
        R"( param_id="r" content="r={value}" value_format=".0" width="40" height="12"/><COLLECTION id="c" count="2")"
        R"( max_count="5"><IMAGE image="blue.png"/></COLLECTION><COLLECTION id="d" count="1" max_count="5"><IMAGE)"
        R"( image="red.png"/></COLLECTION><COLLECTION id="e" count="2" max_count="6"><IMAGE image="teal.png"/>)"
        R"(</COLLECTION><PARAM_LINK from="d.count" to="r" formula="8-x"/><PARAM_LINK from="p" to="c.count"/>)"
        R"(<PARAM_LINK from="c.count" to="r" formula="x+1"/><PARAM_LINK from="c.count" to="d.count")"
        R"( formula="8-x"/><PARAM_LINK from="r" to="e.count"/></SKIN>)";
    const std::vector<SValues> histories{{{"p", 8}}, {{"r", 3}, {"p", 8}}, {{"p", 8}, {"r", 1}, {"p", 3}}};
    for (const SValues& history : histories)
    {
        const int last = history.back().second;
        ExpectHistoryDrawsAsWritten(skin, {{"p", 0}, {"r", 0}}, history, {{"p", last}, {"r", 0}}, "chain");
    }
}

// Items that write the count of their own collection beside "n", which writes it too: from "k" in each
// item of "c", or by the least of "k" and "n" in each item of a FOREACH over "c". However the values
// came, the skin draws as written at them.
TEST_F(SkinSettleWrites, ItemsThatWriteTheirOwnCountEndAsWritten)
{
    const std::string self =
        R"(<SKIN background_color="#F0F0E8" layout_type="row" light_mode="false"><PARAM id="n" min="0" max="8")"
        R"( default="@n@" persistent="true"/><PARAM id="k" min="0" max="8" default="@k@" persistent="true"/>)"
        R"(<COLLECTION id="c" count="1" item_name="ci"><IMAGE_GROUP_BOX layout_type="column" spacing="6")"
        R"( internal_h_align="right" internal_v_align="top" h_align="center" v_align="top"><IMAGE image="teal.png")"
        R"( width="50" height="22"/><IMAGE image="red.png" v_align="top"/><PARAM_LINK from="k" to="c.count")"
        R"( formula="x"/></IMAGE_GROUP_BOX></COLLECTION><PARAM_LINK from="n" to="c.count"/></SKIN>)";
    ExpectHistoryDrawsAsWritten(self, {{"n", 1}, {"k", 3}}, {{"n", 3}, {"k", 0}}, {{"n", 3}, {"k", 0}}, "items");
    ExpectHistoryDrawsAsWritten(self, {{"n", 1}, {"k", 3}}, {{"k", 3}, {"n", 5}, {"k", 0}, {"n", 3}},
                                {{"n", 3}, {"k", 0}}, "items");
    const std::string forEach =
        R"(<SKIN background_color="#F0F0E8" layout_type="row"><PARAM id="n" min="0" max="8" default="@n@")"
        R"( persistent="true"/><PARAM id="k" min="0" max="8" default="@k@" persistent="true"/><COLLECTION id="c")"
        R"( count="@n@" item_name="ci"><IMAGE image="blue.png" width="64" height="30"/></COLLECTION><FOREACH)"
        R"( collection_id="c" item_name="f"><IMAGE image="teal.png" width="40" height="23"/><PARAM_MULTI_LINK)"
        R"( from="k;n" to="c.count" mux_function="min"/></FOREACH><PARAM_LINK from="n" to="c.count"/></SKIN>)";
    ExpectHistoryDrawsAsWritten(forEach, {{"n", 0}, {"k", 3}}, {{"n", 2}, {"k", 0}}, {{"n", 2}, {"k", 0}}, "a FOREACH");
    ExpectHistoryDrawsAsWritten(forEach, {{"n", 0}, {"k", 3}},
                                {{"k", 1}, {"n", 0}, {"k", 0}, {"n", 8}, {"n", 0}, {"n", 2}}, {{"n", 2}, {"k", 0}},
                                "a FOREACH");
}

// Links in items that went leave nothing behind: a multi-link in the items of "c" from its count and
// "k" into the count of "d" when "k" moved while the items stood, and a link from "p" in the items of a
// FOREACH over "c".
TEST_F(SkinSettleWrites, ATargetDoesNotStayWhereItemsThatWentSetIt)
{
    const std::string multi =
        R"(<SKIN background_color="#FFFFFF" layout_type="row"><PARAM id="n" min="0" max="20" default="@n@")"
        R"( persistent="true"/><PARAM id="k" min="0" max="8" default="@k@" persistent="true"/><COLLECTION id="c")"
        R"( count="@n@" item_name="ci"><IMAGE image="blue.png"/><PARAM_MULTI_LINK from="c.count;k" to="d.count")"
        R"( mux_function="mean"/></COLLECTION><COLLECTION id="d" count="1" item_name="di"><IMAGE image="red.png"/>)"
        R"(</COLLECTION><PARAM_LINK from="n" to="c.count"/></SKIN>)";
    ExpectHistoryDrawsAsWritten(multi, {{"n", 0}, {"k", 0}}, {{"n", 4}, {"k", 5}, {"n", 0}}, {{"n", 0}, {"k", 5}},
                                "a multi-link");
    ExpectHistoryDrawsAsWritten(multi, {{"n", 0}, {"k", 3}}, {{"n", 4}, {"k", 0}, {"n", 0}}, {{"n", 0}, {"k", 0}},
                                "a multi-link");
    const std::string forEach =
        R"(<SKIN background_color="#FFFFFF" layout_type="row"><PARAM id="p" min="0" max="8" default="@p@")"
        R"( persistent="true"/><PARAM id="n" min="0" max="8" default="@n@" persistent="true"/><COLLECTION id="c")"
        R"( count="1" item_name="ci"><IMAGE image="blue.png"/></COLLECTION><FOREACH collection_id="c" item_name="f">)"
        R"(<IMAGE image="teal.png"/><PARAM_LINK from="p" to="d.count"/></FOREACH><COLLECTION id="d" count="0")"
        R"( item_name="di"><IMAGE image="red.png"/></COLLECTION><PARAM_LINK from="n" to="c.count"/></SKIN>)";
    ExpectHistoryDrawsAsWritten(forEach, {{"n", 1}, {"p", 0}}, {{"p", 3}, {"n", 0}}, {{"n", 0}, {"p", 3}},
                                "a FOREACH");
}

// A state holding the values of the items of "c", each of which writes the count through a link of its
// item: the last item's value lowers the count and lets its own item go while the state is set. The
// state is taken all the same, and the skin ends as the skin opened with it.
TEST_F(SkinSettleWrites, AStateHoldingValuesOfItemsItsValuesLetGoIsTaken)
{
    const std::string skin =
        R"(<SKIN background_color="#FFFFFF" layout_type="row"><PARAM id="k" min="0" max="8" default="2")"
        R"( persistent="true"/><COLLECTION id="c" count="3" item_name="ci"><COLUMN><PARAM id="$ci$.v" min="0")"
        R"( max="8" default="3" persistent="true"/><PARAM_TEXT param_id="$ci$.v" content="{value}")"
        R"( value_format=".2" width="30" height="12"/></COLUMN><PARAM_LINK from="$ci$.v" to="c.count"/>)"
        R"(</COLLECTION></SKIN>)";
    ASSERT_TRUE(Show(skin));
    Refresh();
    std::string state = SavedState();
    const auto set = [&state](const std::string& id, const std::string& value) {
        const std::string key = "<name>" + id + "</name><value>";
        const size_t at = state.find(key);
        ASSERT_NE(at, std::string::npos) << state;
        const size_t end = state.find("</value>", at);
        state.replace(at + key.size(), end - at - key.size(), value);
    };
    set("c[2].v", "1");
    set("k", "5");
    ApplyState(state);
    Refresh();
    const SShown shown = Take();
    const int count = Count("c");
    EXPECT_FLOAT_EQ(Param("k").GetValue(), 5.0f);
    ASSERT_TRUE(Show(skin, state));
    Refresh();
    EXPECT_EQ(count, Count("c"));
    EXPECT_TRUE(shown == Take()) << "as the skin opened with the state";
}

// A state given right after a change of the count, before the settle that follows it: each item of "c"
// keeps its own value (2 by default, shown as a text), which a link of the item writes from "r" (0). The
// items the change let go do not stand when the state comes: those the state asks for again hold what
// their link writes, as the skin written at the state's count holds them, and so does the state saved
// there, read back.
TEST_F(SkinSettleWrites, AStateRightAfterAChangeBuildsTheItemsItLetGoAsWritten)
{
    const auto skinOf = [](const std::string& link) {
        return R"(<SKIN background_color="#FFFFFF" layout_type="row"><PARAM id="n" min="0" max="6" default="@n@")"
               R"( persistent="true"/><PARAM id="r" min="0" max="8" default="0" persistent="true"/><COLLECTION)"
               R"( id="c" count="1" item_name="ci" max_count="6"><PARAM id="$ci$.s" min="0" max="8" default="2")"
               R"( persistent="true"/><PARAM_TEXT param_id="$ci$.s" content="{value}" value_format=".0" width="14")"
               R"( height="12"/>)" +
               link + R"(</COLLECTION><PARAM_LINK from="n" to="c.count"/></SKIN>)";
    };
    const std::vector<std::string> links{
        R"(<PARAM_LINK from="r" to="$ci$.s" formula="8-x"/>)",
        R"(<PARAM_MULTI_LINK from="r;n" to="$ci$.s" mux_function="max"/>)",
    };
    // The count opened at, the knob's, then the state's.
    const int histories[][3] = {{2, 0, 3}, {3, 1, 3}, {2, 0, 2}, {4, 2, 5}};
    for (const std::string& link : links)
        for (const auto& [open, knob, state] : histories)
        {
            const std::string skin = skinOf(link);
            const std::string what = link + ", n=" + std::to_string(open) + " then n=" + std::to_string(knob) +
                                     " then a state of n=" + std::to_string(state);
            const SShown written = Written(skin, {{"n", state}});
            ASSERT_TRUE(Show(At(skin, {{"n", open}})));
            Refresh();
            Set("n", static_cast<float>(knob));
            ApplyState(StateOf("n", state));
            Refresh();
            EXPECT_EQ(Count("c"), state) << what;
            EXPECT_TRUE(Take() == written) << what;
            const std::string saved = SavedState();
            ASSERT_TRUE(Show(At(skin, {{"n", open}}), saved));
            Refresh();
            EXPECT_TRUE(Take() == written) << what << ", read back";
        }
}

// Two collections whose items raise each other's count, bounded only by their largest count: the loop
// runs to the bound, and the items of "c" that stand follow its count once a change that reaches "c"
// from outside the building of its items, each adding two items, not again at the steps nested in it.
TEST_F(SkinSettleWrites, ItemsRaisingEachOthersCountFollowTheLoopOnceAChange)
{
    const std::string skin =
        R"(<SKIN background_color="#FFFFFF" layout_type="row"><PARAM id="n" min="0" max="8" default="0")"
        R"( persistent="true"/><COLLECTION id="c" count="0" max_count="200" item_name="ci"><IMAGE image="blue.png"/>)"
        R"(<PARAM_LINK from="c.count" to="d.count" formula="x+1"/></COLLECTION><COLLECTION id="d" count="0")"
        R"( max_count="200" item_name="di"><IMAGE image="red.png"/><PARAM_LINK from="d.count" to="c.count")"
        R"( formula="x+1"/></COLLECTION><PARAM_LINK from="n" to="c.count"/></SKIN>)";
    ASSERT_TRUE(Show(skin));
    Refresh();
    auto* collection = Orvak::SkinEngine::FindDictionaryObject<Orvak::DataModel::IConstCollection>(
        m_window->GetSkinData().GetModel().GetObjects(), "c", false);
    ASSERT_NE(collection, nullptr);
    struct SCounter
    {
        int told = 0;
        void Tell() { ++told; }
    } counter;
    Orvak::Core::TCommand<SCounter> listener(&counter, &SCounter::Tell);
    collection->GetCountChangedEventProvider().AddListener(listener);
    Set("n", 1);
    Refresh();
    collection->GetCountChangedEventProvider().RemoveListener(listener);
    EXPECT_EQ(Count("c"), 200);
    EXPECT_EQ(Count("d"), 200);
    EXPECT_LE(counter.told, 200 / 2 + 4);
}
} // namespace
