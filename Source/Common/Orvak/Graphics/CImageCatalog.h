#pragma once

#include "Orvak/Core/C2DPoint.h"
#include "Orvak/Core/C2DRectangle.h"
#include "Orvak/Core/C2DSize.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Orvak::Graphics
{
class IDrawSurface;
class IImage;
class ISharedBitmap;
class ISharedImage;

// One picture of a catalog: its own share of an image, its own share of a hit-test mask (or none),
// and how it is drawn.
class CImageElement
{
public:
    // Takes its own shares; the caller keeps its references.
    CImageElement(const ISharedImage& image, const ISharedBitmap* mask);
    CImageElement(const CImageElement&) = delete;
    CImageElement& operator=(const CImageElement&) = delete;
    virtual ~CImageElement();

    // The whole image with its top-left corner at the destination.
    virtual void Draw(IDrawSurface& surface, const Core::C2DPoint& destination) const = 0;
    // The part of the image under the source rectangle (cut to the image) at the destination,
    // which does not move when the cut takes off the left or top edge.
    virtual void DrawPart(IDrawSurface& surface, const Core::C2DRectangle& source,
                          const Core::C2DPoint& destination) const = 0;
    // The area filled with copies of `tile` (the element's image, or a block of copies of it), one of
    // them at the anchor, drawn as the element draws its image.
    virtual void DrawTiles(IDrawSurface& surface, const IImage& tile, const Core::C2DRectangle& area,
                           const Core::C2DPoint& anchor) const = 0;
    [[nodiscard]] virtual bool HasAlpha() const = 0;

    [[nodiscard]] ISharedImage& GetImage() const { return *m_image; }
    [[nodiscard]] const ISharedBitmap* GetMask() const { return m_mask.get(); }

protected:
    // The source rectangle cut to the image.
    [[nodiscard]] Core::C2DRectangle PartInImage(const Core::C2DRectangle& source) const;

private:
    std::unique_ptr<ISharedImage> m_image;
    std::unique_ptr<ISharedBitmap> m_mask;
};

// An opaque picture, drawn as it is.
class CNormalImageElement final : public CImageElement
{
public:
    using CImageElement::CImageElement;

    void Draw(IDrawSurface& surface, const Core::C2DPoint& destination) const override;
    void DrawPart(IDrawSurface& surface, const Core::C2DRectangle& source,
                  const Core::C2DPoint& destination) const override;
    void DrawTiles(IDrawSurface& surface, const IImage& tile, const Core::C2DRectangle& area,
                   const Core::C2DPoint& anchor) const override;
    [[nodiscard]] bool HasAlpha() const override;
};

// A picture with transparency, drawn with a constant opacity on top of its own alpha.
class CAlphaImageElement final : public CImageElement
{
public:
    CAlphaImageElement(const ISharedImage& image, const ISharedBitmap* mask, uint8_t alpha);

    void Draw(IDrawSurface& surface, const Core::C2DPoint& destination) const override;
    void DrawPart(IDrawSurface& surface, const Core::C2DRectangle& source,
                  const Core::C2DPoint& destination) const override;
    void DrawTiles(IDrawSurface& surface, const IImage& tile, const Core::C2DRectangle& area,
                   const Core::C2DPoint& anchor) const override;
    [[nodiscard]] bool HasAlpha() const override;

private:
    uint8_t m_alpha;
};

// Numbered slots, each empty or holding a picture that the catalog owns. An index outside
// 0 .. count - 1 reads as an empty slot: nothing drawn, size (0, 0), alpha, no hit.
class CImageCatalog
{
public:
    // The most slots a catalog holds; larger counts are cut to it.
    static constexpr int kMaxCount = 1 << 16;
    // The mask brightness above which the drawers' pictures take the mouse.
    static constexpr float kDrawerHitThreshold = 0.2f;

    explicit CImageCatalog(int count);
    CImageCatalog(const CImageCatalog&) = delete;
    CImageCatalog& operator=(const CImageCatalog&) = delete;
    virtual ~CImageCatalog();

    [[nodiscard]] int GetCount() const { return static_cast<int>(m_slots.size()); }
    // The slot's image, still the catalog's; null for an empty slot.
    [[nodiscard]] ISharedImage* GetImage(int index) const;
    void Draw(int index, IDrawSurface& surface, const Core::C2DRectangle& source,
              const Core::C2DPoint& destination) const;
    // The area filled with the slot's picture tiled from the anchor, in one drawing; `tile` stands in
    // for the picture when given (a block of its copies).
    void DrawTiles(int index, IDrawSurface& surface, const IImage* tile, const Core::C2DRectangle& area,
                   const Core::C2DPoint& anchor) const;
    // Whether both slots hold pictures of one native image.
    [[nodiscard]] bool IsSameImage(int a, int b) const;
    [[nodiscard]] Core::C2DSize GetImageSize(int index) const;
    // The largest width and the largest height over all slots, each on its own.
    [[nodiscard]] Core::C2DSize GetLargestImageSize() const;
    [[nodiscard]] bool HasAlpha(int index) const;
    // Whether the point (less the origin) falls on the picture: with a mask, where the mask is
    // brighter than the threshold (0 .. 1); without, anywhere in the image.
    [[nodiscard]] bool HitTest(int index, const Core::C2DPoint& point, float threshold,
                               const Core::C2DPoint& origin) const;
    // Replace the slot's picture; the catalog takes its own shares.
    void SetImage(int index, const ISharedImage& image, const ISharedBitmap* mask);
    void SetAlphaImage(int index, const ISharedImage& image, const ISharedBitmap* mask, uint8_t alpha);

protected:
    [[nodiscard]] const CImageElement* Element(int index) const;

    std::vector<std::unique_ptr<CImageElement>> m_slots;
};

// A catalog whose count changes after construction.
class CDynamicImageCatalog : public CImageCatalog
{
public:
    using CImageCatalog::CImageCatalog;

    // Pictures from the new count on are deleted; new slots are empty.
    void SetCount(int count);
};
} // namespace Orvak::Graphics
