/*
 * Exercises the event classes that wrap native messages and the events built on top of them. A
 * native event holds the receiver, the selector and the message's argument; key, mouse and wheel
 * events read their answers from it, and CallSuperclass sends the message on to the implementation
 * in a given class. A recorder class stands in for that implementation and writes what it receives
 * to a shared list, which the fixture clears before each test. Other events have no native message
 * behind them and must answer with empty values.
 */
#include "NativeTestSupport.h"

#include "Orvak/GUI/CEvent.h"
#include "Orvak/GUI/Mac/COSXKeyEvent.h"
#include "Orvak/GUI/Mac/COSXMouseEvent.h"
#include "Orvak/GUI/Mac/COSXNativeEvent.h"
#include "Orvak/GUI/Mac/COSXSizeEvent.h"
#include "Orvak/GUI/Mac/OSXGUIUtils.h"
#include "Platform/AppKit/Constants.h"
#include "Platform/AppKit/Event.h"
#include "Platform/AppKit/Key.h"
#include "Platform/Runtime/MessageSend.h"
#include "Support/GeometryPrinting.h"
#include "Support/RuntimeClasses.h"

#include <string>
#include <vector>

using namespace Orvak::GUI;
using namespace Orvak::GUI::Private;
using Orvak::Core::C2DPoint;
namespace Runtime = Platform::Runtime;
namespace AppKit = Platform::AppKit;

namespace
{
std::string Utf8(char32_t character)
{
    return AppKit::EncodeUTF8(character);
}

// What the superclass of a native class saw of the messages sent on to it.
std::vector<std::string>& Received()
{
    // A function-local static, because the recorder's methods are plain functions with no test
    // object to write to. It lasts from test to test.
    static std::vector<std::string> received;
    return received;
}

// A view class standing for the platform's implementation that CallSuperclass reaches.
NativeClass* RecorderClass()
{
    // Built on the first call and kept, so later calls return the same class and its methods are
    // added only once.
    static NativeClass* const cls = [] {
        NativeClass* recorder = OrvakTest::BuildClass("Recorder", Runtime::LookupClass("NSView"));
        // Runtime::AddMethod takes the type string as written, so it has to agree by hand with the
        // function's signature.
        Runtime::AddMethod(
            recorder, NativeSelector::Register("mouseDown:"),
            +[](NativeObject*, NativeSelector, NativeObject* event) {
                Received().push_back(AsNSEvent(event) != nullptr ? "mouseDown: event" : "mouseDown: other");
            },
            "v@:@");
        Runtime::AddMethod(
            recorder, NativeSelector::Register("setEnabled:"),
            +[](NativeObject*, NativeSelector, bool flag) { Received().push_back(flag ? "setEnabled: 1" : "setEnabled: 0"); },
            "v@:B");
        // Takes its flag as signed char where setEnabled: takes bool. One event class is later
        // sent to both, so both argument types are covered.
        Runtime::AddMethod(
            recorder, NativeSelector::Register("setShouldMove:"),
            +[](NativeObject*, NativeSelector, signed char flag) {
                Received().push_back("setShouldMove: " + std::to_string(flag));
            },
            "v@:c");
        Runtime::AddMethod(
            recorder, NativeSelector::Register("drawRect:"),
            +[](NativeObject*, NativeSelector, NSRect rect) {
                // Only the width is logged, cut to an integer: a rectangle 12 wide gives
                // "drawRect: 12".
                Received().push_back("drawRect: " + std::to_string(static_cast<int>(rect.size.width)));
            },
            "v@:{_NSRect={_NSPoint=ff}{_NSSize=ff}}");
        Runtime::AddMethod(
            recorder, NativeSelector::Register("frameChanged:"),
            +[](NativeObject*, NativeSelector, NativeObject* note) {
                Received().push_back(note != nullptr ? "frameChanged: note" : "frameChanged: nil");
            },
            "v@:@");
        Runtime::AddMethod(
            recorder, NativeSelector::Register("tick"), +[](NativeObject*, NativeSelector) { Received().push_back("tick"); },
            "v@:");
        return recorder;
    }();
    return cls;
}

class NativeEventsTest : public OrvakTest::CNativeTest
{
protected:
    void SetUp() override
    {
        CNativeTest::SetUp();
        // The list is shared by the whole process, so without this a test would also see messages
        // recorded by an earlier one.
        Received().clear();
    }

    // Uses the same text for the typed characters and for those without modifiers; a test that
    // needs them to differ calls MakeKeyEvent directly.
    NativeObject* KeyEvent(unsigned type, const std::string& characters, unsigned modifiers = 0)
    {
        return Keep(OrvakTest::MakeKeyEvent(type, characters, characters, modifiers));
    }
};
} // namespace

TEST_F(NativeEventsTest, KeyCodesComeFromTheOneCharacterIgnoringModifiers)
{
    struct SCase
    {
        std::string characters;
        int key;
    };
    // 15 is the answer when no key matches, as for empty text or two characters. Several cases sit
    // on the edges of ranges: 0xF735 gives 6 but 0xF736 gives 15, and 0 is given from 0xF73C to
    // 0xF73E, with 15 on either side at 0xF73B and 0xF73F. 0xF747 is still 15 and 0xF748 is 0
    // again.
    const SCase cases[] = {
        {"", 15},
        {"ab", 15},
        {"a", 0},
        {"\r", 1},
        {" ", 2},
        {"\x1b", 4},
        {Utf8(0xF700), 7},
        {Utf8(0xF701), 8},
        {Utf8(0xF702), 9},
        {Utf8(0xF703), 10},
        {Utf8(0xF72C), 11},
        {Utf8(0xF72D), 12},
        {Utf8(0xF735), 6},
        {Utf8(0xF736), 15},
        {Utf8(0xF73B), 15},
        {Utf8(0xF73C), 0},
        {Utf8(0xF73E), 0},
        {Utf8(0xF73F), 15},
        {Utf8(0xF747), 15},
        {Utf8(0xF748), 0},
        {Utf8(0x1F600), 15},  // two 16-bit units
    };
    // Key-down and key-up events must map alike, so the whole table runs for both.
    for (unsigned type : {unsigned{AppKit::NSKeyDown}, unsigned{AppKit::NSKeyUp}})
    {
        for (const SCase& c : cases)
        {
            SCOPED_TRACE(testing::Message() << "type " << type << " '" << c.characters << "'");
            COSXNativeNSEvent native(nullptr, NativeSelector::Register("keyDown:"), KeyEvent(type, c.characters));
            const COSXKeyEvent event(native);
            EXPECT_EQ(event.GetKey(), c.key);
            EXPECT_EQ(event.GetRepeatCount(), 1);
        }
    }

    // The key comes from the characters without modifiers; the typed character from the others.
    COSXNativeNSEvent shifted(nullptr, {}, Keep(OrvakTest::MakeKeyEvent(AppKit::NSKeyDown, "A", "\r")));
    // The carriage return decides the key, giving 1 as in the table, although the typed character
    // is "A".
    EXPECT_EQ(COSXKeyEvent(shifted).GetKey(), 1);
    EXPECT_EQ(COSXKeyEvent(shifted).GetCharacter(), 'A');
}

TEST_F(NativeEventsTest, ModifierChangesGiveAltBeforeShiftAndNothingElse)
{
    struct SCase
    {
        unsigned flags;
        int key;
    };
    // With both flags set the answer is 6, the same as for the alternate flag alone, so shift
    // counts only when alternate is absent. Control, command and no flag at all give 15.
    const SCase cases[] = {
        {AppKit::NSAlternateKeyMask | AppKit::NSShiftKeyMask, 6},
        {AppKit::NSAlternateKeyMask, 6},
        {AppKit::NSShiftKeyMask, 5},
        {AppKit::NSControlKeyMask, 15},
        {AppKit::NSCommandKeyMask, 15},
        {0, 15},
    };
    for (const SCase& c : cases)
    {
        COSXNativeNSEvent native(nullptr, {}, KeyEvent(AppKit::NSFlagsChanged, "", c.flags));
        EXPECT_EQ(COSXKeyEvent(native).GetKey(), c.key) << std::hex << c.flags;
    }

    // Events of other kinds have no key.
    for (unsigned type : {unsigned{AppKit::NSLeftMouseDown}, unsigned{AppKit::NSScrollWheel}, 9u, 13u})
    {
        COSXNativeNSEvent native(nullptr, {}, Keep(OrvakTest::MakeMouseEvent(type, NSMakePoint(0, 0))));
        EXPECT_EQ(COSXKeyEvent(native).GetKey(), 15) << type;
    }
    // With no event object at all, the key falls back to 15 and the character to -1 instead of
    // failing.
    COSXNativeNSEvent none(nullptr, {}, nullptr);
    EXPECT_EQ(COSXKeyEvent(none).GetKey(), 15);
    EXPECT_EQ(COSXKeyEvent(none).GetCharacter(), -1);
}

TEST_F(NativeEventsTest, TypedCharactersAreSingleSixteenBitUnits)
{
    struct SCase
    {
        std::string characters;
        int character;
    };
    // -1 means there is no single character. The bytes C3 A9 are two in UTF-8 but one 16-bit unit,
    // 0xE9, so they count; 0x1F600 needs two units, so it does not.
    const SCase cases[] = {{"a", 'a'}, {"ab", -1}, {"", -1}, {"\xC3\xA9", 0xE9}, {Utf8(0xF700), 0xF700},
                           {Utf8(0x1F600), -1}};
    for (const SCase& c : cases)
    {
        COSXNativeNSEvent native(nullptr, {}, KeyEvent(AppKit::NSKeyDown, c.characters));
        EXPECT_EQ(COSXKeyEvent(native).GetCharacter(), c.character) << c.characters;
    }
}

TEST_F(NativeEventsTest, ModifiersAreOptionShiftAndControlButNeverCommand)
{
    // Includes the command and alpha-shift flags, which must not turn on any of the modifiers
    // asked about.
    const unsigned all = AppKit::NSAlternateKeyMask | AppKit::NSShiftKeyMask | AppKit::NSControlKeyMask |
                         AppKit::NSCommandKeyMask | AppKit::NSAlphaShiftKeyMask;
    struct SCase
    {
        unsigned flags;
        // Columns follow the modifiers array below: 0 is alternate, 1 shift, 2 control, while 3
        // and -1 are out of range and must be false.
        bool down[5];  // modifiers 0 to 3, and -1
    };
    const SCase cases[] = {
        {all, {true, true, true, false, false}},
        {AppKit::NSAlternateKeyMask, {true, false, false, false, false}},
        {AppKit::NSShiftKeyMask, {false, true, false, false, false}},
        {AppKit::NSControlKeyMask, {false, false, true, false, false}},
        {AppKit::NSCommandKeyMask, {false, false, false, false, false}},
    };
    const int modifiers[] = {0, 1, 2, 3, -1};
    for (const SCase& c : cases)
    {
        COSXNativeNSEvent key(nullptr, {}, KeyEvent(AppKit::NSKeyDown, "a", c.flags));
        COSXNativeNSEvent mouse(nullptr, {}, Keep(OrvakTest::MakeMouseEvent(AppKit::NSLeftMouseDown, {}, c.flags)));
        const COSXKeyEvent keyEvent(key);
        // The 6 is the key this event reports. It must not leak into the modifier answers, which
        // come from the native event's flags.
        const COSXModifierKeyEvent modifierEvent(key, 6);
        const COSXMouseEvent mouseEvent(mouse, false, false, false);
        const COSXMouseWheelEvent wheelEvent(mouse);
        for (std::size_t m = 0; m < std::size(modifiers); ++m)
        {
            SCOPED_TRACE(testing::Message() << std::hex << c.flags << " modifier " << modifiers[m]);
            EXPECT_EQ(keyEvent.IsModifierDown(modifiers[m]), c.down[m]);
            EXPECT_EQ(modifierEvent.IsModifierDown(modifiers[m]), c.down[m]);
            EXPECT_EQ(mouseEvent.IsModifierDown(modifiers[m]), c.down[m]);
            EXPECT_EQ(wheelEvent.IsModifierDown(modifiers[m]), c.down[m]);
        }
    }
}

TEST_F(NativeEventsTest, AModifierKeyEventHasNoNativeMessageOfItsOwn)
{
    COSXNativeNSEvent native(nullptr, NativeSelector::Register("flagsChanged:"),
                             KeyEvent(AppKit::NSFlagsChanged, "", AppKit::NSShiftKeyMask));
    // The key is the number passed in, and the modifiers still come from the native event, but
    // GetNativeEvent returns a different, empty object. Its selector is null, so there is no
    // message that could be sent on a second time.
    const COSXModifierKeyEvent event(native, 5);
    EXPECT_EQ(event.GetKey(), 5);
    EXPECT_EQ(event.GetCharacter(), -1);
    EXPECT_EQ(event.GetRepeatCount(), 1);
    EXPECT_TRUE(event.IsModifierDown(1));
    EXPECT_NE(&event.GetNativeEvent(), static_cast<INativeEvent*>(&native));
    EXPECT_EQ(event.GetNativeEvent().GetSelector(), NativeSelector());
    EXPECT_EQ(event.GetNativeEvent().GetNSEvent(), nullptr);
}

TEST_F(NativeEventsTest, AMouseEventWithoutAnEventObjectAnswersNothing)
{
    NativeObject* view = Keep(OrvakTest::MakeNativeView(NSMakeRect(0, 0, 100, 100)));
    // Passes the view itself as the argument, to show that an object of another kind is treated
    // like a missing event.
    COSXNativeNSEvent native(view, NativeSelector::Register("mouseDown:"), view);
    EXPECT_EQ(native.GetNSEvent(), nullptr) << "a view is not an event";
    // All three button flags are set, yet every button reads as up: without an event object the
    // flags are not consulted.
    const COSXMouseEvent event(native, true, true, true);
    EXPECT_EQ(event.GetPosition(), C2DPoint(0, 0));
    for (int i = -1; i < 4; ++i)
    {
        EXPECT_FALSE(event.IsButtonDown(i)) << i;
        EXPECT_FALSE(event.IsModifierDown(i)) << i;
    }
    EXPECT_FALSE(event.IsAnyButtonDown());
    EXPECT_EQ(COSXMouseWheelEvent(native).GetDelta(), 0.0f);
}

TEST_F(NativeEventsTest, MousePositionsAreInTheReceivingViewFromItsTopLeft)
{
    NativeObject* window = Keep(OrvakTest::MakeNativeWindow(NSMakeRect(100, 100, 200, 100), 0));
    NativeObject* content = OrvakTest::ContentViewOf(window);
    // The last argument makes the view flipped, with y running downwards, so the same position
    // must come out of either kind of view.
    NativeObject* flipped = OrvakTest::AddNativeSubview(content, OrvakTest::MakeNativeView(NSMakeRect(20, 30, 50, 40), true));
    NativeObject* plain = OrvakTest::AddNativeSubview(content, OrvakTest::MakeNativeView(NSMakeRect(100, 0, 50, 50)));

    struct SCase
    {
        const char* what;
        NativeObject* receiver;
        NSPoint location;
        C2DPoint position;
    };
    // In the unflipped views the row is height - 1 - y, with y measured from the view's bottom. In
    // the 100-high content y = 99 gives row 0 and y = 0 gives row 99; in the plain view, 50 high,
    // y = 60 gives -11, as positions outside are not clamped. The cut comes after the subtraction:
    // 99 - 98.5 = 0.5 becomes 0, whereas cutting first would give 1. A receiver that is no view
    // gets the raw location, cut to (10, 98).
    const SCase cases[] = {
        {"top row of the content", content, {10, 99}, {10, 0}},
        {"bottom row of the content", content, {10, 0}, {10, 99}},
        // Base row 60 is content row 39; the flipped view's top is content row 30.
        {"inside a flipped view", flipped, {25, 60}, {5, 9}},
        {"top of a plain view", plain, {100, 49}, {0, 0}},
        {"outside the view", plain, {90, 60}, {-10, -11}},
        {"fractions are cut", content, {10.7f, 98.5f}, {10, 0}},
        {"the receiver is no view", window, {10.7f, 98.5f}, {10, 98}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        COSXNativeNSEvent native(c.receiver, NativeSelector::Register("mouseDown:"),
                                 Keep(OrvakTest::MakeMouseEvent(AppKit::NSLeftMouseDown, c.location)));
        EXPECT_EQ(COSXMouseEvent(native, false, true, false).GetPosition(), c.position);
    }
}

TEST_F(NativeEventsTest, ButtonsAreTheWidgetsOwnRecord)
{
    // The native event is a right-button press, yet the first case expects no button down: its
    // type must have no influence on the answers.
    COSXNativeNSEvent native(nullptr, {}, Keep(OrvakTest::MakeMouseEvent(AppKit::NSRightMouseDown, {})));
    struct SCase
    {
        bool right, left, other;
    };
    // The flags go in as right, left, other, but the button numbers are 0 for left, 1 for right
    // and 2 for other. The cases with a single flag set would catch a swap.
    const SCase cases[] = {{false, false, false}, {true, false, false}, {false, true, false}, {false, false, true},
                           {true, true, true}};
    for (const SCase& c : cases)
    {
        const COSXMouseEvent event(native, c.right, c.left, c.other);
        EXPECT_EQ(event.IsButtonDown(0), c.left);
        EXPECT_EQ(event.IsButtonDown(1), c.right);
        EXPECT_EQ(event.IsButtonDown(2), c.other);
        EXPECT_FALSE(event.IsButtonDown(3));
        EXPECT_FALSE(event.IsButtonDown(-1));
        EXPECT_EQ(event.IsAnyButtonDown(), c.left || c.right || c.other);
    }
}

TEST_F(NativeEventsTest, TheWheelReportsTheFractionalDelta)
{
    AppKit::SEventRecord record;
    record.type = AppKit::NSScrollWheel;
    // Negative and fractional, so losing the sign or rounding to whole steps would show; -2.75 is
    // exact as a float.
    record.deltaY = -2.75f;
    COSXNativeNSEvent native(nullptr, NativeSelector::Register("scrollWheel:"), Keep(AppKit::MakeEvent(record)));
    const COSXMouseWheelEvent event(native);
    EXPECT_EQ(event.GetDelta(), -2.75f);
    EXPECT_EQ(&event.GetNativeEvent(), static_cast<INativeEvent*>(&native));
}

TEST_F(NativeEventsTest, CallSuperclassRunsThePlatformsMessageWithTheEventsArgument)
{
    // The raw instance has to go through initWithFrame: before it can be used as a view, and it is
    // that call's result that is kept.
    NativeObject* view = Keep(Runtime::Send<NativeObject*>(Runtime::CreateInstance(RecorderClass()),
                                                           NativeSelector::Register("initWithFrame:"),
                                                           NSMakeRect(0, 0, 30, 30)));
    NativeObject* down = Keep(OrvakTest::MakeMouseEvent(AppKit::NSLeftMouseDown, {}));

    COSXNativeNSEvent withEvent(view, NativeSelector::Register("mouseDown:"), down);
    withEvent.CallSuperclass(RecorderClass());
    // Leaves no trace in the expected list: seven events are sent on but only six messages arrive,
    // because a mouse message without its event is not passed to the superclass.
    COSXNativeNSEvent withoutEvent(view, NativeSelector::Register("mouseDown:"), nullptr);
    withoutEvent.CallSuperclass(RecorderClass());
    COSXNativeBoolEvent enable(view, NativeSelector::Register("setEnabled:"), true);
    enable.CallSuperclass(RecorderClass());
    COSXNativeBoolEvent shouldMove(view, NativeSelector::Register("setShouldMove:"), true);
    shouldMove.CallSuperclass(RecorderClass());
    COSXNativeDrawEvent draw(view, NativeSelector::Register("drawRect:"), NSMakeRect(1, 2, 12, 4));
    draw.CallSuperclass(RecorderClass());
    // The argument is a real event object on purpose. The method receives it, yet GetNSEvent must
    // still be null, since a notification's argument is not offered as an event.
    COSXNativeNotificationEvent note(view, NativeSelector::Register("frameChanged:"), down);
    note.CallSuperclass(RecorderClass());
    COSXNativeEvent tick(view, NativeSelector::Register("tick"));
    tick.CallSuperclass(RecorderClass());

    const std::vector<std::string> expected = {"mouseDown: event", "setEnabled: 1",  "setShouldMove: 1",
                                               "drawRect: 12",     "frameChanged: note", "tick"};
    EXPECT_EQ(Received(), expected);

    // The geometry is an untyped pointer into the event itself, so it is good only while the event
    // lives, and the caller must know which record to cast it to: a rectangle here, a point for a
    // hit test, null for a plain event.
    EXPECT_EQ(draw.GetGeometry(), &draw.GetRect());
    EXPECT_EQ(static_cast<const NSRect*>(draw.GetGeometry())->size.width, 12.0f);
    EXPECT_EQ(tick.GetGeometry(), nullptr);
    EXPECT_EQ(withEvent.GetNSEvent(), down);
    EXPECT_EQ(note.GetNSEvent(), nullptr);
    EXPECT_EQ(withEvent.GetReceiver(), view);
    EXPECT_EQ(&withEvent.GetNativeEvent(), static_cast<INativeEvent*>(&withEvent));
}

TEST_F(NativeEventsTest, CallSuperclassWithoutAnImplementationLeavesTheResults)
{
    NativeObject* flipped = Keep(OrvakTest::MakeNativeView(NSMakeRect(0, 0, 30, 30), true));
    NativeClass* flippedClass = Runtime::GetObjectClass(flipped);
    const NativeSelector isFlipped = NativeSelector::Register("isFlipped");
    const NativeSelector hitTest = NativeSelector::Register("hitTest:");

    struct SCase
    {
        const char* what;
        const NativeClass* cls;
        NativeSelector selector;
    };
    // Three ways for the lookup to find nothing. The receiver itself would answer YES to
    // isFlipped, so a result of NO shows that its own class is not used as a fallback.
    const SCase nothing[] = {
        {"no class", nullptr, isFlipped},
        {"a class without the method", Runtime::RootClass(), isFlipped},
        {"no selector", flippedClass, NativeSelector()},
    };
    for (const SCase& c : nothing)
    {
        SCOPED_TRACE(c.what);
        COSXNativeBoolReturnEvent flag(flipped, c.selector);
        flag.CallSuperclass(c.cls);
        EXPECT_EQ(flag.GetResult(), NO);
        // Gives the hit test a selector that fits its argument, but passes the empty selector
        // through unchanged so that the last case still tests it.
        COSXNativeHitTestEvent hit(flipped, c.selector == isFlipped ? hitTest : c.selector, NSMakePoint(5, 5));
        hit.CallSuperclass(c.cls);
        EXPECT_EQ(hit.GetResult(), nullptr);
        // A plain event has no result to compare; it is enough that the call returns.
        COSXNativeEvent plain(flipped, c.selector);
        plain.CallSuperclass(c.cls);
    }

    COSXNativeBoolReturnEvent flag(flipped, isFlipped);
    flag.CallSuperclass(flippedClass);
    EXPECT_EQ(flag.GetResult(), YES);
    // The same event object is sent again, to the unflipped base class. The answer changes from
    // YES to NO, so the class passed in picks the implementation and each call replaces the
    // previous result.
    flag.CallSuperclass(Runtime::LookupClass("NSView"));
    EXPECT_EQ(flag.GetResult(), NO);

    // (5, 6) lies inside the 30 by 30 view, which has no subviews, so the platform's hit test
    // returns the view itself.
    COSXNativeHitTestEvent hit(flipped, hitTest, NSMakePoint(5, 6));
    EXPECT_EQ(hit.GetGeometry(), &hit.GetPoint());
    hit.CallSuperclass(Runtime::LookupClass("NSView"));
    EXPECT_EQ(hit.GetResult(), flipped);
}

TEST_F(NativeEventsTest, EventsWithoutANativeMessageDoNothingOnThePlatformSide)
{
    // These three are made from plain values, with no native event to refer to, so GetNativeEvent
    // has to supply an empty one.
    const COSXSizeEvent size({30, 40});
    const COSXPositionEvent position({-3, 7});
    const COSXOpenEvent open({1, 2, 3, 4});
    EXPECT_EQ(size.GetSize(), Orvak::Core::C2DSize(30, 40));
    EXPECT_EQ(position.GetPosition(), C2DPoint(-3, 7));
    EXPECT_EQ(open.GetRect(), Orvak::Core::C2DRectangle(1, 2, 3, 4));

    const Orvak::GUI::IEvent* events[] = {&size, &position, &open};
    for (const Orvak::GUI::IEvent* event : events)
    {
        INativeEvent& native = event->GetNativeEvent();
        // With neither receiver nor selector this must do nothing, even though the class given is
        // a real one.
        native.CallSuperclass(Runtime::LookupClass("NSView"));
        EXPECT_EQ(native.GetReceiver(), nullptr);
        EXPECT_FALSE(native.GetSelector());
        EXPECT_EQ(native.GetNSEvent(), nullptr);
        EXPECT_EQ(native.GetGeometry(), nullptr);
    }

    NativeObject* view = Keep(OrvakTest::MakeNativeView(NSMakeRect(0, 0, 1, 1)));
    COSXNativeBoolEvent off(view, NativeSelector::Register("setEnabled:"), false);
    COSXNativeBoolEvent on(view, NativeSelector::Register("setEnabled:"), true);
    EXPECT_FALSE(COSXEnableEvent(off).IsEnabled());
    EXPECT_TRUE(COSXEnableEvent(on).IsEnabled());
    // The event is a temporary, but the reference it returns is to the native event it was made
    // from, which lives until the end of the test.
    EXPECT_EQ(&COSXEnableEvent(on).GetNativeEvent(), static_cast<INativeEvent*>(&on));
    EXPECT_EQ(&CEvent(on).GetNativeEvent(), static_cast<INativeEvent*>(&on));
}
