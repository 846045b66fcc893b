/*
 * Checks the plug-in library's small helpers: error codes and the checks that throw them, key
 * state, name fitting, Pascal strings and the scaling between control values and numbers. Most
 * tests walk a table of inputs and expected results, and several place filler bytes behind a
 * buffer to catch writes past its end. Pascal strings are built and read back through SetText and
 * Text, and thrown codes are turned into plain numbers by CodeThrownBy.
 */
#include "PlugInLibrary/CDAEError.h"
#include "PlugInLibrary/ControlValues.h"
#include "PlugInLibrary/HostUtilities.h"
#include "PlugInLibrary/PascalStrings.h"
#include "Platform/Carbon/EventManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace
{
// Takes the length from the first byte, so no terminating zero is needed and a zero byte inside
// the text is kept.
std::string Text(const unsigned char* text)
{
    return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

// The length must fit one byte, so text may have at most 255 characters, and the destination needs
// room for one byte more than the text.
void SetText(unsigned char* destination, const std::string& text)
{
    destination[0] = static_cast<unsigned char>(text.size());
    std::memcpy(destination + 1, text.data(), text.size());
}

// Returns 0 when the check throws nothing, so a thrown code of 0 would look the same as success.
// Exceptions of other types pass through and fail the test.
template <typename Check>
int32_t CodeThrownBy(Check check)
{
    try
    {
        check();
    }
    catch (const CDAEError& error)
    {
        return error.GetCode();
    }
    return 0;
}

TEST(CDAEError, KeepsTheCodeAsSixteenBits)
{
    EXPECT_EQ(CDAEError(-7125).GetCode(), -7125);
    // Only the low sixteen bits stay: 0x1FFFF becomes 0xFFFF, which reads as -1 when signed.
    EXPECT_EQ(CDAEError(0x1FFFF).GetCode(), -1);
}

TEST(HostChecks, ThrowTheirCodes)
{
    int object = 0;
    EXPECT_EQ(CodeThrownBy([] { RequireCondition(false); }), -7400);
    EXPECT_EQ(CodeThrownBy([] { RequireCondition(true); }), 0);
    EXPECT_EQ(CodeThrownBy([] { RequireNonNull(nullptr); }), -7053);
    EXPECT_EQ(CodeThrownBy([&] { RequireNonNull(&object); }), 0);
    EXPECT_EQ(CodeThrownBy([] { RequirePresent(false); }), -7053);
    EXPECT_EQ(CodeThrownBy([] { ThrowIfError(-7126); }), -7126);
    EXPECT_EQ(CodeThrownBy([] { ThrowIfError(0); }), 0);
    EXPECT_EQ(CodeThrownBy([] { RequireIndex(-1, 3); }), -7103);
    EXPECT_EQ(CodeThrownBy([] { RequireIndex(4, 3); }), -7103);
    // An index may equal the count, so 0 to 3 pass for a count of 3. The result is the count, not
    // the index: index 0 gives 3 as well.
    EXPECT_EQ(RequireIndex(3, 3), 3);
    EXPECT_EQ(RequireIndex(0, 3), 3);
}

TEST(StemFormats, ChannelCounts)
{
    const int32_t expected[] = {1, 2, 3, 4, 4, 5, 6, 6, 7, 7, 8};
    for (int32_t format = 0; format <= 10; ++format)
        EXPECT_EQ(GetStemFormatChannelCount(format), expected[format]) << format;
    EXPECT_EQ(CodeThrownBy([] { (void)GetStemFormatChannelCount(11); }), -7401);
    EXPECT_EQ(CodeThrownBy([] { (void)GetStemFormatChannelCount(-1); }), -7401);
}

TEST(OptionKey, FollowsTheKeyboardMap)
{
    EXPECT_FALSE(IsOptionKeyDown());
    Platform::Carbon::SetKeyHeld(58, true);
    EXPECT_TRUE(IsOptionKeyDown());
    // Held keys outlive the call that sets them, so they are released here and again at the end,
    // before another test could see them.
    Platform::Carbon::ReleaseAllKeys();
    Platform::Carbon::SetKeyHeld(57, true);
    EXPECT_FALSE(IsOptionKeyDown());
    Platform::Carbon::ReleaseAllKeys();
}

// Variants are separated by line breaks and tried in order. If none fits, the last one is cut:
// "Bypass", then "Byp" within 2 gives "By". A final line break adds an empty last variant, so
// "Long", "Mid" and nothing within 2 gives an empty name. A negative limit counts as no room.
TEST(CopyBestFitName, ChoosesTheFirstVariantThatFits)
{
    const struct
    {
        const char* text;
        int32_t maxLength;
        const char* expected;
    } cases[] = {
        {"Bypass\nByp", 3, "Byp"}, {"Bypass\nByp", 10, "Bypass"}, {"Bypass\nByp", 6, "Bypass"},
        {"Bypass\nByp", 2, "By"},  {"Bypass\nByp", 0, ""},        {"Bypass", 4, "Bypa"},
        {"Long\nMid\n", 2, ""},    {"", 5, ""},                   {"Bypass\nByp", -3, ""},
    };
    for (const auto& c : cases)
    {
        char out[16];
        std::memset(out, '#', sizeof out);
        CopyBestFitName(out, c.text, c.maxLength);
        EXPECT_STREQ(out, c.expected) << c.text << " within " << c.maxLength;
        const size_t written = std::strlen(out) + 1;
        // Nothing beyond maxLength + 1 bytes.
        for (size_t i = written; i < sizeof out; ++i)
            EXPECT_EQ(out[i], '#');
    }
    char out[4] = "xyz";
    CopyBestFitName(out, nullptr, 3);
    EXPECT_STREQ(out, "");
}

TEST(PStrings, CopiesStayInTheirBuffers)
{
    unsigned char source[256];
    SetText(source, std::string(200, 'a'));
    // One length byte and 63 characters fill bytes 0 to 63, so byte 64 is a guard that the copy
    // must leave alone.
    unsigned char small[65];
    small[64] = '#';
    CopyPString63(source, small);
    EXPECT_EQ(small[0], 63);
    EXPECT_EQ(small[64], '#');
    EXPECT_EQ(Text(small), std::string(63, 'a'));

    unsigned char whole[256];
    CopyPString(source, whole);
    EXPECT_TRUE(EqualPStrings(source, whole));
}

// The limit is for the whole result, not for the added part: "ab" and "xyz" within 3 gives "abx".
// A destination already over the limit is left as it is, not shortened.
TEST(PStrings, AppendWithinALimit)
{
    const struct
    {
        const char* destination;
        const char* source;
        int32_t limit;
        const char* expected;
    } cases[] = {
        {"ab", "xyz", 3, "abx"}, {"ab", "xyz", 10, "abxyz"}, {"abcd", "xyz", 3, "abcd"}, {"", "xyz", 0, ""},
        {"ab", "", 5, "ab"},
    };
    for (const auto& c : cases)
    {
        Str255 destination;
        Str255 source;
        SetText(destination, c.destination);
        SetText(source, c.source);
        // The call returns the length from before the append, which is where the added text
        // starts.
        EXPECT_EQ(AppendPStringWithin(c.limit, source, destination), static_cast<int32_t>(std::strlen(c.destination)));
        EXPECT_EQ(Text(destination), c.expected);
    }

    Str255 destination;
    Str255 source;
    SetText(destination, std::string(250, 'a'));
    SetText(source, std::string(20, 'b'));
    // A limit of 1000 is still held to what a length byte can count: 250 and 20 would be 270, so
    // the result stops at 255.
    AppendPStringWithin(1000, source, destination);
    EXPECT_EQ(destination[0], 255);
}

TEST(PStrings, EqualityComparesLengthsFirst)
{
    Str255 ab;
    Str255 abc;
    Str255 other;
    SetText(ab, "ab");
    SetText(abc, "abc");
    SetText(other, "abd");
    EXPECT_FALSE(EqualPStrings(ab, abc));
    EXPECT_FALSE(EqualPStrings(abc, other));
    EXPECT_TRUE(EqualPStrings(abc, abc));
    EXPECT_TRUE(EqualPStrings(nullptr, nullptr));
    EXPECT_FALSE(EqualPStrings(ab, nullptr));
    EXPECT_FALSE(EqualPStrings(nullptr, ab));
}

// Zeros go in front of the whole number, sign included, so -5 in width 4 gives "00-5". A number
// longer than the width is written in full.
TEST(PStrings, AppendNumberPadded)
{
    const struct
    {
        const char* start;
        int32_t number;
        int32_t width;
        const char* expected;
    } cases[] = {
        {"x", 7, 3, "x007"}, {"", 1234, 2, "1234"}, {"", -5, 4, "00-5"}, {"v", 0, 0, "v0"},
    };
    for (const auto& c : cases)
    {
        Str255 destination;
        SetText(destination, c.start);
        AppendNumberPadded(c.number, destination, c.width);
        EXPECT_EQ(Text(destination), c.expected);
    }
    Str255 full;
    SetText(full, std::string(250, 'a'));
    AppendNumberPadded(12, full, 100);
    EXPECT_EQ(full[0], 255);
}

// The ends may be given in falling order: for 100 to -100 the lowest control value gives 100. The
// full 32-bit range is included because its span does not fit an int32_t.
TEST(ControlValues, EndsOfTheHostRangeMapToTheEndsOfTheRange)
{
    const struct
    {
        int32_t min;
        int32_t max;
    } ranges[] = {{0, 10}, {-5, 5}, {100, -100}, {INT32_MIN, INT32_MAX}, {7, 7}};
    for (const auto& r : ranges)
    {
        EXPECT_EQ(ControlValueToInteger(INT32_MIN, r.min, r.max), r.min);
        EXPECT_EQ(ControlValueToInteger(INT32_MAX, r.min, r.max), r.max);
    }
    EXPECT_EQ(ControlValueToInteger(0, 0, 10), 5);
}

// Values outside the range are held to its ends. An empty range such as 3 to 3, or a reversed one
// such as 10 to 0, gives INT32_MIN.
TEST(ControlValues, IntegerToControlValue)
{
    const struct
    {
        int32_t v;
        int32_t min;
        int32_t max;
        int32_t expected;
    } cases[] = {
        {1000, 0, 1000, INT32_MAX},     {0, 0, 1000, INT32_MIN},  {-5, 0, 1000, INT32_MIN},
        {2000, 0, 1000, INT32_MAX},     {500, 0, 1000, 0},        {1, 0, 2, 0},
        {3, 3, 3, INT32_MIN},           {5, 10, 0, INT32_MIN},    {INT32_MAX, INT32_MIN, INT32_MAX, INT32_MAX},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IntegerToControlValue(c.v, c.min, c.max), c.expected) << c.v << " in " << c.min << ".." << c.max;
}

// Unlike the integer version, a reversed range works here: in 1.0 to 0.0 the value 0.0 is the
// upper end. An empty range, a NaN or an infinite end gives INT32_MIN.
TEST(ControlValues, RealConversions)
{
    EXPECT_EQ(RealToControlValue(1.0, 1.0, 0.0), INT32_MIN);
    EXPECT_EQ(RealToControlValue(0.0, 1.0, 0.0), INT32_MAX);
    EXPECT_EQ(RealToControlValue(5.0, 1.0, 0.0), INT32_MIN);
    EXPECT_EQ(RealToControlValue(1.0, 0.0, 1.0), INT32_MAX);
    EXPECT_EQ(RealToControlValue(-3.0, 0.0, 1.0), INT32_MIN);
    EXPECT_EQ(RealToControlValue(0.5, 0.0, 1.0), 0);
    EXPECT_EQ(RealToControlValue(0.5, 2.0, 2.0), INT32_MIN);
    EXPECT_EQ(RealToControlValue(std::nan(""), 0.0, 1.0), INT32_MIN);
    EXPECT_EQ(RealToControlValue(1.0, 0.0, std::numeric_limits<double>::infinity()), INT32_MIN);

    EXPECT_DOUBLE_EQ(ControlValueToReal(INT32_MIN, -1.0, 3.0), -1.0);
    EXPECT_DOUBLE_EQ(ControlValueToReal(INT32_MAX, -1.0, 3.0), 3.0);
    // These values must survive the trip through 0.0 to 1.0 exactly; a double's 53-bit precision
    // leaves room for 32-bit steps.
    for (int32_t value : {INT32_MIN, -12345, 0, 777777, INT32_MAX})
        EXPECT_EQ(RealToControlValue(ControlValueToReal(value, 0.0, 1.0), 0.0, 1.0), value);
}
} // namespace
