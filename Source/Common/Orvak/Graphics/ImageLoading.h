#pragma once

#include "Orvak/Core/C2DSize.h"
#include "Orvak/Graphics/NativeHandles.h"

#include <cstdint>
#include <string>

// Native images from picture files and from bitmap memory. Each function that answers an image gives
// the caller one platform reference of it.
namespace Orvak::Graphics
{
class CSharedNativeRef;

// Called with (callback context, pixel memory) when an image over bitmap memory is destroyed.
using ImageReleaseCallback = void (*)(void* callbackContext, void* memory);

// The largest picture decoded, in pixels (16 Mi: 64 MiB of pixels), and the longest side, the longest
// a bitmap holds (Platform::Graphics::kMaxBitmapSide); larger files are refused before any pixel memory
// is allocated.
inline constexpr int kMaxDecodedImagePixels = 1 << 24;
inline constexpr int kMaxDecodedImageSide = 32767;

// Decodes the file by its extension: ".png" in any case through LoadPngBitmapContext, anything else
// (no extension too) through the platform decoder. The flag, when given, says whether the picture
// has transparency; false on every failure.
[[nodiscard]] NativeImage LoadImageFile(const char* path, bool* transparent);

// Which file the path leads to, whatever its spelling (a symbolic link, "./", "a/../"): its path with
// all of them resolved. False for a path that leads to no regular file.
[[nodiscard]] bool ResolveImageFilePath(const char* path, std::string& resolved);

// The size the picture file declares in its header, read from its first bytes without decoding it, as
// LoadImageFile would choose the decoder; (0, 0) when the header does not say or declares a size the
// decoders refuse, and then the flag, when given, says whether it was that size (past
// kMaxDecodedImagePixels or kMaxDecodedImageSide). A damaged file may still fail to decode at that size.
[[nodiscard]] Core::C2DSize ReadImageFileSize(const char* path, bool* pastDecoderLimit = nullptr);

// How many picture files were handed to a decoder in this process: what loading cost, counted.
[[nodiscard]] unsigned GetImageDecodeCount();

// A 32-bit top-down bitmap context of premultiplied blue, green, red, alpha bytes, or null. The
// flag is true when some pixel is not fully opaque. Its pixel memory belongs to whoever turns the
// context into an image (or is freed with delete[] of the context's data).
[[nodiscard]] NativeContext LoadPngBitmapContext(const char* path, bool* transparent);

// The platform's decoder for the other formats: JPEG, GIF, BMP and TIFF by their content, within the
// same limits as PNG, into the 32-bit layout of LoadPngBitmapContext; null and the flag false for
// anything else or a damaged file.
[[nodiscard]] NativeImage LoadImageWithPlatformDecoder(const char* path, bool* transparent);

// An image over the context's pixels. Adopting, the image takes over the context's reference and
// frees the pixel memory when it goes (unless a callback is given, which then runs instead); not
// adopting and without a callback, the image must not outlive the memory. A callback runs once,
// also at once when no image can be made or the image copies the pixels.
[[nodiscard]] NativeImage CreateImageFromBitmapContext(NativeContext context, bool adopt,
                                                       ImageReleaseCallback release, void* callbackContext);

// An image reading a live bitmap's pixels in place, holding one share of the bitmap's record until
// it is destroyed; null (and no share) without pixels.
[[nodiscard]] NativeImage CreateImageSharingBitmap(CSharedNativeRef& bitmapRecord);

// The release callback of CreateImageSharingBitmap: the last holder of the record frees the pixels,
// then the share is given back.
void ReleaseSharedBitmapPixels(void* bitmapRecord, void* memory);
} // namespace Orvak::Graphics
