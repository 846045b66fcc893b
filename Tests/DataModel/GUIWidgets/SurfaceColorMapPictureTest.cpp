#include "DataModel/GUIWidgets/SurfaceWidgetsTestSupport.h"
#include "GUI/Mac/NativeTestSupport.h"
#include "Support/GeometryPrinting.h"

#include "Orvak/DataModel/GUIWidgets/CGUISurfaceColorMap.h"
#include "Orvak/GUI/LightWidgets/CGraphicsLightWidget.h"
#include "Orvak/GUI/LightWidgets/CLightWidgetAdapter.h"
#include "Orvak/Graphics/CColorDrawer.h"
#include "Platform/AppKit/Driver.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace Orvak::DataModel::GUIWidgets;
using Orvak::Core::C2DPoint;
using Orvak::Core::C2DRectangle;
using Orvak::DataModel::Objects::CCaptureSurface;
namespace Driver = Platform::AppKit::Driver;

namespace
{
// A Headless window of the given width and a height of 20, whose red background widget holds the
// widgets a test adds.
class ColorMapWindowTest : public OrvakTest::CNativeTest
{
protected:
    void Show(int width)
    {
        root.SetSize({width, 20});
        m_window = Keep(OrvakTest::MakeKeyNativeWindow(NSMakeRect(100, 400, width, 20), 0));
        ASSERT_TRUE(adapter.CreateCustomView(OrvakTest::ContentViewOf(m_window)));
        Driver::Pump();
        Driver::DisplayAll();
    }
    void TearDown() override
    {
        root.RemoveAllChildren();
        CNativeTest::TearDown();
    }

    Orvak::Graphics::CColorDrawer background{Orvak::Graphics::CRGBColor(255, 0, 0), false};
    Orvak::GUI::LightWidgets::CGraphicsLightWidget root{&background, 0};
    Orvak::GUI::CLightWidgetAdapter adapter{&root, 0};
    OrvakTest::NativeObject* m_window = nullptr;
};

// A 40 x 20 colour map of z = (x + y) / 2 over 4 x 4 cells of 10 x 5 pixels.
class SurfaceColorMapPictureTest : public ColorMapWindowTest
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
        Show(40);
    }
    uint32_t At(int x, int y) const { return Driver::PixelAt(m_window, x, y) & 0xFFFFFF; }

    CCaptureSurface surface;
    CGUISurfaceColorMap map{surface};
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

namespace
{
// In a 60 x 20 window over a red background: a green area (0, 0, 20, 20), and above it a 40 x 20
// colour map at (10, 0), which hides the area's right half. The map has a cell a pixel: a part of a
// stretched grid drawn again may round a little differently from the whole.
class SurfaceColorMapOverNeighbourTest : public ColorMapWindowTest
{
protected:
    void SetUp() override
    {
        CNativeTest::SetUp();
        OrvakTest::SetUnitSurface(surface, [this](float x, float y) {
            ++evaluations;
            return (x + y) * 0.5f;
        });
        map.SetSize({40, 20});
        map.SetPosition({10, 0});
        neighbour.SetSize({20, 20});
        root.AddChild(neighbour, 0);
        root.AddChild(map, 0);
        Show(60);
    }
    std::vector<uint32_t> Pixels() const
    {
        std::vector<uint32_t> pixels;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 60; ++x)
                pixels.push_back(Driver::PixelAt(m_window, x, y));
        return pixels;
    }

    static constexpr int kGrid = 40 * 20;
    int evaluations = 0;
    CCaptureSurface surface;
    CGUISurfaceColorMap map{surface};
    Orvak::Graphics::CColorDrawer area{Orvak::Graphics::CRGBColor(0, 255, 0), false};
    Orvak::GUI::LightWidgets::CGraphicsLightWidget neighbour{&area, 0};
};
} // namespace

TEST_F(SurfaceColorMapOverNeighbourTest, ANeighbourBelowDrawsAgainOnlyWhereTheMapLeavesItShown)
{
    ASSERT_EQ(evaluations, kGrid);
    const std::vector<uint32_t> before = Pixels();
    OrvakTest::CRedrawLog asked(root.GetRecursiveGraphics());
    area.SetColor(Orvak::Graphics::CRGBColor(0, 0, 255));
    EXPECT_EQ(asked.Take(), std::vector<C2DRectangle>{C2DRectangle(0, 0, 10, 20)});
    Driver::DisplayAll();
    EXPECT_EQ(evaluations, kGrid);
    EXPECT_EQ(Driver::PixelAt(m_window, 5, 10), 0xFF0000FFu);
    const std::vector<uint32_t> after = Pixels();
    for (int y = 0; y < 20; ++y)
        for (int x = 10; x < 50; ++x)
        {
            const auto at = static_cast<size_t>(y * 60 + x);
            EXPECT_EQ(after[at], before[at]) << x << ", " << y;
        }
    // The window drawn whole over again shows the same.
    root.Invalidate();
    Driver::DisplayAll();
    EXPECT_EQ(Pixels(), after);
    EXPECT_EQ(evaluations, kGrid);
}

TEST_F(SurfaceColorMapOverNeighbourTest, APartOfTheMapDrawnAgainComputesNoGrid)
{
    const std::vector<uint32_t> before = Pixels();
    map.InvalidateRect({5, 5, 10, 10});
    Driver::DisplayAll();
    EXPECT_EQ(evaluations, kGrid);
    EXPECT_EQ(Pixels(), before);

    // A change of the surface computes it again, once.
    OrvakTest::SetUnitSurface(surface, [this](float x, float) {
        ++evaluations;
        return x;
    });
    Driver::DisplayAll();
    EXPECT_EQ(evaluations, 2 * kGrid);
    EXPECT_NE(Pixels(), before);
}
