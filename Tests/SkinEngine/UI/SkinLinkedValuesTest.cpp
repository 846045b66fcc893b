// Skins whose values several writers set, or whose items' links write values outside their items: shown,
// a change ends where the same skin written at the values asked for ends, and a state saved then reads
// back to what was shown.

#include "SkinEngine/UI/ShownSkinTestSupport.h"

#include "Orvak/DataModel/ICollection.h"
#include "Orvak/SkinEngine/Model/FindDictionaryObject.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
class SkinLinkedValues : public OrvakTest::ShownSkinTest
{
};

// "c" of two red pictures, and a teal one that a link from the count of "c" and one from "j" both fade;
// `held`: "v" holds the count of "c" where it stands, as a value that follows the audio would.
std::string TwoWritersSkin(bool held)
{
    return std::string(R"(<SKIN background_color="#FFFFFF" layout_type="row"><PARAM id="j" min="0" max="1")"
                       R"( default="@j@" persistent="true"/><PARAM id="v" max="100"/>)") +
           (held ? R"(<PARAM_LINK from="v" to="c.count" formula="x*0+2"/>)" : "") +
           R"(<COLLECTION id="c" count="2" item_name="ci"><IMAGE image="red.png"/></COLLECTION>)"
           R"(<IMAGE id="pic" image="teal.png"/><PARAM_LINK from="c.count" to="pic.opacity" formula="0.2"/>)"
           R"(<PARAM_LINK from="j" to="pic.opacity"/></SKIN>)";
}
} // namespace

// A count set to the count the collection holds tells no one: a link from it does not write over what
// another writer of the same value wrote since, whether the count is set by a value that follows the audio
// or the skin takes a state.
TEST_F(SkinLinkedValues, ACountSetToTheCountItHoldsTellsNoOne)
{
    const SShown written = Written(TwoWritersSkin(false), {{"j", 1}});
    ASSERT_TRUE(Show(At(TwoWritersSkin(false), {{"j", 0}})));
    ApplyState(StateOf("j", 1));
    Refresh();
    EXPECT_TRUE(Take() == written) << "a state taken while shown";
    ASSERT_TRUE(Show(At(TwoWritersSkin(false), {{"j", 0}}), StateOf("j", 1)));
    Refresh();
    EXPECT_TRUE(Take() == written) << "opened with the state";

    ASSERT_TRUE(Show(At(TwoWritersSkin(true), {{"j", 1}})));
    for (const int v : {1, 2, 3, 4})
    {
        Set("v", static_cast<float>(v));
        Refresh();
        EXPECT_TRUE(Take() == written) << "v=" << v;
    }
    EXPECT_EQ(Count("c"), 2);
}

// A count that the links of a collection's items set goes back to what the skin's build with the values
// asked for gives it once those items go: after n=3 then n=0, the skin shows what the skin written at 0
// shows, whether the link is in the items of "c" or of a FOREACH over it, its formula keeps the count
// from going to 0 or not, in light or native mode, and from the skin written at 3 too; the state saved
// then reads back to what was shown.
TEST_F(SkinLinkedValues, WhatTheLinksOfItemsThatWentSetGoesBackToTheBuild)
{
    const auto skinOf = [](const char* formula, bool forEach, bool native) {
        const std::string link = std::string(R"(<PARAM_LINK from="c.count" to="d.count" formula=")") + formula + R"("/>)";
        return std::string(R"(<SKIN background_color="#FFFFFF" layout_type="row")") +
               (native ? R"( light_mode="false")" : "") +
               R"(><PARAM id="n" min="0" max="8" default="@n@" persistent="true"/>)"
               R"(<COLLECTION id="c" count="@n@" item_name="ci"><IMAGE image="blue.png"/>)" +
               (forEach ? std::string("</COLLECTION><FOREACH collection_id=\"c\" item_name=\"f\">") + link + "</FOREACH>"
                        : link + "</COLLECTION>") +
               R"(<COLLECTION id="d" count="1" item_name="di"><IMAGE image="red.png"/></COLLECTION>)"
               R"(<PARAM_LINK from="n" to="c.count"/></SKIN>)";
    };
    for (const char* formula : {"x+1", "1-x"})
        for (const bool forEach : {false, true})
            for (const bool native : {false, true})
            {
                SCOPED_TRACE(std::string(formula) + (forEach ? ", FOREACH" : ", items") + (native ? ", native" : ""));
                const std::string skin = skinOf(formula, forEach, native);
                const SShown atZero = Written(skin, {{"n", 0}});
                for (const int opened : {0, 3})
                {
                    ASSERT_TRUE(Show(At(skin, {{"n", opened}})));
                    Set("n", 3.0f);
                    Refresh();
                    Set("n", 0.0f);
                    Refresh();
                    EXPECT_TRUE(Take() == atZero) << "opened at " << opened;
                    EXPECT_EQ(Count("d"), 1);
                }
                const std::string saved = SavedState();
                ASSERT_TRUE(Show(At(skin, {{"n", 3}}), saved));
                Refresh();
                EXPECT_TRUE(Take() == atZero) << "the state saved, read back";
            }
}

// A multi-link into a count writes it as the skin is built, where a plain link from one of its sources
// writes the count too: the largest of 3 and 0.
TEST_F(SkinLinkedValues, AMultiLinkIntoACountWritesItWhereAPlainLinkWritesItToo)
{
    ASSERT_TRUE(Show(R"(<SKIN background_color="#FFFFFF" layout_type="row"><IMAGE image="red.png"/><IMAGE image="red.png"/>)"
                     R"(<IMAGE image="red.png"/></SKIN>)"));
    const SShown three = Take();
    ASSERT_TRUE(Show(R"(<SKIN background_color="#FFFFFF" layout_type="row"><PARAM id="n" min="0" max="20" default="0")"
                     R"( persistent="true"/><PARAM id="k" min="0" max="8" default="3" persistent="true"/>)"
                     R"(<COLLECTION id="c" count="0" item_name="ci"><IMAGE image="red.png"/></COLLECTION>)"
                     R"(<PARAM_LINK from="n" to="c.count"/><PARAM_MULTI_LINK from="k;n" to="c.count" mux_function="max"/>)"
                     R"(</SKIN>)"));
    Refresh();
    EXPECT_EQ(Count("c"), 3);
    EXPECT_TRUE(Take() == three);
}

// A link in a collection's items whose target is a persistent parameter follows a value set from
// outside, as a state sets it or a knob does: "m" follows "k", and the count "m" sets with it.
TEST_F(SkinLinkedValues, ALinkInItemsToAPersistentParameterFollowsAStateAndAKnob)
{
    const std::string skin =
        R"(<SKIN background_color="#FFFFFF" layout_type="row"><PARAM id="k" min="0" max="20" default="@k@")"
        R"( persistent="true"/><PARAM id="m" min="0" max="20" default="@m@" persistent="true"/>)"
        R"(<COLLECTION id="c" count="3" item_name="ci"><IMAGE image="blue.png"/><PARAM_LINK from="k" to="m"/>)"
        R"(</COLLECTION><COLLECTION id="d" count="3" item_name="di"><IMAGE image="red.png"/></COLLECTION>)"
        R"(<PARAM_LINK from="m" to="d.count"/></SKIN>)";
    const SShown atOne = Written(skin, {{"k", 1}, {"m", 1}});
    ASSERT_TRUE(Show(At(skin, {{"k", 3}, {"m", 3}})));
    ApplyState(StateOf({{"k", 1}, {"m", 3}}));
    Refresh();
    EXPECT_TRUE(Take() == atOne) << "a state";
    EXPECT_EQ(Count("d"), 1);
    ASSERT_TRUE(Show(At(skin, {{"k", 3}, {"m", 3}})));
    Set("k", 1.0f);
    Refresh();
    EXPECT_TRUE(Take() == atOne) << "a knob";
}

// Where a change of counts loops, the skin is brought where its build ends without building again the
// items no link reaches: the items of "big" stay as they are, while the loop of "c1" and "c2" comes to
// rest where the skin written at the same value rests it.
TEST_F(SkinLinkedValues, ASettleBuildsNoItemThatStandsAsTheBuildLeavesIt)
{
    const std::string skin =
        R"(<SKIN width="240" height="120" layout_type="column"><PARAM id="n" min="0" max="16" default="@n@")"
        R"( persistent="true"/><COLLECTION id="c1" count="1"><TEXT value="a" width="10" height="10"/></COLLECTION>)"
        R"(<COLLECTION id="c2" count="1"><TEXT value="b" width="10" height="10"/></COLLECTION>)"
        R"(<COLLECTION id="big" count="20" item_name="bi"><COLLECTION id="$bi$.in" count="0"/><TEXT value="x" width="10" height="10"/>)"
        R"(</COLLECTION><PARAM_LINK from="c1.count" to="c2.count" formula="x+1"/><PARAM_LINK from="n" to="c1.count"/>)"
        R"(<PARAM_LINK from="c2.count" to="c1.count" formula="x+1"/></SKIN>)";
    const std::vector<int> values{2, 5, 3};
    std::vector<std::pair<int, int>> counts;
    ASSERT_TRUE(Show(At(skin, {{"n", 1}})));
    Refresh();
    ASSERT_EQ(Count("big"), 20);
    // What the items of "big" hold, which an item built anew would hold anew.
    const auto itemObjects = [this] {
        const auto& objects = m_window->GetSkinData().GetModel().GetObjects();
        return std::vector<const void*>{
            Orvak::SkinEngine::FindDictionaryObject<Orvak::DataModel::IConstCollection>(objects, "big[0].in", false),
            Orvak::SkinEngine::FindDictionaryObject<Orvak::DataModel::IConstCollection>(objects, "big[19].in", false)};
    };
    const std::vector<const void*> before = itemObjects();
    ASSERT_NE(before[0], nullptr);
    ASSERT_NE(before[1], nullptr);
    for (const int n : values)
    {
        Set("n", static_cast<float>(n));
        Refresh();
        EXPECT_EQ(itemObjects(), before) << "n=" << n;
        counts.emplace_back(Count("c1"), Count("c2"));
    }
    for (size_t i = 0; i < values.size(); ++i)
    {
        ASSERT_TRUE(Show(At(skin, {{"n", values[i]}})));
        Refresh();
        EXPECT_EQ(std::make_pair(Count("c1"), Count("c2")), counts[i]) << "n=" << values[i];
    }
}

// Collections whose counts feed each other, a FOREACH over one of them, native views: through a history
// of values and the settles after them, the items of each collection stand where their element stands
// (an item asked for again keeps its place among the items of later collections built meanwhile), and the
// FOREACH holds no item it let go for its source while that source came back within the same change.
TEST_F(SkinLinkedValues, ItemsKeepTheirPlacesThroughTheSettlesOfAHistory)
{
    const std::string skin =
        R"(<SKIN background_color="#FFFFFF" layout_type="column" width="252" height="180" light_mode="false">)"
        R"(<PARAM id="n" min="0" max="30" default="@n@" persistent="true"/><PARAM_LINK from="n" to="c.count"/>)"
        R"(<PARAM_LINK from="c.count" to="c2.count" formula="x*2"/><PARAM_LINK from="c2.count" to="c.count" formula="x+1"/>)"
        R"(<IMAGE image="red.png" stretch="true" width="33" height="19"/><COLLECTION id="c" count="0" max_count="16">)"
        R"(<TEXT value="ab" text_color="#6E602A"/></COLLECTION><COLLECTION id="c2" count="2" max_count="16"><IMAGE)"
        R"( image="blue.png" h_align="center" height="25"/></COLLECTION><FOREACH collection_id="c"><IMAGE)"
        R"( image="blue.png" repeat="true" width="11" height="6" v_align="top" flex="3"/></FOREACH></SKIN>)";
    ASSERT_TRUE(Show(At(skin, {{"n", 0}}), StateOf("n", 4)));
    for (const std::vector<int>& values : std::vector<std::vector<int>>{{0, 3}, {6, 5}, {5}, {0}})
    {
        for (const int n : values)
            Set("n", static_cast<float>(n));
        Refresh();
    }
    Refresh();
    const SShown shown = Take();
    const std::pair<int, int> counts{Count("c"), Count("c2")};
    ASSERT_TRUE(Show(At(skin, {{"n", 0}}), StateOf("n", 0)));
    Refresh();
    EXPECT_EQ(std::make_pair(Count("c"), Count("c2")), counts);
    EXPECT_TRUE(Take() == shown);
}

// A skin of native views whose size follows its content, opened with a saved state that makes it taller
// or shorter, draws as the skin written at the state's value: the views built before the state was
// applied move with the window's edge as it changes.
TEST_F(SkinLinkedValues, ANativeSkinOpenedWithAStateThatChangesItsHeightDrawsAsWrittenAtIt)
{
    const auto skin = [](int n) {
        return std::string(R"(<SKIN background_color="#FFFFFF" layout_type="column" width="64" light_mode="false">)"
                           R"(<PARAM id="n" min="0" max="8" default=")") +
               std::to_string(n) +
               R"(" persistent="true"/><PARAM_LINK from="n" to="d.count"/><IMAGE image="teal.png"/>)"
               R"(<COLLECTION id="d" count="3" item_name="di" max_count="16"><TEXT value="dd" text_color="#6E602A"/>)"
               R"(</COLLECTION></SKIN>)";
    };
    for (const auto& [written, opened] : {std::make_pair(1, 4), std::make_pair(4, 1)})
    {
        SCOPED_TRACE("written at " + std::to_string(written) + ", opened at " + std::to_string(opened));
        ASSERT_TRUE(Show(skin(opened)));
        const SShown expected = Take();
        ASSERT_TRUE(Show(skin(written), StateOf("n", opened)));
        EXPECT_TRUE(Take() == expected);
    }
}
