#pragma once

#include "Orvak/Graphics/CBitmap.h"
#include "Orvak/Graphics/CDrawSurface.h"

namespace Orvak::Graphics
{
// The draw surface of a bitmap context. The bitmap surfaces of the four pixel formats
// (TDIBSurface) draw lines and points themselves; this plain one leaves everything to the platform.
class CBitmapSurface : public CDrawSurface
{
public:
    // A surface for the bitmap context, owned by the caller, adopting the caller's reference: the
    // software surface of its format for 8, 16, 24 and 32 bits a pixel, a plain one for any other.
    // Null for a context without pixel memory, whose reference then stays the caller's.
    [[nodiscard]] static CBitmapSurface* Create(NativeContext context);
    // A surface drawing into the bitmap, with its own reference on the bitmap's context; null for a
    // bitmap without pixels.
    [[nodiscard]] static CBitmapSurface* CreateForBitmap(const IBitmap& bitmap);

    explicit CBitmapSurface(NativeContext context);
    // The bitmap view lets go of the context before the surface releases it.
    ~CBitmapSurface() override;

    // The translation set with Translate, as the pixel that user-space (0, 0) falls on.
    [[nodiscard]] Core::C2DPoint GetOrigin() override;
    [[nodiscard]] IBitmap* GetBitmap() override;
    [[nodiscard]] const IBitmap* GetConstBitmap() const override;
    // The bitmap view lets go of the context too, so that it never reads a context the caller may
    // have released.
    [[nodiscard]] NativeContext Detach() override;

private:
    // A view of the surface's own context, holding no reference.
    CBitmapAdapter m_bitmap;
};
} // namespace Orvak::Graphics
