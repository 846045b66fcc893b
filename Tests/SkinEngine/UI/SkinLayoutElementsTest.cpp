#include "SkinEngine/UI/SkinControlsTestSupport.h"
#include "SkinEngine/UI/SkinUITestSupport.h"

#include "Orvak/Containers/CNamedAttributes.h"
#include "Orvak/CoreUtilities/CMemMessageLog.h"
#include "Orvak/GUI/CResourcesManager.h"
#include "Orvak/GUI/LightWidgets/CLightWidget.h"
#include "Orvak/Layout/CGroupLayoutCell.h"
#include "Orvak/Layout/CLayoutCell.h"
#include "Orvak/Layout/CTableLayoutCell.h"
#include "Orvak/DataModel/ICollection.h"
#include "Orvak/SkinEngine/Model/CSkinUICollectionItemFactory.h"
#include "Orvak/SkinEngine/Model/FindDictionaryObject.h"
#include "Orvak/SkinEngine/Parser/CSkinParser.h"
#include "Orvak/SkinEngine/UI/CGUISkinData.h"
#include "Orvak/SkinEngine/UI/CSkinBudget.h"
#include "Orvak/SkinEngine/UI/CSkinUIElementsHandler.h"
#include "Platform/AppKit/Driver.h"
#include "Support/PngFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>

using Orvak::Containers::CNamedAttributes;
using Orvak::Containers::IConstNamedAttributes;
using Orvak::Core::C2DSize;
using Orvak::SkinEngine::CSkinUIElementsHandler;
using Orvak::SkinEngine::Testing::LogText;
namespace Layout = Orvak::Layout;

namespace
{
// The layout elements on a handler, a parser and a skin data without window, under a root column 300 by
// 100 that the test owns and lays out. Stand-ins:
//   IMAGE_PARAM_KNOB name="k" w h: a native test widget of that size in its own layout cell;
//   PROBE name="p": notes the current parent cell and table.
class SkinLayoutElements : public ::testing::Test
{
protected:
    SkinLayoutElements()
    {
        skinData.SetElementsExtension(&elements);
        elements.Also("IMAGE_PARAM_KNOB", [this](CSkinUIElementsHandler& h, const IConstNamedAttributes& a) {
            h.PushStyleState(a);
            auto* widget = new OrvakTest::CSkinTestWidget(a.GetValue("name"), elements.log);
            const C2DSize size(CNamedAttributes::GetIntValue(a, "w", 10), CNamedAttributes::GetIntValue(a, "h", 10));
            widget->SetSize(size);
            knobs[a.GetValue("name")] = widget;
            return h.PlaceSystemWidget(*widget, a, size, false, false, true);
        });
        elements.Also("PROBE", [this](CSkinUIElementsHandler& h, const IConstNamedAttributes& a) {
            const CSkinUIElementsHandler::CHandlerState state = h.MakeCollectionState();
            cells[a.GetValue("name")] = state.defaultParentCell;
            tables[a.GetValue("name")] = state.defaultTable;
            return true;
        });
        handler = std::make_unique<CSkinUIElementsHandler>(&log, &parser, skinData,
                                                           &Orvak::GUI::CResourcesManager::GetInstance(), nullptr);
        parser.SetRootElementName("SKIN");
        root.SetAutoSize(false);
        root.SetFixedSize(C2DSize(300, 100));
        Restart();
    }

    ~SkinLayoutElements() override { Restart(); }

    bool Parse(const std::string& content)
    {
        const std::string path = folder.Write("skin.xml", "<SKIN>" + content + "</SKIN>");
        return parser.Parse(path.c_str());
    }

    // Parses and lays the root out.
    bool Build(const std::string& content)
    {
        const bool parsed = Parse(content);
        root.SetLayoutActive(true);
        return parsed;
    }

    // Back to an empty skin under the root.
    void Restart()
    {
        handler->Reset();
        skinData.Unload();
        root.SetLayoutActive(false);
        knobs.clear();
        cells.clear();
        tables.clear();
        log.Clear();
        CSkinUIElementsHandler::CHandlerState state;
        state.defaultParentCell = &root;
        handler->SetState(state);
    }

    Layout::CGroupLayoutCell& Group(const char* probe)
    {
        auto* group = dynamic_cast<Layout::CGroupLayoutCell*>(cells.at(probe));
        EXPECT_NE(group, nullptr) << probe;
        return *group;
    }

    Orvak::Core::C2DPoint Where(const char* knob) { return knobs.at(knob)->GetPosition(); }

    Layout::CGroupLayoutCell root{300, 100, 0, 0, 0, Layout::kColumnLayout};
    Orvak::SkinEngine::Testing::CTempFolder folder;
    Orvak::CoreUtilities::CMemMessageLog log;
    Orvak::SkinEngine::CSkinParser parser{&log};
    OrvakTest::CTestElements elements;
    Orvak::SkinEngine::CGUISkinData skinData{nullptr, nullptr, &log};
    std::unique_ptr<CSkinUIElementsHandler> handler;
    std::map<std::string, OrvakTest::CSkinTestWidget*> knobs;
    std::map<std::string, Layout::IGroupLayoutCell*> cells;
    std::map<std::string, Layout::CTableLayoutCell*> tables;
};
} // namespace

TEST_F(SkinLayoutElements, EachGroupElementArrangesItsContentItsOwnWay)
{
    struct SCase
    {
        const char* group;
        int layoutType;
    };
    const SCase cases[] = {
        {R"(<ROW>)", Layout::kRowLayout},
        {R"(<COLUMN>)", Layout::kColumnLayout},
        {R"(<LAYER_STACK>)", Layout::kLayerStackLayout},
        {R"(<CELL>)", Layout::kColumnLayout},
        {R"(<CELL layout_type="row">)", Layout::kRowLayout},
        {R"(<CELL layout_type="layer_stack">)", Layout::kLayerStackLayout},
        {R"(<CELL layout_type="column">)", Layout::kColumnLayout},
        {R"(<CELL layout_type="ROW">)", Layout::kColumnLayout},
    };
    for (const SCase& c : cases)
    {
        Restart();
        const std::string group = c.group;
        const std::string element = group.substr(1, group.find_first_of(" >") - 1);
        ASSERT_TRUE(Parse(group + R"(<PROBE name="g"/></)" + element + ">")) << LogText(log);
        EXPECT_EQ(Group("g").GetLayoutType(), c.layoutType) << c.group;
    }

    Restart();
    ASSERT_TRUE(Parse(R"(<ROW margin="3" v_margin="5" spacing="4"><PROBE name="g"/></ROW>)"));
    EXPECT_EQ(Group("g").GetHMargin(), 3);
    EXPECT_EQ(Group("g").GetVMargin(), 5);
    EXPECT_EQ(Group("g").GetSpacing(), 4);
    EXPECT_EQ(handler->GetStackDepths().openCells + handler->GetStackDepths().fonts, 0u);
}

TEST_F(SkinLayoutElements, AGivenSizeFixesTheGroupAndAnAbsentOneFollowsTheContent)
{
    struct SCase
    {
        const char* size;
        C2DSize expected;
    };
    const SCase cases[] = {
        {"", C2DSize(40, 20)},
        {R"(width="-1" height="-1")", C2DSize(40, 20)},
        {R"(width="50")", C2DSize(50, 20)},
        {R"(height="12px")", C2DSize(40, 12)},
        {R"(width="abc")", C2DSize(40, 20)},
        {R"(width="50%")", C2DSize(50, 20)},
    };
    for (const SCase& c : cases)
    {
        Restart();
        ASSERT_TRUE(Parse(std::string("<COLUMN ") + c.size + R"(><PROBE name="g"/>
            <IMAGE_PARAM_KNOB name="k" w="40" h="20"/></COLUMN>)"));
        Layout::CGroupLayoutCell& group = Group("g");
        group.ComputeSize();
        EXPECT_EQ(group.GetSize(), c.expected) << c.size;
    }

    // A percentage also gives the group that share of its parent.
    Restart();
    ASSERT_TRUE(Build(R"(<ROW width="300" internal_h_align="left"><COLUMN width="50%"/><IMAGE_PARAM_KNOB name="after"/></ROW>)"));
    EXPECT_EQ(Where("after").x, 150);
}

TEST_F(SkinLayoutElements, ATableSpacesItsColumnsAndRows)
{
    ASSERT_TRUE(Build(R"(<TABLE spacing="4" h_spacing="-1" v_spacing="2" margin="1">
        <TABLE_ROW/><IMAGE_PARAM_KNOB name="a"/><IMAGE_PARAM_KNOB name="b"/>
        <TABLE_ROW/><IMAGE_PARAM_KNOB name="c"/></TABLE>)"))
        << LogText(log);
    EXPECT_EQ(Where("b").x - Where("a").x, 10 + 4) << "-1 is the spacing";
    EXPECT_EQ(Where("c").y - Where("a").y, 10 + 2);
    EXPECT_EQ(Where("c").x, Where("a").x);
}

// The columns' own spacing stands in for the spacing of both, as the rows' does; the factory skin's
// tables give both.
TEST_F(SkinLayoutElements, ATablesColumnsAndRowsTakeTheirOwnSpacing)
{
    const struct
    {
        const char* attributes;
        int columns;
        int rows;
    } cases[] = {
        {R"(spacing="4" h_spacing="7")", 7, 4},
        {R"(spacing="4" h_spacing="0" v_spacing="-1")", 0, 4},
        {R"(h_spacing="10" v_spacing="8")", 10, 8},
        {R"(h_spacing="3")", 3, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.attributes);
        Restart();
        ASSERT_TRUE(Build(std::string("<TABLE ") + c.attributes + R"(>
            <TABLE_ROW/><IMAGE_PARAM_KNOB name="a"/><IMAGE_PARAM_KNOB name="b"/>
            <TABLE_ROW/><IMAGE_PARAM_KNOB name="c"/></TABLE>)"))
            << LogText(log);
        EXPECT_EQ(Where("b").x - Where("a").x, 10 + c.columns);
        EXPECT_EQ(Where("c").y - Where("a").y, 10 + c.rows);
    }
}

TEST_F(SkinLayoutElements, ARowIsAsHighAsItsHeightSays)
{
    const std::pair<const char*, int> cases[] = {
        {R"(height="50%")", 50}, {R"(height="25.5%")", 25}, {R"(height="30")", 30}, {R"(height="12.5")", 12},
        {R"(height="50%x")", 50}, {R"(height="%")", 10},    {R"(height="-5")", 10}, {R"(height="")", 10},
        {"", 10},
    };
    for (const auto& [height, expected] : cases)
    {
        Restart();
        ASSERT_TRUE(Build(std::string(R"(<TABLE height="100" internal_v_align="top"><TABLE_ROW )") + height +
                          R"(/><IMAGE_PARAM_KNOB name="first"/><TABLE_ROW/><IMAGE_PARAM_KNOB name="second"/></TABLE>)"))
            << LogText(log);
        EXPECT_EQ(Where("second").y, expected) << height;
    }
}

TEST_F(SkinLayoutElements, TableRowsGoToTheInnermostOpenTableAndTheirContentToTheCurrentParent)
{
    ASSERT_TRUE(Build(R"(<TABLE><TABLE_ROW/><ROW><TABLE_ROW/>
                             <IMAGE_PARAM_KNOB name="a"/><IMAGE_PARAM_KNOB name="b"/></ROW>
                           <IMAGE_PARAM_KNOB name="c"/></TABLE>)"))
        << LogText(log);
    EXPECT_EQ(Where("a").y, Where("b").y) << "side by side in the row";
    EXPECT_GT(Where("b").x, Where("a").x);
    EXPECT_GT(Where("c").y, Where("a").y) << "the row of the inner TABLE_ROW";

    Restart();
    ASSERT_TRUE(Build(R"(<TABLE><TABLE_ROW/><IMAGE_PARAM_KNOB name="a"/>
                           <TABLE><TABLE_ROW/><IMAGE_PARAM_KNOB name="inner"/></TABLE>
                           <TABLE_ROW/><IMAGE_PARAM_KNOB name="c"/></TABLE>)"))
        << LogText(log);
    EXPECT_EQ(Where("c").x, Where("a").x) << "first column of the outer table";
    EXPECT_GT(Where("c").y, Where("a").y);
    EXPECT_GT(Where("inner").x, Where("a").x);
    EXPECT_EQ(handler->GetStackDepths().tables, 0u);
}

TEST_F(SkinLayoutElements, ContentOutsideATablesRowsIsKeptOutOfTheLayoutWithAWarning)
{
    EXPECT_TRUE(Build(R"(<TABLE><IMAGE_PARAM_KNOB name="early"/><TABLE_ROW/><IMAGE_PARAM_KNOB name="later"/></TABLE>)"));
    EXPECT_NE(LogText(log).find("W: IMAGE_PARAM_KNOB: the element is in no layout and is not shown."),
              std::string::npos)
        << LogText(log);

    Restart();
    EXPECT_FALSE(Parse(R"(<ROW/><TABLE_ROW height="5"/><IMAGE_PARAM_KNOB name="k"/>)"));
    EXPECT_NE(LogText(log).find("E: Cannot TABLE_ROW element outside a TABLE element."), std::string::npos)
        << LogText(log);
    const CSkinUIElementsHandler::SStackDepths depths = handler->GetStackDepths();
    EXPECT_EQ(depths.fonts + depths.textColors + depths.openCells, 0u) << "the close pops what the open pushed";
}

namespace
{
using SkinTableWindow = OrvakTest::SkinControlsTest;

// Whether any pixel of the window's picture has the colour (0xRRGGBB).
bool Shows(OrvakTest::NativeObject* window, uint32_t rgb)
{
    const OrvakTest::SRgbaPicture picture = OrvakTest::DecodePng(Platform::AppKit::Driver::SnapshotPng(window));
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            if ((picture.At(x, y) & 0xFFFFFFu) == rgb)
                return true;
    return false;
}
} // namespace

// What a table refuses before its first row, a widget or a group with widgets in it, is in no layout
// and shown nowhere: it draws nothing and takes no mouse, also once the skin's model asks to show it.
TEST_F(SkinTableWindow, WidgetsATableRefusesAreNeitherDrawnNorTakeTheMouse)
{
    Picture("red.png", 40, 80, 0xFF0000);
    Picture("blue.png", 40, 80, 0x0000FF);
    m_asked = {"early.visible", "inside.visible", "lost.display"};
    ASSERT_TRUE(Load(R"(<ROW margin="60"><TABLE><IMAGE_PARAM_KNOB name="early" id="early" param_id="p" image="red.png"/>
                           <ROW id="lost"><IMAGE_PARAM_KNOB name="inside" id="inside" param_id="p" image="red.png"/></ROW>
                           <TABLE_ROW/><IMAGE_PARAM_KNOB name="later" param_id="q" image="blue.png"/></TABLE></ROW>)",
                     R"(<PARAM id="p" max="10"/><PARAM id="q" max="10"/>)"))
        << m_report;
    EXPECT_NE(m_report.find("IMAGE_PARAM_KNOB: the element is in no layout and is not shown."), std::string::npos)
        << m_report;
    Show();
    EXPECT_TRUE(Shows(m_hostWindow, 0x0000FF)) << "the table's own knob";
    for (const char* refused : {"early", "inside"})
        EXPECT_FALSE(Named(refused).IsVisible()) << refused;
    EXPECT_FALSE(Shows(m_hostWindow, 0xFF0000));

    // Where the refused knobs would stand, at the corner of their parent.
    Param("p").SetValue(5.0f);
    Press({20, 20});
    DragTo({20, 0});
    ReleaseAt({20, 0});
    EXPECT_EQ(Param("p").GetValue(), 5.0f);

    for (const char* shown : {"early.visible", "inside.visible", "lost.display"})
        Param(shown).SetValue(1.0f);
    Show();
    for (const char* refused : {"early", "inside"})
        EXPECT_FALSE(Named(refused).IsVisible()) << refused;
    EXPECT_FALSE(Shows(m_hostWindow, 0xFF0000));
}

namespace
{
class SkinLayoutLoads : public OrvakTest::SkinWindowTest
{
protected:
    // Sets the skin's parameter "n" and lets the displays refresh twice: a count held for a refresh is
    // applied, and the next change goes in at once again.
    void SetCountAndRefresh(float n)
    {
        Param("n").SetValue(n);
        for (int refresh = 0; refresh < 2; ++refresh)
            Advance(Orvak::SkinEngine::CSkinUICollectionItemFactory::kPacingPeriodMs);
    }
};
} // namespace

// Cells that a group holds and the skin data lists too, and rows that collection items add to the skin's
// table, are each released once.
TEST_F(SkinLayoutLoads, ASkinOfNestedRowsTablesAndACollectionLoadsAndUnloadsCleanly)
{
    const std::string skin = R"(<SKIN><COLUMN><ROW><TABLE spacing="2"><TABLE_ROW/><IMAGE name="A"/>
        <COLLECTION id="list" count="3"><TABLE_ROW height="20"/><CELL><IMAGE name="I"/></CELL></COLLECTION>
        <TABLE_ROW/><TABLE><TABLE_ROW/><LAYER_STACK><IMAGE name="B"/></LAYER_STACK></TABLE></TABLE></ROW>
        <CELL layout_type="row"><IMAGE name="C"/></CELL></COLUMN></SKIN>)";
    for (int round = 0; round < 4; ++round)
    {
        ASSERT_TRUE(LoadSkin(skin));
        m_window->DestroySystemObject();
        EXPECT_TRUE(m_window->GetSkinData().IsEmpty());
    }
}

// Opening and closing four times the widgets, in every layout kind and through a collection's items,
// costs the layout about four times the work, not sixteen: no widget added or taken out walks its
// siblings, and a group is laid out once a build or teardown, not once a widget.
TEST_F(SkinLayoutLoads, OpeningAndClosingWidgetsCostsTheLayoutWorkInProportion)
{
    const std::string text = R"(<TEXT value="x" width="10" height="10"/>)";
    const std::string repeated = R"(<COLLECTION id="c" count="1"><REPEAT count="COUNT">)" + text + "</REPEAT></COLLECTION>";
    const struct
    {
        const char* kind;
        std::string skin;
    } cases[] = {
        {"column", R"(<SKIN layout_type="column">)" + repeated + "</SKIN>"},
        {"row", R"(<SKIN layout_type="row">)" + repeated + "</SKIN>"},
        {"layer stack", R"(<SKIN layout_type="layer_stack">)" + repeated + "</SKIN>"},
        {"table", "<SKIN><TABLE><TABLE_ROW/>" + repeated + "</TABLE></SKIN>"},
        {"collection items", R"(<SKIN><ROW><COLLECTION id="c" count="COUNT">)" + text + "</COLLECTION></ROW></SKIN>"},
        {"collections in items", R"(<SKIN><ROW><COLLECTION id="c" count="COUNT"><COLLECTION id="$item_id$.in" count="1">)" +
                                     text + "</COLLECTION></COLLECTION></ROW></SKIN>"},
        {"table rows of items",
         R"(<SKIN><TABLE><COLLECTION id="c" count="COUNT"><TABLE_ROW/>)" + text + "</COLLECTION></TABLE></SKIN>"},
    };
    // The children the layout visits while the skin with `count` for its mark loads and closes again.
    const auto visits = [this](std::string skin, int count) {
        skin.replace(skin.find("COUNT"), 5, std::to_string(count));
        const uint64_t before = Layout::CLayoutCell::GetVisitCount();
        EXPECT_TRUE(LoadSkin(skin)) << (m_presenter.texts.empty() ? "" : m_presenter.texts.back());
        m_window->DestroySystemObject();
        EXPECT_TRUE(m_window->GetSkinData().IsEmpty());
        return Layout::CLayoutCell::GetVisitCount() - before;
    };
    constexpr int kWidgets = 100;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.kind);
        const uint64_t small = visits(c.skin, kWidgets);
        const uint64_t large = visits(c.skin, 4 * kWidgets);
        EXPECT_GT(small, static_cast<uint64_t>(kWidgets));
        EXPECT_LE(large, 5 * small) << small << " and " << large << " visits";
    }
}

namespace
{
// A shown skin whose collection "c" of `item` an item has its count follow the skin's parameter "n",
// both at `count`. A non-empty `table` opens the TABLE the collection stands in, closed after it.
std::string LinkedSkin(const std::string& skinAttributes, const std::string& table, const std::string& item,
                       int count = 0)
{
    const std::string n = std::to_string(count);
    std::string skin = R"(<SKIN width="240" height="120" )" + skinAttributes +
                       R"(><PARAM id="n" min="0" max="4096" default=")" + n + R"("/>)" + table +
                       R"(<COLLECTION id="c" count=")" + n + R"(">)" + item + "</COLLECTION>";
    if (!table.empty())
        skin += "</TABLE>";
    return skin + R"(<PARAM_LINK from="n" to="c.count"/></SKIN>)";
}

// `count` TEXTs of the given size attributes.
std::string Texts(int count, const std::string& size)
{
    std::string texts;
    for (int i = 0; i < count; ++i)
        texts += R"(<TEXT value="x" )" + size + "/>";
    return texts;
}

// A shown skin of one collection of `texts` TEXTs an item, in the given layout, whose count follows the
// skin's parameter "n".
std::string LinkedCollectionSkin(const char* layoutType, int texts, const std::string& skinAttributes = "")
{
    return LinkedSkin(skinAttributes + R"( layout_type=")" + layoutType + R"(")", "",
                      Texts(texts, R"(width="10" height="10")"));
}
} // namespace

// A collection's count raised and lowered while its skin is shown, to four times the widgets, in a column
// and in a layer stack, costs about four times the work, not sixteen: what the change places is redrawn
// once the change is over, not worked out for each widget, and the widgets that go leave in proportion.
TEST_F(SkinLayoutLoads, ACountRaisedAndLoweredWhileShownCostsInProportion)
{
    constexpr int kTexts = 25;
    constexpr int kItems = 8;
    for (const char* kind : {"column", "layer_stack"})
    {
        SCOPED_TRACE(kind);
        ASSERT_TRUE(LoadSkin(LinkedCollectionSkin(kind, kTexts)))
            << (m_presenter.texts.empty() ? "" : m_presenter.texts.back());
        const int own = m_window->GetSkinData().GetBudget().GetWidgetCount();
        const auto work = [this, own](int items) {
            const uint64_t before = OrvakTest::LayoutWork();
            SetCountAndRefresh(static_cast<float>(items));
            EXPECT_EQ(m_window->GetSkinData().GetBudget().GetWidgetCount(), own + items * kTexts);
            SetCountAndRefresh(0.0f);
            return OrvakTest::LayoutWork() - before;
        };
        const uint64_t small = work(kItems);
        const uint64_t large = work(4 * kItems);
        EXPECT_GT(small, static_cast<uint64_t>(kItems * kTexts));
        EXPECT_LE(large, 5 * small) << small << " and " << large;
        EXPECT_TRUE(m_presenter.texts.empty()) << m_presenter.texts.front();
        m_window->DestroySystemObject();
    }
}

// A count raised and lowered again while many items stand, in groups that size their widgets (a percent
// of the group's width or height, a flex weight) and in tables of such widgets, costs about four times
// the work with four times the items, standing and changed, not sixteen: the widgets that come are
// sized and placed with the group, once the change is over, not each one again after the group.
TEST_F(SkinLayoutLoads, ACountChangedWhereTheGroupSizesTheWidgetsCostsInProportion)
{
    constexpr int kTexts = 5;
    constexpr int kItems = 8;
    // The skin's layout type, what the collection stands in, what starts each item, and its TEXTs'
    // sizes.
    const auto skin = [](const std::string& layoutType, const std::string& table, const std::string& itemStart,
                         const std::string& size) {
        return LinkedSkin(R"(layout_type=")" + layoutType + R"(")", table, itemStart + Texts(kTexts, size));
    };
    const std::string table = R"(<TABLE width="240" height="120">)";
    const struct
    {
        const char* kind;
        std::string skin;
    } cases[] = {
        {"column, half the width", skin("column", "", "", R"(width="50%" height="10")")},
        {"row, half the height", skin("row", "", "", R"(width="10" height="50%")")},
        {"column, flex weights", skin("column", "", "", R"(width="10" height="10" flex="1")")},
        {"row, flex weights", skin("row", "", "", R"(width="10" height="10" flex="1")")},
        {"table of one row", skin("column", table + "<TABLE_ROW/>", "", R"(width="50%" height="10")")},
        {"table of a row an item",
         skin("column", table, R"(<TABLE_ROW height="10%"/>)", R"(width="50%" height="50%")")},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.kind);
        const auto work = [&](int standing, int changed) {
            EXPECT_TRUE(LoadSkin(c.skin)) << (m_presenter.texts.empty() ? "" : m_presenter.texts.back());
            SetCountAndRefresh(static_cast<float>(standing));
            const uint64_t before = OrvakTest::LayoutWork();
            SetCountAndRefresh(static_cast<float>(standing + changed));
            SetCountAndRefresh(static_cast<float>(standing));
            const uint64_t done = OrvakTest::LayoutWork() - before;
            EXPECT_TRUE(m_presenter.texts.empty()) << m_presenter.texts.front();
            m_window->DestroySystemObject();
            return done;
        };
        const uint64_t small = work(kItems, kItems);
        const uint64_t large = work(4 * kItems, 4 * kItems);
        EXPECT_GT(small, static_cast<uint64_t>(kItems * kTexts));
        EXPECT_LE(large, 5 * small) << small << " and " << large;
    }
}

// Widgets out of view (display="false") take no room in their group or table: the size each measures
// once it is built moves nothing else, so it costs no walk of what stands there. Four times the items,
// each with one such widget, cost about four times the work, not sixteen, to load as to raise the
// count and lower it again.
TEST_F(SkinLayoutLoads, WidgetsOutOfViewCostInProportion)
{
    constexpr int kItems = 8;
    // What the collection stands in, what starts each item, and the sizes of its TEXTs in view.
    const auto skin = [](const std::string& table, const std::string& itemStart, const std::string& size,
                         int count) {
        return LinkedSkin("", table, itemStart + Texts(4, size) + R"(<TEXT value="y" display="false"/>)", count);
    };
    const std::string table = R"(<TABLE width="240" height="120">)";
    const struct
    {
        const char* kind;
        std::string table;
        std::string itemStart;
        std::string size;
    } cases[] = {
        {"column", "", "", R"(width="10" height="10")"},
        {"column, half the width", "", "", R"(width="50%" height="10")"},
        {"table of one row", table + "<TABLE_ROW/>", "", R"(width="10" height="10")"},
        {"table of one row, half the width", table + "<TABLE_ROW/>", "", R"(width="50%" height="10")"},
        {"table of a row an item, half the width", table, "<TABLE_ROW/>", R"(width="50%" height="10")"},
    };
    struct SWork
    {
        uint64_t load;
        uint64_t change;
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.kind);
        const auto work = [&](int items) {
            SWork done{};
            uint64_t before = OrvakTest::LayoutWork();
            EXPECT_TRUE(LoadSkin(skin(c.table, c.itemStart, c.size, items)))
                << (m_presenter.texts.empty() ? "" : m_presenter.texts.back());
            done.load = OrvakTest::LayoutWork() - before;
            before = OrvakTest::LayoutWork();
            SetCountAndRefresh(static_cast<float>(2 * items));
            SetCountAndRefresh(static_cast<float>(items));
            done.change = OrvakTest::LayoutWork() - before;
            EXPECT_TRUE(m_presenter.texts.empty()) << m_presenter.texts.front();
            m_window->DestroySystemObject();
            return done;
        };
        const SWork small = work(kItems);
        const SWork large = work(4 * kItems);
        EXPECT_LE(large.load, 5 * small.load) << small.load << " and " << large.load << " to load";
        EXPECT_LE(large.change, 5 * small.change) << small.change << " and " << large.change << " to change";
    }
}

// Closing four times the items, the count brought to 0 while the skin is shown or the skin closed with
// its items, takes out their widgets with about four times the work, not sixteen.
TEST_F(SkinLayoutLoads, ClosingManyItemsCostsInProportion)
{
    constexpr int kTexts = 25;
    constexpr int kItems = 8;
    const auto work = [this](int items, bool closeSkin) {
        EXPECT_TRUE(LoadSkin(LinkedCollectionSkin("column", kTexts)));
        SetCountAndRefresh(static_cast<float>(items));
        const uint64_t before = Orvak::GUI::CLightWidget::GetSiblingVisitCount();
        if (closeSkin)
            m_window->DestroySystemObject();
        else
            SetCountAndRefresh(0.0f);
        const uint64_t done = Orvak::GUI::CLightWidget::GetSiblingVisitCount() - before;
        m_window->DestroySystemObject();
        return done;
    };
    for (const bool closeSkin : {false, true})
    {
        SCOPED_TRACE(closeSkin ? "the skin closed" : "the count brought to 0");
        const uint64_t small = work(kItems, closeSkin);
        const uint64_t large = work(4 * kItems, closeSkin);
        EXPECT_LE(large, 5 * std::max<uint64_t>(small, kItems * kTexts)) << small << " and " << large;
    }
}

namespace
{
// A shown skin whose model collection "k" follows the skin's parameter "n", with `foreaches` FOREACHes
// over it of `texts` TEXTs an item, in the given layout.
std::string ForEachSkin(const char* layoutType, int foreaches, int texts)
{
    std::string skin = std::string(R"(<SKIN width="240" height="120" layout_type=")") + layoutType +
                       R"("><MODEL><COLLECTION id="k" count="0" max_count="4096"><PARAM id="$item_id$.g" max="10"/>)"
                       R"(</COLLECTION></MODEL><PARAM id="n" min="0" max="4096" default="0"/>)";
    for (int f = 0; f < foreaches; ++f)
    {
        skin += R"(<FOREACH collection_id="k">)";
        for (int i = 0; i < texts; ++i)
            skin += R"(<TEXT value="x" width="10" height="10"/>)";
        skin += "</FOREACH>";
    }
    return skin + R"(<PARAM_LINK from="n" to="k.count"/></SKIN>)";
}

// A shown skin whose collection "c" follows "n", each of its items a TEXT and a FOREACH over "c" itself.
std::string SelfForEachSkin()
{
    return R"(<SKIN width="240" height="120" layout_type="column"><PARAM id="n" min="0" max="4096" default="0"/>)"
           R"(<COLLECTION id="c" count="0"><TEXT value="x" width="10" height="10"/><FOREACH collection_id="c">)"
           R"(<TEXT value="y" width="10" height="10"/></FOREACH></COLLECTION><PARAM_LINK from="n" to="c.count"/></SKIN>)";
}
} // namespace

// Lowering to 0 a collection that FOREACHes follow, with four times the items, takes their widgets out
// with about the same work a widget, not four times as much: what each FOREACH lets go of is part of the
// one change of its items, laid out once, not once an item. So in every layout kind, with forty
// FOREACHes over one collection, and with items that each FOREACH their own collection.
TEST_F(SkinLayoutLoads, WhatAForEachLetsGoCostsInProportion)
{
    const struct
    {
        const char* kind;
        std::string skin;
    } cases[] = {
        {"column", ForEachSkin("column", 1, 10)},
        {"row", ForEachSkin("row", 1, 10)},
        {"layer stack", ForEachSkin("layer_stack", 1, 10)},
        {"forty FOREACHes", ForEachSkin("column", 40, 1)},
        {"items that FOREACH their own collection", SelfForEachSkin()},
    };
    struct SLowered
    {
        uint64_t work;
        int widgets;
    };
    const auto lower = [this](const std::string& skin, int items) {
        EXPECT_TRUE(LoadSkin(skin)) << (m_presenter.texts.empty() ? "" : m_presenter.texts.back());
        SetCountAndRefresh(static_cast<float>(items));
        const int shown = m_window->GetSkinData().GetBudget().GetWidgetCount();
        const uint64_t before = OrvakTest::LayoutWork();
        SetCountAndRefresh(0.0f);
        const SLowered lowered{OrvakTest::LayoutWork() - before, shown - m_window->GetSkinData().GetBudget().GetWidgetCount()};
        EXPECT_TRUE(m_presenter.texts.empty()) << m_presenter.texts.front();
        m_window->DestroySystemObject();
        return lowered;
    };
    constexpr int kItems = 8;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.kind);
        const SLowered small = lower(c.skin, kItems);
        const SLowered large = lower(c.skin, 4 * kItems);
        ASSERT_GT(small.widgets, 0);
        ASSERT_GT(large.widgets, small.widgets);
        EXPECT_LE(large.work * static_cast<uint64_t>(small.widgets), 2 * small.work * static_cast<uint64_t>(large.widgets))
            << small.work << " for " << small.widgets << " widgets, " << large.work << " for " << large.widgets;
    }
}

// Counts that feed each other, which a value sets anew at every refresh without changing where the build
// with it ends them (as a value that follows the audio does), cost the same beside ten times the
// standing items: the change's own steps and the settle after it bring the counts back where they stood,
// and the collection that no link reaches is neither built again nor laid out again.
TEST_F(SkinLayoutLoads, ALoopSetAnewAtEveryRefreshCostsNothingOfWhatNoLinkReaches)
{
    const std::string text = R"(<TEXT value="x" width="10" height="10"/>)";
    const auto skin = [&text](int standing) {
        return R"(<SKIN width="400" height="200" layout_type="column" internal_h_align="left" )"
               R"(internal_v_align="top"><PARAM id="n" min="0" max="4096" default="2"/><COLLECTION id="c1" )"
               R"(count="1">)" +
               text + R"(</COLLECTION><COLLECTION id="c2" count="1">)" + text +
               R"(</COLLECTION><COLLECTION id="big" count=")" + std::to_string(standing) + R"(">)" + text + text +
               R"(</COLLECTION><PARAM_LINK from="c1.count" to="c2.count" formula="x+1"/>)"
               R"(<PARAM_LINK from="n" to="c1.count"/><PARAM_LINK from="c2.count" to="c1.count" formula="x+1"/>)"
               R"(</SKIN>)";
    };
    const auto work = [&](int standing) {
        EXPECT_TRUE(LoadSkin(skin(standing))) << (m_presenter.texts.empty() ? "" : m_presenter.texts.back());
        SetCountAndRefresh(2.25f);
        const int widgets = m_window->GetSkinData().GetBudget().GetWidgetCount();
        const uint64_t before = OrvakTest::LayoutWork();
        for (int round = 0; round < 4; ++round)
            SetCountAndRefresh(round % 2 == 0 ? 2.0f : 2.25f);
        const uint64_t done = OrvakTest::LayoutWork() - before;
        EXPECT_EQ(m_window->GetSkinData().GetBudget().GetWidgetCount(), widgets);
        EXPECT_TRUE(m_presenter.texts.empty()) << m_presenter.texts.front();
        m_window->DestroySystemObject();
        return done;
    };
    const uint64_t small = work(20);
    const uint64_t large = work(200);
    EXPECT_LE(large, 2 * small + 100) << small << " and " << large;
}

// A count that goes a few items up and down again while many items stand, in a column, a row and a
// layer stack whose content starts at the top left (nothing that stands moves), costs what the few
// items cost: with ten times the standing items it costs no more. Neither the standing widgets' places
// nor their redraws are worked out again.
TEST_F(SkinLayoutLoads, AFewItemsThatComeAndGoWhileManyStandCostWhatTheyChange)
{
    constexpr int kTexts = 5;
    constexpr int kStanding = 20;
    for (const char* kind : {"column", "row", "layer_stack"})
    {
        SCOPED_TRACE(kind);
        const auto work = [this, kind](int standing) {
            EXPECT_TRUE(LoadSkin(LinkedCollectionSkin(kind, kTexts, R"(internal_h_align="left" internal_v_align="top")")));
            SetCountAndRefresh(static_cast<float>(standing));
            const uint64_t before = OrvakTest::LayoutWork();
            for (int round = 0; round < 3; ++round)
            {
                SetCountAndRefresh(static_cast<float>(standing + 2));
                SetCountAndRefresh(static_cast<float>(standing));
            }
            const uint64_t done = OrvakTest::LayoutWork() - before;
            m_window->DestroySystemObject();
            return done;
        };
        const uint64_t few = work(kStanding);
        const uint64_t many = work(10 * kStanding);
        EXPECT_GT(few, 0u);
        EXPECT_LE(many, 2 * few) << few << " and " << many;
    }
}

// While the skin is shown, a count that changes faster than its displays refresh is applied at most
// once a refresh, the latest count each time; the parameter holds every value at once, the last count
// is always applied, and a change undone within a refresh builds nothing.
TEST_F(SkinLayoutLoads, ACountThatChangesFasterThanTheDisplaysRefreshIsAppliedOnceARefresh)
{
    constexpr int kTexts = 2;
    constexpr int kRefreshMs = Orvak::SkinEngine::CSkinUICollectionItemFactory::kPacingPeriodMs;
    ASSERT_TRUE(LoadSkin(LinkedCollectionSkin("column", kTexts)));
    const int own = m_window->GetSkinData().GetBudget().GetWidgetCount();
    const auto items = [this, own] { return (m_window->GetSkinData().GetBudget().GetWidgetCount() - own) / kTexts; };

    Param("n").SetValue(3.0f);
    EXPECT_EQ(items(), 3) << "the first change is shown at once";
    for (const float n : {5.0f, 7.0f, 4.0f})
        Param("n").SetValue(n);
    EXPECT_EQ(items(), 3) << "the changes that follow wait for the refresh";
    EXPECT_EQ(Param("n").GetValue(), 4.0f);
    Advance(kRefreshMs);
    EXPECT_EQ(items(), 4) << "the latest count, at the refresh";
    Advance(kRefreshMs);
    Param("n").SetValue(6.0f);
    EXPECT_EQ(items(), 6) << "after a refresh without a change, a change is shown at once again";

    for (const float n : {9.0f, 6.0f})
        Param("n").SetValue(n);
    const uint64_t before = OrvakTest::LayoutWork();
    Advance(kRefreshMs);
    EXPECT_EQ(items(), 6);
    EXPECT_EQ(OrvakTest::LayoutWork(), before) << "a change undone within the refresh is not built";
    Advance(kRefreshMs);
    m_window->DestroySystemObject();
}

// A count held for the refresh is the collection's count as far as its state goes: a state saved
// meanwhile (the editor closed, the preset saved) keeps it, and a state applied meanwhile is not taken
// for the count already built.
TEST_F(SkinLayoutLoads, ACountHeldForTheRefreshIsTheOneASavedStateKeeps)
{
    constexpr int kRefreshMs = Orvak::SkinEngine::CSkinUICollectionItemFactory::kPacingPeriodMs;
    std::string skin = LinkedCollectionSkin("column", 1);
    skin.replace(skin.find(R"(count="0">)"), 10, R"(count="0" persistent="true">)");
    // Set directly: a link would hand its own count on again once a state is applied.
    skin.erase(skin.find("<PARAM_LINK"), skin.find("</SKIN>") - skin.find("<PARAM_LINK"));
    ASSERT_TRUE(LoadSkin(skin));
    Orvak::SkinEngine::CSkinModel& model = m_window->GetSkinData().GetModel();
    const auto savedCount = [&model] {
        Orvak::SkinEngine::CSkinModel::CState state;
        model.GetState(state);
        for (const auto& count : state.GetCountStates())
            if (std::string(count.GetName().GetString()) == "c.count")
                return count.GetValue();
        return -1;
    };
    auto* collection =
        Orvak::SkinEngine::FindDictionaryObject<Orvak::DataModel::ICollection>(model.GetObjects(), "c", false);
    ASSERT_NE(collection, nullptr);

    collection->SetCount(3);
    collection->SetCount(7);
    ASSERT_EQ(collection->GetCount(), 3) << "the second change waits for the refresh";
    EXPECT_EQ(savedCount(), 7);

    Advance(kRefreshMs);
    Advance(kRefreshMs);
    ASSERT_EQ(collection->GetCount(), 7);
    collection->SetCount(3);
    ASSERT_EQ(collection->GetCount(), 3);
    Orvak::SkinEngine::CSkinModel::CState atThree;
    model.GetState(atThree);
    collection->SetCount(12);
    ASSERT_EQ(collection->GetCount(), 3) << "12 is held";
    model.ApplyState(atThree);
    Advance(kRefreshMs);
    EXPECT_EQ(collection->GetCount(), 3) << "the state's count, though the collection was built at another";
    m_window->DestroySystemObject();
}
