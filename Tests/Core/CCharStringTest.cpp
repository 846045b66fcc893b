/*
 * Pins down the text, length, array ownership and return values of CCharString through its public
 * calls. An empty string may or may not own an array, and both read the same from outside, so the
 * HasArray() helper detaches the array and hands it back to tell them apart. Many tests loop over
 * a table of cases and build a new string for each row, while others carry one string through
 * several calls, so there the order of the statements matters. The pointer comparisons show
 * whether an array was adopted, copied or reused.
 */
#include "Orvak/Core/CCharString.h"

#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <cstring>
#include <memory>
#include <string>

using namespace Orvak::Core;

namespace
{
// Whether the string owns an array, seen through the only door that shows it. Handing the array
// back re-counts it, which leaves the text as it was.
bool HasArray(CCharString& text)
{
    std::unique_ptr<char[]> array(text.Detach());
    if (!array)
        return false;
    // release() and not get(): the string owns the array again after Attach(), so a pointer left
    // in the unique_ptr would be deleted twice.
    text.Attach(array.release());
    return true;
}
} // namespace

TEST(CCharString, EveryEmptyShapeReadsAsTheSharedEmptyText)
{
    // Six ways to become empty. Clear(false) keeps the array and Clear(true) drops it; Truncate()
    // takes -1 as 0.
    CCharString fromNull(nullptr);
    CCharString fromEmpty("");
    CCharString cleared("abc");
    cleared.Clear(false);
    CCharString freed("abc");
    freed.Clear(true);
    CCharString copied(fromNull);
    CCharString truncated("abc");
    truncated.Truncate(-1, true);

    CCharString* shapes[] = {&fromNull, &fromEmpty, &cleared, &freed, &copied, &truncated};
    for (const CCharString* shape : shapes)
    {
        EXPECT_EQ(shape->GetLength(), 0);
        // Compares addresses, not text: even a string that still owns an array must return the
        // shared empty text.
        EXPECT_EQ(shape->GetString(), fromNull.GetString()) << "one static empty text";
        EXPECT_STREQ(shape->GetString(), "");
        EXPECT_TRUE(*shape == nullptr);
        EXPECT_TRUE(*shape == "");
        EXPECT_TRUE(*shape == fromEmpty);
        EXPECT_FALSE(*shape != fromNull);
        EXPECT_EQ(shape->GetCharPointer(0), shape->GetString());
        // Index 0 equals the length and gives the terminator; index 1 lies past it and gives null.
        EXPECT_EQ(shape->GetCharPointer(1), nullptr);
        // Duplicate() returns a new array even for an empty string, and the caller has to free it
        // with delete[].
        std::unique_ptr<char[]> duplicate(shape->Duplicate());
        EXPECT_EQ(duplicate[0], '\0');
    }
    EXPECT_FALSE(HasArray(fromNull));
    EXPECT_TRUE(HasArray(fromEmpty));
    EXPECT_TRUE(HasArray(cleared));
    EXPECT_FALSE(HasArray(freed));
    EXPECT_TRUE(HasArray(copied)) << "a copy of an empty string holds a NUL";
    EXPECT_TRUE(HasArray(truncated));
}

TEST(CCharString, DetachHandsOverTheTextAndAttachTakesItBack)
{
    CCharString text("abc");
    text.Clear(false);
    // The old bytes are still in the array; the caller gets the empty text, not them.
    std::unique_ptr<char[]> array(text.Detach());
    ASSERT_NE(array, nullptr);
    EXPECT_STREQ(array.get(), "");
    EXPECT_EQ(text.Detach(), nullptr);

    // Five characters and the NUL fill the six bytes. With true the string adopts this array, so
    // it must come from new[] and must not be freed here. Appending "!" needs a seventh byte, so
    // buffer may no longer be used after that call.
    char* buffer = new char[6];
    std::strcpy(buffer, "hello");
    CCharString owner(buffer, true);
    EXPECT_EQ(owner.GetString(), buffer);
    owner.Append("!", true);
    EXPECT_EQ(owner, "hello!");

    char copiedFrom[] = "copy";
    CCharString copy(copiedFrom, false);
    EXPECT_NE(copy.GetString(), copiedFrom);
    copy.Attach(nullptr);
    EXPECT_FALSE(HasArray(copy));
}

TEST(CCharString, ComparisonsAreByteOrder)
{
    EXPECT_TRUE(CCharString("abc") == "abc");
    EXPECT_TRUE(CCharString("abc") != "abd");
    EXPECT_TRUE(CCharString("ABC") != CCharString("abc"));
    EXPECT_TRUE(CCharString("B") < CCharString("a"));
    // 0xE9 is 233 as an unsigned byte and sorts after 'a' (97). Compared as signed char it would
    // be -23 and sort before it.
    EXPECT_TRUE(CCharString("a") < CCharString("\xe9"));
    EXPECT_TRUE(CCharString() < CCharString("a"));
    EXPECT_FALSE(CCharString("a") < CCharString("a"));
}

TEST(CCharString, Search)
{
    const CCharString text("abcabc");
    EXPECT_EQ(text.Find('c', 0), 2);
    EXPECT_EQ(text.Find('c', 3), 5);
    EXPECT_EQ(text.Find('x', 0), -1);
    EXPECT_EQ(text.Find('a', 6), -1);
    EXPECT_EQ(text.Find('a', 7), -1);
    EXPECT_EQ(text.Find("bc", 0), 1);
    EXPECT_EQ(text.Find("bc", 2), 4);
    EXPECT_EQ(text.Find("bc", 6), -1) << "a start at the length finds nothing";
    // An empty pattern matches right at the start position, yet CountOccurrences() below counts 0
    // for it.
    EXPECT_EQ(text.Find("", 5), 5);

    EXPECT_EQ(text.ReverseFind('a', 5), 3);
    EXPECT_EQ(text.ReverseFind('a', 2), 0);
    EXPECT_EQ(text.ReverseFind('b', 0), -1) << "a start of 0 tests index 0 only";
    EXPECT_EQ(text.ReverseFind('a', 0), 0);
    // A negative start, or one past the end, searches from the last character: the last 'b' of
    // "abcabc" is at 4.
    EXPECT_EQ(text.ReverseFind('b', -1), 4);
    EXPECT_EQ(text.ReverseFind('b', 99), 4);
    EXPECT_EQ(CCharString().ReverseFind('a', -1), -1);

    // Matches do not overlap: "aa" is counted at 0 and 2 of "aaaa", not at 1.
    EXPECT_EQ(CCharString("aaaa").CountOccurrences("aa"), 2);
    EXPECT_EQ(text.CountOccurrences("abc"), 2);
    EXPECT_EQ(text.CountOccurrences("x"), 0);
    EXPECT_EQ(text.CountOccurrences(""), 0);
    EXPECT_EQ(text.CountOccurrences(nullptr), 0);
}

TEST(CCharString, SearchHelpersOnCStrings)
{
    EXPECT_EQ(CCharString::FindChar("a/b/c", '/', 2), 3);
    EXPECT_EQ(CCharString::FindChar("a/b/c", '/', 6), -1);
    EXPECT_EQ(CCharString::FindChar(nullptr, '/', 0), -1);

    // Differs from the member ReverseFind(), where a start of 0 tests one character and -1 asks
    // for the whole text.
    EXPECT_EQ(CCharString::ReverseFindChar("a/b/c", '/', 0), 3) << "a start of 0 scans the whole text";
    EXPECT_EQ(CCharString::ReverseFindChar("a/b/c", '/', 2), 1);
    EXPECT_EQ(CCharString::ReverseFindChar("a/b/c", '/', 50), 3);
    EXPECT_EQ(CCharString::ReverseFindChar("abc", '/', 0), -1);

    // A length from the start, not an index.
    EXPECT_EQ(CCharString::FindOneOf("ab;cd,ef", ",;", 0), 2);
    // From index 3 the next separator is the comma at 5, so the result is 5 - 3 = 2. Without a
    // match the result is the length of the rest, 6 - 1 = 5 in the next line, and -1 is left for a
    // null text or a start at the end.
    EXPECT_EQ(CCharString::FindOneOf("ab;cd,ef", ",;", 3), 2);
    EXPECT_EQ(CCharString::FindOneOf("abcdef", ",;", 1), 5);
    EXPECT_EQ(CCharString::FindOneOf("abc", ",", 3), -1);
    EXPECT_EQ(CCharString::FindOneOf(nullptr, ",", 0), -1);

    EXPECT_EQ(CCharString::StringLength(nullptr), 0);
    EXPECT_EQ(CCharString::StringLength("four"), 4);
    EXPECT_TRUE(CCharString::StringsEqual(nullptr, nullptr));
    // Null and "" differ here, whereas operator== of the class treats an empty string as equal to
    // both.
    EXPECT_FALSE(CCharString::StringsEqual(nullptr, ""));
    EXPECT_TRUE(CCharString::StringsEqual("x", "x"));
    EXPECT_TRUE(CCharString::HasWildcard("a*"));
    EXPECT_FALSE(CCharString::HasWildcard("a"));
    EXPECT_FALSE(CCharString::HasWildcard(nullptr));
}

TEST(CCharString, NegativeStartsSearchFromTheBeginning)
{
    const CCharString text("x,y");
    EXPECT_EQ(text.Find(',', -4), 1);
    EXPECT_EQ(text.Find("y", -4), 2);
    EXPECT_EQ(CCharString::FindOneOf("x,y", ",", -4), 1);
    CCharString part;
    // The start -4 is raised to 0 and the last index is inclusive, so 0..0 is one character.
    part.SetSubString(text, -4, 0, true);
    EXPECT_EQ(part, "x");
}

TEST(CCharString, SubStringsAndLeftParts)
{
    struct Case
    {
        int first;
        int last;
        const char* expected;
        // Whether the target still owns an array afterwards. A reversed range inside the text,
        // 3..2, empties the target but keeps its array; a start at or past the length, such as 6
        // for "abcdef", drops it.
        bool keepsArray;
    };
    const Case cases[] = {
        {1, 3, "bcd", true},   {2, 99, "cdef", true}, {0, 0, "a", true},
        {3, 2, "", true},      {6, 9, "", false},     {9, 12, "", false},
    };
    const CCharString source("abcdef");
    for (const Case& c : cases)
    {
        // Starts with a text, and so with an array, so that a missing array afterwards means the
        // call dropped it.
        CCharString part("previous");
        part.SetSubString(source, c.first, c.last, true);
        EXPECT_EQ(part, c.expected) << c.first << ".." << c.last;
        EXPECT_EQ(part.GetLength(), CCharString::StringLength(c.expected));
        EXPECT_EQ(HasArray(part), c.keepsArray) << c.first << ".." << c.last;
    }

    CCharString left;
    left.AssignLeft(source, 3, true);
    EXPECT_EQ(left, "abc");
    left.AssignLeft(source, 50, true);
    EXPECT_EQ(left, "abcdef");
    left.AssignLeft(source, 0, true);
    EXPECT_FALSE(HasArray(left));

    // Parts of the string itself.
    CCharString self("abcdef");
    self.GetSubString(2, 4, self);
    EXPECT_EQ(self, "cde");
    self.AssignLeft(self, 2, true);
    EXPECT_EQ(self, "cd");
    // The source points into the array being assigned to, so the text has to survive its own
    // overwriting: "cd" from index 1 gives "d".
    self.Assign(self.GetString() + 1, true);
    EXPECT_EQ(self, "d");
}

TEST(CCharString, AppendAndInsert)
{
    CCharString text("ab");
    text.Append("cd", true);
    text.Append(nullptr, true);
    text.Append("", true);
    text.Append(CCharString("ef"), true);
    EXPECT_EQ(text, "abcdef");

    CCharString bytes;
    // The explicit count carries the NUL in the middle along. The check below compares four bytes,
    // the terminator included, because a C string comparison would stop after "x".
    bytes.Append("x\0y", 3, true);
    EXPECT_EQ(bytes.GetLength(), 3);
    EXPECT_EQ(std::string(bytes.GetString(), 4), std::string("x\0y\0", 4));

    CCharString cleared("stale bytes");
    cleared.Clear(false);
    cleared.Append("new", true);
    EXPECT_EQ(cleared, "new");

    struct Case
    {
        int position;
        const char* expected;
    };
    // Positions 0 up to and including the length are valid, so 3 appends to "abc". With 4 or -1
    // the text stays as it was.
    const Case cases[] = {{0, "--abc"}, {1, "a--bc"}, {3, "abc--"}, {4, "abc"}, {-1, "abc"}};
    for (const Case& c : cases)
    {
        CCharString inserted("abc");
        inserted.Insert("--", c.position);
        EXPECT_EQ(inserted, c.expected) << "position " << c.position;
    }
    CCharString empty;
    empty.Insert("x", 0);
    EXPECT_EQ(empty, "x");
    empty.Insert(nullptr, 0);
    EXPECT_EQ(empty, "x");
}

TEST(CCharString, EditsMayTakeTheirTextFromTheStringItself)
{
    CCharString text("abcdefghij");
    text.Append(text, true);
    EXPECT_EQ(text, "abcdefghijabcdefghij");

    CCharString grown("0123456789");
    grown.Append(grown.GetString() + 5, true);
    EXPECT_EQ(grown, "012345678956789");

    CCharString inserted("0123456789");
    // The inserted text spans the insertion point: its second half is the tail that has to move.
    // The result is "01234", then all ten old characters, then "56789".
    inserted.Insert(inserted.GetString(), 5);
    EXPECT_EQ(inserted, "012340123456789" "56789");

    CCharString replaced("ab-ab");
    // The pointer runs to the end of the text, so the pattern is the whole "ab-ab" and not "ab";
    // hence one replacement.
    EXPECT_EQ(replaced.Replace(replaced.GetCharPointer(0), "x"), 1);
    EXPECT_EQ(replaced, "x");

    CCharString assigned("abc");
    assigned = assigned;
    EXPECT_EQ(assigned, "abc");
}

TEST(CCharString, Replace)
{
    struct Case
    {
        const char* text;
        const char* pattern;
        const char* replacement;
        int occurrences;
        const char* expected;
    };
    // Scanning goes on behind each match, so "aaaa" holds "aa" twice. A null replacement deletes
    // the matches, while a null or empty pattern matches nothing.
    const Case cases[] = {
        {"a.b.c", ".", "::", 2, "a::b::c"},
        {"a::b::c", "::", "/", 2, "a/b/c"},
        {"aaaa", "aa", "b", 2, "bb"},
        {"abc", "x", "y", 0, "abc"},
        {"abc", "", "y", 0, "abc"},
        {"abc", nullptr, "y", 0, "abc"},
        {"abab", "b", nullptr, 2, "aa"},
    };
    for (const Case& c : cases)
    {
        CCharString text(c.text);
        EXPECT_EQ(text.Replace(c.pattern, c.replacement), c.occurrences) << c.text;
        EXPECT_EQ(text, c.expected) << c.text;
    }

    CCharString emptied("xx");
    EXPECT_EQ(emptied.Replace("x", ""), 2);
    EXPECT_EQ(emptied.GetLength(), 0);
    // Replacing everything with nothing gives up the array, unlike Truncate(-1, true), which keeps
    // it.
    EXPECT_FALSE(HasArray(emptied));
}

TEST(CCharString, TruncateLowerAndReserve)
{
    CCharString text("Hello");
    text.Truncate(3, true);
    EXPECT_EQ(text, "Hel");
    text.Truncate(10, true);
    EXPECT_EQ(text, "Hel");
    text.Truncate(-1, true);
    EXPECT_EQ(text, "");
    EXPECT_TRUE(HasArray(text));

    CCharString mixed("MiXeD 42 \xC4\xE9");
    mixed.ToLower();
    EXPECT_EQ(mixed, "mixed 42 \xC4\xE9") << "bytes above 127 are left to the C locale";

    CCharString kept("keep me");
    // A size below the current length must not cut the text.
    kept.Reserve(2, true);
    EXPECT_EQ(kept, "keep me");
    kept.Reserve(100, false);
    EXPECT_EQ(kept, "keep me");
    // Taken after Reserve(), which may move the text. The append then makes 7 + 90 = 97 characters
    // and a NUL, which fit into the 100 reserved.
    const char* room = kept.GetString();
    kept.Append(std::string(90, 'x').c_str(), false);
    EXPECT_EQ(kept.GetString(), room) << "reserved room takes the append without reallocating";

    CCharString empty;
    empty.Reserve(10, true);
    EXPECT_EQ(empty, "");
    EXPECT_TRUE(HasArray(empty));
}

TEST(CCharString, FormatWritesIntoTheExistingArrayWhenItFits)
{
    CCharString pan("-100% L");
    // "-100% L" has seven characters and "50% R" five, so the result fits and the address must
    // stay the same.
    const char* array = pan.GetString();
    pan.Format("%.0f%% R", 50.0);
    EXPECT_EQ(pan, "50% R");
    EXPECT_EQ(pan.GetString(), array);

    CCharString name;
    name.Reserve(50, true);
    name.Format("dsp.output_curve%d", 3);
    EXPECT_EQ(name, "dsp.output_curve3");
}

TEST(CCharString, FormatGrowsForLongerResults)
{
    const std::string longText(1000, 'z');
    CCharString text;
    text.Reserve(50, true);
    // 1000 characters and two brackets make 1002, far more than the 50 reserved, so the array has
    // to grow without losing any of the result.
    text.Format("<%s>", longText.c_str());
    EXPECT_EQ(text.GetLength(), 1002);
    EXPECT_EQ(std::string(text.GetString()), "<" + longText + ">");

    CCharString fromNothing;
    fromNothing.Format("%d-%s", 7, "x");
    EXPECT_EQ(fromNothing, "7-x");
    fromNothing.Format("%s", "");
    EXPECT_EQ(fromNothing, "");
}

TEST(CCharString, NumberConversions)
{
    double value = -1.0;
    // A failed conversion still overwrites the output with 0.
    EXPECT_FALSE(CCharString().ToDouble(value));
    EXPECT_EQ(value, 0.0);
    // Leading blanks are skipped and the unit behind the number is ignored: 2.5e1 is 25.
    EXPECT_TRUE(CCharString(" 2.5e1dB").ToDouble(value));
    EXPECT_EQ(value, 25.0);

    value = 7.0;
    // A null text leaves the output alone, while "x" below sets it to 0. Both return 0 characters
    // consumed.
    EXPECT_EQ(CCharString::ParseDouble(nullptr, value), 0);
    EXPECT_EQ(value, 7.0);
    EXPECT_EQ(CCharString::ParseDouble("0.125 s", value), 5);
    EXPECT_EQ(value, 0.125);
    EXPECT_EQ(CCharString::ParseDouble("x", value), 0);
    EXPECT_EQ(value, 0.0);

    struct IntCase
    {
        const char* text;
        int base;
        int consumed;
        int value;
    };
    // The consumed count includes leading blanks, sign and prefix: "  -17px" gives 2 + 3 = 5. A
    // number out of range is clamped to the nearest int, but all its digits still count. The
    // invalid base 1 consumes nothing and yields 0.
    const IntCase cases[] = {
        {"42", 10, 2, 42},          {"  -17px", 10, 5, -17},           {"ff", 16, 2, 255},
        {"0x1A", 16, 4, 26},        {"z", 10, 0, 0},                   {"99999999999", 10, 11, INT_MAX},
        {"-99999999999", 10, 12, INT_MIN}, {"12", 1, 0, 0},
    };
    for (const IntCase& c : cases)
    {
        int out = 123;
        EXPECT_EQ(CCharString::ParseInt(c.text, out, c.base), c.consumed) << c.text;
        EXPECT_EQ(out, c.value) << c.text;
    }
    int untouched = 5;
    EXPECT_EQ(CCharString::ParseInt(nullptr, untouched, 10), 0);
    EXPECT_EQ(untouched, 5);
}

TEST(CCharString, NumbersReadTheSameInAnyLocale)
{
    const char* commaLocales[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"};
    // Copied into a std::string, because a later setlocale() call may overwrite the text it
    // returned.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    bool switched = false;
    for (const char* name : commaLocales)
        switched = switched || std::setlocale(LC_NUMERIC, name) != nullptr;
    if (!switched)
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    double value = 0.0;
    // A parser following the locale would stop at the point and return 1 with one character
    // consumed. The locale belongs to the whole process, so it is restored before the checks.
    const int consumed = CCharString::ParseDouble("1.5", value);
    std::setlocale(LC_NUMERIC, previous.c_str());
    EXPECT_EQ(consumed, 3);
    EXPECT_EQ(value, 1.5);
}

TEST(CCharString, IntegersAsDecimalText)
{
    // INT_MIN is the edge case: its positive counterpart does not fit into an int, so the digits
    // cannot come from simply negating the number.
    const std::pair<int, const char*> cases[] = {
        {0, "0"}, {2, "2"}, {-1, "-1"}, {INT_MAX, "2147483647"}, {INT_MIN, "-2147483648"}};
    for (const auto& [number, text] : cases)
    {
        EXPECT_EQ(CCharString(number), text);
        CCharString out("previous text");
        IntToString(number, out, false);
        EXPECT_EQ(out, text);
    }
}

TEST(CCharString, CopiesAndMovesOwnTheirText)
{
    CCharString original("shared?");
    CCharString copy(original);
    EXPECT_NE(copy.GetString(), original.GetString());
    original.Append(" no", true);
    EXPECT_EQ(copy, "shared?");

    CCharString moved(std::move(original));
    EXPECT_EQ(moved, "shared? no");
    // The test relies on a moved-from string being empty, not merely valid.
    EXPECT_EQ(original.GetLength(), 0);

    CCharString target("old");
    target = std::move(moved);
    EXPECT_EQ(target, "shared? no");
    target = copy;
    EXPECT_EQ(target, "shared?");
    target = static_cast<const char*>(nullptr);
    EXPECT_FALSE(HasArray(target));
}

TEST(CCharString, MatchWildcard)
{
    struct Case
    {
        const char* name;
        const char* pattern;
        // When false, just the letters A to Z fold. '[' and '{' differ by 0x20 as 'A' and 'a' do,
        // so blindly setting that bit would make them match.
        bool caseSensitive;
        // Ends name and pattern early, so "abc;x" against itself compares just "abc". With '\0'
        // both run to their terminator.
        char separator;
        bool matches;
    };
    const Case cases[] = {
        {"dsp.gain", "dsp.*", true, '\0', true},
        {"dsp", "dsp.*", true, '\0', false},
        {"dsp.gain", "*", true, '\0', true},
        {"", "*", true, '\0', true},
        {"", "", true, '\0', true},
        {"a", "", true, '\0', false},
        {"dsp.gain", "dsp.gain", true, '\0', true},
        {"dsp.gain", "dsp.gai", true, '\0', false},
        {"aaab", "*aab", true, '\0', true},     // the fixed part starts later than the first try
        {"abcabd", "*abd", true, '\0', true},
        {"abcabc", "*abd", true, '\0', false},
        {"left.curve.x", "*.curve.*", true, '\0', true},
        {"left.gain", "*.curve.*", true, '\0', false},
        {"a*xc", "a*c", true, '\0', true},
        {"*abc", "*c", true, '\0', true},       // an asterisk in the name is an ordinary character
        {"DSP.Gain", "dsp.*", false, '\0', true},
        {"DSP.Gain", "dsp.*", true, '\0', false},
        {"\xC4", "\xE4", false, '\0', false},   // only A to Z fold
        {"[", "{", false, '\0', false},
        {"abc;rest", "abc", true, ';', true},   // the separator ends the name
        {"abc", "a*;ignored", true, ';', true}, // ... and the pattern
        {"abc;x", "abc;x", true, ';', true},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(CCharString::MatchWildcard(c.name, c.pattern, c.caseSensitive, c.separator), c.matches)
            << '"' << c.name << "\" against \"" << c.pattern << '"';
    }
}
