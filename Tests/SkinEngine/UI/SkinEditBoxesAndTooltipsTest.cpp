/*
 * Loads edit boxes and tooltips from short skin texts and uses them as a person would: selects the
 * text, types, presses Return, or asks which tooltip shows at a point. The outcome is read from
 * the model's string or parameter, or from the window's pixels. Two tests instead wrap the
 * handler's tooltip methods through m_elements, to see the tooltip or the style stacks at the
 * moment an element opens. Load comes first in each case, and Show before any key, pixel or
 * tooltip is asked for.
 */
#include "SkinEngine/UI/SkinControlsTestSupport.h"

#include "Orvak/DataModel/GUIWidgets/CGUISysParamTextEditBox.h"
#include "Orvak/DataModel/GUIWidgets/CGUISysStringEditBox.h"
#include "Orvak/GUI/IWidget.h"
#include "Orvak/GUI/Widgets/CTooltipBase.h"
#include "Orvak/SkinEngine/Model/FindDictionaryObject.h"
#include "Orvak/SkinEngine/UI/CSkinUIElementsHandler.h"

#include "Platform/AppKit/Driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using Orvak::Core::C2DPoint;
using Orvak::Core::C2DSize;
using namespace Orvak::DataModel::GUIWidgets;

namespace
{
namespace Driver = Platform::AppKit::Driver;
using Handler = Orvak::SkinEngine::CSkinUIElementsHandler;
using Platform::AppKit::SKey;

// The edit boxes by name, and the knob that tooltips attach to.
class SkinEditBoxes : public OrvakTest::SkinControlsTest
{
protected:
    void SetUp() override
    {
        SkinControlsTest::SetUp();
        OpenNamed({
            {"TEXT_EDIT_BOX", &Handler::OnTextEditBoxOpen},
            {"PARAM_TEXT_EDIT_BOX", &Handler::OnParamTextEditBoxOpen},
        });
    }

    // Looks a box up through the base class that string and parameter boxes share. A name that was
    // not loaded makes at() throw, which fails the test there.
    Orvak::GUI::Widgets::CTextEditBoxBase& Box(const std::string& name)
    {
        auto* box = dynamic_cast<Orvak::GUI::Widgets::CTextEditBoxBase*>(m_namedNative.at(name));
        EXPECT_NE(box, nullptr) << name;
        return *box;
    }

    // Reads the model's string, not the box's text, so it tells what the box has reported so far.
    // A missing id fails the test and reads as empty.
    std::string String(const char* id)
    {
        auto* string = Orvak::SkinEngine::FindDictionaryObject<Orvak::SkinEngine::CStringObject>(
            m_window->GetSkinData().GetModel().GetObjects(), id, false);
        EXPECT_NE(string, nullptr) << id;
        return string != nullptr ? string->GetValue() : "";
    }

    // The result is empty where no tooltip shows, which keeps that apart from a tooltip with an
    // empty text.
    std::optional<std::string> TooltipAt(C2DPoint at) { return Driver::TooltipAt(m_hostWindow, at.x, at.y); }
};

// The string has no default and starts empty, so text found in it later must have come from a box.
const std::string kEditBoxModel = R"(<STRING id="s"/><PARAM id="p" max="10"/>)";

TEST_F(SkinEditBoxes, BoxIsSizedAndReportsAtTheEndOfEditingUnlessToldOtherwise)
{
    struct SCase
    {
        const char* attributes;
        C2DSize size;
        bool everyChange;
    };
    // The last row mixes three inputs that are not taken as given: "True" is not the exact word, a
    // negative width becomes 0, and a height that is no number leaves the usual 20.
    const SCase cases[] = {
        {"", {100, 20}, false},
        {R"(change_on_type="true" width="60" height="30")", {60, 30}, true},
        {R"(change_on_type="True" width="-4" height="x")", {0, 20}, false},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.attributes);
        ASSERT_TRUE(Load(std::string(R"(<TEXT_EDIT_BOX name="b" string_id="s" )") + c.attributes + "/>", kEditBoxModel))
            << m_report;
        Show();
        auto& box = Box("b");
        EXPECT_EQ(box.GetSize(), c.size);
        EXPECT_EQ(box.IsReportingEveryChange(), c.everyChange);
        // A box without width offers nothing to type into, so only its size and flag are checked.
        if (c.size.width == 0)
            continue;
        // Selecting the text starts the editing, so the keys that follow go to this box and
        // replace what it held.
        box.SelectText();
        Driver::Type(m_hostWindow, "ab");
        // Editing is still going on here. Only the box with change_on_type has passed "ab" on; the
        // other's string is still empty.
        EXPECT_EQ(String("s"), c.everyChange ? "ab" : "");
        // Return ends the editing, after which both kinds must have reported.
        Driver::Key(m_hostWindow, SKey::Named("Return"));
        EXPECT_EQ(String("s"), "ab");
    }
}

// What the field draws: its edge one pixel wide, its inside in the background colour, the same while it
// is edited. Each kind of box, the string's empty and the parameter's text at the left, is sampled at
// its left edge and at its right inside, where no text is.
TEST_F(SkinEditBoxes, BackgroundColourAndEdgesAreWhatTheFieldDraws)
{
    constexpr uint32_t kEdge = 0x8C8C8C;
    constexpr uint32_t kTextBackground = 0xFFFFFF;
    struct SCase
    {
        const char* attributes;
        uint32_t edge;
        uint32_t inside;
    };
    // Without an edge the leftmost pixel shows the inside colour, so both columns agree there.
    // Only the exact "false" removes the edge; "no" and "False" leave it.
    const SCase cases[] = {
        {"", kEdge, kTextBackground},
        {R"(background_color="#102030")", kEdge, 0x102030},
        {R"(background_color="#102030" show_edges="false")", 0x102030, 0x102030},
        {R"(show_edges="false")", kTextBackground, kTextBackground},
        {R"(background_color="#102030" show_edges="no")", kEdge, 0x102030},
        {R"(background_color="#102030" show_edges="False")", kEdge, 0x102030},
        // Without its '#' the colour is not the skin's: the field keeps its own.
        {R"(background_color="102030")", kEdge, kTextBackground},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.attributes);
        // Both kinds of box get the same attributes, so one table of expectations holds for the
        // two.
        ASSERT_TRUE(Load(std::string(R"(<ROW><TEXT_EDIT_BOX name="s" string_id="s" )") + c.attributes +
                             R"(/><PARAM_TEXT_EDIT_BOX name="p" param_id="p" )" + c.attributes + "/></ROW>",
                         kEditBoxModel))
            << m_report;
        Show();
        for (const char* name : {"s", "p"})
        {
            auto& box = Box(name);
            const C2DPoint corner = box.GetWindowPosition();
            const C2DSize size = box.GetSize();
            // Samples the middle row of the box. At x 0 that is the edge; 4 pixels before the
            // right end it is past the other edge and clear of text that starts at the left.
            const auto pixel = [&](int x) {
                return Driver::PixelAt(m_hostWindow, corner.x + x, corner.y + size.height / 2) & 0xFFFFFFu;
            };
            EXPECT_EQ(pixel(0), c.edge) << name;
            EXPECT_EQ(pixel(size.width - 4), c.inside) << name;
            box.SelectText();
            // Without a fresh drawing the next pixel could still be the one from before the
            // editing began.
            Driver::DisplayAll();
            EXPECT_EQ(pixel(size.width - 4), c.inside) << name << " while edited";
            // Ends the editing, so the next box and the next Load start with none open.
            Driver::Key(m_hostWindow, SKey::Named("Return"));
        }
    }
}

// The text the field draws is in the skin's style, given on the element or on a group around it: its
// colour where a glyph covers pixels wholly, and its font, as tall as the size asks and as wide as the
// face's letters are.
TEST_F(SkinEditBoxes, TheFieldDrawsItsTextInTheColourAndFontOfTheSkinsStyle)
{
    // A summary of the text's pixels, by which two drawings can be compared without knowing the
    // glyphs.
    struct SInk
    {
        uint32_t deepest = 0xFFFFFF;
        int rows = 0;
        int columns = 0;
    };
    // The ink on the field's white inside: the colour farthest from white, and the extent of all.
    const auto inkOf = [&](const std::string& group, const std::string& style) {
        // The style goes either on the row or on the box, so one helper covers both the inherited
        // and the element's own style. The string's default puts eight narrow letters into the
        // box.
        EXPECT_TRUE(Load("<ROW " + group + R"(><TEXT_EDIT_BOX name="b" string_id="t" width="300" height="60" )" +
                             style + "/></ROW>",
                         R"(<STRING id="t" default="iiiiiiii"/>)"))
            << m_report;
        Show();
        auto& box = Box("b");
        const C2DPoint corner = box.GetWindowPosition();
        const C2DSize size = box.GetSize();
        SInk ink;
        // The bounds start inside out, so the first ink pixel sets all four. With no ink at all
        // they give a negative extent, for a height of 60 -1 - 60 + 1 = -60 rows, which the check
        // on the plain text catches.
        int top = size.height, bottom = -1, left = size.width, right = -1, depth = 0;
        // Three pixels are left out on every side, so that the field's edge is not taken for ink.
        for (int y = 3; y < size.height - 3; ++y)
            for (int x = 3; x < size.width - 3; ++x)
            {
                const uint32_t pixel = Driver::PixelAt(m_hostWindow, corner.x + x, corner.y + y) & 0xFFFFFFu;
                if (pixel == 0xFFFFFFu)
                    continue;
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                left = std::min(left, x);
                right = std::max(right, x);
                // Distance from white, whose three parts add up to 765. #C02010 has 192 + 32 + 16
                // = 240 and so a depth of 525. Pixels that a glyph covers only partly are blended
                // with white and less deep, so the deepest one shows the text's own colour.
                const int d = 765 - static_cast<int>((pixel & 0xFF) + (pixel >> 8 & 0xFF) + (pixel >> 16 & 0xFF));
                if (d > depth)
                {
                    depth = d;
                    ink.deepest = pixel;
                }
            }
        ink.rows = bottom - top + 1;
        ink.columns = right - left + 1;
        return ink;
    };
    const SInk plain = inkOf("", "");
    // The later comparisons are relative to this text; without ink they would prove nothing.
    ASSERT_GT(plain.rows, 0) << "the field draws its text";

    const SInk own = inkOf("", R"(text_color="#C02010" font_size="36")");
    EXPECT_EQ(own.deepest, 0xC02010u);
    // Means more than one and a half times as tall, in whole numbers: against 10 plain rows it
    // takes at least 16.
    EXPECT_GT(own.rows * 2, plain.rows * 3) << plain.rows;
    const SInk inherited = inkOf(R"(text_color="#2060C0" font_size="36")", "");
    EXPECT_EQ(inherited.deepest, 0x2060C0u);
    EXPECT_GT(inherited.rows * 2, plain.rows * 3) << plain.rows;
    // A monospaced face gives the narrow letters the room of wide ones.
    const SInk mono = inkOf(R"(font_face="DejaVu Sans Mono")", "");
    EXPECT_GT(mono.columns * 2, plain.columns * 3) << plain.columns;
}

TEST_F(SkinEditBoxes, ParamBoxAppliesTheTypedValue)
{
    ASSERT_TRUE(Load(R"(<PARAM_TEXT_EDIT_BOX name="b" param_id="p" value_format=".1"/>)", kEditBoxModel)) << m_report;
    Show();
    // A known start differing from the typed number, so 7.5 can only come from the box. It lies
    // within the maximum of 10, and the format's one decimal can hold it.
    Param("p").SetValue(0.0f);
    Box("b").SelectText();
    Driver::Type(m_hostWindow, "7.5");
    Driver::Key(m_hostWindow, SKey::Named("Return"));
    EXPECT_FLOAT_EQ(Param("p").GetValue(), 7.5f);
}

TEST_F(SkinEditBoxes, TooltipAttachesToTheEnclosingWidget)
{
    Picture("knob.png", 40, 80);
    // The tooltip stands inside the first knob's element, and the second knob has none, so a
    // tooltip that went to the row or window would show over both.
    ASSERT_TRUE(Load(R"(<ROW><IMAGE_PARAM_KNOB name="k" param_id="p" image="knob.png">
                              <TOOLTIP text="knob"/></IMAGE_PARAM_KNOB>
                         <IMAGE_PARAM_KNOB name="plain" param_id="p" image="knob.png"/></ROW>)",
                     kEditBoxModel))
        << m_report;
    Show();
    EXPECT_EQ(TooltipAt(CentreOf("k")), std::optional<std::string>("knob"));
    EXPECT_EQ(TooltipAt(CentreOf("plain")), std::nullopt);

    // After the knob's close: the window's own content takes it.
    ASSERT_TRUE(Load(R"(<ROW><IMAGE_PARAM_KNOB name="k" param_id="p" image="knob.png"/>
                         <TOOLTIP text="window" text_color="#FF0000" tip_style="Balloon"/>
                         <IMAGE_PARAM_KNOB name="plain" param_id="p" image="knob.png"/></ROW>)",
                     kEditBoxModel))
        << m_report;
    Show();
    // The tooltip stands beside the knobs now, and still it shows over one of them, since the
    // content that carries it surrounds them.
    EXPECT_EQ(TooltipAt(CentreOf("plain")), std::optional<std::string>("window"));
}

// Passes the handler's queued openings on to it, keeping the tooltips among them.
class CTooltipCatcher final : public Orvak::SkinEngine::ISkinWidgetOpenList
{
public:
    explicit CTooltipCatcher(Handler& handler) : m_handler(handler) {}
    // Notes the tooltip and then passes every opening on, whatever its type, so the element still
    // opens as it would without the catcher. The noted pointers are borrowed and are not deleted
    // here.
    void Add(Orvak::GUI::IChildCreate* key, Orvak::Core::ICommand* command) override
    {
        if (auto* tooltip = dynamic_cast<Orvak::GUI::Widgets::CTooltipBase*>(key))
            tooltips.push_back(tooltip);
        m_handler.Add(key, command);
    }
    void Remove(Orvak::GUI::IChildCreate* key) override { m_handler.Remove(key); }
    Orvak::SkinEngine::ISkinWidgetOpenList*
    PlaceForItems(const std::shared_ptr<Orvak::SkinEngine::CSkinUICollectionItemFactory*>& factory) override
    {
        return m_handler.PlaceForItems(factory);
    }

    std::vector<Orvak::GUI::Widgets::CTooltipBase*> tooltips;

private:
    Handler& m_handler;
};

// Every tooltip element hands "tip_style" on to its tooltip, whichever object it shows.
TEST_F(SkinEditBoxes, EveryTooltipIsABalloonWhenItsStyleSaysSo)
{
    // The registered functions keep a reference to this list, so it has to outlive each Load that
    // may call them.
    std::vector<bool> balloons;
    using Open = bool (Handler::*)(const Orvak::Containers::IConstNamedAttributes&);
    // The two methods have the same signature, so one wrapper serves both. "open = open" makes a
    // copy for the lambda, as a structured binding cannot be captured by its plain name in C++17.
    for (const auto& [element, open] : {std::pair<const char*, Open>{"TOOLTIP", &Handler::OnTooltipOpen},
                                        std::pair<const char*, Open>{"PARAM_TOOLTIP", &Handler::OnParamTooltipOpen}})
        m_elements.Also(element, [&balloons, open = open](Handler& handler,
                                                          const Orvak::Containers::IConstNamedAttributes& a) {
            CTooltipCatcher catcher(handler);
            // The catcher lives only as long as this call. The target is set back to null before
            // it goes, or the handler would keep a pointer to a destroyed object.
            handler.SetOpenListTarget(&catcher);
            const bool opened = (handler.*open)(a);
            handler.SetOpenListTarget(nullptr);
            // One element opens one tooltip; with none, the list would come out short and the
            // comparison at the end would be harder to read.
            EXPECT_EQ(catcher.tooltips.size(), 1u);
            for (const Orvak::GUI::Widgets::CTooltipBase* tooltip : catcher.tooltips)
                balloons.push_back(tooltip->IsBalloon());
            return opened;
        });
    const std::pair<const char*, bool> styles[] = {{R"(tip_style="balloon")", true},
                                                   {R"(tip_style="Balloon")", false},
                                                   {"", false}};
    for (const auto& [style, balloon] : styles)
    {
        // All three styles write to the same list, so the earlier results have to go before the
        // next Load.
        balloons.clear();
        const std::string attributes = std::string(" ") + style + "/>";
        ASSERT_TRUE(Load("<ROW><TOOLTIP text=\"t\"" + attributes + "<TOOLTIP string_id=\"s\"" + attributes +
                             "<PARAM_TOOLTIP param_id=\"p\"" + attributes + "</ROW>",
                         kEditBoxModel))
            << m_report;
        // Three entries, for two TOOLTIP elements and one PARAM_TOOLTIP. The parentheses matter:
        // they make three equal values, where braces would make a list of two.
        EXPECT_EQ(balloons, std::vector<bool>(3, balloon)) << "text, string and parameter tooltips; " << style;
    }
}

// Tooltips keep out of the style state: their "text_color" and font attributes reach no later element.
TEST_F(SkinEditBoxes, TooltipsPushNoStyle)
{
    std::vector<std::pair<size_t, size_t>> depths;
    using Open = bool (Handler::*)(const Orvak::Containers::IConstNamedAttributes&);
    for (const auto& [element, open] : {std::pair<const char*, Open>{"TOOLTIP", &Handler::OnTooltipOpen},
                                        std::pair<const char*, Open>{"PARAM_TOOLTIP", &Handler::OnParamTooltipOpen}})
        m_elements.Also(element, [&depths, open = open](Handler& handler,
                                                        const Orvak::Containers::IConstNamedAttributes& a) {
            // The depths are taken right around the opening, so what the surrounding row has
            // pushed cancels out. An element that pushed a font and a colour would give {1, 1}.
            const Handler::SStackDepths before = handler.GetStackDepths();
            const bool opened = (handler.*open)(a);
            const Handler::SStackDepths after = handler.GetStackDepths();
            depths.emplace_back(after.fonts - before.fonts, after.textColors - before.textColors);
            return opened;
        });
    // Both tooltips carry a colour and a font size, so there is something they could push; without
    // these attributes the zeros would say little.
    ASSERT_TRUE(Load(R"(<ROW text_color="#00FF00"><TOOLTIP text="a" text_color="#FF0000" font_size="+2"/>
                         <PARAM_TOOLTIP param_id="p" text_color="#FF0000" font_size="+2"/></ROW>)",
                     kEditBoxModel))
        << m_report;
    EXPECT_EQ(depths, (std::vector<std::pair<size_t, size_t>>{{0, 0}, {0, 0}}));
}

TEST_F(SkinEditBoxes, ParamTooltipShowsTheValueInItsFormat)
{
    Picture("knob.png", 40, 80);
    ASSERT_TRUE(Load(R"(<IMAGE_PARAM_KNOB name="k" param_id="p" image="knob.png">
                            <PARAM_TOOLTIP param_id="p" value_format=".2" content="{value}"/></IMAGE_PARAM_KNOB>)",
                     kEditBoxModel))
        << m_report;
    Show();
    // The value changes after the window is shown, and the tooltip must follow: it shows the
    // current 2.5, with two decimals "2.50", and not the value from loading.
    Param("p").SetValue(2.5f);
    EXPECT_EQ(TooltipAt(CentreOf("k")), std::optional<std::string>("2.50"));
}
} // namespace
