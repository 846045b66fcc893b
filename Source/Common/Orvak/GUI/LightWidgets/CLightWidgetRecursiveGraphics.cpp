#include "Orvak/GUI/LightWidgets/CLightWidget.h"

#include "Orvak/Graphics/CBitmap.h"
#include "Orvak/Graphics/CSimple2DRegion.h"
#include "Orvak/Graphics/IDrawSurface.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace Orvak::GUI
{
CLightWidget::CRecursiveGraphics::CRecursiveGraphics(CLightWidget& widget)
    : m_widget(widget), m_invalidationListener(this, &CRecursiveGraphics::OnInvalidated)
{
    m_widget.GetInvalidatedRectEventProvider().AddListener(m_invalidationListener);
}

CLightWidget::CRecursiveGraphics::~CRecursiveGraphics()
{
    m_widget.m_invalidatedRect.RemoveListener(m_invalidationListener);
    DeleteCache();
}

void CLightWidget::CRecursiveGraphics::OnInvalidated(const Core::C2DRectangle& rect)
{
    m_dirty = true;
    m_redraw.Notify(rect);
}

void CLightWidget::CRecursiveGraphics::DeleteCache()
{
    delete m_cache;
    m_cache = nullptr;
}

void CLightWidget::CRecursiveGraphics::SetCached(bool cached)
{
    if (cached == m_cached)
        return;
    m_cached = cached;
    // A picture drawn while not kept holds only the parts last shown: a kept one starts whole.
    m_dirty = true;
    if (!cached)
        DeleteCache();
}

void CLightWidget::CRecursiveGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region)
{
    if (!m_widget.m_visible)
        return;
    const Core::C2DSize size = m_widget.GetGraphicsSize();
    std::unique_ptr<Graphics::CSimple2DRegion> full;
    const Graphics::ISimple2DRegion* drawRegion = region;
    if (region == nullptr || m_cached)
    {
        full = std::make_unique<Graphics::CSimple2DRegion>(Core::C2DRectangle({0, 0}, size));
        drawRegion = full.get();
    }
    surface.SaveState();
    surface.ClipToRect(region != nullptr ? region->GetBounds() : full->GetBounds());
    const int alpha = Alpha();
    if (!m_cached && alpha == 255)
    {
        DrawTree(surface, *drawRegion);
    }
    else
    {
        if (m_cache != nullptr && m_cache->GetSize() != size)
            DeleteCache();
        if (m_cache == nullptr)
        {
            m_cache = new Graphics::CDIBBitmap(size, 32);
            m_dirty = true;
        }
        const bool transparent = m_widget.IsTransparent();
        if (m_dirty || !m_cached)
        {
            // Only the area drawn now is cleared and drawn, which is all that is shown from it; a
            // kept picture is drawn whole.
            const Core::C2DRectangle area = drawRegion->GetBounds();
            if (transparent)
                m_cache->Clear(area);
            std::unique_ptr<Graphics::IDrawSurface> cacheSurface(m_cache->GetConstDrawSurface());
            if (cacheSurface != nullptr)
            {
                // The clip belongs to the bitmap's context, which outlives this surface.
                cacheSurface->SaveState();
                cacheSurface->ClipToRect(area);
                DrawTree(*cacheSurface, *drawRegion);
                cacheSurface->RestoreState();
                m_dirty = false;
            }
        }
        Core::C2DRectangle rect({0, 0}, size);
        if (region != nullptr)
            rect = region->GetIntersectionBounds(rect);
        const Core::C2DPoint origin(rect.x, rect.y);
        const Core::C2DSize extent(rect.width, rect.height);
        if (transparent)
            surface.DrawBitmap(*m_cache, origin, origin, extent, static_cast<uint8_t>(alpha));
        else
            surface.DrawBitmap(*m_cache, origin, origin, extent);
    }
    surface.RestoreState();
}

int CLightWidget::CRecursiveGraphics::Alpha() const
{
    // Opacities outside [0, 1] would wrap around in the byte.
    const float opacity = std::clamp(m_widget.m_opacity, 0.0F, 1.0F);
    return static_cast<int>(static_cast<double>(opacity * 255.0F) + 0.5);
}

int CLightWidget::CRecursiveGraphics::CoveringLayer(const Core::C2DRectangle& area) const
{
    const auto& children = m_widget.m_children;
    for (std::size_t i = children.size(); i-- > 0;)
    {
        if (children[i] == nullptr)
            continue;
        ILightWidget& child = *children[i]->GetObject();
        if (!child.IsVisible())
            continue;
        const Core::C2DPoint position = child.GetPosition();
        if (!Core::C2DRectangle(position, child.GetConstGraphics().GetSize()).Contains(area))
            continue;
        Core::C2DRectangle inChild = area;
        inChild += Core::C2DPoint(-position.x, -position.y);
        if (child.GetRecursiveGraphics().IsOpaqueOver(inChild))
            return static_cast<int>(i);
    }
    return m_widget.GetConstGraphics().IsOpaqueOver(area) ? kOwnLayer : kNoLayer;
}

bool CLightWidget::CRecursiveGraphics::IsOpaqueOver(const Core::C2DRectangle& area) const
{
    // A kept or translucent picture is drawn through a bitmap of its own: not worth following.
    if (!m_widget.m_visible || m_cached || Alpha() != 255 || area.width <= 0 || area.height <= 0 ||
        !Core::C2DRectangle({0, 0}, m_widget.GetGraphicsSize()).Contains(area))
        return false;
    return CoveringLayer(area) != kNoLayer;
}

void CLightWidget::CRecursiveGraphics::DrawTree(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion& region)
{
    // What an opaque layer hides over the whole area drawn is not drawn: the layers a skin stacks
    // (a window's pattern, a panel, a plot's frame) would otherwise each be painted over the others
    // at every pass. The hiding layer is given the area's bounds whole, which it covers, as the
    // region's other layers below would have.
    //
    // One walk from the top finds the children that meet the area, down to the first that hides it: a
    // tree of thousands of children, most of them out of the area, is walked once a pass, not twice.
    const Core::C2DRectangle bounds = region.GetBounds();
    const auto& children = m_widget.m_children;
    struct SMet
    {
        std::size_t index;
        Core::C2DPoint position;
        Core::C2DSize size;
    };
    std::vector<SMet> met;
    bool hidden = false;
    for (std::size_t i = children.size(); i-- > 0;)
    {
        if (children[i] == nullptr)
            continue;
        ILightWidget& child = *children[i]->GetObject();
        if (!child.IsVisible())
            continue;
        const Core::C2DPoint position = child.GetPosition();
        const Core::C2DSize size = child.GetConstGraphics().GetSize();
        const Core::C2DRectangle area(position, size);
        const Core::C2DRectangle meeting = area.Intersect(bounds);
        if (meeting.width <= 0 || meeting.height <= 0)
            continue;
        met.push_back({i, position, size});
        if (area.Contains(bounds))
        {
            Core::C2DRectangle inChild = bounds;
            inChild += Core::C2DPoint(-position.x, -position.y);
            if (child.GetRecursiveGraphics().IsOpaqueOver(inChild))
            {
                hidden = true;
                break;
            }
        }
    }
    if (!hidden)
        m_widget.GetGraphics().Draw(surface, &region);
    for (auto it = met.rbegin(); it != met.rend(); ++it)
    {
        const bool hiding = hidden && it == met.rbegin();
        std::unique_ptr<Graphics::ISimple2DRegion> childRegion(hiding ? new Graphics::CSimple2DRegion(bounds)
                                                                      : region.Clone());
        childRegion->Offset({-it->position.x, -it->position.y});
        childRegion->Intersect({{0, 0}, it->size});
        if (childRegion->IsEmpty())
            continue;
        ILightWidget& child = *children[it->index]->GetObject();
        surface.Translate(it->position);
        child.GetRecursiveGraphics().Draw(surface, childRegion.get());
        surface.Translate({-it->position.x, -it->position.y});
    }
}

bool CLightWidget::CRecursiveGraphics::HitTest(const Core::C2DPoint& point) const
{
    if (m_widget.GetConstGraphics().HitTest(point))
        return true;
    for (const auto* holder : m_widget.m_children)
    {
        if (holder == nullptr)
            continue;
        ILightWidget& child = *holder->GetObject();
        const Core::C2DPoint position = child.GetPosition();
        if (child.GetRecursiveGraphics().HitTest({point.x - position.x, point.y - position.y}))
            return true;
    }
    return false;
}

Core::TIArgEventProvider<const Core::C2DRectangle&>& CLightWidget::CRecursiveGraphics::GetRedrawEventProvider()
{
    return m_redraw;
}

bool CLightWidget::CRecursiveGraphics::IsTransparent() const { return m_widget.GetConstGraphics().IsTransparent(); }
void CLightWidget::CRecursiveGraphics::SetSize(const Core::C2DSize& size) { m_widget.GetGraphics().SetSize(size); }
Core::C2DSize CLightWidget::CRecursiveGraphics::GetSize() const { return m_widget.GetConstGraphics().GetSize(); }
Core::IEventProvider& CLightWidget::CRecursiveGraphics::GetSizeChangedEventProvider()
{
    return m_widget.GetGraphics().GetSizeChangedEventProvider();
}
} // namespace Orvak::GUI
