/*
 * Builds the window that shows a unit grid in front of a flat surface and writes it as a picture.
 * The 3D objects hang under one root, the viewer draws that root inside a plain parent widget, and
 * the parent fills the window's content view. Creation runs from the window inwards and the
 * destructor undoes it from the viewer outwards.
 */
#include "DataModel/GUIWidgets/Gtk/GridSurfaceScene.h"

#include "DataModel/GUIWidgets/Gtk/FineEditPanelScene.h"
#include "DataModel/GUIWidgets/SurfaceWidgetsTestSupport.h"
#include "Platform/AppKit/AppKitTestSupport.h"

#include "Orvak/DataModel/GUIWidgets/C3DColorSurface.h"
#include "Orvak/DataModel/GUIWidgets/C3DGrid.h"
#include "Orvak/GUI/OpenGL/C3DObjectBase.h"
#include "Platform/AppKit/Application.h"
#include "Platform/Runtime/MessageSend.h"

namespace GuiWidgetsGtkTest
{
using namespace Orvak::DataModel::GUIWidgets;
namespace AppKit = Platform::AppKit;
namespace Runtime = Platform::Runtime;

namespace
{
Orvak::GUI::OpenGL::I3DObject* MakeGridOverSurface(Orvak::DataModel::Objects::CCaptureSurface& surface,
                                                   Orvak::DataModel::Objects::CParamInfo& axis)
{
    // The surface lies flat behind the grid's z = 0 plane, in its low colour.
    OrvakTest::SetUnitSurface(surface, [](float, float) { return -0.5f; });
    auto* root = new Orvak::GUI::OpenGL::C3DCompositeObject;
    auto* mesh = new C3DColorSurface(surface);
    mesh->SetLowColor(Orvak::Graphics::CRGBColor(0, 0, 255));
    root->AddChild(mesh);
    root->AddChild(new C3DGrid(axis, axis, axis));
    return root;
}
} // namespace

// The initialiser of viewer already uses surface and axis, so the class has to declare both before
// it.
CGridSurfaceScene::CGridSurfaceScene()
    : axis(OrvakTest::Axis(0, 1, 0)), viewer(MakeGridOverSurface(surface, axis))
{
    window = AppKitTest::MakeWindow("grid", NSMakeRect(200, 400, kSize, kSize), 0);
    parent.SetSize({kSize, kSize});
    parent.CreateCustomView(Runtime::Send<Runtime::Object*>(window, Runtime::Selector::Register("contentView")));
    viewer.SetSize({kSize, kSize});
    viewer.Create(static_cast<Orvak::GUI::IWidget&>(parent));
    // Centres the unit square on the line of sight, 0..1 becoming -0.5..0.5, and moves the grid to
    // z = -2 and the surface behind it to -2.5.
    viewer.SetTranslationX(-0.5f);
    viewer.SetTranslationY(-0.5f);
    viewer.SetTranslationZ(-2.0f);
    Runtime::Send<void>(window, Runtime::Selector::Register("orderFront:"), static_cast<Runtime::Object*>(nullptr));
}

// Runs before the members' own destructors, so both widgets leave the window before it is
// released.
CGridSurfaceScene::~CGridSurfaceScene()
{
    viewer.DestroySystemObject();
    parent.DestroySystemObject();
    Runtime::Release(window);
}

int WriteGridSurfacePicture(const std::string& path)
{
    if (!AppKit::Start(AppKit::EBackendKind::Headless))
        return 1;
    CGridSurfaceScene scene;
    return WriteWindowPicture(scene.window, path);
}
} // namespace GuiWidgetsGtkTest
