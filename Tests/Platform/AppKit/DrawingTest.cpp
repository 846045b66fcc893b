#include "AppKitTestSupport.h"

#include "Platform/AppKit/Constants.h"
#include "Platform/AppKit/Driver.h"
#include "Platform/Runtime/MessageSend.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdio>
#include <cstdlib>

using namespace AppKitTest;
using namespace Platform::AppKit;
using namespace Platform::Runtime;

namespace
{
Selector D(const char* name)
{
    return Selector::Register(name);
}

constexpr std::uint32_t kGrey = 0xFFEDEDED;

// A shown 100 × 100 borderless window; the views a test adds go in its content view.
class Drawing : public CAppKitTest
{
protected:
    void SetUp() override
    {
        CAppKitTest::SetUp();
        m_window = MakeWindow("window", NSMakeRect(0, 0, 100, 100), NSBorderlessWindowMask);
        Send<void>(m_window, D("orderFront:"), static_cast<Object*>(nullptr));
    }

    void TearDown() override
    {
        Send<void>(m_window, D("close"));
        CAppKitTest::TearDown();
    }

    Object* AddView(const char* label, NSRect frame, std::uintptr_t flags = 0, std::uint32_t rgb = 0)
    {
        Object* view = MakeView(label, frame, flags, rgb);
        Send<void>(Send<Object*>(m_window, D("contentView")), D("addSubview:"), view);
        Release(view);
        return view;
    }

    static int Channel(std::uint32_t pixel, int shift) { return static_cast<int>((pixel >> shift) & 0xFF); }

    Object* m_window = nullptr;
};
} // namespace

TEST_F(Drawing, APassDrawsEachIntersectingViewOnceBetweenFocusMessages)
{
    Object* top = AddView("top", NSMakeRect(0, 50, 50, 50), kFlipped);
    AddView("bottom", NSMakeRect(50, 0, 50, 50));
    Log().clear();
    Driver::Pump();
    EXPECT_EQ(Log(), (std::vector<std::string>{"lockFocus top", "drawRect: top 0,0,50,50 | 0,0,50,50", "unlockFocus top",
                                               "lockFocus bottom", "drawRect: bottom 0,0,50,50 | 0,0,50,50",
                                               "unlockFocus bottom"}));

    // Two small areas of the flipped view: only it draws, and it is told both parts in its own
    // (top-down) coordinates.
    Log().clear();
    Send<void>(top, D("setNeedsDisplayInRect:"), NSMakeRect(2, 3, 4, 5));
    Send<void>(top, D("setNeedsDisplayInRect:"), NSMakeRect(20, 30, 1, 1));
    EXPECT_TRUE(Log().empty()) << "nothing draws outside a pass";
    Send<void>(m_window, D("displayIfNeeded"));
    EXPECT_EQ(LogOf("drawRect:"), std::vector<std::string>{"drawRect: top 2,3,19,28 | 2,3,4,5 ; 20,30,1,1"});
    Log().clear();
    Driver::Pump();
    EXPECT_TRUE(Log().empty()) << "nothing left to draw";
}

TEST_F(Drawing, AFlippedFillInAnUnflippedViewCoversItsTopLeftPixels)
{
    AddView("widget", NSMakeRect(10, 50, 40, 30), kFillsTopLeftAfterFlip, 0x0000FF);
    Driver::Pump();
    // The view spans content rows 20 to 49 (100 − 50 − 30 = 20).
    EXPECT_EQ(Driver::PixelAt(m_window, 10, 20), 0xFF0000FFu);
    EXPECT_EQ(Driver::PixelAt(m_window, 19, 29), 0xFF0000FFu);
    EXPECT_EQ(Driver::PixelAt(m_window, 20, 20), kGrey);
    EXPECT_EQ(Driver::PixelAt(m_window, 10, 30), kGrey);
    EXPECT_EQ(Driver::PixelAt(m_window, 10, 19), kGrey);
}

TEST_F(Drawing, AHalfTransparentViewBlendsAtHalf)
{
    Object* view = AddView("half", NSMakeRect(0, 0, 100, 100), kFills, 0xFF0000);
    Send<void>(view, D("setAlphaValue:"), 0.5f);
    Driver::Pump();
    const std::uint32_t pixel = Driver::PixelAt(m_window, 50, 50);
    EXPECT_EQ(Channel(pixel, 24), 255);
    EXPECT_NEAR(Channel(pixel, 16), (255 + 0xED) / 2, 1);
    EXPECT_NEAR(Channel(pixel, 8), 0xED / 2, 1);
    EXPECT_NEAR(Channel(pixel, 0), 0xED / 2, 1);
}

TEST_F(Drawing, IdenticalWindowsGiveIdenticalPictures)
{
    AddView("a", NSMakeRect(5, 5, 30, 20), kFills, 0x336699);
    AddView("b", NSMakeRect(20, 10, 30, 60), kFills | kFlipped, 0xCC8800);
    Driver::Pump();
    const std::vector<unsigned char> first = Driver::SnapshotPng(m_window);
    ASSERT_GT(first.size(), 8u);

    Object* twin = MakeWindow("twin", NSMakeRect(300, 0, 100, 100), NSBorderlessWindowMask);
    Send<void>(twin, D("orderFront:"), static_cast<Object*>(nullptr));
    for (Object* view : {MakeView("a", NSMakeRect(5, 5, 30, 20), kFills, 0x336699),
                         MakeView("b", NSMakeRect(20, 10, 30, 60), kFills | kFlipped, 0xCC8800)})
    {
        Send<void>(Send<Object*>(twin, D("contentView")), D("addSubview:"), view);
        Release(view);
    }
    Driver::Pump();
    EXPECT_EQ(Driver::SnapshotPng(twin), first);
    Send<void>(twin, D("close"));
}

TEST_F(Drawing, ManyWindowsOfManyViewsComeAndGoWithoutALeak)
{
    for (int w = 0; w < 100; ++w)
    {
        Object* window = MakeWindow("many", NSMakeRect(0, 0, 40, 40), NSTitledWindowMask);
        Send<void>(window, D("makeKeyAndOrderFront:"), static_cast<Object*>(nullptr));
        Object* parent = Send<Object*>(window, D("contentView"));
        for (int v = 0; v < 10; ++v)
        {
            Object* view = MakeView("v", NSMakeRect(static_cast<CGFloat>(v), 0, 10, 10), kFills, 0x112233);
            Send<void>(parent, D("addSubview:"), view);
            Release(view);
            parent = view;
        }
        Driver::Pump();
        Send<void>(window, D("close"));
    }
    EXPECT_EQ(LogOf("dealloc").size(), 100u * 11u);
}

TEST_F(Drawing, TheScreenPictureStacksWindowsAtTheirPlaces)
{
    AddView("below", NSMakeRect(0, 0, 100, 100), kFills, 0xFF0000);
    // A child 20 pixels in from the window's top-left corner, over it.
    Object* child = MakeWindow("child", NSMakeRect(20, 1024 - 20 - 30, 30, 30), NSBorderlessWindowMask);
    Object* view = MakeView("above", NSMakeRect(0, 0, 30, 30), kFills, 0x00FF00);
    Send<void>(Send<Object*>(child, D("contentView")), D("addSubview:"), view);
    Release(view);
    Send<void>(m_window, D("setFrameOrigin:"), NSPoint{0, 1024 - 100});
    Send<void>(m_window, D("addChildWindow:ordered:"), child, static_cast<int>(NSWindowAbove));
    Driver::Pump();

    const std::string path = ::testing::TempDir() + "appkit-screen.png";
    ASSERT_TRUE(Driver::SaveScreenPng(path));
    cairo_surface_t* picture = cairo_image_surface_create_from_png(path.c_str());
    ASSERT_EQ(cairo_surface_status(picture), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(picture), 1280);
    auto pixel = [&](int x, int y) {
        const unsigned char* row = cairo_image_surface_get_data(picture) + y * cairo_image_surface_get_stride(picture);
        return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFFu;
    };
    EXPECT_EQ(pixel(5, 5), 0xFF0000u);
    EXPECT_EQ(pixel(25, 25), 0x00FF00u);
    EXPECT_EQ(pixel(49, 49), 0x00FF00u);
    EXPECT_EQ(pixel(50, 50), 0xFF0000u);
    EXPECT_EQ(pixel(200, 200), 0x404040u);
    cairo_surface_destroy(picture);
    std::remove(path.c_str());
    Send<void>(child, D("close"));
}
