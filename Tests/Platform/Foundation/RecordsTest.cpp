/*
 * Checks that a rectangle passed and returned by value survives a message send unchanged, and
 * which edges belong to a rectangle. In debug builds it also sends a record whose encoding differs
 * from the method's, expecting one misuse report, no call and a zero result.
 */
#include "Platform/Foundation/Types.h"
#include "Platform/Runtime/MessageSend.h"
#include "Platform/Runtime/Runtime.h"
#include "Support/RuntimeClasses.h"

#include <gtest/gtest.h>

using namespace Platform::Runtime;
using OrvakTest::CMisuseRecorder;

namespace
{
// The same rectangle laid out with doubles, as a caller built for another platform would pass it.
struct SWideRect
{
    double x, y, width, height;
};
} // namespace

template <>
struct Platform::Runtime::TypeEncoding<SWideRect>
{
    // Same names and nesting as the method's own encoding, with d (double) where that has f
    // (float), so the field type is the only mismatch.
    static constexpr const char* value = "{_NSRect={_NSPoint=dd}{_NSSize=dd}}";
};

namespace
{
int g_calls = 0;

NSRect Echo(Object*, Selector, NSRect rect)
{
    ++g_calls;
    return rect;
}
} // namespace

TEST(Records, ARectangleRoundTripsThroughAMethodExactly)
{
    Class* cls = OrvakTest::BuildClass("Echo");
    const Selector echo = Selector::Register("echoRect:");
    ASSERT_TRUE(AddMethod(cls, echo, &Echo, "{_NSRect={_NSPoint=ff}{_NSSize=ff}}@:{_NSRect={_NSPoint=ff}{_NSSize=ff}}"));
    Object* object = CreateInstance(cls);
    g_calls = 0;

    // All four values are exact in binary floating point, so comparing for equality is sound.
    const NSRect sent = NSMakeRect(1.5f, -2.0f, 3.25f, 4.0f);
    EXPECT_TRUE(NSEqualRects(Send<NSRect>(object, echo, sent), sent));
    EXPECT_EQ(g_calls, 1);

#ifndef NDEBUG
    // Shapes are checked in debug builds.
    {
        const CMisuseRecorder misuse;
        const NSRect wrong = Send<NSRect>(object, echo, SWideRect{1.5, -2.0, 3.25, 4.0});
        EXPECT_EQ(misuse.Messages().size(), 1u);
        EXPECT_EQ(g_calls, 1) << "a record of another shape is never passed";
        EXPECT_TRUE(NSEqualRects(wrong, NSZeroRect));
    }
#endif

    EXPECT_TRUE(NSEqualRects(Send<NSRect>(nullptr, echo, sent), NSZeroRect)) << "nil answers a zero rectangle";
    Release(object);
}

TEST(Records, PointsInRectanglesAreHalfOpen)
{
    const NSRect rect = NSMakeRect(0.0f, 0.0f, 10.0f, 5.0f);
    struct SCase
    {
        NSPoint point;
        bool inside;
    };
    // The low edges count as inside and the high ones as outside: 0 <= x < 10 and 0 <= y < 5, so x
    // = 10 and y = 5 both fail.
    for (const SCase& c : {SCase{{0.0f, 0.0f}, true}, SCase{{9.5f, 4.5f}, true}, SCase{{10.0f, 1.0f}, false},
                           SCase{{1.0f, 5.0f}, false}, SCase{{-0.1f, 1.0f}, false}})
        EXPECT_EQ(NSPointInRect(c.point, rect), c.inside) << c.point.x << "," << c.point.y;
}
