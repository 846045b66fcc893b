#pragma once

#include "Orvak/Graphics/C2DGraphicsBase.h"
#include "Orvak/Graphics/CBitmap.h"
#include "Orvak/Graphics/CImageCatalog.h"

#include <memory>

namespace Orvak::Graphics
{
// Shows one picture, anchored at the drawer's top-left corner: unscaled, tiled, or stretched to the
// drawer's size through a cache bitmap.
class CImageGraphics : public C2DGraphicsBase
{
public:
    static constexpr int kUnscaled = 0;
    static constexpr int kRepeat = 1;
    static constexpr int kStretch = 2;

    CImageGraphics();
    ~CImageGraphics() override;

    void Draw(IDrawSurface& surface, const ISimple2DRegion* clip) override;
    [[nodiscard]] bool HitTest(const Core::C2DPoint& point) const override;
    // True for a picture with transparency, or none.
    [[nodiscard]] bool IsTransparent() const override;
    [[nodiscard]] bool IsOpaqueOver(const Core::C2DRectangle& area) const override;

    // The drawer takes its own shares; no redraw is asked for.
    void SetImage(const ISharedImage& image, const ISharedBitmap* mask);
    void SetAlphaImage(const ISharedImage& image, const ISharedBitmap* mask, uint8_t alpha);
    // A different mode asks for the whole drawing to be redrawn.
    void SetDrawMode(int mode);
    [[nodiscard]] int GetDrawMode() const { return m_drawMode; }
    [[nodiscard]] Core::C2DSize GetImageSize() const;
    void AdjustSizeToImage();

private:
    void DrawTiles(IDrawSurface& surface, const Core::C2DRectangle& area) const;
    // A block of copies of a small picture, made once a picture; null when the picture is large enough
    // to be repeated as it is.
    [[nodiscard]] const IImage* TileBlock() const;
    // Renders the stretched picture when the size or the picture changed since the last time.
    void UpdateCache() const;

    CImageCatalog m_catalog{1};
    int m_drawMode = kUnscaled;
    mutable CDIBBitmap m_cache{Core::C2DSize(0, 0), 32};
    mutable bool m_stale = false;
    mutable std::unique_ptr<ISharedImage> m_tileBlock;
    mutable bool m_tileBlockStale = true;
};
} // namespace Orvak::Graphics
