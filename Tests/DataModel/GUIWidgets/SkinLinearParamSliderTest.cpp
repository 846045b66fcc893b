/*
 * Checks how presses and drags on a bar with a thumb become a parameter value between 0 and 1. A
 * test calls Make first, which builds flat images, sizes the parts from them and places the
 * slider; Press, Drag and Release then take points in the slider's own coordinates and shift them
 * into the window. The expected values come from the inner length, the bar without its two
 * margins: a press on the bar sets the value from the place hit, and a drag adds its distance over
 * that length.
 */
#include "DataModel/GUIWidgets/ImageWidgetsTestSupport.h"
#include "DataModel/GUIWidgets/TextWidgetsTestSupport.h"

#include "Orvak/DataModel/GUIWidgets/CSkinLinearParamSlider.h"
#include "Platform/AppKit/Constants.h"
#include "Platform/AppKit/Driver.h"

using namespace Orvak::DataModel::GUIWidgets;
using Orvak::Core::C2DPoint;
using Orvak::Core::C2DSize;
using Orvak::DataModel::Objects::CCaptureParam;
using Orvak::DataModel::Objects::CParamInfo;
using Orvak::DataModel::Objects::kParamTypeContinuous;
namespace Driver = Platform::AppKit::Driver;
namespace AppKit = Platform::AppKit;

namespace
{
constexpr int kLeft = 20;
constexpr int kTop = 0;
constexpr int kStates = 4;

// A slider at (20, 0) on a parameter 0 .. 1 defaulting to 0.25, at 0: a bar 200 long and 10 across
// with margins 10 and 10 (inner length 180), and a thumb 9 across the bar and 15 along the other
// axis, the same images in every state. Points are the slider's own.
class SkinLinearParamSliderTest : public OrvakTest::CLightWidgetsTest
{
protected:
    void SetUp() override
    {
        CLightWidgetsTest::SetUp();
        gain.GetInfo().SetInfo(
            CParamInfo(kParamTypeContinuous, 0.0F, 1.0F, 0.25F, "Gain", "dB", nullptr, nullptr, 1));
        gain.SetValue(0.0F);
    }
    void TearDown() override
    {
        m_root.RemoveAllChildren();
        CLightWidgetsTest::TearDown();
    }
    // Meant to be called once in a test: the images are pushed onto the vector but read back by
    // the fixed indexes 0 to 2, which are the new ones only if the vector was empty.
    void Make(bool horizontal, int before = 10, int after = 10,
              const Orvak::Graphics::ISharedBitmap* thumbMask = nullptr)
    {
        CSkinParamLinearSliderGraphics& graphics = slider.GetSliderGraphics();
        slider.SetHorizontal(horizontal);
        graphics.GetBar().SetMarginBefore(before);
        graphics.GetBar().SetMarginAfter(after);
        const C2DSize bar = horizontal ? C2DSize(200, 10) : C2DSize(10, 200);
        const C2DSize thumb = horizontal ? C2DSize(9, 15) : C2DSize(15, 9);
        images.push_back(OrvakTest::FlatImage(bar, OrvakTest::kBackgroundColor));
        images.push_back(OrvakTest::FlatImage(bar, OrvakTest::kSelectedColor));
        images.push_back(OrvakTest::FlatImage(thumb, OrvakTest::kThumbColor));
        for (int state = 0; state < kStates; ++state)
        {
            graphics.GetBar().GetBackgroundImages().SetImage(state, *images[0], nullptr);
            graphics.GetBar().GetSelectedImages().SetImage(state, *images[1], nullptr);
            graphics.GetThumb().GetCatalog().SetImage(state, *images[2], thumbMask);
        }
        // The order matters: the parts take their sizes from the images, and the full size used
        // for placing is made up of the parts.
        graphics.GetBar().AdjustSizeToImages();
        graphics.GetThumb().AdjustSizeToImages();
        Place(slider, {kLeft, kTop}, graphics.GetFullSize());
    }
    void Press(C2DPoint at, unsigned modifiers = 0)
    {
        Driver::MouseDown(m_window, kLeft + at.x, kTop + at.y, 0, modifiers, 1);
    }
    void Drag(C2DPoint to, unsigned modifiers = 0)
    {
        Driver::MouseDrag(m_window, kLeft + to.x, kTop + to.y, 0, modifiers);
    }
    void Release(C2DPoint at, unsigned modifiers = 0)
    {
        Driver::MouseUp(m_window, kLeft + at.x, kTop + at.y, 0, modifiers);
    }
    float Value() const { return gain.GetValue(); }

    // The parameter and the images are declared before the slider that was given them, so they are
    // destroyed after it.
    CCaptureParam gain;
    std::vector<std::unique_ptr<Orvak::Graphics::ISharedImage>> images;
    CSkinLinearParamSlider slider{gain};
};
} // namespace

TEST_F(SkinLinearParamSliderTest, APressOnTheBarJumpsThereAndTheDragFollowsThePointer)
{
    Make(true);
    // The thumb is 15 across and the bar 10, so the thumb decides the height.
    ASSERT_EQ(slider.GetSize(), C2DSize(200, 15));
    // Measured from the margin: (100 - 10) / 180 = 0.5. The drag then adds 18/180 = 0.1.
    Press({100, 7});
    EXPECT_FLOAT_EQ(Value(), 0.5F);
    EXPECT_TRUE(slider.GetState().IsPushed());
    EXPECT_TRUE(gain.IsCaptured());
    Drag({118, 7});
    EXPECT_NEAR(Value(), 0.6F, 1e-6F);
    Release({118, 7});
    EXPECT_FALSE(gain.IsCaptured());

    // The thumb is now at 10 - 4 + nearest(179 * 0.6): columns 113 .. 121.
    EXPECT_EQ(slider.GetSliderGraphics().GetThumbOffset().x, 113);
    Press({114, 7}, AppKit::NSShiftKeyMask);
    EXPECT_NEAR(Value(), 0.6F, 1e-6F) << "a press on the thumb keeps the value";
    // 18 pixels with Shift count a tenth: 18/1800 = 0.01.
    Drag({132, 7}, AppKit::NSShiftKeyMask);
    EXPECT_NEAR(Value(), 0.61F, 1e-6F);
    Release({132, 7}, AppKit::NSShiftKeyMask);
}

TEST_F(SkinLinearParamSliderTest, AltPressOnTheBarSetsTheDefault)
{
    Make(true);
    gain.SetValue(0.9F);
    // As a plain press this point would give (40 - 10) / 180, about 0.17, so 0.25 can be told
    // apart from a jump. The drag afterwards must leave the default alone.
    Press({40, 7}, AppKit::NSAlternateKeyMask);
    EXPECT_FLOAT_EQ(Value(), 0.25F);
    Drag({80, 7}, AppKit::NSAlternateKeyMask);
    EXPECT_FLOAT_EQ(Value(), 0.25F);
    Release({80, 7}, AppKit::NSAlternateKeyMask);
}

TEST_F(SkinLinearParamSliderTest, VerticalPressesRunFromTheTopOfTheInnerBarToItsBottom)
{
    Make(false);
    // Half of the difference between thumb and bar, (15 - 10) / 2 = 2.5, comes out as 3.
    ASSERT_EQ(slider.GetSliderGraphics().GetBarOffset(), C2DPoint(3, 0));
    struct SCase
    {
        int y;
        float position;
    };
    // The position is (190 - y) / 180, held within 0 and 1: 189 gives 1/180, while 2 and 198 lie
    // in the margins and give the two ends.
    const SCase cases[] = {{10, 1.0F}, {189, 1.0F / 180.0F}, {100, 0.5F}, {2, 1.0F}, {198, 0.0F}};
    for (const SCase& c : cases)
    {
        // Clear of the thumb: at the bottom at 0, at the top at 1.
        gain.SetValue(c.y < 100 ? 0.0F : 1.0F);
        Press({4, c.y});
        EXPECT_NEAR(Value(), c.position, 1e-6F) << c.y;
        Release({4, c.y});
    }
    gain.SetValue(0.0F);
    Press({4, 100});
    Drag({4, 82});
    EXPECT_NEAR(Value(), 0.6F, 1e-6F) << "up raises";
    Release({4, 82});
}

TEST_F(SkinLinearParamSliderTest, GrowingTheBarSlowsTheDragToMatch)
{
    Make(true);
    // The bar takes up the growth and the margins stay, so the inner length becomes 380 - 20 =
    // 360. The same 18 pixels are then worth 18/360 = 0.05.
    slider.SetSize({380, 15});
    EXPECT_EQ(slider.GetSliderGraphics().GetBar().GetSize(), C2DSize(380, 10));
    Press({190, 7});
    EXPECT_FLOAT_EQ(Value(), 0.5F);
    Drag({208, 7});
    EXPECT_NEAR(Value(), 0.55F, 1e-6F);
    Release({208, 7});
}

TEST_F(SkinLinearParamSliderTest, AMaskedOutPointOfTheThumbCountsAsTheBar)
{
    // The thumb's four left columns let the mouse through.
    const auto mask = OrvakTest::HitMask({9, 15}, [](int x, int) { return x >= 4; });
    Make(true, 10, 10, mask.get());
    gain.SetValue(0.5F);
    const int thumb = slider.GetSliderGraphics().GetThumbOffset().x;
    // 10 - 4 + nearest(179 * 0.5) = 6 + 90 = 96.
    ASSERT_EQ(thumb, 96);
    // Column 6 of the thumb passes the mask. If this counted as the bar, the value would become
    // 92/180 instead of staying at 0.5.
    Press({thumb + 6, 7});
    EXPECT_FLOAT_EQ(Value(), 0.5F);
    Release({thumb + 6, 7});
    // Column 1 is masked out, so the press goes to the bar at 97: (97 - 10) / 180 = 87/180.
    Press({thumb + 1, 7});
    EXPECT_NEAR(Value(), 87.0F / 180.0F, 1e-6F);
    Release({thumb + 1, 7});
}

TEST_F(SkinLinearParamSliderTest, MarginsLongerThanTheBarSendPressesToZeroAndStopDrags)
{
    // The inner length is 200 - 150 - 100 = -50, which must not be used as a divisor.
    Make(true, 150, 100);
    gain.SetValue(0.7F);
    Press({60, 7});
    EXPECT_FLOAT_EQ(Value(), 0.0F);
    Drag({120, 7});
    EXPECT_FLOAT_EQ(Value(), 0.0F) << "no drag, and none reversed";
    // The leftward drag is the one that would show a reversed direction: -60 over -50 is positive
    // and would raise the value from 0.
    Drag({0, 7});
    EXPECT_FLOAT_EQ(Value(), 0.0F);
    Release({0, 7});
}
