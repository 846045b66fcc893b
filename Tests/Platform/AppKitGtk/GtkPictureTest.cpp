#include "GtkTestSupport.h"
#include "PictureScene.h"

#include "Platform/AppKit/Driver.h"
#include "Platform/Foundation/String.h"
#include "Platform/Runtime/Autorelease.h"
#include "Platform/Runtime/MessageSend.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

using namespace GtkTest;
using namespace Platform::AppKit;
using namespace Platform::Runtime;

namespace
{
Object* OwnerText(Object*, Selector, Object*, int tag, NSPoint point, void*)
{
    char text[64];
    std::snprintf(text, sizeof text, "tip %d at %g,%g", tag, point.x, point.y);
    return Autorelease(Platform::Foundation::MakeString(text));
}

// One letter and 200,000 accents: a text the toolkit would take minutes to lay out whole.
std::string LongCluster(std::size_t marks)
{
    std::string text = "a";
    for (std::size_t i = 0; i < marks; ++i)
        text += "\xCC\x81";
    return text;
}

Object* LongOwnerText(Object*, Selector, Object*, int, NSPoint, void*)
{
    return Autorelease(Platform::Foundation::MakeString(LongCluster(200000).c_str()));
}

using TooltipText = Object* (*)(Object*, Selector, Object*, int, NSPoint, void*);

// A tooltip owner whose texts `text` gives.
Class* MakeOwnerClass(const char* name, TooltipText text)
{
    Class* c = AllocateClass(name, RootClass());
    AddMethod(c, S("view:stringForToolTip:point:userData:"), text, "@@:@i{_NSPoint=ff}^v");
    RegisterClass(c);
    return c;
}

using GtkPicture = CGtkTest;

// A window whose whole content has a tooltip of `owner` (its tag in `tag`), on screen, the pointer
// resting over it.
Object* ShowTooltipWindow(const char* title, Object* owner, int& tag)
{
    Object* window = AppKitTest::MakeWindow(title, NSMakeRect(0, 0, 200, 100), 1);
    Object* view = Send<Object*>(window, S("contentView"));
    tag = Send<int>(view, S("addToolTipRect:owner:userData:"), NSMakeRect(0, 0, 200, 100), owner,
                    static_cast<void*>(nullptr));
    Send<void>(window, S("makeKeyAndOrderFront:"), static_cast<Object*>(nullptr));
    EXPECT_TRUE(PumpUntil([window] { return gtk_widget_get_mapped(AreaOf(window)) != FALSE; }));
    MovePointerOver(window, 30, 20);
    return window;
}
} // namespace

TEST_F(GtkPicture, TheXWindowShowsWhatAHeadlessRunDrawsPixelForPixel)
{
    cairo_surface_t* picture = HeadlessPicture();
    ASSERT_NE(picture, nullptr) << "the Headless run of the scene failed";
    ASSERT_EQ(cairo_image_surface_get_width(picture), kPictureWidth);
    ASSERT_EQ(cairo_image_surface_get_height(picture), kPictureHeight);

    Object* window = BuildPictureWindow();
    ASSERT_TRUE(PumpUntil([window] { return gtk_widget_get_mapped(AreaOf(window)) != FALSE; }));
    GdkWindow* shown = gtk_widget_get_window(AreaOf(window));
    EXPECT_EQ(gdk_window_get_width(shown), kPictureWidth);
    EXPECT_EQ(gdk_window_get_height(shown), kPictureHeight);
    std::string first;
    // The server shows it once the toolkit has drawn it, a few frames after mapping.
    const bool same = PumpUntil([&] { return Differences(shown, picture, first) == 0; });
    EXPECT_TRUE(same) << Differences(shown, picture, first) << " pixels differ; " << first;
    cairo_surface_destroy(picture);
    Release(window);
}

TEST_F(GtkPicture, TheToolkitsTooltipShowsTheOwnersText)
{
    static Class* const ownerClass = MakeOwnerClass("GtkTest_TooltipOwner", &OwnerText);
    Object* owner = CreateInstance(ownerClass);
    int tag = 0;
    Object* window = ShowTooltipWindow("tips", owner, tag);
    EXPECT_EQ(tag, 1);
    ASSERT_TRUE(PumpUntil([] { return ShownTooltip().has_value(); })) << "no tooltip came";
    const std::optional<std::string> expected = Driver::TooltipAt(window, 30, 20);
    ASSERT_TRUE(expected.has_value());
    EXPECT_EQ(*expected, "tip 1 at 30,79");
    EXPECT_EQ(ShownTooltip(), expected);
    Release(owner);
    Release(window);
}

// The toolkit lays a tooltip out whole: it is handed as much of the text as one line of text lays out.
TEST_F(GtkPicture, TheToolkitIsHandedTheTooltipThatOneLineLaysOut)
{
    static Class* const ownerClass = MakeOwnerClass("GtkTest_LongTooltipOwner", &LongOwnerText);
    Object* owner = CreateInstance(ownerClass);
    int tag = 0;
    Object* window = ShowTooltipWindow("long tips", owner, tag);
    ASSERT_TRUE(PumpUntil([] { return ShownTooltip().has_value(); })) << "no tooltip came";
    EXPECT_EQ(ShownTooltip(), std::optional<std::string>(LongCluster(30)));
    Release(owner);
    Release(window);
}
