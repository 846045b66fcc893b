#pragma once

#include "Platform/Graphics/CairoHandles.h"
#include "Platform/Graphics/Font.h"
#include "Platform/Graphics/Recording.h"
#include "Platform/Graphics/Types.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// What the graphics layer's own files share; nothing outside Platform/Graphics includes it.
namespace Platform::Graphics
{
enum class PixelKind
{
    Bgra32,
    Bgr24,
    Grey8,
    Xrgb1555,
};

// How a pixel kind is asked for.
struct PixelLayout
{
    int bitsPerComponent = 8;
    ColorSpace space = ColorSpace::Rgb;
    uint32_t bitmapInfo = kBitmapInfoPremultipliedBgra;
};

// The pixel kind of a layout, or nothing for a layout the layer does not know.
[[nodiscard]] std::optional<PixelKind> PixelKindOf(int bitsPerComponent, ColorSpace space, uint32_t bitmapInfo);
[[nodiscard]] PixelLayout LayoutOf(PixelKind kind);
[[nodiscard]] int BytesPerPixel(PixelKind kind);
[[nodiscard]] int BitsPerPixel(PixelKind kind);

// Copies pixels of any kind into 32-bit premultiplied rows (grey, 16- and 24-bit pixels come out
// opaque).
void ConvertToBgra(const uint8_t* source, int sourceBytesPerRow, PixelKind kind, int width, int height,
                   uint8_t* target, int targetBytesPerRow);
// Stores opaque 32-bit rows back as grey bytes ((red + 2 * green + blue) / 4) or as 24-bit pixels.
void StoreFromBgra(const uint8_t* source, int sourceBytesPerRow, PixelKind kind, int width, int height,
                   uint8_t* target, int targetBytesPerRow);

struct Context
{
    struct DrawingState
    {
        Rgba stroke;
        Rgba fill;
        double alpha = 1.0;
        bool antialias = true;
        bool subpixelGlyphs = false;
        // The clip's bounding box in Cairo's device space, exact where Cairo's own extents are
        // rounded out to whole pixels.
        Rect clipBox;
    };

    std::atomic<int> references{1};
    // Null for a draw pass, whose memory nobody sees.
    void* memory = nullptr;
    std::optional<PixelKind> kind;
    int width = 0;
    int height = 0;
    int bytesPerRow = 0;
    // The surface Cairo draws on: the memory itself for 32-bit pixels, a 32-bit scratch copy for the
    // other kinds, the caller's surface for a draw pass.
    Detail::CairoSurface surface;
    Detail::CairoContext cairo;
    DrawingState state;
    std::vector<DrawingState> saved;
    AffineTransform textMatrix;
    // Where drawing calls are recorded; null when they are not.
    std::vector<RecordedDrawing>* log = nullptr;
};

// Appends the call to the context's log, when it has one, with the context's state filled in.
void Record(const Context& context, RecordedDrawing drawing);

// Brackets every drawing call: false when nothing may be drawn (a 16-bit context); otherwise the
// scratch copy is brought up to date, and EndDrawing stores it back.
[[nodiscard]] bool BeginDrawing(Context& context);
void EndDrawing(Context& context);
// The colour with the context's alpha applied, as Cairo's source.
void SetSource(Context& context, const Rgba& color);

struct PixelStore
{
    PixelStore(void* memory, void (*release)(void*, void*), void* callbackContext)
        : memory(memory), release(release), callbackContext(callbackContext)
    {
    }
    PixelStore(const PixelStore&) = delete;
    PixelStore& operator=(const PixelStore&) = delete;
    ~PixelStore()
    {
        if (release != nullptr)
            release(callbackContext, memory);
    }

    void* memory;
    void (*release)(void*, void*);
    void* callbackContext;
};

struct Image
{
    std::atomic<int> references{1};
    // Shared by an image and its sub-images; the release callback runs when the last one goes.
    std::shared_ptr<PixelStore> store;
    PixelKind kind = PixelKind::Bgra32;
    uint8_t* first = nullptr;
    int width = 0;
    int height = 0;
    int bytesPerRow = 0;
    // Every pixel's alpha is 255: Cairo is shown the pixels without alpha, and copies them.
    bool opaque = false;
};

// A 32-bit Cairo surface showing the image: over its memory for 32-bit pixels, a converted copy
// otherwise.
[[nodiscard]] Detail::CairoSurface ImageSurface(const Image& image);

// The Pango description inside a native font; null for null or a non-font.
[[nodiscard]] const PangoFontDescription* FontDescription(const Font* font);
// The calling thread's Pango context for measuring and smooth drawing, or for drawing without
// antialiasing: 72 units an inch (a point is a unit), no hinting, so both measure alike.
[[nodiscard]] PangoContext* TextContext(bool antialias);
// FontGeneration (Font.h) changes whenever the faces on offer change (a font file registered or taken
// away): what was shaped before may have been shaped with other faces.
} // namespace Platform::Graphics
