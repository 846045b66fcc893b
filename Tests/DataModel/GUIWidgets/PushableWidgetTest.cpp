/*
 * Checks how a pressable widget picks its state from its flags and input, and how its graphics
 * draw the image slot of that state and hit-test against it. A minimal button joins a state object
 * and image graphics, and tests compare the state, the pixel on screen and the number of events.
 * The slot of the mouse-over state is left empty on purpose, so the behaviour without an image can
 * be seen. A separate test covers graphics that draw nothing but can still be hit.
 */
#include "DataModel/GUIWidgets/TextWidgetsTestSupport.h"
#include "Graphics/SurfaceTestSupport.h"

#include "Orvak/DataModel/GUIWidgets/C2DEmptyGraphics.h"
#include "Orvak/DataModel/GUIWidgets/CPushableImageWidgetGraphics.h"
#include "Orvak/DataModel/GUIWidgets/CPushableWidgetState.h"
#include "Platform/AppKit/Driver.h"
#include "Support/EventCounter.h"

#include "Orvak/Graphics/CSharedImage.h"

#include <memory>

using namespace Orvak::DataModel::GUIWidgets;
using Orvak::Core::C2DPoint;
using Orvak::Core::C2DSize;
using Orvak::Graphics::CRGBColor;
using OrvakTest::CEventCounter;
namespace Driver = Platform::AppKit::Driver;

namespace
{
// An image button without controls: the state and its graphics, as every pressable widget holds
// them.
class CTestButton : public Orvak::GUI::CLightWidget
{
public:
    // Done here and not in the base class, because the graphics member exists only once the base
    // constructor has finished. The destructor disconnects for the same reason, while the member
    // is still alive.
    CTestButton() { ConnectGraphicsListeners(); }
    ~CTestButton() override { DisconnectGraphicsListeners(); }
    Orvak::Graphics::I2DGraphics& GetGraphics() override { return graphics; }

    // Must come before the graphics, which take a reference to it when they are built.
    CPushableWidgetState state{*this};
    CPushableImageWidgetGraphics graphics{state};
};

// A 20 x 20 button at (10, 10) whose slots hold flat images, red for the normal state.
class PushableWidgetTest : public OrvakTest::CLightWidgetsTest
{
protected:
    void SetUp() override
    {
        CLightWidgetsTest::SetUp();
        // Slot numbers are state values: 0 disabled, 1 normal, 2 focused, 4 pushed. Slot 3, mouse
        // over, gets no image.
        for (int slot : {0, 1, 2, 4})
        {
            images[slot] = OrvakTest::MakeImage(C2DSize(20, 20), [slot](int, int) { return kColors[slot]; });
            button.graphics.SetImage(slot, *images[slot]);
        }
        button.graphics.AdjustSizeToImages();
        Place(button, {10, 10});
    }
    void TearDown() override
    {
        m_root.RemoveAllChildren();
        CLightWidgetsTest::TearDown();
    }
    uint32_t Shown()
    {
        // Lets pending redraws happen before the pixel is read. The point (20, 20) is the middle
        // of the button, which covers 10 to 30 both ways.
        Driver::Pump();
        return Driver::PixelAt(m_window, 20, 20);
    }
    // The pointer's first arrival over the view is the view's entry, the first move over the button
    // its own; a second move there makes it a move within the button.
    void Hover()
    {
        Driver::MouseMove(m_window, 200, 150);
        Driver::MouseMove(m_window, 20, 20);
        Driver::MouseMove(m_window, 21, 21);
    }

    // Indexed by slot like kColors, with the alpha byte first. Entry 3 is the white of the window,
    // since that slot draws nothing. A changed colour has to be changed in both tables.
    static constexpr uint32_t kPixels[5] = {0xFF808080, 0xFFFF0000, 0xFF00FF00, 0xFFFFFFFF, 0xFF0000FF};
    static inline const CRGBColor kColors[5] = {CRGBColor(128, 128, 128), CRGBColor(255, 0, 0),
                                                CRGBColor(0, 255, 0), CRGBColor(0, 0, 0), CRGBColor(0, 0, 255)};
    // Declared before the button, so the images outlive the graphics that use them.
    std::unique_ptr<Orvak::Graphics::ISharedImage> images[5];
    CTestButton button;
};
} // namespace

TEST_F(PushableWidgetTest, StatePrecedenceAndTheImageOfEachState)
{
    // Each step below adds a stronger condition without removing the earlier ones, which gives the
    // order disabled, pushed, mouse over, focused, normal.
    EXPECT_EQ(button.graphics.GetSize(), C2DSize(20, 20));
    EXPECT_EQ(button.state.GetValue(), PushableWidget::eNormal);
    EXPECT_EQ(Shown(), kPixels[1]);

    button.SetFocus(true);
    EXPECT_EQ(button.state.GetValue(), PushableWidget::eFocused);
    EXPECT_EQ(Shown(), kPixels[2]);

    Hover();
    EXPECT_EQ(button.state.GetValue(), PushableWidget::eMouseOver) << "mouse over wins over focus";

    button.state.SetPushed(true);
    EXPECT_EQ(button.state.GetValue(), PushableWidget::ePushed);
    Driver::Pump();
    EXPECT_EQ(Shown(), kPixels[4]);

    button.SetEnabled(false);
    EXPECT_EQ(button.state.GetValue(), PushableWidget::eDisabled) << "disabled wins over pushed";
    Driver::Pump();
    EXPECT_EQ(Shown(), kPixels[0]);

    button.SetEnabled(true);
    EXPECT_EQ(button.state.GetValue(), PushableWidget::ePushed) << "the flag survives the disabled spell";
    // The pointer has not moved since Hover(), so the state falls back to mouse over, not to
    // focused or normal.
    button.state.SetPushed(false);
    EXPECT_EQ(button.state.GetValue(), PushableWidget::eMouseOver);
}

TEST_F(PushableWidgetTest, SettingThePushedFlagToItsValueNeitherNotifiesNorRedraws)
{
    CEventCounter changes(button.state.GetValueChangedEventProvider());
    OrvakTest::CRedrawLog redraws(button.graphics);
    // The flag is false from the start, and Update() finds the same state as before, so neither
    // call may report anything.
    button.state.SetPushed(false);
    button.state.Update();
    EXPECT_EQ(changes.GetCount(), 0);
    EXPECT_TRUE(redraws.Areas().empty());
    button.state.SetPushed(true);
    // The second call repeats the first, so one change and one redraw are expected for the pair.
    button.state.SetPushed(true);
    EXPECT_EQ(changes.GetCount(), 1);
    EXPECT_EQ(redraws.Areas().size(), 1u);
}

TEST_F(PushableWidgetTest, AnEmptySlotDrawsNothingAndTakesNoMouse)
{
    // Points are relative to the graphics, not the window. The normal slot is filled, so this
    // corner is hit before the state changes.
    EXPECT_TRUE(button.graphics.HitTest({0, 0}));
    Hover();
    // The checks that follow mean nothing unless the empty slot is the current one.
    ASSERT_EQ(button.state.GetValue(), PushableWidget::eMouseOver);
    Driver::Pump();
    EXPECT_EQ(Shown(), 0xFFFFFFFF) << "the background shows through";
    EXPECT_FALSE(button.graphics.HitTest({0, 0}));
    EXPECT_FALSE(button.graphics.HitTest({19, 19}));

    button.state.SetPushed(true);
    EXPECT_TRUE(button.graphics.HitTest({19, 19})) << "the pushed slot is unaffected";
    // The right edge is outside: a width of 20 covers 0 to 19.
    EXPECT_FALSE(button.graphics.HitTest({20, 0}));
}

TEST(EmptyGraphicsTest, HitsItsRectangleOnlyAndOnlyWhenAsked)
{
    Orvak::Graphics::C2DEmptyGraphics graphics(true, true);
    EXPECT_TRUE(graphics.IsTransparent());
    EXPECT_FALSE(graphics.HitTest({0, 0})) << "0 x 0 holds nothing";
    graphics.SetSize(C2DSize(30, 20));
    struct SCase
    {
        C2DPoint point;
        bool inside;
    };
    // Both far edges are exclusive: 30 x 20 reaches to (29, 19), while x of 30 and y of 20 miss,
    // as do negative coordinates.
    for (const SCase& c : {SCase{{0, 0}, true}, SCase{{29, 19}, true}, SCase{{30, 0}, false},
                           SCase{{-1, 0}, false}, SCase{{0, 20}, false}, SCase{{0, -1}, false}})
        EXPECT_EQ(graphics.HitTest(c.point), c.inside) << c.point.x << ", " << c.point.y;

    Orvak::Graphics::C2DEmptyGraphics untouchable(false, false);
    untouchable.SetSize(C2DSize(30, 20));
    // The point is well inside the size, so only the constructor's arguments can make it miss.
    EXPECT_FALSE(untouchable.HitTest({5, 5}));
    EXPECT_FALSE(untouchable.IsTransparent());

    OrvakTest::CRecordingSurface surface;
    // Uses the graphics that have a size and can be hit, so the empty call list is not due to an
    // empty area.
    graphics.Draw(surface, nullptr);
    EXPECT_TRUE(surface.Calls().empty());
}
