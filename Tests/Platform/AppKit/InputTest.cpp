/*
 * Checks three parts of input handling against fixed values: the click count a press gets from the
 * presses before it, the characters a key holds for a name or code point, and the answers an event
 * object gives to messages. The first two call C++ types directly. The event test loads the
 * application support first, fills a record, has MakeEvent turn it into an object and reads the
 * values back by selector.
 */
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/ClickCounter.h"
#include "Platform/AppKit/Constants.h"
#include "Platform/AppKit/Event.h"
#include "Platform/AppKit/Key.h"
#include "Platform/Foundation/String.h"
#include "Platform/Runtime/MessageSend.h"
#include "Platform/Runtime/Runtime.h"
#include "Support/RuntimeClasses.h"

#include <gtest/gtest.h>

using namespace Platform::AppKit;
using namespace Platform::Runtime;
namespace Foundation = Platform::Foundation;

namespace
{
// Scales milliseconds to the unit Press is given here, so 1200 ms goes in as 1,200,000,000.
constexpr uint64_t kInputMs = 1000000;
} // namespace

TEST(ClickCounter, CountsPressesCloseInTimePlaceAndButton)
{
    struct SPress
    {
        int button;
        SPixelPoint where;
        uint64_t ms;
        int expected;
    };
    struct SCase
    {
        const char* what;
        SPress first;
        SPress second;
    };
    const SCase cases[] = {
        {"one spot, 200 ms apart", {0, {10, 10}, 1000, 1}, {0, {10, 10}, 1200, 2}},
        {"one spot, 600 ms apart", {0, {10, 10}, 1000, 1}, {0, {10, 10}, 1600, 1}},
        {"4 px apart", {0, {10, 10}, 1000, 1}, {0, {14, 6}, 1100, 2}},
        {"10 px apart", {0, {10, 10}, 1000, 1}, {0, {20, 10}, 1100, 1}},
        {"another button", {0, {10, 10}, 1000, 1}, {1, {10, 10}, 1100, 1}},
    };
    for (const SCase& c : cases)
    {
        // A new counter per case, so that no run of clicks carries over from the case before.
        CClickCounter counter;
        EXPECT_EQ(counter.Press(c.first.button, c.first.where, c.first.ms * kInputMs), c.first.expected) << c.what;
        EXPECT_EQ(counter.Press(c.second.button, c.second.where, c.second.ms * kInputMs), c.second.expected) << c.what;
    }

    // A triple click, then the run ends.
    CClickCounter counter;
    EXPECT_EQ(counter.Press(0, {}, 0), 1);
    EXPECT_EQ(counter.Press(0, {}, 300 * kInputMs), 2);
    // This press comes 600 ms after the first, a gap that ends a run in the table above, yet it
    // counts 3: the limit runs from the previous press, 300 ms back.
    EXPECT_EQ(counter.Press(0, {}, 600 * kInputMs), 3);
    EXPECT_EQ(counter.Press(0, {}, 1200 * kInputMs), 1);
}

TEST(Keys, NamedKeysCarryTheirCharacters)
{
    struct SCase
    {
        const char* name;
        const char* utf8;
    };
    const SCase cases[] = {
        {"Return", "\r"},       {"Escape", "\x1B"},     {"Tab", "\t"},          {"Backtab", "\x19"},
        {"Backspace", "\x7F"},  {"Space", " "},         {"F1", "\xEF\x9C\x84"}, {"F12", "\xEF\x9C\x8F"},
        {"PageUp", "\xEF\x9C\xAC"}, {"PageDown", "\xEF\x9C\xAD"}, {"Up", "\xEF\x9C\x80"}, {"Menu", "\xEF\x9C\xB5"},
        {"Delete", "\xEF\x9C\xA8"},
    };
    for (const SCase& c : cases)
    {
        const SKey key = SKey::Named(c.name);
        EXPECT_EQ(key.characters, c.utf8) << c.name;
        EXPECT_EQ(key.charactersIgnoringModifiers, c.utf8) << c.name;
    }

    // Has to exist before the bad names below are looked up, as their messages are counted through
    // it.
    const OrvakTest::CMisuseRecorder misuse;
    for (const char* unknown : {"F0", "F36", "F1x", "Hyper", ""})
        EXPECT_TRUE(SKey::Named(unknown).IsEmpty()) << unknown;
    EXPECT_TRUE(SKey::Named(nullptr).IsEmpty());
    // Five unknown names and the null one give one message each.
    EXPECT_EQ(misuse.Messages().size(), 6u);
    EXPECT_EQ(SKey::Character(U'\u00E9').characters, "\xC3\xA9");
    // 0xD800 is a surrogate, which UTF-8 cannot encode, so the key comes back empty.
    EXPECT_TRUE(SKey::Character(0xD800).IsEmpty());
}

TEST(Events, AnswerTheirRecord)
{
    ASSERT_TRUE(ApplicationLoad());
    SEventRecord record;
    record.type = NSKeyDown;
    record.modifierFlags = NSShiftKeyMask;
    record.locationInWindow = NSMakePoint(3.0f, 99.0f);
    record.clickCount = 0;
    record.deltaY = -1.5f;
    record.characters = "A";
    record.charactersIgnoringModifiers = "a";
    record.timestamp = 12.25;
    Object* owner = CreateInstance(LookupClass("NSWindow"));
    record.window = owner;
    Object* event = MakeEvent(record);
    // Gives up the test's own reference while the event lives on; owner is used below only as a
    // pointer to compare with.
    Release(owner);

    EXPECT_EQ(Send<unsigned>(event, Selector::Register("type")), NSKeyDown);
    // The raw bit value is spelled out, so a wrong NSShiftKeyMask would fail here too.
    EXPECT_EQ(Send<unsigned>(event, Selector::Register("modifierFlags")), 0x20000u);
    const NSPoint at = Send<NSPoint>(event, Selector::Register("locationInWindow"));
    EXPECT_EQ(at.x, 3.0f);
    EXPECT_EQ(at.y, 99.0f);
    EXPECT_EQ(Send<float>(event, Selector::Register("deltaY")), -1.5f);
    EXPECT_EQ(Send<double>(event, Selector::Register("timestamp")), 12.25);
    EXPECT_TRUE(Foundation::StringEquals(Send<Object*>(event, Selector::Register("characters")), "A"));
    EXPECT_TRUE(Foundation::StringEquals(Send<Object*>(event, Selector::Register("charactersIgnoringModifiers")), "a"));
    EXPECT_EQ(Send<Object*>(event, Selector::Register("window")), owner) << "the event keeps its window";
    EXPECT_EQ(Send<Object*>(event, Selector::Register("trackingArea")), nullptr);
    Release(event);

    // Mouse events carry no characters.
    record = SEventRecord{};
    record.type = NSLeftMouseDown;
    record.clickCount = 2;
    // Filled in on purpose: the null answer below then comes from the event's type and not from an
    // empty record.
    record.characters = "ignored";
    event = MakeEvent(record);
    EXPECT_EQ(Send<int>(event, Selector::Register("clickCount")), 2);
    EXPECT_EQ(Send<Object*>(event, Selector::Register("characters")), nullptr);
    Release(event);
}
