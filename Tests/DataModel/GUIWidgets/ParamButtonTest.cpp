/*
 * Drives two buttons that step a parameter, one drawn from an image and one invisible, with
 * simulated mouse and keyboard input. Each parameter has a log of its captures, values and
 * releases, so the tests check the order of events as well as the final value. A press captures
 * the parameter and the release steps it and lets go, while leaving the button releases it without
 * a step. Tests empty the log with Take() after preparing a value, so that only the events of the
 * gesture remain.
 */
#include "DataModel/GUIWidgets/ButtonsTestSupport.h"
#include "DataModel/GUIWidgets/ParamLogTestSupport.h"
#include "Graphics/SurfaceTestSupport.h"

#include "Orvak/DataModel/GUIWidgets/CGUIImageParamButton.h"
#include "Orvak/DataModel/GUIWidgets/CGUIInvisibleParamButton.h"
#include "Orvak/Graphics/CSharedImage.h"
#include "Platform/AppKit/Constants.h"
#include "Platform/AppKit/Driver.h"
#include "Platform/AppKit/Key.h"

#include <functional>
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
namespace AppKit = Platform::AppKit;

namespace
{
using Log = std::vector<std::string>;

// Both buttons, with what differs between them.
struct SButton
{
    const char* name;
    int x;
    CCaptureParam& param;
    CParamLog& log;
    Orvak::DataModel::Controls::CParamControl& control;
    // The two buttons are of different classes, so the call to SetLoop is wrapped to let one loop
    // serve both.
    std::function<void(bool)> setLoop;
    CPushableWidgetState& state;
};

// An image button at (10, 100) and an invisible one at (60, 100), both 20 x 20, each on its own
// parameter 0 .. 1 defaulting to 0.5, continuous until a test gives it positions.
class ParamButtonTest : public OrvakTest::CButtonsTest
{
protected:
    void SetUp() override
    {
        CButtonsTest::SetUp();
        for (CCaptureParam* param : {&imageParam, &invisibleParam})
        {
            OrvakTest::SetParam(*param, kParamTypeContinuous, 0.0F, 1.0F, 0.0F);
        }
        // The default differs from the starting value 0 and from both ends, so a reset to it
        // cannot be mistaken for a step between two positions.
        SetDefault(imageParam, 0.5F);
        SetDefault(invisibleParam, 0.5F);
        image.GetButtonGraphics().SetImagesCount(2);
        for (int state = 0; state < PushableWidget::kStateCount; ++state)
            image.GetButtonGraphics().SetStateImage(state, *strip);
        // The strip is 20 x 40 and holds two images, which makes the button 20 x 20. The invisible
        // button has no image to take a size from and gets its size in Place().
        image.GetButtonGraphics().UpdateSize();
        Place(image, {10, 100});
        Place(invisible, {60, 100}, {20, 20});
        // Setting up the parameters may already have logged entries; each test starts with empty
        // logs.
        imageLog.Take();
        invisibleLog.Take();
    }
    static void SetDefault(CCaptureParam& param, float value)
    {
        param.GetInfo().SetInfo(Orvak::DataModel::Objects::CParamInfo(kParamTypeContinuous, 0.0F, 1.0F, value, "Gain",
                                                                       "dB", nullptr, nullptr, 1));
    }
    std::vector<SButton> Buttons()
    {
        // The x values 20 and 70 are the centres of the buttons, 10 pixels in from their left
        // edges.
        return {{"image", 20, imageParam, imageLog, image.GetControl(), [this](bool loop) { image.SetLoop(loop); },
                 image.GetState()},
                {"invisible", 70, invisibleParam, invisibleLog, invisible.GetControl(),
                 [this](bool loop) { invisible.SetLoop(loop); }, invisible.GetState()}};
    }
    // Height 110 is the middle of both buttons, which span 100 to 120.
    void Click(int x, unsigned modifiers = 0) { CButtonsTest::Click(x, 110, modifiers); }
    void Press(int x, int button = 0) { CButtonsTest::Press(x, 110, button); }

    // The order of the members matters: the logs and buttons refer to the parameters and the image
    // button to the strip, so these are built first and destroyed last.
    CCaptureParam imageParam;
    CCaptureParam invisibleParam;
    CParamLog imageLog{imageParam};
    CParamLog invisibleLog{invisibleParam};
    std::unique_ptr<Orvak::Graphics::ISharedImage> strip =
        OrvakTest::MakeImage(C2DSize(20, 40), [](int, int y) { return CRGBColor(y < 20 ? 200 : 100, 0, 0); });
    CGUIImageParamButton image{imageParam};
    CGUIInvisibleParamButton invisible{invisibleParam};
};

} // namespace

TEST_F(ParamButtonTest, EachClickStepsToTheNextPositionBothVisibleAndInvisible)
{
    struct SCase
    {
        int positions; // -1: continuous
        float start;
        bool loop;
        std::vector<float> afterClicks;
    };
    // With n positions a step is 1 / (n - 1), so five positions give 0.25. Looping goes from 1
    // back to 0, otherwise the value stays at 1. From 0.74 a click lands on the position 1, not on
    // 0.99. A continuous parameter or a single position has no next position and keeps its value.
    const SCase cases[] = {
        {2, 0.0F, true, {1.0F, 0.0F, 1.0F}},
        {2, 0.0F, false, {1.0F, 1.0F}},
        {5, 0.5F, true, {0.75F, 1.0F, 0.0F, 0.25F}},
        {5, 0.74F, false, {1.0F, 1.0F}},
        {-1, 0.3F, true, {0.3F, 0.3F}},
        {1, 0.0F, true, {0.0F}},
    };
    for (const SButton& button : Buttons())
        for (const SCase& c : cases)
        {
            SCOPED_TRACE(std::string(button.name) + " with " + std::to_string(c.positions) + " positions from " +
                         std::to_string(c.start) + (c.loop ? " looping" : ""));
            if (c.positions < 0)
                button.control.ResetStepsCount();
            else
                button.control.SetStepsCount(c.positions);
            button.setLoop(c.loop);
            button.param.SetValue(c.start);
            // Drops the entry that setting the start value may have made, which would spoil the
            // count below.
            button.log.Take();
            for (float expected : c.afterClicks)
            {
                // Kept to tell whether the click changed the value, since an unchanged value must
                // not be logged.
                const float before = button.param.GetValue();
                Click(button.x);
                EXPECT_NEAR(button.param.GetValue(), expected, 1e-6F);
                Log log = button.log.Take();
                // Stops here on a short log, because front() and back() need entries to read.
                ASSERT_GE(log.size(), 2u);
                EXPECT_EQ(log.front(), "capture");
                EXPECT_EQ(log.back(), "release");
                // A click at the end without looping logs only capture and release; one from 0.5
                // to 0.75 logs the value between them.
                EXPECT_EQ(log.size(), before == button.param.GetValue() ? 2u : 3u) << "one value at most, inside";
                EXPECT_FALSE(button.state.IsPushed());
            }
        }
}

TEST_F(ParamButtonTest, ShiftHeldAtTheReleaseTakesTheFineStep)
{
    struct SCase
    {
        unsigned down; // the modifiers held at the press
        unsigned up;   // at the release
        float after;
    };
    // Five positions from 0.5: a step of 0.25; fine, with the ratio of 10, one of 41 positions.
    constexpr unsigned kShift = AppKit::NSShiftKeyMask;
    // The first two cases hold Shift at only one end of the click, which shows that the press has
    // no say: Shift only at the press still gives the full step to 0.75.
    const SCase cases[] = {{0, kShift, 0.525F}, {kShift, 0, 0.75F}, {kShift, kShift, 0.525F}, {0, 0, 0.75F}};
    for (const SButton& button : Buttons())
    {
        button.control.SetStepsCount(5);
        for (const SCase& c : cases)
        {
            SCOPED_TRACE(std::string(button.name) + (c.down != 0 ? " Shift down" : " down") +
                         (c.up != 0 ? ", Shift up" : ", up"));
            // Every case starts from the same middle position, so the results do not build on each
            // other.
            button.param.SetValue(0.5F);
            CButtonsTest::Press(button.x, 110, 0, c.down);
            CButtonsTest::Release(button.x, 0, c.up);
            EXPECT_NEAR(button.param.GetValue(), c.after, 1e-6F);
        }
    }
    // Leaves no modifier key held in the window's simulated input.
    Driver::SetModifiers(m_window, 0);
}

TEST_F(ParamButtonTest, DraggingOutReleasesAtOnceAndOnlyAReleaseInsideSteps)
{
    // With two positions a step from 0 would reach 1, so an unwanted step outside the button could
    // not go unnoticed.
    image.GetControl().SetStepsCount(2);
    Press(20);
    EXPECT_TRUE(image.GetState().IsPushed());
    Driver::MouseDrag(m_window, 150, 50);
    EXPECT_EQ(imageLog.Take(), (Log{"capture", "release"})) << "released at the moment of leaving";
    EXPECT_FALSE(image.GetState().IsPushed());
    Driver::MouseUp(m_window, 150, 50);
    EXPECT_EQ(imageLog.Take(), Log{});
    EXPECT_FLOAT_EQ(imageParam.GetValue(), 0.0F);

    Press(20);
    Driver::MouseDrag(m_window, 150, 50);
    // Coming back with the button still held captures again, so the log shows two captures, and
    // the single value 1000 comes from the release inside.
    Driver::MouseDrag(m_window, 22, 112);
    EXPECT_TRUE(image.GetState().IsPushed()) << "pushed again on the way back";
    Driver::MouseUp(m_window, 22, 112);
    EXPECT_EQ(imageLog.Take(), (Log{"capture", "release", "capture", "1000", "release"}));
}

TEST_F(ParamButtonTest, ADoubleClickStepsTwice)
{
    image.GetControl().SetStepsCount(5);
    Click(20);
    // The first click goes from 0 to 0.25. The second press must count as well, or the value would
    // stay there instead of reaching 0.5.
    Driver::MouseDown(m_window, 20, PressY());
    Driver::MouseUp(m_window, 20, PressY());
    EXPECT_FLOAT_EQ(imageParam.GetValue(), 0.5F);
    EXPECT_FALSE(imageParam.IsCaptured());
    EXPECT_FALSE(image.GetState().IsPushed());
}

TEST_F(ParamButtonTest, ReturnPushesWhileHeldAndStepsOnceOnRelease)
{
    image.GetControl().SetStepsCount(5);
    image.SetFocus(true);
    Driver::KeyDown(m_window, SKey::Named("Return"));
    // A second key down without a key up acts like a held key repeating; it must not capture again
    // or step.
    Driver::KeyDown(m_window, SKey::Named("Return"));
    EXPECT_TRUE(image.GetState().IsPushed());
    EXPECT_EQ(imageLog.Take(), Log{"capture"});
    Driver::KeyUp(m_window, SKey::Named("Return"));
    EXPECT_EQ(imageLog.Take(), (Log{"250", "release"}));
    EXPECT_FALSE(image.GetState().IsPushed());
}

TEST_F(ParamButtonTest, LowerCaseDResetsAndUpperCaseDIsLeftAlone)
{
    image.SetFocus(true);
    // Moves the value away from the default, so that a reset shows up in the log.
    imageParam.SetValue(1.0F);
    imageLog.Take();
    Driver::Key(m_window, SKey::Character('D'));
    EXPECT_EQ(imageLog.Take(), Log{});
    Driver::Key(m_window, SKey::Character('d'));
    // 500 is the default 0.5. The key sets it without a capture or release around it.
    EXPECT_EQ(imageLog.Take(), Log{"500"});
}

TEST_F(ParamButtonTest, AltClickAndRightPressSetTheDefaultWithoutShowingPushed)
{
    // The positions are only 0 and 1, yet the default 0.5 is set as it is and not moved to a
    // position.
    image.GetControl().SetStepsCount(2);
    std::vector<int> states;
    struct SStateLog
    {
        void OnChange() { values->push_back(state->GetValue()); }
        CPushableWidgetState* state;
        std::vector<int>* values;
    } stateLog{&image.GetState(), &states};
    Orvak::Core::TCommand<SStateLog> listener(&stateLog, &SStateLog::OnChange);
    image.GetState().GetValueChangedEventProvider().AddListener(listener);

    imageParam.SetValue(1.0F);
    imageLog.Take();
    Click(20, AppKit::NSAlternateKeyMask);
    EXPECT_EQ(imageLog.Take(), (Log{"capture", "500", "release"}));

    // The Alt click left the value at the default; it has to differ again for the right press to
    // log a change.
    imageParam.SetValue(1.0F);
    imageLog.Take();
    Press(20, 1);
    EXPECT_EQ(imageLog.Take(), (Log{"capture", "500"}));
    EXPECT_TRUE(imageParam.IsCaptured()) << "held until the right button comes up";
    Driver::MouseUp(m_window, 20, PressY(), 1);
    EXPECT_EQ(imageLog.Take(), Log{"release"});
    // Covers both gestures, as the listener was attached before the first of them.
    for (int state : states)
        EXPECT_NE(state, PushableWidget::ePushed);
    // The listener and its target are local, while the state belongs to the fixture and lives on
    // after this function.
    image.GetState().GetValueChangedEventProvider().RemoveListener(listener);
}
