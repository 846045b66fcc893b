/*
 * Runs the widgets in real GTK windows and checks what the toolkit shows. Two tests compare a
 * window's pixels with a picture of the same scene from a Headless run; the other three drive a
 * tooltip, a menu and an XY pad through the toolkit and read back texts, positions and parameter
 * values. Drawing, mapping and pointer events arrive later than the call that causes them, so the
 * tests wait with PumpUntil for a condition before they look. Windows a test makes itself are
 * released at its end.
 */
#include "DataModel/GUIWidgets/Gtk/FineEditPanelScene.h"
#include "DataModel/GUIWidgets/Gtk/GridSurfaceScene.h"
#include "Platform/AppKitGtk/GtkTestSupport.h"

#include "Orvak/DataModel/GUIWidgets/CGUIInvisibleParamDropDownList.h"
#include "Orvak/DataModel/GUIWidgets/CGUIParamMouseCoordinates.h"
#include "Orvak/DataModel/GUIWidgets/CGUIStringViewer.h"
#include "Orvak/DataModel/GUIWidgets/CGUISysParamTooltip.h"
#include "Orvak/DataModel/Objects/CCaptureString.h"
#include "Orvak/DataModel/Objects/CEnumToText.h"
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
#include <vector>

using namespace GtkTest;
using namespace GuiWidgetsGtkTest;
using Platform::Runtime::Object;
namespace Driver = Platform::AppKit::Driver;

namespace
{
using GtkSkinWidgets = CGtkTest;
} // namespace

TEST_F(GtkSkinWidgets, TheOpenFineEditPanelShowsWhatAHeadlessRunDraws)
{
    // The expected picture is fetched before the panel opens here, so a failed run is reported
    // without a window on the screen.
    cairo_surface_t* picture = HeadlessPicture();
    ASSERT_NE(picture, nullptr) << "the Headless run of the panel failed";

    CFineEditPanelScene scene;
    Object* window = scene.dialog.GetNativeWindow();
    ASSERT_NE(window, nullptr);
    // An open panel holds its parameter captured; destroying the dialog below must end that.
    EXPECT_TRUE(scene.gain.IsCaptured());
    // A GTK widget has a GdkWindow to ask for only once it is realised, and waiting for the
    // mapping covers that.
    ASSERT_TRUE(PumpUntil([window] { return gtk_widget_get_mapped(AreaOf(window)) != FALSE; }));
    const Orvak::Core::C2DSize content = scene.dialog.GetSystemSize();
    // Both the picture and the shown window must have the dialog's content size before a pixel
    // comparison means anything.
    EXPECT_EQ(cairo_image_surface_get_width(picture), content.width);
    EXPECT_EQ(cairo_image_surface_get_height(picture), content.height);
    GdkWindow* shown = gtk_widget_get_window(AreaOf(window));
    EXPECT_EQ(gdk_window_get_width(shown), content.width);
    EXPECT_EQ(gdk_window_get_height(shown), content.height);
    std::string first;
    // The server shows it once the toolkit has drawn it, a few frames after mapping.
    const bool same = PumpUntil([&] { return Differences(shown, picture, first) == 0; });
    // The message is built only on failure and compares again, so its count is the one after the
    // wait.
    EXPECT_TRUE(same) << Differences(shown, picture, first) << " pixels differ; " << first;
    cairo_surface_destroy(picture);
    scene.dialog.DestroySystemObject();
    EXPECT_FALSE(scene.gain.IsCaptured());
}

TEST_F(GtkSkinWidgets, TheGridAndSurfaceViewerShowsWhatAHeadlessRunDraws)
{
    // The option asks for the grid scene in place of the panel.
    cairo_surface_t* picture = HeadlessPicture("--headless-3d-picture=");
    ASSERT_NE(picture, nullptr) << "the Headless run of the scene failed";
    ASSERT_EQ(cairo_image_surface_get_width(picture), CGridSurfaceScene::kSize);
    ASSERT_EQ(cairo_image_surface_get_height(picture), CGridSurfaceScene::kSize);

    CGridSurfaceScene scene;
    ASSERT_TRUE(PumpUntil([&scene] { return gtk_widget_get_mapped(AreaOf(scene.window)) != FALSE; }));
    GdkWindow* shown = gtk_widget_get_window(AreaOf(scene.window));
    std::string first;
    const bool same = PumpUntil([&] { return Differences(shown, picture, first) == 0; });
    EXPECT_TRUE(same) << Differences(shown, picture, first) << " pixels differ; " << first;
    cairo_surface_destroy(picture);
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
    // Changed after the tooltip was attached and the window shown: a text taken at creation would
    // read 0.5, not 0.75.
    gain.SetValue(0.75f);

    // Inside the text widget, which covers columns 10 to 109 and rows 10 to 39.
    MovePointerOver(window, 40, 20);
    ASSERT_TRUE(PumpUntil([] { return ShownTooltip().has_value(); })) << "no tooltip came";
    EXPECT_EQ(ShownTooltip(), std::optional<std::string>("0.75 dB"));
    // The child leaves root while both are alive. window is a raw pointer, so going out of scope
    // would not release it.
    root.RemoveAllChildren();
    Platform::Runtime::Release(window);
}

// The toolkit's menu lists the value texts, and opens with its top-left corner at the button's
// top-right corner (50, 10), not where the user last was.
TEST_F(GtkSkinWidgets, TheMenuButtonsMenuIsTheToolkitsAtItsTopRightCornerListingTheValueTexts)
{
    using namespace Orvak::DataModel::Objects;
    CCaptureParam law;
    // Three integer values, 0 to 2, match the three texts; value 1 stands for -4.5 dB, the entry
    // that must be checked.
    law.GetInfo().SetInfo(CParamInfo(kParamTypeInteger, 0.0f, 2.0f, 0.0f, "Pan Law", "", nullptr,
                                     new CEnumToText("-3 dB;-4.5 dB;-6 dB", 0), 1));
    law.SetValue(1.0f);
    Orvak::DataModel::GUIWidgets::CGUIInvisibleParamDropDownList button(law);
    button.GetMenuAction().GetTextViewer().GetFormatter().SetContent("{text_value}");
    button.SetPosition({10, 10});
    button.SetSize({40, 20});
    Orvak::Graphics::CColorDrawer background{Orvak::Graphics::CRGBColor(255, 255, 255), false};
    Orvak::GUI::LightWidgets::CGraphicsLightWidget root{&background, 0};
    root.SetSize({200, 100});
    root.AddChild(button, 0);
    Orvak::GUI::CLightWidgetAdapter adapter{&root, 0};
    Object* window = AppKitTest::MakeWindow("menu", NSMakeRect(0, 0, 200, 100), 1);
    ASSERT_TRUE(adapter.CreateCustomView(Platform::Runtime::Send<Object*>(window, S("contentView"))));
    Platform::Runtime::Send<void>(window, S("makeKeyAndOrderFront:"), static_cast<Object*>(nullptr));
    ASSERT_TRUE(PumpUntil([window] { return gtk_widget_get_mapped(AreaOf(window)) != FALSE; }));

    std::vector<std::string> titles;
    std::vector<bool> checked;
    gint menuX = -1;
    gint menuY = -1;
    // Set up before Execute, since the checks straight after Execute already read what this answer
    // collected. Returning false means the menu is not up yet.
    AnswerWhenShown([&] {
        GtkWidget* shown = FindShownMenu();
        GdkWindow* top = shown != nullptr ? gtk_widget_get_window(gtk_widget_get_toplevel(shown)) : nullptr;
        // Leaves before anything is collected, so a repeated call does not add titles twice.
        if (top == nullptr || gdk_window_is_visible(top) == FALSE)
            return false;
        gdk_window_get_origin(top, &menuX, &menuY);
        GList* items = gtk_container_get_children(GTK_CONTAINER(shown));
        for (GList* at = items; at != nullptr; at = at->next)
        {
            auto* item = static_cast<GtkWidget*>(at->data);
            titles.push_back(LabelTextIn(item));
            checked.push_back(GTK_IS_CHECK_MENU_ITEM(item) &&
                              gtk_check_menu_item_get_active(GTK_CHECK_MENU_ITEM(item)) != FALSE);
        }
        // Looked up before the list is freed; freeing it leaves the menu items, which belong to
        // the menu. With fewer than three items g_list_nth_data gives null.
        GtkWidget* third = static_cast<GtkWidget*>(g_list_nth_data(items, 2));
        g_list_free(items);
        // Comes last because activating an item with TRUE also closes the menu, whose items were
        // read above.
        if (third != nullptr)
            gtk_menu_shell_activate_item(GTK_MENU_SHELL(shown), third, TRUE);
        return true;
    });
    // What a click on the button runs.
    button.GetMenuAction().Execute();
    EXPECT_EQ(titles, (std::vector<std::string>{"-3 dB", "-4.5 dB", "-6 dB"}));
    EXPECT_EQ(checked, (std::vector<bool>{false, true, false}));
    gint areaX = 0;
    gint areaY = 0;
    gdk_window_get_origin(gtk_widget_get_window(AreaOf(window)), &areaX, &areaY);
    // The difference of two screen origins is the menu's place in the window: the button's left 10
    // plus its width 40, and its top 10.
    EXPECT_EQ(menuX - areaX, 50);
    EXPECT_EQ(menuY - areaY, 10);
    // The third entry is value 2, the end of the range 0..2, hence position 1.
    EXPECT_FLOAT_EQ(button.GetControl().GetPosition(), 1.0f);
    EXPECT_FALSE(law.IsCaptured());
    EXPECT_EQ(FindShownMenu(), nullptr);
    root.RemoveAllChildren();
    Platform::Runtime::Release(window);
}

TEST_F(GtkSkinWidgets, TheXYPadsParametersFollowTheRealPointer)
{
    using namespace Orvak::DataModel::Objects;
    CCaptureParam x;
    CCaptureParam y;
    for (CCaptureParam* param : {&x, &y})
    {
        param->GetInfo().SetInfo(CParamInfo(kParamTypeContinuous, 0.0f, 1.0f, 0.0f, "Axis", "", nullptr, nullptr, 1));
        // Both start at 0, so the 0.5 and 1 expected below have to come from the pointer.
        param->SetValue(0.0f);
    }
    Orvak::DataModel::GUIWidgets::CGUIParamMouseCoordinates pad(x, y);
    pad.SetPosition({20, 20});
    // Odd sizes put a pixel exactly in the middle: column 50 of 0..100 and row 25 of 0..50.
    pad.SetSize({101, 51});
    Orvak::Graphics::CColorDrawer background{Orvak::Graphics::CRGBColor(255, 255, 255), false};
    Orvak::GUI::LightWidgets::CGraphicsLightWidget root{&background, 0};
    root.SetSize({200, 100});
    root.AddChild(pad, 0);
    Orvak::GUI::CLightWidgetAdapter adapter{&root, 0};
    Object* window = AppKitTest::MakeWindow("pad", NSMakeRect(0, 0, 200, 100), 1);
    ASSERT_TRUE(adapter.CreateCustomView(Platform::Runtime::Send<Object*>(window, S("contentView"))));
    Platform::Runtime::Send<void>(window, S("makeKeyAndOrderFront:"), static_cast<Object*>(nullptr));
    ASSERT_TRUE(PumpUntil([window] { return gtk_widget_get_mapped(AreaOf(window)) != FALSE; }));

    // Entering the pad is no move over it: the pointer goes on by a pixel.
    MovePointerOver(window, 69, 45);
    // Delivers the entry on its own, so the next move is a separate event.
    Pump();
    // Column 70 - 20 = 50 of 100 and row 45 - 20 = 25 of 50 give 0.5 on both axes.
    MovePointerOver(window, 70, 45);
    EXPECT_TRUE(PumpUntil([&] { return x.GetValue() == 0.5f && y.GetValue() == 0.5f; }))
        << x.GetValue() << ", " << y.GetValue();
    // The pad's top-right pixel, column 100 and row 0: y is 1 there because it grows upwards.
    MovePointerOver(window, 120, 20);
    EXPECT_TRUE(PumpUntil([&] { return x.GetValue() == 1.0f && y.GetValue() == 1.0f; }))
        << x.GetValue() << ", " << y.GetValue();
    // Moving without a pressed button must leave no capture behind.
    EXPECT_FALSE(x.IsCaptured() || y.IsCaptured());
    root.RemoveAllChildren();
    Platform::Runtime::Release(window);
}
