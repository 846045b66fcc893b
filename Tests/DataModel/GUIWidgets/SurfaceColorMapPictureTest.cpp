#include "DataModel/GUIWidgets/SurfaceWidgetsTestSupport.h"
#include "GUI/Mac/NativeTestSupport.h"

#include "Orvak/DataModel/GUIWidgets/CGUISurfaceColorMap.h"
#include "Orvak/GUI/LightWidgets/CGraphicsLightWidget.h"
#include "Orvak/GUI/LightWidgets/CLightWidgetAdapter.h"
#include "Orvak/Graphics/CColorDrawer.h"
#include "Platform/AppKit/Driver.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace Orvak::DataModel::GUIWidgets;
using Orvak::Core::C2DPoint;
using Orvak::DataModel::Objects::CCaptureSurface;
namespace Driver = Platform::AppKit::Driver;

namespace
{
// A 40 x 20 colour map of z = (x + y) / 2 over 4 x 4 cells of 10 x 5 pixels, in a Headless window.
class SurfaceColorMapPictureTest : public OrvakTest::CNativeTest
{
protected:
    void SetUp() override
    {
        CNativeTest::SetUp();
        OrvakTest::SetUnitSurface(surface, [](float x, float y) { return (x + y) * 0.5f; });
        map.GetSurfaceViewer().GetXConfig().SetStepsCount(4);
        map.GetSurfaceViewer().GetYConfig().SetStepsCount(4);
        map.SetPosition({0, 0});
        map.SetSize({40, 20});
        root.AddChild(map, 0);
        root.SetSize({40, 20});
        m_window = Keep(OrvakTest::MakeKeyNativeWindow(NSMakeRect(100, 400, 40, 20), 0));
        ASSERT_TRUE(adapter.CreateCustomView(OrvakTest::ContentViewOf(m_window)));
        Driver::Pump();
        Driver::DisplayAll();
    }
    void TearDown() override
    {
        root.RemoveAllChildren();
        CNativeTest::TearDown();
    }
    uint32_t At(int x, int y) const { return Driver::PixelAt(m_window, x, y) & 0xFFFFFF; }

    CCaptureSurface surface;
    CGUISurfaceColorMap map{surface};
    Orvak::Graphics::CColorDrawer background{Orvak::Graphics::CRGBColor(255, 0, 0), false};
    Orvak::GUI::LightWidgets::CGraphicsLightWidget root{&background, 0};
    Orvak::GUI::CLightWidgetAdapter adapter{&root, 0};
    OrvakTest::NativeObject* m_window = nullptr;
};
} // namespace

TEST_F(SurfaceColorMapPictureTest, TheMapRunsFromBlackAtTheBottomLeftToWhiteAtTheTopRight)
{
    // The surface stretches the grid smoothly: a cell's centre may take a trace of its neighbours.
    EXPECT_LE(At(5, 17) & 0xFF, 3u);
    EXPECT_EQ(At(5, 17) & 0xFF, (At(5, 17) >> 16) & 0xFF);
    EXPECT_GE(At(35, 2) & 0xFF, 252u);
    EXPECT_EQ(At(35, 2) & 0xFF, (At(35, 2) >> 16) & 0xFF);
    // Along the diagonal of cell centres the greys grow, and the map covers the red background.
    uint32_t previous = At(5, 17);
    for (int k = 1; k < 4; ++k)
    {
        const uint32_t grey = At(5 + 10 * k, 17 - 5 * k);
        EXPECT_EQ(grey & 0xFF, (grey >> 16) & 0xFF) << k;
        EXPECT_GT(grey & 0xFF, previous & 0xFF) << k;
        previous = grey;
    }
    EXPECT_EQ(At(0, 0) & 0xFF, (At(0, 0) >> 16) & 0xFF);
    EXPECT_EQ(At(39, 19) & 0xFF, (At(39, 19) >> 16) & 0xFF);
}
