/*
 * Checks how skin XML turns into fonts, text colours, layout cells and exposed parameters, by
 * parsing small skins written to a temporary folder and reading the outcome back. The callbacks
 * registered with the element extension drive the handler through its steps (push the style, make
 * the cell or widget, place it) and note what they made under the element's name. A test then
 * looks up positions, widths and parameters by name, or searches the message log. Parameters have
 * to be asked for before the parse, since cells expose them while their elements open. To start
 * again from nothing, the handler is reset before the skin data unloads, and is then given the
 * root again.
 */
#include "SkinEngine/UI/SkinUITestSupport.h"

#include "Orvak/Containers/CNamedAttributes.h"
#include "Orvak/CoreUtilities/CMemMessageLog.h"
#include "Orvak/GUI/CResourcesManager.h"
#include "Orvak/GUI/CWidgetLayoutCell.h"
#include "Orvak/GUI/LightWidgets/CLightWidgetAdapter.h"
#include "Orvak/GUI/LightWidgets/CTextLightWidget.h"
#include "Orvak/Graphics/CFont.h"
#include "Orvak/Graphics/CFontDescription.h"
#include "Orvak/Layout/CGroupLayoutCell.h"
#include "Orvak/Layout/CTableLayoutCell.h"
#include "Orvak/SkinEngine/Model/FindDictionaryObject.h"
#include "Orvak/SkinEngine/Parser/CSkinParser.h"
#include "Orvak/SkinEngine/UI/CGUISkinData.h"
#include "Orvak/SkinEngine/UI/CSkinUIElementsHandler.h"
#include "Orvak/SkinEngine/UI/SkinUIPropertyExposure.h"
#include "Platform/Graphics/Font.h"
#include "Platform/Runtime/Runtime.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

using Orvak::Containers::CNamedAttributes;
using Orvak::Containers::IConstNamedAttributes;
using Orvak::Core::C2DSize;
using Orvak::SkinEngine::CSkinUIElementsHandler;
namespace Layout = Orvak::Layout;

namespace
{
// The style that was current when a TEXT element opened, copied out so that it can be compared
// after the parse has closed the element.
struct SText
{
    std::string name;
    // Red is in the lowest byte: "#FF8000" is held as 0x0080FF.
    uint32_t color;
    std::string face;
    int height;
};

// A handler on a parser and a skin data without window, under a root column 300 by 100 that the test
// owns. Stand-ins for the layout and widget elements still to come:
//   ROW / COLUMN [width height margin spacing ...]: a group cell, placed and exposed as those elements do;
//   TABLE: a table cell without row;
//   TEXT name="t": notes the current style; TOOLTIP: reads font attributes into a font of its own;
//   IMAGE_PARAM_KNOB name="k" w h: a native test widget of that size in its own layout cell;
//   IMAGE_GROUP_BOX name="l" w h: a light widget, the child of the open light widget or in a native view.
class SkinStyleAndLayout : public ::testing::Test
{
protected:
    SkinStyleAndLayout()
    {
        skinData.SetElementsExtension(&elements);
        elements.Also("ROW", [this](CSkinUIElementsHandler& h, const IConstNamedAttributes& a) {
            return OpenGroup(h, a, Layout::kRowLayout);
        });
        elements.Also("COLUMN", [this](CSkinUIElementsHandler& h, const IConstNamedAttributes& a) {
            return OpenGroup(h, a, Layout::kColumnLayout);
        });
        // The table gets no row, so a cell opened inside it finds no parent to take it; the orphan
        // test relies on this.
        elements.Also("TABLE", [](CSkinUIElementsHandler& h, const IConstNamedAttributes& a) {
            h.PushStyleState(a);
            auto* table = new Layout::CTableLayoutCell(0, 0, 0, 0, 0, 0);
            h.PushTable(table);
            h.ApplyGroupCellAttributes(*table, a);
            return h.PlaceLayoutCell(table, a);
        });
        elements.Also("TEXT", [this](CSkinUIElementsHandler& h, const IConstNamedAttributes& a) {
            // Pushed before the font and the colour are read, so that both already include the
            // element's own attributes: "own" in the blue row records green.
            h.PushStyleState(a);
            const Orvak::Graphics::CSharedFont& font = h.GetCurrentFont();
            texts.push_back({a.GetValue("name"), h.GetCurrentTextColor(), font.GetFaceName(), font.GetHeight()});
            // Null entries: the element has neither a cell nor a widget to offer to content nested
            // in it.
            h.PushOpenCell(nullptr);
            h.PushOpenWidget(nullptr, nullptr);
            return true;
        });
        // No style is pushed here, so the attributes end with the local font and the next element
        // still sees the style from before the tooltip.
        elements.Also("TOOLTIP", [](CSkinUIElementsHandler&, const IConstNamedAttributes& a) {
            Orvak::Graphics::CFontDescription own;
            CSkinUIElementsHandler::ReadFontAttributes(own, a);
            return true;
        });
        elements.Also("IMAGE_PARAM_KNOB", [this](CSkinUIElementsHandler& h, const IConstNamedAttributes& a) {
            h.PushStyleState(a);
            auto* widget = new OrvakTest::CSkinTestWidget(a.GetValue("name"), elements.log);
            // The widget's own size comes from "w" and "h", 10 when missing. They are apart from
            // "width", which goes to the placement with the other attributes, so a test can tell
            // the widget's own width from a computed one.
            const C2DSize size(CNamedAttributes::GetIntValue(a, "w", 10), CNamedAttributes::GetIntValue(a, "h", 10));
            widget->SetSize(size);
            // The key is built straight from the attribute, so the element must have a name. A
            // name used twice keeps the later widget.
            knobs[a.GetValue("name")] = widget;
            return h.PlaceSystemWidget(*widget, a, size, false, false, true);
        });
        elements.Also("IMAGE_GROUP_BOX", [this](CSkinUIElementsHandler& h, const IConstNamedAttributes& a) {
            h.PushStyleState(a);
            auto* widget = new Orvak::GUI::LightWidgets::CTextLightWidget(true);
            const C2DSize size(CNamedAttributes::GetIntValue(a, "w", 10), CNamedAttributes::GetIntValue(a, "h", 10));
            widget->SetSize(size);
            lights[a.GetValue("name")] = widget;
            const auto depths = h.GetStackDepths();
            // With no widget open there is no light parent, so the light widget is wrapped in a
            // native adapter, which is added and placed in its stead. With one open, it becomes a
            // light widget inside that one.
            if (depths.openWidgets == 0)
            {
                auto* adapter = new Orvak::GUI::CLightWidgetAdapter(widget, 1);
                adapter->SetSize(size);
                h.GetSkinData().AddWidget(adapter);
                return h.PlaceAdapterWidget(*adapter, a, size, false, false, true);
            }
            h.GetSkinData().AddLightWidget(widget);
            const bool placed = h.CreateWidgetLayoutCell(widget, a, size, false, false, true) != nullptr;
            // Pushed after the layout cell is made, so that the enclosing widget is still on top
            // of the stack while the cell is created. Content nested in this element then finds
            // this widget open.
            h.PushOpenWidget(nullptr, widget);
            return placed;
        });
        handler = std::make_unique<CSkinUIElementsHandler>(&log, &parser, skinData,
                                                           &Orvak::GUI::CResourcesManager::GetInstance(), nullptr);
        parser.SetRootElementName("SKIN");
        // Automatic sizing is turned off so that the root stays 300 by 100 whatever its content
        // needs; the expected positions are computed from that width.
        root.SetAutoSize(false);
        root.SetFixedSize(C2DSize(300, 100));
        UseRoot();
    }

    // Makes the cell of a ROW or COLUMN, notes it, exposes its properties and places it. Returns
    // false when either the exposure or the placement fails, which makes the parse fail.
    bool OpenGroup(CSkinUIElementsHandler& h, const IConstNamedAttributes& a, int type)
    {
        h.PushStyleState(a);
        // "margin" is the fallback for both directions: margin="10" gives 10 and 10, while
        // h_margin="10" alone gives 10 across and 0 down.
        const int margin = CNamedAttributes::GetIntValue(a, "margin", 0);
        auto* cell = new Layout::CGroupLayoutCell(CNamedAttributes::GetIntValue(a, "width", 0),
                                                  CNamedAttributes::GetIntValue(a, "height", 0),
                                                  CNamedAttributes::GetIntValue(a, "h_margin", margin),
                                                  CNamedAttributes::GetIntValue(a, "v_margin", margin),
                                                  CNamedAttributes::GetIntValue(a, "spacing", 0), type);
        // Decided by the presence of the attribute and not by its value: width="0" is a fixed
        // width of 0, while no width lets the cell size itself.
        cell->SetAutoWidth(a.GetValue("width") == nullptr);
        cell->SetAutoHeight(a.GetValue("height") == nullptr);
        // Noted before the exposure, so that a test can still inspect a cell whose exposure was
        // refused.
        if (const char* name = a.GetValue("name"))
            groups[name] = cell;
        const bool exposed = h.ExposeGroupLayoutProperties(*cell, a);
        // The placement stands first in the condition, so the cell is placed even when the
        // exposure failed. With the operands swapped, a refused name would leave the new cell
        // without an owner or a place.
        return h.PlaceLayoutCell(cell, a) && exposed;
    }

    // Gives the handler a fresh state whose outermost parent is the test's root. It is needed at
    // the start and again after each Reset() that a parse follows, so that top-level elements have
    // a cell to go into.
    void UseRoot()
    {
        CSkinUIElementsHandler::CHandlerState state;
        state.defaultParentCell = &root;
        handler->SetState(state);
    }

    // Parses the skin's content with the names the skin asks for.
    bool Parse(const std::string& content, const std::vector<std::string>& asked = {})
    {
        // The names go in before the parse, because a property is exposed while its element opens
        // and only if its name was asked for by then.
        for (const std::string& name : asked)
            handler->GetModelFactory().GetExposure().AddName(name.c_str());
        // The skin is written into the folder that also holds the font files, so that relative
        // paths such as "fonts/Face.ttf" are found from it.
        const std::string path = folder.Write("skin.xml", "<SKIN>" + content + "</SKIN>");
        const bool parsed = parser.Parse(path.c_str());
        // Layout is switched on once the whole tree is there, also after a failed parse, so that
        // positions and sizes can be read on return.
        root.SetLayoutActive(true);
        return parsed;
    }

    // Gives null when the model has no such parameter, or has the name under another type. Tests
    // use the null to show that a property was not exposed.
    Orvak::SkinEngine::CParamObject* Find(const char* name)
    {
        return Orvak::SkinEngine::FindDictionaryObject<Orvak::SkinEngine::CParamObject>(
            skinData.GetModel().GetObjects(), name, false);
    }

    // Back to an empty skin under the root.
    void Restart()
    {
        // The handler lets go of the skin's objects before the skin data unloads them. The maps
        // hold plain pointers to widgets and cells, so they are emptied along with the skin, and
        // the root comes last because the reset dropped the handler's state.
        handler->Reset();
        skinData.Unload();
        knobs.clear();
        groups.clear();
        UseRoot();
    }

    // An unknown name throws from at(), which fails the test instead of reading through a null
    // pointer.
    Orvak::Core::C2DPoint Where(const char* knob) { return knobs.at(knob)->GetPosition(); }
    int WidthOf(const char* knob) { return knobs.at(knob)->GetSize().width; }

    // Reports a missing parameter and goes on, since a fatal assertion cannot be used in a
    // function that returns a value. The -1000 lies outside the values the tests expect, so the
    // comparison that follows fails too.
    float Read(const char* name)
    {
        Orvak::SkinEngine::CParamObject* param = Find(name);
        EXPECT_NE(param, nullptr) << name;
        return param != nullptr ? param->GetValue() : -1000.0f;
    }

    // The fatal assertion leaves this function only: the calling test goes on after a missing
    // parameter, already marked as failed.
    void Write(const char* name, float value)
    {
        Orvak::SkinEngine::CParamObject* param = Find(name);
        ASSERT_NE(param, nullptr) << name;
        param->SetValue(value);
    }

    // The order of these members matters, as they are destroyed from the last to the first: the
    // handler goes before the skin data, the elements, the parser and the log it was given, and
    // the root cell goes after all of them.
    Layout::CGroupLayoutCell root{300, 100, 0, 0, 0, Layout::kColumnLayout};
    Orvak::SkinEngine::Testing::CTempFolder folder;
    Orvak::CoreUtilities::CMemMessageLog log;
    Orvak::SkinEngine::CSkinParser parser{&log};
    OrvakTest::CTestElements elements;
    Orvak::SkinEngine::CGUISkinData skinData{nullptr, nullptr, &log};
    std::unique_ptr<CSkinUIElementsHandler> handler;
    std::vector<SText> texts;
    std::map<std::string, OrvakTest::CSkinTestWidget*> knobs;
    std::map<std::string, Layout::CGroupLayoutCell*> groups;
    std::map<std::string, Orvak::GUI::ILightWidget*> lights;
};

// Builds an attribute set directly, so that reading attributes can be tested without a skin file.
CNamedAttributes Attributes(std::initializer_list<std::pair<const char*, const char*>> values)
{
    CNamedAttributes attributes;
    for (const auto& [name, value] : values)
        attributes.SetValue(name, value);
    return attributes;
}
} // namespace

// Separates two ways of changing a height: "font_size" also acts on the width, while "font_height"
// leaves it alone.
TEST(SkinStyle, FontAttributesCombineWithTheInheritedFont)
{
    struct SCase
    {
        int height, width;
        const char* attribute;
        const char* value;
        int expectedHeight, expectedWidth;
    };
    // A percentage for font_size scales both values (12 and 10 at 150% give 18 and 15), while any
    // other usable size sets the width to 0. With a sign, font_size drops the percent mark, so
    // "+10%" makes 20 into 30, where font_height takes a tenth and gives 22. Below zero, font_size
    // stops at 0 and font_height keeps 12 - 20 = -8. The sign may also trail: "12-" adds 12. Text
    // without a number changes nothing, and results beyond the int range stop at 2147483647.
    const SCase cases[] = {
        {12, 10, "font_size", "150%", 18, 15},
        {12, 10, "font_size", "12", 12, 0},
        {12, 10, "font_size", "-20", 0, 0},
        {12, 10, "font_height", "-20", -8, 10},
        {20, 10, "font_size", "+10%", 30, 0},
        {20, 10, "font_height", "+10%", 22, 10},
        {20, 10, "font_height", "12-", 32, 10},
        {20, 10, "font_width", "50%", 20, 5},
        {20, 10, "font_size", "abc", 20, 10},
        {20, 10, "font_height", "", 20, 10},
        {2000000000, 10, "font_size", "+2000000000", 2147483647, 0},
        {2000000000, 10, "font_height", "150%", 2147483647, 10},
    };
    for (const SCase& c : cases)
    {
        Orvak::Graphics::CFontDescription font;
        font.SetHeight(c.height);
        font.SetWidth(c.width);
        font.SetWeight(400);
        CSkinUIElementsHandler::ReadFontAttributes(font, Attributes({{c.attribute, c.value}}));
        EXPECT_EQ(font.GetHeight(), c.expectedHeight) << c.attribute << "=" << c.value;
        EXPECT_EQ(font.GetWidth(), c.expectedWidth) << c.attribute << "=" << c.value;
        // No case names the weight, so it has to come through untouched.
        EXPECT_EQ(font.GetWeight(), 400);
    }

    Orvak::Graphics::CFontDescription font;
    font.SetHeight(12);
    font.SetWidth(10);
    CSkinUIElementsHandler::ReadFontAttributes(
        font, Attributes({{"font_size", "150%"}, {"font_width", "8"}, {"font_weight", "600"}, {"font_face", "Serif"},
                          {"text_decoration", "underline"}, {"font_style", "italic"}, {"font_quality", "cleartype"},
                          {"font_escapement", "12.5"}}));
    EXPECT_EQ(font.GetHeight(), 18) << "font_width acts on the result of font_size";
    EXPECT_EQ(font.GetWidth(), 8);
    EXPECT_NE(font.GetWeight(), 700) << "600 is no keyword";
    EXPECT_STREQ(font.GetFaceName(), "Serif");
    EXPECT_TRUE(font.IsUnderline());
    EXPECT_TRUE(font.IsItalic());
    EXPECT_EQ(font.GetQuality(), 2);
    EXPECT_FLOAT_EQ(font.GetEscapement(), 12.5f);
    // Read into the same font, to show what a second reading leaves in place: "none" clears the
    // underline, but "Italic" is not recognised and the italic set before stays.
    CSkinUIElementsHandler::ReadFontAttributes(
        font, Attributes({{"font_weight", "bold"}, {"text_decoration", "none"}, {"font_style", "Italic"}}));
    EXPECT_EQ(font.GetWeight(), 700);
    EXPECT_FALSE(font.IsUnderline());
    EXPECT_TRUE(font.IsItalic()) << "keywords are case-sensitive";
}

TEST_F(SkinStyleAndLayout, TextColoursCascadeToTheContentAndEndAtTheClose)
{
    ASSERT_TRUE(Parse(R"(<TEXT name="plain"/>
        <TEXT name="no hash" text_color="FF0000"/>
        <TEXT name="short" text_color="#F00"/>
        <TEXT name="orange" text_color="#FF8000"/>
        <TEXT name="first char" text_color="a#00FF00"/>
        <ROW text_color="#0000FF" font_size="20"><TEXT name="in row"/><TEXT name="own" text_color="#00FF00"/></ROW>
        <TEXT name="after row"/>
        <TOOLTIP text_color="#FF0000" font_size="30"/>
        <TEXT name="after tooltip"/>)"))
        << Orvak::SkinEngine::Testing::LogText(log);
    // Blue sits in the highest of the three bytes, so "#0000FF" becomes 0xFF0000.
    const uint32_t blue = 0xFF0000;
    // "#F00" is read as the number 0x000F00 and not widened to full red: its red and blue are 0
    // and its green is 0F, which gives 0x0F00. Without a hash as the first character the attribute
    // is ignored and the inherited 0 stays.
    const std::vector<std::pair<std::string, uint32_t>> expected = {
        {"plain", 0},     {"no hash", 0},         {"short", 0x0F00}, {"orange", 0x0080FF}, {"first char", 0},
        {"in row", blue}, {"own", 0x00FF00},      {"after row", 0},  {"after tooltip", 0},
    };
    // Fatal, because the loop and the fixed indexes below read by position: 5 is "in row", 7 is
    // "after row" and 8 is "after tooltip". An element added to the skin has to be added to the
    // list at the same place.
    ASSERT_EQ(texts.size(), expected.size());
    for (size_t i = 0; i < texts.size(); ++i)
    {
        EXPECT_EQ(texts[i].name, expected[i].first);
        EXPECT_EQ(texts[i].color, expected[i].second) << texts[i].name;
    }
    const Orvak::Graphics::IFontDescription& system = Orvak::Graphics::CFont::GetDefaultFontDescription();
    EXPECT_EQ(texts[0].face, system.GetFaceName());
    EXPECT_EQ(texts[0].height, system.GetHeight());
    EXPECT_EQ(texts[5].height, 20);
    EXPECT_EQ(texts[7].height, system.GetHeight()) << "the row's font ends at its close";
    EXPECT_EQ(texts[8].height, system.GetHeight()) << "a tooltip's font never reaches later elements";
    // What the elements pushed must be gone once they have closed; an entry left over would pass
    // its style or cell on to later elements.
    const CSkinUIElementsHandler::SStackDepths depths = handler->GetStackDepths();
    EXPECT_EQ(depths.fonts + depths.textColors + depths.openCells, 0u);

    // The base that the cascade starts from is checked after the parse, to show that the row's
    // colour did not write into it.
    const Orvak::Graphics::CSharedFont& base = handler->GetBaseState().BaseFont();
    EXPECT_EQ(base.GetWeight(), 400);
    EXPECT_FALSE(base.IsUnderline());
    EXPECT_EQ(handler->GetBaseState().baseTextColor, 0u);
}

TEST_F(SkinStyleAndLayout, LoadFontRegistersTheFileUntilTheSkinUnloads)
{
    // Without a file name the element fails the whole parse.
    ASSERT_FALSE(Parse(R"(<LOAD_FONT/>)"));
    EXPECT_NE(Orvak::SkinEngine::Testing::LogText(log).find("E: Cannot load font. \"file\" attribute missing."), std::string::npos);

    // The private font configuration leaves this face out: only the skin's file can offer it.
    constexpr const char* kFamily = "DejaVu Math TeX Gyre";
    // Write() makes the file at that path first, and the font is then copied over it. The copy
    // needs overwrite_existing, because copy_file otherwise fails on a file that exists.
    const std::string copy = folder.Write("fonts/Face.ttf", "");
    std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuMathTeXGyre.ttf", copy,
                               std::filesystem::copy_options::overwrite_existing);
    // Clears what the failed parse left in the handler and puts the root back before the next one.
    handler->Reset();
    UseRoot();
    // The missing file makes the parse return false, yet reading goes on: the font before it is
    // registered and the TEXT after it is recorded.
    ASSERT_TRUE(Parse(R"(<LOAD_FONT file="fonts/Face.ttf"/><LOAD_FONT file="fonts/Missing.ttf"/>
        <TEXT name="t" font_face="DejaVu Math TeX Gyre"/>)") == false);
    const std::string text = Orvak::SkinEngine::Testing::LogText(log);
    EXPECT_NE(text.find("E: Could not load font " + folder.PathOf("fonts/Missing.ttf")), std::string::npos) << text;
    EXPECT_EQ(text.find("Could not load font " + copy), std::string::npos) << text;
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].face, kFamily);
    // The recorded face is just the name that was asked for. Making the native font and asking for
    // its family shows that the name really leads to the loaded file and not to a substitute.
    Orvak::Graphics::CSharedFont drawn(handler->GetBaseState().BaseFont());
    drawn.SetFaceName(kFamily);
    EXPECT_EQ(Platform::Graphics::CopyFontFamilyName(drawn.GetNativeFont()), kFamily);

    skinData.Unload();
    // A font is still made for a family that is gone, but under a substitute's name, so the name
    // tells whether the file was withdrawn. The font belongs to the caller and has to be released.
    Platform::Graphics::Font* after = Platform::Graphics::CreateFont(kFamily, 21.0);
    EXPECT_NE(Platform::Graphics::CopyFontFamilyName(after), kFamily);
    Platform::Runtime::Release(after);
}

// The bound leaves a file out with a warning and no error: the parse succeeds and the face stays
// unavailable.
TEST_F(SkinStyleAndLayout, FontFilesPastTheSkinsBoundAreLeftOutWithAWarning)
{
    // The private font configuration leaves this face out: only the skin's file can offer it.
    constexpr const char* kFamily = "DejaVu Math TeX Gyre";
    // Both files are copies of one font, and still use up the bound of 2, since files are counted
    // and not typefaces.
    for (const char* file : {"fonts/a.ttf", "fonts/b.ttf"})
        std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans-ExtraLight.ttf", folder.Write(file, ""),
                                   std::filesystem::copy_options::overwrite_existing);
    const std::string past = folder.Write("fonts/Face.ttf", "");
    std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuMathTeXGyre.ttf", past,
                               std::filesystem::copy_options::overwrite_existing);
    // Set before the parse, because the fonts are loaded as their elements are read.
    handler->SetFontFilesLimit(2);
    ASSERT_TRUE(Parse(R"(<LOAD_FONT file="fonts/a.ttf"/><LOAD_FONT file="fonts/b.ttf"/>
        <LOAD_FONT file="fonts/Face.ttf"/>)"))
        << Orvak::SkinEngine::Testing::LogText(log);
    const std::string text = Orvak::SkinEngine::Testing::LogText(log);
    EXPECT_NE(text.find("W: Font file \"" + past + "\" left out: a skin loads at most 2 font files.\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("E: "), std::string::npos) << text;
    Platform::Graphics::Font* font = Platform::Graphics::CreateFont(kFamily, 21.0);
    EXPECT_NE(Platform::Graphics::CopyFontFamilyName(font), kFamily);
    Platform::Runtime::Release(font);
    skinData.Unload();
}

// A font file counts once for the skin, by the file it is, however its path is spelt; the items of the
// skin's collections count in the same bound, and say what they leave out in the skin's report.
TEST_F(SkinStyleAndLayout, AFontFileCountsOnceForTheWholeSkinWhateverItsSpelling)
{
    // The family of the one file that can be recognised by name; a.ttf and b.ttf hold another face
    // and serve to fill the count.
    constexpr const char* kFamily = "DejaVu Math TeX Gyre";
    for (const char* file : {"fonts/a.ttf", "fonts/b.ttf"})
        std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans-ExtraLight.ttf", folder.Write(file, ""),
                                   std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuMathTeXGyre.ttf",
                               folder.Write("fonts/Face.ttf", ""), std::filesystem::copy_options::overwrite_existing);
    // The directory has to exist for "c[3]/.." to lead back to the skin's folder when the path is
    // resolved.
    std::filesystem::create_directories(folder.PathOf("c[3]"));
    handler->SetFontFilesLimit(2);
    // The three spellings of a.ttf count as one file and Face.ttf is the second, which reaches the
    // bound. In the collection a.ttf is known already and costs nothing, while b.ttf would be the
    // third and is left out.
    ASSERT_TRUE(Parse(R"(<LOAD_FONT file="fonts/a.ttf"/><LOAD_FONT file="fonts/./a.ttf"/>
        <LOAD_FONT file="c[3]/.././fonts//a.ttf"/><LOAD_FONT file="fonts/Face.ttf"/>
        <COLLECTION id="items" count="2"><LOAD_FONT file="fonts/../fonts/a.ttf"/><LOAD_FONT file="fonts/b.ttf"/>
        </COLLECTION>)"))
        << Orvak::SkinEngine::Testing::LogText(log);
    // The items are made as the widgets are built, and say what they leave out in the skin's report.
    ASSERT_TRUE(handler->BuildWidgets()) << Orvak::SkinEngine::Testing::LogText(log);
    const std::string leftOut = "Font file \"" + folder.PathOf("fonts/b.ttf") + "\" left out: a skin loads at most 2 font files.";
    std::vector<std::string> warnings;
    for (int i = 0; i < log.GetEntries().GetCount(); ++i)
        if (log.GetEntries()[i].kind == Orvak::Core::IMessageLog::kWarning)
            warnings.emplace_back(log.GetEntries()[i].text.GetString());
    // The same warning twice, once for each of the two items of the collection.
    EXPECT_EQ(warnings, (std::vector<std::string>{leftOut, leftOut}));
    Platform::Graphics::Font* font = Platform::Graphics::CreateFont(kFamily, 21.0);
    // Face.ttf came fourth in the skin but second in the count, so it is loaded.
    EXPECT_EQ(Platform::Graphics::CopyFontFamilyName(font), kFamily);
    Platform::Runtime::Release(font);

    // The handler lets go of the collection's items before they go.
    handler->Reset();
    skinData.Unload();
    font = Platform::Graphics::CreateFont(kFamily, 21.0);
    EXPECT_NE(Platform::Graphics::CopyFontFamilyName(font), kFamily) << "withdrawn with the skin";
    Platform::Runtime::Release(font);
}

// Follows attributes into the cell, checks which parameters exist, then writes parameters and
// reads the cell back.
TEST_F(SkinStyleAndLayout, GroupCellsTakeTheirAttributesAndExposeOnlyWhatTheSkinAsksFor)
{
    ASSERT_TRUE(Parse(R"(<ROW name="g" id="g" internal_h_align="Left" internal_v_align="bottom" display="0"
                              max_h_margin="100" min_spacing="50" max_spacing="10"/>
        <ROW name="anonymous" internal_h_align="right" display="false"/>)",
                      {"g.spacing", "g.h_margin", "g.display", "g.layout_type.max"}))
        << Orvak::SkinEngine::Testing::LogText(log);
    // "Left" is not recognised and leaves the default 1, while "bottom" and "right" both give 2.
    Layout::CGroupLayoutCell& g = *groups.at("g");
    EXPECT_EQ(g.GetInternalHAlign(), 1) << "keywords are case-sensitive";
    EXPECT_EQ(g.GetInternalVAlign(), 2);
    EXPECT_TRUE(g.GetDisplay()) << "only \"false\" hides";
    EXPECT_EQ(groups.at("anonymous")->GetInternalHAlign(), 2);
    EXPECT_FALSE(groups.at("anonymous")->GetDisplay());

    // These names were not asked for. "g.layout_type" is among them although its ".max" companion
    // was.
    for (const char* absent : {"g.v_margin", "g.internal_h_align", "g.internal_v_align", "g.layout_type"})
        EXPECT_EQ(Find(absent), nullptr) << absent;
    // Find() looks for a CParamObject; the companion is a CConstParamObject and needs a lookup of
    // its own.
    const auto* max = Orvak::SkinEngine::FindDictionaryObject<Orvak::SkinEngine::CConstParamObject>(
        skinData.GetModel().GetObjects(), "g.layout_type.max", false);
    ASSERT_NE(max, nullptr) << "a companion alone makes the property without its name";
    EXPECT_EQ(max->GetValue(), 2.0f);
    // The minimum 50 lies above the maximum 10, and the two are neither swapped nor corrected.
    EXPECT_EQ(Find("g.spacing")->GetInfo().GetMin(), 50.0f) << "limits are taken as written";
    EXPECT_EQ(Find("g.spacing")->GetInfo().GetMax(), 10.0f);
    EXPECT_EQ(Find("g.h_margin")->GetInfo().GetMax(), 100.0f);

    struct SWrite
    {
        const char* name;
        float value;
        int (*read)(const Layout::CGroupLayoutCell&);
        int expected;
    };
    // Fractions are cut toward zero: 2.9 gives 2 and -2.9 gives -2. The limits do not hold a
    // written value back: 250 passes the h_margin maximum of 100. For the display, anything but 0
    // shows, 0.4 included; the writes of 0 in between make sure that each showing value starts
    // from a hidden cell.
    const SWrite writes[] = {
        {"g.spacing", 2.9f, [](const Layout::CGroupLayoutCell& c) { return c.GetSpacing(); }, 2},
        {"g.spacing", -2.9f, [](const Layout::CGroupLayoutCell& c) { return c.GetSpacing(); }, -2},
        {"g.h_margin", 250.0f, [](const Layout::CGroupLayoutCell& c) { return c.GetHMargin(); }, 250},
        {"g.display", 0.0f, [](const Layout::CGroupLayoutCell& c) { return int(c.GetDisplay()); }, 0},
        {"g.display", 0.4f, [](const Layout::CGroupLayoutCell& c) { return int(c.GetDisplay()); }, 1},
        {"g.display", 0.0f, [](const Layout::CGroupLayoutCell& c) { return int(c.GetDisplay()); }, 0},
        {"g.display", 1.0f, [](const Layout::CGroupLayoutCell& c) { return int(c.GetDisplay()); }, 1},
    };
    for (const SWrite& w : writes)
    {
        Write(w.name, w.value);
        EXPECT_EQ(w.read(g), w.expected) << w.name << " <- " << w.value;
        // The parameter gives back what the cell took and not what was written: after 2.9 it reads
        // 2, and after 0.4 the display reads 1.
        EXPECT_EQ(Read(w.name), static_cast<float>(w.expected)) << w.name;
    }
}

TEST_F(SkinStyleAndLayout, TheLayoutTypeTruncatesWrittenValues)
{
    ASSERT_TRUE(Parse(R"(<ROW name="g" id="g"/>)", {"g.layout_type"}));
    // Cutting toward zero makes -0.5 the valid type 0; rounding down would have given -1.
    for (const auto& [value, expected] : {std::pair{2.9f, 2}, {-0.5f, 0}, {1.0f, 1}})
    {
        Write("g.layout_type", value);
        EXPECT_EQ(groups.at("g")->GetLayoutType(), expected) << value;
    }
}

TEST_F(SkinStyleAndLayout, ATakenNameFailsTheSecondElementAndKeepsTheFirstObject)
{
    // Both rows want "g.h_margin". The first gets it and the second is refused, which fails the
    // parse, but the second cell is still made with its own margin of 2.
    EXPECT_FALSE(Parse(R"(<ROW name="first" id="g" h_margin="1"/><ROW name="second" id="g" h_margin="2"/>)",
                       {"g.h_margin", "g.spacing"}));
    EXPECT_NE(Orvak::SkinEngine::Testing::LogText(log).find(
                  "'g.h_margin' : this object identifier already exists, use another identifier."),
              std::string::npos)
        << Orvak::SkinEngine::Testing::LogText(log);
    // The write reaches the first cell, which goes from 1 to 7, and leaves the second at 2.
    Write("g.h_margin", 7.0f);
    EXPECT_EQ(groups.at("first")->GetHMargin(), 7);
    EXPECT_EQ(groups.at("second")->GetHMargin(), 2);
    Write("g.spacing", 5.0f);
    EXPECT_EQ(groups.at("first")->GetSpacing(), 5) << "the second element exposes nothing after the refusal";
}

TEST(SkinExposure, AFlagWithoutTextsOfItsOwnPrintsTwoDecimals)
{
    // The null pointers stand for texts the record does not give, so a default conversion is used.
    const Orvak::SkinEngine::SExposedParam record{".flag", nullptr, 0, 0.0f, 1.0f, nullptr, nullptr};
    const Orvak::DataModel::Objects::CParamInfo info =
        Orvak::SkinEngine::DescribeExposedParam(record, "k.flag", 1.0f);
    // The parameter carries the full name passed in, not the record's ".flag".
    EXPECT_STREQ(info.GetName(), "k.flag");
    EXPECT_EQ(info.GetType(), 0);
    EXPECT_EQ(info.GetDefault(), 1.0f);
    for (const auto& [value, expected] : {std::pair{0.0f, "0.00"}, {1.0f, "1.00"}})
    {
        char* text = nullptr;
        info.GetValueToText().GetText(value, &text);
        EXPECT_STREQ(text, expected);
        // The text is allocated for the caller, who has to free it with delete[].
        delete[] text;
    }
}

TEST_F(SkinStyleAndLayout, PercentWidthsTakeAFractionOfTheParentsInnerWidth)
{
    // The inner width is 300 less a margin of 10 on both sides, so 50% of 280 gives 140. A
    // percentage needs a number in front and nothing after the mark, and must not be negative;
    // otherwise the widget keeps its own 150. "0%" is valid and gives 0.
    const std::pair<const char*, int> cases[] = {
        {"50%", 140}, {"150", 150}, {"%", 150}, {"abc%", 150}, {"50%x", 150}, {"-10%", 150}, {"0%", 0},
    };
    for (const auto& [width, expected] : cases)
    {
        // Each case uses the name "k" again, so the skin of the case before has to be gone.
        Restart();
        ASSERT_TRUE(Parse(std::string(R"(<ROW width="300" height="20" h_margin="10">
            <IMAGE_PARAM_KNOB name="k" w="150" width=")") + width + R"("/></ROW>)"));
        EXPECT_EQ(WidthOf("k"), expected) << width;
    }
}

TEST_F(SkinStyleAndLayout, FlexSharesTheSpareRoomOfARowWithoutLosingPixels)
{
    ASSERT_TRUE(Parse(R"(<ROW width="300" height="20"><IMAGE_PARAM_KNOB name="a" w="105" flex="1"/>
                             <IMAGE_PARAM_KNOB name="b" w="105" flex="2"/></ROW>
        <ROW width="100" height="20"><IMAGE_PARAM_KNOB name="c" w="0" flex="1"/>
             <IMAGE_PARAM_KNOB name="d" w="0" flex="1"/><IMAGE_PARAM_KNOB name="e" w="0" flex="1"/></ROW>
        <ROW width="100" height="20"><IMAGE_PARAM_KNOB name="f" w="10"/></ROW>)"));
    // The row has 300 - 210 = 90 to spare, shared 1 to 2: 105 + 30 and 105 + 60.
    EXPECT_EQ(WidthOf("a"), 135);
    EXPECT_EQ(WidthOf("b"), 165);
    // A hundred pixels shared by three do not divide evenly. The edges fall at 33, 67 and 100, so
    // the middle widget gets 34 and the three together fill the row exactly.
    EXPECT_EQ(WidthOf("c"), 33);
    EXPECT_EQ(WidthOf("d"), 34);
    EXPECT_EQ(WidthOf("e"), 33);
    EXPECT_EQ(WidthOf("f"), 10) << "no flex: its own width";
}

TEST_F(SkinStyleAndLayout, PositionsReplaceTheAlignmentAndTheMargin)
{
    ASSERT_TRUE(Parse(R"(<COLUMN width="300" margin="10">
        <IMAGE_PARAM_KNOB name="letters" w="20" h_align="right" h_position="abc"/>
        <IMAGE_PARAM_KNOB name="ten" w="20" h_align="right" h_position="10"/>
        <IMAGE_PARAM_KNOB name="right" w="20" h_align="right"/>
        <IMAGE_PARAM_KNOB name="middle" w="20" h_align="middle"/></COLUMN>)"));
    // The attribute's presence is what counts: the unreadable position becomes 0 and still
    // overrides the right alignment.
    EXPECT_EQ(Where("letters").x, 0) << "a position of letters is 0, and set";
    // Measured from the edge of the column: the margin of 10 is not added, which would have given
    // 20.
    EXPECT_EQ(Where("ten").x, 10);
    EXPECT_EQ(Where("right").x, 300 - 10 - 20);
    EXPECT_EQ(Where("middle").x, (300 - 20) / 2);
}

TEST_F(SkinStyleAndLayout, AWidgetsPlacementAndVisibilityAreModelParameters)
{
    ASSERT_TRUE(Parse(R"(<COLUMN width="300"><IMAGE_PARAM_KNOB name="knob" id="knob" w="20"/>
                         <IMAGE_PARAM_KNOB name="below" w="20"/></COLUMN>)",
                      {"knob.h_align", "knob.visible"}))
        << Orvak::SkinEngine::Testing::LogText(log);
    EXPECT_EQ(Find("knob.flex"), nullptr);
    EXPECT_EQ(Find("knob.v_align"), nullptr);
    // No alignment was written in the skin, so this is the default, the middle.
    EXPECT_EQ(Read("knob.h_align"), 1.0f);
    EXPECT_EQ(Find("knob.h_align")->GetInfo().GetMax(), 2.0f);
    // 2.7 is cut to 2, the right side. The position is read straight after the write, without
    // switching the layout off and on.
    Write("knob.h_align", 2.7f);
    EXPECT_EQ(Read("knob.h_align"), 2.0f);
    EXPECT_EQ(Where("knob").x, 300 - 20);

    const Orvak::Core::C2DPoint below = Where("below");
    EXPECT_EQ(Read("knob.visible"), 1.0f);
    Write("knob.visible", 0.0f);
    EXPECT_FALSE(knobs.at("knob")->IsVisible());
    // Forces a new layout; without it the unchanged position would prove nothing about the space
    // of the hidden widget.
    root.SetLayoutActive(false);
    root.SetLayoutActive(true);
    EXPECT_EQ(Where("below"), below) << "a hidden widget keeps its space";
    Write("knob.visible", 1.0f);
    EXPECT_TRUE(knobs.at("knob")->IsVisible());
}

// Values outside 0..2 written to the settings, and a negative flex, lay out as the defaults.
TEST_F(SkinStyleAndLayout, OutOfRangeValuesWrittenToTheLayoutLayOutAsTheDefaults)
{
    ASSERT_TRUE(Parse(R"(<ROW id="g" name="g" width="300" height="60" margin="5">
                           <IMAGE_PARAM_KNOB name="k" id="k" w="20" h="10"/>
                           <IMAGE_PARAM_KNOB name="n" w="30" h="10"/></ROW>)",
                      {"g.layout_type", "g.internal_h_align", "g.internal_v_align", "k.h_align", "k.v_align",
                       "k.flex"}))
        << Orvak::SkinEngine::Testing::LogText(log);
    // Lays out afresh and returns everything the settings can move: the positions of both widgets,
    // and their two widths packed into a third point so that one comparison covers them.
    const auto layOut = [&] {
        root.SetLayoutActive(false);
        root.SetLayoutActive(true);
        return std::vector<Orvak::Core::C2DPoint>{Where("k"), Where("n"),
                                                   Orvak::Core::C2DPoint(WidthOf("k"), WidthOf("n"))};
    };
    const std::pair<const char*, float> settings[] = {
        {"g.layout_type", 1.0f}, {"g.internal_h_align", 1.0f}, {"g.internal_v_align", 1.0f},
        {"k.h_align", 1.0f},     {"k.v_align", 1.0f},          {"k.flex", 0.0f},
    };
    // For each setting the layout at its default is taken first, then compared with the layouts at
    // 3 (or -3 for the flex) and at -1.
    for (const auto& [name, defaultValue] : settings)
    {
        // For the layout type the default is 1, a column, although the element is a ROW, whose
        // type is 0. An unknown type therefore lays out as a column.
        Write(name, defaultValue);
        const std::vector<Orvak::Core::C2DPoint> expected = layOut();
        // Any flex above 0 is a share; below 0 it is out of range.
        const float high = std::string(name) == "k.flex" ? -3.0f : 3.0f;
        for (float value : {high, -1.0f})
        {
            Write(name, value);
            EXPECT_EQ(layOut(), expected) << name << " <- " << value;
        }
        // Puts the default back so that the next setting is tested alone. The group stays a column
        // from the first setting on.
        Write(name, defaultValue);
    }
}

TEST_F(SkinStyleAndLayout, ACellThatNoParentTakesIsKeptUntilTheSkinUnloads)
{
    // A cell without a parent is worth a warning but does not fail the parse.
    EXPECT_TRUE(Parse(R"(<TABLE><ROW name="orphan" id="o"><IMAGE_PARAM_KNOB name="inside" w="5"/></ROW></TABLE>)",
                      {"o.h_align", "o.spacing"}));
    const std::string text = Orvak::SkinEngine::Testing::LogText(log);
    EXPECT_NE(text.find("W: ROW: the element is in no layout and is not shown."), std::string::npos) << text;
    EXPECT_NE(Find("o.h_align"), nullptr) << "held before the table's first row, it keeps its placement options";
    EXPECT_NE(Find("o.spacing"), nullptr);
    EXPECT_EQ(handler->GetStackDepths().openCells, 0u);
    // Unloading after a reset, and once more with nothing left, has to work and leave the data
    // empty; the cell that no parent took goes with it.
    skinData.Reset();
    skinData.Unload();
    skinData.Unload();
    EXPECT_TRUE(skinData.IsEmpty());
}

TEST_F(SkinStyleAndLayout, TheContentOfAWidgetIsLaidOutByItsOwnCellSettings)
{
    ASSERT_TRUE(Parse(R"(<COLUMN width="300"><IMAGE_PARAM_KNOB name="w" id="w" w="100" h="50" layout_type="row"
                               margin="3" internal_h_align="left" internal_v_align="top">
        <IMAGE_PARAM_KNOB name="a" w="10"/><IMAGE_PARAM_KNOB name="b" w="20"/></IMAGE_PARAM_KNOB></COLUMN>)",
                      {"w.h_margin", "w.layout_type", "w.spacing", "w.internal_h_align"}))
        << Orvak::SkinEngine::Testing::LogText(log);
    // Positions count from the corner of the widget "w" and not of the column around it: "a"
    // starts at the margin of 3 and "b" follows at 3 + 10.
    EXPECT_EQ(Where("a").x, 3);
    EXPECT_EQ(Where("b").x, 13) << "side by side";
    EXPECT_EQ(Where("a").y, Where("b").y);
    EXPECT_EQ(Read("w.h_margin"), 3.0f);
    EXPECT_EQ(Read("w.layout_type"), 0.0f);
    EXPECT_EQ(Read("w.internal_h_align"), 0.0f);

    // The tests of the changed settings switch the layout off and on to have the new values
    // applied.
    const auto layOut = [&] {
        root.SetLayoutActive(false);
        root.SetLayoutActive(true);
    };
    Write("w.h_margin", 8.0f);
    Write("w.spacing", 2.0f);
    layOut();
    // The new margin puts "a" at 8, and "b" follows after its width of 10 and the spacing of 2, at
    // 20.
    EXPECT_EQ(Where("a").x, 8);
    EXPECT_EQ(Where("b").x, 20);
    Write("w.layout_type", 1.0f);
    layOut();
    // In a column "a" is centred at 45 by its own default alignment, although the internal
    // alignment of "w" is still left.
    EXPECT_EQ(Where("a").x, (100 - 10) / 2);
    EXPECT_GT(Where("b").y, Where("a").y) << "one below the other";
}

TEST_F(SkinStyleAndLayout, LightWidgetsInsideALightWidgetAreLaidOutInItsCoordinates)
{
    // "outer" opens with no widget around it and gets an adapter; "x" and "y" open inside it and
    // become its light children. Both ways of placing a light widget are therefore covered by one
    // skin.
    ASSERT_TRUE(Parse(R"(<COLUMN width="300"><IMAGE_GROUP_BOX name="outer" id="o" w="100" h="40" layout_type="row"
                              internal_h_align="left">
        <IMAGE_GROUP_BOX name="x" id="x" w="10"/><IMAGE_GROUP_BOX name="y" w="20"/></IMAGE_GROUP_BOX></COLUMN>)",
                      {"o.visible", "x.visible", "x.v_align"}))
        << Orvak::SkinEngine::Testing::LogText(log);
    EXPECT_EQ(lights.at("x")->GetPosition().x, 0);
    EXPECT_EQ(lights.at("y")->GetPosition().x, 10) << "light children side by side in the adapter's row";
    EXPECT_EQ(Read("x.visible"), 1.0f);
    EXPECT_EQ(Find("x.v_align")->GetInfo().GetMax(), 2.0f);
    // Writing the parameter of a nested light widget has to reach that widget itself, which has no
    // adapter of its own.
    Write("x.visible", 0.0f);
    EXPECT_FALSE(lights.at("x")->IsVisible());
    Write("o.visible", 0.0f);
    EXPECT_EQ(Read("o.visible"), 0.0f);
    // The entries that the nested light widgets pushed themselves must be gone as well once their
    // elements have closed.
    const CSkinUIElementsHandler::SStackDepths depths = handler->GetStackDepths();
    EXPECT_EQ(depths.openWidgets + depths.openCells, 0u);
}
