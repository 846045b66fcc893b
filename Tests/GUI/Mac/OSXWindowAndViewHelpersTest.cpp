/*
 * Checks the helpers that move, size, stack, focus and query native windows and views, along with
 * cursors, action targets and owner lookup. Framework positions count down from the top-left
 * corner, so many tests compare a helper's answer with the raw native frame, which counts up from
 * the bottom. The fixture supplies one titled window, and tests hang views under its content view,
 * which then owns them. Small runtime-built classes override single methods to record calls or
 * give set answers. Their methods capture nothing, so what they record goes into static storage
 * that has to be reset.
 */
#include "NativeTestSupport.h"

#include "Orvak/Core/CCharString.h"
#include "Orvak/GUI/Mac/CNativeViewMap.h"
#include "Orvak/GUI/Mac/COSXActionTarget.h"
#include "Orvak/GUI/Mac/OSXCursors.h"
#include "Orvak/GUI/Mac/OSXGUIUtils.h"
#include "Orvak/GUI/Mac/OSXViewHelpers.h"
#include "Orvak/GUI/Mac/OSXWindowHelpers.h"
#include "Platform/AppKit/ClassMethods.h"
#include "Platform/AppKit/Driver.h"
#include "Platform/Foundation/Array.h"
#include "Platform/Runtime/MessageSend.h"
#include "Support/CountingCommand.h"
#include "Support/GeometryPrinting.h"
#include "Support/RuntimeClasses.h"

#include <string>
#include <vector>

using namespace Orvak::GUI;
using Orvak::Core::C2DPoint;
using Orvak::Core::C2DRectangle;
using Orvak::Core::C2DSize;
namespace Runtime = Platform::Runtime;
namespace AppKit = Platform::AppKit;

namespace
{
constexpr unsigned kTitled = 1;
// A typed null, so that a message send receives an object pointer argument.
NativeObject* const kNoObject = nullptr;

// Shared by the views of NotingViewClass and alive for the whole process. A test clears it after
// its own setup, since adding a view may also ask for a redraw.
std::vector<std::string>& Redraws()
{
    static std::vector<std::string> redraws;
    return redraws;
}

// A view that notes every request to redraw it, and may say that it must not move while resized.
NativeClass* NotingViewClass()
{
    static NativeClass* const cls = [] {
        NativeClass* noting = OrvakTest::BuildClass("NotingView", Runtime::LookupClass("NSView"));
        Runtime::AddMethod(
            noting, NativeSelector::Register("setNeedsDisplay:"),
            +[](NativeObject* self, NativeSelector cmd, signed char flag) {
                Redraws().push_back(flag != 0 ? "all" : "none");
                // Passes the request on, so that a noting view still behaves like a plain one.
                Runtime::SendSuper<void>(self, Runtime::LookupClass("NSView"), cmd, flag);
            },
            "v@:c");
        return noting;
    }();
    return cls;
}

// Both classes are built at the first call, whichever answer is wanted. Each needs its own method,
// because a method without captures cannot look up which answer its class should give. Plain
// NSView, which lacks the method, is the third case in the sizing test.
NativeClass* PinnedViewClass(bool answer)
{
    static NativeClass* const classes[2] = {
        [] {
            NativeClass* cls = OrvakTest::BuildClass("MovingView", Runtime::LookupClass("NSView"));
            Runtime::AddMethod(cls, NativeSelector::Register("vlrExtShouldNotMoveWhileResize"),
                               +[](NativeObject*, NativeSelector) -> signed char { return NO; }, "c@:");
            return cls;
        }(),
        [] {
            NativeClass* cls = OrvakTest::BuildClass("PinnedView", Runtime::LookupClass("NSView"));
            Runtime::AddMethod(cls, NativeSelector::Register("vlrExtShouldNotMoveWhileResize"),
                               +[](NativeObject*, NativeSelector) -> signed char { return YES; }, "c@:");
            return cls;
        }(),
    };
    return classes[answer ? 1 : 0];
}

// Carries one reference, like MakeNativeView, so the result goes to AddNativeSubview or Keep.
NativeObject* MakeViewOf(NativeClass* cls, NSRect frame)
{
    return Runtime::Send<NativeObject*>(Runtime::CreateInstance(cls), NativeSelector::Register("initWithFrame:"), frame);
}

// Lists the subviews from back to front, as AppKit orders them. The vector is a snapshot of
// borrowed pointers, which a later restacking does not change.
std::vector<NativeObject*> SubviewsOf(NativeObject* view)
{
    NativeObject* array = Runtime::Send<NativeObject*>(view, NativeSelector::Register("subviews"));
    std::vector<NativeObject*> list;
    for (std::size_t i = 0; i < Platform::Foundation::ArrayCount(array); ++i)
        list.push_back(Platform::Foundation::ArrayObjectAt(array, i));
    return list;
}

NativeObject* SuperviewOf(NativeObject* view)
{
    return Runtime::Send<NativeObject*>(view, NativeSelector::Register("superview"));
}

// Native y grows upward from the bottom edge, so the top is origin plus height.
float TopEdge(NativeObject* window)
{
    const NSRect frame = OrvakTest::FrameOf(window);
    return frame.origin.y + frame.size.height;
}

// Gives each test a hidden titled window and its content view, with the redraw list empty.
class OSXHelpersTest : public OrvakTest::CNativeTest
{
protected:
    void SetUp() override
    {
        CNativeTest::SetUp();
        Redraws().clear();
        // A titled window: a 200-pixel frame over 178 pixels of content.
        m_window = Keep(OrvakTest::MakeNativeWindow(NSMakeRect(100, 500, 300, 178), kTitled));
        // Borrowed from the window, so it is not kept separately.
        m_content = OrvakTest::ContentViewOf(m_window);
    }

    NativeObject* m_window = nullptr;
    NativeObject* m_content = nullptr;
};
} // namespace

// The index in the table is the cursor kind. Kinds without a cursor of their own, such as 3 and 8,
// get the arrow, as does a kind outside the table.
TEST_F(OSXHelpersTest, CursorKindsMapToThePlatformsCursors)
{
    using namespace AppKit::NSCursorClass;
    NativeObject* const expected[] = {arrowCursor(),           pointingHandCursor(),    crosshairCursor(),
                                      arrowCursor(),           resizeUpCursor(),        resizeLeftRightCursor(),
                                      resizeLeftRightCursor(), resizeUpDownCursor(),    arrowCursor(),
                                      arrowCursor(),           operationNotAllowedCursor(), arrowCursor(),
                                      IBeamCursor(),           openHandCursor(),        arrowCursor()};
    for (int kind = 0; kind < static_cast<int>(std::size(expected)); ++kind)
        EXPECT_EQ(GetSystemCursor(kind), expected[kind]) << kind;
    EXPECT_EQ(GetSystemCursor(-1), arrowCursor());
    // Kind 12 is the text beam. This variant adds a reference that the caller has to give back,
    // unlike GetSystemCursor.
    NativeObject* retained = RetainSystemCursor(12);
    EXPECT_EQ(retained, IBeamCursor());
    Runtime::Release(retained);
}

// Counts the set messages that reach the beam cursor by temporarily giving that shared object a
// counting class.
TEST_F(OSXHelpersTest, SettingTheCurrentCursorAgainSendsNothing)
{
    // Static because the counting method cannot capture a local. The separate assignment restarts
    // the count if the test runs again in one process.
    static int sets = 0;
    sets = 0;
    NativeClass* counting = OrvakTest::BuildClass("CountingCursor", Runtime::LookupClass("NSCursor"));
    Runtime::AddMethod(
        counting, NativeSelector::Register("set"),
        +[](NativeObject* self, NativeSelector cmd) {
            ++sets;
            Runtime::SendSuper<void>(self, Runtime::LookupClass("NSCursor"), cmd);
        },
        "v@:");
    NativeObject* beam = AppKit::NSCursorClass::IBeamCursor();
    // Makes the arrow current first; if the beam already were, the first call below would be
    // skipped too.
    SetNativeCursor(GetSystemCursor(0));
    NativeClass* shared = Runtime::SetObjectClass(beam, counting);

    SetNativeCursor(beam);
    EXPECT_EQ(GetCurrentCursor(), beam);
    SetNativeCursor(beam);
    SetNativeCursor(m_content);
    SetNativeCursor(nullptr);
    // Of four calls one gets through: the second beam is already current, a view is not a cursor,
    // and null is ignored.
    EXPECT_EQ(sets, 1);
    EXPECT_EQ(AppKit::Driver::CurrentCursor(), AppKit::ECursorShape::IBeam);

    SetNativeCursor(GetSystemCursor(0));
    EXPECT_EQ(GetCurrentCursor(), AppKit::NSCursorClass::arrowCursor());
    // The beam is shared by the process, so it gets its former class back before later tests use
    // it.
    Runtime::SetObjectClass(beam, shared);
}

// Checks both the top row and row 1023, where a mirror that is off by one would show.
TEST_F(OSXHelpersTest, ThePointerIsReadAgainstTheFirstScreensTopLeft)
{
    AppKit::Driver::SetPointer({3, 0});
    EXPECT_EQ(GetMouseScreenPosition(), C2DPoint(3, 0));
    AppKit::Driver::SetPointer({640, 1023});
    EXPECT_EQ(GetMouseScreenPosition(), C2DPoint(640, 1023));
}

TEST_F(OSXHelpersTest, TheActionTargetRunsItsCommand)
{
    // Declared before the targets and still alive when they are released, so the pointer they were
    // given stays valid.
    OrvakTest::CCountingCommand command;
    NativeObject* target = CreateActionTarget(&command);
    NativeObject* idle = CreateActionTarget(nullptr);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(Runtime::GetObjectClass(target), GetActionTargetClass());
    EXPECT_EQ(GetActionTargetClass(), GetActionTargetClass());
    // Looks for part of the name only, so the test does not depend on what comes before it.
    EXPECT_NE(std::string(GetNativeClassName(GetActionTargetClass())).find("_COSXActionTarget"), std::string::npos);

    const NativeSelector onAction = NativeSelector::Register("onAction:");
    Runtime::Send<void>(target, onAction, kNoObject);
    Runtime::Send<void>(target, onAction, m_content);
    Runtime::Send<void>(idle, onAction, kNoObject);
    // The target ran once without a sender and once with one; the target without a command did
    // nothing.
    EXPECT_EQ(command.runs, 2);
    Runtime::Release(target);
    Runtime::Release(idle);
}

// A native frame grows upward from its origin, so keeping the top edge means lowering the origin.
// Going from 200 to 300 rows moves it down by 100.
TEST_F(OSXHelpersTest, WindowFrameSizeChangesKeepTheTopEdge)
{
    EXPECT_EQ(GetWindowFrameSize(m_window), C2DSize(300, 200));
    const NSRect before = OrvakTest::FrameOf(m_window);
    SetWindowFrameSize(m_window, {320, 300});
    const NSRect after = OrvakTest::FrameOf(m_window);
    EXPECT_EQ(after.origin.y, before.origin.y - 100);
    EXPECT_EQ(after.origin.x, before.origin.x);
    EXPECT_EQ(TopEdge(m_window), before.origin.y + before.size.height);
    EXPECT_EQ(GetWindowFrameSize(m_window), C2DSize(320, 300));

    // The offset counts down the screen, so 20 is subtracted from the native y.
    MoveNativeWindow(m_window, {10, 20});
    EXPECT_EQ(OrvakTest::FrameOf(m_window).origin.x, after.origin.x + 10);
    EXPECT_EQ(OrvakTest::FrameOf(m_window).origin.y, after.origin.y - 20);
}

// Window points are measured from the top-left corner of the frame, title band included. Row 22 is
// therefore the first content row, and in a window at (40, 50) the point (5, 22) lies at (45, 72)
// on the screen.
TEST_F(OSXHelpersTest, WindowPositionsAreTopLeftScreenCoordinates)
{
    SetNativeWindowPosition(m_window, {40, 50});
    EXPECT_EQ(GetWindowScreenPosition(m_window), C2DPoint(40, 50));
    EXPECT_EQ(GetWindowFrameSize(m_window), C2DSize(300, 200));
    EXPECT_EQ(ConvertWindowPointToScreen(m_window, {5, 22}), C2DPoint(45, 72));
    EXPECT_EQ(ConvertScreenPointToWindow(m_window, {45, 72}), C2DPoint(5, 22));

    // The content rectangle stays in native coordinates: the band of a titled window is on top.
    const NSRect frame = OrvakTest::FrameOf(m_window);
    EXPECT_EQ(GetWindowContentRect(m_window),
              C2DRectangle(40, static_cast<int>(frame.origin.y), 300, 178));
    EXPECT_EQ(GetWindowContentPosition(m_window), C2DPoint(40, static_cast<int>(frame.origin.y)));

    // Without a window there is nothing to add, so the point comes back unchanged.
    EXPECT_EQ(ConvertWindowPointToScreen(nullptr, {5, 6}), C2DPoint(5, 6));
    // A view is not a window, and the answer is an empty rectangle.
    EXPECT_EQ(GetWindowContentRect(m_content), C2DRectangle());
}

TEST_F(OSXHelpersTest, WindowStateQueries)
{
    Orvak::Core::CCharString title;
    // The two escaped bytes are one accented letter in UTF-8, so the title must survive the way to
    // a native string and back.
    SetWindowTitle(m_window, "Gain \xC3\xA9");
    GetWindowTitle(m_window, title);
    EXPECT_STREQ(title.GetString(), "Gain \xC3\xA9");
    // Null clears the title instead of leaving the old one.
    SetWindowTitle(m_window, nullptr);
    GetWindowTitle(m_window, title);
    EXPECT_STREQ(title.GetString(), "");
    GetWindowTitle(nullptr, title);
    EXPECT_STREQ(title.GetString(), "");

    struct SAlpha
    {
        float alpha;
        bool opaque;
    };
    // Only full alpha counts as opaque; 0.999 already does not.
    for (const SAlpha& c : {SAlpha{1.0f, true}, SAlpha{0.999f, false}, SAlpha{0.0f, false}})
    {
        SetWindowAlpha(m_window, c.alpha);
        EXPECT_EQ(IsWindowOpaque(m_window), c.opaque) << c.alpha;
    }
    EXPECT_FALSE(IsWindowOpaque(nullptr));
    EXPECT_FALSE(IsWindowOpaque(m_content));

    EXPECT_FALSE(IsWindowVisible(m_window));
    ShowNativeWindow(m_window, true);
    EXPECT_TRUE(IsWindowVisible(m_window));
    // Showing a window does not make it key, which takes a separate call.
    EXPECT_FALSE(IsKeyWindow(m_window));
    MakeKeyWindow(m_window);
    EXPECT_TRUE(IsKeyWindow(m_window));
    ShowNativeWindow(m_window, false);
    EXPECT_FALSE(IsWindowVisible(m_window));

    // Does three things at once: shows the hidden window, makes it key and raises its level.
    ShowWindowOnTop(m_window);
    EXPECT_TRUE(IsWindowVisible(m_window));
    EXPECT_TRUE(IsKeyWindow(m_window));
    EXPECT_EQ(Runtime::Send<NSInteger>(m_window, NativeSelector::Register("level")), 1000);
}

// A parent window holds on to its children, so a child has to be detached as part of closing it.
TEST_F(OSXHelpersTest, ClosingAChildWindowDetachesItFirst)
{
    // Not given to Keep, because closing releases the window and TearDown would then release it a
    // second time.
    NativeObject* child = OrvakTest::MakeNativeWindow(NSMakeRect(120, 520, 50, 50), 0);
    Runtime::Send<void>(m_window, NativeSelector::Register("addChildWindow:ordered:"), child, NSInteger{1});
    EXPECT_EQ(GetParentWindow(child), m_window);
    // The extra reference keeps the child alive after closing, so that its parent and count can
    // still be read.
    Runtime::Retain(child);
    CloseNativeWindow(child);
    EXPECT_EQ(GetParentWindow(child), nullptr);
    EXPECT_EQ(Runtime::RetainCount(child), 1) << "released when closed, our reference left";
    Runtime::Release(child);
    CloseNativeWindow(nullptr);
}

// A view or window can hold its owner in an instance variable of a fixed name. A view without that
// variable can be given an owner through the view map instead.
TEST_F(OSXHelpersTest, OwnersAreReadFromTheNativeObjectThenFromTheViewMap)
{
    // Class names are global to the process, so a unique one avoids a clash with a class
    // registered earlier.
    NativeClass* viewClass = Runtime::AllocateClass(OrvakTest::UniqueClassName("OwnedView").c_str(),
                                                    Runtime::LookupClass("NSView"));
    Runtime::AddIvar(viewClass, "m_GUIWidgetBaseMember", "^{CWidgetBase=}");
    Runtime::RegisterClass(viewClass);
    NativeClass* windowClass = Runtime::AllocateClass(OrvakTest::UniqueClassName("OwnedWindow").c_str(),
                                                      Runtime::LookupClass("NSWindow"));
    Runtime::AddIvar(windowClass, "m_GUIWindowBaseMember", "^{CWindowBase=}");
    Runtime::RegisterClass(windowClass);

    // Made-up addresses that are compared and never followed; they differ so that a mix-up shows.
    auto* widget = reinterpret_cast<CWidgetRoot*>(0x1000);
    auto* adopter = reinterpret_cast<CWidgetRoot*>(0x2000);
    auto* frameworkWindow = reinterpret_cast<CWindowRoot*>(0x3000);

    NativeObject* owned = Keep(MakeViewOf(viewClass, NSMakeRect(0, 0, 5, 5)));
    NativeObject* foreign = Keep(OrvakTest::MakeNativeView(NSMakeRect(0, 0, 5, 5)));
    SetViewOwner(owned, widget);
    // The plain view has no variable to hold an owner, so this call has no effect, as the null
    // answer below shows.
    SetViewOwner(foreign, widget);
    EXPECT_EQ(GetViewOwner(owned), widget);
    EXPECT_EQ(GetViewOwner(foreign), nullptr);

    CNativeViewMap::GetInstance().Add(foreign, adopter);
    CNativeViewMap::GetInstance().Add(owned, adopter);
    EXPECT_EQ(GetViewOwner(foreign), adopter);
    EXPECT_EQ(GetViewOwner(owned), widget) << "the view's own back-pointer comes first";
    // The map is a single shared instance, so entries left here would still point at these views
    // after they are gone.
    CNativeViewMap::GetInstance().Remove(foreign);
    CNativeViewMap::GetInstance().Remove(owned);
    EXPECT_EQ(GetViewOwner(foreign), nullptr);
    EXPECT_EQ(GetViewOwner(nullptr), nullptr);

    NativeObject* window = Keep(Runtime::Send<NativeObject*>(
        Runtime::CreateInstance(windowClass), NativeSelector::Register("initWithContentRect:styleMask:backing:defer:"),
        NSMakeRect(0, 0, 10, 10), 0u, 2u, static_cast<BOOL>(NO)));
    SetWindowOwner(window, frameworkWindow);
    EXPECT_EQ(GetWindowOwner(window), frameworkWindow);
    EXPECT_EQ(GetWindowOwner(m_window), nullptr);
    // The view has a variable for a widget owner but none for a window owner, so nothing is
    // stored.
    SetWindowOwner(owned, frameworkWindow);
    EXPECT_EQ(GetWindowOwner(owned), nullptr);
    // The window lives on until TearDown, so the made-up owner is taken out first.
    SetWindowOwner(window, nullptr);
}

// In AppKit a content view has a superview of its own inside the window. The helpers hide it: the
// content view has no parent, sits at (0, 0), and a request to move it is ignored.
TEST_F(OSXHelpersTest, ContentViewsEndTheWidgetTree)
{
    NativeObject* child = OrvakTest::AddNativeSubview(m_content, OrvakTest::MakeNativeView(NSMakeRect(20, 30, 50, 40)));
    EXPECT_EQ(GetParentView(m_content), nullptr);
    EXPECT_EQ(GetParentView(child), m_content);
    EXPECT_EQ(GetViewWindow(child), m_window);
    EXPECT_EQ(GetViewPosition(m_content), C2DPoint(0, 0));
    EXPECT_EQ(GetViewSize(m_content), C2DSize(300, 178));
    EXPECT_EQ(GetViewBounds(child), C2DRectangle(0, 0, 50, 40));
    EXPECT_EQ(GetViewBounds(nullptr), C2DRectangle());

    const NSRect contentFrame = OrvakTest::FrameOf(m_content);
    SetViewPosition(m_content, {7, 8});
    EXPECT_TRUE(NSEqualRects(OrvakTest::FrameOf(m_content), contentFrame));
}

// In a plain superview the framework row is the superview's height minus the native y and the
// view's height: 178 - 30 - 40 = 108. In a flipped one it equals the native y.
TEST_F(OSXHelpersTest, ViewPositionsAreTopLeftInTheSuperview)
{
    NativeObject* child = OrvakTest::AddNativeSubview(m_content, OrvakTest::MakeNativeView(NSMakeRect(20, 30, 50, 40)));
    // 178 rows: native rows 30 to 69 are framework rows 108 to 147.
    EXPECT_EQ(GetViewPosition(child), C2DPoint(20, 108));
    SetViewPosition(child, {5, 6});
    EXPECT_EQ(GetViewPosition(child), C2DPoint(5, 6));
    EXPECT_EQ(GetViewSize(child), C2DSize(50, 40));

    NativeObject* flipped =
        OrvakTest::AddNativeSubview(m_content, OrvakTest::MakeNativeView(NSMakeRect(0, 0, 100, 100), true));
    NativeObject* inFlipped = OrvakTest::AddNativeSubview(flipped, OrvakTest::MakeNativeView(NSMakeRect(3, 4, 10, 10)));
    EXPECT_EQ(GetViewPosition(inFlipped), C2DPoint(3, 4));

    // Moves are framework deltas: down is down in either kind of superview.
    MoveView(child, {2, 3});
    // Moving down by 3 lowers the native y here from 132 to 129, while in the flipped superview it
    // raises it from 4 to 7.
    EXPECT_EQ(GetViewPosition(child), C2DPoint(7, 9));
    MoveView(inFlipped, {2, 3});
    EXPECT_EQ(GetViewPosition(inFlipped), C2DPoint(5, 7));
}

TEST_F(OSXHelpersTest, AMoveByNothingAsksForNoRedraw)
{
    NativeObject* view = OrvakTest::AddNativeSubview(m_content, MakeViewOf(NotingViewClass(), NSMakeRect(20, 30, 50, 40)));
    const NSRect before = OrvakTest::FrameOf(view);
    // Drops anything noted while the view was created and added.
    Redraws().clear();
    MoveView(view, {0, 0});
    EXPECT_TRUE(Redraws().empty());
    EXPECT_TRUE(NSEqualRects(OrvakTest::FrameOf(view), before));
    MoveView(view, {1, 0});
    // A real move asks for one redraw of the whole view, no more.
    EXPECT_EQ(Redraws(), std::vector<std::string>{"all"});
}

// The content view fills the window, so its size is set through the window: 200 rows of content
// and the 22-row title band make a frame of 222.
TEST_F(OSXHelpersTest, SizingAContentViewSizesItsWindowUnderAFixedTitleBar)
{
    const float top = TopEdge(m_window);
    SetViewSize(m_content, {320, 200});
    EXPECT_EQ(GetWindowFrameSize(m_window), C2DSize(320, 222));
    EXPECT_EQ(GetViewSize(m_content), C2DSize(320, 200));
    EXPECT_EQ(TopEdge(m_window), top);
}

// Keeping the native origin at 30 while growing from 40 to 60 rows pushes the top edge up: 178 -
// 30 - 60 = 88. A view that answers NO keeps its framework position instead, and its native y
// drops to 178 - 108 - 60 = 10. A view that lacks the method is treated like one that answers YES.
TEST_F(OSXHelpersTest, SizingAViewKeepsItsNativeOriginUnlessItSaysItMustMove)
{
    struct SCase
    {
        const char* what;
        NativeClass* cls;
        C2DPoint position;  // after the resize; it starts at (20, 108)
    };
    const SCase cases[] = {
        {"plain view", Runtime::LookupClass("NSView"), {20, 88}},
        {"answers YES", PinnedViewClass(true), {20, 88}},
        {"answers NO", PinnedViewClass(false), {20, 108}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The views of earlier rows stay in the content view, but each row measures just its own.
        NativeObject* view = OrvakTest::AddNativeSubview(m_content, MakeViewOf(c.cls, NSMakeRect(20, 30, 50, 40)));
        SetViewSize(view, {60, 60});
        EXPECT_EQ(GetViewSize(view), C2DSize(60, 60));
        EXPECT_EQ(GetViewPosition(view), c.position);
    }
}

// Children of a plain view are placed from its bottom edge, so a change of height would shift them
// against the top. The helper moves them by the difference: growing from 40 to 60 takes the child
// from 10 to 30, and 60 - 30 - 5 is 25, as 40 - 10 - 5 was before. Children of a flipped view
// already count from the top and stay put.
TEST_F(OSXHelpersTest, AForeignPlainViewKeepsItsChildrenUnderItsTopEdge)
{
    NativeObject* plain = OrvakTest::AddNativeSubview(m_content, OrvakTest::MakeNativeView(NSMakeRect(0, 0, 100, 40)));
    NativeObject* flipped = OrvakTest::AddNativeSubview(m_content, OrvakTest::MakeNativeView(NSMakeRect(0, 0, 100, 40), true));
    NativeObject* plainChild = OrvakTest::AddNativeSubview(plain, OrvakTest::MakeNativeView(NSMakeRect(1, 10, 5, 5)));
    NativeObject* flippedChild = OrvakTest::AddNativeSubview(flipped, OrvakTest::MakeNativeView(NSMakeRect(1, 10, 5, 5)));

    SetViewSize(plain, {100, 60});
    SetViewSize(flipped, {100, 60});
    EXPECT_EQ(OrvakTest::FrameOf(plainChild).origin.y, 30.0f);
    EXPECT_EQ(GetViewPosition(plainChild), C2DPoint(1, 25)) << "as before the resize";
    EXPECT_EQ(OrvakTest::FrameOf(flippedChild).origin.y, 10.0f);

    // Shrinking from 60 to 20 moves the child 40 down, to a native y of -10; it is not clamped to
    // the view.
    SetViewSize(plain, {100, 20});
    EXPECT_EQ(GetViewPosition(plainChild), C2DPoint(1, 25));
}

// The position that is kept is the framework one. The view starts at native y 20 in a plain parent
// 100 high, so its row is 100 - 20 - 30 = 50, and in the flipped parent its native y has to become
// 50.
TEST_F(OSXHelpersTest, ReparentingKeepsThePositionAndSkipsTheCurrentParent)
{
    NativeObject* left = OrvakTest::AddNativeSubview(m_content, OrvakTest::MakeNativeView(NSMakeRect(0, 0, 100, 100)));
    NativeObject* right =
        OrvakTest::AddNativeSubview(m_content, OrvakTest::MakeNativeView(NSMakeRect(150, 0, 100, 100), true));
    NativeObject* view = OrvakTest::AddNativeSubview(left, MakeViewOf(NotingViewClass(), NSMakeRect(10, 20, 30, 30)));
    const C2DPoint position = GetViewPosition(view);
    // Read before the moves, because leaving a superview costs the view a reference; the same
    // count afterwards shows that none was lost or leaked.
    const int references = Runtime::RetainCount(view);
    Redraws().clear();

    // Naming the current parent again must not take the view out and put it back, which would
    // cause a redraw.
    SetViewParent(view, left);
    EXPECT_EQ(SuperviewOf(view), left);
    EXPECT_TRUE(Redraws().empty());

    SetViewParent(view, nullptr);
    // A window is an object but not a view, so it is refused as null is.
    SetViewParent(view, m_window);
    EXPECT_EQ(SuperviewOf(view), left) << "nothing to take it: it stays";

    SetViewParent(view, right);
    EXPECT_EQ(SuperviewOf(view), right);
    EXPECT_EQ(GetViewPosition(view), position);
    EXPECT_EQ(Runtime::RetainCount(view), references);
    EXPECT_FALSE(Redraws().empty());
}

// Restacking can mean removing a view and adding it again. The superview holds the only reference
// to these views, so one that is not held in between would be destroyed.
TEST_F(OSXHelpersTest, RestackingKeepsTheViewsAlive)
{
    NativeObject* a = OrvakTest::AddNativeSubview(m_content, OrvakTest::MakeNativeView(NSMakeRect(0, 0, 10, 10)));
    NativeObject* b = OrvakTest::AddNativeSubview(m_content, OrvakTest::MakeNativeView(NSMakeRect(0, 0, 10, 10)));
    NativeObject* c = OrvakTest::AddNativeSubview(m_content, OrvakTest::MakeNativeView(NSMakeRect(0, 0, 10, 10)));

    BringViewToFront(a);
    EXPECT_EQ(SubviewsOf(m_content), (std::vector<NativeObject*>{b, c, a}));
    // c already stands directly above b, so the order does not change.
    PlaceViewAbove(c, b);
    EXPECT_EQ(SubviewsOf(m_content), (std::vector<NativeObject*>{b, c, a}));
    // From b, c, a the view b moves past both others and ends in front.
    PlaceViewAbove(b, a);
    EXPECT_EQ(SubviewsOf(m_content), (std::vector<NativeObject*>{c, a, b}));
    EXPECT_EQ(Runtime::RetainCount(b), 1);

    // Removal drops the superview's reference, so the test takes its own first in order to look at
    // the view afterwards.
    Runtime::Retain(a);
    RemoveView(a);
    EXPECT_EQ(SuperviewOf(a), nullptr);
    EXPECT_EQ(Runtime::RetainCount(a), 1);
    Runtime::Release(a);
    EXPECT_EQ(SubviewsOf(m_content), (std::vector<NativeObject*>{c, b}));
}

TEST_F(OSXHelpersTest, VisibilityEnablingAndHitTests)
{
    // Made first, so that it is in place for the calls below.
    const OrvakTest::CMisuseRecorder misuse;
    NativeObject* parent = OrvakTest::AddNativeSubview(m_content, OrvakTest::MakeNativeView(NSMakeRect(20, 30, 50, 40)));
    NativeObject* child = OrvakTest::AddNativeSubview(parent, OrvakTest::MakeNativeView(NSMakeRect(0, 0, 10, 10)));

    EXPECT_TRUE(IsViewShown(child));
    // Hides the parent alone; the child counts as not shown because of it. The window is never
    // ordered in during this test, so being shown does not depend on that.
    SetViewVisible(parent, false);
    EXPECT_FALSE(IsViewShown(child));
    SetViewVisible(parent, true);
    EXPECT_TRUE(IsViewShown(child));
    EXPECT_FALSE(IsViewShown(nullptr));
    EXPECT_FALSE(IsViewOpaque(child));

    SetViewEnabled(child, false);
    SetViewEnabled(m_window, false);
    SetWindowEnabled(m_window, false);
    EXPECT_TRUE(OrvakTest::CMisuseRecorder::Messages().empty()) << "views cannot be disabled; nothing is sent";

    // The parent's framework rectangle is (20, 108, 50, 40); its child covers its bottom-left corner.
    EXPECT_EQ(ViewHitTest(m_content, {25, 110}), parent);
    EXPECT_EQ(ViewHitTest(m_content, {25, 145}), child);
    // A point outside the subviews falls to the content view itself.
    EXPECT_EQ(ViewHitTest(m_content, {5, 5}), m_content);
    EXPECT_EQ(ViewHitTest(nullptr, {5, 5}), nullptr);
}

TEST_F(OSXHelpersTest, FocusNeedsAWindowThatCanBeKey)
{
    // A plain NSView declines to be first responder, so focus needs a class that accepts it.
    NativeClass* focusable = OrvakTest::BuildClass("FocusableView", Runtime::LookupClass("NSView"));
    Runtime::AddMethod(focusable, NativeSelector::Register("acceptsFirstResponder"),
                       +[](NativeObject*, NativeSelector) -> signed char { return YES; }, "c@:");
    NativeObject* view = OrvakTest::AddNativeSubview(m_content, MakeViewOf(focusable, NSMakeRect(0, 0, 10, 10)));
    NativeObject* loose = Keep(MakeViewOf(focusable, NSMakeRect(0, 0, 10, 10)));

    // This view is in no window, so there is nothing to focus it in, and the call does nothing.
    FocusView(loose);
    EXPECT_FALSE(HasViewFocus(loose));
    ShowNativeWindow(m_window, true);
    // Showing the window did not make it key, so the focus asserted next requires this call to do
    // so.
    FocusView(view);
    EXPECT_TRUE(HasViewFocus(view));
    EXPECT_FALSE(HasViewFocus(m_content));
    ShowNativeWindow(m_window, false);
    EXPECT_FALSE(HasViewFocus(view)) << "its window is no longer key";
}

// A screen point is found by adding the window's position, the title band and the view's place in
// the content. The child's x is 40 + 20 = 60 and its y is 50 + 22 + 108 = 180.
TEST_F(OSXHelpersTest, ScreenPointsPassThroughTheViewsWindow)
{
    SetNativeWindowPosition(m_window, {40, 50});
    NativeObject* child = OrvakTest::AddNativeSubview(m_content, OrvakTest::MakeNativeView(NSMakeRect(20, 30, 50, 40)));
    NativeObject* flipped =
        OrvakTest::AddNativeSubview(m_content, OrvakTest::MakeNativeView(NSMakeRect(100, 0, 50, 40), true));

    // Content starts 22 rows under the frame's top; the child 108 rows under that.
    EXPECT_EQ(GetViewScreenPosition(m_content), C2DPoint(40, 72));
    EXPECT_EQ(GetViewScreenPosition(child), C2DPoint(60, 180));
    // The flipped view's top row is 178 - 0 - 40 = 138 in the content, and its own row 2 counts
    // down from there.
    EXPECT_EQ(ConvertViewPointToScreen(flipped, {1, 2}), C2DPoint(141, 72 + 138 + 2));

    for (NativeObject* view : {m_content, child, flipped})
    {
        // Converted in place, so each view starts from a fresh copy. The point lies at (3, 10) in
        // the child but at (-77, -20) in the flipped view, so points outside a view convert as
        // well.
        C2DPoint point(63, 190);
        ASSERT_TRUE(ConvertScreenPointToView(view, point));
        EXPECT_EQ(ConvertViewPointToScreen(view, point), C2DPoint(63, 190));
    }

    NativeObject* loose = Keep(OrvakTest::MakeNativeView(NSMakeRect(0, 0, 5, 5)));
    C2DPoint point(1, 2);
    // A view without a window cannot be placed on the screen; the call reports that and leaves the
    // point untouched.
    EXPECT_FALSE(ConvertScreenPointToView(loose, point));
    EXPECT_EQ(point, C2DPoint(1, 2));
    // The other direction has no way to report failure and returns the point as it was given.
    EXPECT_EQ(ConvertViewPointToScreen(loose, {1, 2}), C2DPoint(1, 2));
}
