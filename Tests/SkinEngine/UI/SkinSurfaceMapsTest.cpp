/*
 * Loads small skins with a surface colour map, a colour scale, a ruler or a grid and checks what
 * they draw, how tall they are and what the report says. The fixture first pairs the four tags
 * with their open handlers. A test then loads skin markup together with a model and, where pixels
 * matter, shows the window before reading them back from the host window.
 */
#include "SkinEngine/UI/SkinControlsTestSupport.h"

#include "Orvak/DataModel/GUIWidgets/CGUIColorScaleViewer.h"
#include "Orvak/DataModel/GUIWidgets/CGUIGrid.h"
#include "Orvak/DataModel/GUIWidgets/CGUIRuler.h"
#include "Orvak/DataModel/GUIWidgets/CGUISurfaceColorMap.h"
#include "Orvak/SkinEngine/UI/CSkinUIElementsHandler.h"

#include "Platform/AppKit/Driver.h"

#include <gtest/gtest.h>

#include <string>

using Orvak::Core::C2DPoint;
using Orvak::Core::C2DSize;
using namespace Orvak::DataModel::GUIWidgets;

namespace
{
namespace Driver = Platform::AppKit::Driver;
using Handler = Orvak::SkinEngine::CSkinUIElementsHandler;

class SkinSurfaceMaps : public OrvakTest::SkinControlsTest
{
protected:
    void SetUp() override
    {
        SkinControlsTest::SetUp();
        OpenNamed({
            {"SURFACE_COLORMAP_2DPLOT", &Handler::OnSurfaceColormap2DPlotOpen},
            {"COLOR_SCALE", &Handler::OnColorScaleOpen},
            {"RULER", &Handler::OnRulerOpen},
            {"GRID", &Handler::OnGridOpen},
        });
    }

    // Takes x and y from the widget's own corner and adds its window position, asked for anew on
    // each call. The mask drops the top eight bits, so results compare with plain 0xRRGGBB values.
    uint32_t PixelIn(const std::string& name, int x, int y)
    {
        const C2DPoint corner = Named(name).GetWindowPosition();
        return Driver::PixelAt(m_hostWindow, corner.x + x, corner.y + y) & 0xFFFFFFu;
    }
};

// A surface whose value is its x position, all three axes 0 to 1.
const std::string kSurfaceMapModel = R"(<FORMULA_SURFACE id="s" formula="x" x_max="1" y_max="1" z_max="1"/><PARAM id="p" max="10"/>)";

TEST_F(SkinSurfaceMaps, ColourMapGoesFromBlackToWhiteWhateverTheTextColour)
{
    m_asked = {"s"};
    ASSERT_TRUE(Load(R"(<ROW text_color="#FF0000"><SURFACE_COLORMAP_2DPLOT name="m" surface_id="s" width="200"
                             height="100" sample_rate="0.5"/></ROW>)",
                     kSurfaceMapModel))
        << m_report;
    Show();
    auto& map = Named<CGUISurfaceColorMap>("m");
    EXPECT_EQ(map.GetDrawer().GetSampleRate(), 0.5f);
    // The formula gives about 0.5 at pixel 100 of 200, and half of 255 is 127.5, hence 0x7F in
    // each channel. A map that did not fill the 200 pixels would give another grey here.
    EXPECT_EQ(PixelIn("m", 100, 50), 0x7F7F7Fu) << "stretched over the whole width";
    EXPECT_EQ(PixelIn("m", 0, 50), 0x000000u);
    EXPECT_EQ(PixelIn("m", 199, 50), 0xFFFFFFu);
}

TEST_F(SkinSurfaceMaps, ColourMapFollowsAParameterOfItsFormula)
{
    m_asked = {"f"};
    ASSERT_TRUE(Load(R"(<SURFACE_COLORMAP_2DPLOT name="m" surface_id="f" width="100" height="50"/>)",
                     R"(<PARAM id="p" max="1" default="1"/>
                        <FORMULA_SURFACE id="f" formula="x*p" x_max="1" y_max="1" z_max="1"/>)"))
        << m_report;
    Show();
    EXPECT_EQ(PixelIn("m", 99, 25), 0xFFFFFFu);
    // With p at 0 the formula x*p is 0 everywhere, so the same pixel has to turn from white to
    // black. DisplayAll draws the change before the pixel is read.
    Param("p").SetValue(0.0f);
    Driver::DisplayAll();
    EXPECT_EQ(PixelIn("m", 99, 25), 0x000000u);
    // A part drawn again afterwards shows the same.
    Named("m").InvalidateRect({90, 20, 10, 10});
    Driver::DisplayAll();
    EXPECT_EQ(PixelIn("m", 99, 25), 0x000000u);
}

TEST_F(SkinSurfaceMaps, ColourMapSampleRateIsBounded)
{
    for (const char* rate : {"1e30", "inf", "nan", "-3"})
    {
        SCOPED_TRACE(rate);
        ASSERT_TRUE(Load(std::string(R"(<SURFACE_COLORMAP_2DPLOT name="m" surface_id="s" width="200" height="100"
                                         sample_rate=")") +
                             rate + "\"/>",
                         kSurfaceMapModel))
            << m_report;
        Show();
        const float stored = Named<CGUISurfaceColorMap>("m").GetDrawer().GetSampleRate();
        // NaN compares false with everything, so a stored NaN would fail both of these checks.
        EXPECT_GE(stored, 0.0f);
        EXPECT_LE(stored, 16.0f);
    }
}

TEST_F(SkinSurfaceMaps, ColourScaleIsVerticalOnlyForTheExactKeyword)
{
    struct SCase
    {
        const char* orientation;
        bool vertical;
    };
    for (const SCase c : {SCase{"vertical", true}, SCase{"Vertical", false}, SCase{"", false}})
    {
        SCOPED_TRACE(c.orientation);
        ASSERT_TRUE(Load(std::string(R"(<COLOR_SCALE name="c" param_info_id="p.info" width="100" height="100"
                                         orientation=")") +
                             c.orientation + "\"/>",
                         kSurfaceMapModel))
            << m_report;
        Show();
        // Along the scale the colour changes; across it, it does not.
        const bool changesAcross = PixelIn("c", 5, 50) != PixelIn("c", 95, 50);
        // Each pair of points lies 5 pixels inside opposite edges, on the middle line. A vertical
        // scale must differ between (50, 5) and (50, 95) and match between (5, 50) and (95, 50); a
        // horizontal one the other way round.
        const bool changesDown = PixelIn("c", 50, 5) != PixelIn("c", 50, 95);
        EXPECT_EQ(changesAcross, !c.vertical);
        EXPECT_EQ(changesDown, c.vertical);
    }
}

TEST_F(SkinSurfaceMaps, RulerIsAsTallAsItsLabelsUnlessGivenAHeight)
{
    ASSERT_TRUE(Load(R"(<ROW><RULER name="a" param_info_id="p.info" width="200"/>
                             <RULER name="b" param_info_id="p.info" width="200" height="30"/>
                             <RULER name="c" width="200" font_size="40"/></ROW>)",
                     kSurfaceMapModel))
        << m_report;
    const int labels = Named("a").GetGraphics().GetSize().height;
    EXPECT_GT(labels, 0);
    // If the labels happened to be 30 pixels high, the check on b would pass even with its height
    // attribute ignored.
    EXPECT_NE(labels, 30);
    EXPECT_EQ(Named("b").GetGraphics().GetSize().height, 30);
    EXPECT_GT(Named("c").GetGraphics().GetSize().height, labels) << "the style's font sizes the labels";
}

// Without their identifier attribute the elements keep their placeholders, and say nothing.
TEST_F(SkinSurfaceMaps, ElementsWithoutTheirIdentifierAreSilent)
{
    ASSERT_TRUE(Load(R"(<ROW><RULER width="50"/><COLOR_SCALE width="50" height="10"/>
                             <SURFACE_COLORMAP_2DPLOT width="50" height="50"/></ROW>)",
                     kSurfaceMapModel))
        << m_report;
    // Showing the window lets drawing run too, so a message from loading or from drawing would be
    // found in the report.
    Show();
    EXPECT_EQ(m_report, "");
}

// Red lines over the window's background: which rows and columns of the grid hold a red pixel.
TEST_F(SkinSurfaceMaps, GridDrawsTheLinesOfTheAxesItHas)
{
    struct SCase
    {
        const char* attributes;
        bool horizontal;
        bool vertical;
    };
    // A y description gives horizontal lines, an x description vertical ones. With neither, no
    // full line of either kind may appear.
    const SCase cases[] = {
        {R"(y_param_info_id="p.info" y_positions_count="3")", true, false},
        {R"(x_param_info_id="p.info" x_positions_count="3")", false, true},
        {"", false, false},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.attributes);
        // The origin colour is the same red as the other lines, so a line at the origin is counted
        // like them.
        ASSERT_TRUE(Load(std::string(R"(<GRID name="g" width="60" height="60" color="#FF0000" origin_color="#FF0000" )") +
                             c.attributes + "/>",
                         kSurfaceMapModel))
            << m_report;
        Show();
        bool fullRow = false;
        bool fullColumn = false;
        for (int i = 0; i < 60; ++i)
        {
            bool row = true;
            bool column = true;
            // One pass tests row i and column i together: (j, i) walks along the row, (i, j) down
            // the column. A flag survives only if all 60 pixels are red, and once it is false the
            // && skips further pixel reads.
            for (int j = 0; j < 60; ++j)
            {
                row = row && PixelIn("g", j, i) == 0xFF0000u;
                column = column && PixelIn("g", i, j) == 0xFF0000u;
            }
            fullRow = fullRow || row;
            fullColumn = fullColumn || column;
        }
        EXPECT_EQ(fullRow, c.horizontal);
        EXPECT_EQ(fullColumn, c.vertical);
    }
}

TEST_F(SkinSurfaceMaps, GridWarnsOnlyWithoutAnyDescription)
{
    struct SCase
    {
        const char* attributes;
        bool warns;
    };
    // One axis is enough to keep the warning away, even when its count and reverse attributes hold
    // words that are neither a number nor a truth value.
    const SCase cases[] = {
        {R"(y_param_info_id="p.info")", false},
        {R"(x_param_info_id="p.info" x_positions_count="zero" x_reverse="maybe")", false},
        {"", true},
    };
    const std::string warning = "GRID, not connected to any parameter information (x or y)";
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.attributes);
        m_report.clear();
        ASSERT_TRUE(Load(std::string(R"(<GRID name="g" width="50" height="50" )") + c.attributes + "/>", kSurfaceMapModel))
            << m_report;
        const size_t at = m_report.find(warning);
        EXPECT_EQ(at != std::string::npos, c.warns) << m_report;
        if (at != std::string::npos)
        {
            EXPECT_EQ(m_report.find(warning, at + 1), std::string::npos) << "once";
        }
    }
}
} // namespace
