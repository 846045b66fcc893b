/*
 * Keeps pictures in numbered slots and answers drawing, size, transparency and hit questions by
 * slot number. Lookups go through Element, which gives null for an empty slot and for an index out
 * of range alike, so one null test covers both. The element found decides how its image is drawn:
 * plainly, or with a constant alpha sent along. Setting a picture puts a new element in the slot,
 * and that element holds its shares of image and mask until it is replaced or its slot goes.
 */
#include "Orvak/Graphics/CImageCatalog.h"
#include "Orvak/Graphics/IBitmap.h"
#include "Orvak/Graphics/IDrawSurface.h"
#include "Orvak/Graphics/IImage.h"

#include <algorithm>

namespace Orvak::Graphics
{
namespace
{
int SlotCount(int count)
{
    // A negative count would become a huge number in the callers' cast to size_t, so it is cut to
    // 0 first.
    return std::clamp(count, 0, CImageCatalog::kMaxCount);
}

// The factor turning a brightness byte into 0 .. 1, in single precision as hit tests have always
// compared it: 51 passes a threshold of 0.2, 50 does not.
constexpr float kBrightnessUnit = 0.003921569f;
} // namespace

// Both shares are deleted with the element. A null mask stays null, which makes HitTest accept the
// whole image rectangle.
CImageElement::CImageElement(const ISharedImage& image, const ISharedBitmap* mask)
    : m_image(image.Share()), m_mask(mask != nullptr ? mask->Share() : nullptr)
{
}

// Defined here because the unique_ptr members need the complete image and bitmap types to delete
// them, and the header only declares those.
CImageElement::~CImageElement() = default;

Core::C2DRectangle CImageElement::PartInImage(const Core::C2DRectangle& source) const
{
    // The result is in image coordinates: a source at x -5 and 20 wide, over an image 100 wide,
    // leaves x 0 and width 15.
    return source.Intersect(Core::C2DRectangle(Core::C2DPoint(0, 0), m_image->GetSize()));
}

void CNormalImageElement::Draw(IDrawSurface& surface, const Core::C2DPoint& destination) const
{
    surface.DrawImage(GetImage(), Core::C2DPoint(0, 0), destination, GetImage().GetSize());
}

void CNormalImageElement::DrawPart(IDrawSurface& surface, const Core::C2DRectangle& source,
                                   const Core::C2DPoint& destination) const
{
    const Core::C2DRectangle part = PartInImage(source);
    surface.DrawImage(GetImage(), Core::C2DPoint(part.x, part.y), destination, Core::C2DSize(part.width, part.height));
}

void CNormalImageElement::DrawTiles(IDrawSurface& surface, const IImage& tile, const Core::C2DRectangle& area,
                                    const Core::C2DPoint& anchor) const
{
    surface.DrawTiledImage(tile, area, anchor);
}

bool CNormalImageElement::HasAlpha() const
{
    return false;
}

// The alpha is fixed for the element's life; another opacity takes another SetAlphaImage call.
CAlphaImageElement::CAlphaImageElement(const ISharedImage& image, const ISharedBitmap* mask, uint8_t alpha)
    : CImageElement(image, mask), m_alpha(alpha)
{
}

void CAlphaImageElement::Draw(IDrawSurface& surface, const Core::C2DPoint& destination) const
{
    surface.DrawImage(GetImage(), Core::C2DPoint(0, 0), destination, GetImage().GetSize(), m_alpha);
}

void CAlphaImageElement::DrawPart(IDrawSurface& surface, const Core::C2DRectangle& source,
                                  const Core::C2DPoint& destination) const
{
    const Core::C2DRectangle part = PartInImage(source);
    surface.DrawImage(GetImage(), Core::C2DPoint(part.x, part.y), destination, Core::C2DSize(part.width, part.height),
                      m_alpha);
}

void CAlphaImageElement::DrawTiles(IDrawSurface& surface, const IImage& tile, const Core::C2DRectangle& area,
                                   const Core::C2DPoint& anchor) const
{
    surface.DrawTiledImage(tile, area, anchor, m_alpha);
}

bool CAlphaImageElement::HasAlpha() const
{
    return true;
}

CImageCatalog::CImageCatalog(int count) : m_slots(static_cast<std::size_t>(SlotCount(count))) {}

CImageCatalog::~CImageCatalog() = default;

const CImageElement* CImageCatalog::Element(int index) const
{
    return index >= 0 && index < GetCount() ? m_slots[static_cast<std::size_t>(index)].get() : nullptr;
}

ISharedImage* CImageCatalog::GetImage(int index) const
{
    const CImageElement* element = Element(index);
    // The pointer lasts only as long as the element: setting another picture in this slot, or a
    // SetCount that drops it, deletes the share behind it.
    return element != nullptr ? &element->GetImage() : nullptr;
}

void CImageCatalog::Draw(int index, IDrawSurface& surface, const Core::C2DRectangle& source,
                         const Core::C2DPoint& destination) const
{
    if (const CImageElement* element = Element(index))
        element->DrawPart(surface, source, destination);
}

void CImageCatalog::DrawTiles(int index, IDrawSurface& surface, const IImage* tile, const Core::C2DRectangle& area,
                              const Core::C2DPoint& anchor) const
{
    // A block passed as the tile is still drawn by the slot's own element, so an alpha element
    // applies its opacity to the block as well.
    if (const CImageElement* element = Element(index))
        element->DrawTiles(surface, tile != nullptr ? *tile : element->GetImage(), area, anchor);
}

bool CImageCatalog::IsSameImage(int a, int b) const
{
    const CImageElement* first = Element(a);
    const CImageElement* second = Element(b);
    // Each element holds its own share, so the native images are compared instead. An empty slot
    // matches nothing, not even itself.
    return first != nullptr && second != nullptr &&
           static_cast<const IImage&>(first->GetImage()).GetNativeImage() ==
               static_cast<const IImage&>(second->GetImage()).GetNativeImage();
}

Core::C2DSize CImageCatalog::GetImageSize(int index) const
{
    const CImageElement* element = Element(index);
    return element != nullptr ? element->GetImage().GetSize() : Core::C2DSize();
}

Core::C2DSize CImageCatalog::GetLargestImageSize() const
{
    Core::C2DSize largest;
    for (int i = 0; i < GetCount(); ++i)
    {
        const Core::C2DSize size = GetImageSize(i);
        // Empty slots add (0, 0) and change nothing. Pictures of 10 by 40 and 30 by 20 give 30 by
        // 40, a size neither has.
        largest = Core::C2DSize(std::max(largest.width, size.width), std::max(largest.height, size.height));
    }
    return largest;
}

bool CImageCatalog::HasAlpha(int index) const
{
    const CImageElement* element = Element(index);
    return element == nullptr || element->HasAlpha();
}

bool CImageCatalog::HitTest(int index, const Core::C2DPoint& point, float threshold,
                            const Core::C2DPoint& origin) const
{
    const CImageElement* element = Element(index);
    if (element == nullptr)
        return false;
    // The difference of two ints may not fit an int, as with 2147483647 less -1, hence 64 bits.
    // After the bounds test both values fit an int again for GetPixel.
    const int64_t x = int64_t{point.x} - origin.x;
    const int64_t y = int64_t{point.y} - origin.y;
    const ISharedBitmap* mask = element->GetMask();
    // With a mask, its size alone sets the bounds, whatever the image measures.
    const Core::C2DSize size = mask != nullptr ? mask->GetSize() : element->GetImage().GetSize();
    if (x < 0 || y < 0 || x >= size.width || y >= size.height)
        return false;
    if (mask == nullptr)
        return true;
    // The access object is deleted on return. If there is none, a default colour is judged in
    // place of the pixel.
    const std::unique_ptr<IRGBPixelAccess> pixels(mask->GetConstPixelAccess());
    const CRGBColor color = pixels != nullptr ? pixels->GetPixel(Core::C2DPoint(int(x), int(y))) : CRGBColor();
    // Green counts twice, so the weights add up to 4 and the shift brings the sum back to 0 ..
    // 255: pure green of 255 gives 127, pure red 63.
    const int brightness = (color.red + 2 * color.green + color.blue) >> 2;
    return float(brightness) * kBrightnessUnit > threshold;
}

void CImageCatalog::SetImage(int index, const ISharedImage& image, const ISharedBitmap* mask)
{
    // The new element takes its shares before the old one is deleted, so the image passed in may
    // be the slot's own. An index out of range is ignored.
    if (index >= 0 && index < GetCount())
        m_slots[static_cast<std::size_t>(index)] = std::make_unique<CNormalImageElement>(image, mask);
}

void CImageCatalog::SetAlphaImage(int index, const ISharedImage& image, const ISharedBitmap* mask, uint8_t alpha)
{
    if (index >= 0 && index < GetCount())
        m_slots[static_cast<std::size_t>(index)] = std::make_unique<CAlphaImageElement>(image, mask, alpha);
}

void CDynamicImageCatalog::SetCount(int count)
{
    // Resizing moves only the pointers, so elements in the remaining slots stay where they are and
    // images got from them stay valid.
    m_slots.resize(static_cast<std::size_t>(SlotCount(count)));
}
} // namespace Orvak::Graphics
