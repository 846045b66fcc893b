/*
 * Opens a Headless window that holds a small histogram display, reads pixels back and compares
 * them with colours worked out from the axis settings. The fixture's SetUp builds the widgets over
 * shared axes and one curve, hangs them under root and draws once; the fixture's tests then read
 * colours through At in a widget's own coordinates. Label positions are not fixed numbers: they
 * come from drawing the ruler again into a recording. The last test needs no window and checks
 * sizes, mouse sensitivity and ruler direction on the widgets alone.
 */
#include "DataModel/GUIWidgets/GUIWidgetsTestSupport.h"
#include "GUI/Mac/NativeTestSupport.h"

#include "Orvak/DataModel/GUIWidgets/CGUIColorScaleViewer.h"
#include "Orvak/DataModel/GUIWidgets/CGUICurveGridViewer.h"
#include "Orvak/DataModel/GUIWidgets/CGUICurveViewer.h"
#include "Orvak/DataModel/GUIWidgets/CGUIGrid.h"
#include "Orvak/DataModel/GUIWidgets/CGUIRuler.h"
#include "Orvak/DataModel/GUIWidgets/CGUIXCurveRuler.h"
#include "Orvak/DataModel/GUIWidgets/CGUIYCurveRuler.h"
#include "Orvak/GUI/LightWidgets/CGraphicsLightWidget.h"
#include "Orvak/GUI/LightWidgets/CLightWidgetAdapter.h"
#include "Orvak/Graphics/CColorDrawer.h"
#include "Platform/AppKit/Driver.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace Orvak::DataModel::GUIWidgets;
using Orvak::Core::C2DPoint;
using Orvak::Core::C2DRectangle;
using Orvak::Core::C2DSize;
using Orvak::DataModel::Objects::CCaptureCurve;
using Orvak::DataModel::Objects::CParamInfo;
using Orvak::Graphics::CRGBColor;
namespace Driver = Platform::AppKit::Driver;

namespace
{
// The tests compare these exactly, so they must stay different from one another; a line or bar
// drawn in the wrong role then shows up as a wrong colour.
constexpr CRGBColor kBackgroundColor(255, 255, 255);
constexpr CRGBColor kGridColor(128, 128, 128);
constexpr CRGBColor kSubdivColor(190, 190, 230);
constexpr CRGBColor kOriginColor(0, 0, 0);
constexpr CRGBColor kBarColor(220, 30, 30);
constexpr C2DPoint kGraph(20, 10);    // grid and bars, 101 x 61
constexpr C2DPoint kRuler(5, 76);     // 131 x 16, its margin of 15 under the grid's sides
constexpr C2DPoint kScale(136, 10);   // 24 x 61, vertical

// Packs red into the top byte of 0xRRGGBB, the layout At returns, so the two compare directly:
// kBarColor becomes 0xDC1E1E.
uint32_t Rgb(const CRGBColor& color)
{
    return uint32_t{color.red} << 16 | uint32_t{color.green} << 8 | color.blue;
}

// A histogram display: a grid with subdivisions behind a bar curve of five bins, a ruler naming
// the bins' positions under it, and a colour legend beside it, on a white background in a Headless
// window.
class GraphWidgetsPictureTest : public OrvakTest::CNativeTest
{
protected:
    void SetUp() override
    {
        CNativeTest::SetUp();
        xInfo = OrvakTest::Axis(0.0f, 1.0f, 0.0f);
        yInfo = OrvakTest::Axis(0.0f, 1.0f, 0.0f);
        OrvakTest::SetCurve(curve, xInfo, yInfo, [](float x) { return 0.2f + 0.8f * x; });

        grid = std::make_unique<CGUIGrid>(xInfo, yInfo);
        grid->GetXConfig().SetStepsCount(5);
        grid->GetYConfig().SetStepsCount(3);
        CGridGraphics& lines = grid->GetGridGraphics();
        lines.SetColor(kGridColor);
        lines.SetSubdivColor(kSubdivColor);
        lines.SetOriginColor(kOriginColor);
        lines.SetXSubdivCount(1);
        // Placed before the bars, which the tests expect on top: at column 50, row 25 both have
        // something to draw and the bar's colour must win.
        Place(*grid, kGraph, {101, 61});

        bars = std::make_unique<CGUICurveViewer>(curve);
        bars->GetCurveViewer().GetXConfig().SetStepsCount(5);
        bars->GetCurveGraphics().SetBarGraph(1);
        bars->GetCurveGraphics().SetColor(kBarColor);
        Place(*bars, kGraph, {101, 61});

        ruler = std::make_unique<CGUIRuler>(xInfo);
        ruler->GetConfig().SetStepsCount(3);
        ruler->GetRulerGraphics().SetTextColor(kOriginColor);
        ruler->GetRulerGraphics().SetMargin(15);
        Place(*ruler, kRuler, {131, 16});

        scaleInfo = OrvakTest::Axis(0.0f, 100.0f, 0.0f);
        scale = std::make_unique<CGUIColorScaleViewer>(scaleInfo);
        scale->GetConfig().SetStepsCount(5);
        scale->GetColorScaleGraphics().SetVertical(1);
        Place(*scale, kScale, {24, 61});

        root.SetSize({170, 100});
        m_window = Keep(OrvakTest::MakeKeyNativeWindow(NSMakeRect(100, 400, 170, 100), 0));
        ASSERT_TRUE(adapter.CreateCustomView(OrvakTest::ContentViewOf(m_window)));
        Driver::Pump();
        Driver::DisplayAll();
    }
    void TearDown() override
    {
        if (const char* folder = std::getenv("ORVAK_TEST_PICTURES"))
        {
            const std::vector<unsigned char> png = Driver::SnapshotPng(m_window);
            std::ofstream(std::string(folder) + "/graph-widgets.png", std::ios::binary)
                .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        }
        // The widgets belong to the fixture's unique_ptrs, so root lets go of them first, and the
        // base class is torn down last.
        root.RemoveAllChildren();
        CNativeTest::TearDown();
    }
    void Place(Orvak::GUI::CLightWidget& widget, C2DPoint position, C2DSize size)
    {
        widget.SetPosition(position);
        widget.SetSize(size);
        root.AddChild(widget, 0);
    }
    // The drawn colour at a point of a widget placed at `origin`, without alpha.
    uint32_t At(C2DPoint origin, int x, int y) const
    {
        return Driver::PixelAt(m_window, origin.x + x, origin.y + y) & 0xFFFFFF;
    }

    // The widgets are built from these axes and the curve, so these stay declared above them:
    // members are destroyed in reverse order, widgets first.
    CParamInfo xInfo;
    CParamInfo yInfo;
    CParamInfo scaleInfo;
    CCaptureCurve curve;
    std::unique_ptr<CGUIGrid> grid;
    std::unique_ptr<CGUICurveViewer> bars;
    std::unique_ptr<CGUIRuler> ruler;
    std::unique_ptr<CGUIColorScaleViewer> scale;
    // root takes the address of background and adapter that of root, so the three must be declared
    // in this order.
    Orvak::Graphics::CColorDrawer background{kBackgroundColor, false};
    Orvak::GUI::LightWidgets::CGraphicsLightWidget root{&background, 0};
    Orvak::GUI::CLightWidgetAdapter adapter{&root, 0};
    OrvakTest::NativeObject* m_window = nullptr;
};

// Compares channel by channel and returns the largest difference, 0 to 255, rather than a sum:
// 0xFFFFFF against 0xBFBFBF gives 64.
int Distance(uint32_t a, uint32_t b)
{
    int most = 0;
    for (int shift : {0, 8, 16})
        most = std::max(most, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
    return most;
}
} // namespace

TEST_F(GraphWidgetsPictureTest, GridBarsLegendAndLabelsShowWhereTheAxesPutThem)
{
    // Grid: columns 25, 50, 75 and 100 main, 12, 37, 62, 87 subdivisions, the origin at column 0;
    // rows 30 and 0 main, the origin row 60 at the bottom. Bars at the five columns rise from row 60
    // to rows 48, 36, 24, 12 and 0, over the grid.
    struct Pixel
    {
        const char* what;
        int x;
        int y;
        CRGBColor color;
    };
    // The curve 0.2 + 0.8x makes the bars 0.2, 0.4, 0.6, 0.8 and 1 of 60 rows high. Points on a
    // line stay clear of crossing ones. (37, 45) and (44, 45) lie below the tops of the
    // neighbouring bars, rows 36 and 24, so a bar that is too wide is caught too.
    const Pixel graph[] = {
        {"main column above its bar", 25, 10, kGridColor},
        {"main column above its bar", 75, 5, kGridColor},
        {"subdivision column", 37, 45, kSubdivColor},
        {"subdivision column", 87, 20, kSubdivColor},
        {"main row", 60, 30, kGridColor},
        {"main row at the top", 44, 0, kGridColor},
        {"origin row", 44, 60, kOriginColor},
        {"origin column above its bar", 0, 20, kOriginColor},
        {"bar at position 0", 0, 50, kBarColor},
        {"bar at position 0.25", 25, 40, kBarColor},
        {"bar at position 0.5", 50, 25, kBarColor},
        {"bar at position 1", 100, 1, kBarColor},
        {"empty cell", 44, 45, kBackgroundColor},
        {"empty cell", 90, 10, kBackgroundColor},
    };
    for (const Pixel& p : graph)
        EXPECT_EQ(At(kGraph, p.x, p.y), Rgb(p.color)) << p.what << " (" << p.x << ", " << p.y << ")";

    // The legend: five bands from white at the top to black at the bottom; each band's centre holds
    // its colour, up to the smoothing of the stretch.
    const uint32_t bands[] = {0xFFFFFF, 0xBFBFBF, 0x7F7F7F, 0x3F3F3F, 0x000000};
    for (int band = 0; band < 5; ++band)
    {
        // The middle of a band 61 / 5 rows high, in whole numbers: rows 6, 18, 30, 42 and 54.
        const int y = (61 * (2 * band + 1)) / 10;
        EXPECT_LE(Distance(At(kScale, 12, y), bands[band]), 8) << "band " << band << " at row " << y;
    }

    // The labels, where the ruler's own drawing puts their boxes: ink in each box, none outside.
    OrvakTest::CRecordingSurface recording;
    ruler->GetGraphics().Draw(recording, nullptr);
    std::vector<C2DRectangle> boxes;
    C2DPoint corner;
    for (const OrvakTest::SSurfaceCall& call : recording.Calls())
    {
        // Each move is relative to the one before, so the corner is the running sum of them; a
        // text's box takes its size from the call and its place from that sum.
        if (call.operation == "Translate")
            corner = C2DPoint(corner.x + call.destination.x, corner.y + call.destination.y);
        if (call.operation == "DrawText")
            boxes.emplace_back(corner, C2DSize(call.rectangle.width, call.rectangle.height));
    }
    ASSERT_EQ(boxes.size(), 3u);
    std::vector<int> ink(boxes.size(), 0);
    for (int y = 0; y < 16; ++y)
    {
        for (int x = 0; x < 131; ++x)
        {
            // Faint smoothing at the letters' edges is not counted as ink: on the white ground a
            // grey of 192 differs by 63 and is skipped, 191 counts.
            if (Distance(At(kRuler, x, y), Rgb(kBackgroundColor)) < 64)
                continue;
            bool inside = false;
            for (size_t i = 0; i < boxes.size(); ++i)
            {
                if (C2DPoint(x, y).IsInside(boxes[i]))
                {
                    inside = true;
                    ++ink[i];
                }
            }
            EXPECT_TRUE(inside) << "ink outside the labels at (" << x << ", " << y << ")";
        }
    }
    // Without this, a ruler that drew nothing in the window would pass, since the loop above
    // complains only about ink outside the boxes.
    for (size_t i = 0; i < boxes.size(); ++i)
        EXPECT_GT(ink[i], 10) << "label " << i;
}

TEST_F(GraphWidgetsPictureTest, ACurveChangeRedrawsTheBars)
{
    EXPECT_EQ(At(kGraph, 50, 25), Rgb(kBarColor));
    // At 0.1 the bars are 6 of 60 rows high and start at row 54, so row 25 falls back to the
    // grid's column and row 55 stays a bar. No widget is told of the change here; the redraw has
    // to come from the curve.
    curve.SetValue(OrvakTest::CTestCurve([](float) { return 0.1f; }));
    Driver::Pump();
    Driver::DisplayAll();
    EXPECT_EQ(At(kGraph, 50, 25), Rgb(kGridColor));
    EXPECT_EQ(At(kGraph, 50, 55), Rgb(kBarColor));
}

TEST(GraphWidgetsTest, TheWidgetsOnlyShowAndTheirRulersFaceTheirAxes)
{
    OrvakTest::CStubTextMetrics metrics(10.0, 4.0, 2.0);
    CParamInfo info = OrvakTest::Axis(0.0f, 1.0f, 0.0f);
    CCaptureCurve curve;
    OrvakTest::SetCurve(curve, info, info, [](float x) { return x; });
    CGUICurveViewer graph(curve);
    CGUICurveGridViewer curveGrid(curve);
    CGUIGrid grid(info, info);
    CGUIRuler ruler(info);
    CGUIXCurveRuler xRuler(curve);
    CGUIYCurveRuler yRuler(curve);
    CGUIColorScaleViewer scale(info);
    Orvak::GUI::CLightWidget* widgets[] = {&graph, &curveGrid, &grid, &ruler, &xRuler, &yRuler, &scale};
    for (Orvak::GUI::CLightWidget* widget : widgets)
    {
        EXPECT_FALSE(widget->IsMouseSensitive());
        widget->SetSize({40, 30});
        EXPECT_EQ(widget->GetGraphics().GetSize(), C2DSize(40, 30));
    }

    // The x ruler lays its labels along the width, the y ruler up the height, whatever the curve
    // viewer's own orientation.
    xRuler.GetCurveViewer().SetDisplayFlag(true);
    xRuler.GetCurveViewer().GetXConfig().SetStepsCount(2);
    yRuler.GetCurveViewer().GetYConfig().SetStepsCount(2);
    // The casts give both elements one type, which auto needs to deduce the list.
    for (auto* rulerWidget : {static_cast<Orvak::GUI::CLightWidget*>(&xRuler), static_cast<Orvak::GUI::CLightWidget*>(&yRuler)})
    {
        OrvakTest::CRecordingSurface surface;
        rulerWidget->GetGraphics().Draw(surface, nullptr);
        const std::vector<OrvakTest::SSurfaceCall> moves = surface.Calls("Translate");
        ASSERT_EQ(moves.size(), 2u);
        // Moves add up, so the second one is the step from the first label to the second: no
        // change in y means the labels lie side by side.
        const bool alongTheWidth = moves[1].destination.y == 0;
        EXPECT_EQ(alongTheWidth, rulerWidget == &xRuler);
    }
}
