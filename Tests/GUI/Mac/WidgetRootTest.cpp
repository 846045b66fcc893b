/*
 * Checks how a widget divides its state between its own cache and a native view: without a view
 * the cache answers, and once a view is attached, reads and writes go through to it. The fixture
 * opens a fresh 300 by 200 window for each test, and AttachView hangs a view in it and ties it to
 * a widget. Frames are given in native coordinates, with rows counted from the bottom, while
 * widget positions count rows from the top, so several expected values come from that conversion.
 * Events, cursor ownership, focus and hit testing are checked on the same widgets.
 */
#include "NativeTestSupport.h"
#include "TestWidgets.h"

#include "Orvak/GUI/Mac/CCursor.h"
#include "Orvak/GUI/Mac/OSXCursors.h"
#include "Orvak/GUI/Mac/OSXGUIUtils.h"
#include "Orvak/GUI/Mac/OSXViewHelpers.h"
#include "Orvak/GUI/Mac/OSXWindowHelpers.h"
#include "Platform/Runtime/MessageSend.h"
#include "Support/EventCounter.h"
#include "Support/GeometryPrinting.h"
#include "Support/RuntimeClasses.h"

#include <cmath>
#include <functional>
#include <memory>
#include <string>

using namespace Orvak::GUI;
using Orvak::Core::C2DPoint;
using Orvak::Core::C2DRectangle;
using Orvak::Core::C2DSize;
using OrvakTest::CEventCounter;
using OrvakTest::CTestWidget;

namespace
{
class WidgetRootTest : public OrvakTest::CNativeTest
{
protected:
    void SetUp() override
    {
        CNativeTest::SetUp();
        // Only the window is passed to Keep. The content view belongs to the window and must not
        // be used after it.
        m_window = Keep(OrvakTest::MakeNativeWindow(NSMakeRect(100, 400, 300, 200), 0));
        m_content = OrvakTest::ContentViewOf(m_window);
    }

    // A view in the content, owned by it, and attached to the widget.
    NativeObject* AttachView(CTestWidget& widget, NSRect frame, NativeObject* superview = nullptr)
    {
        // A null superview means the window's content view; a test passes another view to nest one
        // widget's view in another's.
        NativeObject* view = OrvakTest::AddNativeSubview(superview != nullptr ? superview : m_content,
                                                         OrvakTest::MakeNativeView(frame));
        widget.Attach(view);
        return view;
    }

    NativeObject* m_window = nullptr;
    NativeObject* m_content = nullptr;
};
} // namespace

TEST_F(WidgetRootTest, FlagSettersFireOnlyOnAChange)
{
    CTestWidget widget;
    AttachView(widget, NSMakeRect(0, 0, 10, 10));
    // Each row pairs an event with a setter for the same widget, so one loop can put all three
    // flags through the same check.
    struct SCase
    {
        const char* what;
        Orvak::Core::IEventProvider& event;
        std::function<void()> set;
    };
    SCase cases[] = {
        {"enabled", widget.GetEnabledChangedEventProvider(), [&] { widget.SetEnabled(false); }},
        {"visible", widget.GetVisibleChangedEventProvider(), [&] { widget.SetVisible(false); }},
        {"opacity", widget.GetOpacityChangedEventProvider(), [&] { widget.SetOpacity(0.5f); }},
    };
    for (SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The counter is made anew for each row and starts from zero. The first call changes the
        // value and fires; the second sets the same value and must stay silent.
        CEventCounter counter(c.event);
        c.set();
        c.set();
        EXPECT_EQ(counter.GetCount(), 1);
    }
    EXPECT_FALSE(widget.IsEnabled());
    EXPECT_FALSE(widget.IsVisible());
    EXPECT_FALSE(widget.IsShown()) << "the view was hidden";
}

TEST_F(WidgetRootTest, OpacityIsKeptWithinZeroAndOne)
{
    CTestWidget widget;
    struct SCase
    {
        float given;
        float stored;
    };
    // NaN needs its own row because every ordered comparison with it is false, so a simple clamp
    // can let it through. Here it has to end up as 0, while infinity is cut to 1 like any value
    // that is too large.
    const SCase cases[] = {{1.7f, 1.0f}, {-0.3f, 0.0f}, {0.25f, 0.25f}, {std::nanf(""), 0.0f}, {INFINITY, 1.0f}};
    for (const SCase& c : cases)
    {
        widget.SetOpacity(c.given);
        EXPECT_EQ(widget.GetOpacity(), c.stored) << c.given;
    }
}

TEST_F(WidgetRootTest, WithoutAViewTheCacheAnswers)
{
    CTestWidget widget;
    widget.SetPosition({10, 20});
    EXPECT_EQ(widget.GetPosition(), C2DPoint(10, 20));
    widget.Move({5, 5});
    EXPECT_EQ(widget.GetPosition(), C2DPoint(15, 25));
    // With no view there is no window to add an offset, so the screen position equals the plain
    // position.
    EXPECT_EQ(widget.GetScreenPosition(), C2DPoint(15, 25));
    widget.SetSize({30, 40});
    EXPECT_EQ(widget.GetSize(), C2DSize(30, 40));
    EXPECT_EQ(widget.GetSystemRect(), C2DRectangle(0, 0, 30, 40));
    EXPECT_TRUE(widget.IsShown());
    EXPECT_FALSE(widget.HasFocus());
    EXPECT_FALSE(widget.IsCreated());
    EXPECT_EQ(widget.GetParent(), nullptr);
    EXPECT_EQ(widget.GetHostWindow(), nullptr);
    widget.Invalidate();
    EXPECT_TRUE(widget.invalidated.empty());
    // These three calls have no result to compare: without a view they must simply return.
    widget.SetFocus(true);
    widget.BringToFront();
    widget.DestroySystemObject();
}

TEST_F(WidgetRootTest, WithAViewTheViewAnswersAndTheCacheFollows)
{
    CTestWidget widget;
    // Sizes are rounded to whole pixels: a width of 10.4 becomes 10 and a height of 10.5 becomes
    // 11.
    NativeObject* view = AttachView(widget, NSMakeRect(20, 30, 10.4f, 10.5f));
    EXPECT_EQ(widget.GetSize(), C2DSize(10, 11));
    // 200 rows: native rows 30 to 40 are framework rows 159 to 169.
    EXPECT_EQ(widget.GetPosition(), C2DPoint(20, 159));
    EXPECT_EQ(widget.GetHostWindow(), m_window);

    // From here on the test writes through the widget and reads the view back, which shows that
    // the setters reach the native side and not just the cache.
    widget.SetPosition({5, 6});
    EXPECT_EQ(GetViewPosition(view), C2DPoint(5, 6));
    widget.Move({1, 2});
    EXPECT_EQ(widget.GetPosition(), C2DPoint(6, 8));
    widget.SetSize({40, 30});
    EXPECT_EQ(GetViewSize(view), C2DSize(40, 30));

    widget.Invalidate();
    // The redrawn area is in the widget's own coordinates, so it starts at (0, 0) wherever the
    // widget sits, and it covers the new size of 40 by 30.
    EXPECT_EQ(widget.invalidated, (std::vector<C2DRectangle>{{0, 0, 40, 30}}));
    widget.SetVisible(false);
    widget.Invalidate();
    EXPECT_EQ(widget.invalidated.size(), 1u) << "a hidden widget is not redrawn";
}

TEST_F(WidgetRootTest, ReparentingKeepsThePositionInTheNewParent)
{
    CTestWidget left;
    CTestWidget right;
    CTestWidget child;
    NativeObject* leftView = AttachView(left, NSMakeRect(0, 0, 100, 100));
    NativeObject* rightView = AttachView(right, NSMakeRect(150, 0, 100, 100));
    NativeObject* childView = AttachView(child, NSMakeRect(10, 20, 30, 30), leftView);
    // Remembered before any move. The two parents stand at different places in the window, so
    // keeping the child's window position instead would give another value after the move.
    const C2DPoint position = child.GetPosition();

    EXPECT_EQ(child.GetParent(), &left);
    // Setting the parent it already has must leave the child attached where it is.
    child.SetParent(left);
    EXPECT_EQ(child.GetParent(), &left);

    child.SetParent(right);
    EXPECT_EQ(child.GetParent(), &right);
    EXPECT_EQ(child.GetPosition(), position);
    // Taking a view out of its superview drops that superview's reference. A count of 1 after the
    // move shows that the new superview holds the one reference and that none was leaked on the
    // way.
    EXPECT_EQ(Platform::Runtime::RetainCount(childView), 1);
    EXPECT_EQ(GetParentView(childView), rightView);

    EXPECT_EQ(left.GetParent(), nullptr) << "the content view belongs to no widget";
    CTestWidget content;
    // Nothing is called on the left widget, yet its parent changes from null to this one: the
    // parent is looked up through the views when asked for, not stored when the child is attached.
    content.Attach(m_content);
    EXPECT_EQ(content.GetParent(), nullptr) << "a window's content widget has no parent";
    EXPECT_EQ(left.GetParent(), &content);
}

TEST_F(WidgetRootTest, CursorsAreClonedOnTheWay)
{
    CTestWidget widget;
    auto cursor = std::unique_ptr<ICursor>(CreateSystemCursor(12));
    widget.SetCursor(cursor.get());
    ASSERT_NE(widget.GetCursor(), nullptr);
    EXPECT_NE(widget.GetCursor(), cursor.get());
    // The original goes away here, so what the widget answers next can come only from its own
    // clone.
    cursor.reset();
    EXPECT_EQ(widget.GetCursor()->GetNativeCursor(), GetSystemCursor(12));
    // The argument is the very cursor that the call replaces. It has to be cloned before the old
    // one is deleted, or the clone would be made from a dead object.
    widget.SetCursor(widget.GetCursor());
    EXPECT_EQ(widget.GetCursor()->GetNativeCursor(), GetSystemCursor(12)) << "its own cursor again";
    widget.SetCursor(nullptr);
    EXPECT_EQ(widget.GetCursor(), nullptr);
}

TEST_F(WidgetRootTest, TheDeletedEventComesFirstWhileTheWidgetStillAnswers)
{
    auto widget = std::make_unique<CTestWidget>();
    widget->SetSize({7, 8});
    // The temporary cursor dies at the end of this statement, so the widget must have its own copy
    // by then.
    widget->SetCursor(std::unique_ptr<ICursor>(CreateSystemCursor(1)).get());
    C2DSize seen;
    bool hadCursor = false;
    // Asks the widget questions from inside the deleted event and stores the answers in the test's
    // locals, since the widget is gone by the time they are compared.
    struct SProbe : Orvak::Core::ICommand
    {
        CTestWidget* widget;
        C2DSize* seen;
        bool* hadCursor;
        void Execute() override
        {
            *seen = widget->GetSize();
            *hadCursor = widget->GetCursor() != nullptr;
        }
    } listener;
    // The probe needs the raw pointer: reset empties the unique_ptr before it deletes the widget,
    // so asking through the smart pointer during the event would find null.
    listener.widget = widget.get();
    listener.seen = &seen;
    listener.hadCursor = &hadCursor;
    widget->GetDeletedEventProvider().AddListener(listener);
    widget.reset();
    EXPECT_EQ(seen, C2DSize(7, 8));
    EXPECT_TRUE(hadCursor);
}

TEST_F(WidgetRootTest, MouseOverAndFocusGoThroughTheView)
{
    CTestWidget widget;
    CEventCounter mouseOver(widget.GetMouseOverChangedEventProvider());
    widget.NoteMouseOver(true);
    widget.NoteMouseOver(true);
    EXPECT_TRUE(widget.IsMouseOver());
    EXPECT_EQ(mouseOver.GetCount(), 1);

    // A plain NSView refuses to become first responder, so the test builds a subclass at run time
    // that accepts, without which SetFocus could not succeed.
    NativeClass* focusable = OrvakTest::BuildClass("RootFocusableView", Platform::Runtime::LookupClass("NSView"));
    // The encoding must match the function: "c" for the signed char returned, "@" for the receiver
    // and ":" for the selector.
    Platform::Runtime::AddMethod(focusable, NativeSelector::Register("acceptsFirstResponder"),
                                 +[](NativeObject*, NativeSelector) -> signed char { return YES; }, "c@:");
    NativeObject* view = Platform::Runtime::Send<NativeObject*>(Platform::Runtime::CreateInstance(focusable),
                                                                NativeSelector::Register("initWithFrame:"),
                                                                NSMakeRect(0, 0, 10, 10));
    // The fixture's window has no title bar, and a plain NSWindow of that kind cannot become key,
    // so the focus test needs a titled one.
    NativeObject* titled = Keep(OrvakTest::MakeNativeWindow(NSMakeRect(0, 0, 50, 50), 1));
    widget.Attach(OrvakTest::AddNativeSubview(OrvakTest::ContentViewOf(titled), view));
    ShowNativeWindow(titled, true);
    widget.SetFocus(true);
    EXPECT_TRUE(widget.HasFocus());
    widget.SetFocus(false);
    EXPECT_FALSE(widget.HasFocus());
    EXPECT_TRUE(IsKeyWindow(titled)) << "the window keeps the key";
    EXPECT_TRUE(widget.HitTest({5, 5}));
}

TEST_F(WidgetRootTest, WindowQueriesThroughFrameworkObjects)
{
    NativeObject* titled = Keep(OrvakTest::MakeNativeWindow(NSMakeRect(0, 0, 200, 100), 1));
    SetNativeWindowPosition(titled, {100, 100});
    CTestWidget widget;
    widget.Attach(OrvakTest::AddNativeSubview(OrvakTest::ContentViewOf(titled),
                                              OrvakTest::MakeNativeView(NSMakeRect(0, 0, 20, 20))));
    widget.SetPosition({10, 20});
    // The widget's origin on screen is the window's position plus the title band plus the widget's
    // own position: 100 + 10 = 110 across and 100 + 22 + 20 = 142 down.
    EXPECT_EQ(ConvertWidgetPointToScreen(widget, {0, 0}), C2DPoint(110, 142));

    EXPECT_FALSE(IsHostWindowKey(widget));
    MakeKeyAndOrderFront(titled);
    EXPECT_TRUE(IsHostWindowKey(widget));
    // A widget without a view has no host window, and the query has to answer false rather than
    // fail.
    CTestWidget viewless;
    EXPECT_FALSE(IsHostWindowKey(viewless));

    OrvakTest::CTestWindow window;
    window.Attach(titled);
    CenterWindow(window);
    const NSRect frame = OrvakTest::FrameOf(titled);
    const NSRect screen = GetFirstScreenFrame();
    // Compares the middle of the window with the middle of a screen that starts at x = 0. One
    // pixel of slack allows for rounding, and the vertical position is not checked.
    EXPECT_NEAR(frame.origin.x + frame.size.width / 2, screen.size.width / 2, 1.0);
}

// A widget's hit test takes points in its own coordinates, wherever its view sits and whichever
// views are flipped: the first and last pixel of each side are inside, the next ones outside.
TEST_F(WidgetRootTest, HitTestIsInTheWidgetsOwnCoordinates)
{
    struct SCase
    {
        bool parentFlipped;
        bool viewFlipped;
    };
    // The parent's flip and the view's own flip each change how points are converted, so all four
    // combinations are tried.
    for (const SCase& c : {SCase{false, false}, SCase{false, true}, SCase{true, false}, SCase{true, true}})
    {
        NativeObject* parent = OrvakTest::AddNativeSubview(
            m_content, OrvakTest::MakeNativeView(NSMakeRect(20, 30, 150, 100), c.parentFlipped));
        {
            // The inner block ends the widget's life before RemoveView takes away the parent view
            // that holds its view.
            CTestWidget widget;
            widget.Attach(OrvakTest::AddNativeSubview(
                parent, OrvakTest::MakeNativeView(NSMakeRect(0, 0, 40, 30), c.viewFlipped)));
            // Moved off the parent's origin so that mixing up coordinates shows: the widget's (0,
            // 0) is (25, 35) in its parent, and a test made in parent coordinates would miss it.
            widget.SetPosition({25, 35});
            const std::string where = std::string("parent ") + (c.parentFlipped ? "flipped" : "not flipped") +
                                      ", view " + (c.viewFlipped ? "flipped" : "not flipped");
            // The view is 40 by 30, so the last pixels inside are column 39 and row 29, while
            // column 40 and row 30 are already outside.
            for (const C2DPoint& inside : {C2DPoint(0, 0), C2DPoint(39, 0), C2DPoint(0, 29), C2DPoint(39, 29)})
                EXPECT_TRUE(widget.HitTest(inside)) << where << " at " << inside.x << "," << inside.y;
            for (const C2DPoint& outside : {C2DPoint(-1, 0), C2DPoint(0, -1), C2DPoint(40, 0), C2DPoint(0, 30)})
                EXPECT_FALSE(widget.HitTest(outside)) << where << " at " << outside.x << "," << outside.y;
            widget.SetVisible(false);
            EXPECT_FALSE(widget.HitTest({5, 5})) << where << ": a hidden view is never hit";
        }
        // The next round puts a new parent at the same frame, so this one is removed first and the
        // rounds do not stack up.
        RemoveView(parent);
    }
}
