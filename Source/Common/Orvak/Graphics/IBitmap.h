#pragma once

#include "Orvak/Core/C2DPoint.h"
#include "Orvak/Core/C2DRectangle.h"
#include "Orvak/Core/C2DSize.h"
#include "Orvak/Graphics/CRGBColor.h"
#include "Orvak/Graphics/NativeHandles.h"

namespace Orvak::Graphics
{
class IDrawSurface;
class IImage;

// Reads and writes single pixels of a bitmap's memory. No bounds are checked: the point must lie in
// the bitmap. An accessor must not outlive the bitmap's pixels.
class IRGBPixelAccess
{
public:
    [[nodiscard]] virtual CRGBColor GetPixel(const Core::C2DPoint& point) const = 0;
    virtual void SetPixel(const Core::C2DPoint& point, const CRGBColor& color) = 0;
    virtual ~IRGBPixelAccess() = default;
};

// Pixel memory in a native bitmap context: 32 (blue, green, red, alpha bytes), 24 (blue, green, red),
// 16 (x1r5g5b5 little-endian words) or 8 (grey) bits a pixel, top row first. A bitmap without a
// context has no pixels: every query answers 0, null or (0, 0).
class IBitmap
{
public:
    [[nodiscard]] virtual NativeContext GetNativeContext() const = 0;
    [[nodiscard]] virtual Core::C2DSize GetSize() const = 0;
    [[nodiscard]] virtual int GetBitsPerPixel() const = 0;
    [[nodiscard]] virtual const void* GetConstData() const = 0;
    [[nodiscard]] virtual void* GetData() = 0;
    // A new surface drawing into the bitmap, owned by the caller; null without pixels.
    [[nodiscard]] virtual IDrawSurface* GetConstDrawSurface() const = 0;
    [[nodiscard]] virtual IDrawSurface* GetDrawSurface() = 0;
    // Zeroes the whole pixel memory.
    virtual void Clear() = 0;
    // Zeroes the pixels of the area that lie in the bitmap, and nothing else.
    virtual void Clear(const Core::C2DRectangle& area) = 0;
    // A new image reading these pixels in place, owned by the caller; it keeps the pixels alive.
    [[nodiscard]] virtual IImage* CreateImage() = 0;
    // A new accessor for the bitmap's format, owned by the caller; null without pixels or for
    // another format.
    [[nodiscard]] virtual IRGBPixelAccess* GetPixelAccess() = 0;
    [[nodiscard]] virtual IRGBPixelAccess* GetConstPixelAccess() const = 0;
    virtual ~IBitmap() = default;
};

// A bitmap that several objects hold; whoever lets go of the last share frees the pixels.
class ISharedBitmap : public virtual IBitmap
{
public:
    // A new bitmap object on the heap, owned by the caller, on the same pixels.
    [[nodiscard]] virtual ISharedBitmap* Share() = 0;
    [[nodiscard]] virtual ISharedBitmap* Share() const = 0;
    [[nodiscard]] virtual int GetShareCount() const = 0;
};
} // namespace Orvak::Graphics
