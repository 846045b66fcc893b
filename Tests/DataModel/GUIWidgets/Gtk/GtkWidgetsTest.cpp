#include "DataModel/GUIWidgets/Gtk/FineEditPanelScene.h"
#include "Platform/AppKitGtk/GtkTestSupport.h"

#include "Orvak/DataModel/GUIWidgets/CGUIStringViewer.h"
#include "Orvak/DataModel/GUIWidgets/CGUISysParamTooltip.h"
#include "Orvak/DataModel/Objects/CCaptureString.h"
#include "Orvak/GUI/LightWidgets/CGraphicsLightWidget.h"
#include "Orvak/GUI/LightWidgets/CLightWidgetAdapter.h"
#include "Orvak/Graphics/CColorDrawer.h"
#include "Platform/AppKit/Driver.h"
#include "Platform/Runtime/MessageSend.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

using namespace GtkTest;
using namespace GuiWidgetsGtkTest;
using Platform::Runtime::Object;
namespace Driver = Platform::AppKit::Driver;

namespace
{
// Runs this program's Headless mode for the panel; the picture it drew, or null.
cairo_surface_t* HeadlessPanelPicture()
{
    char self[4096] = {};
    if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0)
        return nullptr;
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("gtk-panel-" + std::to_string(getpid()) + ".png")).string();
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

// The pixels where the X window and the picture differ (0xRRGGBB each) over the picture, counted.
int Differences(GdkWindow* window, cairo_surface_t* picture, std::string& first)
{
    const int width = cairo_image_surface_get_width(picture);
    const int height = cairo_image_surface_get_height(picture);
    GdkPixbuf* shown = gdk_pixbuf_get_from_window(window, 0, 0, width, height);
    if (shown == nullptr)
    {
        first = "the window could not be read";
        return width * height;
    }
    cairo_surface_flush(picture);
    const unsigned char* data = cairo_image_surface_get_data(picture);
    const int stride = cairo_image_surface_get_stride(picture);
    const unsigned char* pixels = gdk_pixbuf_get_pixels(shown);
    const int rowstride = gdk_pixbuf_get_rowstride(shown);
    const int channels = gdk_pixbuf_get_n_channels(shown);
    int count = 0;
    first.clear();
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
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

using GtkSkinWidgets = CGtkTest;
} // namespace

TEST_F(GtkSkinWidgets, TheOpenFineEditPanelShowsWhatAHeadlessRunDraws)
{
    cairo_surface_t* picture = HeadlessPanelPicture();
    ASSERT_NE(picture, nullptr) << "the Headless run of the panel failed";

    CFineEditPanelScene scene;
    Object* window = scene.dialog.GetNativeWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(scene.gain.IsCaptured());
    ASSERT_TRUE(PumpUntil([window] { return gtk_widget_get_mapped(AreaOf(window)) != FALSE; }));
    const Orvak::Core::C2DSize content = scene.dialog.GetSystemSize();
    EXPECT_EQ(cairo_image_surface_get_width(picture), content.width);
    EXPECT_EQ(cairo_image_surface_get_height(picture), content.height);
    GdkWindow* shown = gtk_widget_get_window(AreaOf(window));
    EXPECT_EQ(gdk_window_get_width(shown), content.width);
    EXPECT_EQ(gdk_window_get_height(shown), content.height);
    std::string first;
    // The server shows it once the toolkit has drawn it, a few frames after mapping.
    const bool same = PumpUntil([&] { return Differences(shown, picture, first) == 0; });
    EXPECT_TRUE(same) << Differences(shown, picture, first) << " pixels differ; " << first;
    cairo_surface_destroy(picture);
    scene.dialog.DestroySystemObject();
    EXPECT_FALSE(scene.gain.IsCaptured());
}

TEST_F(GtkSkinWidgets, TheToolkitsTooltipShowsTheParametersCurrentText)
{
    Orvak::DataModel::Objects::CCaptureParam gain;
    gain.GetInfo().SetInfo(Orvak::DataModel::Objects::CParamInfo(Orvak::DataModel::Objects::kParamTypeContinuous, 0.0f,
                                                                  1.0f, 0.0f, "Gain", "dB", nullptr, nullptr, 1));
    gain.SetValue(0.5f);
    Orvak::DataModel::Objects::CCaptureString label;
    label.SetValue("Gain");
    Orvak::DataModel::GUIWidgets::CGUIStringViewer text(label, false);
    text.SetPosition({10, 10});
    text.SetSize({100, 30});
    Orvak::Graphics::CColorDrawer background{Orvak::Graphics::CRGBColor(255, 255, 255), false};
    Orvak::GUI::LightWidgets::CGraphicsLightWidget root{&background, 0};
    root.SetSize({200, 100});
    root.AddChild(text, 0);
    Orvak::GUI::CLightWidgetAdapter adapter{&root, 0};

    Object* window = AppKitTest::MakeWindow("tips", NSMakeRect(0, 0, 200, 100), 1);
    ASSERT_TRUE(adapter.CreateCustomView(Platform::Runtime::Send<Object*>(window, S("contentView"))));
    Orvak::DataModel::GUIWidgets::CGUISysParamTooltip tip(gain);
    ASSERT_TRUE(tip.Create(static_cast<Orvak::GUI::ILightWidget&>(text)));
    Platform::Runtime::Send<void>(window, S("makeKeyAndOrderFront:"), static_cast<Object*>(nullptr));
    ASSERT_TRUE(PumpUntil([window] { return gtk_widget_get_mapped(AreaOf(window)) != FALSE; }));
    gain.SetValue(0.75f);

    // The real pointer goes over the text, as a user's would.
    GdkWindow* area = gtk_widget_get_window(AreaOf(window));
    gint left = 0;
    gint top = 0;
    gdk_window_get_origin(area, &left, &top);
    GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_window_get_display(area)));
    gdk_device_warp(pointer, gdk_window_get_screen(area), left + 40, top + 20);
    ASSERT_TRUE(PumpUntil([] { return ShownTooltip().has_value(); })) << "no tooltip came";
    EXPECT_EQ(ShownTooltip(), std::optional<std::string>("0.75 dB"));
    root.RemoveAllChildren();
    Platform::Runtime::Release(window);
}
