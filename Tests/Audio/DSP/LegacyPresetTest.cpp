/*
 * Checks that presets and the bank holding them copy what they are given instead of pointing at
 * it, and that odd counts or null arrays give empty results. A static array of three presets feeds
 * the bank, which is then read back through the ILegacyPreset interface. The presets include one
 * without a comment and one without texts or values, so null texts take the same path as ordinary
 * ones.
 */
#include "Orvak/Audio/DSP/CLegacyPreset.h"

#include <gtest/gtest.h>

#include <string>

using namespace Orvak::Audio::DSP;

namespace
{
const float kWide[3] = {0.5f, 1.0f, 0.25f};
const float kMarks[3] = {1.0f, 0.0f, 1.0f};

// How a filter keeps its presets: a static array that its bank copies once.
const CLegacyPreset kPresets[] = {
    CLegacyPreset(ILegacyPreset::kPlain, "Wide", "Wide image", 3, kWide),
    CLegacyPreset(ILegacyPreset::kRandom, "Surprise", nullptr, 3, kMarks),
    CLegacyPreset(ILegacyPreset::kPlain, nullptr, nullptr, 0, nullptr),
};
} // namespace

TEST(CLegacyPresets, EmptyBankForNoPresets)
{
    struct Case
    {
        int count;
        const CLegacyPreset* presets;
    };
    // A positive count with a null array and a negative count with a real array must both end as
    // an empty bank.
    const Case cases[] = {{0, nullptr}, {0, kPresets}, {3, nullptr}, {-1, kPresets}};
    for (const Case& c : cases)
    {
        const CLegacyPresets bank(c.count, c.presets);
        EXPECT_EQ(bank.GetCount(), 0);
        EXPECT_EQ(bank.GetPlainCount(), 0);
        EXPECT_EQ(bank.GetPreset(0), nullptr);
    }
}

TEST(CLegacyPresets, HoldsCopiesAndCountsPlainPresets)
{
    const CLegacyPresets bank(3, kPresets);
    ASSERT_EQ(bank.GetCount(), 3);
    // The unnamed third preset has the plain type too, so only the random one is left out.
    EXPECT_EQ(bank.GetPlainCount(), 2);

    const ILegacyPreset* wide = bank.GetPreset(0);
    ASSERT_NE(wide, nullptr);
    // Different addresses show a deep copy down to the name's characters; comparing the text alone
    // would also pass for a shared pointer.
    EXPECT_NE(wide, &kPresets[0]);
    EXPECT_NE(wide->GetName(), kPresets[0].GetName());
    EXPECT_STREQ(wide->GetName(), "Wide");
    EXPECT_STREQ(wide->GetComment(), "Wide image");
    EXPECT_EQ(wide->GetType(), ILegacyPreset::kPlain);
    EXPECT_EQ(wide->GetValues().GetCount(), 3);
    EXPECT_EQ(wide->GetValues().GetValue(2), 0.25f);

    const ILegacyPreset* surprise = bank.GetPreset(1);
    EXPECT_EQ(surprise->GetType(), ILegacyPreset::kRandom);
    EXPECT_EQ(surprise->GetComment(), nullptr);

    EXPECT_EQ(bank.GetPreset(2)->GetName(), nullptr);
    // One past the last preset and one below the first.
    for (int index : {3, -1})
        EXPECT_EQ(bank.GetPreset(index), nullptr) << index;
}

TEST(CLegacyPreset, CopyKeepsNullTextsAndOwnsItsValues)
{
    float values[2] = {1.0f, 2.0f};
    CLegacyPreset original(ILegacyPreset::kPlain, nullptr, nullptr, 2, values);
    values[0] = 9.0f;
    EXPECT_EQ(original.GetValues().GetValue(0), 1.0f) << "the preset keeps its own values";

    const CLegacyPreset copy(original);
    EXPECT_EQ(copy.GetName(), nullptr);
    EXPECT_EQ(copy.GetComment(), nullptr);
    EXPECT_NE(&copy.GetValues(), &original.GetValues());
    EXPECT_EQ(copy.GetValues().GetValue(1), 2.0f);
}

TEST(CLegacyPreset, ShortValueListsReadZeroBeyondTheirEnd)
{
    // A preset written for a filter with fewer parameters, read for one with more.
    const ILegacyPreset& empty = kPresets[2];
    EXPECT_EQ(empty.GetValues().GetCount(), 0);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(empty.GetValues().GetValue(i), 0.0f);

    // The negative count wins over the valid array behind it and reads as no values.
    const CLegacyPreset negative(ILegacyPreset::kPlain, "Odd", nullptr, -5, kWide);
    EXPECT_EQ(negative.GetValues().GetCount(), 0);
    EXPECT_EQ(negative.GetValues().GetValue(0), 0.0f);
    EXPECT_EQ(kPresets[0].GetValues().GetValue(3), 0.0f);
}
