#pragma once

#include "Orvak/DataModel/Objects/CCaptureSurface.h"
#include "Orvak/DataModel/Objects/CParamInfo.h"
#include "Orvak/GUI/Mac/CWidget.h"
#include "Orvak/GUI/OpenGL/CGUI3DObjectViewer.h"
#include "Platform/Runtime/Runtime.h"

#include <string>

// A shown 100 x 100 window filled by a 3D viewer of the unit grid in front of a flat blue colour
// surface, seen straight down z from 2 units away. Either back end draws it the same.
namespace GuiWidgetsGtkTest
{
class CGridSurfaceScene
{
public:
    static constexpr int kSize = 100;

    CGridSurfaceScene();
    ~CGridSurfaceScene();
    CGridSurfaceScene(const CGridSurfaceScene&) = delete;
    CGridSurfaceScene& operator=(const CGridSurfaceScene&) = delete;

    Orvak::DataModel::Objects::CCaptureSurface surface;
    Orvak::DataModel::Objects::CParamInfo axis;
    Orvak::GUI::CCustomWidget parent;
    Orvak::GUI::OpenGL::CGUI3DObjectViewer viewer;
    Platform::Runtime::Object* window = nullptr;
};

// Headless: shows the scene and writes its window's content as PNG; the exit status.
int WriteGridSurfacePicture(const std::string& path);
} // namespace GuiWidgetsGtkTest
