/*
 * Drives custom widgets with simulated mouse, modifier and display events and checks what reaches
 * their targets, their parent view and the pixels. The recording targets and the recording
 * superview append to one process-wide log, so a test can compare the exact order of calls. The
 * fixture empties that log before each test, and its Create helper empties it again once the
 * widget's view is up. Flags on the test widget choose between the recording targets and those of
 * the base class. The redraw test works without the log and compares the offscreen bitmap and the
 * window pixel by pixel.
 */
#include "NativeTestSupport.h"
#include "TestWidgets.h"

#include "Orvak/GUI/CKeyboardTarget.h"
#include "Orvak/GUI/CMouseTarget.h"
#include "Orvak/GUI/IKeyEvent.h"
#include "Orvak/GUI/IMouseEvent.h"
#include "Orvak/GUI/Mac/CWidget.h"
#include "Orvak/GUI/Mac/OSXViewHelpers.h"
#include "Orvak/Graphics/C2DGraphicsBase.h"
#include "Orvak/Graphics/CBitmap.h"
#include "Orvak/Graphics/IBitmap.h"
#include "Orvak/Graphics/NativeGraphics.h"
#include "Orvak/Graphics/IDrawSurface.h"
#include "Platform/AppKit/Constants.h"
#include "Platform/AppKit/Driver.h"
#include "Platform/AppKit/Key.h"
#include "Platform/Runtime/MessageSend.h"
#include "Support/GeometryPrinting.h"
#include "Support/RuntimeClasses.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace Orvak::GUI;
using Orvak::Core::C2DPoint;
namespace Runtime = Platform::Runtime;
namespace AppKit = Platform::AppKit;
namespace Driver = Platform::AppKit::Driver;

namespace
{
using Log = std::vector<std::string>;

// One log shared by the recorders, because the native methods added to the superview class are
// plain functions that can't carry a pointer to a test's own object. It outlives the single test,
// so it has to be cleared between tests.
Log& Calls()
{
    static Log calls;
    return calls;
}

// Logs the callback's name, followed by " L" and " R" for the buttons the event reports as down at
// that moment. A left press gives "OnLeftButtonDown L", its release plain "OnLeftButtonUp".
class CRecordingMouse : public CMouseTarget
{
public:
// The name in the log is made from the macro's argument, so it can't drift from the name of the
// overridden method.
#define ORVAK_RECORD(operation)                                                                                \
    void operation(const IMouseEvent& event) override                                                          \
    {                                                                                                          \
        Calls().push_back(std::string(#operation) + (event.IsButtonDown(0) ? " L" : "") +                     \
                          (event.IsButtonDown(1) ? " R" : ""));                                                \
    }
    ORVAK_RECORD(OnLeftButtonDown)
    ORVAK_RECORD(OnLeftButtonUp)
    ORVAK_RECORD(OnLeftClick)
    ORVAK_RECORD(OnLeftDoubleClick)
    ORVAK_RECORD(OnRightButtonDown)
    ORVAK_RECORD(OnRightButtonUp)
    ORVAK_RECORD(OnRightClick)
    ORVAK_RECORD(OnMouseEnter)
    ORVAK_RECORD(OnMouseMove)
#undef ORVAK_RECORD
    void OnMouseLeave(const IEvent&) override { Calls().push_back("OnMouseLeave"); }
};

// Accepts whatever key it is offered, so the log shows what the widget reports and not what a
// choosier target would let through. Entries carry the key's number, as in "down 5".
class CRecordingKeyboard : public CKeyboardTarget
{
public:
    bool AcceptsKey(const IKeyEvent&) override { return true; }
    void OnKeyDown(const IKeyEvent& event) override { Calls().push_back("down " + std::to_string(event.GetKey())); }
    void OnKeyUp(const IKeyEvent& event) override { Calls().push_back("up " + std::to_string(event.GetKey())); }
};

// Fills its top-left 10 x 10 pixels red and takes the pointer only there.
class CCornerGraphics : public Orvak::Graphics::C2DGraphicsBase
{
public:
    void Draw(Orvak::Graphics::IDrawSurface& surface, const Orvak::Graphics::ISimple2DRegion*) override
    {
        surface.SetFillColor({255, 0, 0});
        surface.FillRectangle({0, 0, 10, 10});
    }
    // Matches the filled square: (9, 9) is taken, while (10, 9) and (9, 10) are refused and left
    // to whatever lies below.
    bool HitTest(const C2DPoint& point) const override { return point.x < 10 && point.y < 10; }
    bool IsTransparent() const override { return true; }
};

// The accessors look at the flags on each call and otherwise fall back to the base class or to no
// graphics. The targets and the graphics are members, so the references and pointers handed out
// last as long as the widget.
class CTestCustomWidget : public CCustomWidget
{
public:
    IMouseTarget& GetMouseTarget() override { return recordMouse ? static_cast<IMouseTarget&>(m_mouse) : CCustomWidget::GetMouseTarget(); }
    IKeyboardTarget& GetKeyboardTarget() override
    {
        return recordKeys ? static_cast<IKeyboardTarget&>(m_keys) : CCustomWidget::GetKeyboardTarget();
    }
    Orvak::Graphics::I2DGraphics* GetGraphics() override
    {
        // A widget without graphics still takes the pointer over its area; the click tests, which
        // leave drawCorner off, rely on that.
        if (!drawCorner)
            return nullptr;
        return &m_corner;
    }

    // The tests set these before Create, so the view comes up with the wanted targets and graphics
    // already in place.
    bool recordMouse = true;
    bool recordKeys = false;
    bool drawCorner = false;

private:
    CRecordingMouse m_mouse;
    CRecordingKeyboard m_keys;
    CCornerGraphics m_corner;
};

// A plain view that notes the mouse messages passed up to it.
NativeClass* RecordingSuperviewClass()
{
    static NativeClass* const cls = [] {
        NativeClass* recording = OrvakTest::BuildClass("RecordingSuperview", Runtime::LookupClass("NSView"));
        // The handlers log the selector and don't call the superclass, so a message ends here. The
        // plus sign turns the lambda, which captures nothing, into the function pointer that
        // AddMethod takes; "v@:@" describes a method that returns nothing and has one object
        // argument after the receiver and the selector.
        for (const char* selector : {"mouseDown:", "mouseUp:", "rightMouseDown:", "rightMouseUp:"})
            Runtime::AddMethod(
                recording, NativeSelector::Register(selector),
                +[](NativeObject*, NativeSelector cmd, NativeObject*) { Calls().push_back(cmd.Name()); }, "v@:@");
        return recording;
    }();
    return cls;
}

class CustomWidgetTest : public OrvakTest::CNativeTest
{
protected:
    // The log is cleared here as well as in Create, since some tests make their widget without
    // that helper.
    void SetUp() override
    {
        CNativeTest::SetUp();
        Calls().clear();
        m_window = Keep(OrvakTest::MakeKeyNativeWindow(NSMakeRect(100, 400, 200, 100), 1));
        m_content = OrvakTest::ContentViewOf(m_window);
    }

    // The widget at (10, 10), 50 x 40, in the content.
    void Create(CTestCustomWidget& widget, NativeObject* parent = nullptr)
    {
        // A null parent stands for the window's content view. ASSERT_TRUE leaves only this helper
        // when it fails, not the test that called it.
        widget.SetPosition({10, 10});
        widget.SetSize({50, 40});
        ASSERT_TRUE(widget.CreateCustomView(parent != nullptr ? parent : m_content));
        // Delivers what the creation has queued, so that the clear below drops it and the test
        // starts with an empty log.
        Driver::Pump();
        Calls().clear();
    }

    NativeObject* m_window = nullptr;
    NativeObject* m_content = nullptr;
};
// Covers the whole 50 x 40 view with one colour at half opacity, whatever the region asked for:
// what it leaves shows whether the pixels under it were cleared, and which were.
class CHalfColourGraphics : public Orvak::Graphics::C2DGraphicsBase
{
public:
    // The fill is made on a separate bitmap and then blended at 128, so the result depends on what
    // was on the surface before. A pixel that wasn't cleared keeps a share of the old colour; a
    // cleared one doesn't.
    void Draw(Orvak::Graphics::IDrawSurface& surface, const Orvak::Graphics::ISimple2DRegion*) override
    {
        const Orvak::Core::C2DSize size(50, 40);
        Orvak::Graphics::CDIBBitmap stamp(size, 32);
        {
            // The block ends the stamp's draw surface before the stamp is used as the source of
            // the blend.
            const std::unique_ptr<Orvak::Graphics::IDrawSurface> stampSurface(stamp.GetDrawSurface());
            stampSurface->SetFillColor(colour);
            stampSurface->FillRectangle({{0, 0}, size});
        }
        surface.DrawBitmap(stamp, {0, 0}, {0, 0}, size, 128);
    }
    bool HitTest(const C2DPoint&) const override { return true; }
    bool IsTransparent() const override { return true; }

    Orvak::Graphics::CRGBColor colour;
};

// The graphics are public so that a test can change the colour between two redraws of the same
// view.
class CHalfColourWidget : public CCustomWidget
{
public:
    Orvak::Graphics::I2DGraphics* GetGraphics() override { return &graphics; }
    CHalfColourGraphics graphics;
};

// The offscreen's pixels, row by row, as 32-bit words.
std::vector<uint32_t> OffscreenPixels(const Orvak::Graphics::IBitmap& bitmap)
{
    const Orvak::Core::C2DSize size = bitmap.GetSize();
    // A row in the bitmap may be longer than its visible pixels, so the source advances by this
    // value while only width * 4 bytes are copied, 200 for a width of 50. The result is packed:
    // pixel (x, y) is at y * width + x.
    const int rowBytes = Orvak::Graphics::GetBitmapContextBytesPerRow(bitmap.GetNativeContext());
    const auto* bytes = static_cast<const uint8_t*>(bitmap.GetConstData());
    std::vector<uint32_t> pixels(std::size_t(size.width) * std::size_t(size.height));
    for (int y = 0; y < size.height; ++y)
        std::memcpy(&pixels[std::size_t(y) * std::size_t(size.width)], bytes + std::size_t(y) * std::size_t(rowBytes),
                    std::size_t(size.width) * 4);
    return pixels;
}
} // namespace

TEST_F(CustomWidgetTest, ClicksFollowTheClickCount)
{
    CTestCustomWidget widget;
    Create(widget);
    // The last argument is the click count. The point (20, 20) of the content is (10, 10) in the
    // widget.
    Driver::MouseDown(m_window, 20, 20, 0, 0, 1);
    Driver::MouseUp(m_window, 20, 20);
    EXPECT_EQ(Calls(), (Log{"OnLeftButtonDown L", "OnLeftButtonUp", "OnLeftClick"}));

    Calls().clear();
    // With a count of 2 the down itself is not reported, and the up is followed by the double
    // click in place of a click.
    Driver::MouseDown(m_window, 20, 20, 0, 0, 2);
    Driver::MouseUp(m_window, 20, 20);
    EXPECT_EQ(Calls(), (Log{"OnLeftButtonUp", "OnLeftDoubleClick"}));

    Calls().clear();
    // From a third click on the same spot only the up remains, with neither a click nor a double
    // click after it.
    Driver::MouseDown(m_window, 20, 20, 0, 0, 3);
    Driver::MouseUp(m_window, 20, 20);
    EXPECT_EQ(Calls(), (Log{"OnLeftButtonUp"}));

    Calls().clear();
    Driver::MouseDown(m_window, 20, 20, 1, 0, 1);
    Driver::MouseUp(m_window, 20, 20, 1);
    EXPECT_EQ(Calls(), (Log{"OnRightButtonDown", "OnRightButtonUp", "OnRightClick"}))
        << "during its own down the right button reports up";
}

TEST_F(CustomWidgetTest, DefaultTargetsPassMouseMessagesUp)
{
    // This view fills the content and becomes the widget's parent, so it is next in the responder
    // chain for mouse messages the widget doesn't keep.
    NativeObject* recording = OrvakTest::AddNativeSubview(
        m_content, Runtime::Send<NativeObject*>(Runtime::CreateInstance(RecordingSuperviewClass()),
                                                NativeSelector::Register("initWithFrame:"), NSMakeRect(0, 0, 200, 100)));
    CTestCustomWidget widget;
    widget.recordMouse = false;
    Create(widget, recording);
    Driver::Click(m_window, 20, 20);
    // One left click reaches the parent as one down and two ups, while the right click below gives
    // one of each. A change in how the default targets forward would show in these two logs.
    EXPECT_EQ(Calls(), (Log{"mouseDown:", "mouseUp:", "mouseUp:"}));
    Calls().clear();
    Driver::Click(m_window, 20, 20, 1);
    EXPECT_EQ(Calls(), (Log{"rightMouseDown:", "rightMouseUp:"}));
}

TEST_F(CustomWidgetTest, ModifierChangesBecomeAltAndShiftKeys)
{
    CTestCustomWidget widget;
    widget.recordKeys = true;
    Create(widget);
    // Modifier changes go to the window's first responder, so the widget needs the focus before
    // the first of them.
    FocusView(widget.GetNativeView());
    ASSERT_TRUE(widget.HasFocus()) << "a custom keyboard target takes the focus";
    // Each call gives the whole set of modifiers held, so a key event stands for the difference
    // from the set before. Shift alone gives "down 5" and adding Alt gives "down 6". Dropping both
    // at once gives two ups, Alt's before Shift's. Control comes and goes without an entry.
    Driver::SetModifiers(m_window, AppKit::NSShiftKeyMask);
    Driver::SetModifiers(m_window, AppKit::NSShiftKeyMask | AppKit::NSAlternateKeyMask);
    Driver::SetModifiers(m_window, 0);
    Driver::SetModifiers(m_window, AppKit::NSControlKeyMask);
    Driver::SetModifiers(m_window, 0);
    EXPECT_EQ(Calls(), (Log{"down 5", "down 6", "up 6", "up 5"}));
}

TEST_F(CustomWidgetTest, GraphicsDrawTopDownAndRefusedPointsFallThrough)
{
    // Both widgets get the same position and size. The one created later lies on top, so points it
    // refuses can reach this one.
    CTestCustomWidget below;
    Create(below);
    CTestCustomWidget widget;
    widget.drawCorner = true;
    Create(widget);
    Driver::DisplayAll();
    // The widget's top-left 10 x 10 pixels, at content (10, 10).
    EXPECT_EQ(Driver::PixelAt(m_window, 10, 10) & 0xFFFFFF, 0xFF0000u);
    // The square starts at 10 and is 10 wide, so 19 is its last pixel and 20 the first one past
    // it. The mask drops the top byte and leaves the three colour bytes to compare.
    EXPECT_EQ(Driver::PixelAt(m_window, 19, 19) & 0xFFFFFF, 0xFF0000u);
    EXPECT_NE(Driver::PixelAt(m_window, 20, 20) & 0xFFFFFF, 0xFF0000u);

    Calls().clear();
    // This is (30, 20) in the widget, outside the corner that its graphics accept.
    Driver::Click(m_window, 40, 30);
    EXPECT_EQ(Calls(), (Log{"OnLeftButtonDown L", "OnLeftButtonUp", "OnLeftClick"})) << "the widget below got it";
    EXPECT_EQ(Runtime::Send<BOOL>(widget.GetNativeView(), NativeSelector::Register("isOpaque")), NO);

    // In mode 2 the widget keeps an offscreen bitmap of its own size, looked at here after a
    // forced redraw; going back to mode 1 gives it up. The red corner has to look the same on the
    // window when it comes by way of the bitmap.
    widget.SetOffscreenMode(2);
    widget.InvalidateRect({0, 0, 50, 40});
    Driver::DisplayAll();
    ASSERT_NE(widget.GetOffscreenBitmap(), nullptr);
    EXPECT_EQ(widget.GetOffscreenBitmap()->GetSize(), Orvak::Core::C2DSize(50, 40));
    EXPECT_EQ(Driver::PixelAt(m_window, 12, 12) & 0xFFFFFF, 0xFF0000u);
    widget.SetOffscreenMode(1);
    EXPECT_EQ(widget.GetOffscreenBitmap(), nullptr);
}

TEST_F(CustomWidgetTest, CreationWithoutAParentLeavesNoViewAndNoEvent)
{
    CTestCustomWidget widget;
    int destroyed = 0;
    struct SCount : Orvak::Core::ICommand
    {
        // A local struct can't use the variables of the function around it, so the counter is
        // reached through a pointer.
        int* count;
        void Execute() override { ++*count; }
    } note;
    note.count = &destroyed;
    // Listening starts before the failing attempt, so an event sent by that attempt would be
    // counted.
    widget.GetDestroyedEventProvider().AddListener(note);
    EXPECT_FALSE(widget.CreateCustomView(nullptr));
    EXPECT_FALSE(widget.IsCreated());
    EXPECT_EQ(destroyed, 0);

    EXPECT_TRUE(widget.CreateCustomView(m_content));
    // The second call finds a view in place, and the one event counted is for that old view; the
    // new one is still there.
    EXPECT_TRUE(widget.CreateCustomView(m_content)) << "made again, the old view destroyed first";
    EXPECT_EQ(destroyed, 1);
    // The listener is declared after the widget and so is destroyed before it. It has to leave the
    // list while it still exists.
    widget.GetDestroyedEventProvider().RemoveListener(note);
}

TEST_F(CustomWidgetTest, TrackingEntersMovesAndLeaves)
{
    CTestCustomWidget widget;
    Create(widget);
    // The first move may arrive as the pointer entering, which the widget leaves to the moves.
    for (int x : {20, 21, 22})
        Driver::MouseMove(m_window, x, 20);
    // Stops the test before front() is called on an empty log. The counts below are minimums,
    // since the number of moves reported depends on how the first one arrives.
    ASSERT_GE(Calls().size(), 2u);
    EXPECT_EQ(Calls().front(), "OnMouseEnter");
    EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "OnMouseEnter"), 1);
    EXPECT_GE(std::count(Calls().begin(), Calls().end(), "OnMouseMove"), 2);
    EXPECT_TRUE(widget.IsMouseOver());
    Calls().clear();
    // The widget ends at x = 60 and y = 50, so this point is well outside it.
    Driver::MouseMove(m_window, 150, 80);
    EXPECT_EQ(Calls(), (Log{"OnMouseLeave"}));
    EXPECT_FALSE(widget.IsMouseOver());
}

TEST_F(CustomWidgetTest, AWidgetCreatedInAWindowBecomesItsContent)
{
    CTestCustomWidget widget;
    OrvakTest::CTestWindow window;
    window.Attach(Keep(OrvakTest::MakeOwnableNativeWindow(NSMakeRect(0, 0, 120, 80), 1)));
    // Fetched before the widget is created, to show that its view goes inside the existing content
    // view and doesn't replace it.
    NativeObject* content = OrvakTest::ContentViewOf(window.GetNativeWindow());
    widget.SetSize({30, 20});
    EXPECT_TRUE(widget.Create(static_cast<IWindow&>(window)));
    EXPECT_EQ(GetParentView(widget.GetNativeView()), content);
    EXPECT_EQ(window.GetContent(), static_cast<IWidget*>(&widget));
    EXPECT_TRUE(widget.IsMouseHit({1, 1}));
    // The point and the view stay the same, so the flag alone decides the second answer.
    widget.SetMouseSensitive(false);
    EXPECT_FALSE(widget.IsMouseHit({1, 1}));
    // The window refers to a widget that lives on the stack, so the tie is undone while both still
    // exist.
    window.SetContent(nullptr, 0);
}

TEST_F(CustomWidgetTest, AnUpWithoutItsDownIsOnlyAnUp)
{
    CTestCustomWidget widget;
    Create(widget);
    // The event goes straight to the view, because a window hands an up to the view that took the
    // down, and here there was none. Without that down no click follows the up.
    NativeObject* up = Keep(OrvakTest::MakeMouseEvent(AppKit::NSLeftMouseUp, NSMakePoint(20, 50)));
    Runtime::Send<void>(widget.GetNativeView(), NativeSelector::Register("mouseUp:"), up);
    EXPECT_EQ(Calls(), (Log{"OnLeftButtonUp"}));
}

TEST_F(CustomWidgetTest, AnIsolationWidgetGrowsInsideAForeignView)
{
    NativeObject* host = OrvakTest::AddNativeSubview(m_content, OrvakTest::MakeNativeView(NSMakeRect(0, 0, 150, 80)));
    CIsolationWidget isolation;
    isolation.SetSize({40, 30});
    // The native parent and the widget parent differ here: the view sits in the host, yet no
    // widget stands above it. The size stays the widget's own 40 x 30 and is not stretched to the
    // host's 150 x 80.
    ASSERT_TRUE(CIsolationWidget::CreateInNativeView(isolation, host));
    EXPECT_EQ(GetParentView(isolation.GetNativeView()), host);
    EXPECT_EQ(isolation.GetParent(), nullptr) << "the host view belongs to no widget";
    EXPECT_EQ(isolation.GetSize(), Orvak::Core::C2DSize(40, 30));
}

TEST_F(CustomWidgetTest, ATransparentOffscreenRedrawsOnlyTheChangedAreaAsAWholeRedrawWould)
{
    CHalfColourWidget widget;
    widget.SetPosition({10, 10});
    widget.SetSize({50, 40});
    ASSERT_TRUE(widget.CreateCustomView(m_content));
    widget.SetOffscreenMode(2);
    // Covers columns 5 to 24 and rows 8 to 19, away from the edges. Counted from the bottom by
    // mistake, it would cover rows 20 to 31, which share nothing with the right ones, so a flipped
    // area can't go unnoticed.
    const Orvak::Core::C2DRectangle changed(5, 8, 20, 12);
    // Reads the widget's part of the window, which starts at (10, 10), row by row, so that an
    // index here means the same pixel as in the offscreen copy.
    const auto windowPixels = [this] {
        std::vector<uint32_t> pixels;
        for (int y = 10; y < 50; ++y)
            for (int x = 10; x < 60; ++x)
                pixels.push_back(Driver::PixelAt(m_window, x, y));
        return pixels;
    };
    // The colour is set before DisplayAll, which is where the drawing takes place.
    const auto redraw = [&widget](Orvak::Graphics::CRGBColor colour, const Orvak::Core::C2DRectangle& area) {
        widget.graphics.colour = colour;
        widget.InvalidateRect(area);
        Driver::DisplayAll();
    };

    // Three redraws follow: all in red, the changed area in blue, then all in blue. The last gives
    // the pixels that the partial redraw should have produced inside its area. The pixels are
    // copied after each step, as the next one draws over them.
    redraw({200, 0, 0}, {0, 0, 50, 40});
    ASSERT_NE(widget.GetOffscreenBitmap(), nullptr);
    const std::vector<uint32_t> oldOffscreen = OffscreenPixels(*widget.GetOffscreenBitmap());
    const std::vector<uint32_t> oldWindow = windowPixels();
    redraw({0, 0, 240}, changed);
    const std::vector<uint32_t> partOffscreen = OffscreenPixels(*widget.GetOffscreenBitmap());
    const std::vector<uint32_t> partWindow = windowPixels();
    redraw({0, 0, 240}, {0, 0, 50, 40});
    const std::vector<uint32_t> newOffscreen = OffscreenPixels(*widget.GetOffscreenBitmap());
    const std::vector<uint32_t> newWindow = windowPixels();
    // If the two full pictures were equal, the comparison below would pass whatever had been
    // redrawn.
    ASSERT_NE(oldWindow, newWindow);

    // In the changed area the new picture, drawn on cleared pixels; outside it the old one, untouched
    // in the offscreen and on the window alike.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 50; ++x)
        {
            const std::size_t i = std::size_t(y) * 50 + std::size_t(x);
            // For example (10, 10) must match the full blue redraw and (0, 0) the red one. Blue
            // blended over red that was not cleared would match neither.
            const bool inside = C2DPoint(x, y).IsInside(changed);
            ASSERT_EQ(partOffscreen[i], inside ? newOffscreen[i] : oldOffscreen[i]) << x << "," << y;
            ASSERT_EQ(partWindow[i], inside ? newWindow[i] : oldWindow[i]) << x << "," << y;
        }
}
