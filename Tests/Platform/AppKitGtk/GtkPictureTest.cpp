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
// Runs this program's Headless mode for the scene; the picture it drew, or null.
cairo_surface_t* HeadlessPicture()
{
    char self[4096] = {};
    if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0)
        return nullptr;
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("gtk-picture-" + std::to_string(getpid()) + ".png")).string();
    const std::string command = std::string("'") + self + "' --headless-picture='" + path + "'";
    if (std::system(command.c_str()) != 0)
        return nullptr;
    cairo_surface_t* picture = cairo_image_surface_create_from_png(path.c_str());
    std::remove(path.c_str());
    if (cairo_surface_status(picture) != CAIRO_STATUS_SUCCESS)
    {
        cairo_surface_destroy(picture);
        return nullptr;
    }
    return picture;
}

// The pixels where the X window and the picture differ (0xRRGGBB each), counted.
int Differences(GdkWindow* window, cairo_surface_t* picture, std::string& first)
{
    GdkPixbuf* shown = gdk_pixbuf_get_from_window(window, 0, 0, kPictureWidth, kPictureHeight);
    if (shown == nullptr)
    {
        first = "the window could not be read";
        return kPictureWidth * kPictureHeight;
    }
    cairo_surface_flush(picture);
    const unsigned char* data = cairo_image_surface_get_data(picture);
    const int stride = cairo_image_surface_get_stride(picture);
    const unsigned char* pixels = gdk_pixbuf_get_pixels(shown);
    const int rowstride = gdk_pixbuf_get_rowstride(shown);
    const int channels = gdk_pixbuf_get_n_channels(shown);
    int count = 0;
    first.clear();
    for (int y = 0; y < kPictureHeight; ++y)
    {
        for (int x = 0; x < kPictureWidth; ++x)
        {
            const uint32_t want = reinterpret_cast<const uint32_t*>(data + y * stride)[x] & 0xFFFFFFu;
            const unsigned char* p = pixels + y * rowstride + x * channels;
            const uint32_t got = (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
            if (want == got)
                continue;
            if (count++ == 0)
            {
                char text[96];
                std::snprintf(text, sizeof text, "first at %d,%d: shown %06X, drawn %06X", x, y, got, want);
                first = text;
            }
        }
    }
    g_object_unref(shown);
    return count;
}

Object* OwnerText(Object*, Selector, Object*, int tag, NSPoint point, void*)
{
    char text[64];
    std::snprintf(text, sizeof text, "tip %d at %g,%g", tag, point.x, point.y);
    return Autorelease(Platform::Foundation::MakeString(text));
}

// The text of the tooltip window the toolkit shows; none while it shows none.
std::optional<std::string> ShownTooltip()
{
    GList* toplevels = gtk_window_list_toplevels();
    std::optional<std::string> text;
    for (GList* it = toplevels; it != nullptr; it = it->next)
    {
        auto* window = static_cast<GtkWidget*>(it->data);
        if (gtk_widget_get_visible(window) && gtk_window_get_window_type(GTK_WINDOW(window)) == GTK_WINDOW_POPUP &&
            !LabelTextIn(window).empty())
            text = LabelTextIn(window);
    }
    g_list_free(toplevels);
    return text;
}

using GtkPicture = CGtkTest;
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
    static Class* const ownerClass = [] {
        Class* c = AllocateClass("GtkTest_TooltipOwner", RootClass());
        AddMethod(c, S("view:stringForToolTip:point:userData:"), &OwnerText, "@@:@i{_NSPoint=ff}^v");
        RegisterClass(c);
        return c;
    }();
    Object* window = AppKitTest::MakeWindow("tips", NSMakeRect(0, 0, 200, 100), 1);
    Object* view = Send<Object*>(window, S("contentView"));
    Object* owner = CreateInstance(ownerClass);
    EXPECT_EQ(Send<int>(view, S("addToolTipRect:owner:userData:"), NSMakeRect(0, 0, 200, 100), owner,
                        static_cast<void*>(nullptr)),
              1);
    Send<void>(window, S("makeKeyAndOrderFront:"), static_cast<Object*>(nullptr));
    ASSERT_TRUE(PumpUntil([window] { return gtk_widget_get_mapped(AreaOf(window)) != FALSE; }));

    // The real pointer goes over the window, as a user's would.
    GdkWindow* area = gtk_widget_get_window(AreaOf(window));
    gint left = 0;
    gint top = 0;
    gdk_window_get_origin(area, &left, &top);
    GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_window_get_display(area)));
    gdk_device_warp(pointer, gdk_window_get_screen(area), left + 30, top + 20);
    ASSERT_TRUE(PumpUntil([] { return ShownTooltip().has_value(); })) << "no tooltip came";
    const std::optional<std::string> expected = Driver::TooltipAt(window, 30, 20);
    ASSERT_TRUE(expected.has_value());
    EXPECT_EQ(*expected, "tip 1 at 30,79");
    EXPECT_EQ(ShownTooltip(), expected);
    Release(owner);
    Release(window);
}
