/*
 * Checks that CNamedAttributes keeps one text per name, copies and merges sets, reads values as
 * numbers, colours and file paths, and replaces delimited variables. Set builds a set from name
 * and value pairs, and Pairs turns a set back into a std::map, so that whole contents can be
 * compared without depending on the order of a walk. The conversion tests run a table of cases
 * through one loop and print the case's text or name on failure. Expected values cover bad input
 * as well as good: absent names, null pointers, numbers out of range and unmatched delimiters.
 */
#include "Orvak/Containers/CNamedAttributes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>

using Orvak::Containers::CNamedAttributes;
using Orvak::Containers::IConstNamedAttributes;
using Orvak::Containers::IConstValueIterator;
using Orvak::Core::CCharString;

namespace
{
using SColor = CNamedAttributes::SColor;

// The set's pairs, walked with its two iterators in step, in name order.
std::map<std::string, std::string> Pairs(const IConstNamedAttributes& set)
{
    // The caller owns the iterators that the set creates, so each goes straight into a unique_ptr.
    std::unique_ptr<IConstValueIterator<const char*>> names(set.CreateNamesIterator());
    std::unique_ptr<IConstValueIterator<const char*>> values(set.CreateValuesIterator());
    EXPECT_TRUE(names->IsAtEnd()) << "a new iterator stands at the end";
    std::map<std::string, std::string> pairs;
    // Without these two calls the loop below would not run at all, since a new iterator already
    // stands at the end.
    names->MoveToFirst();
    values->MoveToFirst();
    // Only the names end the loop. A values walk that is too short is caught inside it, and one
    // that is too long by the check after it.
    for (; !names->IsAtEnd(); names->MoveToNext(), values->MoveToNext())
    {
        EXPECT_FALSE(values->IsAtEnd());
        // The map makes std::string copies, so the result stays valid after the iterators and the
        // set are gone.
        EXPECT_TRUE(pairs.emplace(names->GetValue(), values->GetValue()).second) << "each name once";
    }
    EXPECT_TRUE(values->IsAtEnd());
    return pairs;
}

// Pairs are set in the order given, so a repeated name would keep its last value.
CNamedAttributes Set(std::initializer_list<std::pair<const char*, const char*>> pairs)
{
    CNamedAttributes set;
    for (const auto& [name, value] : pairs)
        set.SetValue(name, value);
    return set;
}
} // namespace

TEST(CNamedAttributes, HoldsOneValuePerName)
{
    CNamedAttributes set;
    set.SetValue("width", "100");
    set.SetValue("Width", "7");
    set.SetValue("empty", "");
    // A null value is kept as an empty text under its name, while a null name stores nothing. That
    // is why four pairs remain further down, after six calls.
    set.SetValue("null", nullptr);
    set.SetValue(nullptr, "ignored");
    set.SetValue("width", "50");

    EXPECT_STREQ(set.GetValue("width"), "50");
    EXPECT_STREQ(set.GetValue("Width"), "7") << "names are case-sensitive";
    EXPECT_STREQ(set.GetValue("empty"), "") << "an empty value is present";
    EXPECT_STREQ(set.GetValue("null"), "");
    // A null result is what tells an absent name from a present but empty value.
    EXPECT_EQ(set.GetValue("absent"), nullptr);
    EXPECT_EQ(set.GetValue(nullptr), nullptr);
    EXPECT_EQ(Pairs(set), (std::map<std::string, std::string>{
                              {"width", "50"}, {"Width", "7"}, {"empty", ""}, {"null", ""}}));

    // Only the first of these three calls removes something, taking the four pairs down to three.
    set.RemoveValue("Width");
    set.RemoveValue("absent");
    set.RemoveValue(nullptr);
    EXPECT_EQ(set.GetValue("Width"), nullptr);
    EXPECT_EQ(Pairs(set).size(), 3u);

    set.Clear();
    EXPECT_TRUE(Pairs(set).empty());
    set.SetValue("again", "1");
    EXPECT_STREQ(set.GetValue("again"), "1");
}

TEST(CNamedAttributes, KeepsItsOwnCopiesOfNamesAndValues)
{
    CNamedAttributes set;
    {
        std::string name = "font";
        std::string value = "Sans";
        set.SetValue(name.c_str(), value.c_str());
        // Overwriting with the same length changes the characters in place, so a set that had kept
        // the pointers would now read "xxxx" and "yyyy".
        name.assign(name.size(), 'x');
        value.assign(value.size(), 'y');
    }
    EXPECT_STREQ(set.GetValue("font"), "Sans");
    // A value taken from the set itself.
    set.SetValue("copy", set.GetValue("font"));
    // The new value points into the very entry being replaced, so its text must be taken before
    // the old storage is released or overwritten.
    set.SetValue("font", set.GetValue("font"));
    EXPECT_STREQ(set.GetValue("copy"), "Sans");
    EXPECT_STREQ(set.GetValue("font"), "Sans");
}

TEST(CNamedAttributes, CopiesAreDeepAndIndependent)
{
    const CNamedAttributes original = Set({{"a", "1"}, {"b", "2"}});
    CNamedAttributes copy(original);
    // The reference to the interface selects the constructor that takes any IConstNamedAttributes,
    // not the copy constructor.
    const IConstNamedAttributes& asInterface = original;
    CNamedAttributes fromInterface(asInterface);
    CNamedAttributes assigned;
    // Assignment must replace the contents, not merge into them: "stale" has to be gone when
    // assigned is compared with original.
    assigned.SetValue("stale", "x");
    assigned = original;
    assigned = assigned;

    // One copy is changed and another loses a pair. The original and the remaining copies must not
    // notice.
    copy.SetValue("a", "changed");
    fromInterface.RemoveValue("b");
    EXPECT_EQ(Pairs(original), (std::map<std::string, std::string>{{"a", "1"}, {"b", "2"}}));
    EXPECT_EQ(Pairs(copy), (std::map<std::string, std::string>{{"a", "changed"}, {"b", "2"}}));
    EXPECT_EQ(Pairs(fromInterface), (std::map<std::string, std::string>{{"a", "1"}}));
    EXPECT_EQ(Pairs(assigned), Pairs(original));

    CNamedAttributes merged = Set({{"a", "0"}, {"c", "3"}});
    // SetValues merges: "a" goes from "0" to "1", "b" is added, and "c", which the source lacks,
    // keeps its "3".
    merged.SetValues(original);
    EXPECT_EQ(Pairs(merged), (std::map<std::string, std::string>{{"a", "1"}, {"b", "2"}, {"c", "3"}}));
}

TEST(CNamedAttributes, ReadsNumbers)
{
    const CNamedAttributes set = Set({{"plain", "12"},
                                      {"suffix", "12abc"},
                                      {"blanks", "  \t-7"},
                                      {"word", "abc"},
                                      {"empty", ""},
                                      {"huge", "99999999999"},
                                      {"float", "2.5e1x"},
                                      {"comma", "1,5"},
                                      {"beyondFloat", "1e300"}});
    // The fallback passed in is -1, and no text here parses to -1, so that result always means the
    // fallback was used. "2.5e1x" reads as 2 for an integer, which stops at the point, but as 25
    // for a float, which takes the exponent and stops at the x. "huge" does not fit 32 bits and
    // saturates as an integer. "1,5" stops at the comma.
    struct
    {
        const char* name;
        int integer;
        float real;
    } const cases[] = {
        {"plain", 12, 12.0f},   {"suffix", 12, 12.0f}, {"blanks", -7, -7.0f},
        {"word", -1, -1.0f},    {"empty", -1, -1.0f},  {"absent", -1, -1.0f},
        {"huge", INT32_MAX, 99999999999.0f}, {"float", 2, 25.0f}, {"comma", 1, 1.0f},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(CNamedAttributes::GetIntValue(set, c.name, -1), c.integer) << c.name;
        EXPECT_EQ(CNamedAttributes::GetFloatValue(set, c.name, -1.0f), c.real) << c.name;
    }
    // 1e300 is far above the largest float, about 3.4e38, and comes back as infinity instead of
    // the fallback.
    EXPECT_EQ(CNamedAttributes::GetFloatValue(set, "beyondFloat", 0.0f), INFINITY);
}

TEST(CNamedAttributes, ReadsColours)
{
    // No expected colour below has these components, so a fallback cannot pass for a parsed
    // colour.
    const SColor fallback{1, 2, 3};
    // The text must contain a '#', or the fallback is returned; after that, hex digits are read
    // from the second character. "#FFF" is 0x000FFF, giving red 0x00, green 0x0F and blue 0xFF.
    // "#-100" is minus 0x100, which wraps to 0xFFFFFF00 in 32 bits and gives 255, 255, 0. In
    // "a12#" reading starts at the 1 and stops at the '#', leaving 0x12 in blue. With no digits to
    // read the number is 0, so the result is black and not the fallback.
    struct
    {
        const char* text;
        SColor expected;
    } const cases[] = {
        {"#FF8000", {255, 128, 0}},
        {"#ff8000", {255, 128, 0}},
        // No short form: the number is read as it stands.
        {"#FFF", {0, 15, 255}},
        // Bits above the blue, green and red bytes are dropped.
        {"#80FF0000", {255, 0, 0}},
        {"#", {0, 0, 0}},
        {"#xyz", {0, 0, 0}},
        {"FF8000", fallback},
        {"", fallback},
        // The number starts at the second character, wherever the '#' is.
        {" #FF8000", {0, 0, 0}},
        {"a12#", {0, 0, 0x12}},
        // The C library's reading on a 32-bit long: a prefix and a sign are accepted, and beyond 32
        // bits the number saturates.
        {"#0x102030", {0x10, 0x20, 0x30}},
        {"#0xG", {0, 0, 0}},
        {"#123456789A", {255, 255, 255}},
        {"#-1", {255, 255, 255}},
        {"#-100", {255, 255, 0}},
        {"#FF8000 trailing", {255, 128, 0}},
    };
    for (const auto& c : cases)
    {
        const CNamedAttributes set = Set({{"color", c.text}});
        const SColor color = CNamedAttributes::GetColorValue(set, "color", fallback);
        // The casts to int make the components print as numbers whatever their own type is.
        EXPECT_TRUE(color == c.expected) << '"' << c.text << "\" gave " << int(color.red) << ','
                                         << int(color.green) << ',' << int(color.blue);
    }
    EXPECT_TRUE(CNamedAttributes::GetColorValue(CNamedAttributes(), "color", fallback) == fallback);
}

TEST(CNamedAttributes, ReadsFilePathsUnderTheBaseFolder)
{
    // Backslashes become slashes, repeated slashes shrink to one, and exactly one slash joins base
    // and value: "/a/b/" with "/c" gives "/a/b/c". A value with a leading slash still lands under
    // the base. With a null or empty base no slash is put in front.
    const CNamedAttributes set = Set({{"back", "c\\d"}, {"rooted", "/c"}, {"doubled", "x//y.png"}, {"empty", ""}});
    struct
    {
        const char* name;
        const char* base;
        const char* expected;
    } const cases[] = {
        {"back", "/a/b", "/a/b/c/d"},
        {"rooted", "/a/b/", "/a/b/c"},
        {"doubled", "/skins", "/skins/x/y.png"},
        {"back", "", "c/d"},
        {"back", nullptr, "c/d"},
        {"empty", "/a", "/a/"},
    };
    for (const auto& c : cases)
    {
        // The path comes back as an array the caller must free, and unique_ptr<char[]> does so
        // with delete[].
        std::unique_ptr<char[]> path(CNamedAttributes::GetFilePathValue(set, c.name, c.base));
        ASSERT_NE(path, nullptr) << c.name;
        EXPECT_STREQ(path.get(), c.expected) << c.name;
    }
    // An absent name gives null, unlike a present but empty value, which gives the base with a
    // slash.
    EXPECT_EQ(std::unique_ptr<char[]>(CNamedAttributes::GetFilePathValue(set, "absent", "/a")), nullptr);
}

TEST(CNamedAttributes, ValueEqualsComparesWholeTexts)
{
    const CNamedAttributes set = Set({{"align", "left"}, {"empty", ""}});
    EXPECT_TRUE(CNamedAttributes::ValueEquals(set, "align", "left"));
    EXPECT_FALSE(CNamedAttributes::ValueEquals(set, "align", "Left"));
    EXPECT_FALSE(CNamedAttributes::ValueEquals(set, "align", "lef"));
    EXPECT_TRUE(CNamedAttributes::ValueEquals(set, "empty", ""));
    // A null text to compare with counts as empty, yet an absent value does not equal an empty
    // one.
    EXPECT_TRUE(CNamedAttributes::ValueEquals(set, "empty", nullptr));
    EXPECT_FALSE(CNamedAttributes::ValueEquals(set, "absent", ""));
}

TEST(CNamedAttributes, ReplacesVariablesBetweenDelimiters)
{
    // D's value is itself a reference, which shows whether inserted text is scanned again. The
    // empty name is a real variable, and it is what "$$" refers to.
    const CNamedAttributes variables = Set({{"A", "1"}, {"B", "2"}, {"D", "$A$"}, {"", "empty"}, {"long name", "L"}});
    // The result is true if at least one reference was replaced. An unknown name stays as text,
    // and its closing delimiter may open the next name: in "$C$A$" C is unknown, so the second '$'
    // starts "$A$" and the result is "$C1". In "$A$B$" the first reference consumes the second
    // '$', leaving "B$" with a single delimiter.
    struct
    {
        const char* text;
        bool replaced;
        const char* expected;
    } const cases[] = {
        {"x$A$y", true, "x1y"},
        {"x$C$y", false, "x$C$y"},
        {"$A$$A$", true, "11"},
        {"cost $5 and $A$", true, "cost $5 and 1"},
        // A replaced reference uses up its closing delimiter, so it cannot open the next name.
        {"$A$B$", true, "1B$"},
        {"$C$A$", true, "$C1"},
        // Inserted values are not scanned again.
        {"<$D$>", true, "<$A$>"},
        {"$$", true, "empty"},
        {"$long name$!", true, "L!"},
        {"only $ one", false, "only $ one"},
        {"no delimiter", false, "no delimiter"},
        {"", false, ""},
    };
    for (const auto& c : cases)
    {
        // The replacement edits the text in place, so each case gets its own CCharString.
        CCharString text(c.text);
        EXPECT_EQ(CNamedAttributes::ReplaceVariables(variables, text, '$'), c.replaced) << c.text;
        EXPECT_STREQ(text.GetString(), c.expected) << c.text;
    }

    // Only the delimiter passed in counts: with '%', "$A$" is ordinary text.
    CCharString other("%A%-$A$");
    EXPECT_TRUE(CNamedAttributes::ReplaceVariables(variables, other, '%'));
    EXPECT_STREQ(other.GetString(), "1-$A$");
}

TEST(CNamedAttributes, ReplacesVariablesInEveryValue)
{
    const CNamedAttributes variables = Set({{"W", "320"}, {"SKIN", "dark"}});
    CNamedAttributes attributes = Set({{"width", "$W$"},
                                       {"image", "$SKIN$/knob_$SKIN$.png"},
                                       {"id", "knob"},
                                       {"note", "$unknown$"}});
    // One value may hold several references, and values without any are left as they are.
    EXPECT_TRUE(CNamedAttributes::ReplaceVariablesInValues(variables, attributes, '$'));
    EXPECT_EQ(Pairs(attributes), (std::map<std::string, std::string>{{"width", "320"},
                                                                     {"image", "dark/knob_dark.png"},
                                                                     {"id", "knob"},
                                                                     {"note", "$unknown$"}}));
    // "$unknown$" still holds delimiters, but nothing is replaced on the second run, so the result
    // is false.
    EXPECT_FALSE(CNamedAttributes::ReplaceVariablesInValues(variables, attributes, '$'));

    // The variables may be the set itself: each value is taken as it stands when it is reached.
    CNamedAttributes self = Set({{"X", "1"}, {"Y", "$X$"}});
    // X holds no reference, so Y becomes "1" whichever of the two is reached first.
    EXPECT_TRUE(CNamedAttributes::ReplaceVariablesInValues(self, self, '$'));
    EXPECT_STREQ(self.GetValue("Y"), "1");
}
