// A text laid out in lines: where its lines break, what is measured to find out, and what is left out.

#include "Graphics/SurfaceTestSupport.h"
#include "Orvak/Graphics/CTextFormat.h"
#include "Orvak/Graphics/TextLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using Orvak::Core::C2DSize;
using namespace Orvak::Graphics;

namespace
{
constexpr CTextFormat kWordBreak(CTextFormat::kWordBreak, 0, 0);

// What the tests' character measurer gives a line (see OrvakTest::CCharacterMeasurer).
TextLineMeasurer ByCharacters(OrvakTest::CCharacterMeasurer& measurer)
{
    return [&measurer](const char* text) {
        const Platform::Graphics::TextMetrics metrics = measurer.Measure(text, nullptr);
        return STextLineMeasure{C2DSize(static_cast<int>(std::ceil(metrics.width)),
                                        static_cast<int>(std::ceil(metrics.ascent + metrics.descent))),
                                metrics.width};
    };
}

std::vector<std::string> Texts(const std::vector<SLaidOutLine>& lines)
{
    std::vector<std::string> texts;
    for (const SLaidOutLine& line : lines)
        texts.push_back(line.text);
    return texts;
}
} // namespace

// Words are measured once and a line's width is estimated from them; where kerning makes a line
// narrower or wider than its words and spaces apart, the line still breaks exactly where its own
// measure passes the width, as it does one word at a time.
TEST(TextLayout, ALineBreaksWhereItsOwnMeasurePassesTheWidth)
{
    const std::string texts[] = {
        "aaaa bbbb cccc dddd",
        "a bb ccc dddd eeeee ffffff ggggggg hhhhhhhh i jj kkk llll",
        "a bbbbbbbbbbbbbbbbbbbbbbbbbbbbbb c dd",
        "  leading and  doubled spaces ",
        "x y z x y z x y z x y z x y z x y z x y z x y z x y z x y z",
        "single",
    };
    for (const double kerning : {-4.0, -1.5, 0.0, 2.0, 7.0})
        for (const std::string& text : texts)
            for (const int width : {1, 25, 40, 89, 90, 91, 150, 333, 10000})
            {
                SCOPED_TRACE(text + " at " + std::to_string(width) + ", kerning " + std::to_string(kerning));
                OrvakTest::CCharacterMeasurer measurer;
                measurer.SetSpaceKerning(kerning);
                const TextLineMeasurer measure = ByCharacters(measurer);
                std::vector<SLaidOutLine> lines;
                ASSERT_EQ(LayOutTextLines(text.c_str(), kWordBreak, width, measure, lines), ETextLayout::kWhole);
                EXPECT_EQ(Texts(lines), OrvakTest::BreakWordByWord(text, width, [&measure](const std::string& line) {
                              return measure(line.c_str()).box.width;
                          }));
                for (const SLaidOutLine& line : lines)
                    EXPECT_EQ(line.size, line.text.empty() ? C2DSize(0, 12) : measure(line.text.c_str()).box)
                        << line.text;
            }
}

// Each word is measured once, and each line once or twice, however many words it holds: a text of
// four times the words costs about four times the text measured, on lines of a few words as on one
// line of them all.
TEST(TextLayout, WhatIsMeasuredGrowsWithTheWordsNotWithTheirSquare)
{
    const auto bytesMeasuredFor = [](int words, int width) {
        std::string text;
        for (int i = 0; i < words; ++i)
            text += (i == 0 ? "" : " ") + std::to_string(1000 + i);
        OrvakTest::CCharacterMeasurer measurer;
        std::vector<SLaidOutLine> lines;
        EXPECT_EQ(LayOutTextLines(text.c_str(), kWordBreak, width, ByCharacters(measurer), lines), ETextLayout::kWhole);
        EXPECT_LE(measurer.GetMeasuredBytes(), 4 * static_cast<long>(text.size())) << words << " words at " << width;
        return measurer.GetMeasuredBytes();
    };
    for (const int width : {200, 2000, 1000000})
    {
        const long few = bytesMeasuredFor(100, width);
        const long many = bytesMeasuredFor(400, width);
        EXPECT_LE(many, 5 * few) << width;
    }
}

// Lines that no editor could show, past kMaxTextLinesExtent pixels of lines before them or past
// kMaxTextLines, are left out unmeasured, and so are the words and paragraphs they would hold.
TEST(TextLayout, LinesNoEditorCouldShowAreLeftOutUnmeasured)
{
    struct SCase
    {
        std::string text;
        CTextFormat format;
        int width;
        int lineHeight;
        std::size_t lines;
        ETextLayout result;
    };
    const auto repeated = [](const std::string& part, int times) {
        std::string text;
        for (int i = 0; i < times; ++i)
            text += part;
        return text;
    };
    const CTextFormat multiLine(0, 0, 0);
    // 2,730 lines of 12 pixels hold 32,760: one more starts within what an editor shows, and is kept.
    const SCase cases[] = {
        {repeated("a\n", 2730), multiLine, 0, 12, 2731, ETextLayout::kWhole},
        {repeated("a\n", 2731), multiLine, 0, 12, 2731, ETextLayout::kLinesLeftOut},
        {repeated("a\n", 100000), multiLine, 0, 12, 2731, ETextLayout::kLinesLeftOut},
        {repeated("aa ", 2730) + "b", kWordBreak, 25, 12, 2731, ETextLayout::kWhole},
        {repeated("aa ", 100000), kWordBreak, 25, 12, 2731, ETextLayout::kLinesLeftOut},
        {repeated("\n", 100000), multiLine, 0, 1, static_cast<std::size_t>(kMaxTextLines), ETextLayout::kLinesLeftOut},
        {repeated("\n", 100000), multiLine, 0, 0, static_cast<std::size_t>(kMaxTextLines), ETextLayout::kLinesLeftOut},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.text.substr(0, 6) + " of " + std::to_string(c.text.size()) + " bytes, lines " +
                     std::to_string(c.lineHeight) + " high");
        long measured = 0;
        const TextLineMeasurer measure = [&c, &measured](const char* text) {
            ++measured;
            const double width = 10.0 * static_cast<double>(std::string(text).size());
            return STextLineMeasure{C2DSize(static_cast<int>(width), c.lineHeight), width};
        };
        std::vector<SLaidOutLine> lines;
        EXPECT_EQ(LayOutTextLines(c.text.c_str(), c.format, c.width, measure, lines), c.result);
        EXPECT_EQ(lines.size(), c.lines);
        EXPECT_LE(measured, static_cast<long>(3 * c.lines + 3)) << "lines and words measured";
    }
}

// A text that cannot be measured lays out nothing of use: the caller measures and draws nothing.
TEST(TextLayout, ALineThatCannotBeMeasuredFailsTheLayout)
{
    const TextLineMeasurer measure = [](const char* text) {
        const std::string line(text);
        if (line.find('!') != std::string::npos)
            return STextLineMeasure{};
        return STextLineMeasure{C2DSize(10 * static_cast<int>(line.size()), 12), 10.0 * line.size()};
    };
    for (const CTextFormat& format : {kWordBreak, CTextFormat(0, 0, 0)})
    {
        std::vector<SLaidOutLine> lines;
        EXPECT_EQ(LayOutTextLines("aa bb\ncc ! dd", format, 30, measure, lines), ETextLayout::kUnmeasurable);
        lines.clear();
        EXPECT_EQ(LayOutTextLines("aa bb\ncc dd", format, 30, measure, lines), ETextLayout::kWhole);
    }
}
