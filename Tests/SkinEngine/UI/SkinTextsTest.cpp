/*
 * Builds skins with fixed texts, texts bound to a string or a parameter, and editable ones, then
 * checks their format, style, size, drawn pixels and response to the mouse. Tests load markup,
 * often with the shared model, fetch widgets by name and change the model's objects to see the
 * widgets follow. Another group counts work instead of results: text measures, measured bytes, or
 * observers and views walked. Those tests compare counter readings taken before and after, since
 * the counters keep running from one load to the next.
 */
#include "Graphics/SurfaceTestSupport.h"
#include "SkinEngine/UI/SkinDisplayTestSupport.h"

#include "Orvak/Containers/IIterator.h"
#include "Orvak/DataModel/GUIWidgets/CGUIParamTextControl.h"
#include "Orvak/DataModel/GUIWidgets/CGUIParamTextWidget.h"
#include "Orvak/DataModel/GUIWidgets/CGUIStringEditableViewer.h"
#include "Orvak/DataModel/GUIWidgets/CGUIStringViewer.h"
#include "Orvak/GUI/LightWidgets/CTextLightWidget.h"
#include "Orvak/Graphics/CTextDrawer.h"
#include "Orvak/SkinEngine/Model/FindDictionaryObject.h"
#include "Platform/AppKit/Driver.h"
#include "Platform/Foundation/Array.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Support/PngFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

using Orvak::Core::C2DSize;
using Orvak::Graphics::CRGBColor;
using Orvak::Graphics::CTextFormat;
using Orvak::GUI::LightWidgets::CTextLightWidget;
using namespace Orvak::DataModel::GUIWidgets;

namespace
{
using SkinTexts = OrvakTest::SkinDisplayTest;

// Counts all descendants but not the widget itself: two children, one of which has a child of its
// own, give 3. The caller owns the iterator it gets, so it is held in a unique_ptr.
int ViewsUnder(Orvak::GUI::IWidget& widget)
{
    int count = 0;
    const std::unique_ptr<Orvak::Containers::IIterator<Orvak::GUI::IWidget>> it(widget.GetChildrenIterator());
    for (it->MoveToFirst(); !it->IsAtEnd(); it->MoveToNext())
        count += 1 + ViewsUnder(it->GetItem());
    return count;
}

constexpr const char* kTextModel =
    R"(<PARAM id="p" max="100"/><PERSISTENT_PARAMS param_ids="p"/><STRING id="s" value="abc"/>)";

// Needs a window with a loaded skin whose model holds a STRING of this id, because the result is
// handed back as a reference.
Orvak::SkinEngine::CStringObject& StringOf(Orvak::SkinEngine::CGUISkinWindow& window, const char* id)
{
    auto* string = Orvak::SkinEngine::FindDictionaryObject<Orvak::SkinEngine::CStringObject>(
        window.GetSkinData().GetModel().GetObjects(), id, false);
    EXPECT_NE(string, nullptr) << id;
    return *string;
}

TEST_F(SkinTexts, TextFormatFollowsOnlyTheExactWords)
{
    struct SCase
    {
        const char* attributes;
        CTextFormat format;
    };
    constexpr int32_t kLine = CTextFormat::kSingleLine;
    // In the expected formats 0 stands for left or top, 1 for the centred default and 2 for right
    // or bottom. An unknown word or a capital letter leaves the default, and multiline="true"
    // takes the single-line flag away, while word_break adds its flag and keeps the single-line
    // one.
    const SCase cases[] = {
        {"", {kLine, 1, 1}},
        {R"(text_h_align="left" text_v_align="top")", {kLine, 0, 0}},
        {R"(text_h_align="right" text_v_align="bottom")", {kLine, 2, 2}},
        {R"(text_h_align="centre")", {kLine, 1, 1}},
        {R"(text_h_align="middle")", {kLine, 1, 1}},
        {R"(text_h_align="Left" text_v_align="Top")", {kLine, 1, 1}},
        {R"(multiline="true")", {0, 1, 1}},
        {R"(multiline="yes")", {kLine, 1, 1}},
        // Word break only where there is a width to break at.
        {R"(word_break="true")", {kLine, 1, 1}},
        {R"(word_break="true" width="100")", {kLine | CTextFormat::kWordBreak, 1, 1}},
        {R"(word_break="True" width="100")", {kLine, 1, 1}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.attributes);
        ASSERT_TRUE(Load(std::string(R"(<TEXT name="t" value="x" )") + c.attributes + "/>")) << m_report;
        EXPECT_EQ(Named<CTextLightWidget>("t").GetTextDrawer().GetTextFormat(), c.format);
    }
}

TEST_F(SkinTexts, TextTakesTheStyleAndATransparentBackground)
{
    ASSERT_TRUE(Load(R"(<COLUMN text_color="#102030" font_size="17"><TEXT name="t" value="x"/>
                        <PARAM_TEXT name="p" text_color="#0000FF"/></COLUMN>)",
                     kTextModel))
        << m_report;
    Orvak::Graphics::CTextDrawer& drawer = Named<CTextLightWidget>("t").GetTextDrawer();
    EXPECT_EQ(drawer.GetTextColor(), CRGBColor(0x10, 0x20, 0x30));
    EXPECT_TRUE(drawer.IsTransparent());
    // The element's own text_color wins over the one of the COLUMN around it.
    EXPECT_EQ(Named<CGUIParamTextWidget>("p").GetTextDrawer().GetTextColor(), CRGBColor(0, 0, 0xFF));
}

// The items of a COLLECTION or FOREACH are built in the style that stands where the element does: the
// enclosing elements' font and text colour, then whatever the item's own elements say.
// Closing moves every bound text to a placeholder on its way out; measuring the placeholder's text
// would cost a text layout each, and at the process's exit the text library may already be gone.
TEST_F(SkinTexts, ClosingTheSkinMeasuresNoText)
{
    // The stub answers with a width of 30 and a line height of 9 + 3 = 12 whatever the text, and
    // counts the measures. It stands before Load so that building the texts already uses it.
    OrvakTest::CStubTextMetrics metrics(30.0, 9.0, 3.0);
    ASSERT_TRUE(Load(R"(<ROW><TEXT name="t" string_id="s"/><TEXT name="fixed" string_id="s" width="40" height="20"/>
                         <PARAM_TEXT name="free" param_id="p" value_format=".0" content="{value} Hz"/>
                         <COLLECTION id="list" count="2"><PARAM_TEXT param_id="p" content="{value}"/></COLLECTION>
                         <PARAM_TEXT_CONTROL param_id="p"/></ROW>)",
                     kTextModel))
        << m_report;
    Show();
    // Changing the string and the parameter first proves that the counter moves. Otherwise equal
    // counts around the close would say nothing.
    const int beforeChange = metrics.GetMeasureCount();
    StringOf(*m_window, "s").SetValue("a text much longer than its placeholder");
    Param("p").SetValue(57.0f);
    ASSERT_GT(metrics.GetMeasureCount(), beforeChange) << "a changed text is measured, and counted";

    const int beforeClose = metrics.GetMeasureCount();
    // Only the system window goes away here; the same m_window object takes the next skin below.
    m_window->DestroySystemObject();
    EXPECT_EQ(metrics.GetMeasureCount(), beforeClose);

    // The next skin in the same window sizes its texts again.
    ASSERT_TRUE(Load(R"(<TEXT name="t" string_id="s"/>)", kTextModel)) << m_report;
    const int beforeNext = metrics.GetMeasureCount();
    // The new width of 70 tells a fresh measure apart from the earlier 30, so the size checked at
    // the end cannot be an old one.
    metrics.SetWidth(70.0);
    StringOf(*m_window, "s").SetValue("abcdefgh");
    EXPECT_GT(metrics.GetMeasureCount(), beforeNext);
    EXPECT_EQ(Named<CGUIStringViewer>("t").GetTextDrawer().GetSize(), C2DSize(70, 12));
}

// A skin of many texts costs what measuring each a few times costs: a guard against a text being
// measured again for every setter, or for every sibling.
TEST_F(SkinTexts, BuildingTextsMeasuresEachAFewTimes)
{
    OrvakTest::CStubTextMetrics metrics(30.0, 9.0, 3.0);
    ASSERT_TRUE(Load(R"(<TEXT value="x"/>)", kTextModel)) << m_report;
    // The reading after a skin of one text is the baseline, subtracted below so that only the
    // second skin's measures count.
    const int one = metrics.GetMeasureCount();
    ASSERT_TRUE(Load(R"(<REPEAT count="100"><TEXT value="x" width="10" height="10"/><TEXT value="y"/></REPEAT>)",
                     kTextModel))
        << m_report;
    const int texts = metrics.GetMeasureCount() - one;
    EXPECT_GT(texts, 0);
    // The REPEAT holds two texts, one with a given size and one without, so 100 rounds make 200
    // texts and the limit is 800 measures.
    EXPECT_LE(texts, 200 * 4) << "measures for 200 texts";
}

// With light_mode="false" every text is a native view, heard for its frame and placed above the one
// before: opening and closing four times as many walks about four times as many observers and
// sibling views, not sixteen.
TEST_F(SkinTexts, NativeTextsOpenAndCloseInProportionToTheirNumber)
{
    // Returns the work of opening a skin with this many texts and closing it again. Loading the
    // empty skin at the end forces the close, so its walks are included. The counters are summed
    // and only their growth is returned, which keeps earlier loads out.
    const auto workFor = [this](int count) {
        std::string skin = R"(<SKIN light_mode="false" width="400" height="300">)";
        for (int i = 0; i < count; ++i)
            skin += R"(<TEXT value="x" width="10" height="10"/>)";
        skin += "</SKIN>";
        const auto work = [] {
            return Platform::Foundation::ObservationsWalked() + Platform::Foundation::ArrayItemsSearched();
        };
        const std::uint64_t before = work();
        EXPECT_TRUE(LoadSkin(skin)) << count;
        // Confirms that each text really became a view of its own; with light texts the count
        // would be lower and the work measured would mean little.
        EXPECT_EQ(ViewsUnder(*m_window), count);
        EXPECT_TRUE(LoadSkin(R"(<SKIN light_mode="false" width="40" height="30"/>)"));
        return work() - before;
    };
    const std::uint64_t small = workFor(100);
    const std::uint64_t large = workFor(400);
    EXPECT_GT(small, 0u);
    // Linear work gives a factor near 4 and quadratic work one near 16, so 6 leaves some room for
    // uneven costs and still catches the second.
    EXPECT_LE(large, 6 * small) << "four times the texts: " << large << " against " << small;
}

TEST_F(SkinTexts, CollectionItemsTakeTheStyleWhereTheCollectionStands)
{
    // FOREACH needs a collection to walk, so this one is put in front of the styled elements. Its
    // single entry lies outside the COLUMN and carries no style.
    const std::string source = R"(<COLLECTION id="source" count="1"><IMAGE name="unstyled"/></COLLECTION>)";
    for (const char* items : {R"(<COLLECTION id="list" count="2">)", R"(<FOREACH collection_id="source">)"})
    {
        SCOPED_TRACE(items);
        const std::string close = std::strstr(items, "FOREACH") != nullptr ? "</FOREACH>" : "</COLLECTION>";
        ASSERT_TRUE(Load(source + R"(<COLUMN text_color="#FF0000" font_size="9"><ROW text_color="#0000FF" font_size="20">)" +
                         items + R"(<TEXT name="item" value="x"/><TEXT name="own" value="x" text_color="#00FF00"/>)" +
                         close + R"(</ROW><TEXT name="after" value="x"/></COLUMN>)"))
            << m_report;
        // The item names no style itself, so it must show the ROW's blue and 20, the nearest
        // enclosing values, and not the COLUMN's red and 9.
        const Orvak::Graphics::CTextDrawer& item = Named<CTextLightWidget>("item").GetTextDrawer();
        EXPECT_EQ(item.GetTextColor(), CRGBColor(0, 0, 0xFF));
        EXPECT_EQ(item.GetFont().GetHeight(), 20);
        // Only the colour is overridden by the item; the font height still comes from the ROW.
        const Orvak::Graphics::CTextDrawer& own = Named<CTextLightWidget>("own").GetTextDrawer();
        EXPECT_EQ(own.GetTextColor(), CRGBColor(0, 0xFF, 0));
        EXPECT_EQ(own.GetFont().GetHeight(), 20);
        const Orvak::Graphics::CTextDrawer& after = Named<CTextLightWidget>("after").GetTextDrawer();
        EXPECT_EQ(after.GetTextColor(), CRGBColor(0xFF, 0, 0)) << "the ROW's style ends at its close";
        EXPECT_EQ(after.GetFont().GetHeight(), 9);
    }
}

// A text of several lines, by its line breaks or broken between words at its width, shows each line
// below the one before, inside the text's own box.
TEST_F(SkinTexts, TextsOfSeveralLinesShowEachLineInsideTheirBox)
{
    // Without anti-aliasing the glyph pixels keep the exact text colour, so they can be found by
    // equality. The different colours tell the two texts apart in one picture.
    ASSERT_TRUE(Load(R"(<COLUMN font_quality="no_anti_alias" spacing="10">
                          <TEXT name="lines" value="First&#10;second" multiline="true" text_color="#FF0000"/>
                          <TEXT name="words" value="aaaa bbbb" word_break="true" width="60" text_color="#0000FF"/>
                        </COLUMN>)"))
        << m_report;
    Show();
    const OrvakTest::SRgbaPicture picture = OrvakTest::DecodePng(Platform::AppKit::Driver::SnapshotPng(m_hostWindow));
    for (const auto& [name, rgb] : {std::pair<const char*, uint32_t>{"lines", 0xFF0000}, {"words", 0x0000FF}})
    {
        SCOPED_TRACE(name);
        const Orvak::Core::C2DPoint corner = Named(name).GetWindowPosition();
        const C2DSize size = Named(name).GetSize();
        EXPECT_EQ(size.height, 24) << "two lines measured";
        int runs = 0;
        bool inRun = false;
        // Counts groups of neighbouring rows that hold the text's colour. Rows empty, hit, hit,
        // empty, hit give 2 runs, because a run is counted only where a hit follows a row without
        // one. The words have no letters that reach below the baseline, which leaves empty rows
        // between the two lines.
        for (int y = 0; y < picture.height; ++y)
        {
            bool any = false;
            for (int x = 0; x < picture.width; ++x)
            {
                if ((picture.At(x, y) & 0xFFFFFFu) != rgb)
                    continue;
                any = true;
                EXPECT_TRUE(x >= corner.x && x < corner.x + size.width && y >= corner.y &&
                            y < corner.y + size.height)
                    << x << ", " << y;
            }
            runs += any && !inRun ? 1 : 0;
            inRun = any;
        }
        EXPECT_EQ(runs, 2) << "a run of rows for each line";
    }
}

// A text broken between words at its width costs what its words and lines cost to measure as it is
// built and drawn: four times the words, about four times the text measured, not sixteen.
TEST_F(SkinTexts, AWrappedTextIsBuiltAndDrawnInProportionToItsWords)
{
    const auto bytesMeasuredFor = [this](int words) {
        std::string value;
        // Starting at 1000 keeps every word at four digits for both sizes used, up to 1639, so the
        // words are equally wide and wrap alike.
        for (int i = 0; i < words; ++i)
            value += (i == 0 ? "" : " ") + std::to_string(1000 + i);
        const long before = m_measurer.GetMeasuredBytes();
        EXPECT_TRUE(Load(R"(<TEXT name="t" value=")" + value + R"(" width="200" multiline="true" word_break="true"/>)"))
            << m_report;
        Show();
        // At 10 pixels a character, four words and three spaces take 190 of the 200 pixels, and a
        // fifth word would need 240. So 160 words give 40 lines, 480 pixels high. The word count
        // has to be a multiple of four for this sum to hold.
        EXPECT_EQ(Named("t").GetSize(), C2DSize(200, words / 4 * 12)) << "four words a line";
        return m_measurer.GetMeasuredBytes() - before;
    };
    const long few = bytesMeasuredFor(160);
    const long many = bytesMeasuredFor(640);
    EXPECT_GT(few, 0);
    // Four times the words may cost at most five times the bytes; measuring the whole rest of the
    // text again for each line would come out near sixteen.
    EXPECT_LE(many, 5 * few) << many << " bytes against " << few;
}

// A skin's own text whose lines pass what an editor can show is laid out up to there, and the report
// says so, naming its element; a text within it, or the model's (which changes at run time), is no
// warning.
TEST_F(SkinTexts, ASkinsOwnTextWithLinesNoEditorShowsIsNamedInAWarning)
{
    const auto repeated = [](const char* part, int times) {
        std::string text;
        for (int i = 0; i < times; ++i)
            text += part;
        return text;
    };
    const std::string warning =
        "TEXT: the text is cut to its first lines: an editor shows at most 32767 pixels of them.";
    // Lines of 12 pixels: 2,731 of them reach past 32,767.
    const struct
    {
        std::string text;
        std::string model;
        int height;
        bool warned;
    } cases[] = {
        {R"(<TEXT name="t" multiline="true" value=")" + repeated("a&#10;", 4000) + R"("/>)", "", 2731 * 12, true},
        {R"(<TEXT name="t" multiline="true" value=")" + repeated("a&#10;", 2730) + R"(a"/>)", "", 2731 * 12, false},
        {R"(<TEXT name="t" word_break="true" width="40" value=")" + repeated("aa ", 4000) + R"("/>)", "", 2731 * 12,
         true},
        {R"(<TEXT name="t" word_break="true" width="40" height="50" value=")" + repeated("aa ", 4000) + R"("/>)", "",
         50, true},
        {R"(<TEXT name="t" string_id="long" multiline="true"/>)",
         R"(<STRING id="long" default=")" + repeated("a&#10;", 4000) + R"("/>)", 2731 * 12, false},
    };
    // The second text has 2,730 breaks and a last "a", which is exactly 2,731 lines, so nothing is
    // cut and no warning comes, though its height equals that of the first. In the wrapped cases
    // "aa aa" would need 50 of the 40 pixels, so each word gets its own line. A given height of 50
    // sets the size but does not stop the warning.
    for (const auto& c : cases)
    {
        // The texts run to thousands of characters, so the trace shows only the start, which holds
        // the attributes.
        SCOPED_TRACE(c.text.substr(0, 60));
        m_report.clear();
        ASSERT_TRUE(Load(c.text, c.model)) << m_report;
        // A text with its own value is a CTextLightWidget, one bound by string_id a
        // CGUIStringViewer, and Named has to be asked for the right type.
        if (c.model.empty())
            EXPECT_EQ(Named<CTextLightWidget>("t").GetTextDrawer().GetSize().height, c.height);
        else
            EXPECT_EQ(Named<CGUIStringViewer>("t").GetTextDrawer().GetTextSize(0, nullptr).height, c.height);
        EXPECT_EQ(m_report.find(warning) != std::string::npos, c.warned) << m_report;
        // The first and the last match are the same place only if the warning occurs once; when it
        // is absent both are npos.
        EXPECT_EQ(m_report.find(warning), m_report.rfind(warning)) << "said once";
    }
}

TEST_F(SkinTexts, TextIsSizedByItsMeasureUnlessGivenASize)
{
    // 10 pixels a character, lines of 12.
    const std::string word = R"(value="aaaa bbbb cccc dddd")";
    struct SCase
    {
        std::string attributes;
        C2DSize size;
    };
    // The word is 19 characters, so 190 pixels on one line. At a width of 100, "aaaa bbbb" takes
    // 90 and a third word would need 140, which gives two lines, 24 high. An empty text still has
    // the height of one line, and -1 counts as no size given.
    const SCase cases[] = {
        {"", {0, 12}},
        {word, {190, 12}},
        {word + R"( word_break="true")", {190, 12}},
        // Broken between words at the width: "aaaa bbbb" and "cccc dddd".
        {word + R"( word_break="true" width="100")", {100, 24}},
        {word + R"( width="100" height="40")", {100, 40}},
        {word + R"( width="-1" height="-1")", {190, 12}},
        {word + R"( height="30")", {190, 30}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.attributes);
        ASSERT_TRUE(Load(R"(<ROW><TEXT name="t" )" + c.attributes + "/></ROW>")) << m_report;
        EXPECT_EQ(Named("t").GetSize(), c.size);
    }
}

TEST_F(SkinTexts, TextKeepsItsBuildSizeInTheLayoutWhileParamTextFollowsItsValue)
{
    ASSERT_TRUE(Load(R"(<ROW><TEXT name="t" string_id="s"/><TEXT name="a" value="x"/>
                         <PARAM_TEXT name="free" param_id="p" value_format=".0" content="{value}"/><TEXT name="b" value="x"/>
                         <PARAM_TEXT name="fixed" param_id="p" value_format=".0" content="{value}" width="50"/>
                         <TEXT name="c" value="x"/></ROW>)",
                     kTextModel))
        << m_report;
    Param("p").SetValue(5.0f);
    Relayout();
    // A cell's width is read as the distance from its left edge to that of the next element in the
    // ROW, which is why a plain text follows each one under test.
    const auto x = [this](const char* name) { return Named(name).GetWindowPosition().x; };
    EXPECT_EQ(x("b") - x("free"), 10);
    EXPECT_EQ(x("c") - x("fixed"), 50);
    const int textWidth = x("a") - x("t");

    // The text's drawer follows its string while its cell keeps the build size.
    StringOf(*m_window, "s").SetValue("abcdefgh");
    EXPECT_EQ(Named<CGUIStringViewer>("t").GetTextDrawer().GetSize(), C2DSize(80, 12));
    EXPECT_EQ(x("a") - x("t"), textWidth);

    // The parameter text without a width moves its neighbours at once; the one with a width stays.
    Param("p").SetValue(100.0f);
    EXPECT_EQ(Named<CGUIParamTextWidget>("free").GetTextDrawer().GetSize(), C2DSize(30, 12));
    EXPECT_STREQ(Named<CGUIParamTextWidget>("free").GetViewer().GetValue(), "100");
    EXPECT_EQ(x("b") - x("free"), 30);
    // A full layout must arrive at the same places as the immediate move did, and must not let the
    // string's new size into its cell.
    Relayout();
    EXPECT_EQ(x("a") - x("t"), textWidth);
    EXPECT_EQ(x("b") - x("free"), 30);
    EXPECT_EQ(x("c") - x("fixed"), 50);
    EXPECT_EQ(Named("fixed").GetSize().width, 50);

    // A shorter value shrinks it back.
    Param("p").SetValue(5.0f);
    EXPECT_EQ(x("b") - x("free"), 10);
}

TEST_F(SkinTexts, ParamTextControlStateColoursDefaultToTheirNeighbours)
{
    struct SCase
    {
        const char* attributes;
        // Disabled, normal, focused, mouse over, pushed.
        uint32_t colors[5];
    };
    // A state without its own colour borrows one. Hover alone also colours focused and pushed;
    // focus alone also colours pushed but leaves mouse over at the normal colour. Disabled falls
    // back to normal. A value without the leading # is not taken, so the last case looks like the
    // first.
    const SCase cases[] = {
        {"", {0x111111, 0x111111, 0x111111, 0x111111, 0x111111}},
        {R"(text_color_hover="#FF0000")", {0x111111, 0x111111, 0xFF0000, 0xFF0000, 0xFF0000}},
        {R"(text_color_focus="#00FF00")", {0x111111, 0x111111, 0x00FF00, 0x111111, 0x00FF00}},
        {R"(text_color_disabled="#0000FF" text_color_pushed="#222222")",
         {0x0000FF, 0x111111, 0x111111, 0x111111, 0x222222}},
        {R"(text_color_hover="FF0000")", {0x111111, 0x111111, 0x111111, 0x111111, 0x111111}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.attributes);
        ASSERT_TRUE(Load(std::string(R"(<PARAM_TEXT_CONTROL name="c" param_id="p" text_color="#111111" )") +
                             c.attributes + "/>",
                         kTextModel))
            << m_report;
        auto& control = Named<CGUIParamTextControl>("c");
        for (int state = 0; state < 5; ++state)
        {
            // The loop index is cast straight to the state, so the order of the colours in each
            // case has to match the values of EStateValue.
            control.GetState().SetValue(static_cast<PushableWidget::EStateValue>(state));
            const uint32_t rgb = c.colors[state];
            // Splits 0xRRGGBB into its channels: 0x00FF00 gives 0, 255, 0.
            EXPECT_EQ(control.GetTextGraphics().GetTextDrawer().GetTextColor(),
                      CRGBColor(rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF))
                << "state " << state;
        }
    }
}

TEST_F(SkinTexts, OnlyTheEditableTextsTakeTheMouseByDefault)
{
    ASSERT_TRUE(Load(R"(<ROW><TEXT name="t" value="x"/><TEXT_FIELD name="f" string_id="s"/>
                         <PARAM_TEXT name="p" param_id="p"/><PARAM_TEXT_CONTROL name="c" param_id="p"/>
                         <TEXT name="t2" value="x" mouse_sensitive="true"/>
                         <PARAM_TEXT_CONTROL name="c2" param_id="p" mouse_sensitive="false"/></ROW>)",
                     kTextModel))
        << m_report;
    EXPECT_FALSE(Named("t").IsMouseSensitive());
    EXPECT_TRUE(Named("f").IsMouseSensitive());
    EXPECT_FALSE(Named("p").IsMouseSensitive());
    EXPECT_TRUE(Named("c").IsMouseSensitive());
    // The attribute overrides the default in both directions: t2 turns the mouse on for a plain
    // text, c2 turns it off for a control.
    EXPECT_TRUE(Named("t2").IsMouseSensitive());
    EXPECT_FALSE(Named("c2").IsMouseSensitive());
}

TEST_F(SkinTexts, BoundTextsShowTheirObjectsAndTheFieldCountsForUndo)
{
    ASSERT_TRUE(Load(R"(<ROW><TEXT name="t" string_id="s"/><TEXT_FIELD name="f" string_id="s"/>
                         <PARAM_TEXT_CONTROL name="c" param_id="p" value_format=".0" content="{value}"
                              orientation="horizontal" pixel_range="100"/></ROW>)",
                     kTextModel))
        << m_report;
    StringOf(*m_window, "s").SetValue("def");
    EXPECT_STREQ(Named<CGUIStringViewer>("t").GetViewer().GetValue(), "def");

    // The field's string is the skin's: a gesture on it is one undo step.
    auto& field = Named<CGUIStringEditableViewer>("f");
    // Compares addresses, not contents. The cast brings the string object to the same interface
    // type the control returns, since a base's address may differ from that of the whole object.
    EXPECT_EQ(&field.GetControl().GetString(), static_cast<Orvak::DataModel::Controls::ICaptureString*>(
                                                   &StringOf(*m_window, "s")));
    OrvakTest::CFakeHistory history;
    m_window->SetHistoryManager(&history);
    field.GetControl().Capture();
    // The parameter changes between Capture and Release, and the whole gesture must still leave a
    // single record.
    Param("p").SetValue(3.0f);
    field.GetControl().Release();
    EXPECT_EQ(history.records, 1);
    // The history is a local object while the window belongs to the fixture and outlives it, so
    // the window must let go of it before the test returns.
    m_window->SetHistoryManager(nullptr);

    // The control drags horizontally over 100 pixels for the whole range and shows its value.
    Show();
    // Starting from 0 makes the end value the drag alone: 50 of 100 pixels over a range of 100
    // gives 50. The format ".0" then shows it without decimals.
    Param("p").SetValue(0.0f);
    const Orvak::Core::C2DPoint at = CentreOf("c");
    Press(at);
    DragTo({at.x + 50, at.y});
    ReleaseAt({at.x + 50, at.y});
    EXPECT_FLOAT_EQ(Param("p").GetValue(), 50.0f);
    EXPECT_STREQ(Named<CGUIParamTextControl>("c").GetViewer().GetValue(), "50");
}
} // namespace
