/*
 * Checks what the native default targets do with the events they are handed. One probe object
 * stands in for the mouse, wheel, key, size, enable and creation events, and a window procedure
 * records the address of each native event that reaches it. The first three tests build a default
 * target over that recorder, call its methods and look at what arrived. The last test puts a
 * noting target behind CWidgetEventsTarget and compares the order of the calls and the creation
 * answer.
 */
#include "Orvak/GUI/CDummyEvent.h"
#include "Orvak/GUI/CNativeKeyboardTarget.h"
#include "Orvak/GUI/CNativeMouseTarget.h"
#include "Orvak/GUI/CNativeWidgetEventsHandler.h"
#include "Orvak/GUI/CWidgetEventsTarget.h"
#include "Orvak/GUI/IKeyEvent.h"
#include "Orvak/GUI/IMouseEvent.h"
#include "Orvak/GUI/IWindowProc.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Orvak::GUI;

namespace
{
// Every event here is its own native message, so that what reaches the default handling shows
// which event it came from.
class CProbeEvent : public virtual IMouseEvent,
                    public virtual IMouseWheelEvent,
                    public virtual IKeyEvent,
                    public virtual ISizeEvent,
                    public virtual IEnableEvent,
                    public virtual IWindowCreateEvent,
                    public Private::CDummyEvent
{
public:
    // The call has to name CDummyEvent: unqualified, it would find this override again and recurse
    // without end.
    INativeEvent& GetNativeEvent() const override { return Private::CDummyEvent::GetNativeEvent(); }
    Orvak::Core::C2DPoint GetPosition() const override { return {}; }
    // One override answers for both the mouse and the wheel interface, since both declare this
    // function with the same signature.
    bool IsModifierDown(int) const override { return false; }
    bool IsButtonDown(int) const override { return false; }
    bool IsAnyButtonDown() const override { return false; }
    float GetDelta() const override { return 0; }
    int GetKey() const override { return eKeyOther; }
    int GetCharacter() const override { return 'a'; }
    int GetRepeatCount() const override { return 1; }
    Orvak::Core::C2DSize GetSize() const override { return {}; }
    bool IsEnabled() const override { return true; }
    Orvak::Core::C2DRectangle GetRect() const override { return {}; }
};

// Keeps addresses in order of arrival, repeats included, and never copies an event. The events
// must therefore outlive the comparison, which holds here because each test owns its probe until
// it ends.
class CCountingWindowProc : public IWindowProc
{
public:
    void DefaultProc(INativeEvent& event) override { received.push_back(&event); }
    std::vector<const INativeEvent*> received;
};
} // namespace

TEST(NativeTargets, TheDefaultMouseTargetPassesOnWhatThePlatformActsOn)
{
    CCountingWindowProc widget;
    CNativeMouseTarget target(widget);
    const CProbeEvent event;
    struct SCase
    {
        const char* operation;
        // A plain function pointer is enough, as the lambdas in the table capture nothing and take
        // the target and event as arguments.
        void (*call)(IMouseTarget&, const CProbeEvent&);
        bool passed;
    };
    // The two buttons are not symmetrical: a left click is passed on and a right click is not,
    // though both double clicks are. Enter, move and leave also stop at the target, while hover
    // and drag go through.
    const SCase cases[] = {
        {"left down", [](IMouseTarget& t, const CProbeEvent& e) { t.OnLeftButtonDown(e); }, true},
        {"left up", [](IMouseTarget& t, const CProbeEvent& e) { t.OnLeftButtonUp(e); }, true},
        {"left click", [](IMouseTarget& t, const CProbeEvent& e) { t.OnLeftClick(e); }, true},
        {"left double click", [](IMouseTarget& t, const CProbeEvent& e) { t.OnLeftDoubleClick(e); }, true},
        {"right down", [](IMouseTarget& t, const CProbeEvent& e) { t.OnRightButtonDown(e); }, true},
        {"right up", [](IMouseTarget& t, const CProbeEvent& e) { t.OnRightButtonUp(e); }, true},
        {"right click", [](IMouseTarget& t, const CProbeEvent& e) { t.OnRightClick(e); }, false},
        {"right double click", [](IMouseTarget& t, const CProbeEvent& e) { t.OnRightDoubleClick(e); }, true},
        {"enter", [](IMouseTarget& t, const CProbeEvent& e) { t.OnMouseEnter(e); }, false},
        {"move", [](IMouseTarget& t, const CProbeEvent& e) { t.OnMouseMove(e); }, false},
        {"hover", [](IMouseTarget& t, const CProbeEvent& e) { t.OnMouseHover(e); }, true},
        {"leave", [](IMouseTarget& t, const CProbeEvent& e) { t.OnMouseLeave(e); }, false},
        {"drag", [](IMouseTarget& t, const CProbeEvent& e) { t.OnMouseDrag(e); }, true},
        {"wheel", [](IMouseTarget& t, const CProbeEvent& e) { t.OnMouseWheel(e); }, true},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.operation);
        // All cases share one recorder. Without this, "left up" would find the entry of "left
        // down" as well and compare two elements against one.
        widget.received.clear();
        c.call(target, event);
        // Comparing the whole vector checks three things at once: something arrived, it arrived
        // exactly once, and it was this event's own native message.
        if (c.passed)
            EXPECT_EQ(widget.received, (std::vector<const INativeEvent*>{&event.GetNativeEvent()}));
        else
            EXPECT_TRUE(widget.received.empty());
    }
}

TEST(NativeTargets, TheDefaultKeyboardTargetAcceptsNoKeyAndPassesTheRestOn)
{
    CCountingWindowProc widget;
    CNativeKeyboardTarget target(widget);
    const CProbeEvent event;
    EXPECT_FALSE(target.AcceptsKey(event));
    // Looked at before any other call, so that an empty record shows that asking about a key
    // forwards nothing by itself.
    EXPECT_TRUE(widget.received.empty());
    target.OnKeyDown(event);
    target.OnKeyUp(event);
    target.OnKeyEvent(event);
    target.OnFocusGained(event);
    target.OnFocusLost(event);
    // One entry for each of the five calls since the check above. Only the total is compared, so a
    // failure does not say which call went missing.
    EXPECT_EQ(widget.received.size(), 5u);
}

TEST(NativeTargets, TheDefaultEventsHandlerAcceptsCreationAndPassesTheAttachmentOn)
{
    CCountingWindowProc widget;
    CNativeWidgetEventsHandler handler(widget);
    const CProbeEvent event;
    EXPECT_TRUE(handler.OnCreate(event));
    handler.OnResized(event);
    handler.OnEnableChanged(event);
    handler.OnReservedNotification();
    handler.OnDestroy(event);
    // Checked after all five calls, OnDestroy among them, so a single forwarded event from any of
    // them would show here.
    EXPECT_TRUE(widget.received.empty());
    handler.OnAttachedToWindow(event);
    handler.OnReservedEvent(event);
    // The record was empty just before, so the two entries come from the attachment and the
    // reserved event.
    EXPECT_EQ(widget.received.size(), 2u);
}

TEST(NativeTargets, AnEventsTargetForwardsEveryNotificationAndTheCreationAnswer)
{
    struct CNoting : IWidgetEventsTarget
    {
        std::vector<std::string> calls;
        // The answer OnCreate gives, changed by the test between two calls. A target that answered
        // with a constant would fail one of them.
        bool accept = false;
        void OnResized(const ISizeEvent&) override { calls.push_back("resized"); }
        void OnMoved(const IPositionEvent&) override { calls.push_back("moved"); }
        void OnEnableChanged(const IEnableEvent&) override { calls.push_back("enable"); }
        void OnReservedNotification() override { calls.push_back("reserved"); }
        bool OnCreate(const IWindowCreateEvent&) override
        {
            calls.push_back("create");
            return accept;
        }
        void OnDestroy(const IEvent&) override { calls.push_back("destroy"); }
        void OnAttachedToWindow(const IEvent&) override { calls.push_back("attached"); }
    } next;
    // The target works through a pointer to next, which is declared first and so is destroyed
    // after it.
    CWidgetEventsTarget target(&next);
    const CProbeEvent event;
    target.OnResized(event);
    target.OnMoved(event);
    target.OnEnableChanged(event);
    target.OnReservedNotification();
    EXPECT_FALSE(target.OnCreate(event));
    next.accept = true;
    EXPECT_TRUE(target.OnCreate(event));
    target.OnDestroy(event);
    target.OnAttachedToWindow(event);
    // "create" appears twice because the refused and the accepted creation are both forwarded.
    // Comparing the whole list also fixes the order.
    EXPECT_EQ(next.calls, (std::vector<std::string>{"resized", "moved", "enable", "reserved", "create", "create",
                                                    "destroy", "attached"}));
}
