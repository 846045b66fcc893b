/*
 * Loads short skin texts into a window and checks the graphs, XY graphs, grids and scales that
 * come out of them. A test hands Load the UI markup and, where curves must exist, the model
 * markup, then reaches widgets by their "name" and parameters by their id. Ids of property
 * parameters go into m_asked before Load, because they are looked at while the elements open.
 * Drawing is checked in two ways: by replaying it into a recording surface and reading the calls,
 * or by showing the window and reading its pixels.
 */
#include "SkinEngine/UI/SkinDisplayTestSupport.h"

#include "Graphics/SurfaceTestSupport.h"

#include "Orvak/DataModel/GUIWidgets/CGUICurveGridViewer.h"
#include "Orvak/DataModel/GUIWidgets/CGUICurveViewer.h"
#include "Orvak/DataModel/GUIWidgets/CGUIXCurveRuler.h"
#include "Orvak/DataModel/GUIWidgets/CGUIYCurveRuler.h"
#include "Orvak/DataModel/GUIWidgets/CXYCurvesViewer.h"
#include "Orvak/SkinEngine/Model/FindDictionaryObject.h"
#include "Platform/AppKit/Driver.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

using Orvak::Core::C2DPoint;
using Orvak::Core::C2DSize;
using Orvak::Graphics::CRGBColor;
using namespace Orvak::DataModel::GUIWidgets;

namespace
{
using SkinCurveGraphs = OrvakTest::SkinDisplayTest;

// Ids alone are enough for tests about binding, zoom and labels; a test that needs a known shape
// brings its own formula.
constexpr const char* kCurves = R"(<CURVE id="c"/><CURVE id="d"/>)";

// Gives the text a parameter shows for its current value. GetText hands over an array that the
// caller must free with delete[]; the pointer starts as null, so a formatter that writes nothing
// yields an empty string and the delete does no harm.
std::string ValueText(const Orvak::SkinEngine::CConstParamObject& param)
{
    char* text = nullptr;
    param.GetInfo().GetValueToText().GetText(param.GetValue(), &text);
    std::string result = text != nullptr ? text : "";
    delete[] text;
    return result;
}

TEST_F(SkinCurveGraphs, GraphExposesItsExtraPixelsAndAntiAliasing)
{
    // This has to be set before Load, since a property that was not asked for by then is not made
    // and the lookups below would find nothing.
    m_asked = {"g.x_extra_pixels", "g.y_extra_pixels", "g.anti_alias"};
    ASSERT_TRUE(Load(R"(<CURVE_GRAPH name="g" id="g" curve_id="c" x_zoom="4" width="200" height="100"
                             anti_alias="False"/>)",
                     kCurves))
        << m_report;
    auto& graph = Named<CGUICurveViewer>("g");
    // The extra pixels are what the zoomed drawing has beyond the visible part: 200 wide at zoom 4
    // is 800, less the 200 shown leaves 600. Without a y zoom the height gives 100 - 100 = 0.
    EXPECT_FLOAT_EQ(ConstParam("g.x_extra_pixels").GetValue(), 600.0f);
    EXPECT_FLOAT_EQ(ConstParam("g.y_extra_pixels").GetValue(), 0.0f);
    // The bound is 2^31, which a float holds exactly; the largest 32-bit int, 2147483647, would
    // round to this same float.
    EXPECT_FLOAT_EQ(ConstParam("g.x_extra_pixels").GetInfo().GetMax(), 2147483648.0f);
    EXPECT_TRUE(graph.GetCurveGraphics().IsAntiAlias()) << "only the exact word switches it off";
    EXPECT_EQ(ValueText(ConstParam("g.anti_alias")), "On");

    // Here the parameter drives the graph; the zoom further down goes the other way, from the
    // graph to the parameter.
    Param("g.anti_alias").SetValue(0.0f);
    EXPECT_FALSE(graph.GetCurveGraphics().IsAntiAlias());
    EXPECT_EQ(ConstParam("g.anti_alias").GetValue(), 0.0f);
    EXPECT_EQ(ValueText(ConstParam("g.anti_alias")), "Off");

    // The zoom announces itself through the property.
    graph.GetCurveViewer().GetXConfig().SetZoom(1.0f);
    // At zoom 1 the drawing is just as wide as the view, 200 - 200 = 0, and the parameter has
    // followed without being set by the test.
    EXPECT_FLOAT_EQ(ConstParam("g.x_extra_pixels").GetValue(), 0.0f);
}

TEST_F(SkinCurveGraphs, PropertiesAreMadeOnlyUnderANonEmptyIdThatWasAskedFor)
{
    // The first id is what an empty id joined to the property's name would give. Asking for it
    // proves that the empty id keeps the property away, and not merely the lack of a request.
    m_asked = {".x_extra_pixels", "g.anti_alias"};
    ASSERT_TRUE(Load(R"(<CURVE_GRAPH id="" curve_id="c"/><CURVE_GRAPH id="g" curve_id="c"/>
                        <CURVE_GRID id="h" curve_id="c"/>)",
                     kCurves))
        << m_report;
    // Asks the model whether a parameter of that id was made, so that a missing one is an answer
    // here and not a failure.
    const auto exists = [this](const char* id) {
        return Orvak::SkinEngine::FindDictionaryObject<Orvak::SkinEngine::CConstParamObject>(
                   m_window->GetSkinData().GetModel().GetObjects(), id, false) != nullptr;
    };
    EXPECT_FALSE(exists(".x_extra_pixels"));
    EXPECT_TRUE(exists("g.anti_alias"));
    // The same graph has its anti_alias property, so each property is asked for on its own and not
    // per element.
    EXPECT_FALSE(exists("g.x_extra_pixels"));
    EXPECT_FALSE(exists("h.x_extra_pixels"));
}

TEST_F(SkinCurveGraphs, GraphStylesAndFlagsTakeOnlyTheExactWords)
{
    // Each kind of element appears once with a word in the wrong case and once with the exact
    // word, so the pairs differ only in whether the word is recognised.
    ASSERT_TRUE(Load(R"(<ROW><CURVE_GRAPH name="line" graph_style="Bargraph" width="-1"/>
                         <CURVE_GRAPH name="dots" graph_style="bargraph" anti_alias="false" width="30" height="20"/>
                         <XY_CURVES_GRAPH name="xy" graph_style="Curve"/>
                         <XY_CURVES_GRAPH name="xy2" graph_style="curve" anti_alias="false"/></ROW>)"))
        << m_report;
    EXPECT_EQ(Named("line").GetSize(), C2DSize(0, 0)) << "-1 is no width";
    EXPECT_EQ(Named("dots").GetSize(), C2DSize(30, 20));
    EXPECT_TRUE(Named<CGUICurveViewer>("line").GetCurveGraphics().IsAntiAlias());
    EXPECT_FALSE(Named<CGUICurveViewer>("dots").GetCurveGraphics().IsAntiAlias());
    // A word that is not recognised leaves style 0, while the exact "curve" gives 1 below.
    EXPECT_EQ(Named<CXYCurvesViewer>("xy").GetXYCurvesGraphics().GetGraphStyle(), 0);
    EXPECT_TRUE(Named<CXYCurvesViewer>("xy").GetXYCurvesGraphics().IsAntiAlias());
    EXPECT_EQ(Named<CXYCurvesViewer>("xy2").GetXYCurvesGraphics().GetGraphStyle(), 1);
    EXPECT_FALSE(Named<CXYCurvesViewer>("xy2").GetXYCurvesGraphics().IsAntiAlias());
    EXPECT_FALSE(Named("line").IsMouseSensitive());
}

// The factory histogram is a bar graph: under the curve down to its origin, where a line leaves the
// background.
TEST_F(SkinCurveGraphs, ABarGraphFillsDownToTheOriginAndALineDoesNot)
{
    // The formula is a constant 0.5 on a y range up to 1, so in a graph 40 pixels high the curve
    // runs level at about y 20.
    ASSERT_TRUE(Load(R"(<ROW><CURVE_GRAPH name="bars" curve_id="half" color="#FF0000" graph_style="bargraph"
                              width="40" height="40"/>
                         <CURVE_GRAPH name="line" curve_id="half" color="#FF0000" graph_style="curve"
                              width="40" height="40"/></ROW>)",
                     R"(<FORMULA_CURVE id="half" formula="0.5" x_max="1" y_max="1"/>)"))
        << m_report;
    Show();
    // Reads a pixel relative to the widget's corner, so the place of the graph in the row does not
    // matter. The mask drops the top byte and leaves red, green and blue.
    const auto pixel = [this](const char* name, int x, int y) {
        const C2DPoint corner = Named(name).GetWindowPosition();
        return Platform::AppKit::Driver::PixelAt(m_hostWindow, corner.x + x, corner.y + y) & 0xFFFFFFu;
    };
    // Row 5 is well above the curve at 20, so the line graph has nothing but background there.
    const uint32_t background = pixel("line", 20, 5);
    // If the background were the graph's own red, the comparisons below could not tell a bar from
    // an empty place.
    EXPECT_NE(background, 0xFF0000u);
    // The line may land on either side of y 20, so both rows are taken together. Two background
    // pixels joined by OR give the background again and fail the check.
    EXPECT_NE(pixel("line", 20, 19) | pixel("line", 20, 20), background) << "the line at half the height";
    EXPECT_EQ(pixel("line", 20, 30), background);
    // Row 30 lies between the curve and the origin, row 10 above the curve: the bar covers the
    // first and leaves the second.
    EXPECT_EQ(pixel("bars", 20, 30), 0xFF0000u) << "a bar from the bottom up to the curve";
    EXPECT_EQ(pixel("bars", 20, 10), background);
}

TEST_F(SkinCurveGraphs, XYGraphBindsBothCurvesAndBoundsItsPositions)
{
    m_asked = {"xy.positions_count", "xy.graph_style"};
    ASSERT_TRUE(Load(R"(<ROW><XY_CURVES_GRAPH name="xy" id="xy" x_curve_id="c" y_curve_id="d" positions_count="1"
                              x_curve.y_zoom="2" width="50" height="40"/>
                         <XY_CURVES_GRAPH name="huge" positions_count="1000000000" width="50" height="40"/></ROW>)",
                     kCurves))
        << m_report;
    auto& xy = Named<CXYCurvesViewer>("xy");
    auto& objects = m_window->GetSkinData().GetModel().GetObjects();
    using Orvak::SkinEngine::CConstCurveObject;
    using Orvak::SkinEngine::FindDictionaryObject;
    // Addresses are compared, so the viewer must hold the model's own curve object and not an
    // equal copy.
    EXPECT_EQ(&xy.GetXCurveViewer().GetCurve(), FindDictionaryObject<CConstCurveObject>(objects, "c", false));
    EXPECT_EQ(&xy.GetYCurveViewer().GetCurve(), FindDictionaryObject<CConstCurveObject>(objects, "d", false));
    // The zoom was given as the x curve's y zoom, yet it widens the drawing: 50 * 2 - 50 = 50.
    EXPECT_FLOAT_EQ(xy.GetXYCurvesGraphics().GetXExtraPixels(), 50.0f) << "the x curve's values zoom horizontally";
    EXPECT_EQ(xy.GetXYCurvesGraphics().GetPositionsCount(), 1);
    // Draws once into a fresh recording surface and counts the calls that put something on it.
    // rfind from position 0 tests for a prefix, so calls such as SetColor or Translate do not
    // count.
    const auto drawings = [&xy] {
        OrvakTest::CRecordingSurface surface;
        xy.GetXYCurvesGraphics().Draw(surface, nullptr);
        int count = 0;
        for (const OrvakTest::SSurfaceCall& call : surface.Calls())
            count += call.operation.rfind("Draw", 0) == 0 || call.operation.rfind("Fill", 0) == 0 ? 1 : 0;
        return count;
    };
    EXPECT_EQ(drawings(), 0) << "one position draws nothing";

    // The fraction is cut off and not rounded: 1.9 stays at one position.
    Param("xy.positions_count").SetValue(1.9f);
    EXPECT_EQ(xy.GetXYCurvesGraphics().GetPositionsCount(), 1);
    Param("xy.positions_count").SetValue(300.0f);
    EXPECT_EQ(xy.GetXYCurvesGraphics().GetPositionsCount(), 300);
    EXPECT_GT(drawings(), 0);
    // The parameter carries the same number that the word "curve" gives in the markup.
    Param("xy.graph_style").SetValue(1.0f);
    EXPECT_EQ(xy.GetXYCurvesGraphics().GetGraphStyle(), 1);

    // A count no drawing could hold is kept to the drawing's own limit, and the window draws at once.
    EXPECT_EQ(Named<CXYCurvesViewer>("huge").GetXYCurvesGraphics().GetPositionsCount(),
              CXYCurvesGraphics::kMaxPositionsCount);
    // Drawing the element that asked for 1000000000 positions has to end promptly; without the
    // limit the test would hang here.
    Show();
}

TEST_F(SkinCurveGraphs, GraphsWithoutACurveKeepThePlaceholder)
{
    ASSERT_TRUE(Load(R"(<ROW><CURVE_GRAPH name="g" sample_rate="1e30" width="100" height="50"/>
                         <CURVE_GRID name="grid" width="100" height="50"/>
                         <CURVE_XSCALE name="x" width="100" height="20"/><CURVE_YSCALE name="y" width="30" height="50"/>
                         <XY_CURVES_GRAPH name="xy" width="50" height="50"/></ROW>)"))
        << m_report;
    Orvak::SkinEngine::CSkinModel& model = m_window->GetSkinData().GetModel();
    // One shared object of the model serves all the viewers, which is why the checks below can
    // compare addresses.
    const Orvak::SkinEngine::CConstCurveObject* placeholder = model.GetNotFoundCurve();
    EXPECT_EQ(&Named<CGUICurveViewer>("g").GetCurveViewer().GetCurve(), placeholder);
    EXPECT_EQ(&Named<CGUICurveGridViewer>("grid").GetCurveViewer().GetCurve(), placeholder);
    EXPECT_EQ(&Named<CGUIXCurveRuler>("x").GetCurveViewer().GetCurve(), placeholder);
    EXPECT_EQ(&Named<CGUIYCurveRuler>("y").GetCurveViewer().GetCurve(), placeholder);
    EXPECT_EQ(&Named<CXYCurvesViewer>("xy").GetXCurveViewer().GetCurve(), placeholder);
    // A graph that names no curve is not an error, so nothing may be reported.
    EXPECT_EQ(m_report, "");
    // A sample rate far past what a pixel can show still draws at once.
    Show();
}

TEST_F(SkinCurveGraphs, ScaleRefusesAFormatThatIsNoNumberFormat)
{
    ASSERT_TRUE(Load(R"(<ROW><CURVE_XSCALE name="x" curve_id="c" value_format="x.1" content="{value}"/>
                         <CURVE_XSCALE name="same" curve_id="c" content="{value}"/>
                         <CURVE_YSCALE name="y" curve_id="c" value_format=".3" content="{value}"/></ROW>)",
                     kCurves))
        << m_report;
    // The bad format is only reported: Load has returned true and the scale exists with a default
    // in its place.
    EXPECT_NE(m_report.find("CURVE_XSCALE, 'x.1' : Invalid value format. Using default."), std::string::npos)
        << m_report;
    // Takes the base class of both rulers' graphics, so it serves X and Y scales. As in ValueText,
    // the returned array belongs to the caller.
    const auto label = [](CGUIRulerGraphics& ruler, float value) {
        char* text = nullptr;
        ruler.GetTextViewer().GetFormatter().GetText(value, &text);
        std::string result = text != nullptr ? text : "";
        delete[] text;
        return result;
    };
    // The default format is not spelled out here; a scale without value_format shows what it is.
    EXPECT_EQ(label(Named<CGUIXCurveRuler>("x").GetRulerGraphics(), 0.25f),
              label(Named<CGUIXCurveRuler>("same").GetRulerGraphics(), 0.25f));
    // A valid format is taken over: three decimals turn 0.25 into "0.250".
    EXPECT_EQ(label(Named<CGUIYCurveRuler>("y").GetRulerGraphics(), 0.25f), "0.250");
}

// The colours the grid draws its lines in.
std::set<std::tuple<int, int, int>> LineColors(CGridGraphics& grid)
{
    // The recording is replayed as a surface would act on it: a colour holds from its SetColor
    // until the next one, and a line counts in the colour current at that moment. The set merges
    // repeats, so it tells which colours occur but not how many lines have them.
    OrvakTest::CRecordingSurface surface;
    grid.Draw(surface, nullptr);
    std::set<std::tuple<int, int, int>> colors;
    CRGBColor current;
    for (const OrvakTest::SSurfaceCall& call : surface.Calls())
    {
        if (call.operation == "SetColor")
            current = call.color;
        if (call.operation == "DrawLine")
            colors.insert({current.red, current.green, current.blue});
    }
    return colors;
}

TEST_F(SkinCurveGraphs, GridSubdivisionsTakeTheMainColourUnlessGivenTheirOwn)
{
    // The subdivision counts of 1 make sure that there are subdivision lines between the main ones
    // to look at.
    const char* grid = R"(curve_id="c" x_positions_count="3" y_positions_count="3" x_subdiv_count="1"
                          y_subdiv_count="1" width="100" height="100")";
    ASSERT_TRUE(Load(std::string(R"(<COLUMN text_color="#112233">)") + R"(<CURVE_GRID name="plain" )" + grid +
                         R"(/><CURVE_GRID name="green" color="#00FF00" )" + grid +
                         R"(/><CURVE_GRID name="own" color="#00FF00" subdiv_color="#0000FF" origin_color="#FF0000" )" +
                         grid + "/></COLUMN>",
                     kCurves))
        << m_report;
    using Colors = std::set<std::tuple<int, int, int>>;
    // With no colour of its own the grid draws every line in the text colour inherited from the
    // column.
    EXPECT_EQ(LineColors(Named<CGUICurveGridViewer>("plain").GetGridGraphics()), (Colors{{0x11, 0x22, 0x33}}));
    // "color" reaches the main lines and the subdivisions; the origin keeps the inherited text
    // colour, hence two colours and not one.
    EXPECT_EQ(LineColors(Named<CGUICurveGridViewer>("green").GetGridGraphics()),
              (Colors{{0x11, 0x22, 0x33}, {0, 0xFF, 0}}));
    EXPECT_EQ(LineColors(Named<CGUICurveGridViewer>("own").GetGridGraphics()),
              (Colors{{0xFF, 0, 0}, {0, 0xFF, 0}, {0, 0, 0xFF}}));
}

// Where the labels' text boxes start, in drawing order.
std::vector<C2DPoint> LabelCorners(CGUIRulerGraphics& ruler)
{
    // Translations add up, and a text's rectangle is relative to their sum: shifts by 5 and then
    // 10 put a rectangle at x 2 at 17.
    OrvakTest::CRecordingSurface surface;
    ruler.Draw(surface, nullptr);
    std::vector<C2DPoint> corners;
    C2DPoint origin;
    for (const OrvakTest::SSurfaceCall& call : surface.Calls())
    {
        if (call.operation == "Translate")
            origin = C2DPoint(origin.x + call.destination.x, origin.y + call.destination.y);
        if (call.operation == "DrawText")
            corners.emplace_back(origin.x + call.rectangle.x, origin.y + call.rectangle.y);
    }
    return corners;
}

TEST_F(SkinCurveGraphs, ScalesCentreAndKeepMarginsOnlyByTheirOwnAttributes)
{
    // Three positions give three labels, and no decimals keep each label to one character, on
    // which the expected 5 pixel shift rests.
    const std::string scale = R"(curve_id="c" x_positions_count="3" y_positions_count="3" value_format=".0"
                                 content="{value}" width="120" height="120")";
    ASSERT_TRUE(Load("<ROW>" + std::string(R"(<CURVE_XSCALE name="x" )") + scale +
                         R"(/><CURVE_XSCALE name="centred" text_h_align="center" )" + scale +
                         R"(/><CURVE_XSCALE name="centre" text_h_align="centre" v_margin="10" )" + scale +
                         R"(/><CURVE_XSCALE name="margin" h_margin="10" )" + scale +
                         R"(/><CURVE_YSCALE name="y" )" + scale + R"(/><CURVE_YSCALE name="yh" h_margin="10" )" + scale +
                         R"(/><CURVE_YSCALE name="ymargin" v_margin="10" )" + scale + "/></ROW>",
                     kCurves))
        << m_report;
    const auto corners = [this](const char* name) {
        // The first letter of the name picks the class to look up, so a Y scale added here needs a
        // name that starts with "y".
        if (std::string(name)[0] == 'y')
            return LabelCorners(Named<CGUIYCurveRuler>(name).GetRulerGraphics());
        return LabelCorners(Named<CGUIXCurveRuler>(name).GetRulerGraphics());
    };
    const std::vector<C2DPoint> plain = corners("x");
    ASSERT_EQ(plain.size(), 3u);
    // Labels of one character, 10 pixels wide: centred, each starts 5 pixels earlier.
    const std::vector<C2DPoint> centred = corners("centred");
    // The loop indexes both lists by the plain one's length, so a shorter list has to end the test
    // first.
    ASSERT_EQ(centred.size(), 3u);
    for (size_t i = 0; i < plain.size(); ++i)
        EXPECT_EQ(centred[i].x, plain[i].x - 5) << i;
    EXPECT_EQ(corners("centre"), plain) << "only the exact word centres, and v_margin is the Y scale's";

    EXPECT_NE(corners("margin"), plain);
    // Two empty lists would be equal too; the count shows that the next comparison has labels to
    // compare.
    ASSERT_EQ(corners("y").size(), 3u);
    EXPECT_EQ(corners("yh"), corners("y")) << "h_margin is the X scale's";
    EXPECT_NE(corners("ymargin"), corners("y"));
}
} // namespace
