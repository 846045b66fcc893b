/*
 * Drives an image button and an invisible button with simulated mouse and key input, and checks
 * when they run their action, which state they are in and what appears in the window. Input goes
 * through the Driver to the window and from there to the button, whose CAction runs a TCommand
 * that increments an SRuns counter. The enabled state flows the other way, from the action to the
 * button. Press moves the mouse over the button first and remembers the row, so Release relies on
 * a Press before it.
 */
#include "DataModel/GUIWidgets/ButtonsTestSupport.h"
#include "Graphics/SurfaceTestSupport.h"

#include "Orvak/DataModel/GUIWidgets/CGUIImageActionButton.h"
#include "Orvak/DataModel/GUIWidgets/CGUIInvisibleActionButton.h"
#include "Orvak/DataModel/Objects/CAction.h"
#include "Orvak/Graphics/CSharedImage.h"
#include "Platform/AppKit/Driver.h"
#include "Platform/AppKit/Key.h"

#include <memory>

using namespace Orvak::DataModel::GUIWidgets;
using Orvak::Core::C2DSize;
using Orvak::DataModel::Objects::CAction;
using Orvak::Graphics::CRGBColor;
using Platform::AppKit::SKey;
namespace Driver = Platform::AppKit::Driver;

namespace
{
// Counts the runs of an action.
struct SRuns
{
    void Run() { ++count; }
    int count = 0;
};

// Indexed by button state. The colours all differ, so one pixel tells which state's image is
// showing.
const CRGBColor kColors[PushableWidget::kStateCount] = {CRGBColor(128, 128, 128), CRGBColor(255, 0, 0),
                                                        CRGBColor(0, 255, 0), CRGBColor(255, 255, 0),
                                                        CRGBColor(0, 0, 255)};

// Packs the colour as opaque ARGB, the form in which PixelAt is compared: (255, 0, 0) gives
// 0xFFFF0000.
uint32_t Pixel(const CRGBColor& color)
{
    return 0xFF000000U | (uint32_t(color.red) << 16U) | (uint32_t(color.green) << 8U) | color.blue;
}

// An image button at (10, 100) with a flat colour per state, and an invisible one at (60, 100),
// both 20 x 20, each on its own counted action.
class ActionButtonTest : public OrvakTest::CButtonsTest
{
protected:
    void SetUp() override
    {
        CButtonsTest::SetUp();
        for (int state = 0; state < PushableWidget::kStateCount; ++state)
        {
            faces[state] = OrvakTest::MakeImage(C2DSize(20, 20), [state](int, int) { return kColors[state]; });
            image.GetImageGraphics().SetImage(state, *faces[state]);
        }
        // Takes the button's size from the images, so they have to be set first. This is why the
        // image button is placed without a size and the invisible one with 20 x 20.
        image.GetImageGraphics().AdjustSizeToImages();
        Place(image, {10, 100});
        Place(invisible, {60, 100}, {20, 20});
    }
    uint32_t Shown(int x)
    {
        // Lets pending work, redraws included, run before the pixel is read. Row 103 lies inside
        // both buttons, which start at 100.
        Driver::Pump();
        return Driver::PixelAt(m_window, x, 103);
    }

    // The order of these members matters: commands point to the counters, actions to the commands,
    // and the buttons use the actions and faces. Members are destroyed in reverse order, so the
    // buttons go first.
    SRuns imageRuns;
    SRuns invisibleRuns;
    Orvak::Core::TCommand<SRuns> imageCommand{&imageRuns, &SRuns::Run};
    Orvak::Core::TCommand<SRuns> invisibleCommand{&invisibleRuns, &SRuns::Run};
    CAction imageAction{&imageCommand, 0};
    CAction invisibleAction{&invisibleCommand, 0};
    std::unique_ptr<Orvak::Graphics::ISharedImage> faces[PushableWidget::kStateCount];
    CGUIImageActionButton image{imageAction};
    CGUIInvisibleActionButton invisible{invisibleAction};
};
} // namespace

TEST_F(ActionButtonTest, RunsOnceOnAReleaseOverTheButton)
{
    struct SButton
    {
        const char* name;
        int x;
        // A reference, so the checks below read the live counter of the fixture.
        SRuns& runs;
    };
    for (const SButton& button : {SButton{"image", 20, imageRuns}, SButton{"invisible", 70, invisibleRuns}})
    {
        SCOPED_TRACE(button.name);
        Press(button.x, 110);
        EXPECT_EQ(button.runs.count, 0) << "not on the press";
        Release(button.x);
        EXPECT_EQ(button.runs.count, 1);

        Press(button.x, 110);
        // (150, 50) is outside both buttons. The release there ends the press without a run, so
        // the count stays at 1.
        Driver::MouseDrag(m_window, 150, 50);
        Driver::MouseUp(m_window, 150, 50);
        EXPECT_EQ(button.runs.count, 1) << "dragging out cancels";

        Press(button.x, 110);
        Driver::MouseDrag(m_window, 150, 50);
        // The same way out, but back over the button before the release, which then runs the
        // action.
        Driver::MouseDrag(m_window, button.x + 2, 112);
        Driver::MouseUp(m_window, button.x + 2, 112);
        EXPECT_EQ(button.runs.count, 2) << "coming back arms it again";
    }
}

TEST_F(ActionButtonTest, ADoubleClickRunsTwice)
{
    Click(20, 110);
    // Pressed directly on the row of the last click, since Press would switch to the other row and
    // the two clicks would not make a double click.
    Driver::MouseDown(m_window, 20, PressY());
    Driver::MouseUp(m_window, 20, PressY());
    EXPECT_EQ(imageRuns.count, 2);
    EXPECT_FALSE(image.GetState().IsPushed());
}

TEST_F(ActionButtonTest, ReturnRunsOnItsReleaseWhereverTheMouseIs)
{
    // Away from the button, so the pushed state below can come from the key alone.
    Driver::MouseMove(m_window, 200, 150);
    image.SetFocus(true);
    Driver::KeyDown(m_window, SKey::Named("Return"));
    EXPECT_EQ(image.GetState().GetValue(), PushableWidget::ePushed);
    EXPECT_EQ(imageRuns.count, 0);
    Driver::KeyUp(m_window, SKey::Named("Return"));
    EXPECT_EQ(imageRuns.count, 1);
    EXPECT_FALSE(image.GetState().IsPushed());
}

TEST_F(ActionButtonTest, FollowsItsActionsEnabledStateAndTakesNoClickWhileDisabled)
{
    imageAction.SetEnabled(false);
    invisibleAction.SetEnabled(false);
    EXPECT_EQ(image.GetState().GetValue(), PushableWidget::eDisabled);
    EXPECT_FALSE(invisible.IsEnabled());
    Click(20, 110);
    Click(70, 110);
    // The sum is zero only if neither action ran, as counts never go down.
    EXPECT_EQ(imageRuns.count + invisibleRuns.count, 0);

    imageAction.SetEnabled(true);
    invisibleAction.SetEnabled(true);
    EXPECT_TRUE(image.IsEnabled());
    EXPECT_TRUE(invisible.IsEnabled());
}

TEST_F(ActionButtonTest, AfterConnectItFollowsAndRunsTheNewAction)
{
    SRuns otherRuns;
    Orvak::Core::TCommand<SRuns> otherCommand{&otherRuns, &SRuns::Run};
    CAction other(&otherCommand, 0);
    other.SetEnabled(false);
    image.Connect(other);
    EXPECT_FALSE(image.IsEnabled()) << "the new action's state at once";
    // Ends on enabled, so a button still listening to the old action would become enabled here.
    imageAction.SetEnabled(false);
    imageAction.SetEnabled(true);
    EXPECT_FALSE(image.IsEnabled()) << "the old action is no longer followed";
    other.SetEnabled(true);
    EXPECT_TRUE(image.IsEnabled());
    Click(20, 110);
    EXPECT_EQ(otherRuns.count, 1);
    EXPECT_EQ(imageRuns.count, 0);

    image.Connect(other);
    other.SetEnabled(false);
    EXPECT_FALSE(image.IsEnabled()) << "connecting the same action again keeps it followed";
    // The other action and its command are locals that end with this test, while the button
    // belongs to the fixture and lives longer. It goes back to its own action first.
    image.Connect(imageAction);
}

TEST_F(ActionButtonTest, PushedThroughTheModelItRunsOnTheNextReleaseAndClears)
{
    // Setting the state through the model runs nothing by itself. The click that follows runs the
    // action once, not twice, and clears the pushed state.
    image.GetState().SetPushed(true);
    EXPECT_EQ(image.GetState().GetValue(), PushableWidget::ePushed);
    Click(20, 110);
    EXPECT_EQ(imageRuns.count, 1);
    EXPECT_FALSE(image.GetState().IsPushed());
}

TEST_F(ActionButtonTest, ShowsTheImageOfEachStateAndTheInvisibleOneNothing)
{
    EXPECT_EQ(Shown(20), Pixel(kColors[PushableWidget::eNormal]));
    // The mouse leaves first and then moves twice over the button, so that it enters as a user's
    // would.
    Driver::MouseMove(m_window, 200, 150);
    Driver::MouseMove(m_window, 20, 110);
    Driver::MouseMove(m_window, 21, 111);
    EXPECT_EQ(Shown(20), Pixel(kColors[PushableWidget::eMouseOver]));
    Driver::MouseDown(m_window, 21, 111);
    EXPECT_EQ(Shown(20), Pixel(kColors[PushableWidget::ePushed]));
    Driver::MouseUp(m_window, 21, 111);
    imageAction.SetEnabled(false);
    EXPECT_EQ(Shown(20), Pixel(kColors[PushableWidget::eDisabled]));

    Driver::MouseMove(m_window, 70, 110);
    Driver::MouseMove(m_window, 71, 111);
    EXPECT_EQ(invisible.GetState().GetValue(), PushableWidget::eMouseOver);
    // Opaque white is what the window shows behind the button. The state changes as for the image
    // button, but the pixel stays the same.
    EXPECT_EQ(Shown(70), 0xFFFFFFFFU);
    Driver::MouseDown(m_window, 71, 111);
    EXPECT_EQ(invisible.GetState().GetValue(), PushableWidget::ePushed);
    EXPECT_EQ(Shown(70), 0xFFFFFFFFU);
    Driver::MouseUp(m_window, 71, 111);
}

TEST_F(ActionButtonTest, TheInvisibleButtonTakesEveryPointOfItsRectangleAndNoneWhenEmpty)
{
    const auto clickAt = [this](int x, int y) {
        // Starts outside, so the button is entered anew for each point.
        Driver::MouseMove(m_window, 200, 150);
        Driver::MouseMove(m_window, x, y);
        Driver::MouseDown(m_window, x, y);
        Driver::MouseUp(m_window, x, y);
    };
    int expected = 0;
    // The four corner pixels. Starting at (60, 100) with 20 x 20, the last column is 79 and the
    // last row 119, so 80 and 120 below are the first points outside.
    for (auto [x, y] : {std::pair{60, 100}, std::pair{79, 119}, std::pair{79, 100}, std::pair{60, 119}})
    {
        clickAt(x, y);
        EXPECT_EQ(invisibleRuns.count, ++expected) << x << ", " << y;
    }
    clickAt(80, 110);
    clickAt(70, 120);
    EXPECT_EQ(invisibleRuns.count, expected) << "just outside";

    SRuns emptyRuns;
    Orvak::Core::TCommand<SRuns> emptyCommand{&emptyRuns, &SRuns::Run};
    CAction emptyAction(&emptyCommand, 0);
    CGUIInvisibleActionButton empty(emptyAction);
    // Placed without a size, so its rectangle is empty and even its own corner takes no click.
    Place(empty, {150, 150});
    clickAt(150, 150);
    EXPECT_EQ(emptyRuns.count, 0);
    // The button is a local that is destroyed before TearDown clears the root, so it has to be
    // detached here.
    m_root.RemoveChild(empty);
}
