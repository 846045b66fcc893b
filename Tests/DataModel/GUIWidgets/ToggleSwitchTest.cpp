/*
 * Drives two momentary switches with mouse and key events and checks what they write to their
 * parameters. A press captures the parameter and writes the maximum; letting go writes the minimum
 * and then ends the capture. The parameter logs record this order as text, and Take empties a log,
 * so each check sees just the entries since the last one. The fixture's SetUp places both switches
 * and clears the logs before a test starts.
 */
#include "DataModel/GUIWidgets/ButtonsTestSupport.h"
#include "DataModel/GUIWidgets/ParamLogTestSupport.h"
#include "Graphics/SurfaceTestSupport.h"

#include "Orvak/DataModel/GUIWidgets/CGUIImageParamToggleSwitch.h"
#include "Orvak/DataModel/GUIWidgets/CGUIInvisibleParamToggleSwitch.h"
#include "Orvak/Graphics/CSharedImage.h"
#include "Platform/AppKit/Driver.h"
#include "Platform/AppKit/Key.h"

#include <memory>
#include <string>
#include <vector>

using namespace Orvak::DataModel::GUIWidgets;
using Orvak::Core::C2DSize;
using Orvak::DataModel::Objects::CCaptureParam;
using Orvak::DataModel::Objects::kParamTypeContinuous;
using Orvak::Graphics::CRGBColor;
using OrvakTest::CParamLog;
using Platform::AppKit::SKey;
namespace Driver = Platform::AppKit::Driver;

namespace
{
using Log = std::vector<std::string>;

// An image switch at (10, 100) and an invisible one at (60, 100), both 20 x 20, each on its own
// parameter 0 .. 1 at 0.
class ToggleSwitchTest : public OrvakTest::CButtonsTest
{
protected:
    void SetUp() override
    {
        // The base comes first because Place needs the window and the root's adapter to be ready.
        CButtonsTest::SetUp();
        OrvakTest::SetParam(imageParam, kParamTypeContinuous, 0.0F, 1.0F, 0.0F);
        OrvakTest::SetParam(invisibleParam, kParamTypeContinuous, 0.0F, 1.0F, 0.0F);
        for (int state = 0; state < PushableWidget::kStateCount; ++state)
            image.GetImageGraphics().SetImage(state, *face);
        // The image switch takes its size from its images, 20 x 20, which is why it is placed
        // without a size while the invisible one gets its size from Place.
        image.GetImageGraphics().AdjustSizeToImages();
        Place(image, {10, 100});
        Place(invisible, {60, 100}, {20, 20});
        // Entries left by setting up and placing are dropped, so a test's first Take holds its own
        // gesture alone.
        imageLog.Take();
        invisibleLog.Take();
    }

    CCaptureParam imageParam;
    CCaptureParam invisibleParam;
    CParamLog imageLog{imageParam};
    CParamLog invisibleLog{invisibleParam};
    std::unique_ptr<Orvak::Graphics::ISharedImage> face =
        OrvakTest::MakeImage(C2DSize(20, 20), [](int, int) { return CRGBColor(0, 0, 200); });
    // The switches come after the parameters, logs and image they are used with, so they are built
    // last and destroyed first.
    CGUIImageParamToggleSwitch image{imageParam};
    CGUIInvisibleParamToggleSwitch invisible{invisibleParam};
};
} // namespace

TEST_F(ToggleSwitchTest, HeldAtTheMaximumInsideACaptureAndBackToTheMinimumBeforeItEnds)
{
    struct SCase
    {
        const char* name;
        int x;
        CParamLog& log;
        CPushableWidgetState& state;
    };
    const SCase cases[] = {{"image", 20, imageLog, image.GetState()},
                           {"invisible", 70, invisibleLog, invisible.GetState()}};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        Press(c.x, 110);
        // The log holds values in thousandths: the maximum 1.0 reads "1000".
        EXPECT_EQ(c.log.Take(), (Log{"capture", "1000"}));
        EXPECT_TRUE(c.state.IsPushed());
        Release(c.x);
        EXPECT_EQ(c.log.Take(), (Log{"0", "release"}));
        EXPECT_FALSE(c.state.IsPushed());
    }
}

TEST_F(ToggleSwitchTest, LeavingLetsGoAtOnceAndComingBackHoldsAgain)
{
    Press(20, 110);
    imageLog.Take();
    // (150, 50) lies outside both switches, so the held button leaves the image switch without
    // being released.
    Driver::MouseDrag(m_window, 150, 50);
    EXPECT_EQ(imageLog.Take(), (Log{"0", "release"}));
    Driver::MouseDrag(m_window, 21, 111);
    EXPECT_EQ(imageLog.Take(), (Log{"capture", "1000"}));
    Driver::MouseDrag(m_window, 150, 50);
    EXPECT_EQ(imageLog.Take(), (Log{"0", "release"}));
    Driver::MouseUp(m_window, 150, 50);
    EXPECT_EQ(imageLog.Take(), Log{}) << "nothing more on a release outside";
    EXPECT_FALSE(image.GetState().IsPushed());
}

TEST_F(ToggleSwitchTest, ADoubleClickEndsUpAtTheMinimum)
{
    // The first click's entries stay in the log, so the check below covers both presses and shows
    // two complete gestures.
    Click(20, 110);
    Driver::MouseDown(m_window, 20, PressY());
    Driver::MouseUp(m_window, 20, PressY());
    EXPECT_EQ(imageLog.Take(), (Log{"capture", "1000", "0", "release", "capture", "1000", "0", "release"}));
    EXPECT_FALSE(imageParam.IsCaptured());
    EXPECT_FALSE(image.GetState().IsPushed());
}

TEST_F(ToggleSwitchTest, AutoRepeatKeepsItDownWithoutWritingAgain)
{
    image.SetFocus(true);
    // Three key-downs without a key-up stand for a held key; the first alone may write.
    for (int i = 0; i < 3; ++i)
        Driver::KeyDown(m_window, SKey::Named("Return"));
    EXPECT_EQ(imageLog.Take(), (Log{"capture", "1000"}));
    Driver::KeyUp(m_window, SKey::Named("Return"));
    EXPECT_EQ(imageLog.Take(), (Log{"0", "release"}));
}

TEST_F(ToggleSwitchTest, OfAMousePressAndAKeyPressTheFirstReleaseLetsItUp)
{
    Press(20, 110);
    Driver::KeyDown(m_window, SKey::Named("Return"));
    EXPECT_EQ(imageLog.Take(), (Log{"capture", "1000"})) << "the second press changes nothing";
    Release(20);
    EXPECT_EQ(imageLog.Take(), (Log{"0", "release"}));
    // The mouse release has already ended the gesture, so the late key-up must not write the
    // minimum a second time.
    Driver::KeyUp(m_window, SKey::Named("Return"));
    EXPECT_EQ(imageLog.Take(), Log{});
}
