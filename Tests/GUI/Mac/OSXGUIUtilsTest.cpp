/*
 * Checks the conversions between framework values, which count rows down from the top, and native
 * ones, which count up from the bottom unless a view is flipped. Most tests run a table of cases
 * through a conversion and, where there is one, through its inverse. The rest cover message boxes,
 * strings, colours, class tests and the generated flipped view class, with attention to null,
 * wrong-kind and out-of-range input. The fixture's views serve as the references that coordinates
 * are mirrored against.
 */
#include "NativeTestSupport.h"

#include "Orvak/GUI/Mac/OSXGUIUtils.h"
#include "Platform/AppKit/ClassMethods.h"
#include "Platform/AppKit/Constants.h"
#include "Platform/AppKit/Driver.h"
#include "Platform/Foundation/Module.h"
#include "Platform/Foundation/String.h"
#include "Platform/Runtime/MessageSend.h"
#include "Support/GeometryPrinting.h"
#include "Support/RuntimeClasses.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>

using namespace Orvak::GUI;
using Orvak::Core::C2DPoint;
using Orvak::Core::C2DRectangle;
using Orvak::Graphics::CRGBColor;
namespace Runtime = Platform::Runtime;

namespace
{
// What the conversions are expected to give for NaN and for numbers that do not fit an int.
constexpr int kIntMin = std::numeric_limits<int>::min();

// Compares exactly, without a tolerance, which works because the expected coordinates are whole
// numbers that a float holds exactly.
bool SameNativePoint(NSPoint a, NSPoint b)
{
    return a.x == b.x && a.y == b.y;
}

std::string Describe(NSRect rect)
{
    char text[96];
    std::snprintf(text, sizeof text, "(%g, %g, %g, %g)", rect.origin.x, rect.origin.y, rect.size.width,
                  rect.size.height);
    return text;
}

std::string Describe(const CRGBColor& color)
{
    return std::to_string(color.red) + "," + std::to_string(color.green) + "," + std::to_string(color.blue);
}

// Holds four reference views 50 wide: plain and flipped ones 100 high, and two with heights 0 and
// 0.5 that test the lower limit of the mirror.
class OSXGUIUtilsTest : public OrvakTest::CNativeTest
{
protected:
    void SetUp() override
    {
        // Runs first, because it loads the application and resets the driver before the views are
        // made.
        CNativeTest::SetUp();
        m_plain = Keep(OrvakTest::MakeNativeView(NSMakeRect(0, 0, 50, 100)));
        m_flipped = Keep(OrvakTest::MakeNativeView(NSMakeRect(0, 0, 50, 100), true));
        m_flat = Keep(OrvakTest::MakeNativeView(NSMakeRect(0, 0, 50, 0)));
        m_sliver = Keep(OrvakTest::MakeNativeView(NSMakeRect(0, 0, 50, 0.5f)));
    }

    NativeObject* m_plain = nullptr;
    NativeObject* m_flipped = nullptr;
    NativeObject* m_flat = nullptr;
    NativeObject* m_sliver = nullptr;
};
} // namespace

// A point's row y becomes (height - 1) - y, so in a view 100 high row 37 becomes 62, and row 120
// becomes -21 without being clamped. The last row itself does not go below 0: with height 0.5 row
// 3 gives -3, not -3.5. Flipped views and a null reference leave points as they are.
TEST_F(OSXGUIUtilsTest, PointsMirrorAroundTheLastRowOfTheReference)
{
    struct SCase
    {
        const char* what;
        NativeObject* reference;
        C2DPoint framework;
        NSPoint native;
    };
    const SCase cases[] = {
        {"top row", m_plain, {5, 0}, {5, 99}},
        {"bottom row", m_plain, {5, 99}, {5, 0}},
        {"middle row", m_plain, {7, 37}, {7, 62}},
        {"below the reference", m_plain, {0, 120}, {0, -21}},
        {"flipped view", m_flipped, {5, 10}, {5, 10}},
        {"no reference", nullptr, {-4, 10}, {-4, 10}},
        {"height 0 flips around 0", m_flat, {3, 3}, {3, -3}},
        {"height 0.5 flips around 0", m_sliver, {3, 3}, {3, -3}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        const NSPoint native = ToNativeViewPoint(c.reference, c.framework);
        EXPECT_TRUE(SameNativePoint(native, c.native)) << native.x << "," << native.y;
        // The same mirror undoes itself, so the native value of the row has to lead back to the
        // framework point.
        EXPECT_EQ(FromNativeViewPoint(c.reference, c.native), c.framework);
    }

    // Screens and windows are references too; their frames are never flipped.
    EXPECT_TRUE(SameNativePoint(ToNativePoint(m_flipped, {5, 10}), NSMakePoint(5, 89)));
    // The row is mirrored before its fraction is dropped: 99 - 98.5 is 0.5, which becomes 0.
    // Dropping the fraction first would give 99 - 98 = 1.
    EXPECT_EQ(FromNativePoint(m_plain, NSMakePoint(3.9f, 98.5f)), C2DPoint(3, 0));
}

// A native rectangle starts at its lowest row, so the framework rectangle's last row is the one
// mirrored: rows 0 to 9 of 100 give 99 - 9 = 90. An empty rectangle has no last row and uses its
// own y, so 20 becomes 79.
TEST_F(OSXGUIUtilsTest, RectanglesMirrorAroundTheirOwnLastRowAndRoundOnlySizes)
{
    struct SCase
    {
        const char* what;
        NativeObject* reference;
        C2DRectangle framework;
        NSRect native;
    };
    const SCase cases[] = {
        {"top band", m_plain, {0, 0, 30, 10}, {{0, 90}, {30, 10}}},
        {"bottom row", m_plain, {2, 99, 4, 1}, {{2, 0}, {4, 1}}},
        {"empty rectangle keeps its row", m_plain, {1, 20, 0, 0}, {{1, 79}, {0, 0}}},
        {"flipped view", m_flipped, {2, 3, 4, 5}, {{2, 3}, {4, 5}}},
        {"no reference", nullptr, {2, 3, 4, 5}, {{2, 3}, {4, 5}}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        const NSRect native = ToNativeViewRect(c.reference, c.framework);
        EXPECT_TRUE(NSEqualRects(native, c.native)) << Describe(native);
        EXPECT_EQ(FromNativeViewRect(c.reference, c.native), c.framework);
    }

    // Sizes round and positions truncate: 10.4 and 9.6 both become 10, while x 2.7 becomes 2.
    EXPECT_EQ(FromNativeRect(100, NSMakeRect(2.7f, 90, 10.4f, 9.6f)), C2DRectangle(2, 0, 10, 10));
    // Truncation goes toward zero, so -2.5 becomes -2, not -3, while the extent 3.5 rounds up to
    // 4.
    EXPECT_EQ(FromNativeViewRect(m_flipped, NSMakeRect(1.5f, -2.5f, 3.4f, 3.5f)), C2DRectangle(1, -2, 3, 4));
}

// Shrinking the view from 100 to 40 rows moves the mirrored top row from 99 to 39, so a height
// cached from the first call would fail here.
TEST_F(OSXGUIUtilsTest, TheReferenceHeightIsReadAtEveryCall)
{
    EXPECT_TRUE(SameNativePoint(ToNativeViewPoint(m_plain, {0, 0}), NSMakePoint(0, 99)));
    Runtime::Send<void>(m_plain, NativeSelector::Register("setFrameSize:"), NSMakeSize(50, 40));
    EXPECT_TRUE(SameNativePoint(ToNativeViewPoint(m_plain, {0, 0}), NSMakePoint(0, 39)));
}

// C++ leaves converting an out-of-range float to int undefined, so these cases pin one result for
// it.
TEST_F(OSXGUIUtilsTest, NumbersBeyondThirtyTwoBitsBecomeTheMostNegativeInteger)
{
    const float huge = 3e10f;
    EXPECT_EQ(FromNativePoint(nullptr, NSMakePoint(huge, -huge)), C2DPoint(kIntMin, kIntMin));
    // 2147483520 is the largest float below 2 to the 31st and must still convert exactly.
    EXPECT_EQ(FromNativePoint(nullptr, NSMakePoint(std::nanf(""), 2147483520.0f)), C2DPoint(kIntMin, 2147483520));
    // A NaN height spoils the height and the mirrored row, yet x stays 0.
    EXPECT_EQ(FromNativeRect(100, NSMakeRect(0, -huge, huge, std::nanf(""))), C2DRectangle(0, kIntMin, kIntMin, kIntMin));
    EXPECT_EQ(TruncateNativeCoordinate(-2147483648.0), kIntMin);
    EXPECT_EQ(TruncateNativeCoordinate(-2.9), -2);
    EXPECT_EQ(RoundNativeExtent(2.5), 3);
}

// Native screen coordinates start at the first screen's bottom-left corner, so its height is what
// turns them into rows counted from the top.
TEST_F(OSXGUIUtilsTest, TheFirstScreenHoldsTheNativeOrigin)
{
    NativeObject* screen = GetFirstScreen();
    ASSERT_NE(screen, nullptr);
    const NSRect frame = GetFirstScreenFrame();
    EXPECT_EQ(frame.origin.x, 0.0f);
    EXPECT_EQ(frame.origin.y, 0.0f);
    EXPECT_GT(frame.size.height, 0.0f);
}

// The error, warning and info calls use styles 2, 0 and 1, and a null title gives an empty
// headline. ShowMessageBox puts its text in the headline and leaves the body empty.
TEST_F(OSXGUIUtilsTest, MessageBoxesCarryTheirStyleTitleAndText)
{
    struct SCase
    {
        std::function<void()> show;
        unsigned style;
        const char* headline;
        const char* text;
    };
    const SCase cases[] = {
        {[] { ShowNativeErrorMessageBox(nullptr, "disk full", "Error"); }, 2, "Error", "disk full"},
        {[] { ShowNativeWarningMessageBox(nullptr, "careful", "Warning"); }, 0, "Warning", "careful"},
        {[] { ShowNativeInfoMessageBox(nullptr, "saved", nullptr); }, 1, "", "saved"},
        {[] { ShowMessageBox(nullptr, "Only a title", 1); }, 1, "Only a title", ""},
    };
    for (const SCase& c : cases)
        c.show();

    const auto& alerts = Platform::AppKit::Driver::Alerts();
    // Stops on a mismatch, because the loop below pairs alert i with case i and would otherwise
    // index past the table.
    ASSERT_EQ(alerts.size(), std::size(cases));
    for (std::size_t i = 0; i < alerts.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(alerts[i].style, cases[i].style);
        EXPECT_EQ(alerts[i].message, cases[i].headline);
        EXPECT_EQ(alerts[i].informative, cases[i].text);
    }
}

// Null text and bytes that are not UTF-8 give an empty string rather than null, so a caller can
// release the result without a check.
TEST_F(OSXGUIUtilsTest, TextBecomesAStringTheCallerOwns)
{
    // The byte FF cannot occur in UTF-8, which makes the last text undecodable.
    const char* const texts[] = {"Gain", "", nullptr, "\xFF not UTF-8"};
    const char* const expected[] = {"Gain", "", "", ""};
    for (std::size_t i = 0; i < std::size(texts); ++i)
    {
        NativeObject* string = NSStringFromUTF8(texts[i]);
        ASSERT_NE(string, nullptr) << i;
        EXPECT_STREQ(Platform::Foundation::StringUTF8(string), expected[i]);
        EXPECT_EQ(Runtime::RetainCount(string), 1) << "no pool may still hold it";
        Runtime::Release(string);
    }
}

TEST_F(OSXGUIUtilsTest, ColoursConvertBothWaysAndUnconvertibleOnesAreBlack)
{
    // 128/255 has no exact float value, so the middle channel shows that the way back does not
    // lose a step.
    NativeObject* orange = NSColorFromRGB({255, 128, 0});
    EXPECT_EQ(Runtime::RetainCount(orange), 1);
    EXPECT_EQ(Describe(RGBFromNSColor(orange)), "255,128,0");
    Runtime::Release(orange);

    // Steps of 51 reach both ends, 0 and 255. The counter is an int because a uint8_t would wrap
    // before reaching 256.
    for (int value = 0; value < 256; value += 51)
    {
        const auto byte = static_cast<uint8_t>(value);
        NativeObject* grey = NSColorFromRGB({byte, byte, byte});
        EXPECT_EQ(RGBFromNSColor(grey), CRGBColor(byte, byte, byte)) << value;
        Runtime::Release(grey);
    }

    // A catalogue colour that has no RGB form.
    Runtime::Class* named = OrvakTest::BuildClass("NamedColor", Runtime::LookupClass("NSColor"));
    // Answering nil to the colour space request is how a colour says it cannot be converted.
    Runtime::AddMethod(named, NativeSelector::Register("colorUsingColorSpaceName:"),
                       +[](NativeObject*, NativeSelector, NativeObject*) -> NativeObject* { return nullptr; }, "@@:@");
    NativeObject* catalogue = Runtime::CreateInstance(named);
    EXPECT_EQ(RGBFromNSColor(catalogue), CRGBColor(0, 0, 0));
    Runtime::Release(catalogue);
    EXPECT_EQ(RGBFromNSColor(nullptr), CRGBColor(0, 0, 0));
    EXPECT_EQ(RGBFromNSColor(m_plain), CRGBColor(0, 0, 0)) << "not a colour";
}

TEST_F(OSXGUIUtilsTest, SystemColoursByKind)
{
    const CRGBColor black(0, 0, 0);
    const CRGBColor white(255, 255, 255);
    const CRGBColor expected[] = {black, white, white, black};
    for (int kind = 0; kind < 4; ++kind)
        EXPECT_EQ(GetNativeSystemColor(kind), expected[kind]) << kind;
    // A kind outside the table falls back to black.
    EXPECT_EQ(GetNativeSystemColor(-1), black);
}

// The flipped view belongs to a subclass of NSView, so its row passes only if the test accepts
// subclasses too.
TEST_F(OSXGUIUtilsTest, ClassTestsAnswerTheObjectOnlyForItsKind)
{
    NativeObject* window = Keep(OrvakTest::MakeNativeWindow(NSMakeRect(0, 0, 10, 10), 0));
    NativeObject* event = Keep(OrvakTest::MakeMouseEvent(Platform::AppKit::NSLeftMouseDown, NSMakePoint(0, 0)));
    // Borrowed from the platform, so it does not go to Keep as the window and the event do.
    NativeObject* cursor = Platform::AppKit::NSCursorClass::arrowCursor();
    NativeObject* objects[] = {m_plain, m_flipped, window, event, cursor, nullptr};
    // Per object: view, window, event, cursor, font.
    const bool kinds[][5] = {
        {true, false, false, false, false},  {true, false, false, false, false}, {false, true, false, false, false},
        {false, false, true, false, false},  {false, false, false, true, false}, {false, false, false, false, false},
    };
    for (std::size_t i = 0; i < std::size(objects); ++i)
    {
        SCOPED_TRACE(i);
        NativeObject* o = objects[i];
        EXPECT_EQ(AsNSView(o), kinds[i][0] ? o : nullptr);
        EXPECT_EQ(AsNSWindow(o), kinds[i][1] ? o : nullptr);
        EXPECT_EQ(AsNSEvent(o), kinds[i][2] ? o : nullptr);
        EXPECT_EQ(AsNSCursor(o), kinds[i][3] ? o : nullptr);
        EXPECT_EQ(AsNSFont(o), kinds[i][4] ? o : nullptr);
    }
}

// Asking twice for the same superclass gives one class, while another superclass gets its own.
// Class names are shared by the whole process, and the module's load address in the name keeps two
// modules from claiming the same one.
TEST_F(OSXGUIUtilsTest, TheFlippedViewClassIsBuiltOncePerSuperclass)
{
    NativeClass* view = Runtime::LookupClass("NSView");
    NativeClass* flipped = GetFlippedViewClass(view);
    ASSERT_NE(flipped, nullptr);
    EXPECT_EQ(GetFlippedViewClass(view), flipped);
    EXPECT_EQ(GetNativeClass(GetNativeClassName(flipped)), flipped);

    char expected[96];
    std::snprintf(expected, sizeof expected, "%p_OSXGUIUtils_Flipped_NSView",
                  Platform::Foundation::OwnModuleLoadAddress());
    EXPECT_STREQ(GetNativeClassName(flipped), expected);
    EXPECT_EQ(Runtime::GetSuperclass(flipped), view);
    EXPECT_EQ(Runtime::Send<BOOL>(m_flipped, NativeSelector::Register("isFlipped")), YES);
    EXPECT_EQ(Runtime::Send<BOOL>(m_plain, NativeSelector::Register("isFlipped")), NO);

    // CustomView is itself a subclass of NSView, yet it must not be given NSView's flipped class.
    NativeClass* other = GetFlippedViewClass(OrvakTest::BuildClass("CustomView", view));
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, flipped);
    EXPECT_EQ(GetFlippedViewClass(nullptr), nullptr);
}
