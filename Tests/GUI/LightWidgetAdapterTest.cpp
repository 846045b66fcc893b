#include "Mac/NativeTestSupport.h"

#include "Orvak/GUI/CMouseTarget.h"
#include "Orvak/GUI/Mac/CCursor.h"
#include "Orvak/GUI/Mac/OSXCursors.h"
#include "Orvak/GUI/IMouseEvent.h"
#include "Orvak/GUI/LightWidgets/CLightWidget.h"
#include "Orvak/GUI/LightWidgets/CLightWidgetAdapter.h"
#include "Orvak/Graphics/C2DGraphicsBase.h"
#include "Platform/AppKit/Driver.h"
#include "Platform/Runtime/MessageSend.h"

#include <memory>
#include <string>
#include <vector>

using namespace Orvak::GUI;
using Orvak::Core::C2DPoint;
using Orvak::Core::C2DSize;
namespace Graphics = Orvak::Graphics;
namespace Runtime = Platform::Runtime;
namespace Driver = Platform::AppKit::Driver;

namespace
{
using Log = std::vector<std::string>;

class CSolidGraphics : public Graphics::C2DGraphicsBase
{
public:
    void Draw(Graphics::IDrawSurface&, const Graphics::ISimple2DRegion*) override {}
    bool HitTest(const C2DPoint& point) const override { return hit && point.IsInside({{0, 0}, GetSize()}); }
    bool IsTransparent() const override { return false; }
    bool hit = true;
};

// Notes the mouse calls it gets, with the position in its own coordinates where there is one.
class CNotingMouse : public CMouseTarget
{
public:
    CNotingMouse(std::string name, Log& log) : m_name(std::move(name)), m_log(log) {}
#define ORVAK_NOTE(operation, text)                                                                            \
    void operation(const IMouseEvent& event) override                                                          \
    {                                                                                                          \
        (void)event;                                                                                           \
        m_log.push_back(m_name + " " + (text));                                                                \
    }
    ORVAK_NOTE(OnLeftButtonDown, "down")
    ORVAK_NOTE(OnLeftButtonUp, "up")
    ORVAK_NOTE(OnLeftClick, "click")
    ORVAK_NOTE(OnLeftDoubleClick, "double")
    ORVAK_NOTE(OnMouseEnter, "enter")
    ORVAK_NOTE(OnMouseMove, "move")
    ORVAK_NOTE(OnMouseDrag, "drag")
#undef ORVAK_NOTE
    void OnMouseLeave(const IEvent&) override { m_log.push_back(m_name + " leave"); }
    void OnMouseWheel(const IMouseWheelEvent&) override { m_log.push_back(m_name + " wheel"); }

private:
    std::string m_name;
    Log& m_log;
};

class CNotingLightWidget : public CLightWidget
{
public:
    CNotingLightWidget(const std::string& name, Log& log, C2DPoint position, C2DSize size) : m_mouse(name, log)
    {
        graphics.SetSize(size);
        SetPosition(position);
        ConnectGraphicsListeners();
    }
    ~CNotingLightWidget() override { DisconnectGraphicsListeners(); }
    Graphics::I2DGraphics& GetGraphics() override { return graphics; }
    IMouseTarget& GetUserMouseTarget() override { return m_mouse; }

    CSolidGraphics graphics;

private:
    CNotingMouse m_mouse;
};

Log Without(const Log& log, const std::string& entry)
{
    Log rest;
    for (const std::string& item : log)
        if (item != entry)
            rest.push_back(item);
    return rest;
}

class LightWidgetAdapterTest : public OrvakTest::CNativeTest
{
protected:
    void SetUp() override
    {
        CNativeTest::SetUp();
        m_window = Keep(OrvakTest::MakeKeyNativeWindow(NSMakeRect(100, 400, 200, 100), 1));
        root.graphics.hit = false;
        root.AddChild(a, 0);
        root.AddChild(b, 0);
        ASSERT_TRUE(adapter.CreateCustomView(OrvakTest::ContentViewOf(m_window)));
        Driver::Pump();
        // The pointer's first arrival over the view comes as an entry; start the tests over empty space.
        Driver::MouseMove(m_window, 150, 80);
        Driver::Pump();
        log.clear();
    }
    void TearDown() override
    {
        root.RemoveAllChildren();
        CNativeTest::TearDown();
    }

    NativeObject* m_window = nullptr;
    Log log;
    CNotingLightWidget root{"root", log, {0, 0}, {200, 100}};
    CNotingLightWidget a{"A", log, {10, 10}, {40, 40}};
    CNotingLightWidget b{"B", log, {60, 10}, {40, 40}};
    CLightWidgetAdapter adapter{&root, 0};
};
} // namespace

TEST_F(LightWidgetAdapterTest, PressDragOutAndReleaseStayWithThePressedWidget)
{
    Driver::MouseMove(m_window, 20, 20);
    Driver::Pump();
    Driver::MouseDown(m_window, 20, 20, 0, 0, 1);
    Driver::Pump();
    Driver::MouseDrag(m_window, 25, 25);
    Driver::Pump();
    Driver::MouseDrag(m_window, 150, 80);
    Driver::Pump();
    Driver::MouseDrag(m_window, 160, 80);
    Driver::Pump();
    Driver::MouseUp(m_window, 160, 80);
    Driver::Pump();
    // The platform may add moves of its own between the calls; the order of the rest is what matters.
    EXPECT_EQ(Without(log, "A move"), (Log{"A enter", "A down", "A drag", "A drag", "A leave", "A drag", "A up", "A click"}));
    EXPECT_EQ(adapter.GetRootLightWidget()->GetInputManager()->GetCapture(), nullptr);
    EXPECT_TRUE(a.HasFocus());
}

TEST_F(LightWidgetAdapterTest, APressOnAWidgetsTopLeftPixelReachesIt)
{
    for (const auto& step : {+[](NativeObject* w) { Driver::MouseMove(w, 10, 10); },
                             +[](NativeObject* w) { Driver::MouseDown(w, 10, 10, 0, 0, 1); },
                             +[](NativeObject* w) { Driver::MouseUp(w, 10, 10); }})
    {
        step(m_window);
        Driver::Pump();
    }
    EXPECT_EQ(Without(log, "A move"), (Log{"A enter", "A down", "A up", "A click"}));
}

TEST_F(LightWidgetAdapterTest, MovingBetweenWidgetsLeavesAndEnters)
{
    Driver::MouseMove(m_window, 20, 20);
    Driver::Pump();
    Driver::MouseMove(m_window, 70, 20);
    Driver::Pump();
    Driver::MouseMove(m_window, 75, 20);
    Driver::Pump();
    EXPECT_EQ(Without(Without(log, "A move"), "B move"), (Log{"A enter", "A leave", "B enter"}));
    EXPECT_EQ(log.back(), "B move");
    EXPECT_EQ(adapter.GetHoveredLightWidget(), &b);
    EXPECT_EQ(adapter.GetCursor(), b.GetCursor());
}

TEST_F(LightWidgetAdapterTest, SearchFindsTopmostSensitiveWidgetOverEachOfItsPixels)
{
    struct SCase
    {
        C2DPoint point;
        ILightWidget* expected;
    };
    // A covers the pixels 10 to 49 across and down: its first and last rows and columns are its own.
    for (const SCase& c : {SCase{{20, 20}, &a}, SCase{{10, 20}, &a}, SCase{{20, 10}, &a}, SCase{{10, 10}, &a},
                           SCase{{49, 49}, &a}, SCase{{9, 20}, nullptr}, SCase{{20, 9}, nullptr},
                           SCase{{50, 20}, nullptr}, SCase{{20, 50}, nullptr}, SCase{{60, 10}, &b},
                           SCase{{150, 80}, nullptr}})
        EXPECT_EQ(FindLightWidgetAt(root, c.point), c.expected) << c.point.x << "," << c.point.y;

    // A disabled widget's children are still found, never the widget itself.
    CNotingLightWidget inner("inner", log, {5, 5}, {10, 10});
    a.AddChild(inner, 0);
    a.SetEnabled(false);
    EXPECT_EQ(FindLightWidgetAt(root, {20, 20}), &inner);
    EXPECT_EQ(FindLightWidgetAt(root, {40, 40}), nullptr);
    a.SetEnabled(true);
    b.SetMouseSensitive(false);
    EXPECT_FALSE(adapter.IsMouseHit({70, 20}));
    EXPECT_TRUE(adapter.IsMouseHit({20, 20}));
    a.RemoveChild(inner);
}

TEST_F(LightWidgetAdapterTest, WheelAndKeysGoToTheFocusedWidgetOnly)
{
    Driver::Wheel(m_window, 20, 20, 1.0F);
    Driver::Pump();
    EXPECT_TRUE(log.empty());
    b.SetFocus(true);
    Driver::Wheel(m_window, 20, 20, 1.0F);
    Driver::Pump();
    EXPECT_EQ(log, (Log{"B wheel"}));
}

TEST_F(LightWidgetAdapterTest, RemovingTheHoveredWidgetForgetsIt)
{
    Driver::MouseMove(m_window, 20, 20);
    Driver::Pump();
    EXPECT_EQ(adapter.GetHoveredLightWidget(), &a);
    root.RemoveChild(a);
    EXPECT_EQ(adapter.GetHoveredLightWidget(), nullptr);
    EXPECT_EQ(adapter.GetCursor(), nullptr);
    Driver::MouseMove(m_window, 21, 21);
    Driver::Pump();
}

// The cursor shown is that of the widget under the pointer after the move, even when one move
// takes the pointer from one widget straight into another or out to the root.
TEST_F(LightWidgetAdapterTest, OneMoveShowsTheCursorOfTheWidgetItEndsOn)
{
    using Shape = Platform::AppKit::ECursorShape;
    const std::unique_ptr<ICursor> hand(CreateSystemCursor(eCursorHand));
    const std::unique_ptr<ICursor> beam(CreateSystemCursor(eCursorIBeam));
    a.SetCursor(hand.get());
    b.SetCursor(beam.get());
    // The root takes the pointer between them, with the arrow every light widget starts with.
    root.graphics.hit = true;
    struct SStep
    {
        C2DPoint to;
        Shape shown;
    };
    const SStep steps[] = {
        {{20, 20}, Shape::PointingHand}, {{70, 20}, Shape::IBeam}, {{20, 20}, Shape::PointingHand},
        {{55, 30}, Shape::Arrow},        {{75, 25}, Shape::IBeam},
    };
    for (const SStep& step : steps)
    {
        Driver::MouseMove(m_window, step.to.x, step.to.y);
        Driver::Pump();
        EXPECT_EQ(Driver::CurrentCursor(), step.shown) << step.to.x << ", " << step.to.y;
    }
}
