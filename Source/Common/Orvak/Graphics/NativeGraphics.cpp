/*
 * Wraps the platform's bitmap contexts, images and fonts in helpers that tolerate null handles. A
 * bitmap context starts with GetNativePixelLayout, which fixes the row length and pixel format;
 * CreateBitmapContext then allocates zeroed pixels and hands them to the platform, and TurnTopDown
 * flips the coordinates. The pixel memory stays separate from the context's own lifetime, so
 * whoever ends up with the context must also see to the pixels. Fonts travel both ways between a
 * description and a native font, with heights converted between pixels and points.
 */
#include "Orvak/Graphics/NativeGraphics.h"
#include "Orvak/Graphics/IFontDescription.h"
#include "Platform/Graphics/Context.h"
#include "Platform/Graphics/Image.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <new>
#include <string>

namespace Orvak::Graphics
{
namespace
{
// Answers 0 for a row that does not fit an int, which CreateBitmapContext takes as a refusal:
// 600,000,000 pixels of 4 bytes are 2,400,000,000 bytes, past INT_MAX.
int RowBytes(int64_t bytes)
{
    return bytes >= 0 && bytes <= INT_MAX ? static_cast<int>(bytes) : 0;
}

// Rows a multiple of 512 bytes apart put one column's pixels of every row into the same few cache
// sets, so a line drawn down the column misses at every row: such rows get 16 unseen pixels more.
int64_t PaddedOffscreenRowBytes(int64_t bytes)
{
    constexpr int64_t kAliasingPeriod = 512;
    constexpr int64_t kPadding = 16 * 4;
    // 128 pixels are 512 bytes and become 576; 100 pixels are 400 bytes and stay as they are.
    return bytes > 0 && bytes % kAliasingPeriod == 0 ? bytes + kPadding : bytes;
}

bool IsAscii(const std::string& text)
{
    // Where char is signed, bytes from 0x80 up are negative and would pass the comparison without
    // the cast. An empty text counts as ASCII.
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}
} // namespace

// The 24 and 32 bit cases leave bitsPerComponent untouched, so callers set it to 8 beforehand. An
// unsupported depth is reported by bytesPerRow and bitsPerComponent both being 0.
void GetNativePixelLayout(int bitsPerPixel, int width, uint32_t& bitmapInfo, Platform::Graphics::ColorSpace& space,
                          int& bytesPerRow, int& bitsPerComponent)
{
    using namespace Platform::Graphics;
    // Widened first, so that the row arithmetic below cannot overflow before RowBytes checks it.
    const int64_t pixels = width;
    switch (bitsPerPixel)
    {
    case 1:
    case 8:
        space = ColorSpace::Grey;
        bitmapInfo = kBitmapInfoGrey;
        // One byte a pixel, also for depth 1, rounded up to a multiple of 4: width 5 gives 8.
        bytesPerRow = RowBytes((pixels + 3) / 4 * 4);
        bitsPerComponent = 8;
        return;
    case 16:
        space = ColorSpace::Rgb;
        bitmapInfo = kBitmapInfoXrgb1555;
        // An odd width gets one more pixel, which keeps rows a multiple of 4 bytes: width 5 gives
        // 6 * 2 = 12.
        bytesPerRow = RowBytes((pixels + (pixels & 1)) * 2);
        bitsPerComponent = 5;
        return;
    case 24:
        // Offscreen targets: drawn into and shown, read only through their context's own rows.
        space = ColorSpace::Rgb;
        bitmapInfo = kBitmapInfoPremultipliedBgra;
        bytesPerRow = RowBytes(PaddedOffscreenRowBytes(pixels * 4));
        return;
    case 32:
        space = ColorSpace::Rgb;
        bitmapInfo = kBitmapInfoPremultipliedBgra;
        // No padding here: DecodePng places row y at y * width * 4 and then walks the pixels as
        // one unbroken run.
        bytesPerRow = RowBytes(pixels * 4);
        return;
    default:
        space = ColorSpace::Rgb;
        bitmapInfo = 0;
        bytesPerRow = 0;
        bitsPerComponent = 0;
        return;
    }
}

NativeContext CreateBitmapContext(const Core::C2DSize& size, int bitsPerPixel)
{
    // The widening keeps the product of two large sides from overflowing int before it is
    // compared.
    if (size.width <= 0 || size.height <= 0 || int64_t{size.width} * size.height > kMaxBitmapPixels)
        return nullptr;
    uint32_t bitmapInfo = 0;
    Platform::Graphics::ColorSpace space = Platform::Graphics::ColorSpace::Rgb;
    int bytesPerRow = 0;
    int bitsPerComponent = 8;
    GetNativePixelLayout(bitsPerPixel, size.width, bitmapInfo, space, bytesPerRow, bitsPerComponent);
    // Both factors are bounded above, so the product fits; checked all the same.
    const auto rows = static_cast<std::size_t>(size.height);
    const auto rowBytes = static_cast<std::size_t>(bytesPerRow);
    // A row length of 0 stands for an unsupported depth or a row too long for an int. Dividing
    // tests the product without computing it; rows is at least 1 here.
    if (rowBytes == 0 || rowBytes > SIZE_MAX / rows)
        return nullptr;
    // The trailing parentheses zero the pixels. The array is of uint8_t because the owners free it
    // with delete[] through that type.
    auto* memory = new (std::nothrow) uint8_t[rowBytes * rows]();
    if (memory == nullptr)
        return nullptr;
    NativeContext context = Platform::Graphics::CreateBitmapContext(memory, size.width, size.height, bitsPerComponent,
                                                                    bytesPerRow, space, bitmapInfo);
    // Without a context nobody else knows the memory, so it is freed here.
    if (context == nullptr)
        delete[] memory;
    return context;
}

NativeContext CreateTopDownBitmapContext(const Core::C2DSize& size, int bitsPerPixel)
{
    NativeContext context = CreateBitmapContext(size, bitsPerPixel);
    TurnTopDown(context);
    return context;
}

// Maps y to height - y: in a context 100 high, y = 10 lands 10 below the top edge. The text matrix
// is mirrored as well, so that glyphs stay upright under the flipped axis. Call it once per
// context, as a second call would undo the flip of the axis.
void TurnTopDown(NativeContext context)
{
    if (context == nullptr)
        return;
    Platform::Graphics::SetTextMatrix(context, {1.0, 0.0, 0.0, -1.0, 0.0, 0.0});
    Platform::Graphics::TranslateCTM(context, 0.0, Platform::Graphics::GetContextHeight(context));
    Platform::Graphics::ScaleCTM(context, 1.0, -1.0);
}

Core::C2DSize GetBitmapContextSize(NativeContext context)
{
    if (context == nullptr)
        return {};
    return {Platform::Graphics::GetContextWidth(context), Platform::Graphics::GetContextHeight(context)};
}

void* GetBitmapContextData(NativeContext context)
{
    return context != nullptr ? Platform::Graphics::GetContextData(context) : nullptr;
}

int GetBitmapContextBitsPerPixel(NativeContext context)
{
    return context != nullptr ? Platform::Graphics::GetContextBitsPerPixel(context) : 0;
}

int GetBitmapContextBytesPerRow(NativeContext context)
{
    return context != nullptr ? Platform::Graphics::GetContextBytesPerRow(context) : 0;
}

int TruncateToInt(double value)
{
    // NaN fails both comparisons below and would reach the cast, which is undefined for it as for
    // values outside int. In range, the fraction is dropped towards zero: -3.9 gives -3.
    if (std::isnan(value))
        return 0;
    if (value <= double(INT_MIN))
        return INT_MIN;
    if (value >= double(INT_MAX))
        return INT_MAX;
    return static_cast<int>(value);
}

// Tells a bitmap context by its having pixel data; the handle comes back without a new reference.
NativeContext AsBitmapContext(NativeContext context)
{
    return GetBitmapContextData(context) != nullptr ? context : nullptr;
}

// Leaves the pixel memory of CreateBitmapContext allocated. Code that frees it has to fetch the
// data pointer before this call, as DestroyOwnedContext does.
void ReleaseNativeContext(NativeContext context)
{
    if (context != nullptr)
        Platform::Graphics::ReleaseContext(context);
}

void ReleaseNativeImage(NativeImage image)
{
    if (image != nullptr)
        Platform::Graphics::ReleaseImage(image);
}

void ReleaseNativeFont(NativeFont font)
{
    if (font != nullptr)
        Platform::Runtime::Release(font);
}

Core::C2DSize GetNativeImageSize(NativeImage image)
{
    if (image == nullptr)
        return {};
    // The platform reports whole pixels; the rounding of fractional sizes is kept all the same.
    const double width = Platform::Graphics::GetImageWidth(image);
    const double height = Platform::Graphics::GetImageHeight(image);
    return {static_cast<int>(width + 0.5), static_cast<int>(height + 0.5)};
}

NativeFont CreateNativeFont(const IFontDescription& description)
{
    const char* face = description.GetFaceName();
    // Pixels to points at 96 pixels an inch: a height of 16 asks for 12 points.
    NativeFont font = Platform::Graphics::CreateFont(face != nullptr ? face : "", description.GetHeight() * 0.75);
    // Only exactly 700 counts as bold; other weights, 600 or 800 included, get the regular face.
    const bool bold = description.GetWeight() == 700;
    if (font != nullptr && (description.IsItalic() || description.IsUnderline() || bold))
    {
        // Underline adds no trait: it is drawn as an attribute of the text.
        const unsigned traits = (bold ? Platform::Graphics::kFontTraitBold : 0u) |
                                (description.IsItalic() ? Platform::Graphics::kFontTraitItalic : 0u);
        // The same bits serve as values and as mask, so the call names only traits to switch on.
        // When no such copy can be made, the plain font is kept and returned.
        NativeFont copy = Platform::Graphics::CreateFontCopyWithTraits(font, traits, traits);
        if (copy != nullptr)
        {
            ReleaseNativeFont(font);
            font = copy;
        }
    }
    return font;
}

void ReadNativeFontDescription(NativeFont font, IFontDescription& description)
{
    if (font == nullptr)
        return;
    // These fields are not asked of the native font; they are reset so that nothing of the
    // description's earlier content remains. The face name is cleared for the same reason, in case
    // the family name is left out below.
    description.SetUnderline(false);
    description.SetStrikeOut(false);
    description.SetQuality(2);
    description.SetEscapement(0.0f);
    description.SetWidth(0);
    description.SetFaceName("");
    // The family is read as ASCII text; a name that is not plain ASCII is left out.
    const std::string family = Platform::Graphics::CopyFontFamilyName(font);
    if (IsAscii(family))
        description.SetFaceName(family.c_str());
    // The factor lies just above 4/3 because the cast truncates: 12 points give 16.0000008 and so
    // 16, where a factor just below would give 15.
    description.SetHeight(static_cast<int>(Platform::Graphics::GetFontSize(font) * 1.3333334));
    const unsigned traits = Platform::Graphics::GetFontTraits(font);
    description.SetItalic((traits & Platform::Graphics::kFontTraitItalic) != 0);
    description.SetWeight((traits & Platform::Graphics::kFontTraitBold) != 0 ? 700 : 400);
}
} // namespace Orvak::Graphics
