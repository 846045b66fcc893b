/*
 * Checks the small AppKit value objects: screens, mouse position, colours, cursors, alerts and
 * window levels. A test sets up the driver, which stands in for display, pointer and user, then
 * sends messages and compares the answers with what the driver holds. Driver state and the current
 * cursor outlive a test, so the fixture puts them back. Pixel rows count down from the first
 * screen's top, native y up from its bottom.
 */
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/ClassMethods.h"
#include "Platform/AppKit/ConstantStrings.h"
#include "Platform/AppKit/Constants.h"
#include "Platform/AppKit/Driver.h"
#include "Platform/Foundation/Array.h"
#include "Platform/Foundation/String.h"
#include "Platform/Runtime/Autorelease.h"
#include "Platform/Runtime/MessageSend.h"
#include "Platform/Runtime/Runtime.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Platform::AppKit;
using namespace Platform::Runtime;
namespace Foundation = Platform::Foundation;

namespace
{
class ValueClasses : public ::testing::Test
{
protected:
    // A failed ASSERT in SetUp makes gtest skip the test body, so no test runs without a loaded
    // kit.
    void SetUp() override
    {
        ASSERT_TRUE(ApplicationLoad());
        Driver::Reset();
    }

    void TearDown() override
    {
        Driver::Reset();
        // Set explicitly because the screen test expects this single screen without asking for it,
        // and the mouse test mirrors around its height.
        Driver::SetScreens({SScreen{SPixelRect{0, 0, 1280, 1024}}});
        Driver::SetPointer({});
        Send<void>(NSCursorClass::arrowCursor(), Selector::Register("set"));
    }

    static NSRect FrameOf(Object* screen)
    {
        return Send<NSRect>(screen, Selector::Register("frame"));
    }

    static float Component(Object* color, const char* selector) { return Send<float>(color, Selector::Register(selector)); }
};
} // namespace

TEST_F(ValueClasses, ScreensAreNativeRectanglesFromTheFirstScreensBottomLeft)
{
    Object* screens = NSScreenClass::screens();
    ASSERT_EQ(Foundation::ArrayCount(screens), 1u);
    EXPECT_TRUE(NSEqualRects(FrameOf(Foundation::ArrayObjectAt(screens, 0)), NSMakeRect(0, 0, 1280, 1024)));
    EXPECT_EQ(NSScreenClass::screens(), screens) << "shared";

    // A second screen to the right, its top 100 pixels below the first's.
    Driver::SetScreens({SScreen{SPixelRect{0, 0, 1280, 1024}}, SScreen{SPixelRect{1280, 100, 800, 600}}});
    // Native y is the first screen's height less the pixel bottom edge: 1024 - (100 + 600) = 324.
    // x needs no change.
    Object* two = NSScreenClass::screens();
    ASSERT_EQ(Foundation::ArrayCount(two), 2u);
    EXPECT_TRUE(NSEqualRects(FrameOf(Foundation::ArrayObjectAt(two, 1)), NSMakeRect(1280, 324, 800, 600)));
    EXPECT_EQ(Foundation::ArrayCount(screens), 1u) << "an array handed out earlier stays as it was";
}

TEST_F(ValueClasses, MouseLocationMirrorsAroundTheFirstScreen)
{
    struct SCase
    {
        SPixelPoint pixel;
        NSPoint native;
    };
    // The last of 1024 rows is 1023, so y becomes 1023 - y: pixel 512 gives 511.
    for (const SCase& c : {SCase{{3, 0}, {3, 1023}}, SCase{{0, 1023}, {0, 0}}, SCase{{1279, 512}, {1279, 511}}})
    {
        Driver::SetPointer(c.pixel);
        const NSPoint at = NSEventClass::mouseLocation();
        EXPECT_EQ(at.x, c.native.x);
        EXPECT_EQ(at.y, c.native.y) << c.pixel.x << "," << c.pixel.y;
    }
}

TEST_F(ValueClasses, ColoursReadBackTheirComponents)
{
    const Selector usingSpace = Selector::Register("colorUsingColorSpaceName:");
    struct SCase
    {
        Object* color;
        float red, green, blue, alpha;
    };
    // Opened before the table is built, so that the autoreleased colours land in this pool and can
    // be counted at the end.
    const CAutoreleaseScope pool;
    // The last row asks for components outside 0 to 1: red -1 is clamped to 0 and green 2 to 1.
    // The fractions used are exact in binary, which lets the loop compare floats for equality.
    const SCase cases[] = {
        {NSColorClass::textColor(), 0, 0, 0, 1},
        {NSColorClass::textBackgroundColor(), 1, 1, 1, 1},
        {NSColorClass::colorWithCalibratedRed(0.5f, 0.25f, 1.0f, 0.5f), 0.5f, 0.25f, 1.0f, 0.5f},
        {NSColorClass::colorWithCalibratedRed(-1.0f, 2.0f, 0.0f, 1.0f), 0, 1, 0, 1},
    };
    for (const SCase& c : cases)
    {
        EXPECT_EQ(Component(c.color, "redComponent"), c.red);
        EXPECT_EQ(Component(c.color, "greenComponent"), c.green);
        EXPECT_EQ(Component(c.color, "blueComponent"), c.blue);
        EXPECT_EQ(Component(c.color, "alphaComponent"), c.alpha);
        // Both RGB spaces answer the colour itself, not a converted copy; another name, or null,
        // answers null.
        EXPECT_EQ(Send<Object*>(c.color, usingSpace, NSCalibratedRGBColorSpace()), c.color);
        EXPECT_EQ(Send<Object*>(c.color, usingSpace, NSDeviceRGBColorSpace()), c.color);
        EXPECT_EQ(Send<Object*>(c.color, usingSpace, Foundation::ConstantString("NSNamedColorSpace")), nullptr);
        EXPECT_EQ(Send<Object*>(c.color, usingSpace, nullptr), nullptr);
    }
    // The two text colours and the conversions in the loop add nothing to the pool.
    EXPECT_EQ(PendingAutoreleaseCount(), 2u) << "the calibrated colours belong to the pool";
}

TEST_F(ValueClasses, CursorsAreSharedAndSetChangesTheCurrentOne)
{
    struct SCase
    {
        Object* (*get)();
        ECursorShape shape;
    };
    const SCase cases[] = {
        {&NSCursorClass::pointingHandCursor, ECursorShape::PointingHand},
        {&NSCursorClass::crosshairCursor, ECursorShape::Crosshair},
        {&NSCursorClass::resizeUpCursor, ECursorShape::ResizeUp},
        {&NSCursorClass::resizeLeftRightCursor, ECursorShape::ResizeLeftRight},
        {&NSCursorClass::resizeUpDownCursor, ECursorShape::ResizeUpDown},
        {&NSCursorClass::operationNotAllowedCursor, ECursorShape::OperationNotAllowed},
        {&NSCursorClass::IBeamCursor, ECursorShape::IBeam},
        {&NSCursorClass::openHandCursor, ECursorShape::OpenHand},
        {&NSCursorClass::arrowCursor, ECursorShape::Arrow},
    };
    std::vector<Object*> seen;
    for (const SCase& c : cases)
    {
        Object* cursor = c.get();
        EXPECT_EQ(c.get(), cursor) << "the same object every time";
        // A balanced pair, then one release too many: a shared cursor must survive both, because
        // the messages below still go to it.
        Release(Retain(cursor));
        Release(cursor);
        for (Object* other : seen)
            EXPECT_NE(other, cursor);
        seen.push_back(cursor);
        Send<void>(cursor, Selector::Register("set"));
        EXPECT_EQ(NSCursorClass::currentCursor(), cursor);
        EXPECT_EQ(Driver::CurrentCursor(), c.shape);
    }
}

TEST_F(ValueClasses, AlertsAreRecordedAndAnsweredWithoutBlocking)
{
    const Selector runModal = Selector::Register("runModal");
    // Answers an alert the caller owns. Each text is released right after its setter, so the alert
    // must keep what it needs until runModal.
    auto makeAlert = [](unsigned style, const char* message, const char* informative) {
        Object* alert = Send<Object*>(CreateInstance(LookupClass("NSAlert")), Selector::Register("init"));
        Object* text = Foundation::MakeString(message);
        Send<void>(alert, Selector::Register("setMessageText:"), text);
        Release(text);
        text = Foundation::MakeString(informative);
        Send<void>(alert, Selector::Register("setInformativeText:"), text);
        Release(text);
        Send<void>(alert, Selector::Register("setAlertStyle:"), style);
        return alert;
    };

    Object* alert = makeAlert(NSCriticalAlertStyle, "t", "x");
    // With no responder set, the answer is the first button, and the driver keeps one request for
    // the run.
    EXPECT_EQ(Send<int>(alert, runModal), NSAlertFirstButtonReturn);
    ASSERT_EQ(Driver::Alerts().size(), 1u);
    EXPECT_EQ(Driver::Alerts()[0].style, 2u);
    EXPECT_EQ(Driver::Alerts()[0].message, "t");
    EXPECT_EQ(Driver::Alerts()[0].informative, "x");
    Release(alert);

    // The responder picks the return code from the request. An answer of 1001 shows both that it
    // was asked and that the warning style is 0.
    Driver::SetAlertResponder([](const SAlertRequest& request) { return request.style == 0 ? 1001 : 1000; });
    alert = makeAlert(NSWarningAlertStyle, "w", "");
    EXPECT_EQ(Send<int>(alert, runModal), 1001);
    EXPECT_EQ(Driver::Alerts().size(), 2u);
    Release(alert);

    // An alert with no texts set still runs, with empty texts.
    alert = Send<Object*>(CreateInstance(LookupClass("NSAlert")), Selector::Register("init"));
    // No style was set either, so 1001 shows that a new alert starts with style 0.
    EXPECT_EQ(Send<int>(alert, runModal), 1001);
    EXPECT_EQ(Driver::Alerts().back().message, "");
    Release(alert);
}

TEST(WindowLevels, FollowTheirKeys)
{
    struct SCase
    {
        int key;
        int level;
    };
    // Key 13 gives 1000 and key 5 gives 3; a negative key answers 0 and is not an error.
    for (const SCase& c : {SCase{13, 1000}, SCase{5, 3}, SCase{8, 8}, SCase{0, 0}, SCase{4, 0}, SCase{-1, 0}})
        EXPECT_EQ(CGWindowLevelForKey(c.key), c.level) << c.key;
}
