#include "DataModel/GUIWidgets/SurfaceWidgetsTestSupport.h"
#include "GUI/OpenGL/OpenGLTestSupport.h"

#include "Orvak/DataModel/GUIWidgets/C3DColorSurface.h"
#include "Orvak/DataModel/GUIWidgets/C3DGrid.h"
#include "Orvak/GUI/OpenGL/C3DObjectBase.h"
#include "Orvak/GUI/OpenGL/CGUI3DObjectViewer.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace Orvak::DataModel::GUIWidgets;
using Orvak::DataModel::Objects::CCaptureSurface;
using Orvak::DataModel::Objects::CParamInfo;
using Orvak::GUI::OpenGL::C3DCompositeObject;
using Orvak::GUI::OpenGL::CGUI3DObjectViewer;

namespace Scene3DPictureTest
{
// A 100 x 100 viewer looking straight down z at the unit grid from 2 units away: one unit spans
// about 60 pixels, so the grid's lines are 6 pixels apart. The scene is moved so that the lines
// through 0.5 fall on pixel centres (column 50, row 49) rather than between two pixels.
class Scene3DPictureTest : public OrvakTest::OpenGL::COpenGLTest
{
protected:
    static constexpr float kHalfPixel = 0.5f / 60.355f;
    static constexpr std::uint32_t kGridColor = 0xFFE1E1E1U;
    static constexpr std::uint32_t kSurfaceColor = 0xFF0000FFU;

    // The surface lies flat behind the grid's z = 0 plane, in its low colour.
    Scene3DPictureTest() { OrvakTest::SetUnitSurface(surface, [](float, float) { return -0.5f; }); }

    CCaptureSurface surface;
    CParamInfo axis = OrvakTest::Axis(0, 1, 0);
};

TEST_F(Scene3DPictureTest, TheGridsLinesShowInItsColourOverTheSurface)
{
    auto* root = new C3DCompositeObject;
    auto* mesh = new C3DColorSurface(surface);
    mesh->SetLowColor(Orvak::Graphics::CRGBColor(0, 0, 255));
    root->AddChild(mesh);
    auto* grid = new C3DGrid(axis, axis, axis);
    root->AddChild(grid);
    CGUI3DObjectViewer viewer(root);
    Create(viewer, 100, 100);
    viewer.SetTranslationX(-0.5f + kHalfPixel);
    viewer.SetTranslationY(-0.5f + kHalfPixel);
    viewer.SetTranslationZ(-2.0f);

    // The x line through 0.5 runs down column 50, the y line through 0.5 along row 49.
    for (const int row : {30, 40, 56, 70})
        EXPECT_EQ(Pixel(50, row), kGridColor) << "x line, row " << row;
    for (const int column : {30, 40, 53, 70})
        EXPECT_EQ(Pixel(column, 49), kGridColor) << "y line, column " << column;
    // Between the lines the surface shows through; outside the scene the view shows its clear colour,
    // black on the opaque surface.
    for (const int at : {47, 53})
        EXPECT_EQ(Pixel(at, at), kSurfaceColor) << at;
    EXPECT_EQ(Pixel(2, 2), 0xFF000000U);
    EXPECT_EQ(Pixel(97, 97), 0xFF000000U);

    // Without the grid only the surface remains where its lines were.
    grid->SetVisible(false);
    EXPECT_EQ(Pixel(50, 40), kSurfaceColor);
    EXPECT_EQ(Pixel(40, 49), kSurfaceColor);
    viewer.DestroySystemObject();
}
} // namespace Scene3DPictureTest
