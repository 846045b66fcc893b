#pragma once

#include "Orvak/Core/C2DSize.h"
#include "Orvak/Graphics/NativeHandles.h"

namespace Orvak::Graphics
{
// A read-only picture held by the platform as a native image.
class IImage
{
public:
    // The native image, borrowed (callers that keep it take their own reference), or null.
    [[nodiscard]] virtual NativeImage GetNativeImage() = 0;
    [[nodiscard]] virtual NativeImage GetNativeImage() const = 0;
    // Width and height in pixels; (0, 0) without a native image.
    [[nodiscard]] virtual Core::C2DSize GetSize() const = 0;
    // 0 without a native image.
    [[nodiscard]] virtual int GetBitsPerPixel() const = 0;
    virtual ~IImage() = default;
};

// An image that several objects hold, each with one share of the native image.
class ISharedImage : public virtual IImage
{
public:
    // A new image object on the heap, owned by the caller, on the same native image.
    [[nodiscard]] virtual ISharedImage* Share() = 0;
    [[nodiscard]] virtual ISharedImage* Share() const = 0;
    // How many image objects (and bitmaps, for an image over a bitmap) hold the native image.
    [[nodiscard]] virtual int GetShareCount() const = 0;
};
} // namespace Orvak::Graphics
