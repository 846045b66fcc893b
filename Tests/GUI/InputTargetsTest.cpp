/*
 * Checks that the mouse and keyboard targets pass calls on to a next target, and that a translated
 * mouse event shifts only the position. Fixed stub events are sent through tables of operations
 * into a forwarder, and noting targets at the far end record the name and event address of each
 * call. A test builds the expected record from the same tables, so a lost, repeated, reordered or
 * copied event shows as a difference. The stub events are shared constants whose addresses serve
 * as their identity.
 */
#include "Orvak/GUI/CDummyEvent.h"
#include "Orvak/GUI/CEvent.h"
#include "Orvak/GUI/CKeyboardTarget.h"
#include "Orvak/GUI/CMouseTarget.h"
#include "Orvak/GUI/CTranslatedMouseEvent.h"
#include "Orvak/GUI/IKeyEvent.h"
#include "Orvak/GUI/IMouseEvent.h"
#include "Support/GeometryPrinting.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace Orvak::GUI;
using Orvak::Core::C2DPoint;

namespace
{
// A mouse event with one modifier and one button held, both fixed at construction. The queries
// compare for equality, so a different modifier or button always reads as up.
class CStubMouseEvent : public IMouseEvent
{
public:
    CStubMouseEvent(C2DPoint position, int modifier, int button) : m_position(position), m_modifier(modifier), m_button(button)
    {
    }
    INativeEvent& GetNativeEvent() const override { return m_native.GetNativeEvent(); }
    C2DPoint GetPosition() const override { return m_position; }
    bool IsModifierDown(int modifier) const override { return modifier == m_modifier; }
    bool IsButtonDown(int button) const override { return button == m_button; }
    // A negative button stands for no button held.
    bool IsAnyButtonDown() const override { return m_button >= 0; }

private:
    // Each stub owns its dummy event, so the native event it hands out keeps one address for the
    // stub's lifetime; the translation test compares that address.
    Private::CDummyEvent m_native;
    C2DPoint m_position;
    int m_modifier;
    int m_button;
};

class CStubWheelEvent : public IMouseWheelEvent
{
public:
    INativeEvent& GetNativeEvent() const override { return m_native.GetNativeEvent(); }
    float GetDelta() const override { return 1.5f; }
    bool IsModifierDown(int) const override { return false; }

private:
    Private::CDummyEvent m_native;
};

class CStubKeyEvent : public IKeyEvent
{
public:
    INativeEvent& GetNativeEvent() const override { return m_native.GetNativeEvent(); }
    int GetKey() const override { return eKeyReturn; }
    int GetCharacter() const override { return '\r'; }
    bool IsModifierDown(int) const override { return false; }
    int GetRepeatCount() const override { return 1; }

private:
    Private::CDummyEvent m_native;
};

// Notes each call with the address of its event.
struct SCall
{
    std::string operation;
    // Identity, not content: a forwarder that passed on an equal copy would fail the comparison.
    // The pointer is taken through the event interface, so a stub should keep that interface as
    // its first base for the address to match that of the whole object.
    const void* event;
    bool operator==(const SCall& other) const { return operation == other.operation && event == other.event; }
};

// Lets GoogleTest print a readable name and address when two call lists differ.
std::ostream& operator<<(std::ostream& out, const SCall& call)
{
    return out << call.operation << "@" << call.event;
}

class CNotingMouseTarget : public IMouseTarget
{
public:
    std::vector<SCall> calls;
// The method name is turned into the recorded string by the # operator, so the two cannot drift
// apart. The event type is a parameter because leaving takes a plain event and the wheel has its
// own type.
#define ORVAK_NOTE_MOUSE(operation, EventType)                                                                 \
    void operation(const EventType& event) override { calls.push_back({#operation, &event}); }
    ORVAK_NOTE_MOUSE(OnLeftButtonDown, IMouseEvent)
    ORVAK_NOTE_MOUSE(OnLeftButtonUp, IMouseEvent)
    ORVAK_NOTE_MOUSE(OnLeftClick, IMouseEvent)
    ORVAK_NOTE_MOUSE(OnLeftDoubleClick, IMouseEvent)
    ORVAK_NOTE_MOUSE(OnRightButtonDown, IMouseEvent)
    ORVAK_NOTE_MOUSE(OnRightButtonUp, IMouseEvent)
    ORVAK_NOTE_MOUSE(OnRightClick, IMouseEvent)
    ORVAK_NOTE_MOUSE(OnRightDoubleClick, IMouseEvent)
    ORVAK_NOTE_MOUSE(OnMouseEnter, IMouseEvent)
    ORVAK_NOTE_MOUSE(OnMouseMove, IMouseEvent)
    ORVAK_NOTE_MOUSE(OnMouseHover, IMouseEvent)
    ORVAK_NOTE_MOUSE(OnMouseLeave, IEvent)
    ORVAK_NOTE_MOUSE(OnMouseDrag, IMouseEvent)
    ORVAK_NOTE_MOUSE(OnMouseWheel, IMouseWheelEvent)
#undef ORVAK_NOTE_MOUSE
};

class CNotingKeyboardTarget : public IKeyboardTarget
{
public:
    std::vector<SCall> calls;
    // The answer AcceptsKey gives; a test flips it to see whether a forwarder returns the next
    // target's answer or one of its own.
    bool accepts = true;
    void OnKeyDown(const IKeyEvent& event) override { calls.push_back({"OnKeyDown", &event}); }
    void OnKeyUp(const IKeyEvent& event) override { calls.push_back({"OnKeyUp", &event}); }
    void OnKeyEvent(const IKeyEvent& event) override { calls.push_back({"OnKeyEvent", &event}); }
    bool AcceptsKey(const IKeyEvent& event) override
    {
        // The question is noted like any other call, so the forwarding of AcceptsKey is checked
        // both by record and by answer.
        calls.push_back({"AcceptsKey", &event});
        return accepts;
    }
    void OnFocusGained(const IEvent& event) override { calls.push_back({"OnFocusGained", &event}); }
    void OnFocusLost(const IEvent& event) override { calls.push_back({"OnFocusLost", &event}); }
};

// Position (40, 20) is the starting point for the sums in the translation test.
const CStubMouseEvent kMouse({40, 20}, eModifierShift, eMouseButtonRight);
const CStubWheelEvent kWheel;
const CStubKeyEvent kKey;
// A plain event without position or key, passed for both focus changes and for the mouse leaving.
const Private::CDummyEvent kFocus;

// Every pointer operation, called on a target, with the event it passes.
const std::vector<std::pair<std::string, std::function<const void*(IMouseTarget&)>>>& MouseOperations()
{
    // Each entry makes the call and returns the address of the event it passed, from which the
    // caller builds the expected record. The name must match the method called, since it is
    // compared with the name the noting target records. A new pointer operation needs an entry
    // here and a line in the noting target.
    static const std::vector<std::pair<std::string, std::function<const void*(IMouseTarget&)>>> operations = {
        {"OnLeftButtonDown", [](IMouseTarget& t) { t.OnLeftButtonDown(kMouse); return static_cast<const void*>(&kMouse); }},
        {"OnLeftButtonUp", [](IMouseTarget& t) { t.OnLeftButtonUp(kMouse); return static_cast<const void*>(&kMouse); }},
        {"OnLeftClick", [](IMouseTarget& t) { t.OnLeftClick(kMouse); return static_cast<const void*>(&kMouse); }},
        {"OnLeftDoubleClick", [](IMouseTarget& t) { t.OnLeftDoubleClick(kMouse); return static_cast<const void*>(&kMouse); }},
        {"OnRightButtonDown", [](IMouseTarget& t) { t.OnRightButtonDown(kMouse); return static_cast<const void*>(&kMouse); }},
        {"OnRightButtonUp", [](IMouseTarget& t) { t.OnRightButtonUp(kMouse); return static_cast<const void*>(&kMouse); }},
        {"OnRightClick", [](IMouseTarget& t) { t.OnRightClick(kMouse); return static_cast<const void*>(&kMouse); }},
        {"OnRightDoubleClick", [](IMouseTarget& t) { t.OnRightDoubleClick(kMouse); return static_cast<const void*>(&kMouse); }},
        {"OnMouseEnter", [](IMouseTarget& t) { t.OnMouseEnter(kMouse); return static_cast<const void*>(&kMouse); }},
        {"OnMouseMove", [](IMouseTarget& t) { t.OnMouseMove(kMouse); return static_cast<const void*>(&kMouse); }},
        {"OnMouseHover", [](IMouseTarget& t) { t.OnMouseHover(kMouse); return static_cast<const void*>(&kMouse); }},
        {"OnMouseLeave", [](IMouseTarget& t) { t.OnMouseLeave(kFocus); return static_cast<const void*>(&kFocus); }},
        {"OnMouseDrag", [](IMouseTarget& t) { t.OnMouseDrag(kMouse); return static_cast<const void*>(&kMouse); }},
        {"OnMouseWheel", [](IMouseTarget& t) { t.OnMouseWheel(kWheel); return static_cast<const void*>(&kWheel); }},
    };
    return operations;
}

const std::vector<std::pair<std::string, std::function<const void*(IKeyboardTarget&)>>>& KeyboardOperations()
{
    // Works like the mouse table. The AcceptsKey entry drops the answer, as the table only yields
    // event addresses; the tests check the answer separately.
    static const std::vector<std::pair<std::string, std::function<const void*(IKeyboardTarget&)>>> operations = {
        {"OnKeyDown", [](IKeyboardTarget& t) { t.OnKeyDown(kKey); return static_cast<const void*>(&kKey); }},
        {"OnKeyUp", [](IKeyboardTarget& t) { t.OnKeyUp(kKey); return static_cast<const void*>(&kKey); }},
        {"OnKeyEvent", [](IKeyboardTarget& t) { t.OnKeyEvent(kKey); return static_cast<const void*>(&kKey); }},
        {"AcceptsKey", [](IKeyboardTarget& t) { (void)t.AcceptsKey(kKey); return static_cast<const void*>(&kKey); }},
        {"OnFocusGained", [](IKeyboardTarget& t) { t.OnFocusGained(kFocus); return static_cast<const void*>(&kFocus); }},
        {"OnFocusLost", [](IKeyboardTarget& t) { t.OnFocusLost(kFocus); return static_cast<const void*>(&kFocus); }},
    };
    return operations;
}
} // namespace

TEST(InputTargets, ForwardersHandEveryCallToTheNextTargetUnchanged)
{
    CNotingMouseTarget nextMouse;
    CMouseTarget mouse(&nextMouse);
    std::vector<SCall> expectedMouse;
    // Calling the entry drives the forwarder, and its result completes the expected record in the
    // same step.
    for (const auto& [name, call] : MouseOperations())
        expectedMouse.push_back({name, call(mouse)});
    // Comparing whole lists also catches calls that arrive twice, in another order or under
    // another operation's name.
    EXPECT_EQ(nextMouse.calls, expectedMouse);

    CNotingKeyboardTarget nextKeyboard;
    CKeyboardTarget keyboard(&nextKeyboard);
    std::vector<SCall> expectedKeyboard;
    for (const auto& [name, call] : KeyboardOperations())
        expectedKeyboard.push_back({name, call(keyboard)});
    EXPECT_EQ(nextKeyboard.calls, expectedKeyboard);

    // Both values are tried because a forwarder with a constant answer would pass with one of
    // them.
    for (bool accepts : {true, false})
    {
        nextKeyboard.accepts = accepts;
        EXPECT_EQ(keyboard.AcceptsKey(kKey), accepts);
    }
}

TEST(InputTargets, ForwardersWithoutANextTargetIgnoreEverythingAndAcceptNoKey)
{
    // The two targets reach the same state by different ways: one by its default argument or
    // constructor, the other by an explicit null.
    CMouseTarget mouse;
    CKeyboardTarget keyboard(nullptr);
    // These loops expect nothing by themselves; the check is that every operation returns without
    // touching a missing target.
    for (const auto& [name, call] : MouseOperations())
        call(mouse);
    for (const auto& [name, call] : KeyboardOperations())
        call(keyboard);
    EXPECT_FALSE(keyboard.AcceptsKey(kKey));
}

TEST(InputTargets, ADerivedTargetHandlesItsOwnCallsAndForwardsTheRest)
{
    class CClickCounter : public CMouseTarget
    {
    public:
        using CMouseTarget::CMouseTarget;
        // Does not call the base method, so the click ends here and must not appear in the next
        // target's list.
        void OnLeftClick(const IMouseEvent&) override { ++clicks; }
        int clicks = 0;
    };
    CNotingMouseTarget next;
    CClickCounter counter(&next);
    counter.OnLeftClick(kMouse);
    counter.OnLeftButtonUp(kMouse);
    EXPECT_EQ(counter.clicks, 1);
    // Only the button release, which the counter does not override, has travelled on.
    EXPECT_EQ(next.calls, (std::vector<SCall>{{"OnLeftButtonUp", &kMouse}}));
}

TEST(InputTargets, ATranslatedEventMovesOnlyThePosition)
{
    Private::CTranslatedMouseEvent translated(kMouse);
    EXPECT_EQ(translated.GetPosition(), C2DPoint(40, 20)) << "no offset at first";
    // The offset is added to the wrapped position: 40 - 30 = 10 and 20 - 12 = 8.
    translated.SetOffset({-30, -12});
    EXPECT_EQ(translated.GetPosition(), C2DPoint(10, 8));
    // The range starts below zero so that a value naming no button or modifier is compared as
    // well. The expected answers come from the wrapped event itself.
    for (int i = -1; i < 4; ++i)
    {
        EXPECT_EQ(translated.IsModifierDown(i), kMouse.IsModifierDown(i)) << i;
        EXPECT_EQ(translated.IsButtonDown(i), kMouse.IsButtonDown(i)) << i;
    }
    EXPECT_TRUE(translated.IsAnyButtonDown());
    EXPECT_EQ(&translated.GetNativeEvent(), &kMouse.GetNativeEvent());

    // Translations nest, as they do down a tree of light widgets; extremes saturate.
    Private::CTranslatedMouseEvent twice(static_cast<const IMouseEvent&>(translated));
    // Here the offset applies to the already translated (10, 8), giving (0, 0). The cast to the
    // interface above selects wrapping; without it the argument would match the copy constructor
    // instead.
    twice.SetOffset({-10, -8});
    EXPECT_EQ(twice.GetPosition(), C2DPoint(0, 0));
    // A new offset replaces the old one. From (10, 8), x would pass the largest int and stays at
    // 2147483647, while y is 8 - 2147483648 = -2147483640 and fits; had the offsets added up, y
    // would be -2147483648. The lowest int is written as a subtraction because 2147483648 alone
    // does not fit an int.
    twice.SetOffset({2147483647, -2147483647 - 1});
    EXPECT_EQ(twice.GetPosition(), C2DPoint(2147483647, -2147483640));

    // A plain event can be made from a translated one, as for a leave, and still leads to the
    // native event of the innermost mouse event.
    const Private::CEvent leave(translated.GetNativeEvent());
    EXPECT_EQ(&leave.GetNativeEvent(), &kMouse.GetNativeEvent());
}
