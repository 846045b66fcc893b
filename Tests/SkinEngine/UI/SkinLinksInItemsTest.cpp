// Links in the items of a collection, or of a FOREACH over it, whose write drops the very item that holds
// them: a multi-link or a connection from the skin's value "k" to the collection's own count, whatever
// sets "k" (a state, as a host or a preset gives it, a knob, or a link from a value that changes). And a
// link between two values each item keeps, the first of them set by a state.

#include "SkinEngine/UI/ShownSkinTestSupport.h"

#include "Orvak/DataModel/ICollection.h"
#include "Orvak/SkinEngine/Model/FindDictionaryObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// What sets "k" once the skin is shown.
enum class EKSetBy
{
    kState,
    kKnob,
    kLink,
};

const char* DescribeSetter(EKSetBy drive)
{
    switch (drive)
    {
    case EKSetBy::kState:
        return "a state";
    case EKSetBy::kKnob:
        return "a knob";
    case EKSetBy::kLink:
        return "a link from a changing value";
    }
    return "";
}

// How the skin is written: the link in the items of "c" (a collection of red pictures) or of a FOREACH
// over it, and "k" (0 to 20) persistent, or set by a link from the persistent "v" (0 to 20, 3 by
// default) when a link drives it.
struct SDroppingLinkSkin
{
    std::string link;
    bool forEach;
    EKSetBy drive;
};

// The skin of `shape` written with "k" at `k` by default and "c" at `count`. Beside them the value "m"
// (0 to 20, 3 by default) and the collection "d" of blue pictures, written at 3, which only the link may
// write; "m" is exposed, so that it exists whether the link names it or not, and not persistent, so
// that the states that set "k" leave it to the link.
std::string DroppingLinkSkin(const SDroppingLinkSkin& shape, int k, int count)
{
    const bool driven = shape.drive == EKSetBy::kLink;
    std::string skin =
        R"(<SKIN background_color="#FFFFFF" layout_type="row"><PARAM id="k" min="0" max="20" default=")" +
        std::to_string(k) + (driven ? R"("/>)" : R"(" persistent="true"/>)") +
        R"(<PARAM id="m" min="0" max="20" default="3"/><EXPOSED_OBJECTS object_ids="m"/>)"
        R"(<COLLECTION id="d" count="3"><IMAGE image="blue.png"/></COLLECTION>)"
        R"(<COLLECTION id="c" count=")" +
        std::to_string(count) + R"("><IMAGE image="red.png"/>)";
    if (shape.forEach)
        skin += R"(</COLLECTION><FOREACH collection_id="c">)" + shape.link + "</FOREACH>";
    else
        skin += shape.link + "</COLLECTION>";
    if (driven)
        skin += R"(<PARAM id="v" min="0" max="20" default="3" persistent="true"/><PARAM_LINK from="v" to="k"/>)";
    return skin + "</SKIN>";
}

class SkinLinksInItems : public OrvakTest::ShownSkinTest
{
protected:
    // Where a link of each shape leaves the skin after "k" was driven to a value: the counts of "c" and
    // "d", then "k" and "m".
    struct SEnd
    {
        int k;
        std::vector<float> values;
    };

    std::vector<float> Values()
    {
        return {static_cast<float>(Count("c")), static_cast<float>(Count("d")), Param("k").GetValue(),
                Param("m").GetValue()};
    }
    // "k" set to `k` as the shape says, then a refresh of the displays.
    void Drive(EKSetBy drive, int k)
    {
        switch (drive)
        {
        case EKSetBy::kState:
            ApplyState("k", k);
            break;
        case EKSetBy::kKnob:
            Set("k", static_cast<float>(k));
            break;
        case EKSetBy::kLink:
            Set("v", static_cast<float>(k));
            break;
        }
        Refresh();
    }
    // The link in every shape, driven from 3 to each end's value, ends there, and so does the skin
    // written with "k" at that value (and, driven by a link, "v" too), in values and picture; where the
    // link writes the count alone, so does the skin written at that value and at the count the link
    // leaves, which no item left holds the link to change.
    void ExpectEnds(const std::string& link, bool countAlone, const std::vector<SEnd>& ends)
    {
        for (const bool forEach : {false, true})
            for (const EKSetBy drive : {EKSetBy::kState, EKSetBy::kKnob, EKSetBy::kLink})
                for (const SEnd& end : ends)
                {
                    const SDroppingLinkSkin shape{link, forEach, drive};
                    SCOPED_TRACE(std::string(forEach ? "in a FOREACH's items, " : "in the collection's items, ") +
                                 link + ", by " + DescribeSetter(drive) + " to " + std::to_string(end.k));
                    ASSERT_TRUE(Show(DroppingLinkSkin(shape, 3, 3)));
                    Drive(drive, end.k);
                    EXPECT_EQ(Values(), end.values);
                    const SShown shown = Take();
                    ExpectWrittenEndsAs(shape, end.k, 3, end.values, shown);
                    if (countAlone)
                        ExpectWrittenEndsAs(shape, end.k, static_cast<int>(end.values[0]), end.values, shown);
                }
    }

private:
    // The skin of `shape` written with "k" (or "v") at `k` and "c" at `count` ends with these values and
    // this picture.
    void ExpectWrittenEndsAs(const SDroppingLinkSkin& shape, int k, int count, const std::vector<float>& values,
                             const SShown& shown)
    {
        SCOPED_TRACE("the skin written at " + std::to_string(k) + " with " + std::to_string(count) + " items");
        const bool driven = shape.drive == EKSetBy::kLink;
        ASSERT_TRUE(Show(DroppingLinkSkin(shape, driven ? 3 : k, count), StateOf(driven ? "v" : "k", k)));
        EXPECT_EQ(Values(), values);
        EXPECT_TRUE(shown == Take()) << "another picture";
    }
};

std::string MultiLinkFromK(const char* to) { return std::string(R"(<PARAM_MULTI_LINK from="k" to=")") + to + R"("/>)"; }
} // namespace

// A multi-link that writes the count of its own collection, alone, with a value or with another count,
// before or after them: the write that drops its item is the last it makes. What follows the change
// brings the skin where its build ends: there the items' links write every target before the items go
// (each is put in its slot once it stands), so "m" and "d" end at 0 too, as in the skin written at 0. At 1
// the first item, whose link writes first, stays, and its link writes every target.
TEST_F(SkinLinksInItems, AMultiLinkThatDropsItsItemWritesNothingAfter)
{
    const struct
    {
        const char* to;
        std::vector<SEnd> ends;
    } cases[] = {
        {"c.count", {{0, {0, 3, 0, 3}}, {1, {1, 3, 1, 3}}}},
        {"c.count;m", {{0, {0, 3, 0, 0}}, {1, {1, 3, 1, 1}}}},
        {"m;c.count", {{0, {0, 3, 0, 0}}, {1, {1, 3, 1, 1}}}},
        {"c.count;d.count", {{0, {0, 0, 0, 3}}, {1, {1, 1, 1, 3}}}},
    };
    for (const auto& c : cases)
        ExpectEnds(MultiLinkFromK(c.to), std::string(c.to) == "c.count", c.ends);
}

// A connection between "k" and the count of its own collection: the count it writes drops its item at 0,
// and keeps only the first at 1.
TEST_F(SkinLinksInItems, AConnectionThatDropsItsItemEndsAsTheSkinWrittenAtTheValue)
{
    ExpectEnds(R"(<PARAM_CONNECTION id1="k" id2="c.count"/>)", true, {{0, {0, 3, 0, 3}}, {1, {1, 3, 1, 3}}});
}

namespace
{
// The collection "c" of three items, each keeping "$ci$.<source>" (3) and "$ci$.t" (0), both persistent
// or "t" not, the item's link writing "t" from the source (x*2), "t" shown as a text. A state names the
// values in the order of their names: "s" before "t", "v" after it.
std::string ItemValuesSkin(bool targetPersistent, const std::string& source)
{
    return R"(<SKIN background_color="#FFFFFF" layout_type="column"><COLLECTION id="c" count="3")"
           R"( item_name="ci"><ROW><PARAM id="$ci$.)" +
           source + R"(" min="0" max="8" default="3" persistent="true"/><PARAM id="$ci$.t" min="0" max="20")"
                    R"( default="0")" +
           (targetPersistent ? R"( persistent="true")" : "") + R"(/><PARAM_LINK from="$ci$.)" + source +
           R"(" to="$ci$.t" formula="x*2"/><PARAM_TEXT param_id="$ci$.t" content="{value}" value_format=".1")"
           R"( width="40" height="12"/></ROW></COLLECTION></SKIN>)";
}

// The saved state with the value of `id` changed, the rest as it stood: what a host hands back to set
// one value.
std::string WithSavedValue(std::string state, const std::string& id, int value)
{
    const std::string key = "<name>" + id + "</name><value>";
    const size_t at = state.find(key);
    if (at == std::string::npos)
        return {};
    const size_t end = state.find("</value>", at);
    state.replace(at + key.size(), end - at - key.size(), std::to_string(value));
    return state;
}
} // namespace

// A value set in one item by a state that holds the item's other values as they stood, as a host hands it
// over to set that value alone: the item's link writes from it as it does from a knob, whether its target
// is kept in the state or not, and the state saved there reads back to the same. A target the state
// changes itself stands as the user set it, whether the state names it before or after its source.
TEST_F(SkinLinksInItems, AValueSetInAnItemByAStateIsFollowedByTheItemsLink)
{
    const auto setByState = [this](const std::string& skin, const std::string& id, int value) {
        ASSERT_TRUE(Show(skin));
        Refresh();
        const std::string changed = WithSavedValue(SavedState(), id, value);
        ASSERT_FALSE(changed.empty()) << id;
        ApplyState(changed);
        Refresh();
    };
    for (const std::string source : {"s", "v"})
    {
        SCOPED_TRACE("from " + source);
        const std::string inOne = "c[1]." + source;
        setByState(ItemValuesSkin(false, source), inOne, 7);
        const SShown followed = Take();
        EXPECT_EQ(Param("c[1].t").GetValue(), 14.0f);

        const std::string skin = ItemValuesSkin(true, source);
        setByState(skin, inOne, 7);
        EXPECT_EQ(Param("c[1].t").GetValue(), 14.0f);
        EXPECT_EQ(Param("c[0].t").GetValue(), 6.0f);
        EXPECT_TRUE(Take() == followed);
        const std::string saved = SavedState();
        EXPECT_NE(saved.find("<name>c[1].t</name><value>14</value>"), std::string::npos) << saved;
        ASSERT_TRUE(Show(skin, saved));
        Refresh();
        EXPECT_TRUE(Take() == followed) << "read back";

        // The user's own "t", set after the source, beside a source set in another item.
        std::string own = WithSavedValue(WithSavedValue(saved, "c[1].t", 5), "c[2]." + source, 1);
        for (const bool fresh : {false, true})
        {
            SCOPED_TRACE(fresh ? "read back" : "set on the skin shown");
            if (fresh)
                ASSERT_TRUE(Show(skin, own));
            else
                ApplyState(own);
            Refresh();
            EXPECT_EQ(Param(inOne.c_str()).GetValue(), 7.0f);
            EXPECT_EQ(Param("c[1].t").GetValue(), 5.0f);
            EXPECT_EQ(Param("c[2].t").GetValue(), 2.0f);
            own = SavedState();
        }
    }
}
