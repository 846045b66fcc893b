/*
 * Checks a drawer that fills part of a bar with a selected image and the rest with a background
 * image, for vertical, horizontal and reversed bars. The fixture loads flat one-colour images and
 * the bar's settings, draws into a bitmap and reads it back as a string with one letter per pixel
 * along the axis, 'b' for background and 's' for selected. The tests compare that string with
 * expected runs, use it to predict hit tests, and count the redraw events that the setters raise.
 */
#include "DataModel/GUIWidgets/ImageWidgetsTestSupport.h"
#include "Graphics/SurfaceTestSupport.h"

#include "Orvak/DataModel/GUIWidgets/CMultiBitmapLinearDrawer.h"

#include <gtest/gtest.h>

using namespace Orvak::DataModel::GUIWidgets;
using Orvak::Core::C2DPoint;
using Orvak::Core::C2DRectangle;
using Orvak::Core::C2DSize;
using OrvakTest::Runs;

namespace
{
constexpr int kLength = 100;
constexpr int kCross = 4;

struct SBar
{
    bool horizontal;
    // On a bar that is not reversed, this is the cap where the fill starts: the bottom of a
    // vertical bar, the left of a horizontal one. The other cap is at the opposite end.
    int before;
    int after;
    bool reversed;
    float value;
};

// A bar of flat background and selected images at index 1, with the selected image hitting
// nowhere, so that a hit tells which image the test used.
class MultiBitmapLinearDrawerTest : public ::testing::Test
{
protected:
    void Make(const SBar& bar)
    {
        const C2DSize size = bar.horizontal ? C2DSize(kLength, kCross) : C2DSize(kCross, kLength);
        background = OrvakTest::FlatImage(size, OrvakTest::kBackgroundColor);
        selected = OrvakTest::FlatImage(size, OrvakTest::kSelectedColor);
        noHit = OrvakTest::HitMask(size, [](int, int) { return false; });
        drawer.GetBackgroundImages().SetCount(2);
        drawer.GetSelectedImages().SetCount(2);
        drawer.GetBackgroundImages().SetImage(1, *background, nullptr);
        drawer.GetSelectedImages().SetImage(1, *selected, noHit.get());
        drawer.SetImageIndex(1);
        // The drawer takes its size from the images, so they are loaded first; Drawn() then makes
        // its bitmap of this size.
        drawer.AdjustSizeToImages();
        drawer.SetHorizontal(bar.horizontal);
        drawer.SetMarginBefore(bar.before);
        drawer.SetMarginAfter(bar.after);
        drawer.SetReversed(bar.reversed);
        drawer.SetValue(bar.value);
    }
    // The images along the axis: rows top first, or columns left first.
    std::string Drawn()
    {
        const C2DSize size = drawer.GetSize();
        OrvakTest::CSurfaceBitmap bitmap(32, size.width, size.height);
        drawer.Draw(bitmap.Surface(), nullptr);
        EXPECT_TRUE(bitmap.GuardsIntact());
        const bool horizontal = drawer.IsHorizontal();
        // One pixel in from the long edge can stand for the whole cross-section because the images
        // are flat.
        return OrvakTest::Bands(kLength, [&](int i) { return horizontal ? bitmap.Pixel(i, 1) : bitmap.Pixel(1, i); });
    }

    std::unique_ptr<Orvak::Graphics::ISharedImage> background;
    std::unique_ptr<Orvak::Graphics::ISharedImage> selected;
    std::unique_ptr<Orvak::Graphics::CDIBBitmap> noHit;
    // Declared last, so it is destroyed before the images and the mask that were handed to it by
    // reference.
    CMultiBitmapLinearDrawer drawer;
};
} // namespace

TEST_F(MultiBitmapLinearDrawerTest, TheValueFillsTheInnerBarAndSwitchesTheCapsAtTheEnds)
{
    struct SCase
    {
        SBar bar;
        std::string drawn;
    };
    // Caps of 10 leave an inner bar of 80. Value 0.5 selects 40 of it from the bottom up; 0.999
    // rounds to all 80, yet the top cap still shows the background, which it gives up at 1.
    // Reversed, 0.3 selects the remaining 0.7, 56 rows from the top. Horizontal caps of 10 and 20
    // leave 70, and a quarter of that, 17.5, becomes 18.
    const SCase cases[] = {
        {{false, 10, 10, false, 0.5F}, Runs({{'b', 10}, {'b', 40}, {'s', 40}, {'s', 10}})},
        {{false, 10, 10, false, 0.0F}, Runs({{'b', 100}})},
        {{false, 10, 10, false, 1.0F}, Runs({{'s', 100}})},
        {{false, 10, 10, false, 0.999F}, Runs({{'b', 10}, {'s', 90}})},
        {{false, 10, 10, true, 0.3F}, Runs({{'s', 10}, {'s', 56}, {'b', 24}, {'b', 10}})},
        {{true, 10, 20, false, 0.25F}, Runs({{'s', 10}, {'s', 18}, {'b', 52}, {'b', 20}})},
        {{true, 0, 0, false, 1.0F}, Runs({{'s', 100}})},
        // Caps longer than the bar: the inner bands are negative and draw nothing.
        {{false, 70, 60, false, 0.5F}, Runs({{'b', 30}, {'s', 70}})},
        {{true, 150, 0, false, 0.0F}, Runs({{'b', 100}})},
    };
    for (const SCase& c : cases)
    {
        Make(c.bar);
        EXPECT_EQ(Drawn(), c.drawn) << c.bar.horizontal << " " << c.bar.before << " " << c.bar.after << " "
                                    << c.bar.reversed << " " << c.bar.value;
    }
}

TEST_F(MultiBitmapLinearDrawerTest, EveryPointHitTestsTheImageDrawnThere)
{
    const SBar bars[] = {
        {false, 10, 10, false, 0.5F}, {false, 10, 20, true, 0.3F}, {false, 0, 0, false, 0.7F},
        {true, 10, 20, false, 0.25F}, {true, 5, 0, true, 0.6F},    {true, 0, 0, false, 1.0F},
        {false, 70, 60, false, 0.5F},
    };
    for (const SBar& bar : bars)
    {
        Make(bar);
        const std::string drawn = Drawn();
        for (int i = 0; i < kLength; ++i)
        {
            const C2DPoint point = bar.horizontal ? C2DPoint(i, 2) : C2DPoint(2, i);
            // The string has one letter per pixel, so the index along the axis is also the index
            // into it.
            EXPECT_EQ(drawer.HitTest(point), drawn[static_cast<size_t>(i)] == 'b')
                << bar.horizontal << " " << bar.reversed << " " << bar.value << " at " << i;
        }
    }
    // The last bar is vertical, 4 x 100, so these points lie just left of it and just below its
    // last row.
    EXPECT_FALSE(drawer.HitTest(C2DPoint(-1, 2)));
    EXPECT_FALSE(drawer.HitTest(C2DPoint(2, kLength)));
}

TEST_F(MultiBitmapLinearDrawerTest, OnlyAChangeAsksForAWholeRedraw)
{
    Make({false, 10, 10, false, 0.5F});
    std::vector<C2DRectangle> redraws;
    struct SLog
    {
        void On(const C2DRectangle& area) { list->push_back(area); }
        std::vector<C2DRectangle>* list;
    } log{&redraws};
    Orvak::Core::TArgCommand<SLog, const C2DRectangle&> listener(&log, &SLog::On);
    drawer.GetRedrawEventProvider().AddListener(listener);
    // Two of these six calls change something: the value from 0.5 to 0.25 and the index from 1 to
    // 0. The others repeat what is already set and must stay silent.
    drawer.SetValue(0.25F);
    drawer.SetValue(0.25F);
    drawer.SetReversed(false);
    drawer.SetMarginBefore(10);
    drawer.SetImageIndex(0);
    drawer.SetImageIndex(0);
    // Removed before the assertion on the count, which leaves the test at once on failure while
    // the listener is only a local object.
    drawer.GetRedrawEventProvider().RemoveListener(listener);
    ASSERT_EQ(redraws.size(), 2U);
    for (const C2DRectangle& area : redraws)
        EXPECT_TRUE(area.x == 0 && area.y == 0 && area.width == kCross && area.height == kLength);
}
