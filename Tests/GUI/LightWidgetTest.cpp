#include "Mac/NativeTestSupport.h"

#include "Orvak/GUI/CDummyEvent.h"
#include "Orvak/GUI/IKeyboardTarget.h"
#include "Orvak/GUI/IMouseTarget.h"
#include "Orvak/GUI/LightWidgets/CLightWidget.h"
#include "Orvak/GUI/Mac/CCursor.h"
#include "Orvak/GUI/Mac/CWidget.h"
#include "Orvak/GUI/Mac/OSXCursors.h"
#include "Orvak/Graphics/C2DGraphicsBase.h"
#include "Orvak/Graphics/CBitmap.h"
#include "Orvak/Graphics/CSimple2DRegion.h"
#include "Orvak/Graphics/IDrawSurface.h"
#include "Orvak/Layout/CLayoutPass.h"
#include "Platform/AppKit/Driver.h"
#include "Platform/Runtime/MessageSend.h"
#include "Support/CountingCommand.h"
#include "Support/EventCounter.h"
#include "Support/GeometryPrinting.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

using namespace Orvak::GUI;
using Orvak::Core::C2DPoint;
using Orvak::Core::C2DRectangle;
using Orvak::Core::C2DSize;
namespace Graphics = Orvak::Graphics;
namespace Runtime = Platform::Runtime;
namespace Driver = Platform::AppKit::Driver;

namespace
{
// Fills its whole area in one colour and answers the pointer over all of it; counts its drawings.
class CFillGraphics : public Graphics::C2DGraphicsBase
{
public:
    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) override
    {
        ++draws;
        surface.SetFillColor(colour);
        surface.FillRectangle(regionOnly && region != nullptr ? region->GetBounds() : C2DRectangle{{0, 0}, GetSize()});
    }
    bool HitTest(const C2DPoint& point) const override { return hit && point.IsInside({{0, 0}, GetSize()}); }
    bool IsTransparent() const override { return transparent; }
    bool IsOpaqueOver(const C2DRectangle& area) const override
    {
        return covers && C2DRectangle({0, 0}, GetSize()).Contains(area);
    }
    void Redraw(const C2DRectangle& area) const { NotifyRedraw(area); }

    int draws = 0;
    Graphics::CRGBColor colour{255, 0, 0};
    // Fills only the bounds of the region asked for.
    bool regionOnly = false;
    bool transparent = false;
    bool hit = true;
    // Vouches that its fill hides what lies below.
    bool covers = false;
};

class CTestLightWidget : public CLightWidget
{
public:
    CTestLightWidget(C2DPoint position, C2DSize size)
    {
        graphics.SetSize(size);
        SetPosition(position);
        ConnectGraphicsListeners();
    }
    ~CTestLightWidget() override { DisconnectGraphicsListeners(); }
    Graphics::I2DGraphics& GetGraphics() override { return graphics; }

    CFillGraphics graphics;
};

// Counts how often it is asked whether it hides what lies below it.
class CAskedLightWidget : public CTestLightWidget
{
public:
    CAskedLightWidget(C2DPoint position, C2DSize size, long& asked) : CTestLightWidget(position, size), m_asked(asked)
    {
    }
    bool IsVisible() const override
    {
        ++m_asked;
        return CTestLightWidget::IsVisible();
    }
    bool IsTransparent() override
    {
        ++m_asked;
        return CTestLightWidget::IsTransparent();
    }

private:
    long& m_asked;
};

// The native view hosting the trees: notes what it is asked to redraw.
class CRecordingRoot : public CCustomWidget
{
public:
    void InvalidateRect(const C2DRectangle& rect) override
    {
        rects.push_back(rect);
        CCustomWidget::InvalidateRect(rect);
    }
    std::vector<C2DRectangle> rects;
};

// Focus and capture as the adapter keeps them: the old widget loses the focus before the new gains it.
class CTestInputManager : public IInputManager
{
public:
    void SetFocus(ILightWidget* widget) override
    {
        if (widget == m_focus)
            return;
        ILightWidget* old = m_focus;
        m_focus = widget;
        Private::CDummyEvent event;
        if (old != nullptr)
            old->GetKeyboardTarget().OnFocusLost(event);
        if (widget != nullptr)
            widget->GetKeyboardTarget().OnFocusGained(event);
    }
    ILightWidget* GetFocus() override { return m_focus; }
    ILightWidget* SetCapture(ILightWidget* widget) override
    {
        ILightWidget* old = m_capture;
        m_capture = widget;
        return old;
    }
    ILightWidget* GetCapture() override { return m_capture; }
    bool IsCaptured(ILightWidget* widget) override { return widget == m_capture; }

private:
    ILightWidget* m_focus = nullptr;
    ILightWidget* m_capture = nullptr;
};

class LightWidgetTest : public OrvakTest::CNativeTest
{
protected:
    void SetUp() override
    {
        CNativeTest::SetUp();
        m_window = Keep(OrvakTest::MakeKeyNativeWindow(NSMakeRect(100, 400, 200, 100), 1));
        native.SetSize({100, 50});
        ASSERT_TRUE(native.CreateCustomView(OrvakTest::ContentViewOf(m_window)));
        Driver::Pump();
        root.AttachToRoot(&native, &manager);
        native.rects.clear();
    }

    NativeObject* m_window = nullptr;
    CRecordingRoot native;
    CTestInputManager manager;
    CTestLightWidget root{{0, 0}, {100, 50}};
};

uint8_t AlphaAt(const Graphics::IBitmap& bitmap, C2DPoint point)
{
    const auto* data = static_cast<const uint8_t*>(bitmap.GetConstData());
    const int stride = bitmap.GetSize().width * 4;
    uint32_t pixel = 0;
    std::memcpy(&pixel, data + point.y * stride + point.x * 4, 4);
    return static_cast<uint8_t>(pixel >> 24);
}
} // namespace

TEST_F(LightWidgetTest, CursorsAreClonedOnTheWayEvenTheWidgetsOwn)
{
    auto cursor = std::unique_ptr<ICursor>(CreateSystemCursor(12));
    root.SetCursor(cursor.get());
    ASSERT_NE(root.GetCursor(), nullptr);
    EXPECT_NE(root.GetCursor(), cursor.get());
    cursor.reset();
    EXPECT_EQ(root.GetCursor()->GetNativeCursor(), GetSystemCursor(12));
    root.SetCursor(root.GetCursor());
    ASSERT_NE(root.GetCursor(), nullptr);
    EXPECT_EQ(root.GetCursor()->GetNativeCursor(), GetSystemCursor(12)) << "its own cursor again";
    root.SetCursor(nullptr);
    EXPECT_EQ(root.GetCursor(), nullptr);
}

TEST_F(LightWidgetTest, InvalidationIsClippedToTheParent)
{
    CTestLightWidget child({90, 40}, {30, 30});
    root.AddChild(child, 0);
    native.rects.clear();
    child.InvalidateRect({0, 0, 30, 30});
    EXPECT_EQ(native.rects, (std::vector<C2DRectangle>{{90, 40, 10, 10}}));

    // Wholly outside the parent: the climb stops with an empty rectangle.
    native.rects.clear();
    child.SetPosition({200, 200});
    native.rects.clear();
    child.InvalidateRect({0, 0, 5, 5});
    EXPECT_TRUE(native.rects.empty());
    root.RemoveChild(child);
}

TEST_F(LightWidgetTest, OnlyOpaqueVisibleSiblingsAboveHideInvalidation)
{
    // Opaque, yet filling only part of its area (a picture smaller than its widget): hides nothing.
    enum class ESibling { Opaque, Transparent, HalfOpaque, Invisible, Below, PartlyFilled };
    struct SCase
    {
        ESibling sibling;
        C2DRectangle expected;
    };
    for (const SCase& c : {SCase{ESibling::Opaque, {0, 20, 100, 30}}, SCase{ESibling::Transparent, {0, 0, 100, 50}},
                           SCase{ESibling::HalfOpaque, {0, 0, 100, 50}}, SCase{ESibling::Invisible, {0, 0, 100, 50}},
                           SCase{ESibling::Below, {0, 0, 100, 50}}, SCase{ESibling::PartlyFilled, {0, 0, 100, 50}}})
    {
        CTestLightWidget child({0, 0}, {100, 50});
        CTestLightWidget band({0, 0}, {100, 20});
        if (c.sibling == ESibling::Below)
            root.AddChild(band, 0);
        root.AddChild(child, 0);
        if (c.sibling != ESibling::Below)
            root.AddChild(band, 0);
        band.graphics.transparent = c.sibling == ESibling::Transparent;
        band.graphics.covers = c.sibling != ESibling::PartlyFilled;
        if (c.sibling == ESibling::HalfOpaque)
            band.SetOpacity(0.5F);
        if (c.sibling == ESibling::Invisible)
            band.SetVisible(false);
        native.rects.clear();
        child.Invalidate();
        EXPECT_EQ(native.rects, (std::vector<C2DRectangle>{c.expected})) << static_cast<int>(c.sibling);
        root.RemoveAllChildren();
    }
}

TEST_F(LightWidgetTest, EmptyOrUnshownInvalidationDoesNothing)
{
    CTestLightWidget detached({0, 0}, {10, 10});
    for (CLightWidget* widget : {static_cast<CLightWidget*>(&root), static_cast<CLightWidget*>(&detached)})
    {
        OrvakTest::CCountingCommand counter;
        widget->GetInvalidatedEventProvider().AddListener(counter);
        for (const C2DRectangle& rect : {C2DRectangle{0, 0, 0, 10}, C2DRectangle{0, 0, 10, 0}, C2DRectangle{0, 0, -5, 10}})
            widget->InvalidateRect(rect);
        if (widget == &detached)
            widget->Invalidate();
        widget->GetInvalidatedEventProvider().RemoveListener(counter);
        EXPECT_EQ(counter.runs, 0);
    }
    EXPECT_TRUE(native.rects.empty());
}

TEST_F(LightWidgetTest, MovingAShownWidgetRedrawsBothAreas)
{
    CTestLightWidget child({10, 10}, {20, 10});
    root.AddChild(child, 0);
    native.rects.clear();
    child.SetPosition({50, 30});
    EXPECT_EQ(native.rects, (std::vector<C2DRectangle>{{10, 10, 20, 10}, {50, 30, 20, 10}}));
    native.rects.clear();
    child.SetPosition({50, 30});
    child.Move({0, 0});
    EXPECT_TRUE(native.rects.empty());
    root.RemoveChild(child);
}

TEST_F(LightWidgetTest, StateFollowsEnabledMouseOverAndFocus)
{
    CTestLightWidget child({0, 0}, {10, 10});
    root.AddChild(child, 0);
    Private::CDummyEvent leave;
    auto state = [&child] { return child.GetWidgetState().GetValue(); };

    child.SetEnabled(false);
    child.GetMouseTarget().OnMouseLeave(leave);
    EXPECT_EQ(state(), IWidgetBase::eDisabled);
    child.SetAutoFocus(true);
    child.SetAutoFocus(false);
    child.SetFocus(true);
    EXPECT_EQ(state(), IWidgetBase::eDisabled);
    child.SetFocus(false);
    EXPECT_EQ(state(), IWidgetBase::eDisabled);
    child.SetEnabled(true);
    EXPECT_EQ(state(), IWidgetBase::eNormal);
    child.SetFocus(true);
    EXPECT_EQ(state(), IWidgetBase::eFocused);
    EXPECT_TRUE(child.HasFocus());
    child.SetFocus(false);
    EXPECT_FALSE(child.HasFocus());
    EXPECT_EQ(state(), IWidgetBase::eNormal);
    root.RemoveChild(child);
}

TEST_F(LightWidgetTest, TreeOperationsKeepOwnershipAndLinks)
{
    auto* owned = new CTestLightWidget({0, 0}, {10, 10});
    CTestLightWidget other({0, 0}, {100, 50});
    root.AddChild(other, 0);
    root.AddChild(*owned, 0);
    root.AddChild(*owned, 1); // only the ownership changes
    EXPECT_EQ(root.GetChildren().size(), 2U);
    EXPECT_EQ(root.GetChildren().back()->GetOwnership(), 1);

    owned->BringToFront();
    other.BringToFront();
    EXPECT_EQ(root.GetChildren().back()->GetObject(), &other);
    EXPECT_EQ(root.GetChildren().front()->GetOwnership(), 1);

    // Moving to another parent invalidates both areas.
    owned->SetPosition({5, 5});
    native.rects.clear();
    other.AddChild(*owned, 1);
    EXPECT_EQ(owned->GetParent(), &other);
    EXPECT_EQ(root.GetChildren().size(), 1U);
    EXPECT_EQ(native.rects.size(), 2U);

    EXPECT_EQ(other.RemoveChild(*owned), 1);
    EXPECT_EQ(owned->GetParent(), nullptr);
    EXPECT_EQ(other.RemoveChild(*owned), 0);
    EXPECT_EQ(owned->GetNativeRoot(), nullptr);
    delete owned;

    std::unique_ptr<Orvak::Containers::I2WaysIterator<ILightWidget>> walk(root.GetChildrenIterator());
    EXPECT_TRUE(walk->IsAtEnd());
    walk->MoveToLast();
    EXPECT_EQ(&walk->GetItem(), &other);
    walk->MoveToPrevious();
    EXPECT_TRUE(walk->IsAtEnd());
    root.RemoveChild(other);
}

TEST_F(LightWidgetTest, DroppedAndDestroyedWidgetsLeaveNoLinks)
{
    CTestLightWidget kept({0, 0}, {10, 10});
    auto* dying = new CTestLightWidget({0, 0}, {10, 10});
    root.AddChild(kept, 0);
    root.AddChild(*dying, 0);
    dying->SetFocus(true);
    (void)manager.SetCapture(dying);
    delete dying; // not owned: the parent must forget it
    EXPECT_EQ(root.GetChildren().size(), 1U);
    EXPECT_EQ(manager.GetFocus(), nullptr);
    EXPECT_EQ(manager.GetCapture(), nullptr);

    kept.SetFocus(true);
    root.RemoveAllChildren();
    EXPECT_EQ(kept.GetParent(), nullptr);
    EXPECT_EQ(manager.GetFocus(), nullptr);
    EXPECT_FALSE(kept.IsShown());

    // Owned children go with the parent, focus included.
    auto* parent = new CTestLightWidget({0, 0}, {50, 50});
    auto* grandchild = new CTestLightWidget({0, 0}, {5, 5});
    parent->AddChild(*grandchild, 1);
    root.AddChild(*parent, 1);
    grandchild->SetFocus(true);
    EXPECT_EQ(root.RemoveChild(*parent), 1);
    EXPECT_EQ(manager.GetFocus(), nullptr);
    delete parent;
}

TEST_F(LightWidgetTest, VisibleChildOfHiddenParentIsShownButNotDrawn)
{
    CTestLightWidget parent({0, 0}, {50, 50});
    CTestLightWidget child({0, 0}, {10, 10});
    CTestLightWidget sibling({20, 0}, {10, 10});
    root.AddChild(parent, 0);
    parent.AddChild(child, 0);
    root.AddChild(sibling, 0);
    parent.SetVisible(false);
    EXPECT_TRUE(child.IsShown());

    Graphics::CDIBBitmap target({100, 50}, 32);
    std::unique_ptr<Graphics::IDrawSurface> surface(target.GetDrawSurface());
    root.GetRecursiveGraphics().Draw(*surface, nullptr);
    EXPECT_EQ(parent.graphics.draws, 0);
    EXPECT_EQ(child.graphics.draws, 0);
    EXPECT_EQ(sibling.graphics.draws, 1);

    // A child outside the dirty region is skipped.
    Graphics::CSimple2DRegion dirty({0, 30, 100, 20});
    root.GetRecursiveGraphics().Draw(*surface, &dirty);
    EXPECT_EQ(sibling.graphics.draws, 1);
    EXPECT_EQ(root.graphics.draws, 2);

    // The subtree's hit test asks hidden children too, each in its own coordinates.
    root.graphics.hit = false;
    parent.graphics.hit = false;
    sibling.graphics.hit = false;
    EXPECT_TRUE(root.GetRecursiveGraphics().HitTest({5, 5}));
    EXPECT_FALSE(root.GetRecursiveGraphics().HitTest({25, 5}));
    root.RemoveAllChildren();
}

TEST_F(LightWidgetTest, WhatAnOpaqueLayerHidesOverTheWholeAreaIsNotDrawn)
{
    enum class ECover { Opaque, DeeperInside, NotVouched, PartOfTheArea, HalfOpaque, Cached, Invisible };
    struct SCase
    {
        ECover cover;
        bool hidden; // the root's own fill and the layer below go undrawn
    };
    for (const SCase& c : {SCase{ECover::Opaque, true}, SCase{ECover::DeeperInside, true},
                           SCase{ECover::NotVouched, false}, SCase{ECover::PartOfTheArea, false},
                           SCase{ECover::HalfOpaque, false}, SCase{ECover::Cached, false},
                           SCase{ECover::Invisible, false}})
    {
        // Below, the cover (with an inner layer), above: the area drawn lies within the cover.
        CTestLightWidget below({0, 0}, {60, 40});
        CTestLightWidget cover({10, 5}, {50, 30});
        CTestLightWidget inner({0, 0}, {50, 30});
        CTestLightWidget above({14, 10}, {10, 10});
        root.AddChild(below, 0);
        root.AddChild(cover, 0);
        cover.AddChild(inner, 0);
        root.AddChild(above, 0);
        cover.graphics.regionOnly = true;
        cover.graphics.colour = {0, 0, 255};
        cover.graphics.covers = c.cover != ECover::NotVouched && c.cover != ECover::DeeperInside;
        inner.graphics.transparent = true;
        inner.graphics.regionOnly = true;
        inner.graphics.colour = {0, 0, 255};
        inner.graphics.covers = c.cover == ECover::DeeperInside;
        if (c.cover == ECover::HalfOpaque)
            cover.SetOpacity(0.5F);
        if (c.cover == ECover::Cached)
            cover.SetCached(true);
        if (c.cover == ECover::Invisible)
            cover.SetVisible(false);
        // Two squares apart: the covering layer gets their bounds whole, gap included.
        Graphics::CSimple2DRegion dirty({12, 8, 5, 5});
        dirty.Union(c.cover == ECover::PartOfTheArea ? C2DRectangle{5, 8, 5, 5} : C2DRectangle{40, 20, 5, 5});

        Graphics::CDIBBitmap target({100, 50}, 32);
        std::unique_ptr<Graphics::IDrawSurface> surface(target.GetDrawSurface());
        root.graphics.draws = 0;
        root.GetRecursiveGraphics().Draw(*surface, &dirty);
        const int name = static_cast<int>(c.cover);
        EXPECT_EQ(root.graphics.draws, c.hidden ? 0 : 1) << name;
        EXPECT_EQ(below.graphics.draws, c.hidden ? 0 : 1) << name;
        EXPECT_EQ(above.graphics.draws, 1) << name;
        if (c.hidden)
        {
            // The gap between the squares is drawn by the covering layer, not left as it was.
            const std::unique_ptr<Graphics::IRGBPixelAccess> pixels(target.GetConstPixelAccess());
            EXPECT_EQ(pixels->GetPixel({30, 15}), Graphics::CRGBColor(0, 0, 255)) << name;
            EXPECT_EQ(AlphaAt(target, {30, 15}), 255) << name;
        }
        root.RemoveAllChildren();
    }
}

TEST_F(LightWidgetTest, OpacityAndCachingDrawThroughABitmap)
{
    CTestLightWidget child({0, 0}, {20, 20});
    CTestLightWidget grandchild({0, 0}, {5, 5});
    root.AddChild(child, 0);
    child.AddChild(grandchild, 0);
    Graphics::CDIBBitmap target({100, 50}, 32);
    std::unique_ptr<Graphics::IDrawSurface> surface(target.GetDrawSurface());
    const auto& recursive = child.GetCRecursiveGraphics();

    root.GetRecursiveGraphics().Draw(*surface, nullptr);
    EXPECT_EQ(recursive.GetCacheBitmap(), nullptr);

    target.Clear();
    child.SetOpacity(0.5F);
    child.GetRecursiveGraphics().Draw(*surface, nullptr);
    ASSERT_NE(recursive.GetCacheBitmap(), nullptr);
    EXPECT_EQ(recursive.GetCacheBitmap()->GetBitsPerPixel(), 32);
    EXPECT_NEAR(AlphaAt(target, {10, 10}), 128, 1);

    // Out of range opacities are drawn as the nearest bound, not as a wrapped byte.
    target.Clear();
    child.SetOpacity(1.5F);
    child.GetRecursiveGraphics().Draw(*surface, nullptr);
    EXPECT_EQ(AlphaAt(target, {10, 10}), 255);
    target.Clear();
    child.SetOpacity(-1.0F);
    child.GetRecursiveGraphics().Draw(*surface, nullptr);
    EXPECT_EQ(AlphaAt(target, {10, 10}), 0);

    child.SetOpacity(1.0F);
    child.SetCached(true);
    const int before = grandchild.graphics.draws;
    child.GetRecursiveGraphics().Draw(*surface, nullptr);
    child.GetRecursiveGraphics().Draw(*surface, nullptr);
    EXPECT_EQ(grandchild.graphics.draws, before + 1);
    grandchild.Invalidate();
    child.GetRecursiveGraphics().Draw(*surface, nullptr);
    EXPECT_EQ(grandchild.graphics.draws, before + 2);

    child.SetSize({30, 30});
    child.GetRecursiveGraphics().Draw(*surface, nullptr);
    EXPECT_EQ(recursive.GetCacheBitmap()->GetSize(), (C2DSize{30, 30}));
    child.SetCached(false);
    EXPECT_EQ(recursive.GetCacheBitmap(), nullptr);
    root.RemoveAllChildren();
}

TEST_F(LightWidgetTest, GraphicsRedrawAndResizeInvalidate)
{
    CTestLightWidget child({10, 10}, {20, 20});
    root.AddChild(child, 0);
    native.rects.clear();
    child.graphics.Redraw({1, 2, 3, 4});
    child.SetSize({5, 5});
    EXPECT_EQ(native.rects, (std::vector<C2DRectangle>{{11, 12, 3, 4}, {10, 10, 20, 20}, {10, 10, 5, 5}}))
        << "a widget that shrinks redraws the area it left";
    native.rects.clear();
    child.SetSize({8, 3});
    EXPECT_EQ(native.rects, (std::vector<C2DRectangle>{{10, 10, 5, 5}, {10, 10, 8, 3}}));
    native.rects.clear();
    child.SetSize({9, 4});
    EXPECT_EQ(native.rects, (std::vector<C2DRectangle>{{10, 10, 9, 4}})) << "grown both ways, it covers what it left";
    root.RemoveChild(child);
}

// The widget's size lives in its graphics; listeners of the widget's own size event (tooltips among
// them) hear each real change, however it is made.
TEST_F(LightWidgetTest, TheWidgetsSizeEventFollowsItsGraphics)
{
    CTestLightWidget child({10, 10}, {20, 20});
    OrvakTest::CEventCounter changed(child.GetSizeChangedEventProvider());
    child.SetSize({20, 20});
    EXPECT_EQ(changed.Take(), 0) << "the same size";
    child.SetSize({5, 5});
    EXPECT_EQ(changed.Take(), 1);
    child.graphics.SetSize({6, 6});
    EXPECT_EQ(changed.Take(), 1) << "through the graphics";
    static_cast<Graphics::I2DSize&>(child).SetSize({7, 7});
    EXPECT_EQ(changed.Take(), 1) << "through the size face";
    EXPECT_EQ(child.GetSize(), C2DSize(7, 7));
}

TEST_F(LightWidgetTest, ATranslucentTreeRedrawsOnlyTheAskedAreaOfItsBitmap)
{
    CTestLightWidget child({0, 0}, {20, 20});
    child.graphics.transparent = true;
    child.graphics.regionOnly = true;
    root.AddChild(child, 0);
    child.SetOpacity(0.5F);
    const auto& recursive = child.GetCRecursiveGraphics();
    const auto colourAt = [](const Graphics::IBitmap& bitmap, C2DPoint point) {
        const std::unique_ptr<Graphics::IRGBPixelAccess> access(bitmap.GetConstPixelAccess());
        return access->GetPixel(point);
    };
    const auto drawInto = [&child](Graphics::IBitmap& target, const Graphics::ISimple2DRegion* region) {
        std::unique_ptr<Graphics::IDrawSurface> surface(target.GetDrawSurface());
        child.GetRecursiveGraphics().Draw(*surface, region);
    };

    Graphics::CDIBBitmap shown({20, 20}, 32);
    drawInto(shown, nullptr);
    child.graphics.colour = {0, 0, 255};
    const Graphics::CSimple2DRegion part(C2DRectangle{4, 6, 5, 3});
    // What lies behind the area is drawn anew first, as a parent does.
    shown.Clear(part.GetBounds());
    drawInto(shown, &part);
    ASSERT_NE(recursive.GetCacheBitmap(), nullptr);
    // Only the asked area was cleared and drawn: outside it the bitmap keeps the red of before.
    EXPECT_EQ(colourAt(*recursive.GetCacheBitmap(), {5, 7}), Graphics::CRGBColor(0, 0, 255));
    EXPECT_EQ(colourAt(*recursive.GetCacheBitmap(), {15, 15}), Graphics::CRGBColor(255, 0, 0));
    EXPECT_EQ(AlphaAt(*recursive.GetCacheBitmap(), {15, 15}), 255);

    // What is shown: the new picture in the area, as a whole redraw shows it, the old one around.
    Graphics::CDIBBitmap whole({20, 20}, 32);
    drawInto(whole, nullptr);
    Graphics::CDIBBitmap old({20, 20}, 32);
    child.graphics.colour = {255, 0, 0};
    drawInto(old, nullptr);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
        {
            const Graphics::IBitmap* expected = &old;
            if (C2DPoint(x, y).IsInside(part.GetBounds()))
                expected = &whole;
            ASSERT_EQ(AlphaAt(shown, {x, y}), AlphaAt(*expected, {x, y})) << x << "," << y;
            ASSERT_EQ(colourAt(shown, {x, y}), colourAt(*expected, {x, y})) << x << "," << y;
        }

    // A kept picture never shows what partial drawings left behind: it is drawn whole once.
    child.graphics.colour = {0, 0, 255};
    drawInto(shown, &part);
    child.SetCached(true);
    Graphics::CDIBBitmap kept({20, 20}, 32);
    drawInto(kept, nullptr);
    EXPECT_EQ(colourAt(kept, {15, 15}), colourAt(whole, {15, 15}));
    EXPECT_EQ(AlphaAt(kept, {15, 15}), AlphaAt(whole, {15, 15}));
    root.RemoveAllChildren();
}

// A skin adds and places all its widgets, thousands of siblings in a large one, before its view exists:
// nothing is drawn yet, so no sibling is asked what it hides, and building costs what each child
// touches rather than the square of their number. Once drawn, an invalidation that the siblings above
// have hidden whole asks none further up.
TEST_F(LightWidgetTest, BuildingATreeAsksNoSiblingAndAHiddenInvalidationStops)
{
    constexpr int kChildren = 2000;
    long asked = 0;
    CRecordingRoot viewless;
    CTestLightWidget content({0, 0}, {100, 10 * kChildren});
    content.AttachToRoot(&viewless, &manager);
    std::vector<std::unique_ptr<CAskedLightWidget>> children;
    for (int i = 0; i < kChildren; ++i)
    {
        children.push_back(std::make_unique<CAskedLightWidget>(C2DPoint{0, 0}, C2DSize{10, 10}, asked));
        content.AddChild(*children.back(), 0);
    }
    for (int i = 0; i < kChildren; ++i)
    {
        children[static_cast<size_t>(i)]->SetPosition({0, 10 * i});
        children[static_cast<size_t>(i)]->SetSize({100, 10});
    }
    EXPECT_EQ(asked, 0) << "siblings asked while building a tree without a view";
    EXPECT_GE(viewless.rects.size(), static_cast<size_t>(kChildren)) << "the invalidations still reach the root";
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        (void)content.RemoveChild(**it);
    EXPECT_TRUE(content.GetChildren().empty());

    CTestLightWidget hidden({0, 0}, {100, 50});
    CTestLightWidget cover({0, 0}, {100, 50});
    cover.graphics.covers = true;
    root.AddChild(hidden, 0);
    root.AddChild(cover, 0);
    for (auto& child : children)
        root.AddChild(*child, 0);
    native.rects.clear();
    asked = 0;
    hidden.Invalidate();
    EXPECT_TRUE(native.rects.empty());
    EXPECT_EQ(asked, 0) << "siblings asked above a sibling that hides the whole area";
    root.RemoveAllChildren();
}

namespace
{
// Whether the rectangles hold the point.
bool Covers(const std::vector<C2DRectangle>& rects, C2DPoint point)
{
    for (const C2DRectangle& rect : rects)
        if (point.IsInside(rect))
            return true;
    return false;
}
} // namespace

// Widgets that a layout pass places ask for their redraw when the pass ends, in a few rectangles that
// hold every pixel they changed but for what an opaque sibling above them all hides; a root that goes
// before the pass ends still hands its part to its native widget.
TEST_F(LightWidgetTest, ALayoutPassRedrawsWhatItPlacedOnceItEnds)
{
    constexpr int kMoved = 40;
    std::vector<std::unique_ptr<CTestLightWidget>> moved;
    for (int i = 0; i < kMoved; ++i)
    {
        moved.push_back(std::make_unique<CTestLightWidget>(C2DPoint{(7 * i) % 90, (11 * i) % 45}, C2DSize{6, 4}));
        moved.back()->graphics.transparent = true;
        root.AddChild(*moved.back(), 0);
    }
    CTestLightWidget band({0, 0}, {100, 20});
    band.graphics.covers = true;
    root.AddChild(band, 0);
    native.rects.clear();
    std::vector<C2DRectangle> changed;
    {
        const Orvak::Layout::CLayoutPass pass;
        for (int i = 0; i < kMoved; ++i)
        {
            CTestLightWidget& widget = *moved[static_cast<size_t>(i)];
            changed.emplace_back(widget.GetPosition(), widget.GetSize());
            widget.SetPosition({(13 * i + 5) % 94, (5 * i + 3) % 46});
            changed.emplace_back(widget.GetPosition(), widget.GetSize());
        }
        EXPECT_TRUE(native.rects.empty()) << "asked before the pass ends";
    }
    EXPECT_FALSE(native.rects.empty());
    EXPECT_LE(native.rects.size(), 16U);
    for (const C2DRectangle& area : changed)
        for (int y = std::max(area.y, 20); y < area.Bottom() && y < 50; ++y)
            for (int x = area.x; x < area.Right() && x < 100; ++x)
                EXPECT_TRUE(Covers(native.rects, {x, y})) << x << "," << y;
    for (const C2DRectangle& rect : native.rects)
        EXPECT_GE(rect.y, 20) << "the opaque band above them all hides its rows";
    root.RemoveAllChildren();

    // A root that goes with its redraw still gathered.
    native.rects.clear();
    {
        const Orvak::Layout::CLayoutPass pass;
        CTestLightWidget other({0, 0}, {30, 20});
        other.AttachToRoot(&native, &manager);
        other.InvalidateRect({2, 3, 4, 5});
        EXPECT_TRUE(native.rects.empty());
    }
    EXPECT_EQ(native.rects, (std::vector<C2DRectangle>{{2, 3, 4, 5}}));
}

// Placing four times the children of a shown widget in a layout pass, then taking them out oldest first,
// costs about four times the sibling walks and moves, not sixteen.
TEST_F(LightWidgetTest, PlacingAndRemovingManyChildrenCostsInProportion)
{
    const auto work = [this](int count) {
        std::vector<std::unique_ptr<CTestLightWidget>> children;
        for (int i = 0; i < count; ++i)
        {
            children.push_back(std::make_unique<CTestLightWidget>(C2DPoint{0, 0}, C2DSize{10, 10}));
            children.back()->graphics.transparent = true;
            root.AddChild(*children.back(), 0);
        }
        const uint64_t before = CLightWidget::GetSiblingVisitCount();
        {
            const Orvak::Layout::CLayoutPass pass;
            for (int i = 0; i < count; ++i)
                children[static_cast<size_t>(i)]->SetPosition({(i % 10) * 10, (i / 10) % 5 * 10});
        }
        for (auto& child : children)
            (void)root.RemoveChild(*child);
        EXPECT_TRUE(root.GetChildren().empty());
        return CLightWidget::GetSiblingVisitCount() - before;
    };
    constexpr int kChildren = 500;
    const uint64_t small = work(kChildren);
    const uint64_t large = work(4 * kChildren);
    EXPECT_GT(small, 0U);
    EXPECT_LE(large, 5 * small) << small << " and " << large << " siblings stepped over";
}

// A child stacked above a given sibling, or at the bottom, is drawn in that place whatever was added
// before it, however many come to the same place; what a layout pass gathered meanwhile still leaves
// out only what the siblings above the widget that asked hide.
TEST_F(LightWidgetTest, ChildrenStackedInPlaceKeepTheirOrderAndTheirRedraw)
{
    CTestLightWidget first({0, 0}, {10, 10});
    CTestLightWidget asking({0, 0}, {100, 50});
    CTestLightWidget band({0, 0}, {100, 20});
    band.graphics.covers = true;
    root.AddChild(first, 0);
    root.AddChild(asking, 0);
    root.AddChild(band, 0);
    constexpr int kStacked = 40;
    std::vector<std::unique_ptr<CTestLightWidget>> stacked;
    native.rects.clear();
    {
        const Orvak::Layout::CLayoutPass pass;
        asking.Invalidate();
        // Each at the bottom, then each above the one before: room between ranks runs out on the way.
        for (int i = 0; i < kStacked; ++i)
        {
            stacked.push_back(std::make_unique<CTestLightWidget>(C2DPoint{0, 0}, C2DSize{1, 1}));
            const ILightWidget* below = i < kStacked / 2 ? nullptr : stacked[static_cast<size_t>(i) - 1].get();
            if (i == kStacked / 2)
                below = &first;
            root.AddChildAbove(*stacked.back(), 0, below);
        }
    }
    std::vector<const ILightWidget*> expected;
    for (int i = kStacked / 2 - 1; i >= 0; --i)
        expected.push_back(stacked[static_cast<size_t>(i)].get());
    expected.push_back(&first);
    for (int i = kStacked / 2; i < kStacked; ++i)
        expected.push_back(stacked[static_cast<size_t>(i)].get());
    expected.push_back(&asking);
    expected.push_back(&band);
    std::vector<const ILightWidget*> order;
    for (const auto* holder : root.GetChildren())
        order.push_back(holder->GetObject());
    EXPECT_EQ(order, expected);
    for (int y = 20; y < 50; ++y)
        EXPECT_TRUE(Covers(native.rects, {50, y})) << "row " << y << " of the widget that asked";
    EXPECT_FALSE(Covers(native.rects, {50, 10})) << "the band above hides its top";

    CTestLightWidget stranger({0, 0}, {1, 1});
    CTestLightWidget last({0, 0}, {1, 1});
    root.AddChildAbove(last, 0, &stranger);
    EXPECT_EQ(root.GetTopChild(), &last) << "above no child: on top";
    root.RemoveAllChildren();
}
