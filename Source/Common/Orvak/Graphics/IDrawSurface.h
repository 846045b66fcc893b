#pragma once

#include "Orvak/Core/C2DFloatPoint.h"
#include "Orvak/Core/C2DPoint.h"
#include "Orvak/Core/C2DRectangle.h"
#include "Orvak/Core/C2DSize.h"
#include "Orvak/Graphics/CRGBColor.h"
#include "Orvak/Graphics/NativeHandles.h"

#include <cstdint>

namespace Orvak::Graphics
{
class CTextFormat;
class IBitmap;
class IFont;
class IImage;

// The one drawing target of every drawer. User space has its origin at the top-left corner of the
// target and y growing downward. Lines and points use the stroke colour, which is also the colour of
// text; fills use the fill colour. The translation, clip and opacity last until the matching
// RestoreState; SaveState and RestoreState come in pairs. Texts are NUL-terminated UTF-8; null or
// malformed texts draw nothing and measure (0, 0).
class IDrawSurface
{
public:
    // The platform context drawn into (borrowed), or null.
    [[nodiscard]] virtual NativeContext GetNativeContext() = 0;
    virtual void SetColor(const CRGBColor& color) = 0;
    // Lines are one pixel wide whatever the width.
    virtual void SetLineWidth(int width) = 0;

    virtual void DrawLine(const Core::C2DPoint& from, const Core::C2DPoint& to) = 0;
    virtual void DrawPolyline(const Core::C2DPoint* points, int count) = 0;
    virtual void DrawPoint(const Core::C2DPoint& point) = 0;
    virtual void DrawPoints(const Core::C2DPoint* points, int count) = 0;
    // The outline along the rectangle's outermost pixel rows and columns.
    virtual void DrawRectangle(const Core::C2DRectangle& rectangle) = 0;
    virtual void DrawLine(const Core::C2DFloatPoint& from, const Core::C2DFloatPoint& to) = 0;
    virtual void DrawPolyline(const Core::C2DFloatPoint* points, int count) = 0;
    virtual void DrawPoint(const Core::C2DFloatPoint& point) = 0;
    virtual void DrawPoints(const Core::C2DFloatPoint* points, int count) = 0;

    virtual void SetFillColor(const CRGBColor& color) = 0;
    virtual void FillRectangle(const Core::C2DRectangle& rectangle) = 0;

    // The part of the image at `source` of `size`, unscaled at `destination`; the alpha forms draw
    // with the constant opacity alpha / 255.
    virtual void DrawImage(const IImage& image, const Core::C2DPoint& source, const Core::C2DPoint& destination,
                           const Core::C2DSize& size) = 0;
    virtual void DrawImage(const IImage& image, const Core::C2DPoint& source, const Core::C2DPoint& destination,
                           const Core::C2DSize& size, uint8_t alpha) = 0;
    // The source part scaled to the destination rectangle.
    virtual void DrawImageStretched(const IImage& image, const Core::C2DRectangle& source,
                                    const Core::C2DRectangle& destination) = 0;
    // The area filled with unscaled copies of the image side by side, one of them with its top-left
    // corner at the anchor, as DrawImage would draw each tile's part under the area; the alpha form
    // draws with the constant opacity alpha / 255.
    virtual void DrawTiledImage(const IImage& image, const Core::C2DRectangle& area, const Core::C2DPoint& anchor) = 0;
    virtual void DrawTiledImage(const IImage& image, const Core::C2DRectangle& area, const Core::C2DPoint& anchor,
                                uint8_t alpha) = 0;
    virtual void DrawBitmap(const IBitmap& bitmap, const Core::C2DPoint& source, const Core::C2DPoint& destination,
                            const Core::C2DSize& size) = 0;
    virtual void DrawBitmap(const IBitmap& bitmap, const Core::C2DPoint& source, const Core::C2DPoint& destination,
                            const Core::C2DSize& size, uint8_t alpha) = 0;
    virtual void DrawBitmapStretched(const IBitmap& bitmap, const Core::C2DRectangle& source,
                                     const Core::C2DRectangle& destination) = 0;
    virtual void DrawLayer(const IImage& image, const Core::C2DPoint& point) = 0;
    virtual void DrawLayer(const IImage& image, const Core::C2DPoint& point, uint8_t alpha) = 0;
    virtual void DrawLayerInRect(const IImage& image, const Core::C2DRectangle& rectangle) = 0;

    // One line whose top-left corner is the point.
    virtual void DrawText(const char* text, const Core::C2DPoint& point) = 0;
    // Placed in the rectangle by the format; not clipped to it.
    virtual void DrawText(const char* text, const Core::C2DRectangle& rectangle, const CTextFormat& format) = 0;
    // Keeps a copy of the font.
    virtual void SetFont(const IFont& font) = 0;
    // False: texts are drawn over a box in the fill colour.
    virtual void SetTransparentBackground(bool transparent) = 0;
    [[nodiscard]] virtual Core::C2DSize GetTextSize(const char* text) = 0;
    [[nodiscard]] virtual Core::C2DSize GetTextSize(const char* text, const CTextFormat& format, int widthLimit) = 0;

    virtual void Translate(const Core::C2DPoint& delta) = 0;
    // The target pixel that user-space (0, 0) falls on, as the surface counts it.
    [[nodiscard]] virtual Core::C2DPoint GetOrigin() = 0;
    // The clip's bounding box in user space.
    [[nodiscard]] virtual Core::C2DRectangle GetClipRect() = 0;
    // The clip becomes its intersection with the rectangle.
    virtual void ClipToRect(const Core::C2DRectangle& rectangle) = 0;
    virtual void SaveState() = 0;
    // Without a matching SaveState, the colours stay.
    virtual void RestoreState() = 0;

    // The bitmap drawn into (borrowed, valid while the surface lives), or null when the target is not
    // a bitmap.
    [[nodiscard]] virtual IBitmap* GetBitmap() = 0;
    [[nodiscard]] virtual const IBitmap* GetConstBitmap() const = 0;

    virtual ~IDrawSurface() = default;
};

// A surface on a platform context that can give its context back.
class IAdaptedDrawSurface : public virtual IDrawSurface
{
public:
    // The context, with the surface's reference, which the caller now holds; the surface is left
    // without one and draws nothing from then on.
    [[nodiscard]] virtual NativeContext Detach() = 0;
};
} // namespace Orvak::Graphics
