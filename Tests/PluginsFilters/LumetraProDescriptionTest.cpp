/*
 * Checks the analyser's descriptions: input and output parameter rows, curves, channels, product
 * texts and the formatters that turn values into text. Expected rows stand in literal tables and
 * are compared by index, so a changed order fails as surely as a changed field. A table check
 * walks the rows, and the row check compares the fields and formats one sample value. Other tests
 * tie the pan law enum to its texts and its decoding, look at the tables as an analyser object
 * exposes them, and try the panning formatter by itself.
 */
#include "Orvak/Audio/DSP/CPanningValueToText.h"
#include "Orvak/Audio/DSP/ILegacyPreset.h"
#include "Orvak/Audio/DSP/IProcessInfo.h"
#include "Orvak/DataModel/Objects/IConstCurveInfo.h"
#include "Orvak/DataModel/Objects/IConstProductInfo.h"
#include "Orvak/DataModel/Objects/IParamInfo.h"
#include "PluginsFilters/CLumetraPro.h"
#include "PluginsFilters/LumetraProDescription.h"
#include "PluginsFilters/PanLaws.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <limits>
#include <memory>
#include <string>

using namespace PluginsFilters;
using Orvak::Audio::DSP::Algorithm::CPanningValueToText;
using Orvak::DataModel::Objects::IConstParamInfo;
using Orvak::DataModel::Objects::IParamValueToText;

namespace
{
// GetText hands over an array that the caller must release with delete[], so the text is copied
// into a string first. A null text becomes an empty string, which keeps the std::string
// constructor from receiving null.
std::string TextOf(const IParamValueToText& formatter, float value)
{
    char* text = nullptr;
    formatter.GetText(value, &text);
    std::string result = text != nullptr ? text : "";
    delete[] text;
    return result;
}

struct SRow
{
    const char* name;
    int type;
    const char* unit;
    float min, max, defaultValue;
    // The text of a sample value, to tell the formatter.
    float sample;
    const char* sampleText;
};

// Numbers are compared exactly, without a tolerance. A failed ASSERT leaves only this function, so
// the caller still goes on to the next row.
void ExpectRow(const IConstParamInfo& row, const SRow& e)
{
    EXPECT_STREQ(row.GetName(), e.name);
    EXPECT_EQ(row.GetType(), e.type);
    ASSERT_NE(row.GetUnit(), nullptr);
    EXPECT_STREQ(row.GetUnit(), e.unit);
    ASSERT_NE(row.GetComment(), nullptr); // the empty text, not null
    EXPECT_STREQ(row.GetComment(), "");
    EXPECT_EQ(row.GetMin(), e.min);
    EXPECT_EQ(row.GetMax(), e.max);
    EXPECT_EQ(row.GetDefault(), e.defaultValue);
    EXPECT_EQ(TextOf(row.GetValueToText(), e.sample), e.sampleText);
}

// The expected array must hold at least count rows, since only the length of the actual table is
// checked here. That check comes first and ends the function, so no index runs past a shorter
// table.
void ExpectRows(const Orvak::Containers::IConstVector<IConstParamInfo>& rows, const SRow* expected, int count)
{
    ASSERT_EQ(rows.GetCount(), count);
    for (int i = 0; i < count; ++i)
    {
        // The row number is needed to find a failure, because several rows share a name, such as
        // the three called "Position Reverse".
        SCOPED_TRACE("row " + std::to_string(i));
        ExpectRow(rows.GetItem(i), expected[i]);
    }
}
} // namespace

TEST(LumetraProDescription, InputRowsInTheirOrder)
{
    // The samples are chosen to show rounding and decimals: 100.4 gives "100", 12.6 gives "13" and
    // 0.126 gives "0.13". The space at the end of "Position Amount " belongs to the expected name.
    const SRow rows[] = {
        {"Precision", 2, "%", 0, 200, 100, 100.4f, "100"},
        {"Attack", 2, "ms", 0, 500, 0, 12.6f, "13"},
        {"Release", 2, "ms", 0, 2000, 700, 700.0f, "700"},
        {"Peak Reset", 2, "Hz", 0, 1, 0, 0.5f, "0.50"},
        {"Abs Threshold", 2, "", 0, 1, 0, 0.126f, "0.13"},
        {"Rel Threshold", 2, "%", 0, 100, 0, 50.0f, "50"},
        {"Gain", 2, "dB", -12, 12, 0, 3.0f, "+3.0"},
        {"Reset Peak", 3, "", 0, 1, 0, 1.0f, "1"},
        {"Reset Average", 3, "", 0, 1, 0, 0.0f, "0"},
        {"Position Reverse", 0, "", 0, 1, 0, 1.0f, "1"},
        {"Position Amount ", 2, "%", 0, 400, 100, 100.0f, "100.00"},
        {"Position Offset", 2, "%", -200, 200, 0, -12.5f, "-12.50"},
        {"Position Reverse", 0, "", 0, 1, 0, 0.0f, "0"},
        {"Position Amount ", 2, "%", 0, 400, 100, 250.0f, "250.00"},
        {"Position Offset", 2, "%", -200, 200, 0, 200.0f, "200.00"},
        {"Position Reverse", 0, "", 0, 1, 0, 1.0f, "1"},
        {"Position Amount ", 2, "%", 0, 400, 100, 0.0f, "0.00"},
        {"Position Offset", 2, "%", -200, 200, 0, 0.0f, "0.00"},
        {"Pan Law", 1, "", 0, 2, 0, 1.0f, "Cosine"},
    };
    ExpectRows(GetLumetraProInputParamsInfo(), rows, kLumetraProInputCount);

    // The table above formats only the value 1 of this row. The other two laws follow here, and 3,
    // one past the maximum, must give a text of its own instead of the nearest law's name.
    const IParamValueToText& panLaw = GetLumetraProInputParamsInfo().GetItem(kInputPanLaw).GetValueToText();
    EXPECT_EQ(TextOf(panLaw, 0.0f), "P-Cosine");
    EXPECT_EQ(TextOf(panLaw, 2.0f), "Linear");
    EXPECT_EQ(TextOf(panLaw, 3.0f), "Out Of Bounds");
}

// The laws' numbers, the names the parameter shows and the decoding of its values agree.
TEST(LumetraProDescription, PanLawValuesNamesAndDecodingAgree)
{
    const IParamValueToText& panLaw = GetLumetraProInputParamsInfo().GetItem(kInputPanLaw).GetValueToText();
    const struct
    {
        PanLaws::EPanLaw law;
        const char* name;
    } laws[] = {{PanLaws::kPCosine, "P-Cosine"}, {PanLaws::kCosine, "Cosine"}, {PanLaws::kLinear, "Linear"}};
    // If kCount grows with a new law, this fails until the list above has an entry for it.
    ASSERT_EQ(std::size(laws), static_cast<size_t>(PanLaws::kCount));
    for (const auto& entry : laws)
    {
        const float value = static_cast<float>(entry.law);
        EXPECT_EQ(TextOf(panLaw, value), entry.name);
        EXPECT_EQ(PanLaws::FromParameter(value), entry.law);
    }
    // The laws count from 0, so the row's maximum is one less than their number: 3 laws give 2.
    EXPECT_EQ(GetLumetraProInputParamsInfo().GetItem(kInputPanLaw).GetMax(), static_cast<float>(PanLaws::kCount - 1));

    // A value halfway between two laws goes to the lower one: 0.5 gives law 0, the next float
    // above it law 1, and 1.5 still law 1. Neither rounding halves away from zero nor rounding
    // them to even would pass both. Values out of range take the nearest end, and NaN takes the
    // first law.
    const struct
    {
        float value;
        PanLaws::EPanLaw law;
    } values[] = {
        {-3.0f, PanLaws::kPCosine},
        {0.5f, PanLaws::kPCosine},
        {std::nextafter(0.5f, 1.0f), PanLaws::kCosine},
        {1.5f, PanLaws::kCosine},
        {1.51f, PanLaws::kLinear},
        {7.0f, PanLaws::kLinear},
        {std::numeric_limits<float>::quiet_NaN(), PanLaws::kPCosine},
    };
    for (const auto& entry : values)
        EXPECT_EQ(PanLaws::FromParameter(entry.value), entry.law) << entry.value;
}

TEST(LumetraProDescription, OutputRowsCurvesAndChannels)
{
    // The positions run to 1.5 but the text takes 1 as full scale, so -1.5 reads "150% L".
    // Correlation has a plain number format with two decimals instead.
    const SRow rows[] = {
        {"Position", 2, "", -1.5f, 1.5f, 0, -0.5f, "50% L"},
        {"Min Position", 2, "", -1.5f, 1.5f, 0, -1.5f, "150% L"},
        {"Max Position", 2, "", -1.5f, 1.5f, 0, 1.0f, "100% R"},
        {"Trans. Pos", 2, "", -1.5f, 1.5f, 0, 0.0f, "C"},
        {"Trans. Min Pos", 2, "", -1.5f, 1.5f, 0, 0.25f, "25% R"},
        {"Trans. Max Pos", 2, "", -1.5f, 1.5f, 0, 0.994f, "99% R"},
        {"Correlation", 2, "", -1.0f, 1.0f, 0, -0.5f, "-0.50"},
    };
    ExpectRows(GetLumetraProOutputParamsInfo(), rows, kLumetraProOutputCount);

    const auto& curves = GetLumetraProCurvesInfo();
    ASSERT_EQ(curves.GetCount(), kLumetraProCurveCount);
    const char* names[] = {"Instant", "Max", "Average", "Zones"};
    for (int i = 0; i < kLumetraProCurveCount; ++i)
    {
        const auto& curve = curves.GetItem(i);
        EXPECT_STREQ(curve.GetName(), names[i]);
        EXPECT_STREQ(curve.GetComment(), "");
        // The same two axes are expected of all the curves: positions from -1.5 to 1.5 across and
        // values from 0 to 1 upwards.
        const SRow x = {"Position", 2, "", -1.5f, 1.5f, 0, -1.0f, "100% L"};
        const SRow y = {"Value", 2, "", 0.0f, 1.0f, 0, 0.5f, "0.50"};
        ExpectRow(curve.GetXInfo(), x);
        ExpectRow(curve.GetYInfo(), y);
        // Without a default function of its own a curve defaults to its y default.
        EXPECT_EQ(curve.GetDefaultFunction().Evaluate(0.3f), 0.0f);
    }

    // Two input channels and no outputs: the analyser takes in a stereo signal and sends no audio
    // on.
    const auto& process = GetLumetraProProcessInfo();
    ASSERT_EQ(process.GetInputsInfo().GetCount(), 2);
    EXPECT_STREQ(process.GetInputsInfo().GetItem(0).GetName(), "Left");
    EXPECT_STREQ(process.GetInputsInfo().GetItem(1).GetName(), "Right");
    EXPECT_STREQ(process.GetInputsInfo().GetItem(1).GetComment(), "");
    EXPECT_EQ(process.GetOutputsInfo().GetCount(), 0);
}

TEST(LumetraProDescription, ProductDescriptionsAndTheAnalysersCopies)
{
    // Two separate descriptions, each with its own name and version, so a mix-up of the two
    // getters shows at once.
    EXPECT_STREQ(GetProductInfo().GetName(), "Velmora's Lumetra Pro");
    EXPECT_STREQ(GetProductInfo().GetVersion(), "1.91");
    EXPECT_STREQ(GetLumetraProProductInfo().GetName(), "Lumetra Pro");
    EXPECT_STREQ(GetLumetraProProductInfo().GetVersion(), "1.0");
    EXPECT_STREQ(GetLumetraProProductInfo().GetComment(), "Stereo Signal Analyzer");

    // The analyser copies the tables into its base, in the same order.
    CLumetraPro analyser;
    // Compares addresses: the analyser must return the shared description object itself, not an
    // equal copy.
    EXPECT_EQ(&analyser.GetProductInfo(), &GetLumetraProProductInfo());
    ASSERT_EQ(analyser.GetInputParamsInfo().GetCount(), kLumetraProInputCount);
    // Each position transform takes three rows in a row, reverse, amount and offset, so adding 1
    // to its first index reaches the amount.
    EXPECT_STREQ(analyser.GetInputParamsInfo().GetItem(kInputPositionTransform + 1).GetName(), "Position Amount ");
    ASSERT_EQ(analyser.GetOutputParamsInfo().GetCount(), kLumetraProOutputCount);
    EXPECT_STREQ(analyser.GetOutputParamsInfo().GetItem(kOutputCorrelation).GetName(), "Correlation");
    ASSERT_EQ(analyser.GetOutputCurvesInfo().GetCount(), kLumetraProCurveCount);
    EXPECT_STREQ(analyser.GetOutputCurvesInfo().GetItem(kCurveZones).GetName(), "Zones");
    // Values, curves and dirty flags are indexed like their descriptions, so their counts must
    // match. Strings, presets and the data sync are absent.
    EXPECT_EQ(analyser.GetOutputParams().GetCount(), kLumetraProOutputCount);
    EXPECT_EQ(analyser.GetOutputCurves().GetCount(), kLumetraProCurveCount);
    EXPECT_EQ(analyser.GetOutputCurvesDirty().GetCount(), kLumetraProCurveCount);
    EXPECT_EQ(analyser.GetOutputStrings().GetCount(), 0);
    EXPECT_EQ(analyser.GetLegacyPresets().GetCount(), 0);
    EXPECT_EQ(analyser.GetOutputDataSync(), nullptr);
}

TEST(CPanningValueToText, ShowsTheSideAndShareOfFullScale)
{
    struct Case
    {
        float fullScale, value;
        const char* text;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The side comes from the sign before rounding, so -0.004 reads "0% L" and not "C". Both zeros
    // and NaN read as the centre. The share is value over full scale: 1 of 2 gives "50% R".
    const Case cases[] = {
        {1.0f, 0.001f, "0% R"}, // off centre, however little
        {1.0f, -0.0f, "C"},
        {1.0f, 0.0f, "C"},
        {1.0f, nan, "C"},
        {1.0f, -0.5f, "50% L"},
        {1.0f, 1.5f, "150% R"},
        {1.0f, -1.0f, "100% L"},
        {1.0f, -0.004f, "0% L"},
        {2.0f, 1.0f, "50% R"},
        {1.0f, std::numeric_limits<float>::infinity(), "inf% R"},
    };
    for (const Case& c : cases)
    {
        const CPanningValueToText formatter(c.fullScale);
        EXPECT_EQ(TextOf(formatter, c.value), c.text) << c.value;
        // The clone belongs to the caller. It must keep the full scale: with 1 in place of 2, the
        // value 1 would read "100% R".
        const std::unique_ptr<IParamValueToText> clone(formatter.Clone());
        EXPECT_EQ(TextOf(*clone, c.value), c.text);
    }

    // Far longer than "-100% L", and whole.
    const std::string huge = TextOf(CPanningValueToText(1.0f), -1.0e30f);
    // A share of 1e30 is about 1e32 percent, which takes 33 digits before the ending. Finding "%
    // L" at the end shows that the text was not cut short.
    EXPECT_GT(huge.size(), 30u);
    EXPECT_EQ(huge.substr(huge.size() - 3), "% L");
}
