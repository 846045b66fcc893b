// What follows a change of counts reaches only what the change reaches: the items that stand before and
// after keep what they hold (the values set in them, their links and glides), nested counts are laid out
// at their sizes, and a change that reaches no count costs nothing of the rest of the skin.

#include "SkinEngine/UI/ShownSkinTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
class SkinSettleReach : public OrvakTest::ShownSkinTest
{
};

// Rows whose items hold a row of cells of their own, each count set from a value, beside a picture of a
// percent width: whatever the order the values come in, by a state or by a knob, the skin is drawn at the
// size of the skin written at them.
TEST_F(SkinSettleReach, NestedCountsAreLaidOutAtTheirSizes)
{
    const std::string skin =
        R"(<SKIN background_color="#FFFFFF"><PARAM id="n" min="0" max="20" default="@n@" persistent="true"/>)"
        R"(<PARAM id="m" min="0" max="6" default="@m@" persistent="true"/><ROW><COLLECTION id="c" count="@n@")"
        R"( item_name="ci"><COLUMN><IMAGE image="red.png" width="25%"/><ROW><COLLECTION id="$ci$.in" count="@m@")"
        R"( item_name="ii"><IMAGE image="blue.png"/></COLLECTION></ROW><PARAM_LINK from="m" to="$ci$.in.count"/>)"
        R"(</COLUMN></COLLECTION></ROW><PARAM_LINK from="n" to="c.count"/></SKIN>)";
    const SShown written = Written(skin, {{"n", 5}, {"m", 4}});
    const std::vector<SValues> histories{{{"n", 5}, {"m", 4}}, {{"m", 4}, {"n", 5}}};
    for (const SValues& history : histories)
    {
        ASSERT_TRUE(Show(At(skin, {{"n", 2}, {"m", 2}})));
        SValues values{{"n", 2}, {"m", 2}};
        for (const auto& [id, value] : history)
        {
            for (auto& held : values)
                if (held.first == id)
                    held.second = value;
            ApplyState(StateOf(values));
            Refresh();
        }
        EXPECT_TRUE(Take() == written) << "a state, " << history[0].first << " first";
        ASSERT_TRUE(Show(At(skin, {{"n", 2}, {"m", 2}})));
        for (const auto& [id, value] : history)
        {
            Set(id.c_str(), static_cast<float>(value));
            Refresh();
        }
        EXPECT_TRUE(Take() == written) << "a knob, " << history[0].first << " first";
    }
}


// A picture that fades in over two seconds as "n" is set, in each item of "c" or alone at the top, beside
// the collection "d" whose count follows a value set anew at every refresh, as one that follows the
// audio: the fade ends as the skin that nothing else changes ends it, however often "d" changes.
TEST_F(SkinSettleReach, AFadeGoesOnBesideACountThatFollowsAValue)
{
    const auto skinOf = [](bool inItems, bool follows) {
        const std::string picture = R"(<COLUMN><IMAGE image="red.png"/><IMAGE id="@id@" image="teal.png" opacity="0"/>)"
                                    R"(<PARAM_ANIMATED_LINK from="n" to="@id@.opacity" formula="x/8" duration_ms="2000"/>)"
                                    R"(</COLUMN>)";
        std::string pictures = inItems ? std::string(R"(<COLLECTION id="c" count="3" item_name="ci">)") + picture +
                                             "</COLLECTION>"
                                       : picture;
        for (size_t at = pictures.find("@id@"); at != std::string::npos; at = pictures.find("@id@", at))
            pictures.replace(at, 4, inItems ? "$ci$.pic" : "pic");
        return std::string(R"(<SKIN background_color="#FFFFFF" layout_type="row"><PARAM id="n" min="0" max="8")"
                           R"( default="0" persistent="true"/><PARAM id="v" max="100"/>)") +
               pictures + R"(<COLLECTION id="d" count="1"><IMAGE image="blue.png"/></COLLECTION>)" +
               (follows ? R"(<PARAM_LINK from="v" to="d.count" formula="x"/>)" : "") + "</SKIN>";
    };
    for (const bool inItems : {true, false})
    {
        SCOPED_TRACE(inItems ? "in items" : "at the top");
        const auto fadeFor = [this](int ms, bool follows) {
            Set("n", 8.0f);
            for (int elapsed = 0; elapsed < ms; elapsed += 50)
            {
                if (follows)
                    Set("v", static_cast<float>(1 + (elapsed / 50) % 3));
                Advance(50);
            }
            // Nothing changes any more: what is shown is where the fade stood.
            if (follows)
                Set("v", 1.0f);
            Refresh();
            return Take();
        };
        ASSERT_TRUE(Show(skinOf(inItems, false)));
        const SShown still = fadeFor(3000, false);
        ASSERT_TRUE(Show(skinOf(inItems, true)));
        Set("v", 1.0f);
        Refresh();
        EXPECT_TRUE(fadeFor(3000, true) == still);
    }
}

// Items that each keep a value of their own, shown as a text and as a picture's opacity; the user set
// item 1's to 0.9. Whatever writes the collection's count, and whatever else writes the items' values,
// the value set stands, and a state saved holds it and reads back to it.
TEST_F(SkinSettleReach, AValueSetInAnItemStands)
{
    const std::string item =
        R"(<COLUMN><PARAM id="$ci$.v" min="0" max="1" default="0.2" persistent="true"/><PARAM_TEXT)"
        R"( param_id="$ci$.v" content="{value}" value_format=".2" width="30" height="12"/><IMAGE id="$ci$.pic")"
        R"( image="teal.png"/><PARAM_LINK from="$ci$.v" to="$ci$.pic.opacity"/>@itemlink@</COLUMN>)";
    const auto skinOf = [&item](const std::string& params, const std::string& links, const std::string& itemLink) {
        std::string items = item;
        items.replace(items.find("@itemlink@"), 10, itemLink);
        return R"(<SKIN background_color="#FFFFFF" layout_type="row"><PARAM id="n" min="0" max="8" default="3")"
               R"( persistent="true"/>)" +
               params + R"(<COLLECTION id="c" count="3" item_name="ci">)" + items + "</COLLECTION>" + links +
               "</SKIN>";
    };
    const std::string plain = skinOf("", R"(<PARAM_LINK from="n" to="c.count"/>)", "");
    const auto setInItem = [this](float value) { Set("c[1].v", value); };
    ASSERT_TRUE(Show(plain));
    setInItem(0.9f);
    Refresh();
    const SShown set = Take();
    const std::string saved = SavedState();
    ASSERT_NE(saved.find("<name>c[1].v</name><value>0.8999999"), std::string::npos) << saved;

    const struct
    {
        const char* name;
        std::string skin;
        // Sets a value at every refresh, as one that follows the audio.
        const char* followed;
    } cases[] = {
        {"a master value that the items' values follow",
         skinOf(R"(<PARAM id="m" min="0" max="1" default="0.2" persistent="true"/>)",
                R"(<PARAM_LINK from="n" to="c.count"/>)", R"(<PARAM_LINK from="m" to="$ci$.v"/>)"),
         nullptr},
        {"the count lowered and raised by a value at every refresh",
         skinOf(R"(<PARAM id="w" max="100"/>)",
                R"(<PARAM_LINK from="n" to="c.count"/><PARAM_LINK from="w" to="c.count" formula="x*0"/>)"
                R"(<PARAM_LINK from="w" to="c.count" formula="x*0+3"/>)",
                ""),
         "w"},
        {"the count lowered and raised as the skin is built",
         skinOf(R"(<PARAM id="z" min="0" max="1" default="0" persistent="true"/>)",
                R"(<PARAM_LINK from="n" to="c.count"/><PARAM_LINK from="z" to="c.count" formula="x*0"/>)"
                R"(<PARAM_LINK from="z" to="c.count" formula="x*0+3"/>)",
                ""),
         nullptr},
        {"two writers of the count",
         skinOf(R"(<PARAM id="a" min="0" max="8" default="1" persistent="true"/><PARAM id="b" min="0" max="8")"
                R"( default="3" persistent="true"/>)",
                R"(<PARAM_LINK from="a" to="c.count"/><PARAM_LINK from="b" to="c.count"/>)", ""),
         nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Set as a user sets it, then refreshed many times.
        ASSERT_TRUE(Show(c.skin));
        setInItem(0.9f);
        for (int refresh = 0; refresh < 20; ++refresh)
        {
            if (c.followed != nullptr)
                Set(c.followed, static_cast<float>(refresh));
            Refresh();
        }
        EXPECT_TRUE(Take() == set) << "set by the user";
        const std::string own = SavedState();
        EXPECT_NE(own.find("<name>c[1].v</name><value>0.8999999"), std::string::npos) << own;
        // The state holding it read back, as the skin is opened with it or takes it while shown.
        ASSERT_TRUE(Show(c.skin, saved));
        Refresh();
        EXPECT_TRUE(Take() == set) << "opened with the state";
        ASSERT_TRUE(Show(c.skin));
        ApplyState(saved);
        Refresh();
        EXPECT_TRUE(Take() == set) << "the state taken while shown";
        EXPECT_FLOAT_EQ(Param("c[1].v").GetValue(), 0.9f);
    }
}

// Counts that two multi-links keep in step, and a third that follows one of them: set to 0, the skin
// is drawn as the skin written at 0 is, with nothing left where the items went.
TEST_F(SkinSettleReach, CountsInALoopOfMultiLinksEndAsWritten)
{
    const std::string skin =
        R"(<SKIN background_color="#F0F0E8" layout_type="column"><PARAM id="n" min="0" max="12" default="@n@")"
        R"( persistent="true"/><COLUMN internal_h_align="center" internal_v_align="bottom"><COLLECTION id="d")"
        R"( count="1" item_name="di" max_count="5"><ROW internal_v_align="top"></ROW></COLLECTION></COLUMN>)"
        R"(<LAYER_STACK h_align="center" v_align="bottom"><IMAGE_GROUP_BOX layout_type="column" id="box")"
        R"( spacing="6" internal_v_align="top" width="20%" flex="1"><COLLECTION id="c" count="@n@" item_name="ci">)"
        R"(<COLUMN margin="5" internal_v_align="top" height="30%" h_align="left"><IMAGE image="blue.png"/>)"
        R"(</COLUMN></COLLECTION></IMAGE_GROUP_BOX></LAYER_STACK><COLUMN h_margin="4" spacing="2")"
        R"( internal_h_align="center" internal_v_align="bottom"><COLLECTION id="e" count="2" item_name="ei")"
        R"( max_count="5"><ROW spacing="5" internal_h_align="right"><IMAGE image="red.png"/></ROW></COLLECTION>)"
        R"(</COLUMN><PARAM_LINK from="n" to="c.count"/><PARAM_MULTI_LINK from="c.count" to="d.count")"
        R"( mux_function="@mux@"/><PARAM_MULTI_LINK from="d.count" to="c.count" mux_function="@mux@"/>)"
        R"(<PARAM_LINK from="d.count" to="e.count" formula="1-x"/></SKIN>)";
    for (const char* mux : {"max", "min"})
    {
        SCOPED_TRACE(mux);
        std::string muxed = skin;
        for (size_t at = muxed.find("@mux@"); at != std::string::npos; at = muxed.find("@mux@", at))
            muxed.replace(at, 5, mux);
        const SShown written = Written(muxed, {{"n", 0}});
        for (const std::vector<int>& history : {std::vector<int>{0}, std::vector<int>{5, 0}, std::vector<int>{1, 0}})
        {
            ASSERT_TRUE(Show(At(muxed, {{"n", 3}})));
            for (const int n : history)
            {
                ApplyState(StateOf("n", n));
                Refresh();
            }
            EXPECT_TRUE(Take() == written) << "a state, last of " << history.size();
            ASSERT_TRUE(Show(At(muxed, {{"n", 3}})));
            for (const int n : history)
            {
                Set("n", static_cast<float>(n));
                Refresh();
            }
            EXPECT_TRUE(Take() == written) << "a knob, last of " << history.size();
        }
    }
}

// A multi-link in each item of "c" sets the count of "d" from the count of "c" and from "k": once the
// items go, "d" goes back to what the skin written without them gives it, whether the link stands in
// the items of "c" or of a FOREACH over it.
TEST_F(SkinSettleReach, AMultiLinkOfItemsThatWentWritesNothingMore)
{
    for (const bool forEach : {false, true})
    {
        SCOPED_TRACE(forEach ? "a FOREACH" : "items");
        const std::string link = R"(<PARAM_MULTI_LINK from="c.count;k" to="d.count" mux_function="mean"/>)";
        const std::string skin =
            std::string(R"(<SKIN background_color="#FFFFFF" layout_type="row"><PARAM id="n" min="0" max="20")"
                        R"( default="@n@" persistent="true"/><PARAM id="k" min="0" max="8" default="0")"
                        R"( persistent="true"/><COLLECTION id="c" count="@n@" item_name="ci"><IMAGE image="blue.png"/>)") +
            (forEach ? "</COLLECTION><FOREACH collection_id=\"c\">" + link + "</FOREACH>" : link + "</COLLECTION>") +
            R"(<COLLECTION id="d" count="1" item_name="di"><IMAGE image="red.png"/></COLLECTION>)"
            R"(<PARAM_LINK from="n" to="c.count"/></SKIN>)";
        const SShown written = Written(skin, {{"n", 0}});
        for (const bool byState : {false, true})
        {
            SCOPED_TRACE(byState ? "by states" : "by a knob");
            ASSERT_TRUE(Show(At(skin, {{"n", 0}})));
            for (const int n : {4, 0})
            {
                if (byState)
                    ApplyState(StateOf("n", n));
                else
                    Set("n", static_cast<float>(n));
                Refresh();
                EXPECT_EQ(Count("d"), n == 4 ? 2 : 1) << "n=" << n;
            }
            EXPECT_TRUE(Take() == written);
            const std::string saved = SavedState();
            ASSERT_TRUE(Show(At(skin, {{"n", 0}}), saved));
            Refresh();
            EXPECT_TRUE(Take() == written) << "the state saved, read back";
        }
    }
}
} // namespace
