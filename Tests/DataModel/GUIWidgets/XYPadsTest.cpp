/*
 * Moves and drags the pointer over two coordinate widgets and checks the parameters they write.
 * The pad maps the pointer's position straight to two values, without a capture and without a
 * button. The zoom selector captures four parameters at the press, follows the drag with a rubber
 * band, and writes zooms and offsets at the release so that the selection fills the view.
 * Parameter logs show the order of captures, values and releases, in thousandths, and the last
 * test reads the outline back from the window's pixels.
 */
#include "DataModel/GUIWidgets/ImageWidgetsTestSupport.h"
#include "DataModel/GUIWidgets/ParamLogTestSupport.h"
#include "DataModel/GUIWidgets/TextWidgetsTestSupport.h"
#include "Graphics/SurfaceTestSupport.h"
#include "Support/GeometryPrinting.h"

#include "Orvak/DataModel/GUIWidgets/CGUIParamMouseCoordinates.h"
#include "Orvak/DataModel/GUIWidgets/CGUIXYZoomSelector.h"
#include "Platform/AppKit/Constants.h"
#include "Platform/AppKit/Driver.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace Orvak::DataModel::GUIWidgets;
using Orvak::Core::C2DPoint;
using Orvak::Core::C2DRectangle;
using Orvak::Core::C2DSize;
using Orvak::DataModel::Objects::CCaptureParam;
using Orvak::DataModel::Objects::CParamInfo;
using Orvak::DataModel::Objects::kParamTypeContinuous;
using OrvakTest::CParamLog;
using Log = std::vector<std::string>;
namespace Driver = Platform::AppKit::Driver;

namespace
{
// Unlike SetParam, this sets a default apart from the minimum, which the tests of restoring
// defaults need, and starts the parameter at it.
void Describe(CCaptureParam& param, float min, float max, float defaultValue)
{
    param.GetInfo().SetInfo(CParamInfo(kParamTypeContinuous, min, max, defaultValue, "Axis", "", nullptr, nullptr, 1));
    param.SetValue(defaultValue);
}

// ---- XY pad

// A 101 x 51 pad at (20, 20) on two parameters 0 .. 1 at 0.25.
class XYPadTest : public OrvakTest::CLightWidgetsTest
{
protected:
    void SetUp() override
    {
        CLightWidgetsTest::SetUp();
        Describe(x, 0.0F, 1.0F, 0.25F);
        Describe(y, 0.0F, 1.0F, 0.25F);
        Place(pad, {20, 20}, {101, 51});
        xLog.Take();
        yLog.Take();
    }
    void TearDown() override
    {
        m_root.RemoveAllChildren();
        CLightWidgetsTest::TearDown();
    }
    // Entering the pad is no move over it: the pointer comes from a pixel beside the point.
    void MoveTo(int px, int py)
    {
        // The first move stops one pixel to the left, or to the right when px is 0, on the same
        // row. On a pad one pixel wide that neighbour lies outside, so each call enters the pad
        // anew.
        Driver::MouseMove(m_window, 20 + px + (px > 0 ? -1 : 1), 20 + py);
        Driver::MouseMove(m_window, 20 + px, 20 + py);
    }

    CCaptureParam x;
    CCaptureParam y;
    CParamLog xLog{x};
    CParamLog yLog{y};
    CGUIParamMouseCoordinates pad{x, y};
};

TEST_F(XYPadTest, TheParametersFollowThePointerWithoutACapture)
{
    struct SCase
    {
        C2DPoint at;
        float x;
        float y;
    };
    // 101 x 51 pixels give spans of 100 and 50, so x = px / 100 and y = 1 - py / 50: (25, 40)
    // gives 0.25 and 1 - 0.8 = 0.2.
    for (const SCase& c : {SCase{{50, 25}, 0.5F, 0.5F}, SCase{{100, 0}, 1.0F, 1.0F}, SCase{{0, 50}, 0.0F, 0.0F},
                           SCase{{25, 40}, 0.25F, 0.2F}})
    {
        MoveTo(c.at.x, c.at.y);
        EXPECT_FLOAT_EQ(x.GetValue(), c.x) << c.at;
        EXPECT_FLOAT_EQ(y.GetValue(), c.y) << c.at;
    }
    for (const std::string& entry : xLog.Take())
        EXPECT_NE(entry, "capture");
    EXPECT_FALSE(x.IsCaptured() || y.IsCaptured());

    Driver::MouseMove(m_window, 250, 150);
    EXPECT_FLOAT_EQ(x.GetValue(), 0.25F) << "leaving keeps the values";
    EXPECT_FLOAT_EQ(y.GetValue(), 0.2F);
}

TEST_F(XYPadTest, MovesWithAButtonHeldChangeNothing)
{
    MoveTo(10, 10);
    MoveTo(5, 5);
    ASSERT_FLOAT_EQ(x.GetValue(), 0.05F);
    xLog.Take();
    yLog.Take();
    // The button goes down at the pad's pixel (5, 5), where the pointer already is. The drag then
    // reaches (60, 30), which would give 0.6 and 0.4 if a held button still moved the values.
    Driver::MouseDown(m_window, 25, 25, 0, 0, 1);
    Driver::MouseDrag(m_window, 80, 50);
    EXPECT_EQ(xLog.Take(), Log{});
    EXPECT_EQ(yLog.Take(), Log{});
    Driver::MouseUp(m_window, 80, 50);
    EXPECT_EQ(xLog.Take(), Log{});
}

TEST_F(XYPadTest, APadOnePixelWideNeverChangesX)
{
    pad.SetSize({1, 51});
    // The pointer is taken off the pad first, so the moves that follow start from outside.
    Driver::MouseMove(m_window, 250, 150);
    MoveTo(0, 0);
    MoveTo(0, 50);
    MoveTo(0, 25);
    // One pixel leaves a horizontal span of 0, so there is no position to divide out and x must
    // not be written. The height still works: rows 0, 50 and 25 give 1, 0 and 0.5.
    EXPECT_TRUE(xLog.Take().empty());
    EXPECT_EQ(yLog.Take(), (Log{"1000", "0", "500"}));
}

// ---- Zoom selector

// A 400 x 300 selector at (50, 50) of a 500 x 400 window over a blue area, on coordinates 0 .. 1,
// zooms 1 .. 16 (default 1) and offsets 0 .. 1 (default 0.5, both at 0.3). The coordinate controls'
// own mappings, which tell what the view shows, start at zoom 1.
class ZoomSelectorTest : public OrvakTest::CLightWidgetsTest
{
protected:
    // The size goes through the constructor because the base's SetUp makes the window from it.
    ZoomSelectorTest() : CLightWidgetsTest({500, 400}) {}

    void SetUp() override
    {
        CLightWidgetsTest::SetUp();
        Describe(x, 0.0F, 1.0F, 0.0F);
        Describe(y, 0.0F, 1.0F, 0.0F);
        Describe(xZoom, 1.0F, 16.0F, 1.0F);
        Describe(yZoom, 1.0F, 16.0F, 1.0F);
        Describe(xOffset, 0.0F, 1.0F, 0.5F);
        Describe(yOffset, 0.0F, 1.0F, 0.5F);
        // 0.3 differs from the default 0.5, so an untouched offset can be told from one set back
        // to its default.
        xOffset.SetValue(0.3F);
        yOffset.SetValue(0.3F);
        // The blue area goes in before the selector, which lies over it, so the outline's pixels
        // stand out against blue.
        Place(below, {50, 50}, {400, 300});
        Place(selector, {50, 50}, {400, 300});
        TakeLogs();
    }
    void TearDown() override
    {
        m_root.RemoveAllChildren();
        CLightWidgetsTest::TearDown();
    }
    void TakeLogs()
    {
        for (CParamLog* log : {&xZoomLog, &yZoomLog, &xOffsetLog, &yOffsetLog})
            log->Take();
    }
    // The view the coordinate controls describe.
    void ShowView(float zx, float ox, float zy, float oy)
    {
        selector.GetXControl().SetZoom(zx);
        selector.GetXControl().SetZoomOffset(ox);
        selector.GetYControl().SetZoom(zy);
        selector.GetYControl().SetZoomOffset(oy);
    }
    // A drag in the selector's coordinates.
    void Drag(C2DPoint from, C2DPoint to, unsigned modifiers = 0)
    {
        Driver::MouseDown(m_window, 50 + from.x, 50 + from.y, 0, modifiers, 1);
        // Equal points send no drag event, which makes the gesture a plain click.
        if (from != to)
            Driver::MouseDrag(m_window, 50 + to.x, 50 + to.y, 0, modifiers);
        Driver::MouseUp(m_window, 50 + to.x, 50 + to.y, 0, modifiers);
    }
    C2DRectangle Selection() { return selector.GetSelectorGraphics().GetSelectionRect(); }

    CCaptureParam x;
    CCaptureParam y;
    CCaptureParam xZoom;
    CCaptureParam yZoom;
    CCaptureParam xOffset;
    CCaptureParam yOffset;
    CParamLog xZoomLog{xZoom};
    CParamLog yZoomLog{yZoom};
    CParamLog xOffsetLog{xOffset};
    CParamLog yOffsetLog{yOffset};
    Orvak::Graphics::CColorDrawer belowColor{OrvakTest::kBackgroundColor, false};
    Orvak::GUI::LightWidgets::CGraphicsLightWidget below{&belowColor, 0};
    CGUIXYZoomSelector selector{x, y, xZoom, xOffset, yZoom, yOffset};
};

TEST_F(ZoomSelectorTest, TheSelectionFillsTheViewCentredWhicheverWayItWasDragged)
{
    for (const bool backwards : {false, true})
    {
        // The zooms go back to 1 so that both passes write 2. The offsets are left as the first
        // pass set them, which is why only the last entry of the y offset's log is compared below.
        xZoom.SetValue(1.0F);
        yZoom.SetValue(1.0F);
        TakeLogs();
        const C2DPoint a(100, 75);
        const C2DPoint b(299, 224);
        Driver::MouseDown(m_window, 50 + (backwards ? b : a).x, 50 + (backwards ? b : a).y, 0, 0, 1);
        Driver::MouseDrag(m_window, 50 + (backwards ? a : b).x, 50 + (backwards ? a : b).y);
        // Both end pixels count: 100 to 299 is 200 pixels wide and 75 to 224 is 150 high,
        // whichever corner came first.
        EXPECT_EQ(Selection(), C2DRectangle(100, 75, 200, 150)) << backwards;
        EXPECT_TRUE(xZoom.IsCaptured() && yZoom.IsCaptured() && xOffset.IsCaptured() && yOffset.IsCaptured());
        Driver::MouseUp(m_window, 50 + (backwards ? a : b).x, 50 + (backwards ? a : b).y);
        // The zoom is the view's size over the selection's: 400 / 200 = 2 and 300 / 150 = 2.
        EXPECT_FLOAT_EQ(xZoom.GetValue(), 2.0F) << backwards;
        EXPECT_FLOAT_EQ(yZoom.GetValue(), 2.0F) << backwards;
        // The selection's centre is 200 / 399 of the range. Bringing it to the middle at zoom n
        // takes the offset (p * n - 0.5) / (n - 1), here 400 / 399 - 0.5, about 0.5025.
        EXPECT_NEAR(xOffset.GetValue(), 400.0F / 399.0F - 0.5F, 1e-5F) << backwards;
        EXPECT_NEAR(yOffset.GetValue(), (149.0F / 299.0F) * 2.0F - 0.5F, 1e-5F) << backwards;
        EXPECT_EQ(xZoomLog.Take(), (Log{"capture", "2000", "release"}));
        EXPECT_EQ(yOffsetLog.Take().back(), "release");
        EXPECT_EQ(Selection().width, 0) << "no outline after the release";
        EXPECT_EQ(Selection().height, 0);
    }
    // The second pass ended at (100, 75), and y counts from the bottom: 1 - 75 / 299 = 224 / 299.
    EXPECT_FLOAT_EQ(x.GetValue(), 100.0F / 399.0F) << "the coordinates followed the drag";
    EXPECT_FLOAT_EQ(y.GetValue(), 224.0F / 299.0F);
}

TEST_F(ZoomSelectorTest, TheReleaseSetsTheZoomsTheParametersCanTakeAndCentresTheSelection)
{
    struct SCase
    {
        const char* name;
        float zx, ox, zy, oy; // the view shown
        float maxZoom;
        C2DPoint from;
        C2DPoint to;
        float xZoom; // expected
        float yZoom;
    };
    // A click keeps the zoom. The full width gives 400 / 400 = 1. Releasing at 430 stops at the
    // edge pixel 399, so 300 pixels are selected and the zoom is 400 / 300. In the last case -40
    // stops at 0, so 101 pixels are selected, and the view's own zoom of 2 multiplies 400 / 101.
    const SCase cases[] = {
        {"click at zoom 1", 1, 0.5F, 1, 0.5F, 16, {200, 100}, {200, 100}, 1, 1},
        {"click when zoomed", 2, 0.5F, 4, 0.25F, 16, {300, 150}, {300, 150}, 2, 4},
        {"zoom limited by the maximum", 1, 0.5F, 1, 0.5F, 1.5F, {100, 75}, {299, 224}, 1.5F, 1.5F},
        {"full width keeps zoom 1", 1, 0.5F, 1, 0.5F, 16, {0, 75}, {399, 224}, 1, 2},
        {"released outside", 1, 0.5F, 1, 0.5F, 16, {100, 75}, {430, 330}, 4.0F / 3.0F, 4.0F / 3.0F},
        {"released outside a zoomed view", 2, 0.0F, 2, 1.0F, 16, {100, 100}, {-40, -40}, 2 * 400.0F / 101.0F,
         2 * 300.0F / 101.0F},
    };
    for (const SCase& c : cases)
    {
        // The range is set anew in each case, since the maximum differs, and the view's zoom is
        // written after it because this also resets the value to 1.
        Describe(xZoom, 1.0F, c.maxZoom, 1.0F);
        Describe(yZoom, 1.0F, c.maxZoom, 1.0F);
        xZoom.SetValue(c.zx);
        yZoom.SetValue(c.zy);
        xOffset.SetValue(0.3F);
        yOffset.SetValue(0.3F);
        ShowView(c.zx, c.ox, c.zy, c.oy);
        TakeLogs();
        Drag(c.from, c.to);
        EXPECT_NEAR(xZoom.GetValue(), c.xZoom, 1e-5F) << c.name;
        EXPECT_NEAR(yZoom.GetValue(), c.yZoom, 1e-5F) << c.name;

        // The selection's centre, a position of the full range, comes to the middle of the new view
        // (to the pixel scale) as far as offsets from 0 to 1 allow; at zoom 1 the offset stays.
        const auto clamp = [](int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; };
        // These are the edges of the full range in the view's pixels, where a drag stops. At zoom
        // 1 they are 0 and 399; at zoom 2 with offset 0 the right edge is 798, beyond the
        // selector, while the left one stays at 0.
        const int right = static_cast<int>(399 * ((1 - c.zx) * c.ox + c.zx) + 0.5F);
        const int bottom = static_cast<int>(299 * ((1 - c.zy) * (1 - c.oy) + c.zy) + 0.5F);
        const int left = static_cast<int>(399 * (1 - c.zx) * c.ox + 0.5F);
        const int top = static_cast<int>(299 * (1 - c.zy) * (1 - c.oy) + 0.5F);
        // The + 1 takes in the last pixel's own width: 100 to 299 has its centre at 400 / 2 = 200,
        // not 199.5.
        const float cx = (std::min(c.from.x, clamp(c.to.x, left, right)) +
                          std::max(c.from.x, clamp(c.to.x, left, right)) + 1) * 0.5F / 399.0F;
        const float cy = 1.0F - (std::min(c.from.y, clamp(c.to.y, top, bottom)) +
                                 std::max(c.from.y, clamp(c.to.y, top, bottom)) + 1) * 0.5F / 299.0F;
        // This turns a place in the shown view into one in the full range. For the click at 300
        // with zoom 2 and offset 0.5, cx is 300.5 / 399 = 0.7531 and px is (0.7531 + 0.5) / 2 =
        // 0.6266.
        const float px = (cx + (c.zx - 1) * c.ox) / c.zx;
        const float py = (cy + (c.zy - 1) * c.oy) / c.zy;
        const float nx = xZoom.GetValue();
        const float ny = yZoom.GetValue();
        // For zoom 1.5 and p = 200 / 399 this gives (0.7519 - 0.5) / 0.5 = 0.5038. A zoom of 1
        // would divide by zero, so the checks below expect the old 0.3 in that case.
        const auto centring = [](float p, float n) { return std::clamp((p * n - 0.5F) / (n - 1), 0.0F, 1.0F); };
        EXPECT_NEAR(xOffset.GetValue(), nx == 1.0F ? 0.3F : centring(px, nx), 1e-5F) << c.name;
        EXPECT_NEAR(yOffset.GetValue(), ny == 1.0F ? 0.3F : centring(py, ny), 1e-5F) << c.name;
        EXPECT_FALSE(xZoom.IsCaptured() || yZoom.IsCaptured() || xOffset.IsCaptured() || yOffset.IsCaptured());
    }
}

TEST_F(ZoomSelectorTest, AltClickAndRightClickRestoreTheDefaultsInOneGesture)
{
    for (const bool right : {false, true})
    {
        // All four start away from their defaults in both passes, so each restored default is a
        // real change and shows up in the log.
        xZoom.SetValue(4.0F);
        yZoom.SetValue(8.0F);
        xOffset.SetValue(0.3F);
        yOffset.SetValue(0.9F);
        TakeLogs();
        if (right)
        {
            // The fourth argument is the button, 1 for the right one; the press alone must already
            // hold the parameters.
            Driver::MouseDown(m_window, 200, 200, 1, 0, 1);
            EXPECT_TRUE(xZoom.IsCaptured()) << "held until the right button comes up";
            Driver::MouseUp(m_window, 200, 200, 1);
        }
        else
            Drag({150, 150}, {250, 200}, Platform::AppKit::NSAlternateKeyMask);
        EXPECT_EQ(xZoomLog.Take(), (Log{"capture", "1000", "release"})) << right;
        EXPECT_EQ(yZoomLog.Take(), (Log{"capture", "1000", "release"})) << right;
        EXPECT_EQ(xOffsetLog.Take(), (Log{"capture", "500", "release"})) << right;
        EXPECT_EQ(yOffsetLog.Take(), (Log{"capture", "500", "release"})) << right;
        EXPECT_EQ(Selection().width, 0) << "no rubber band";
    }
}

TEST_F(ZoomSelectorTest, AOnePixelWideSelectorReleasesWithoutChangingAnything)
{
    selector.SetSize({1, 300});
    // The 201 rows dragged over would do for a vertical zoom, but without a width there is no
    // selection, so neither axis changes. The captures must still be paired with releases.
    Drag({0, 50}, {0, 250});
    EXPECT_EQ(xZoomLog.Take(), (Log{"capture", "release"}));
    EXPECT_EQ(yZoomLog.Take(), (Log{"capture", "release"}));
    EXPECT_EQ(xOffsetLog.Take(), (Log{"capture", "release"}));
    EXPECT_EQ(yOffsetLog.Take(), (Log{"capture", "release"}));
    EXPECT_EQ(Selection().width, 0);
}

TEST_F(ZoomSelectorTest, TheOutlineAsksForItsOldAndNewAreas)
{
    CGUIXYZoomSelectorGraphics& graphics = selector.GetSelectorGraphics();
    OrvakTest::CRedrawLog redraws(graphics);
    graphics.SetSelectionRect({10, 20, 30, 40});
    graphics.SetSelectionRect({10, 20, 30, 40});
    graphics.SetSelectionRect({15, 20, 30, 40});
    graphics.SetColor(Orvak::Graphics::CRGBColor(255, 0, 0));
    // Each real change asks for the old area and then the new one, starting from the empty
    // rectangle. Setting the same rectangle again asks for nothing, and the new colour asks for
    // the current area once: 2 + 0 + 2 + 1 = 5 entries.
    EXPECT_EQ(redraws.Take(), (std::vector<C2DRectangle>{{0, 0, 0, 0},
                                                         {10, 20, 30, 40},
                                                         {10, 20, 30, 40},
                                                         {15, 20, 30, 40},
                                                         {15, 20, 30, 40}}));
    graphics.SetSelectionRect({15, 20, -5, 40});
    EXPECT_EQ(graphics.GetSelectionRect(), C2DRectangle(15, 20, 0, 40)) << "never a negative size";
}

TEST_F(ZoomSelectorTest, PictureTheOutlineRunsAlongTheDraggedEdgesAndGoesAway)
{
    // In the selector's coordinates.
    const auto pixel = [this](int px, int py) {
        return OrvakTest::ColorOf(Driver::PixelAt(m_window, 50 + px, 50 + py));
    };
    // A row or column is read as one letter per pixel, b for the blue area and w for the outline,
    // and compared with runs that add up to 400 or 300.
    const auto row = [&](int py) { return OrvakTest::Bands(400, [&](int i) { return pixel(i, py); }); };
    const auto column = [&](int px) { return OrvakTest::Bands(300, [&](int i) { return pixel(px, i); }); };
    Driver::MouseDown(m_window, 150, 125, 0, 0, 1);
    Driver::MouseDrag(m_window, 349, 274);
    // The window must draw before its pixels are read, so every drag or release here is followed
    // by a pump.
    Driver::Pump();
    EXPECT_EQ(row(75), OrvakTest::Runs({{'b', 100}, {'w', 200}, {'b', 100}}));
    EXPECT_EQ(row(224), OrvakTest::Runs({{'b', 100}, {'w', 200}, {'b', 100}}));
    // Between the edges just the two sides show, one pixel each: 100 + 1 + 198 + 1 + 100 = 400.
    EXPECT_EQ(row(150), OrvakTest::Runs({{'b', 100}, {'w', 1}, {'b', 198}, {'w', 1}, {'b', 100}}));
    EXPECT_EQ(column(100), OrvakTest::Runs({{'b', 75}, {'w', 150}, {'b', 75}}));
    EXPECT_EQ(column(299), OrvakTest::Runs({{'b', 75}, {'w', 150}, {'b', 75}}));

    // This is (200, 150) in the selector, so the outline shrinks to 101 x 76. Its old right and
    // bottom edges at 299 and 224 must turn blue again, which needs the old area redrawn too.
    Driver::MouseDrag(m_window, 250, 200);
    Driver::Pump();
    EXPECT_EQ(row(120), OrvakTest::Runs({{'b', 100}, {'w', 1}, {'b', 99}, {'w', 1}, {'b', 199}}));
    EXPECT_EQ(row(75), OrvakTest::Runs({{'b', 100}, {'w', 101}, {'b', 199}}));
    EXPECT_EQ(row(224), std::string(400, 'b')) << "the larger outline is gone";
    EXPECT_EQ(column(299), std::string(300, 'b'));

    Driver::MouseUp(m_window, 250, 200);
    Driver::Pump();
    // These rows held the top edge, the smaller outline's bottom edge and the larger one's.
    for (int py : {75, 150, 224})
        EXPECT_EQ(row(py), std::string(400, 'b')) << py;
    EXPECT_EQ(column(100), std::string(300, 'b'));
}
} // namespace
