/*
 * Checks the free functions that forward cursor, alert, window and view requests to native
 * objects, reading the results back from the driver or from the native object itself. Windows and
 * views are tried first as bare native objects and then with a framework object attached, because
 * the same call on the same kind of pointer then has to act through that framework object.
 * Attaching therefore comes before the call whose routing is checked.
 */
#include "NativeTestSupport.h"
#include "TestWidgets.h"

#include "Orvak/GUI/Mac/OSXViewHelpers.h"
#include "Orvak/GUI/Mac/PlatformForwarders.h"
#include "Platform/AppKit/ClassMethods.h"
#include "Platform/AppKit/Driver.h"
#include "Platform/Runtime/MessageSend.h"
#include "Support/GeometryPrinting.h"

using namespace Orvak::GUI;
using Orvak::Core::C2DPoint;
using Orvak::Graphics::CRGBColor;
namespace Runtime = Platform::Runtime;

namespace
{
using PlatformForwardersTest = OrvakTest::CNativeTest;

float AlphaOf(NativeObject* window)
{
    return Runtime::Send<CGFloat>(window, NativeSelector::Register("alphaValue"));
}
} // namespace

TEST_F(PlatformForwardersTest, ColoursCursorsAndThePointer)
{
    const CRGBColor expected[] = {{0, 0, 0}, {255, 255, 255}, {255, 255, 255}, {0, 0, 0}};
    for (int kind = 0; kind < 4; ++kind)
        EXPECT_EQ(GetSystemColor(kind), expected[kind]) << kind;

    NativeObject* beam = GetSystemNativeCursor(12);
    EXPECT_EQ(beam, Platform::AppKit::NSCursorClass::IBeamCursor());
    SetCurrentNativeCursor(beam);
    EXPECT_EQ(GetCurrentNativeCursor(), beam);
    // The reference is given up only after the last comparison that uses the pointer.
    Runtime::Release(beam);
    EXPECT_EQ(LoadNativeCursor("cursor.png"), nullptr);

    Platform::AppKit::Driver::SetPointer({3, 0});
    EXPECT_EQ(GetMouseScreenPosition(nullptr), C2DPoint(3, 0));
}

TEST_F(PlatformForwardersTest, MessageBoxesKeepTheirStyles)
{
    ShowErrorMessageBox(nullptr, "e", "E");
    ShowWarningMessageBox(nullptr, "w", "W");
    // A null title arrives as an empty message, while the text goes to the alert's informative
    // part. The checks below read the alerts in the order they were shown.
    ShowInfoMessageBox(nullptr, "i", nullptr);
    const auto& alerts = Platform::AppKit::Driver::Alerts();
    ASSERT_EQ(alerts.size(), 3u);
    EXPECT_EQ(alerts[0].style, 2u);
    EXPECT_EQ(alerts[1].style, 0u);
    EXPECT_EQ(alerts[2].style, 1u);
    EXPECT_EQ(alerts[2].message, "");
    EXPECT_EQ(alerts[2].informative, "i");
}

TEST_F(PlatformForwardersTest, FrameworkWindowsAnswerForThemselves)
{
    NativeObject* foreign = Keep(OrvakTest::MakeNativeWindow(NSMakeRect(0, 0, 50, 50), 0));
    // Just under 1 must already count as translucent, so the opacity is not rounded before the
    // test.
    SetNativeWindowOpacity(foreign, 0.999f);
    EXPECT_FALSE(IsNativeWindowOpaque(foreign));
    SetNativeWindowOpacity(foreign, 1.0f);
    EXPECT_TRUE(IsNativeWindowOpaque(foreign));

    OrvakTest::CTestWindow framework;
    framework.Attach(Keep(OrvakTest::MakeOwnableNativeWindow(NSMakeRect(0, 0, 50, 50), 0)));
    SetNativeWindowOpacity(framework.GetNativeWindow(), 1.5f);
    EXPECT_EQ(framework.GetOpacity(), 1.0f) << "clamped by the window itself";
    // 0.25 is exact in both float and CGFloat, so the widths can be mixed and still compared for
    // equality.
    SetNativeWindowOpacity(framework.GetNativeWindow(), 0.25f);
    EXPECT_EQ(framework.GetOpacity(), 0.25f);
    EXPECT_EQ(AlphaOf(framework.GetNativeWindow()), 0.25f);
    EXPECT_FALSE(IsNativeWindowOpaque(framework.GetNativeWindow()));
}

TEST_F(PlatformForwardersTest, ViewsMoveBetweenParentsAndConvertScreenPoints)
{
    NativeObject* window = Keep(OrvakTest::MakeNativeWindow(NSMakeRect(0, 0, 300, 200), 0));
    NativeObject* content = OrvakTest::ContentViewOf(window);
    NativeObject* left = OrvakTest::AddNativeSubview(content, OrvakTest::MakeNativeView(NSMakeRect(0, 0, 100, 100)));
    NativeObject* right = OrvakTest::AddNativeSubview(content, OrvakTest::MakeNativeView(NSMakeRect(150, 0, 100, 100)));
    NativeObject* view = OrvakTest::AddNativeSubview(left, OrvakTest::MakeNativeView(NSMakeRect(10, 20, 30, 30)));

    // Foreign views: the native move.
    const C2DPoint position = GetViewPosition(view);
    // Both parents are 100 by 100, so the child's position within its parent reads the same after
    // the move, although the parents lie 150 points apart.
    MoveViewToParent(view, right);
    EXPECT_EQ(GetParentView(view), right);
    EXPECT_EQ(GetViewPosition(view), position);

    // Framework widgets: the widget's own re-parenting.
    OrvakTest::CTestWidget leftWidget;
    OrvakTest::CTestWidget viewWidget;
    leftWidget.Attach(left);
    viewWidget.Attach(view);
    MoveViewToParent(view, left);
    EXPECT_EQ(viewWidget.GetParent(), &leftWidget);
    EXPECT_EQ(viewWidget.GetPosition(), position);

    C2DPoint point(5, 5);
    // A null view is refused with false rather than converted.
    EXPECT_FALSE(ConvertScreenToView(nullptr, point));
    ASSERT_TRUE(ConvertScreenToView(content, point));
}
