// Links in the items of a collection, or of a FOREACH over it, whose write drops the very item that holds
// them: a multi-link or a connection from the skin's value "k" to the collection's own count, whatever
// sets "k" (a state, as a host or a preset gives it, a knob, or a link from a value that changes).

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
