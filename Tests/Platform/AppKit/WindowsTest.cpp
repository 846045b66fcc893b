/*
 * Checks windows: title bands, child windows, key status, closing, toolbox windows, resizing,
 * content views and first responders. Tests make windows and views with the shared support code,
 * send messages, then read the driver's front-to-back window list and key window, the log of the
 * logging classes, or the notifications gathered by one observer. Order is often the point: who is
 * told first, and what is still true at that moment. A window frees itself on close unless told
 * otherwise, so its pointer must not be used after that.
 */
#include "AppKitTestSupport.h"

#include "Platform/AppKit/ClassMethods.h"
#include "Platform/AppKit/ConstantStrings.h"
#include "Platform/AppKit/Constants.h"
#include "Platform/AppKit/Driver.h"
#include "Platform/Carbon/Windows.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/String.h"
#include "Platform/Runtime/MessageSend.h"

#include <gtest/gtest.h>

using namespace AppKitTest;
using namespace Platform::AppKit;
using namespace Platform::Runtime;
namespace Foundation = Platform::Foundation;

namespace
{
Selector W(const char* name)
{
    return Selector::Register(name);
}

const Object* kNoSender = nullptr;

void Front(Object* window)
{
    Send<void>(window, W("makeKeyAndOrderFront:"), const_cast<Object*>(kNoSender));
}

std::vector<std::string> g_windowEvents;

// Records the name at delivery and adds a mark if the sender is then the front window in the
// driver's list, which shows whether a window was still listed when its observers heard. The empty
// test comes first because front() needs an element.
void WindowHeard(Object*, Selector, Object* notification)
{
    Object* object = Send<Object*>(notification, W("object"));
    const bool listed = !Driver::Windows().empty() && Driver::Windows().front() == object;
    g_windowEvents.push_back(std::string(Foundation::StringUTF8(Send<Object*>(notification, W("name")))) +
                             (listed ? " (listed)" : ""));
}

// One immortal observer for the process. Its class name differs from the one in the view tests
// because runtime class names must be unique.
Object* WindowObserver()
{
    static Object* const observer = [] {
        Class* cls = AllocateClass("WindowsTest_Observer", RootClass());
        AddMethod(cls, W("heard:"), &WindowHeard, "v@:@");
        RegisterClass(cls);
        return MakeImmortal(CreateInstance(cls));
    }();
    return observer;
}

class Windows : public CAppKitTest
{
protected:
    // Unregisters the shared observer so that a later test's windows do not report to it.
    void TearDown() override
    {
        Foundation::RemoveObserver(WindowObserver());
        g_windowEvents.clear();
        CAppKitTest::TearDown();
    }
};
} // namespace

TEST_F(Windows, TitleBandsFollowTheStyle)
{
    struct SCase
    {
        unsigned mask;
        CGFloat band;
    };
    // The band comes off the top, and native y counts from the bottom, so only the height changes:
    // mask 3 leaves 200 - 22 = 178 rows, mask 17 leaves 184, and masks 0 and 8 leave all 200.
    for (const SCase& c : {SCase{0, 0}, SCase{3, 22}, SCase{17, 16}, SCase{8, 0}})
    {
        const NSRect frame = NSMakeRect(10, 20, 300, 200);
        const NSRect content = NSWindowClass::contentRectForFrameRect(frame, c.mask);
        EXPECT_TRUE(NSEqualRects(content, NSMakeRect(10, 20, 300, 200 - c.band))) << c.mask;
        EXPECT_TRUE(NSEqualRects(NSWindowClass::frameRectForContentRect(content, c.mask), frame)) << c.mask;
        // MakeWindow takes a content rectangle, so the window's frame must come out larger by the
        // band.
        Object* window = MakeWindow("w", content, c.mask);
        EXPECT_TRUE(NSEqualRects(Send<NSRect>(window, W("frame")), frame)) << c.mask;
        EXPECT_TRUE(NSEqualRects(Send<NSRect>(Send<Object*>(window, W("contentView")), W("frame")),
                                 NSMakeRect(0, 0, 300, 200 - c.band)));
        Send<void>(window, W("close"));
    }
}

TEST_F(Windows, ChildrenMoveWithTheirParentAndStayInFront)
{
    Object* parent = MakeWindow("parent", NSMakeRect(100, 100, 300, 200), NSTitledWindowMask);
    Object* child = MakeWindow("child", NSMakeRect(120, 110, 50, 50), NSBorderlessWindowMask);
    Object* other = MakeWindow("other", NSMakeRect(0, 0, 50, 50), NSTitledWindowMask);
    Front(parent);
    Send<void>(parent, W("addChildWindow:ordered:"), child, static_cast<int>(NSWindowAbove));
    Front(other);
    // The other window was in front of both. Raising the parent brings the child along and keeps
    // it above, so the list reads child, parent, other.
    Front(parent);
    EXPECT_EQ(Driver::Windows(), (std::vector<Object*>{child, parent, other}));
    EXPECT_EQ(Send<Object*>(child, W("parentWindow")), parent);

    // The parent moves by +10, -5, from 100,100 to 110,95, and the child by the same amount, from
    // 120,110 to 130,105.
    Send<void>(parent, W("setFrameOrigin:"), NSPoint{110, 95});
    EXPECT_TRUE(NSEqualRects(Send<NSRect>(child, W("frame")), NSMakeRect(130, 105, 50, 50)));

    // A null parent breaks the link, so the next move of the parent leaves the child where it is.
    Send<void>(child, W("setParentWindow:"), const_cast<Object*>(kNoSender));
    Send<void>(parent, W("setFrameOrigin:"), NSPoint{0, 0});
    EXPECT_TRUE(NSEqualRects(Send<NSRect>(child, W("frame")), NSMakeRect(130, 105, 50, 50))) << "detached";
    for (Object* w : {child, parent, other})
        Send<void>(w, W("close"));
}

TEST_F(Windows, KeyStatusPassesOnWhenTheKeyWindowLeaves)
{
    Object* back = MakeWindow("back", NSMakeRect(0, 0, 50, 50), NSTitledWindowMask);
    Object* borderless = MakeWindow("borderless", NSMakeRect(0, 0, 50, 50), NSBorderlessWindowMask);
    Object* front = MakeWindow("front", NSMakeRect(0, 0, 50, 50), NSTitledWindowMask);
    Front(back);
    Front(borderless);
    EXPECT_EQ(Driver::KeyWindow(), back) << "a borderless window cannot become key";
    // Drops the entries from the setup, so the whole log can be compared: the old key window
    // resigns before the new one takes over.
    Log().clear();
    Front(front);
    EXPECT_EQ(Log(), (std::vector<std::string>{"resignKeyWindow back", "becomeKeyWindow front"}));
    // The borderless window is now frontmost but cannot be key, so the search passes over it to
    // the one behind.
    Send<void>(front, W("orderOut:"), const_cast<Object*>(kNoSender));
    EXPECT_EQ(Driver::KeyWindow(), back) << "the frontmost window that can be key";
    EXPECT_EQ(Send<signed char>(back, W("isKeyWindow")), 1);
    for (Object* w : {back, borderless, front})
        Send<void>(w, W("close"));
    EXPECT_EQ(Driver::KeyWindow(), nullptr);
}

TEST_F(Windows, CloseTellsObserversFirstThenDropsAndFreesTheWindow)
{
    Object* window = MakeWindow("w", NSMakeRect(0, 0, 50, 50), NSTitledWindowMask);
    Front(window);
    Foundation::AddObserver(WindowObserver(), W("heard:"), NSWindowWillCloseNotification(), window);
    Log().clear();
    Send<void>(window, W("close"));
    // The mark shows that the window was still in the driver's list when the observer heard; the
    // next check shows it gone after close.
    EXPECT_EQ(g_windowEvents, std::vector<std::string>{"NSWindowWillCloseNotification (listed)"});
    EXPECT_TRUE(Driver::Windows().empty());
    EXPECT_EQ(LogOf("dealloc w"), std::vector<std::string>{"dealloc w"}) << "freed inside close";

    // Kept when closing does not release it; closing again is harmless.
    Object* kept = MakeWindow("kept", NSMakeRect(0, 0, 50, 50), NSTitledWindowMask);
    // Now close gives up no reference, so the test keeps the window and must release it itself.
    Send<void>(kept, W("setReleasedWhenClosed:"), static_cast<signed char>(0));
    Front(kept);
    Send<void>(kept, W("close"));
    Send<void>(kept, W("close"));
    EXPECT_EQ(Send<signed char>(kept, W("isVisible")), 0);
    EXPECT_TRUE(LogOf("dealloc kept").empty());
    Release(kept);
    EXPECT_EQ(LogOf("dealloc kept").size(), 1u);
}

// A host's toolbox window leads to the kit window it was made through: initWithWindowRef: answers it,
// ActivateWindow brings it key and front, and once it is gone neither finds a stale window.
TEST_F(Windows, AToolboxWindowLeadsToItsKitWindow)
{
    namespace Carbon = Platform::Carbon;
    const GrafPtr port = Carbon::NewTestPort(Rect{0, 0, 100, 100});
    const WindowRef ref = GetWindowFromPort(port);
    // The new instance is only a starting point: init answers the kit window recorded for the ref,
    // or null if there is none. The result must replace the allocated pointer.
    auto fromRef = [&] { return Send<Object*>(CreateInstance(LookupClass("NSWindow")), W("initWithWindowRef:"), ref); };

    Object* plugin = MakeWindow("plugin", NSMakeRect(0, 0, 50, 50), NSTitledWindowMask);
    Object* other = MakeWindow("other", NSMakeRect(0, 0, 50, 50), NSTitledWindowMask);
    Front(plugin);
    Front(other);

    // An empty slot: no window, and activation leaves the key window alone.
    EXPECT_EQ(fromRef(), nullptr);
    // A valid ref with nothing recorded is no error, while a null ref is.
    EXPECT_EQ(ActivateWindow(ref, 1), noErr);
    EXPECT_EQ(ActivateWindow(nullptr, 1), errInvalidWindowRef);
    EXPECT_EQ(Driver::KeyWindow(), other);

    Carbon::SetNativeWindow(ref, plugin);
    // Measured just before, because only the one reference added by init matters, not how many the
    // window already has. The caller owes that release.
    const int count = RetainCount(plugin);
    Object* found = fromRef();
    EXPECT_EQ(found, plugin);
    EXPECT_EQ(RetainCount(plugin), count + 1) << "answered retained";
    Release(found);

    EXPECT_EQ(ActivateWindow(ref, 0), noErr);
    EXPECT_EQ(Driver::KeyWindow(), other) << "deactivating activates nothing";
    // The plugin window lies behind the other one, so activation has to change both the key window
    // and the front of the list.
    EXPECT_EQ(ActivateWindow(ref, 1), noErr);
    EXPECT_EQ(Driver::KeyWindow(), plugin);
    ASSERT_FALSE(Driver::Windows().empty());
    EXPECT_EQ(Driver::Windows().front(), plugin);

    // Closing frees the window; the record must not keep pointing at it.
    Send<void>(plugin, W("close"));
    EXPECT_EQ(LogOf("dealloc plugin").size(), 1u);
    // The ref itself outlives the kit window and goes back to the empty state checked at the
    // start: init answers null, and activation succeeds without effect.
    EXPECT_EQ(Carbon::GetNativeWindow(ref), nullptr);
    EXPECT_EQ(fromRef(), nullptr);
    EXPECT_EQ(ActivateWindow(ref, 1), noErr);
    EXPECT_EQ(Driver::KeyWindow(), other);

    Send<void>(other, W("close"));
    Carbon::DisposeTestPort(port);
}

TEST_F(Windows, AResizeChangesTheContentViewBeforeTheWindowNotifies)
{
    Object* window = MakeWindow("w", NSMakeRect(0, 0, 100, 100), NSTitledWindowMask);
    Object* content = Send<Object*>(window, W("contentView"));
    // Views do not post frame changes until asked to; without this the content view would stay
    // silent.
    Send<void>(content, W("setPostsFrameChangedNotifications:"), static_cast<signed char>(1));
    // A null name hears every notification from the content view, so an unexpected one would show
    // up in the list too.
    Foundation::AddObserver(WindowObserver(), W("heard:"), nullptr, content);
    Foundation::AddObserver(WindowObserver(), W("heard:"), NSWindowDidResizeNotification(), window);
    // The title band takes 22 rows, so a frame of 200 by 122 leaves content of 200 by 100. An
    // observer of the window's resize can rely on the content view already having its new size.
    Send<void>(window, W("setFrame:display:"), NSMakeRect(0, 0, 200, 122), static_cast<signed char>(1));
    EXPECT_EQ(g_windowEvents,
              (std::vector<std::string>{"NSViewFrameDidChangeNotification", "NSWindowDidResizeNotification"}));
    EXPECT_TRUE(NSEqualRects(Send<NSRect>(content, W("frame")), NSMakeRect(0, 0, 200, 100)));
    g_windowEvents.clear();
    // Same size, new origin: the content view's frame within the window does not change either, so
    // neither observer hears anything.
    Send<void>(window, W("setFrame:display:"), NSMakeRect(5, 5, 200, 122), static_cast<signed char>(1));
    EXPECT_TRUE(g_windowEvents.empty()) << "a move is not a resize";
    Send<void>(window, W("close"));
}

TEST_F(Windows, ANewContentViewTakenFromTheOldOneReplacesItAtTheContentSize)
{
    Object* window = MakeWindow("w", NSMakeRect(0, 0, 120, 80), NSTitledWindowMask);
    Object* old = MakeView("old", NSMakeRect(0, 0, 10, 10));
    Send<void>(window, W("setContentView:"), old);
    Release(old);
    Object* inner = MakeView("inner", NSMakeRect(3, 3, 40, 40));
    Send<void>(old, W("addSubview:"), inner);
    // The old content view now holds the only reference to inner.
    Release(inner);
    EXPECT_TRUE(NSEqualRects(Send<NSRect>(old, W("frame")), NSMakeRect(0, 0, 120, 80)));

    Log().clear();
    // The window must take hold of inner before it lets go of the old view, or inner would be
    // freed along with it. The single dealloc entry shows that it survived.
    Send<void>(window, W("setContentView:"), inner);
    EXPECT_EQ(LogOf("dealloc"), std::vector<std::string>{"dealloc old"});
    EXPECT_EQ(Send<Object*>(window, W("contentView")), inner);
    EXPECT_TRUE(NSEqualRects(Send<NSRect>(inner, W("frame")), NSMakeRect(0, 0, 120, 80)));
    // The size given is the content's, without the title band, and the content view is resized to
    // match it.
    Send<void>(window, W("setContentSize:"), NSSize{60, 30});
    EXPECT_TRUE(NSEqualRects(Send<NSRect>(inner, W("frame")), NSMakeRect(0, 0, 60, 30)));
    Send<void>(window, W("close"));
}

TEST_F(Windows, FirstRespondersChangeInTheOrderOfTheProtocol)
{
    Object* window = MakeWindow("w", NSMakeRect(0, 0, 100, 100), NSTitledWindowMask);
    Object* content = Send<Object*>(window, W("contentView"));
    Object* a = MakeView("a", NSMakeRect(0, 0, 10, 10), kAcceptsFirstResponder);
    Object* b = MakeView("b", NSMakeRect(0, 0, 10, 10), kAcceptsFirstResponder);
    Object* refusing = MakeView("refusing", NSMakeRect(0, 0, 10, 10));
    for (Object* v : {a, b, refusing})
    {
        Send<void>(content, W("addSubview:"), v);
        Release(v);
    }
    const Selector make = W("makeFirstResponder:");
    // Makes a the first responder, so the next change has an old one that must resign.
    EXPECT_EQ(Send<signed char>(window, make, a), 1);
    Log().clear();
    EXPECT_EQ(Send<signed char>(window, make, b), 1);
    // The old view resigns before the new one is even asked whether it accepts.
    EXPECT_EQ(Log(), (std::vector<std::string>{"resignFirstResponder a", "acceptsFirstResponder b",
                                               "becomeFirstResponder b"}));
    EXPECT_EQ(Send<Object*>(window, W("firstResponder")), b);

    SetFlags(b, kAcceptsFirstResponder | kRefusesResign);
    // A refusal to resign ends the change at once: the answer is 0 and b stays.
    EXPECT_EQ(Send<signed char>(window, make, a), 0);
    EXPECT_EQ(Send<Object*>(window, W("firstResponder")), b) << "the old one kept it";

    SetFlags(b, kAcceptsFirstResponder);
    // By the time the new view declines, b has already resigned. The window takes over and b is
    // not restored, though the answer is 0 as well.
    EXPECT_EQ(Send<signed char>(window, make, refusing), 0);
    EXPECT_EQ(Send<Object*>(window, W("firstResponder")), window) << "the window holds it when the new one refuses";
    // The window is already its own first responder, and asking for it again succeeds.
    EXPECT_EQ(Send<signed char>(window, make, window), 1);
    Send<void>(window, W("close"));
}
