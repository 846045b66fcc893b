/*
 * Drives a widget base class through its native view: messages are sent to the view, and the tests
 * check what reaches the widget's handlers, its listeners and its state. A small widget subclass
 * builds its view in a fixed order and writes each handler call to a shared log, while event
 * counters show how often a change was announced. Much of what is checked is about counting:
 * repeated messages may reach a handler again, but listeners hear only of real changes. The view
 * finds its widget through an owner link, which has to be set for messages to arrive and cleared
 * when either side goes first.
 */
#include "NativeTestSupport.h"

#include "Orvak/GUI/Mac/CCursor.h"
#include "Orvak/GUI/Mac/CWidgetBase.h"
#include "Orvak/GUI/Mac/OSXCursors.h"
#include "Orvak/GUI/Mac/OSXGUIUtils.h"
#include "Orvak/GUI/Mac/OSXViewHelpers.h"
#include "Platform/AppKit/ClassMethods.h"
#include "Platform/AppKit/Constants.h"
#include "Platform/AppKit/Driver.h"
#include "Platform/Foundation/Thread.h"
#include "Platform/Runtime/MessageSend.h"
#include "Support/EventCounter.h"
#include "Support/GeometryPrinting.h"
#include "Support/RuntimeClasses.h"

#include <memory>
#include <string>
#include <vector>

using namespace Orvak::GUI;
using namespace Orvak::GUI::Private;
using Orvak::Core::C2DSize;
using OrvakTest::CEventCounter;
namespace Runtime = Platform::Runtime;
namespace AppKit = Platform::AppKit;

namespace
{
// Shared by the widget's handlers, the class method added below and the listeners, so the order of
// entries shows the order of calls across them. SetUp empties it, as it lasts beyond a single
// test.
std::vector<std::string>& Seen()
{
    static std::vector<std::string> seen;
    return seen;
}

// A widget whose view is made as the custom-drawn widget will make it, and whose handlers note
// what reaches them.
class CBaseWidget : public CWidgetBase
{
public:
    // The view is added to the superview, which owns it.
    void Create(NativeObject* superview, NSRect frame, bool flipped = false)
    {
        // For a flipped widget the flipped class goes between NSView and the widget's own class,
        // so the same registration serves both kinds.
        NativeClass* superclass = Runtime::LookupClass("NSView");
        if (flipped)
            superclass = GetFlippedViewClass(superclass);
        NativeClass* cls = GetViewClass(superclass, "TestWidgetBase");
        NativeObject* view = Runtime::Send<NativeObject*>(Runtime::CreateInstance(cls),
                                                          NativeSelector::Register("initWithFrame:"), frame);
        // The owner link comes before the view joins its superview, so that messages sent from
        // then on find the widget. A view without an owner only gives fixed answers.
        SetViewOwner(view, this);
        SetNativeView(view);
        m_threadInvoker.SetThread(Platform::Foundation::CThread::Current());
        Runtime::Send<void>(superview, NativeSelector::Register("addSubview:"), view);
        StartNativeNotifications();
        // The frame came in with initWithFrame:, before the view had an owner, so the widget has
        // to be told of it here.
        HandleFrameChange();
        // Drops the reference from creation and leaves the superview as the owner. If it were
        // kept, removing the view from its superview would not free it.
        Runtime::Release(view);
    }

    NativeClass* RegisterViewClass(NativeClass* superclass, const char* name) override
    {
        NativeClass* cls = CWidgetBase::RegisterViewClass(superclass, name);
        Runtime::AddIvar(cls, "m_GUIWidgetBaseMember", "^{CWidgetBase=}");
        // Overridden only to be counted. The call is passed on to NSView, so the view's normal
        // display still takes place.
        Runtime::AddMethod(
            cls, NativeSelector::Register("displayIfNeeded"),
            +[](NativeObject* self, NativeSelector cmd) {
                Seen().push_back("displayIfNeeded");
                Runtime::SendSuper<void>(self, Runtime::LookupClass("NSView"), cmd);
            },
            "v@:");
        return cls;
    }

    void OnNativeInputEvent(COSXNativeNSEvent& event) override
    {
        // Noted before the base class handles the event, so this entry comes ahead of whatever the
        // base sets off.
        Seen().push_back(std::string("input ") + event.GetSelector().Name());
        CWidgetBase::OnNativeInputEvent(event);
    }
    void OnNativeTrackingEvent(COSXNativeNSEvent& event) override
    {
        Seen().push_back(std::string("tracking ") + event.GetSelector().Name());
        // This handler sets the flag but never clears it. A pointer leaving the view must be dealt
        // with by the base classes, which the tracking test depends on.
        if (!IsMouseOver())
            SetMouseOver(true);
    }
    // Both focus answers follow the one flag, so a test can make the widget refuse either request.
    void OnBecomeFirstResponder(COSXNativeBoolReturnEvent& event) override { event.SetResult(accepts ? YES : NO); }
    void OnResignFirstResponder(COSXNativeBoolReturnEvent& event) override { event.SetResult(accepts ? YES : NO); }
    void OnNativeEnable(COSXNativeBoolEvent& event) override
    {
        // Writes an entry for each message, even when the state stays the same, unlike the changed
        // event.
        Seen().push_back(event.GetFlag() ? "enable 1" : "enable 0");
    }
    void OnDestroy(const IEvent& event) override
    {
        Seen().push_back("destroy");
        CWidgetBase::OnDestroy(event);
    }

    void SetOffscreenMode(int) override {}
    void ReservedOperation2() override {}

    bool accepts = true;
};

class WidgetBaseTest : public OrvakTest::CNativeTest
{
protected:
    void SetUp() override
    {
        CNativeTest::SetUp();
        Seen().clear();
        m_window = Keep(OrvakTest::MakeNativeWindow(NSMakeRect(100, 400, 300, 200), 1));
        m_content = OrvakTest::ContentViewOf(m_window);
    }

    NativeObject* m_window = nullptr;
    NativeObject* m_content = nullptr;
};

signed char AskFlag(NativeObject* view, const char* selector)
{
    return Runtime::Send<BOOL>(view, NativeSelector::Register(selector));
}
} // namespace

TEST_F(WidgetBaseTest, AViewWithoutItsWidgetAnswersFixedDefaultsAndSwallowsInput)
{
    CBaseWidget widget;
    widget.Create(m_content, NSMakeRect(0, 0, 50, 50));
    NativeObject* view = widget.GetNativeView();
    // Cuts the link while the view lives on, as when a message arrives for a view whose widget is
    // gone.
    SetViewOwner(view, nullptr);

    EXPECT_EQ(AskFlag(view, "becomeFirstResponder"), YES);
    EXPECT_EQ(AskFlag(view, "resignFirstResponder"), YES);
    EXPECT_EQ(AskFlag(view, "canBecomeKeyView"), YES);
    // The defaults are not uniform: the view would agree to become first responder, yet says that
    // it does not accept the role.
    EXPECT_EQ(AskFlag(view, "acceptsFirstResponder"), NO);
    EXPECT_EQ(AskFlag(view, "vlrExtShouldNotMoveWhileResize"), YES);
    EXPECT_EQ(Runtime::Send<NativeObject*>(view, NativeSelector::Register("hitTest:"), NSMakePoint(5, 5)), nullptr);
    NativeObject* down = Keep(OrvakTest::MakeMouseEvent(AppKit::NSLeftMouseDown, NSMakePoint(5, 5)));
    for (const char* selector : {"mouseDown:", "keyDown:", "scrollWheel:"})
        Runtime::Send<void>(view, NativeSelector::Register(selector), down);
    EXPECT_TRUE(Seen().empty());
    // Restores the link, so that the widget finds its view as it left it when it goes out of
    // scope.
    SetViewOwner(view, &widget);
}

TEST_F(WidgetBaseTest, InputReachesTheHandlerThenTheListeners)
{
    CBaseWidget widget;
    widget.Create(m_content, NSMakeRect(0, 0, 50, 50));
    struct SListener : Orvak::Core::TIArgCommand<const IEvent&>
    {
        void Execute(const IEvent& event) override
        {
            // An event may carry no selector, so that is tested before the name is read.
            Seen().push_back(std::string("listener ") +
                             (event.GetNativeEvent().GetSelector() ? event.GetNativeEvent().GetSelector().Name() : "-"));
        }
    } listener;
    widget.GetEventsProvider().AddListener(listener);

    NativeObject* down = Keep(OrvakTest::MakeMouseEvent(AppKit::NSLeftMouseDown, NSMakePoint(5, 5)));
    Runtime::Send<void>(widget.GetNativeView(), NativeSelector::Register("mouseDown:"), down);
    // The argument here is a view and not an event, so the message is dropped before the handler
    // and the listener; the log below has no entry for it.
    Runtime::Send<void>(widget.GetNativeView(), NativeSelector::Register("mouseUp:"), m_content);
    EXPECT_EQ(Seen(), (std::vector<std::string>{"input mouseDown:", "listener mouseDown:"}));
    // The listener is declared after the widget and so is destroyed before it. Left registered, it
    // would be a dangling pointer during the widget's teardown.
    widget.GetEventsProvider().RemoveListener(listener);
}

TEST_F(WidgetBaseTest, FocusIsNotedOncePerChangeAndOnlyWhenTheHandlerAgrees)
{
    CBaseWidget widget;
    widget.Create(m_content, NSMakeRect(0, 0, 50, 50));
    NativeObject* view = widget.GetNativeView();
    CEventCounter focus(widget.GetFocusChangedEventProvider());

    widget.accepts = false;
    // A refusal must leave the focus state alone and announce nothing.
    EXPECT_EQ(AskFlag(view, "becomeFirstResponder"), NO);
    EXPECT_FALSE(widget.HasFocus());
    EXPECT_EQ(focus.GetCount(), 0);

    widget.accepts = true;
    EXPECT_EQ(AskFlag(view, "becomeFirstResponder"), YES);
    // Asking again while focused still gets YES but raises no second event. Take also resets the
    // counter, so the loss of focus below counts from zero.
    EXPECT_EQ(AskFlag(view, "becomeFirstResponder"), YES);
    EXPECT_TRUE(widget.HasFocus());
    EXPECT_EQ(focus.Take(), 1);
    EXPECT_EQ(AskFlag(view, "resignFirstResponder"), YES);
    EXPECT_FALSE(widget.HasFocus());
    EXPECT_EQ(focus.Take(), 1);

    // With its widget present, the view answers NO until the widget is made focusable; the
    // ownerless view answers YES.
    EXPECT_EQ(AskFlag(view, "canBecomeKeyView"), NO);
    widget.SetFocusable(true);
    EXPECT_TRUE(widget.CanTakeFocus());
}

TEST_F(WidgetBaseTest, DeferredRedrawPostsOneCommandPerBurst)
{
    CBaseWidget widget;
    widget.Create(m_content, NSMakeRect(0, 0, 50, 50));
    for (bool deferred : {false, true})
    {
        SCOPED_TRACE(deferred);
        widget.SetDeferredRedraw(deferred);
        Seen().clear();
        for (int i = 0; i < 10; ++i)
        {
            // Five whole and five partial invalidations alternate, so a burst has to collapse
            // whichever kind of request it is made of.
            if (i % 2 == 0)
                widget.Invalidate();
            else
                widget.InvalidateRect({1, 2, 3, 4});
        }
        // The posted command runs only when the loop is pumped, so the displays are counted after
        // this.
        AppKit::Driver::Pump();
        const auto displays = std::count(Seen().begin(), Seen().end(), "displayIfNeeded");
        // Without deferral, invalidating only marks the view and never calls displayIfNeeded,
        // hence zero.
        EXPECT_EQ(displays, deferred ? 1 : 0);
    }
}

TEST_F(WidgetBaseTest, FrameChangesKeepTheSubviewsOfAPlainViewUnderItsTop)
{
    struct SCase
    {
        const char* what;
        bool flipped;
        NSSize size;
        float childY;
        int sizeEvents;
    };
    // A plain view measures y from its bottom edge. When it grows from 100 to 120, the child moves
    // from 10 to 30, so its top edge stays 85 below the parent's top (100 - 15 and 120 - 35). A
    // flipped view measures from the top, so 10 remains right. A change of width alone moves
    // nothing but is still one size event.
    const SCase cases[] = {
        {"plain view grows", false, {50, 120}, 30, 1},
        {"flipped view grows", true, {50, 120}, 10, 1},
        {"only the width changes", false, {80, 100}, 10, 1},
        {"same size", false, {50, 100}, 10, 0},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        CBaseWidget widget;
        widget.Create(m_content, NSMakeRect(0, 0, 50, 100), c.flipped);
        NativeObject* child =
            OrvakTest::AddNativeSubview(widget.GetNativeView(), OrvakTest::MakeNativeView(NSMakeRect(1, 10, 5, 5)));
        CEventCounter sizes(widget.GetSizeChangedEventProvider());
        Runtime::Send<void>(widget.GetNativeView(), NativeSelector::Register("setFrameSize:"), c.size);
        EXPECT_EQ(OrvakTest::FrameOf(child).origin.y, c.childY);
        EXPECT_EQ(sizes.GetCount(), c.sizeEvents);
        // Takes the view out of the shared content view before the next case adds its own.
        widget.DestroySystemObject();
    }
}

TEST_F(WidgetBaseTest, EnablingAndHidingThroughTheView)
{
    CBaseWidget widget;
    widget.Create(m_content, NSMakeRect(0, 0, 50, 50));
    NativeObject* view = widget.GetNativeView();
    CEventCounter enabled(widget.GetEnabledChangedEventProvider());
    CEventCounter visible(widget.GetVisibleChangedEventProvider());

    Runtime::Send<void>(view, NativeSelector::Register("setEnabled:"), false);
    // The repeated message reaches the handler a second time, but the enabled state has not
    // changed, so the event count stays at one.
    Runtime::Send<void>(view, NativeSelector::Register("setEnabled:"), false);
    EXPECT_FALSE(widget.IsEnabled());
    EXPECT_EQ(enabled.GetCount(), 1);
    EXPECT_EQ(Seen(), (std::vector<std::string>{"enable 0", "enable 0"}));

    Runtime::Send<void>(view, NativeSelector::Register("setHidden:"), YES);
    Runtime::Send<void>(view, NativeSelector::Register("viewDidHide:"));
    // Hearing twice that the view is hidden announces the change once.
    Runtime::Send<void>(view, NativeSelector::Register("viewDidHide:"));
    EXPECT_FALSE(widget.IsVisible());
    EXPECT_EQ(visible.GetCount(), 1);

    Runtime::Send<void>(view, NativeSelector::Register("vlrExtSetShouldNotMoveWhileResize:"), NO);
    EXPECT_EQ(AskFlag(view, "vlrExtShouldNotMoveWhileResize"), NO);

    // NaN compares false with everything, so a simple range check could let it through; the view
    // must end up with 0 instead.
    widget.SetOpacity(std::nanf(""));
    EXPECT_EQ(Runtime::Send<CGFloat>(view, NativeSelector::Register("alphaValue")), 0.0f);
}

TEST_F(WidgetBaseTest, TheViewGoesOnceWhicheverRoadComesFirst)
{
    // Removal frees the view: its dealloc does the work.
    CBaseWidget freed;
    freed.Create(m_content, NSMakeRect(0, 0, 50, 50));
    CEventCounter freedDestroyed(freed.GetDestroyedEventProvider());
    // The superview holds the only reference, so this frees the view at once. The second call
    // finds nothing left to destroy and must not announce it again.
    freed.DestroySystemObject();
    freed.DestroySystemObject();
    EXPECT_EQ(freedDestroyed.GetCount(), 1);
    EXPECT_FALSE(freed.IsCreated());

    // Someone else holds the view: the widget lets go, and the later dealloc finds no widget.
    CBaseWidget held;
    held.Create(m_content, NSMakeRect(0, 0, 50, 50));
    // The extra reference keeps the view alive past its removal. The owner link must then be
    // cleared, or the dealloc at the later release would report to the widget a second time.
    NativeObject* view = Runtime::Retain(held.GetNativeView());
    CEventCounter heldDestroyed(held.GetDestroyedEventProvider());
    held.DestroySystemObject();
    EXPECT_EQ(heldDestroyed.GetCount(), 1);
    EXPECT_EQ(GetViewOwner(view), nullptr);
    Runtime::Release(view);
    EXPECT_EQ(heldDestroyed.GetCount(), 1);
    // One entry for each of the two widgets, although the first was destroyed twice and the
    // second's view was deallocated later.
    EXPECT_EQ(Seen(), (std::vector<std::string>{"destroy", "destroy"}));

    // A widget can make its view again.
    held.Create(m_content, NSMakeRect(0, 0, 20, 20));
    EXPECT_TRUE(held.IsCreated());
    EXPECT_EQ(held.GetSize(), C2DSize(20, 20));
}

TEST_F(WidgetBaseTest, TrackingShowsTheCursorOnlyWhereTheViewIsHit)
{
    CBaseWidget widget;
    widget.Create(m_content, NSMakeRect(0, 100, 50, 50));
    std::unique_ptr<ICursor> hand(CreateSystemCursor(1));
    widget.SetCursor(hand.get());
    Runtime::Send<void>(m_window, NativeSelector::Register("makeKeyAndOrderFront:"), static_cast<NativeObject*>(nullptr));
    // Starts from a different cursor, so that seeing the hand below proves the widget's cursor was
    // applied.
    SetNativeCursor(GetSystemCursor(0));

    // The view covers content rows 50 to 99 and columns 0 to 49.
    AppKit::Driver::MouseMove(m_window, 10, 60);
    EXPECT_EQ(GetCurrentCursor(), AppKit::NSCursorClass::pointingHandCursor());
    EXPECT_TRUE(widget.IsMouseOver());
    AppKit::Driver::MouseMove(m_window, 10, 70);
    // A view on top of the widget's bottom rows takes the pointer there.
    OrvakTest::AddNativeSubview(m_content, OrvakTest::MakeNativeView(NSMakeRect(0, 100, 50, 20)));
    CEventCounter over(widget.GetMouseOverChangedEventProvider());
    // The new view spans y 100 to 119 from the bottom of the 200 high content, which is rows 80 to
    // 99 from the top. Row 90 lies inside both frames, so being within the widget's frame is not
    // enough: the topmost view gets the pointer. The counter was made after the pointer had
    // entered, so it sees only the leaving.
    AppKit::Driver::MouseMove(m_window, 10, 90);
    EXPECT_FALSE(widget.IsMouseOver());
    EXPECT_EQ(over.GetCount(), 1);
    EXPECT_FALSE(Seen().empty());
    EXPECT_EQ(Seen().front(), "tracking mouseEntered:");
}
