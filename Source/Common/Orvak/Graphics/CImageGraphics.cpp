#include "Orvak/Graphics/CImageGraphics.h"
#include "Orvak/Graphics/CSharedImage.h"
#include "Orvak/Graphics/IDrawSurface.h"
#include "Orvak/Graphics/IImage.h"
#include "Platform/Graphics/Image.h"

#include <algorithm>
#include <memory>

namespace Orvak::Graphics
{
namespace
{
// A picture narrower or lower than this is repeated into a block at least this long on that side:
// a pattern of one-pixel tiles costs a step for every pixel it covers, one of blocks far fewer.
constexpr int kTileBlockSide = 256;
constexpr int64_t kMaxTileBlockPixels = int64_t{1} << 20;
} // namespace

CImageGraphics::CImageGraphics() = default;

CImageGraphics::~CImageGraphics() = default;

void CImageGraphics::SetImage(const ISharedImage& image, const ISharedBitmap* mask)
{
    m_catalog.SetImage(0, image, mask);
    m_stale = true;
    m_tileBlockStale = true;
}

void CImageGraphics::SetAlphaImage(const ISharedImage& image, const ISharedBitmap* mask, uint8_t alpha)
{
    m_catalog.SetAlphaImage(0, image, mask, alpha);
    m_stale = true;
    m_tileBlockStale = true;
}

void CImageGraphics::SetDrawMode(int mode)
{
    if (mode == m_drawMode)
        return;
    m_drawMode = mode;
    NotifyRedraw();
}

Core::C2DSize CImageGraphics::GetImageSize() const
{
    return m_catalog.GetImageSize(0);
}

void CImageGraphics::AdjustSizeToImage()
{
    SetSize(GetImageSize());
}

bool CImageGraphics::IsTransparent() const
{
    return m_catalog.HasAlpha(0);
}

bool CImageGraphics::IsOpaqueOver(const Core::C2DRectangle& area) const
{
    // Only a picture without transparency, drawn whole, copies its pixels over what lay below.
    const ISharedImage* image = m_catalog.GetImage(0);
    if (image == nullptr || m_catalog.HasAlpha(0) || area.width <= 0 || area.height <= 0 ||
        !Platform::Graphics::IsImageOpaque(static_cast<const IImage*>(image)->GetNativeImage()))
        return false;
    const Core::C2DSize size = GetImageSize();
    switch (m_drawMode)
    {
    case kRepeat:
        // Tiles cover whatever area they are asked to.
        return size.width > 0 && size.height > 0;
    case kStretch:
        // Smoothed edges may blend with what lies below.
        return false;
    default:
        // Drawn once from the corner: only the picture's own area is covered.
        return Core::C2DRectangle(Core::C2DPoint(0, 0), size).Contains(area);
    }
}

void CImageGraphics::Draw(IDrawSurface& surface, const ISimple2DRegion* clip)
{
    const Core::C2DRectangle area = GetDrawArea(clip);
    const Core::C2DPoint position(area.x, area.y);
    switch (m_drawMode)
    {
    case kRepeat:
        DrawTiles(surface, area);
        return;
    case kStretch:
        UpdateCache();
        if (m_catalog.HasAlpha(0))
            surface.DrawBitmap(m_cache, position, position, Core::C2DSize(area.width, area.height), 255);
        else
            surface.DrawBitmap(m_cache, position, position, Core::C2DSize(area.width, area.height));
        return;
    default:
        m_catalog.Draw(0, surface, area, position);
        return;
    }
}

void CImageGraphics::DrawTiles(IDrawSurface& surface, const Core::C2DRectangle& area) const
{
    const Core::C2DSize tile = GetImageSize();
    if (tile.width <= 0 || tile.height <= 0 || area.width <= 0 || area.height <= 0)
        return;
    // The tiles are laid from the drawer's corner whatever part of it is drawn.
    m_catalog.DrawTiles(0, surface, TileBlock(), area, Core::C2DPoint(0, 0));
}

const IImage* CImageGraphics::TileBlock() const
{
    if (m_tileBlockStale)
    {
        m_tileBlockStale = false;
        m_tileBlock.reset();
        const ISharedImage* image = m_catalog.GetImage(0);
        const Core::C2DSize size = GetImageSize();
        if (image != nullptr && (size.width < kTileBlockSide || size.height < kTileBlockSide))
        {
            NativeImage block = Platform::Graphics::CreateRepeatedImage(
                static_cast<const IImage*>(image)->GetNativeImage(), kTileBlockSide, kMaxTileBlockPixels);
            if (block != nullptr)
                m_tileBlock = std::make_unique<CSharedImage>(block);
        }
    }
    return m_tileBlock.get();
}

void CImageGraphics::UpdateCache() const
{
    if (GetSize() != m_cache.GetSize())
    {
        m_cache.SetSize(GetSize());
        m_stale = true;
    }
    if (!m_stale)
        return;
    const std::unique_ptr<IDrawSurface> surface(static_cast<const IBitmap&>(m_cache).GetConstDrawSurface());
    const ISharedImage* image = m_catalog.GetImage(0);
    if (surface == nullptr || image == nullptr)
        return;
    // A picture with transparency must not be drawn over the one before it.
    m_cache.Clear();
    const Core::C2DSize imageSize = image->GetSize();
    const Core::C2DSize cacheSize = m_cache.GetSize();
    surface->DrawImageStretched(*image, Core::C2DRectangle(0, 0, imageSize.width, imageSize.height),
                                Core::C2DRectangle(0, 0, cacheSize.width, cacheSize.height));
    // Rendered once per picture and size.
    m_stale = false;
}

bool CImageGraphics::HitTest(const Core::C2DPoint& point) const
{
    switch (m_drawMode)
    {
    case kRepeat:
    {
        const Core::C2DSize tile = GetImageSize();
        if (tile.width <= 0 || tile.height <= 0)
            return false;
        return m_catalog.HitTest(0, Core::C2DPoint(point.x % tile.width, point.y % tile.height), CImageCatalog::kDrawerHitThreshold,
                                 Core::C2DPoint(0, 0));
    }
    case kStretch:
        UpdateCache();
        return true;
    default:
        return m_catalog.HitTest(0, point, CImageCatalog::kDrawerHitThreshold, Core::C2DPoint(0, 0));
    }
}
} // namespace Orvak::Graphics
