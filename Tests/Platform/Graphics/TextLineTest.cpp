// What one line of text hands the text layout: marks in a row, bytes and runs bounded, so that any
// text lays out in bounded work, and a cut line measures and draws the same head.

#include "Platform/Graphics/Context.h"
#include "Platform/Graphics/PixelTestSupport.h"
#include "Platform/Graphics/Recording.h"
#include "Platform/Graphics/TextLine.h"

#include <gtest/gtest.h>

#include <glib.h>

#include <string>
#include <vector>

using namespace Platform::Graphics;

namespace
{
std::string Utf8(gunichar c, std::size_t count = 1)
{
    char bytes[8];
    const int length = g_unichar_to_utf8(c, bytes);
    std::string text;
    for (std::size_t i = 0; i < count; ++i)
        text.append(bytes, static_cast<std::size_t>(length));
    return text;
}

std::string Repeat(const std::string& part, std::size_t count)
{
    std::string text;
    for (std::size_t i = 0; i < count; ++i)
        text += part;
    return text;
}

const std::string kAccent = Utf8(0x0301);
const std::string kAlef = Utf8(0x05D0);
const std::string kEmbedding = Utf8(0x202B);

// Records every text handed to the layout to be measured while it is installed.
class CHandedTexts final : public ITextMeasurer
{
public:
    CHandedTexts() : m_previous(SetTextMeasurer(this)) {}
    ~CHandedTexts() override { SetTextMeasurer(m_previous); }
    CHandedTexts(const CHandedTexts&) = delete;
    CHandedTexts& operator=(const CHandedTexts&) = delete;

    TextMetrics Measure(const char* text, const Font*) override
    {
        texts.emplace_back(text);
        return {};
    }

    std::vector<std::string> texts;

private:
    ITextMeasurer* m_previous;
};

// The text a line of `text` hands the layout when it is measured.
std::string HandedToTheLayout(const std::string& text)
{
    CHandedTexts handed;
    TextLine* line = CreateTextLine(text.c_str(), nullptr, {}, true);
    EXPECT_NE(line, nullptr);
    (void)GetTextLineMetrics(line);
    ReleaseTextLine(line);
    return handed.texts.empty() ? std::string("(nothing)") : handed.texts.back();
}
} // namespace

// Each bound takes the text up to it whole and cuts what passes it between characters; below every
// bound a text is untouched.
TEST(TextLine, WhatALineLaysOutStopsAtItsBounds)
{
    const std::size_t bytes = kMaxTextLineBytes;
    const std::size_t runs = kMaxTextLineRuns;
    const std::string latinHebrew = Repeat("a" + kAlef, runs / 2);
    const std::string hebrewDigits = Repeat(kAlef + "1", runs / 2);
    const struct
    {
        const char* name;
        std::string text;
        std::string laidOut;
    } cases[] = {
        {"30 marks on a letter", "a" + Repeat(kAccent, 30) + "b", "a" + Repeat(kAccent, 30) + "b"},
        {"31 marks: the last left out", "a" + Repeat(kAccent, 31) + "b", "a" + Repeat(kAccent, 30) + "b"},
        {"each cluster on its own", Repeat("a" + Repeat(kAccent, 40), 3), Repeat("a" + Repeat(kAccent, 30), 3)},
        {"marks and joiners count together", "a" + Repeat(kAccent + Utf8(0x200D), 20),
         "a" + Repeat(kAccent + Utf8(0x200D), 15)},
        {"one cluster of 200,000 marks", "a" + Repeat(kAccent, 200000), "a" + Repeat(kAccent, 30)},
        {"the bytes at the bound", std::string(bytes, 'x'), std::string(bytes, 'x')},
        {"one byte past them", std::string(bytes + 1, 'x'), std::string(bytes, 'x')},
        {"a character across the bound", std::string(bytes - 1, 'x') + Utf8(0xE9), std::string(bytes - 1, 'x')},
        {"a character ending at the bound", std::string(bytes - 2, 'x') + Utf8(0xE9),
         std::string(bytes - 2, 'x') + Utf8(0xE9)},
        {"a four-byte character across it", std::string(bytes - 3, 'x') + Utf8(0x1F600), std::string(bytes - 3, 'x')},
        {"directions at the bound of runs", latinHebrew, latinHebrew},
        {"a run past it", latinHebrew + "a" + kAlef, latinHebrew},
        {"100,000 Latin and Hebrew pairs", Repeat("a" + kAlef, 100000), latinHebrew},
        {"digits in right-to-left text", hebrewDigits + kAlef, hebrewDigits},
        {"explicit embeddings", Repeat(kEmbedding, runs + 5), Repeat(kEmbedding, runs)},
        {"tabs", std::string(runs + 5, '\t'), std::string(runs, '\t')},
        {"spaces and punctuation start no run", Repeat("a, b. ", 1000), Repeat("a, b. ", 1000)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Sizes first: a failure does not print hundreds of kilobytes.
        const std::string handed = HandedToTheLayout(c.text);
        EXPECT_EQ(handed.size(), c.laidOut.size());
        EXPECT_TRUE(handed == c.laidOut);
        std::string head;
        EXPECT_EQ(BoundTextLine(c.text, head), c.text != c.laidOut);
        EXPECT_TRUE(head == c.laidOut);
    }
    std::string head;
    EXPECT_TRUE(BoundTextLine("ab\xC3", head)) << "a malformed sequence ends the text";
    EXPECT_EQ(head, "ab");
}

// Whatever a text holds, the layout is handed a bounded text each time it measures or draws it.
TEST(TextLine, AHugeClusterHandsTheLayoutABoundedText)
{
    const std::string cluster = "a" + Repeat(kAccent, 200000);
    CHandedTexts handed;
    TextLine* line = CreateTextLine(cluster.c_str(), nullptr, {}, false);
    (void)GetTextLineMetrics(line);
    (void)GetTextLineMetrics(line);
    ReleaseTextLine(line);
    ASSERT_EQ(handed.texts.size(), 2u);
    for (const std::string& text : handed.texts)
        EXPECT_EQ(text.size(), 1 + 30 * kAccent.size());
}

// A cut line measures its head and draws the same head: the box it measured holds what it draws.
TEST(TextLine, ACutLineMeasuresWhatItDraws)
{
    const std::string text = "Tag " + Repeat("o" + Repeat(kAccent, 45), 4);
    std::string head;
    ASSERT_TRUE(BoundTextLine(text, head));
    TextLine* cut = CreateTextLine(text.c_str(), nullptr, {}, false);
    TextLine* whole = CreateTextLine(head.c_str(), nullptr, {}, false);
    EXPECT_EQ(GetTextLineMetrics(cut).width, GetTextLineMetrics(whole).width);
    EXPECT_GT(GetTextLineMetrics(cut).width, 0.0);

    GraphicsTest::CBitmap bitmap(200, 40, 32);
    std::vector<RecordedDrawing> drawn;
    RecordDrawing(bitmap.Context(), &drawn);
    DrawTextLine(cut, bitmap.Context());
    RecordDrawing(bitmap.Context(), nullptr);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].text, head);
    ReleaseTextLine(cut);
    ReleaseTextLine(whole);
}
