#include "Orvak/CoreUtilities/AbbreviateText.h"

#include <gtest/gtest.h>

#include <climits>

using Orvak::Core::CCharString;
using Orvak::CoreUtilities::AbbreviateText;
using Orvak::CoreUtilities::CAbbreviationTable;

namespace
{
struct SCase
{
    const char* text;
    int n;
    const char* expected;
};

std::string Abbreviate(const char* text, int n, const CAbbreviationTable* table = nullptr)
{
    return AbbreviateText(CCharString(text), n, table).GetString();
}
} // namespace

TEST(AbbreviateText, ShortensNamesByCharacterClass)
{
    const SCase cases[] = {
        {"Peak Reset", 4, "PRst"},
        {"Abs Threshold", 8, "AThrshld"},
        {"Gain (dB)", 4, "G(B)"},
        {"Balloon", 5, "Balln"},
        {"Stereo Image Analyzer", 21, "Stereo Image Analyzer"},
        {"Stereo Image Analyzer", 19, "StereoImageAnalyzer"},
        {"Stereo Image Analyzer", 8, "SIgAnlzr"},
        // Fits already: unchanged, spaces included.
        {"Peak Reset", 10, "Peak Reset"},
        {"Peak Reset", 40, "Peak Reset"},
        {"", 0, ""},
        // One character too long: only the rightmost space goes.
        {"Left Mid Right", 13, "Left MidRight"},
        {"Left Mid Right", 12, "LeftMidRight"},
        // Adjacent and trailing spaces are spaces like any other.
        {"a  b ", 3, "a b"},
        // Punctuation goes first, wherever it stands, the word's first character included.
        {"-Gain-", 4, "Gain"},
        {"L/R Mix", 5, "LRMix"},
        // Doubled characters shrink towards the first of their run.
        {"BBBCC", 3, "BBC"},
        {"BBBCC", 2, "BC"},
        // Upper-case letters, digits and brackets survive every pass; only the cut removes them.
        {"ABC 123 (X)", 7, "ABC123("},
        // The cut leaves exactly n characters; with 0 nothing is left.
        {"Peak", 0, ""},
        {"QWERTY", 3, "QWE"},
        {"Peak", -5, ""},
        {"Peak", INT_MIN, ""},
        // Bytes above 127 belong to no class.
        {"\xC3\xA9t\xC3\xA9", 4, "\xC3\xA9\xC3\xA9"},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(Abbreviate(c.text, c.n), c.expected) << '"' << c.text << "\" to " << c.n;
}

TEST(AbbreviateText, ResultNeverExceedsTheLimit)
{
    const char* texts[] = {"Stereo Image Analyzer", "Gain (dB)", "a  b  c  d", "((()))", "x", "Mid/Side Width 100%"};
    for (const char* text : texts)
    {
        for (int n = 0; n <= 24; ++n)
        {
            const std::string result = Abbreviate(text, n);
            EXPECT_LE(static_cast<int>(result.size()), n) << '"' << text << "\" to " << n;
        }
    }
}

TEST(AbbreviateText, AppliesTheTableBeforeDroppingCharacters)
{
    CAbbreviationTable table;
    table[CCharString("Threshold")] = CCharString("Thr");
    table[CCharString("Frequency")] = CCharString("Freq");

    // "Frequency" is enough on its own: the remaining spaces go as needed, nothing is dropped.
    EXPECT_EQ(Abbreviate("Low Frequency", 10, &table), "Low Freq");
    EXPECT_EQ(Abbreviate("Low Frequency", 7, &table), "LowFreq");
    // Every occurrence shortens the text, and the limit is measured on what is left.
    EXPECT_EQ(Abbreviate("Threshold Threshold", 7, &table), "Thr Thr");
    // Once the text fits, the spaces that need not go stay.
    EXPECT_EQ(Abbreviate("Abs Threshold", 8, &table), "Abs Thr");
    // Entries that do not occur shorten nothing: the passes still bring the text down.
    EXPECT_EQ(Abbreviate("Stereo Image Analyzer", 8, &table), "SIgAnlzr");
    // A replacement that does not fit is shortened further.
    EXPECT_EQ(Abbreviate("Threshold", 2, &table), "Tr");
}
