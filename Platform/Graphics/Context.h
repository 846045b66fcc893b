#pragma once

#include "Platform/Graphics/Types.h"

#include <cstddef>

// Drawing contexts with the platform's 2D semantics.
//
// User space starts bottom-up: the origin is the bottom-left corner of the target and y grows
// upward, so a bitmap context's memory row 0 is the top row of user space (y = height - 1 .. height).
// Transforms compose as matrices applied to user space first (Translate, then Scale, maps a point
// through the scale, then the translation) and GetCTM reads back the transform from user space to
// that bottom-up device space. Images drawn into a rectangle put their first row at the rectangle's
// top (its largest y). Text is placed through the text matrix on top of the transform.
//
// Contexts are counted handles: created with a count of 1, RetainContext adds one, ReleaseContext
// gives one up and the last one destroys the context. A context never frees memory it was given.
// One thread uses a context at a time.
namespace Platform::Graphics
{
struct Context;
struct Image;

// The longest side of a bitmap context: the most the drawing library's image surfaces take.
inline constexpr int kMaxBitmapSide = 32767;

// A context drawing into caller-owned memory, which must stay valid while the context lives.
// Layouts accepted (anything else gives null, as do a null memory, a width or height below 1 or
// above kMaxBitmapSide and rows shorter than the pixels):
//   grey:   8 bits a component, ColorSpace::Grey, kBitmapInfoGrey;
//   16 bit: 5 bits a component, ColorSpace::Rgb, kBitmapInfoXrgb1555;
//   24 bit: 8 bits a component, ColorSpace::Rgb, kBitmapInfoBgr24;
//   32 bit: 8 bits a component, ColorSpace::Rgb, kBitmapInfoPremultipliedBgra (rows a multiple
//           of 4 bytes).
// 32-bit contexts draw straight into the memory. Grey and 24-bit contexts draw through a 32-bit
// scratch copy: before each drawing call the pixels become opaque 32-bit ones (a grey byte v becomes
// (v, v, v)), afterwards each pixel is stored back, as grey by (red + 2 * green + blue) / 4, the
// system's own grey formula. 16-bit contexts keep a transform and a clip but draw nothing (no caller
// draws on them).
[[nodiscard]] Context* CreateBitmapContext(void* memory, int width, int height, int bitsPerComponent,
                                           int bytesPerRow, ColorSpace space, uint32_t bitmapInfo);

Context* RetainContext(Context* context);
void ReleaseContext(Context* context);

// Queries; null gives null or 0. The memory is null for a context that has no visible memory
// (a window's draw pass).
[[nodiscard]] void* GetContextData(const Context* context);
[[nodiscard]] int GetContextWidth(const Context* context);
[[nodiscard]] int GetContextHeight(const Context* context);
[[nodiscard]] int GetContextBitsPerPixel(const Context* context);
[[nodiscard]] int GetContextBytesPerRow(const Context* context);

// ---- State: everything below is saved and restored by SaveState/RestoreState, except the text
// matrix, which (as on the platform) is not part of the saved state. -------------------------
void SaveState(Context* context);
// Without a matching SaveState, nothing changes.
void RestoreState(Context* context);

void SetStrokeColor(Context* context, const Rgba& color);
void SetFillColor(Context* context, const Rgba& color);
// Multiplies everything drawn afterwards; clamped to [0, 1].
void SetAlpha(Context* context, double alpha);
// On at creation.
void SetShouldAntialias(Context* context, bool antialias);
[[nodiscard]] bool GetShouldAntialias(const Context* context);
// Whether text lines put each glyph exactly where their layout places it, between pixels too. Off at
// creation: each glyph then lands on the whole pixel nearest its place, which moves it by up to half
// a pixel on its own, so the gaps between letters vary by up to a pixel.
void SetSubpixelGlyphPositions(Context* context, bool exact);
[[nodiscard]] bool GetSubpixelGlyphPositions(const Context* context);

void TranslateCTM(Context* context, double tx, double ty);
void ScaleCTM(Context* context, double sx, double sy);
// Counter-clockwise in bottom-up user space, in radians.
void RotateCTM(Context* context, double radians);
[[nodiscard]] AffineTransform GetCTM(const Context* context);

// The clip becomes its intersection with the rectangle (user space).
void ClipToRect(Context* context, const Rect& rect);
// The clip's bounding box in user space; the whole target for a new context.
[[nodiscard]] Rect GetClipBoundingBox(const Context* context);

// The text matrix maps glyph space (y up) into user space; its translation is the text position.
void SetTextMatrix(Context* context, const AffineTransform& matrix);
[[nodiscard]] AffineTransform GetTextMatrix(const Context* context);
void SetTextPosition(Context* context, double x, double y);

// ---- Drawing ----------------------------------------------------------------------------------
// Strokes independent segments: points 0-1, 2-3, ... (an odd last point is ignored), one unit
// wide with butt caps, in the stroke colour.
void StrokeLineSegments(Context* context, const Point* points, std::size_t count);
void FillRect(Context* context, const Rect& rect);
// Scales the image into the rectangle, its first row at the rectangle's top in user space.
void DrawImage(Context* context, const Rect& rect, const Image* image);
// Fills the rectangle with copies of the image side by side, each as DrawImage draws it into a
// rectangle of the tile's size; `tile` is where one of them lies, the others are whole tile sizes
// away from it. One pattern for the whole rectangle, however many copies it holds.
void DrawTiledImage(Context* context, const Rect& rect, const Rect& tile, const Image* image);
} // namespace Platform::Graphics
