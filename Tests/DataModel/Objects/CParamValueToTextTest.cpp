/*
 * Checks the formatters that turn a parameter value into text. A value is first rounded to
 * significant digits, then scaled for an SI prefix, printed with a checked printf format and
 * finally put into a template with tokens in braces. The second formatter adds tokens filled from
 * a copied parameter description. Both report changes of their settings through an event, and
 * clones carry the settings but not the listeners or the description.
 */
#include "Support/EventCounter.h"
#include "DataModel/ValueToTextHelpers.h"

#include "Orvak/DataModel/Objects/CParamDataToText.h"
#include "Orvak/DataModel/Objects/CParamValueToText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

using namespace Orvak::DataModel::Objects;
using OrvakTest::CEventCounter;
using OrvakTest::TextOf;

namespace
{
struct NumberCase
{
    float value;
    const char* text;
};

// Compares each text exactly and names the value on failure, since the loop shares one line among
// the cases.
void ExpectTexts(const IParamValueToText& formatter, const NumberCase* cases, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        EXPECT_EQ(TextOf(formatter, cases[i].value), cases[i].text) << "value " << cases[i].value;
}
} // namespace

TEST(CParamValueToText, SIPrefixes)
{
    const CParamValueToText formatter("%.2f", true, "{value}");
    // The number is divided by the prefix's factor before printing: 1500 / 1000 gives "1.50k".
    // Small values move to a prefix late, so 0.05 stays plain and 5e-7 becomes 0.50 micro, not 500
    // nano. NaN and infinity pass through without a prefix.
    const NumberCase cases[] = {
        {1500.0f, "1.50k"},
        {999.0f, "999.00"},
        {-1500.0f, "-1500.00"}, // negative values get no prefix
        {0.0f, "0.00"},
        {0.05f, "0.05"},
        {0.0005f, "0.50m"},
        {5e-7f, "0.50\xB5"}, // micro is the single byte 0xB5
        {5e-10f, "0.50n"},
        {2.5e6f, "2.50M"},
        {3e9f, "3.00G"},
        {2e12f, "2.00T"},
        {4503599627370496.0f, "4503599627370496.00"}, // beyond the table: no prefix
        {std::numeric_limits<float>::quiet_NaN(), "nan"},
        {std::numeric_limits<float>::infinity(), "inf"},
    };
    ExpectTexts(formatter, cases, std::size(cases));
}

TEST(CParamValueToText, SignificantDigits)
{
    CParamValueToText formatter("%.0f", false, "{value}");
    formatter.SetSignificantDigits(3);
    // With three digits 12345 becomes 12300, and -12355 becomes -12400, since 123.55 rounds to 124
    // and the sign is kept. Zero and infinity have no digits to round and stay as they are.
    const NumberCase whole[] = {
        {12345.0f, "12300"},
        {-12355.0f, "-12400"},
        {0.0f, "0"},
        {std::numeric_limits<float>::infinity(), "inf"},
    };
    ExpectTexts(formatter, whole, std::size(whole));

    // Magnitudes below 0.1 keep one digit less.
    formatter.SetFormat("%.4f");
    // Two digits are left for 0.012345, giving 0.012, while 0.5556 keeps three and gives 0.556.
    EXPECT_EQ(TextOf(formatter, 0.012345f), "0.0120");
    EXPECT_EQ(TextOf(formatter, 0.5556f), "0.5560");

    // Rounding happens before the prefix is chosen.
    formatter.SetFormat("%.2f");
    formatter.SetValueSuffix(true);
    formatter.SetSignificantDigits(2);
    // 1549 is rounded to 1500 and then shown as 1.50k; choosing the prefix first and skipping the
    // rounding would show 1.55k.
    EXPECT_EQ(TextOf(formatter, 1549.0f), "1.50k");

    // More digits than a double can scale, or rounding past the largest float, leave the value.
    formatter.SetValueSuffix(false);
    formatter.SetFormat("%.0f");
    formatter.SetSignificantDigits(1000);
    EXPECT_EQ(TextOf(formatter, 12345.0f), "12345");
    // Four digits would round the largest float up to 3.403e38, which a float cannot hold, so the
    // value is printed unrounded.
    formatter.SetSignificantDigits(4);
    EXPECT_EQ(TextOf(formatter, std::numeric_limits<float>::max()), "340282346638528859811704183484516925440");

    // Minus one switches the rounding off.
    formatter.SetSignificantDigits(-1);
    EXPECT_EQ(TextOf(formatter, 12345.0f), "12345");
}

TEST(CParamValueToText, TemplateFilling)
{
    struct Case
    {
        const char* content;
        const char* text;
    };
    // A doubled opening brace gives one literal brace and does not start a token, so "{{{value}"
    // is a brace followed by the number. In "{a{value}" the token is "a{value", which is unknown
    // and therefore kept whole. A closing brace outside a token is plain text.
    const Case cases[] = {
        {"{value}", "2.5"},
        {"a{{b", "a{b"},
        {"{{value}", "{value}"},
        {"{{{value}", "{2.5"},
        {"x{value", "x{value"},         // never closed: kept with the rest
        {"{foo} {value}", "{foo} 2.5"}, // unknown token kept
        {"{value} {unit}", "2.5 {unit}"},
        {"{Value}", "{Value}"},          // tokens are case-sensitive
        {"{a{value}", "{a{value}"},      // the token runs to the first closing brace
        {"}{value}{", "}2.5{"},
        {"{value}{value}", "2.52.5"},
    };
    for (const Case& c : cases)
    {
        const CParamValueToText formatter("%.1f", false, c.content);
        EXPECT_EQ(TextOf(formatter, 2.5f), c.text) << c.content;
    }
}

TEST(CParamValueToText, EmptyTextIsNull)
{
    for (const char* content : {"", static_cast<const char*>(nullptr)})
    {
        const CParamValueToText formatter("%.1f", false, content);
        // Starts as a non-null pointer that is never read, so the check proves that GetText itself
        // stored the null.
        char* text = reinterpret_cast<char*>(1);
        formatter.GetText(2.5f, &text);
        EXPECT_EQ(text, nullptr);
    }
}

// Formats come from skins and files: only one floating-point conversion may reach the C library.
TEST(CParamValueToText, FormatValidation)
{
    struct Case
    {
        const char* format;
        bool valid;
    };
    // Exactly one conversion of a double is allowed, with literal text and "%%" around it. A "*"
    // would read an argument that is not passed, "%n" would write through one, "%s" would take the
    // number for a pointer and "%Lf" expects a long double. Width and precision may have up to
    // three digits: 999 passes, 1000 does not.
    const Case cases[] = {
        {"%.2f", true},    {"%f", true},       {"%+08.3e", true},  {"%G", true},       {"%a", true},
        {"%lf", true},     {"%5.1f dB", true}, {"100%% %.0f", true}, {"%- #0f", true},  {"%999.999f", true},
        {"%s", false},     {"%n", false},      {"%d", false},      {"%x", false},       {"%*f", false},
        {"%.*f", false},   {"%f %f", false},   {"%f%n", false},    {"", false},         {"abc", false},
        {"%", false},      {"%.2", false},     {"%Lf", false},     {"%1$f", false},     {"%1000f", false},
        {"%.1000f", false}, {"%%", false},     {nullptr, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CParamValueToText::IsValidNumberFormat(c.format), c.valid) << (c.format ? c.format : "null");

    // A refused format prints the number as a continuous description does.
    CParamValueToText formatter("%s%n", false, "[{value}]");
    EXPECT_EQ(TextOf(formatter, 1.5f), "[1.50]");
    formatter.SetFormat("%.1f%%");
    EXPECT_EQ(TextOf(formatter, 1.5f), "[1.5%]");
    // The setter applies the same check as the constructor, and a clone of a formatter with a
    // refused format falls back in the same way.
    formatter.SetFormat("%*f");
    std::unique_ptr<IParamValueToText> clone(formatter.Clone());
    EXPECT_EQ(TextOf(*clone, 1.5f), "[1.50]");
}

TEST(CParamValueToText, NumberIsBoundedTo511Characters)
{
    // With 999 decimals the number needs more than 1000 characters. It is cut to 511 before the
    // template is filled, so the brackets on both sides survive and the total is 513.
    const CParamValueToText formatter("%.999f", false, "<{value}>");
    const std::string text = TextOf(formatter, 1e38f);
    ASSERT_EQ(text.size(), 511u + 2u);
    EXPECT_EQ(text.front(), '<');
    EXPECT_EQ(text.back(), '>');
}

TEST(CParamValueToText, SettersNotifyOnlyOnRealChange)
{
    CParamValueToText formatter("%.2f", false, "{value}");
    CEventCounter changes(formatter.GetChangedEventProvider());

    formatter.SetFormat("%.2f");
    formatter.SetContent("{value}");
    formatter.SetValueSuffix(false);
    // Minus one is also the initial setting, so this changes nothing.
    formatter.SetSignificantDigits(-1);
    EXPECT_EQ(changes.Take(), 0);

    formatter.SetFormat("%.1f");
    formatter.SetContent("{value} Hz");
    formatter.SetValueSuffix(true);
    formatter.SetSignificantDigits(3);
    EXPECT_EQ(changes.Take(), 4);
    // 1234 is rounded to 1230, scaled to 1.23k and printed with one decimal.
    EXPECT_EQ(TextOf(formatter, 1234.0f), "1.2k Hz");

    // Null texts are stored, and compared, as "".
    formatter.SetContent(nullptr);
    EXPECT_EQ(changes.Take(), 1);
    formatter.SetContent("");
    EXPECT_EQ(changes.Take(), 0);
}

TEST(CParamValueToText, CloneCopiesSettingsButNotListeners)
{
    CParamValueToText formatter("%.1f", true, "<{value}>");
    formatter.SetSignificantDigits(2);
    CEventCounter changes(formatter.GetChangedEventProvider());

    std::unique_ptr<IParamValueToText> clone(formatter.Clone());
    // The clone rounds 1549 to 1500 with the copied two digits before the prefix; without them it
    // would print 1.5k just the same only because of the one decimal.
    EXPECT_EQ(TextOf(*clone, 1549.0f), "<1.5k>");
    // Changing the clone must neither notify the original's listeners nor alter the original's
    // format.
    dynamic_cast<CParamValueToText&>(*clone).SetFormat("%.3f");
    EXPECT_EQ(changes.GetCount(), 0);
    EXPECT_EQ(TextOf(formatter, 1549.0f), "<1.5k>");
}

TEST(CParamDataToText, DescriptionTokens)
{
    CParamDataToText formatter("%.2f", false, "");
    // The description brings its own formatter, used only for {text_value}: 3.25 gives "(3)"
    // there, while {value}, {min}, {max} and {default} use the outer "%.2f".
    const CParamInfo gain(kParamTypeContinuous, -60.0f, 12.0f, -6.0f, "Gain", "dB", "Output gain",
                          new CParamValueToText("%.0f", false, "({value})"), 1);
    formatter.SetParamInfo(gain);

    struct Case
    {
        const char* content;
        const char* text;
    };
    const Case cases[] = {
        {"{value} {unit}", "3.25 dB"},
        {"{name}: {min}..{max}, {default}", "Gain: -60.00..12.00, -6.00"},
        {"{comment}", "Output gain"},
        {"{text_value} {unit}", "(3) dB"},
        {"{Unit} {foo}", "{Unit} {foo}"},
    };
    for (const Case& c : cases)
    {
        formatter.SetContent(c.content);
        EXPECT_EQ(TextOf(formatter, 3.25f), c.text) << c.content;
    }

    // Null texts show as nothing.
    formatter.SetParamInfo(CParamInfo(kParamTypeInteger, 0.0f, 1.0f, 0.0f, nullptr, nullptr, nullptr, nullptr, 1));
    formatter.SetContent("[{name}|{unit}|{comment}|{text_value}]");
    // The three null texts leave gaps, and {text_value} comes from the integer type's default
    // formatter, which prints 0.6 as "1".
    EXPECT_EQ(TextOf(formatter, 0.6f), "[|||1]");
}

TEST(CParamDataToText, StartsWithTheEmptyDescription)
{
    const CParamDataToText formatter("%.1f", false, "{text_value} {unit}");
    // The empty description is continuous, so {text_value} has two decimals despite the outer
    // "%.1f". Its unit is empty, which leaves the space at the end.
    EXPECT_EQ(TextOf(formatter, 3.25f), "3.25 ");
}

TEST(CParamDataToText, SetParamInfoCopiesAndNotifies)
{
    CParamDataToText formatter("%.1f", false, "{value} {unit}");
    CEventCounter changes(formatter.GetChangedEventProvider());
    CParamInfo info(kParamTypeContinuous, 0.0f, 1.0f, 0.0f, "Level", "dB", "", nullptr, 1);

    formatter.SetParamInfo(info);
    EXPECT_EQ(changes.Take(), 1);
    // The formatter holds its own copy, so editing the caller's description neither notifies nor
    // changes the text; a new unit needs another SetParamInfo.
    info.SetUnit("%");
    EXPECT_EQ(changes.Take(), 0);
    EXPECT_EQ(TextOf(formatter, 2.0f), "2.0 dB");
}

TEST(CParamDataToText, CloneKeepsSettingsWithTheEmptyDescription)
{
    CParamDataToText formatter("%.1f", false, "{value} {unit}");
    formatter.SetParamInfo(CParamInfo(kParamTypeContinuous, 0.0f, 1.0f, 0.0f, "Level", "dB", "", nullptr, 1));

    std::unique_ptr<IParamValueToText> clone(formatter.Clone());
    ASSERT_NE(dynamic_cast<CParamDataToText*>(clone.get()), nullptr);
    // The clone keeps format and template but starts with an empty description, so the unit is
    // missing until SetParamInfo is called on it.
    EXPECT_EQ(TextOf(*clone, 2.0f), "2.0 ");
}
