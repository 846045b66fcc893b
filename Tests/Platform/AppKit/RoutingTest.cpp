/*
 * Checks which view or window receives mouse, wheel, key and modifier events. The Driver injects
 * events into a window, the test views log what they get, and flags set per view decide whether
 * one becomes first responder, passes input up or runs its own tracking loop. Driver positions
 * count rows from the top, while the logged positions are in the view's own coordinates, which
 * count up from the bottom. Tests clear the log before the step they examine, so that lines from
 * the setup do not count.
 */
#include "AppKitTestSupport.h"

#include "Platform/AppKit/Constants.h"
#include "Platform/AppKit/Driver.h"
#include "Platform/AppKit/Key.h"
#include "Platform/Runtime/MessageSend.h"

#include <gtest/gtest.h>

using namespace AppKitTest;
using namespace Platform::AppKit;
using namespace Platform::Runtime;

namespace
{
Selector R(const char* name)
{
    return Selector::Register(name);
}

// A key window 100 × 100 with a 50 × 50 view at its top-left and a second one at its bottom-right.
class Routing : public CAppKitTest
{
protected:
    void SetUp() override
    {
        CAppKitTest::SetUp();
        m_window = MakeWindow("window", NSMakeRect(0, 0, 100, 100), NSTitledWindowMask);
        Object* content = Send<Object*>(m_window, R("contentView"));
        // Frames count from the bottom, so y 50 to 100 is the top half, rows 0 to 49; the other
        // view, at y 0, covers rows 50 to 99.
        m_view = MakeView("view", NSMakeRect(0, 50, 50, 50), kAcceptsFirstResponder);
        m_other = MakeView("other", NSMakeRect(50, 0, 50, 50), kPassesInput);
        for (Object* v : {m_view, m_other})
        {
            Send<void>(content, R("addSubview:"), v);
            // The content view keeps the views alive from here, so the members are plain pointers
            // that go with the window.
            Release(v);
        }
        Send<void>(m_window, R("makeKeyAndOrderFront:"), static_cast<Object*>(nullptr));
        Log().clear();
    }

    void TearDown() override
    {
        Send<void>(m_window, R("close"));
        CAppKitTest::TearDown();
    }

    // The log without drawing and without the questions asked on the way.
    static std::vector<std::string> InputLog()
    {
        std::vector<std::string> lines;
        for (const std::string& line : Log())
        {
            // Focus lines are matched anywhere in the line, the other two at its start: rfind with
            // position 0 looks nowhere else.
            if (line.find("Focus") == std::string::npos && line.rfind("drawRect:", 0) != 0 &&
                line.rfind("acceptsFirstResponder", 0) != 0)
                lines.push_back(line);
        }
        return lines;
    }

    Object* m_window = nullptr;
    Object* m_view = nullptr;
    Object* m_other = nullptr;
};
} // namespace

TEST_F(Routing, TheDownViewTakesTheWholeGestureAndBecomesFirstResponderFirst)
{
    // Row 10 is window y 99 - 10 = 89, and 39 in a view that starts at y 50. The drag to row 90
    // gives 9 - 50 = -41: still the first view, though the pointer is over the other.
    Driver::MouseDown(m_window, 10, 10);
    Driver::MouseDrag(m_window, 90, 90);
    Driver::MouseUp(m_window, 90, 90);
    EXPECT_EQ(InputLog(), (std::vector<std::string>{"becomeFirstResponder view", "mouseDown: view 10,39",
                                                    "mouseDragged: view 90,-41", "mouseUp: view 90,-41"}));
    EXPECT_EQ(Send<Object*>(m_window, R("firstResponder")), m_view);

    // No drag: an up without a down goes where it lands.
    Log().clear();
    // The gesture ended with the up above, so this one is routed by position: x 60 - 50 = 10 and y
    // 99 - 60 = 39 in the other view.
    Driver::MouseUp(m_window, 60, 60);
    EXPECT_EQ(LogOf("mouseUp:"), std::vector<std::string>{"mouseUp: other 10,39"});
    // The wheel goes to the view under the pointer.
    Driver::Wheel(m_window, 60, 60, 1.0f);
    EXPECT_EQ(LogOf("scrollWheel:"), std::vector<std::string>{"scrollWheel: other 10,39"});
}

TEST_F(Routing, TheFirstClickOnAnInactiveWindowOnlyActivatesItUnlessTheViewWantsIt)
{
    Object* front = MakeWindow("front", NSMakeRect(0, 0, 100, 100), NSTitledWindowMask);
    // Takes key status away from m_window, which makes the next click on it a first click.
    Send<void>(front, R("makeKeyAndOrderFront:"), static_cast<Object*>(nullptr));
    Log().clear();
    Driver::Click(m_window, 10, 10);
    EXPECT_EQ(Driver::KeyWindow(), m_window);
    EXPECT_TRUE(LogOf("mouseDown:").empty());
    Driver::Click(m_window, 10, 10);
    EXPECT_EQ(LogOf("mouseDown:").size(), 1u) << "once it is key, clicks go through";

    Send<void>(front, R("makeKeyAndOrderFront:"), static_cast<Object*>(nullptr));
    // SetFlags replaces the whole set, so the view no longer accepts first responder here;
    // accepting the first mouse is enough for the click to arrive.
    SetFlags(m_view, kAcceptsFirstMouse);
    Log().clear();
    Driver::Click(m_window, 10, 10);
    // A single click now both reaches the view and makes its window key.
    EXPECT_EQ(LogOf("mouseDown:").size(), 1u);
    EXPECT_EQ(Driver::KeyWindow(), m_window);
    Send<void>(front, R("close"));
}

TEST_F(Routing, KeysGoToTheFirstResponderAndClimbToTheWindow)
{
    SetFlags(m_other, kPassesInput | kAcceptsFirstResponder);
    Send<signed char>(m_window, R("makeFirstResponder:"), m_other);
    // Drops what becoming first responder logged, leaving the key events.
    Log().clear();
    Driver::Key(m_window, SKey::Character(U'x'));
    // The view passes its keyDown: on, so the window logs it as well; the keyUp: stops at the
    // view.
    EXPECT_EQ(InputLog(), (std::vector<std::string>{"keyDown: other", "keyDown: window", "keyUp: other"}));
    // Command-C goes to the key equivalents first.
    Log().clear();
    SetFlags(m_other, kPassesInput | kAcceptsFirstResponder | kTakesKeyEquivalents);
    Driver::Key(m_window, SKey::Character(U'c'), NSCommandKeyMask);
    // The last one asked is the view that takes it, which ends the search.
    EXPECT_EQ(LogOf("performKeyEquivalent:").back(), "performKeyEquivalent: other");
    EXPECT_TRUE(LogOf("keyDown:").empty()) << "taken as an equivalent";
    SetFlags(m_other, kPassesInput | kAcceptsFirstResponder);
    Log().clear();
    Driver::Key(m_window, SKey::Character(U'c'), NSCommandKeyMask);
    // The Driver remembers the modifiers between keys, so a second Command-C changes nothing and
    // sends no flagsChanged:.
    EXPECT_TRUE(LogOf("flagsChanged:").empty()) << "Command is still held from the key before";
    EXPECT_EQ(LogOf("performKeyEquivalent:").size(), 2u);
    EXPECT_EQ(LogOf("keyDown:").size(), 2u) << "nobody took it, so it goes down as a key";
}

TEST_F(Routing, ModifierChangesBecomeFlagsChangedEvents)
{
    SetFlags(m_other, kPassesInput | kAcceptsFirstResponder);
    Send<signed char>(m_window, R("makeFirstResponder:"), m_other);
    Log().clear();
    // Shift alone gives 0x20000; adding Alternate, 0x80000, gives 0xA0000. The third call repeats
    // the second and must add no line.
    Driver::SetModifiers(m_window, NSShiftKeyMask);
    Driver::SetModifiers(m_window, NSShiftKeyMask | NSAlternateKeyMask);
    Driver::SetModifiers(m_window, NSShiftKeyMask | NSAlternateKeyMask);
    EXPECT_EQ(LogOf("flagsChanged:"),
              (std::vector<std::string>{"flagsChanged: other 0x20000", "flagsChanged: other 0xA0000"}))
        << "no change, no event";
    EXPECT_EQ(InputLog().size(), 2u);
    Driver::SetModifiers(m_window, 0);
}

TEST_F(Routing, ATrackingLoopTakesTheRestOfItsClickAndOtherEventsWait)
{
    SetFlags(m_view, kAcceptsFirstResponder | kTracksClicks);
    // The view's mouseDown: handler pulls events itself until the up arrives, so that up is logged
    // as "tracked" and is not dispatched as mouseUp:.
    Driver::Click(m_window, 10, 10);
    EXPECT_EQ(InputLog(), (std::vector<std::string>{"becomeFirstResponder view", "mouseDown: view 10,39",
                                                    "tracked view 2 10,39"}));
    EXPECT_TRUE(LogOf("mouseUp:").empty()) << "the loop consumed the up";

    // A loop nobody feeds ends as if released far outside, instead of hanging.
    Log().clear();
    Driver::MouseDown(m_window, 10, 10);
    ASSERT_EQ(LogOf("tracked").size(), 1u);
    // Compares just the start of the line, because the position of the made-up release is not
    // fixed by this test.
    EXPECT_EQ(LogOf("tracked").front().rfind("tracked view 2 ", 0), 0u);
    // The loop has already ended, so this up belongs to no gesture and is routed by position.
    Driver::MouseUp(m_window, 10, 10);
    EXPECT_EQ(LogOf("mouseUp:").size(), 1u) << "a stray up goes to the view under it";
}

TEST_F(Routing, TabWalksTheKeyViewsInReadingOrder)
{
    Object* content = Send<Object*>(m_window, R("contentView"));
    // Keys the views do not take climb to the window, which walks the loop.
    Object* third = MakeView("third", NSMakeRect(0, 0, 10, 10), kAcceptsFirstResponder | kPassesInput);
    Send<void>(content, R("addSubview:"), third);
    Release(third);
    // The flags from SetUp would let this view keep the Tab; with kPassesInput the key climbs to
    // the window, which moves the first responder.
    SetFlags(m_view, kAcceptsFirstResponder | kPassesInput);
    SetFlags(m_other, kAcceptsFirstResponder | kPassesInput);
    // Tops: view at row 0, other at row 50, third at row 90.
    auto tab = [&](unsigned modifiers) {
        // Sends a Tab and returns where the focus ended up, so the calls below depend on one
        // another.
        Driver::Key(m_window, SKey::Named("Tab"), modifiers);
        return Send<Object*>(m_window, R("firstResponder"));
    };
    EXPECT_EQ(tab(0), m_view);
    EXPECT_EQ(tab(0), m_other);
    EXPECT_EQ(tab(0), third);
    EXPECT_EQ(tab(0), m_view) << "round again";
    // Shift reverses the walk, and from the first view it wraps to the last.
    EXPECT_EQ(tab(NSShiftKeyMask), third);

    Object* zoom = Send<Object*>(m_window, R("standardWindowButton:"), static_cast<int>(NSWindowZoomButton));
    ASSERT_NE(zoom, nullptr);
    // Asking twice must give the same object, or hiding the button would not last.
    EXPECT_EQ(Send<Object*>(m_window, R("standardWindowButton:"), static_cast<int>(NSWindowZoomButton)), zoom);
    Send<void>(zoom, R("setHidden:"), static_cast<signed char>(1));
    EXPECT_EQ(Send<signed char>(zoom, R("isHidden")), 1);
    // A number that names no button gives null.
    EXPECT_EQ(Send<Object*>(m_window, R("standardWindowButton:"), 7), nullptr);
}
