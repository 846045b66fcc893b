/*
 * Chooses the drawing surface for a bitmap context by its depth and offers the bitmap behind it.
 * The surface holds the reference on the context, while m_bitmap views the same context and must
 * be emptied before that reference goes.
 */
#include "Orvak/Graphics/CBitmapSurface.h"
#include "Orvak/Graphics/NativeGraphics.h"
#include "Orvak/Graphics/TDIBSurface.h"
#include "Platform/Graphics/Context.h"

namespace Orvak::Graphics
{
CBitmapSurface* CBitmapSurface::Create(NativeContext context)
{
    if (AsBitmapContext(context) == nullptr)
        return nullptr;
    switch (GetBitmapContextBitsPerPixel(context))
    {
    case 32:
        return new TDIBSurface<CDIB32BGRIterator>(context);
    case 24:
        return new TDIBSurface<CDIB24BGRIterator>(context);
    case 16:
        return new TDIBSurface<CDIB16BGRIterator>(context);
    case 8:
        return new TDIBSurface<CDIB8MonoIterator>(context);
    default:
        return new CBitmapSurface(context);
    }
}

CBitmapSurface* CBitmapSurface::CreateForBitmap(const IBitmap& bitmap)
{
    NativeContext context = AsBitmapContext(bitmap.GetNativeContext());
    if (context == nullptr)
        return nullptr;
    // Create adopts a reference, so one is taken for it. The context was checked above, so Create
    // does not turn it down and leave that reference over.
    return Create(Platform::Graphics::RetainContext(context));
}

CBitmapSurface::CBitmapSurface(NativeContext context) : CDrawSurface(context), m_bitmap(context) {}

// The view has a record of its own with one share; still holding the context, it would free pixels
// that belong to the bitmap.
CBitmapSurface::~CBitmapSurface()
{
    (void)m_bitmap.Detach();
}

Core::C2DPoint CBitmapSurface::GetOrigin()
{
    // Bitmap contexts are turned top-down by a flip about their height, which this undoes.
    NativeContext context = GetNativeContext();
    const Platform::Graphics::AffineTransform transform = Platform::Graphics::GetCTM(context);
    const int height = GetBitmapContextSize(context).height;
    // At height 100 an untouched context has ty 100, which gives 0. Translate by (3, 7) makes ty
    // 93, and the answer is (3, 7).
    return {TruncateToInt(transform.tx + 0.5),
            Core::SaturateToInt(int64_t{height} - TruncateToInt(transform.ty + 0.5))};
}

IBitmap* CBitmapSurface::GetBitmap()
{
    return &m_bitmap;
}

const IBitmap* CBitmapSurface::GetConstBitmap() const
{
    return &m_bitmap;
}

NativeContext CBitmapSurface::Detach()
{
    (void)m_bitmap.Detach();
    return CDrawSurface::Detach();
}
} // namespace Orvak::Graphics
