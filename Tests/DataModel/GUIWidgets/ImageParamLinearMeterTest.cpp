/*
 * Drives a linear meter built from a background image, a selected image and an optional thumb
 * image, and checks its geometry, the thumb's offsets and the pixels it draws. Fill is the common
 * first step: it sets direction, margins and images, then sizes the parts and the whole. After
 * that a test changes the parameter or the viewer's reversal and reads the result from the meter's
 * graphics. The tests that read pixels also place the meter in the window and pump the driver
 * first, since the picture is taken from the window and not from the meter's state.
 */
#include "DataModel/GUIWidgets/ImageWidgetsTestSupport.h"
#include "DataModel/GUIWidgets/TextWidgetsTestSupport.h"
#include "Graphics/SurfaceTestSupport.h"

#include "Orvak/DataModel/GUIWidgets/CGUIImageParamLinearMeter.h"
#include "Platform/AppKit/Driver.h"

using namespace Orvak::DataModel::GUIWidgets;
using Orvak::Core::C2DPoint;
using Orvak::Core::C2DSize;
using Orvak::DataModel::Objects::CCaptureParam;
using Orvak::DataModel::Objects::kParamTypeContinuous;
using Orvak::Graphics::CRGBColor;
using OrvakTest::Runs;
namespace Driver = Platform::AppKit::Driver;

namespace
{
// A linear meter on a level from 0 to 1, at 0; images of index 1 unless a test adds index 0.
class ImageParamLinearMeterTest : public OrvakTest::CLightWidgetsTest
{
protected:
    void SetUp() override
    {
        // The meter is a member and so already exists here; it has to follow a range that is set
        // on its parameter after its construction.
        CLightWidgetsTest::SetUp();
        OrvakTest::SetParam(level, kParamTypeContinuous, 0.0F, 1.0F, 0.0F, "Level", "");
    }
    void TearDown() override
    {
        // The fixture's own members are destroyed before those of its base class, so a placed
        // meter has to leave the root while it still exists.
        m_root.RemoveAllChildren();
        CLightWidgetsTest::TearDown();
    }
    // Bar images of the size at index (1 unless given), a thumb of the size unless empty.
    void Fill(bool horizontal, C2DSize bar, C2DSize thumb, int before = 0, int after = 0)
    {
        CGUIImageParamLinearMeterGraphics& graphics = meter.GetMeterGraphics();
        graphics.GetBar().SetHorizontal(horizontal);
        graphics.GetBar().SetMarginBefore(before);
        graphics.GetBar().SetMarginAfter(after);
        // SetImage gets a reference only, so the vector holds the ownership of each image for as
        // long as the meter may draw it.
        images.push_back(OrvakTest::FlatImage(bar, OrvakTest::kBackgroundColor));
        graphics.GetBar().GetBackgroundImages().SetImage(1, *images.back(), nullptr);
        images.push_back(OrvakTest::FlatImage(bar, OrvakTest::kSelectedColor));
        graphics.GetBar().GetSelectedImages().SetImage(1, *images.back(), nullptr);
        // The width alone decides. With an empty size the thumb's slot is not touched, so a thumb
        // set by an earlier call would stay.
        if (thumb.width > 0)
        {
            images.push_back(OrvakTest::FlatImage(thumb, OrvakTest::kThumbColor));
            graphics.GetThumb().GetCatalog().SetImage(1, *images.back(), nullptr);
        }
        // The parts take the sizes of their images first, because the full size read in the last
        // step is made up from the bar and the thumb.
        graphics.GetBar().AdjustSizeToImages();
        graphics.GetThumb().AdjustSizeToImages();
        graphics.SetSize(graphics.GetFullSize());
    }
    int ThumbLeft() { return meter.GetMeterGraphics().GetThumbOffset().x; }
    int ThumbTop() { return meter.GetMeterGraphics().GetThumbOffset().y; }

    // Declared before the images and the meter, so it is destroyed after both: the meter is bound
    // to it by reference.
    CCaptureParam level;
    std::vector<std::unique_ptr<Orvak::Graphics::ISharedImage>> images;
    CGUIImageParamLinearMeter meter{level};
};
} // namespace

TEST_F(ImageParamLinearMeterTest, TheThumbCentreTravelsTheBarAndStaysInside)
{
    Fill(true, {100, 10}, {9, 15});
    CGUIImageParamLinearMeterGraphics& graphics = meter.GetMeterGraphics();
    // The centre column of a 9-wide thumb is 4, so it hangs over the bar by 4 columns at each end:
    // 4 + 100 + 4 = 108. The height is the thumb's 15, and the bar's 10 rows start at row 3, with
    // three rows free above and two below.
    EXPECT_EQ(graphics.GetFullSize(), C2DSize(108, 15));
    EXPECT_EQ(graphics.GetBarOffset(), C2DPoint(4, 3));
    EXPECT_EQ(graphics.GetThumbOffset(), C2DPoint(0, 0));
    level.SetValue(1.0F);
    // The bar's last column is 4 + 99 = 103; a thumb centred there starts at 103 - 4 = 99.
    EXPECT_EQ(ThumbLeft(), 99);

    // A wider meter stretches the bar and not the thumb: 208 less the two overhangs of 4 is 200.
    // The thumb's centre then ends on column 4 + 199 = 203.
    graphics.SetSize({208, 15});
    EXPECT_EQ(graphics.GetBar().GetSize(), C2DSize(200, 10));
    EXPECT_EQ(ThumbLeft() + 4, 203);
    level.SetValue(0.0F);
    EXPECT_EQ(ThumbLeft() + 4, 4);
    EXPECT_TRUE(graphics.IsTransparent()) << "the thumb's rows above and below the bar";
}

TEST_F(ImageParamLinearMeterTest, WithoutAThumbTheFullSizeIsTheBar)
{
    // The margins lie inside the bar's image, so 5 and 7 add nothing to the 100 columns.
    Fill(true, {100, 10}, {}, 5, 7);
    EXPECT_EQ(meter.GetMeterGraphics().GetFullSize(), C2DSize(100, 10));
    EXPECT_EQ(meter.GetMeterGraphics().GetBarOffset(), C2DPoint(0, 0));
    EXPECT_FALSE(meter.GetMeterGraphics().IsTransparent());
}

TEST_F(ImageParamLinearMeterTest, AVerticalThumbRisesWithTheValueAndFallsWhenReversed)
{
    // Bar 10 x 100 with margins 10 and 20, thumb 15 x 9 centred at (7, 4): the inner bar's top row
    // is 4 + 20 = 24, its bottom row 4 + 89 = 93.
    Fill(false, {10, 100}, {15, 9}, 10, 20);
    CGUIImageParamLinearMeterGraphics& graphics = meter.GetMeterGraphics();
    EXPECT_EQ(graphics.GetFullSize(), C2DSize(15, 100));
    EXPECT_EQ(graphics.GetBarOffset(), C2DPoint(3, 0));
    // Both margins are wider than the thumb's overhang of 4, so the bar starts at row 0 and the
    // height stays 100. The margin before is at the bottom: value 0 puts the centre at 100 - 10 -
    // 1 = 89, and value 1 puts it at 20, just below the margin after.
    EXPECT_EQ(ThumbTop() + 4, 89);
    level.SetValue(1.0F);
    EXPECT_EQ(ThumbTop() + 4, 20);
    meter.GetViewer().SetReversed(true);
    EXPECT_EQ(ThumbTop() + 4, 89);
    // The bar holds the position after the reversal, here 1 - 1 = 0, while the parameter itself is
    // still at 1.
    EXPECT_FLOAT_EQ(graphics.GetBar().GetValue(), 0.0F);
}

// At the middle of the range a reversal keeps the position, so no position change tells the meter; the
// reversal itself turns the fill around on the screen, and back.
TEST_F(ImageParamLinearMeterTest, AReversalThatKeepsThePositionRedrawsTheFillFromTheOtherEnd)
{
    Fill(true, {100, 10}, {});
    level.SetValue(0.5F);
    Place(meter, {50, 50});
    Driver::Pump();
    // Reads the 100 columns of the bar along window row 55, which is row 5 of its 10.
    const auto shown = [&] {
        return OrvakTest::Bands(100, [&](int x) { return OrvakTest::ColorOf(Driver::PixelAt(m_window, 50 + x, 55)); });
    };
    const std::string fromTheLeft = Runs({{'s', 50}, {'b', 50}});
    const std::string fromTheRight = Runs({{'b', 50}, {'s', 50}});
    ASSERT_EQ(shown(), fromTheLeft);
    // Compared for exact equality below, which works because 0.5 is its own mirror image and has
    // an exact float value.
    const float position = meter.GetViewer().GetPosition();
    meter.GetViewer().SetReversed(true);
    ASSERT_EQ(meter.GetViewer().GetPosition(), position) << "the position stays";
    Driver::Pump();
    EXPECT_EQ(shown(), fromTheRight);
    meter.GetViewer().SetReversed(false);
    Driver::Pump();
    EXPECT_EQ(shown(), fromTheLeft);
}

TEST_F(ImageParamLinearMeterTest, DisablingShowsTheIndexZeroImagesAndFocusOrHoverDoNot)
{
    Fill(true, {100, 10}, {9, 15});
    Place(meter, {20, 20});
    CGUIImageParamLinearMeterGraphics& graphics = meter.GetMeterGraphics();
    meter.SetFocus(true);
    // The pointer lands inside the meter, at (10, 5) from its corner, so hover and focus are both
    // in force for the next two checks.
    Driver::MouseMove(m_window, 30, 25);
    EXPECT_EQ(graphics.GetBar().GetValue(), 0.0F);
    EXPECT_EQ(graphics.GetThumb().GetImageIndex(), 1);
    meter.SetEnabled(false);
    EXPECT_EQ(graphics.GetThumb().GetImageIndex(), 0);
    // The point is within the bar's area, columns 4 to 103 and rows 3 to 12, so the miss comes
    // from the images and not from the place.
    EXPECT_FALSE(graphics.HitTest({50, 7})) << "empty index-0 slots neither draw nor hit";
    meter.SetEnabled(true);
    EXPECT_EQ(graphics.GetThumb().GetImageIndex(), 1);
}

// The window's picture and the bitmap's, along one line through the meter.
TEST_F(ImageParamLinearMeterTest, TheWindowShowsTheBandsAndTheThumbAsTheBitmapDoes)
{
    struct SCase
    {
        bool horizontal;
        C2DSize thumb;
        float value;
        bool reversed;
        std::string line;
    };
    // Each line is written in the order of reading, left to right or top to bottom. The vertical
    // cases have margins of 10, which leaves 80 inner rows: at 0.5 that is 40 of each image, and
    // each end cap takes the image next to it. The cases without a thumb come first, because Fill
    // cannot take a thumb away again.
    const SCase cases[] = {
        {false, {}, 0.5F, false, Runs({{'b', 10}, {'b', 40}, {'s', 40}, {'s', 10}})},
        // Reversed, the selected image fills from the other end: from the top down over the end cap
        // and 24 of the 80 inner rows, the background below it.
        {false, {}, 0.3F, true, Runs({{'s', 10}, {'s', 24}, {'b', 56}, {'b', 10}})},
        // The thumb's centre at 4 + nearest(99 * 0.3) = 34: columns 30 .. 38.
        {true, {9, 15}, 0.3F, false, Runs({{'w', 4}, {'s', 26}, {'t', 9}, {'b', 65}, {'w', 4}})},
        // From the right, with the thumb at 4 + nearest(99 * 0.7) = 73: columns 69 .. 77.
        {true, {9, 15}, 0.3F, true, Runs({{'w', 4}, {'b', 65}, {'t', 9}, {'s', 26}, {'w', 4}})},
    };
    for (const SCase& c : cases)
    {
        images.clear();
        Fill(c.horizontal, c.horizontal ? C2DSize(100, 10) : C2DSize(10, 100), c.thumb, c.horizontal ? 0 : 10,
             c.horizontal ? 0 : 10);
        meter.GetViewer().SetReversed(c.reversed);
        level.SetValue(c.value);
        const C2DSize size = meter.GetMeterGraphics().GetSize();
        Place(meter, {50, 50});
        Driver::Pump();
        // Row 7 is the thumb's centre row and also crosses the bar, so one line meets both; column
        // 5 does the same for the vertical bar. Where only the thumb could reach, 4 columns at
        // each end, the window's white shows.
        const C2DPoint cross = c.horizontal ? C2DPoint(0, 7) : C2DPoint(5, 0);
        // The expected text has one letter per pixel, so its length is also the number of pixels
        // to read: 100 without a thumb, 108 with one.
        const auto shown = OrvakTest::Bands(static_cast<int>(c.line.size()), [&](int i) {
            const C2DPoint at = c.horizontal ? C2DPoint(i, cross.y) : C2DPoint(cross.x, i);
            return OrvakTest::ColorOf(Driver::PixelAt(m_window, 50 + at.x, 50 + at.y));
        });
        EXPECT_EQ(shown, c.line) << c.horizontal << (c.reversed ? " reversed" : "");

        OrvakTest::CSurfaceBitmap bitmap(32, size.width, size.height);
        {
            // The bitmap starts black where the window is white.
            const auto white = OrvakTest::FlatImage(size, CRGBColor(255, 255, 255));
            bitmap.Surface().DrawImage(*white, C2DPoint(0, 0), C2DPoint(0, 0), size);
        }
        // Draws the same meter a second time straight into the bitmap, without the window, so that
        // the two pictures can be compared letter by letter.
        meter.GetMeterGraphics().Draw(bitmap.Surface(), nullptr);
        const auto drawn = OrvakTest::Bands(static_cast<int>(c.line.size()), [&](int i) {
            return c.horizontal ? bitmap.Pixel(i, cross.y) : bitmap.Pixel(cross.x, i);
        });
        EXPECT_EQ(drawn, shown) << c.horizontal << (c.reversed ? " reversed" : "");
        // Takes the meter out before the next round replaces its images and places it again.
        m_root.RemoveAllChildren();
    }
}
