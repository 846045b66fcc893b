/*
 * Opens the fine-edit panel of one parameter and turns a window's content into a PNG file.
 * WriteHeadlessPicture starts the Headless back end before it builds the scene, then hands the
 * dialog's window to WriteWindowPicture.
 */
#include "DataModel/GUIWidgets/Gtk/FineEditPanelScene.h"

#include "Orvak/DataModel/Objects/CParamInfo.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Driver.h"

#include <cstdio>
#include <vector>

namespace GuiWidgetsGtkTest
{
using Orvak::DataModel::Objects::CParamInfo;
namespace AppKit = Platform::AppKit;

CFineEditPanelScene::CFineEditPanelScene()
{
    gain.GetInfo().SetInfo(CParamInfo(Orvak::DataModel::Objects::kParamTypeContinuous, 0.0f, 1.0f, 0.0f, "Gain", "dB",
                                      nullptr, nullptr, 1));
    gain.SetValue(0.5f);
    // Stays hidden until it is created and placed, so it first appears at its final position.
    dialog.SetVisible(false);
    dialog.Create(static_cast<Orvak::GUI::NativeObject*>(nullptr));
    dialog.SetPosition({120, 120});
    dialog.BringToFront();
    dialog.SetVisible(true);
}

int WriteWindowPicture(Platform::Runtime::Object* window, const std::string& path)
{
    AppKit::Driver::Pump();
    AppKit::Driver::DisplayAll();
    const std::vector<unsigned char> png = AppKit::Driver::SnapshotPng(window);
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return 1;
    const bool written = !png.empty() && std::fwrite(png.data(), 1, png.size(), file) == png.size();
    // fclose stands first so that the file is closed even after a failed write; its own failure
    // counts too.
    return std::fclose(file) == 0 && written ? 0 : 1;
}

int WriteHeadlessPicture(const std::string& path)
{
    if (!AppKit::Start(AppKit::EBackendKind::Headless))
        return 1;
    CFineEditPanelScene scene;
    return WriteWindowPicture(scene.dialog.GetNativeWindow(), path);
}
} // namespace GuiWidgetsGtkTest
