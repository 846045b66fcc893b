/*
 * Wraps pixel memory in reference-counted images and derives further images from them. CreateImage
 * ties the memory to a shared PixelStore, whose destructor runs the release callback. A part made
 * from an image points into the same memory and shares that store, while context copies and
 * repeated images allocate pixels of their own and pass through CreateImage again. For drawing,
 * ImageSurface gives Cairo a 32-bit view of the pixels, converting the other kinds first.
 */
#include "Platform/Graphics/Image.h"
#include "Platform/Graphics/Context.h"
#include "Platform/Graphics/Internal.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Platform::Graphics
{
namespace
{
// Matches the new uint8_t[] of the copies made here, which need no callback context.
void DeleteCopiedPixels(void*, void* memory)
{
    delete[] static_cast<uint8_t*>(memory);
}
} // namespace

Image* CreateImage(int width, int height, int bitsPerComponent, int bitsPerPixel, int bytesPerRow,
                   ColorSpace space, uint32_t bitmapInfo, void* memory, ImageReleaseCallback release,
                   void* callbackContext)
{
    // Owning the memory from here on: dropped at once when no image can be made.
    auto store = std::make_shared<PixelStore>(memory, release, callbackContext);
    const std::optional<PixelKind> kind = PixelKindOf(bitsPerComponent, space, bitmapInfo);
    // The row length is compared in 64 bits, so a huge width cannot wrap: 10 pixels of 32 bits
    // need rows of at least 40 bytes.
    if (memory == nullptr || !kind || BitsPerPixel(*kind) != bitsPerPixel || width < 1 || height < 1 ||
        static_cast<int64_t>(width) * BytesPerPixel(*kind) > bytesPerRow)
        return nullptr;
    // Cairo takes a 32-bit surface over existing memory only when its stride is a multiple of 4.
    if (*kind == PixelKind::Bgra32 && bytesPerRow % 4 != 0)
        return nullptr;

    auto* image = new Image;
    // Until this move the local store is the sole owner, so each early return above runs the
    // callback.
    image->store = std::move(store);
    image->kind = *kind;
    image->first = static_cast<uint8_t*>(memory);
    image->width = width;
    image->height = height;
    image->bytesPerRow = bytesPerRow;
    return image;
}

Image* CreateImageFromContext(const Context* context)
{
    if (context == nullptr || context->memory == nullptr || !context->kind)
        return nullptr;
    const auto size = static_cast<std::size_t>(context->bytesPerRow) * static_cast<std::size_t>(context->height);
    auto* copy = new uint8_t[size];
    std::memcpy(copy, context->memory, size);
    const PixelLayout layout = LayoutOf(*context->kind);
    // The copy belongs to CreateImage from here, even when it returns null, so it must not be
    // deleted here as well.
    return CreateImage(context->width, context->height, layout.bitsPerComponent, BitsPerPixel(*context->kind),
                       context->bytesPerRow, layout.space, layout.bitmapInfo, copy, &DeleteCopiedPixels, nullptr);
}

Image* CreateImageInRect(Image* image, const Rect& rect)
{
    if (image == nullptr || !std::isfinite(rect.x) || !std::isfinite(rect.y) || !std::isfinite(rect.width) ||
        !std::isfinite(rect.height))
        return nullptr;
    // The min and max of both edges let a negative width or height work. An x of 1.5 with a width
    // of 2 gives left 1 and right 4, three pixels. Cutting to the image also keeps the later casts
    // to int in range.
    const double left = std::max(std::floor(std::min(rect.x, rect.x + rect.width)), 0.0);
    const double top = std::max(std::floor(std::min(rect.y, rect.y + rect.height)), 0.0);
    const double right = std::min(std::ceil(std::max(rect.x, rect.x + rect.width)), double(image->width));
    const double bottom = std::min(std::ceil(std::max(rect.y, rect.y + rect.height)), double(image->height));
    if (right <= left || bottom <= top)
        return nullptr;
    // This is the same object, not a new one: marking the result opaque marks the original too.
    if (left == 0.0 && top == 0.0 && right == image->width && bottom == image->height)
        return RetainImage(image);

    auto* part = new Image;
    part->store = image->store;
    part->kind = image->kind;
    part->first = image->first + static_cast<std::ptrdiff_t>(top) * image->bytesPerRow +
                  static_cast<std::ptrdiff_t>(left) * BytesPerPixel(image->kind);
    part->width = static_cast<int>(right - left);
    part->height = static_cast<int>(bottom - top);
    part->bytesPerRow = image->bytesPerRow;
    part->opaque = image->opaque;
    return part;
}

Image* CreateRepeatedImage(const Image* image, int minimumSide, int64_t maximumPixels)
{
    if (image == nullptr)
        return nullptr;
    // Rounds up to a whole number of copies: a side of 10 with a minimum of 64 gives 73 / 10 * 10
    // = 70, seven copies.
    const auto repeatedSide = [minimumSide](int side) {
        return side >= minimumSide ? side : (minimumSide + side - 1) / side * side;
    };
    const int width = repeatedSide(image->width);
    const int height = repeatedSide(image->height);
    if (static_cast<int64_t>(width) * height > maximumPixels)
        return nullptr;
    Detail::CairoSurface source = ImageSurface(*image);
    if (!source)
        return nullptr;
    const int bytesPerRow = width * 4;
    auto* pixels = new uint8_t[static_cast<std::size_t>(bytesPerRow) * static_cast<std::size_t>(height)];
    Detail::CairoSurface target(
        cairo_image_surface_create_for_data(pixels, CAIRO_FORMAT_ARGB32, width, height, bytesPerRow));
    // No image owns the pixels yet, so they are freed by hand.
    if (cairo_surface_status(target.Get()) != CAIRO_STATUS_SUCCESS)
    {
        delete[] pixels;
        return nullptr;
    }
    {
        // Copied, not blended: the copies are the image's own pixels, transparency and all.
        Detail::CairoContext cr(cairo_create(target.Get()));
        cairo_set_operator(cr.Get(), CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(cr.Get(), source.Get(), 0.0, 0.0);
        cairo_pattern_set_extend(cairo_get_source(cr.Get()), CAIRO_EXTEND_REPEAT);
        cairo_paint(cr.Get());
    }
    // Cairo may hold back drawing; the flush puts it into the pixels before the image reads them
    // directly.
    cairo_surface_flush(target.Get());
    const PixelLayout layout = LayoutOf(PixelKind::Bgra32);
    Image* repeated = CreateImage(width, height, layout.bitsPerComponent, 32, bytesPerRow, layout.space,
                                  layout.bitmapInfo, pixels, &DeleteCopiedPixels, nullptr);
    if (repeated != nullptr)
        repeated->opaque = image->opaque;
    return repeated;
}

void MarkImageOpaque(Image* image)
{
    // Other kinds keep the flag false, though ConvertToBgra makes their pixels opaque anyway.
    if (image != nullptr && image->kind == PixelKind::Bgra32)
        image->opaque = true;
}

bool IsImageOpaque(const Image* image)
{
    return image != nullptr && image->opaque;
}

Image* RetainImage(Image* image)
{
    if (image != nullptr)
        image->references.fetch_add(1, std::memory_order_relaxed);
    return image;
}

void ReleaseImage(Image* image)
{
    // The thread that drops the last reference must see the other threads' earlier writes before
    // it deletes, hence the stronger ordering than in RetainImage.
    if (image != nullptr && image->references.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete image;
}

int GetImageWidth(const Image* image)
{
    return image != nullptr ? image->width : 0;
}

int GetImageHeight(const Image* image)
{
    return image != nullptr ? image->height : 0;
}

int GetImageBitsPerPixel(const Image* image)
{
    return image != nullptr ? BitsPerPixel(image->kind) : 0;
}

Detail::CairoSurface ImageSurface(const Image& image)
{
    // This surface borrows the image's memory, so the image must outlive it; the converted copy
    // below owns its pixels.
    if (image.kind == PixelKind::Bgra32)
    {
        // Opaque pixels read without their alpha byte let Cairo copy where it would blend.
        return Detail::CairoSurface(cairo_image_surface_create_for_data(
            image.first, image.opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32, image.width, image.height,
            image.bytesPerRow));
    }
    Detail::CairoSurface copy(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height));
    if (cairo_surface_status(copy.Get()) != CAIRO_STATUS_SUCCESS)
        return {};
    cairo_surface_flush(copy.Get());
    ConvertToBgra(image.first, image.bytesPerRow, image.kind, image.width, image.height,
                  cairo_image_surface_get_data(copy.Get()), cairo_image_surface_get_stride(copy.Get()));
    // Tells Cairo that the pixels were written behind its back, so that it keeps nothing cached
    // from before.
    cairo_surface_mark_dirty(copy.Get());
    return copy;
}
} // namespace Platform::Graphics
