/*
 * Checks how discrete and on/off controls convert between text, plain integers and 32-bit control
 * values, and how a control list hands out its entries. A test builds its own control or list and
 * queries it directly, so no state passes between tests. Where a text stands for an integer inside
 * the range, the expected value comes from ConvertToControlValue, which keeps the check on the
 * meaning of the text; the ends of a range are pinned to INT32_MIN and INT32_MAX. List failures
 * are told apart by the code of the CDAEError thrown.
 */
#include "PlugInLibrary/CDAEError.h"
#include "PlugInLibrary/CPluginControl.h"
#include "PlugInLibrary/HostSide/FourCharCode.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <string>

namespace
{
// The 'x' fill makes a missing terminator show up as trailing characters in the result. maxLength
// leaves out the terminator, so 299 is the most this 300-byte buffer can take.
std::string ValueText(const CPluginControl& control, int32_t maxLength, int32_t value)
{
    char out[300];
    std::memset(out, 'x', sizeof out);
    control.GetValueString(out, maxLength, value);
    return out;
}

std::string NameText(const CPluginControl& control, int32_t maxLength)
{
    char out[300];
    control.GetName(out, maxLength, 0);
    return out;
}
} // namespace

TEST(PluginControlDiscrete, TextsParseSaturatedAndClamped)
{
    const CPluginControl_Discrete control(PlugInTest::FourCharCode("gain"), "Gain", -10, 10, 0, 0);
    // 25 lies above the top of the range, 10, and is clamped to it; the top maps to INT32_MAX.
    EXPECT_EQ(control.GetValueFromString("25"), INT32_MAX);
    // A sign without digits counts as 0, and so does a null text below.
    EXPECT_EQ(control.GetValueFromString("-"), control.ConvertToControlValue(0));
    // Leading blanks are skipped and parsing ends at the first character that is not part of the
    // number, so this reads as -4.
    EXPECT_EQ(control.GetValueFromString("  -4 dB"), control.ConvertToControlValue(-4));
    // Twenty digits overflow 32 bits. The number has to saturate before it is clamped; a wrapped
    // one could land anywhere in the range.
    EXPECT_EQ(control.GetValueFromString("99999999999999999999"), INT32_MAX);
    EXPECT_EQ(control.GetValueFromString("-99999999999999999999"), INT32_MIN);
    EXPECT_EQ(control.GetValueFromString(nullptr), control.ConvertToControlValue(0));
}

TEST(PluginControlDiscrete, ValuesReadBackAsRangeIntegers)
{
    const CPluginControl_Discrete control(PlugInTest::FourCharCode("gain"), "Gain", -10, 10, 3, 0);
    EXPECT_EQ(control.ValueToInteger(INT32_MIN), -10);
    EXPECT_EQ(control.ValueToInteger(INT32_MAX), 10);
    EXPECT_EQ(control.ValueToInteger(0), 0);
    EXPECT_EQ(control.GetDiscreteValue(), 3);
    EXPECT_EQ(control.GetValue(), control.GetDefaultValue());
    // Both ends count: 10 - (-10) + 1 = 21.
    EXPECT_EQ(control.GetNumSteps(), 21);
    EXPECT_EQ(ValueText(control, 10, INT32_MIN), "-10");
}

TEST(PluginControlDiscrete, DefaultValueSetFromControlValue)
{
    CPluginControl_Discrete control(PlugInTest::FourCharCode("gain"), "Gain", 0, 4, 0, 0);
    // The argument is a control value, not a range integer: INT32_MAX stands for 4 here.
    control.SetDefaultValue(INT32_MAX);
    EXPECT_EQ(control.GetDefaultValue(), INT32_MAX);
    EXPECT_EQ(control.GetDiscreteValue(), 0); // the stored value stays
}

TEST(PluginControlDiscrete, KeyFilter)
{
    const CPluginControl_Discrete control(PlugInTest::FourCharCode("gain"), "Gain", 0, 1, 0, 0);
    // Running through all 256 codes catches a key accepted by mistake as well as one wrongly
    // refused.
    for (int32_t key = 0; key < 256; ++key)
    {
        const bool expected = (key >= '0' && key <= '9') || key == '.' || key == '-' || key == '+' || key == ':' ||
                              key == '|' || key == 28 || key == 29 || key == 8;
        EXPECT_EQ(control.IsKeyValid(key), expected) << key;
    }
}

TEST(PluginControlDiscrete, TextThatDoesNotFitBecomesStar)
{
    const CPluginControl_Discrete control(PlugInTest::FourCharCode("freq"), "Freq", 0, 1000, 1000, 0);
    // "1000" needs four characters. With three, a cut "100" would read as another value, so a star
    // takes its place; with none, even the star has no room.
    EXPECT_EQ(ValueText(control, 4, INT32_MAX), "1000");
    EXPECT_EQ(ValueText(control, 3, INT32_MAX), "*");
    EXPECT_EQ(ValueText(control, 0, INT32_MAX), "");
}

TEST(PluginControlDiscrete, EmptyRangeMapsEveryIntegerToLowest)
{
    // Lowest and highest are equal, so the span is zero and a proportional mapping would divide by
    // zero.
    const CPluginControl_Discrete control(PlugInTest::FourCharCode("flat"), "Flat", 5, 5, 5, 0);
    for (const int32_t integer : {INT32_MIN, -1, 0, 5, 6, INT32_MAX})
        EXPECT_EQ(control.ConvertToControlValue(integer), INT32_MIN) << integer;
}

TEST(PluginControlOnOff, TextsAndValues)
{
    const CPluginControl_OnOff control(PlugInTest::FourCharCode("bypa"), "Bypass\nByp", 0, 1, "On", "Off");
    const int32_t on = control.ConvertToControlValue(1);
    const int32_t off = control.ConvertToControlValue(0);
    // Cut to one character, "On" and "Off" would both read "O", so digits are shown instead.
    EXPECT_EQ(ValueText(control, 1, on), "1");
    EXPECT_EQ(ValueText(control, 1, off), "0");
    EXPECT_EQ(ValueText(control, 10, on), "On");
    EXPECT_EQ(ValueText(control, 2, off), "Of");
    // Case is ignored for the on text; what does not match it, null and empty included, gives off.
    for (const char* text : {"on", "ON", "On"})
        EXPECT_EQ(control.GetValueFromString(text), on) << text;
    for (const char* text : {"Off", "yes", "", static_cast<const char*>(nullptr)})
        EXPECT_EQ(control.GetValueFromString(text), off);
    EXPECT_EQ(control.GetFlag(), 1);
    EXPECT_EQ(control.GetID(), (PlugInTest::FourCharCode("bypa")));
    EXPECT_EQ(control.GetNumSteps(), 2);
}

TEST(PluginControlOnOff, NullTextsGiveOnAndOffAndKeysFilter)
{
    const CPluginControl_OnOff control(PlugInTest::FourCharCode("bypa"), "Bypass", 1, 0, nullptr, "Aus");
    // One null text replaces both: "Aus" is not shown either.
    EXPECT_EQ(ValueText(control, 20, INT32_MAX), "On");
    EXPECT_EQ(ValueText(control, 20, INT32_MIN), "Off");
    for (const int32_t key : {int32_t{'n'}, int32_t{'o'}, int32_t{'O'}, int32_t{'5'}, int32_t{8}})
        EXPECT_TRUE(control.IsKeyValid(key)) << key;
    for (const int32_t key : {'N', 'f', 'F', 'a'})
        EXPECT_FALSE(control.IsKeyValid(key)) << key;
}

TEST(PluginControlOnOff, LongTextsAreCutToTheirFields)
{
    const std::string longText(400, 'a');
    const CPluginControl_OnOff control(PlugInTest::FourCharCode("bypa"), "Bypass", 1, 0, longText.c_str(), longText.c_str());
    // The 400 characters exceed both fields and 299 exceeds what they hold, so the fields do the
    // cutting: 254 characters for on, 255 for off.
    EXPECT_EQ(ValueText(control, 299, INT32_MAX).size(), 254u);
    EXPECT_EQ(ValueText(control, 299, INT32_MIN).size(), 255u);
}

TEST(PluginControl, NameVariantsFitTheLength)
{
    const CPluginControl_OnOff control(PlugInTest::FourCharCode("bypa"), "Bypass\nByp", 0, 1, "On", "Off");
    const struct
    {
        int32_t maxLength;
        const char* expected;
    } cases[] = {{31, "Bypass"}, {6, "Bypass"}, {5, "Byp"}, {3, "Byp"}, {2, "By"}, {0, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(NameText(control, c.maxLength), c.expected) << c.maxLength;
}

TEST(PluginControlList, IndexesFromOneAndRefusesNull)
{
    CPluginControlList list;
    list.Append(std::make_unique<CPluginControl_Discrete>(PlugInTest::FourCharCode("a   "), "A", 0, 1, 0, 0));
    list.Append(std::make_unique<CPluginControl_OnOff>(PlugInTest::FourCharCode("b   "), "B", 0, 0, nullptr, nullptr));
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.Get(2).GetID(), (PlugInTest::FourCharCode("b   ")));
    // 0 and 3 lie just outside the valid indexes 1 and 2.
    for (const int32_t index : {0, 3, -1, INT32_MAX})
    {
        EXPECT_FALSE(list.IsValidIndex(index));
        try
        {
            (void)list.Get(index);
            ADD_FAILURE() << index;
        }
        catch (const CDAEError& error)
        {
            EXPECT_EQ(error.GetCode(), -7300);
        }
    }
    try
    {
        list.Append(nullptr);
        ADD_FAILURE();
    }
    catch (const CDAEError& error)
    {
        EXPECT_EQ(error.GetCode(), -7053);
    }
}
