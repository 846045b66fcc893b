#include "SkinEngine/UI/ShownSkinTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
// A shown skin whose counts change draws what the same skin built at those counts draws, byte for byte,
// and takes its size. The skins count their collection "c" by the persistent parameter "n" (0 to 30);
// "@C@" in a skin stands for the count it opens at, its PARAM's default and the COLLECTION's count.
class SkinCountChangesShown : public OrvakTest::ShownSkinTest
{
protected:
    // Counts set one after the other: those of a group within one refresh of the displays (the first
    // goes in at once, the others wait for the refresh), then the refresh and a display pass.
    using History = std::vector<std::vector<int>>;

    // The skin opened at `open`, wholly drawn, then each group of the history through the parameter,
    // each drawn as the editor draws a change: only what it asked to redraw.
    SShown AfterHistory(const std::string& skin, int open, const History& history)
    {
        Open(skin, open);
        for (const std::vector<int>& group : history)
        {
            for (const int count : group)
                Set("n", static_cast<float>(count));
            Refresh();
        }
        return Take();
    }

    // The skin as written, with no count to set, wholly drawn.
    SShown Written(const std::string& skin)
    {
        Open(skin, 0);
        return Take();
    }

    // A skin with collections and the same skin with their items written out, as it should draw when
    // built at a count.
    struct SWrittenOut
    {
        const char* name;
        std::string skin;
        std::string writtenOut;
    };

    // The skin built at `count` against the skin written out, then taken through the histories; in light
    // mode and in native mode, where every widget has a view of its own.
    void ExpectBuiltAsWrittenOut(const SWrittenOut& c, int count, int open, const std::vector<History>& histories)
    {
        SCOPED_TRACE(c.name);
        for (const bool native : {false, true})
        {
            SCOPED_TRACE(native ? "in native mode" : "in light mode");
            EXPECT_TRUE(Built(InMode(c.skin, native), count) == Written(InMode(c.writtenOut, native)))
                << "the items stand elsewhere than written";
        }
        ExpectHistoriesDrawAsBuilt(c.skin, open, histories);
    }

    // The skin as written, or with native views for its widgets when it does not choose its mode itself.
    static std::string InMode(std::string skin, bool native)
    {
        constexpr const char* kRoot = "<SKIN ";
        if (native && skin.find("light_mode=") == std::string::npos && skin.rfind(kRoot, 0) == 0)
            skin.insert(std::strlen(kRoot), R"(light_mode="false" )");
        return skin;
    }

    // The test pictures as plain IMAGE elements.
    const std::string m_red = R"(<IMAGE image="red.png"/>)";
    const std::string m_blue = R"(<IMAGE image="blue.png"/>)";
    const std::string m_teal = R"(<IMAGE image="teal.png"/>)";
    const std::string m_ghost = R"(<IMAGE image="ghost.png"/>)";

    // The same skin built at `count`, wholly drawn.
    SShown Built(const std::string& skin, int count)
    {
        Open(skin, count);
        return Take();
    }

    // Compares every history of the skin with the skin built at the history's last count, in light mode
    // and in native mode (unless the skin chooses its mode itself).
    void ExpectHistoriesDrawAsBuilt(const std::string& skin, int open, const std::vector<History>& histories)
    {
        for (const bool native : {false, true})
        {
            if (native && InMode(skin, native) == skin)
                continue;
            SCOPED_TRACE(native ? "in native mode" : "in light mode");
            ExpectModeDrawsAsBuilt(InMode(skin, native), open, histories);
        }
    }

private:
    void ExpectModeDrawsAsBuilt(const std::string& skin, int open, const std::vector<History>& histories)
    {
        for (const History& history : histories)
        {
            std::string named = "opened at " + std::to_string(open) + ", then";
            for (const std::vector<int>& group : history)
            {
                named += " {";
                for (const int count : group)
                    named += " " + std::to_string(count);
                named += " }";
            }
            SCOPED_TRACE(named);
            const SShown shown = AfterHistory(skin, open, history);
            const SShown built = Built(skin, history.back().back());
            EXPECT_EQ(shown.size, built.size);
            EXPECT_TRUE(shown.png == built.png) << "the pictures differ";
        }
    }

    void Open(std::string skin, int count)
    {
        for (size_t at = skin.find("@C@"); at != std::string::npos; at = skin.find("@C@"))
            skin.replace(at, 3, std::to_string(count));
        ASSERT_TRUE(Show(skin)) << (m_presenter.texts.empty() ? "" : m_presenter.texts.back());
    }
};

std::string CountedSkin(const std::string& skinAttributes, const std::string& content)
{
    return "<SKIN " + skinAttributes +
           R"(><PARAM id="n" min="0" max="30" default="@C@" persistent="true"/><PARAM_LINK from="n" to="c.count"/>)" +
           content + "</SKIN>";
}
} // namespace

// A widget that a count change shrinks or moves leaves nothing of itself where it stood: a text that the
// items' flex weights squeeze, a stretched picture that they push aside, whether the change goes in at
// once or waits for the refresh, alone or after others.
TEST_F(SkinCountChangesShown, AWidgetACountChangeMovesOrShrinksLeavesNoCopyWhereItStood)
{
    ExpectHistoriesDrawAsBuilt(
        CountedSkin(R"(background_color="#FFFFFF")",
                    R"(<COLUMN height="135"><TEXT value="omicron" text_color="#6E602A" flex="1"/>)"
                    R"(<COLLECTION id="c" count="@C@" item_name="ci"><LAYER_STACK flex="2"></LAYER_STACK>)"
                    R"(</COLLECTION></COLUMN>)"),
        1, {{{20}}, {{0, 20}}, {{0}, {20}}});
    ExpectHistoriesDrawAsBuilt(
        CountedSkin(R"(background_color="#FFFFFF")",
                    R"(<COLUMN height="300"><IMAGE image="red.png" width="30" height="10" stretch="true" flex="1"/>)"
                    R"(<COLLECTION id="c" count="@C@" item_name="ci"><IMAGE image="teal.png" flex="2"/>)"
                    R"(</COLLECTION></COLUMN>)"),
        2, {{{10}}, {{10, 2, 10}}, {{10}, {2}, {10}}});
}

// Items built before a count change are laid out against the size their group has now, as the same skin
// built at the new count lays them out: flex shares and percent sizes are handed out afresh, not on top
// of those of an earlier count.
TEST_F(SkinCountChangesShown, ItemsBuiltBeforeACountChangeAreLaidOutAsAtBuild)
{
    ExpectHistoriesDrawAsBuilt(
        CountedSkin(R"(width="187")", R"(<ROW><COLLECTION id="c" count="@C@" item_name="ci"><ROW>)"
                                      R"(<TEXT width="26" flex="1"/><IMAGE image="ghost.png" flex="2" width="50%"/>)"
                                      R"(</ROW></COLLECTION></ROW>)"),
        0, {{{12}, {9}}, {{12, 9}}, {{3}, {12}, {3}}});
}

// The items a count change adds are drawn where their element stands in the skin, above what comes
// before it and below what follows it, as when the skin is built with them: below the items of a later
// collection, below a picture and the items of a FOREACH that follow, above the items of an earlier
// collection, with collections nested in the items.
TEST_F(SkinCountChangesShown, ItemsACountChangeAddsAreDrawnInTheirElementsPlace)
{
    ExpectHistoriesDrawAsBuilt(
        CountedSkin(R"(layout_type="layer_stack" background_color="#FFFFFF")",
                    R"(<LAYER_STACK><COLLECTION id="c" count="@C@" item_name="ci"><IMAGE image="red.png" width="20")"
                    R"( height="20" stretch="true"/></COLLECTION></LAYER_STACK><LAYER_STACK><COLLECTION id="d")"
                    R"( count="1" item_name="di"><IMAGE image="blue.png"/></COLLECTION></LAYER_STACK>)"),
        1, {{{3}}, {{0}, {3}}, {{5, 2}}});
    ExpectHistoriesDrawAsBuilt(
        CountedSkin(R"(layout_type="layer_stack" background_color="#FFFFFF")",
                    R"(<COLLECTION id="e" count="1" item_name="ei"><IMAGE image="ghost.png" width="20" height="20")"
                    R"( stretch="true"/></COLLECTION><COLLECTION id="c" count="@C@" item_name="ci">)"
                    R"(<COLLECTION id="$ci$.in" count="1" item_name="ii"><IMAGE image="teal.png"/></COLLECTION>)"
                    R"(<IMAGE image="red.png"/></COLLECTION><IMAGE image="blue.png"/><FOREACH collection_id="c">)"
                    R"(<IMAGE image="ghost.png" width="6" height="20" stretch="true"/></FOREACH>)"),
        0, {{{2}}, {{2}, {0}, {3}}, {{1, 3}}});
}

// A skin that takes its content's size and whose content a count change takes away is drawn and sized as
// the same skin built empty, however many items it showed before.
TEST_F(SkinCountChangesShown, AnEditorWhoseContentGoesIsDrawnAndSizedAsBuiltEmpty)
{
    ExpectHistoriesDrawAsBuilt(CountedSkin(R"(background_color="#F0F0E8")",
                                           R"(<COLUMN margin="0"><COLLECTION id="c" count="@C@" item_name="ci">)"
                                           R"(<IMAGE image="blue.png"/></COLLECTION></COLUMN>)"),
                               3, {{{0}}, {{5}, {0}}, {{5, 0}}, {{0}, {2}}});
}

// A picture drawn once from its corner and smaller than its widget hides nothing of what lies below
// the rest of the widget: items that come under it in an overfull row are drawn there.
TEST_F(SkinCountChangesShown, APictureSmallerThanItsWidgetHidesNothingOfTheItemsBelowIt)
{
    ExpectHistoriesDrawAsBuilt(
        CountedSkin(R"(background_color="#FFFFFF" layout_type="row" width="213" height="65")",
                    R"(<COLLECTION id="c" count="@C@" item_name="ci"><IMAGE image="teal.png"/></COLLECTION>)"
                    R"(<TEXT value="omicron" text_color="#6E602A" flex="1"/><IMAGE image="red.png" height="36"/>)"),
        0, {{{12}}, {{12}, {3}, {12}}});
}

// The items of a collection stand where their element stands among the cells around it, however late
// they are built: at the skin's top level, when the items of a later collection are built before
// those of an earlier one (the link that sets the earlier count goes in after the later items exist),
// and below what follows them in the items of a collection around them, as the same skin with its items
// written out shows them.
TEST_F(SkinCountChangesShown, ItemsOfSiblingCollectionsStandInTheOrderOfTheirElements)
{
    const std::string& red = m_red;
    const std::string& blue = m_blue;
    const std::string& teal = m_teal;
    const SWrittenOut cases[] = {
        {"at the top level",
         CountedSkin(R"(background_color="#FFFFFF" layout_type="row")",
                     R"(<COLLECTION id="c" count="@C@" item_name="ci">)" + red + "</COLLECTION>" + teal +
                         R"(<COLLECTION id="d" count="2" item_name="di">)" + blue + "</COLLECTION>"),
         R"(<SKIN background_color="#FFFFFF" layout_type="row">)" + red + red + red + teal + blue + blue + "</SKIN>"},
        {"nested in items, above what follows them in the item",
         CountedSkin(R"(background_color="#FFFFFF" layout_type="layer_stack")",
                     R"(<COLLECTION id="c" count="@C@" item_name="ci"><COLLECTION id="$ci$.in" count="1" )"
                     R"(item_name="ii"><IMAGE image="blue.png" width="30" height="4" stretch="true"/></COLLECTION>)"
                     R"(<IMAGE image="ghost.png" width="40" height="2" stretch="true"/></COLLECTION>)"),
         R"(<SKIN background_color="#FFFFFF" layout_type="layer_stack">)"
             R"(<IMAGE image="blue.png" width="30" height="4" stretch="true"/>)"
             R"(<IMAGE image="ghost.png" width="40" height="2" stretch="true"/>)"
             R"(<IMAGE image="blue.png" width="30" height="4" stretch="true"/>)"
             R"(<IMAGE image="ghost.png" width="40" height="2" stretch="true"/>)"
             R"(<IMAGE image="blue.png" width="30" height="4" stretch="true"/>)"
             R"(<IMAGE image="ghost.png" width="40" height="2" stretch="true"/></SKIN>)"},
        {"in a row",
         CountedSkin(R"(background_color="#FFFFFF")",
                     "<ROW>" + teal + R"(<COLLECTION id="c" count="@C@" item_name="ci">)" + red +
                         R"(</COLLECTION><COLLECTION id="d" count="2" item_name="di">)" + blue + "</COLLECTION></ROW>"),
         R"(<SKIN background_color="#FFFFFF"><ROW>)" + teal + red + red + red + blue + blue + "</ROW></SKIN>"},
    };
    for (const SWrittenOut& c : cases)
        ExpectBuiltAsWrittenOut(c, 3, 0, {{{3}}, {{5}, {3}}});
}

// A table's cells belong to the last row before them, as the skin writes them, however late the rows
// and cells of items come and go: cells after an inner item's row stay when that row goes (they were
// freed with it), a cell after the rows of a collection that has none waits out of view for a row, and
// rows that items add from within a cell of the table go where that cell stands.
TEST_F(SkinCountChangesShown, TableCellsBelongToTheLastRowBeforeThemWhateverRowsComeAndGo)
{
    const std::string& red = m_red;
    const std::string& blue = m_blue;
    const std::string& teal = m_teal;
    const std::string& ghost = m_ghost;
    const std::string attributes = R"(background_color="#FFFFFF")";
    const std::string skin = "<SKIN " + attributes + ">";
    const SWrittenOut cases[] = {
        {"cells after an inner item's row",
         CountedSkin(attributes, "<TABLE><TABLE_ROW>" + teal +
                                     R"(</TABLE_ROW><COLLECTION id="c" count="@C@" item_name="ci"><TABLE_ROW>)" + red +
                                     R"(</TABLE_ROW><COLLECTION id="$ci$.in" count="1" item_name="ii"><TABLE_ROW>)" +
                                     blue + "</TABLE_ROW></COLLECTION>" + ghost + "</COLLECTION></TABLE>"),
         skin + "<TABLE><TABLE_ROW>" + teal + "</TABLE_ROW><TABLE_ROW>" + red + "</TABLE_ROW><TABLE_ROW>" + blue + ghost +
             "</TABLE_ROW><TABLE_ROW>" + red + "</TABLE_ROW><TABLE_ROW>" + blue + ghost + "</TABLE_ROW></TABLE></SKIN>"},
        {"a cell after the rows of a collection",
         CountedSkin(attributes, R"(<TABLE><COLLECTION id="c" count="@C@" item_name="ci"><TABLE_ROW>)" + red +
                                     "</TABLE_ROW></COLLECTION>" + teal + "</TABLE>"),
         skin + "<TABLE><TABLE_ROW>" + red + "</TABLE_ROW><TABLE_ROW>" + red + teal + "</TABLE_ROW></TABLE></SKIN>"},
        {"rows added from within a cell",
         CountedSkin(attributes, "<TABLE><TABLE_ROW>" + teal +
                                     R"(<COLUMN><COLLECTION id="c" count="@C@" item_name="ci"><TABLE_ROW/>)" + red +
                                     "</COLLECTION></COLUMN>" + blue + "</TABLE_ROW></TABLE>"),
         skin + "<TABLE><TABLE_ROW>" + teal + "<COLUMN><TABLE_ROW/>" + red + "<TABLE_ROW/>" + red + "</COLUMN>" + blue +
             "</TABLE_ROW></TABLE></SKIN>"},
    };
    for (const SWrittenOut& c : cases)
    {
        ExpectBuiltAsWrittenOut(c, 2, 0, {{{2}}, {{3}, {0}, {2}}, {{1, 2}}});
        SCOPED_TRACE(c.name);
        ExpectHistoriesDrawAsBuilt(c.skin, 3, {{{2}}, {{0}, {2}}});
    }
}

// A group whose own change still waits for the end of the batch while its parent, changed too,
// measures it anew is placed again at its new size: a centred layer stack that shrinks as the items
// in it go, beside the items of a FOREACH sized in percent that go with them.
TEST_F(SkinCountChangesShown, AGroupMeasuredAnewByItsParentIsPlacedAtItsNewSize)
{
    ExpectHistoriesDrawAsBuilt(
        CountedSkin(R"(background_color="#FFFFFF" layout_type="layer_stack" width="203" height="185")",
                    R"(<LAYER_STACK h_align="center"><IMAGE image="ghost.png"/><COLLECTION id="c" count="@C@")"
                    R"( item_name="ci"><TEXT value="wide words wrap here" text_color="#6E602A"/></COLLECTION>)"
                    R"(</LAYER_STACK><FOREACH collection_id="c"><IMAGE image="red.png" height="84%"/></FOREACH>)"),
        2, {{{0}}, {{1}, {2}, {0, 0}}});
}

// In native mode, where every widget has a view of its own, the items a count change adds stand among the
// views where their element stands, as the same skin built with them shows them: below a text and a
// picture that follow their collection, below the items of a later collection, above those of an earlier
// one, first among the views of a widget that holds them, and so do the native widgets of a light skin.
TEST_F(SkinCountChangesShown, InNativeModeItemsACountChangeAddsStandWhereTheirElementStands)
{
    const std::string native = R"(light_mode="false" background_color="#FFFFFF")";
    const std::string stretchedRed = R"(<IMAGE image="red.png" width="30" height="20" stretch="true"/>)";
    const std::string counted = R"(<COLLECTION id="c" count="@C@" item_name="ci">)";
    const std::string skins[] = {
        CountedSkin(native + R"( layout_type="layer_stack" width="30" height="20")",
                    "<COLUMN>" + counted + stretchedRed + R"(</COLLECTION></COLUMN><TEXT value="WWWW"/>)" + m_blue),
        CountedSkin(native + R"( layout_type="layer_stack")",
                    R"(<COLLECTION id="e" count="1" item_name="ei"><IMAGE image="ghost.png" width="20" height="20")"
                    R"( stretch="true"/></COLLECTION>)" +
                        counted + R"(<COLLECTION id="$ci$.in" count="1" item_name="ii">)" + m_teal +
                        "</COLLECTION>" + m_red + "</COLLECTION>" + m_blue +
                        R"(<FOREACH collection_id="c"><IMAGE image="ghost.png" width="6" height="20" stretch="true"/>)"
                        R"(</FOREACH>)"),
        CountedSkin(native,
                    R"(<IMAGE image="teal.png" layout_type="layer_stack">)" + counted + stretchedRed +
                        "</COLLECTION>" + m_blue + "</IMAGE>"),
        CountedSkin(R"(background_color="#FFFFFF" layout_type="layer_stack" width="30" height="20")",
                    counted + R"(<IMAGE image="red.png" width="30" height="20" stretch="true" system_widget="true"/>)" +
                        R"(</COLLECTION><IMAGE image="blue.png" system_widget="true"/>)"),
    };
    for (const std::string& skin : skins)
    {
        SCOPED_TRACE(skin);
        ExpectHistoriesDrawAsBuilt(skin, 0, {{{1}}, {{3}, {0}, {1}}, {{2, 1}}});
    }
}

// Collections nested in the items of others, in native mode, whose inner counts change while their items'
// openings still wait in the queue: items built while the skin is shown (the inner count set by a link as
// the outer item builds), and items built as the skin loads (a link of the skin's, read after the items,
// sets it), are drawn as the same skin built with those counts.
TEST_F(SkinCountChangesShown, InNativeModeNestedItemsThatGoBeforeTheirViewsAreMadeLeaveNothingBehind)
{
    const std::string yellowRow = R"(<COLUMN><IMAGE image="teal.png"/><ROW><COLLECTION id="$ii$.deep" count="1")"
                                  R"( item_name="jj">)" +
                                  m_red + "</COLLECTION></ROW></COLUMN>";
    ExpectHistoriesDrawAsBuilt(
        CountedSkin(R"(light_mode="false" background_color="#FFFFFF")",
                    R"(<COLUMN><COLLECTION id="c" count="@C@" item_name="ci"><COLUMN>)"
                    R"(<COLLECTION id="$ci$.in" count="2" item_name="ii">)" +
                        yellowRow + R"(</COLLECTION><PARAM_LINK from="n" to="$ci$.in.count" formula="x-1"/>)" +
                        "</COLUMN></COLLECTION></COLUMN>"),
        2, {{{0}, {2}}, {{3, 2}}, {{0, 3}}});

    const auto loaded = [&](const char* mode, int m, const char* link) {
        return "<SKIN " + std::string(mode) + R"( background_color="#FFFFFF"><PARAM id="m" min="0" max="6" default=")" +
               std::to_string(m) + R"("/><PARAM id="k" min="0" max="6" default="1"/><COLUMN>)"
               R"(<COLLECTION id="c" count="1" item_name="ci"><ROW><COLLECTION id="$ci$.in" count="2" item_name="ii">)" +
               yellowRow + R"(</COLLECTION><PARAM_LINK from="m" to="$ci$.in.count"/></ROW></COLLECTION></COLUMN>)" +
               link + "</SKIN>";
    };
    const SShown linked = Built(loaded(R"(light_mode="false")", 2, R"(<PARAM_LINK from="k" to="m"/>)"), 0);
    EXPECT_TRUE(linked == Built(loaded(R"(light_mode="false")", 1, ""), 0));
    EXPECT_TRUE(linked == Built(loaded("", 1, ""), 0)) << "native and light modes draw apart";
}

// A widget that holds the items, sized by the skin, keeps its place when they change twice: once at
// once and again at the refresh, which lays the widget's content out through the widget's own request.
TEST_F(SkinCountChangesShown, AWidgetHoldingItemsKeepsItsPlaceWhenTheyChangeAgain)
{
    for (const char* size : {R"(width="84")", R"(height="56")"})
        ExpectHistoriesDrawAsBuilt(CountedSkin(R"(margin="7" background_color="#FFFFFF")",
                                               std::string("<IMAGE_GROUP_BOX ") + size +
                                                   R"(><ROW><COLLECTION id="c" count="@C@" item_name="ci">)"
                                                   R"(<IMAGE image="blue.png"/></COLLECTION></ROW></IMAGE_GROUP_BOX>)"),
                                   1, {{{4, 2}}, {{4}, {2}}, {{0, 3}}});
}

// An editor whose content has no width or height stands in for it at a size of the window's own, which
// shows none of the skin's background, with native views as with light widgets: built so, and after its
// items went.
TEST_F(SkinCountChangesShown, AnEmptyEditorShowsNothingOfTheSkinInEitherMode)
{
    const std::string skin = CountedSkin(R"(background_color="#F0F0E8")",
                                         R"(<COLUMN margin="0"><COLLECTION id="c" count="@C@" item_name="ci">)"
                                         R"(<IMAGE image="blue.png"/></COLLECTION></COLUMN>)");
    const SShown light = Built(InMode(skin, false), 0);
    EXPECT_TRUE(Built(InMode(skin, true), 0) == light);
    EXPECT_TRUE(AfterHistory(InMode(skin, true), 3, {{0}}) == light);
    EXPECT_FALSE(Built(InMode(skin, true), 2) == Built(InMode(skin, false), 0)) << "the items show";
}

// Items in a group sized in percent of a side the skin does not fix have no room: the skin has no width
// (or no height), and its editor shows none of them at the size it stands at instead, with native views as
// with light widgets, built with the items or given them later. Once other items give the skin that side,
// what had no room shows as the skin built so shows it.
TEST_F(SkinCountChangesShown, ItemsInPercentOfASideTheSkinDoesNotFixShowOnlyWithinIt)
{
    const std::string counted = R"(<COLLECTION id="c" count="@C@" item_name="ci">)";
    const std::string unfixedSides[] = {
        CountedSkin(R"(background_color="#FFFFFF" height="40")",
                    R"(<COLUMN width="50%">)" + counted + m_teal + "</COLLECTION></COLUMN>"),
        CountedSkin(R"(background_color="#FFFFFF" width="40")",
                    R"(<ROW height="50%">)" + counted + m_teal + "</COLLECTION></ROW>"),
    };
    for (const std::string& skin : unfixedSides)
    {
        SCOPED_TRACE(skin);
        const SShown empty = Built(InMode(skin, false), 0);
        for (const bool native : {false, true})
        {
            SCOPED_TRACE(native ? "in native mode" : "in light mode");
            const std::string inMode = InMode(skin, native);
            EXPECT_TRUE(Built(inMode, 2) == empty) << "built at 2, the items show";
            EXPECT_TRUE(Built(inMode, 5) == empty) << "built at 5, the items show";
            EXPECT_TRUE(AfterHistory(inMode, 0, {{2}}) == empty) << "set to 2, the items show";
        }
    }
    ExpectHistoriesDrawAsBuilt(
        CountedSkin(R"(background_color="#FFFFFF" height="40" layout_type="layer_stack")",
                    R"(<COLUMN width="50%">)" + m_teal + "</COLUMN>" + counted + m_blue + "</COLLECTION>"),
        0, {{{2}}, {{2}, {0}, {2}}});
}

// A group sized by a flex share whose content a count change brings to just the size that share gave it
// is still given its share anew: the room is shared out from what the group holds now, as the same skin
// built at the new count shares it (at a height of 42, one item of 12 is given 24, and two measure 24).
TEST_F(SkinCountChangesShown, AGroupWhoseContentComesToTheShareItWasGivenIsGivenItsShareAnew)
{
    ExpectHistoriesDrawAsBuilt(CountedSkin(R"(background_color="#FFFFFF" height="42")",
                                           R"(<COLUMN flex="1"><COLLECTION id="c" count="@C@" item_name="ci">)" +
                                               m_teal + R"(</COLLECTION></COLUMN>)" +
                                               R"(<IMAGE image="blue.png" stretch="true" flex="1"/>)"),
                               1, {{{2}}, {{2}, {1}, {2}}, {{0, 2}}});
}

// A native view in a light widget stands by where that widget stands in the window: when a count change
// adds items after it in the widget and moves the widget (a centred column that grows), the view moves
// with the widget, though it keeps its place within it.
TEST_F(SkinCountChangesShown, ANativeViewInALightWidgetMovesWithItWhenItemsAfterItAreAdded)
{
    ExpectHistoriesDrawAsBuilt(
        CountedSkin(R"(background_color="#FFFFFF" height="80")",
                    R"(<IMAGE_GROUP_BOX v_align="center"><COLUMN><TEXT value="omicron" text_color="#6E602A")"
                    R"( system_widget="true"/></COLUMN><COLLECTION id="c" count="@C@" item_name="ci">)" +
                        m_teal + R"(</COLLECTION></IMAGE_GROUP_BOX>)"),
        1, {{{3}}, {{3}, {1}}, {{0, 3}}, {{2}, {3}}});
}
