#include "Orvak/GUI/CLightWidgetLayoutCell.h"
#include "Orvak/GUI/CResourcesManager.h"
#include "Orvak/GUI/LightWidgets/CGraphicsLightWidget.h"
#include "Orvak/GUI/LightWidgets/CTextLightWidget.h"
#include "Orvak/GUI/Mac/PlatformForwarders.h"
#include "Orvak/Graphics/C2DGraphicsBase.h"
#include "Orvak/Layout/CGroupLayoutCell.h"
#include "Orvak/Layout/CLayoutOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

using namespace Orvak::GUI;
using namespace Orvak::GUI::LightWidgets;
using Orvak::Core::C2DPoint;
using Orvak::Core::C2DSize;
using Orvak::Layout::CGroupLayoutCell;
using Orvak::Layout::CLayoutOptions;

namespace
{
// Tells a flag when it goes.
class CMortalGraphics : public Orvak::Graphics::C2DGraphicsBase
{
public:
    explicit CMortalGraphics(bool& destroyed) : m_destroyed(destroyed) {}
    ~CMortalGraphics() override { m_destroyed = true; }
    void Draw(Orvak::Graphics::IDrawSurface&, const Orvak::Graphics::ISimple2DRegion*) override {}
    bool HitTest(const C2DPoint&) const override { return false; }
    bool IsTransparent() const override { return true; }

private:
    bool& m_destroyed;
};
// Notes where it is placed.
class CPlacedCell : public CGroupLayoutCell
{
public:
    CPlacedCell() : CGroupLayoutCell(50, 30, 0, 0, 0, Orvak::Layout::kRowLayout)
    {
        SetAutoWidth(false);
        SetAutoHeight(false);
    }
    void Place(const C2DPoint& position) override
    {
        placed = position;
        ++placements;
        CGroupLayoutCell::Place(position);
    }
    C2DPoint placed{-1, -1};
    int placements = 0;
};
} // namespace

TEST(LightWidgetKinds, GraphicsWidgetDeletesOnlyOwnedGraphics)
{
    for (int ownership : {0, 1})
    {
        bool destroyed = false;
        auto* graphics = new CMortalGraphics(destroyed);
        {
            CGraphicsLightWidget widget(graphics, ownership);
            graphics->SetSize({7, 3});
            EXPECT_EQ(widget.GetSize(), (C2DSize{7, 3}));
        }
        EXPECT_EQ(destroyed, ownership == 1);
        if (ownership == 0)
            delete graphics;
    }
}

TEST(LightWidgetKinds, NewTextWidgetIsEmptyInSystemColours)
{
    CTextLightWidget text(true);
    EXPECT_STREQ(text.GetText().GetValue(), "");
    EXPECT_EQ(text.GetTextDrawer().GetTextColor(), GetSystemColor(0));
    EXPECT_TRUE(text.GetTextDrawer().IsTransparent());
    CBitmapLightWidget bitmap;
    EXPECT_EQ(bitmap.GetSize(), bitmap.GetImageGraphics().GetSize());
}

TEST(LightWidgetLayoutCell, MeasuresOnceAndFollowsTheLayoutsDisplay)
{
    CBitmapLightWidget widget;
    widget.SetSize({30, 20});
    CGroupLayoutCell outer(200, 200, 0, 0, 0, Orvak::Layout::kColumnLayout);
    auto* cell = new CLightWidgetLayoutCell(&widget, 0, 0, 0, Orvak::Layout::kRowLayout);
    outer.AddCell(cell, CLayoutOptions(), true);
    cell->ComputeSize();
    widget.SetSize({50, 50});
    cell->ComputeSize();
    EXPECT_EQ(cell->GetSize(), (C2DSize{30, 20}));

    cell->SetWidgetVisible(true);
    outer.SetDisplay(false);
    cell->Place({0, 0});
    EXPECT_FALSE(widget.IsVisible());
    EXPECT_TRUE(cell->IsWidgetVisible());
    outer.SetDisplay(true);
    cell->Place({0, 0});
    EXPECT_TRUE(widget.IsVisible());
    EXPECT_EQ(widget.GetSize(), (C2DSize{30, 20}));
    cell->SetWidgetVisible(false);
    EXPECT_FALSE(widget.IsVisible());
}

TEST(LightWidgetLayoutCell, ContentIsPlacedInTheWidgetsCoordinates)
{
    CBitmapLightWidget widget;
    widget.SetSize({60, 40});
    CLightWidgetLayoutCell cell(&widget, 5, 5, 0, Orvak::Layout::kRowLayout);
    auto* content = new CPlacedCell();
    cell.AddCell(content, CLayoutOptions(), true);
    cell.ComputeSize();
    cell.Place({100, 40});
    EXPECT_EQ(widget.GetPosition(), (C2DPoint{100, 40}));
    EXPECT_EQ(content->placed, (C2DPoint{5, 5}));
}

// A widget whose content asks for a layout it can meet within its own size places itself again where
// it stands, however many times: placing the content at the widget's origin leaves its place alone.
TEST(LightWidgetLayoutCell, AWidgetThatPlacesItsContentAgainKeepsItsPlace)
{
    CBitmapLightWidget widget;
    widget.SetSize({60, 40});
    CGroupLayoutCell outer(200, 200, 7, 7, 0, Orvak::Layout::kColumnLayout);
    auto* cell = new CLightWidgetLayoutCell(&widget, 0, 0, 0, Orvak::Layout::kRowLayout);
    cell->SetFixedSize({60, 40});
    auto* content = new CPlacedCell();
    cell->AddCell(content, CLayoutOptions(), true);
    outer.AddCell(cell, CLayoutOptions(), true);
    outer.SetLayoutActive(true);
    outer.Layout({0, 0});
    ASSERT_EQ(widget.GetPosition(), (C2DPoint{7, 7}));
    for (const int width : {20, 30, 10})
    {
        content->SetFixedSize({width, 30});
        EXPECT_EQ(widget.GetPosition(), (C2DPoint{7, 7})) << width;
    }
    outer.SetLayoutActive(false);
}

TEST(LightWidgetLayoutCell, FollowingCellRelaysItsGroupWhenTheWidgetResizesItself)
{
    for (bool follow : {true, false})
    {
        SCOPED_TRACE(follow);
        CBitmapLightWidget widget;
        widget.SetSize({30, 20});
        CGroupLayoutCell outer(200, 200, 0, 0, 0, Orvak::Layout::kColumnLayout);
        auto* cell = new CLightWidgetLayoutCell(&widget, 0, 0, 0, Orvak::Layout::kRowLayout);
        cell->SetFollowWidgetSize(follow);
        auto* below = new CPlacedCell();
        outer.AddCell(cell, CLayoutOptions(), true);
        outer.AddCell(below, CLayoutOptions(), true);
        outer.SetLayoutActive(true);
        outer.Layout({0, 0});
        ASSERT_EQ(below->placed.y, 20);
        const int placements = below->placements;

        // One layout for one change: the size the layout hands back to the widget asks for none.
        widget.SetSize({30, 35});
        EXPECT_EQ(cell->GetSize(), follow ? C2DSize(30, 35) : C2DSize(30, 20));
        EXPECT_EQ(below->placed.y, follow ? 35 : 20);
        EXPECT_EQ(below->placements, placements + (follow ? 1 : 0));
        if (follow)
        {
            EXPECT_EQ(widget.GetSize(), C2DSize(30, 35));
        }

        // An explicit size still wins until the widget resizes itself again.
        cell->SetFixedSize({30, 10});
        EXPECT_EQ(below->placed.y, 10);
        EXPECT_EQ(widget.GetSize(), C2DSize(30, 10));
        outer.SetLayoutActive(false);
    }
}

TEST(ResourcesManager, OneInstanceForAllThreads)
{
    CResourcesManager* seen[2] = {nullptr, nullptr};
    std::thread first([&seen] { seen[0] = &CResourcesManager::GetInstance(); });
    std::thread second([&seen] { seen[1] = &CResourcesManager::GetInstance(); });
    first.join();
    second.join();
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_NE(seen[0], nullptr);
    CResourcesManager::GetInstance().ReleaseResources(false);
}
