#pragma once

#include "Orvak/Graphics/IDrawSurface.h"

#include <deque>

namespace Orvak::Graphics
{
class CBitmapAdapter;

// A draw surface on a platform context: the context of a view being drawn, or of a bitmap. The
// colour stack keeps the stroke colour across SaveState and RestoreState; fill colour, transform,
// clip and opacity live in the context's own saved state. The font and the transparent-background
// flag are not saved.
class CDrawSurface : public virtual IAdaptedDrawSurface
{
public:
    // Adopts the caller's reference on the context (null allowed: nothing is drawn).
    explicit CDrawSurface(NativeContext context);
    CDrawSurface(const CDrawSurface&) = delete;
    CDrawSurface& operator=(const CDrawSurface&) = delete;
    // Releases the context, the font copy and the bitmap view.
    ~CDrawSurface() override;

    // A surface for the context, owned by the caller, adopting the caller's reference: null for null;
    // for a bitmap context the bitmap surface of its format; else a plain surface.
    [[nodiscard]] static IDrawSurface* Create(NativeContext context);
    // The size of the text in the format, on the surface given, or on a private 2 x 2 bitmap when
    // none is; in the font given, or the surface's own font when none is.
    [[nodiscard]] static Core::C2DSize MeasureText(const char* text, const CTextFormat& format, int widthLimit,
                                                   const IFont* font, IDrawSurface* surface);
    // Whether laying the text out in the format at the width leaves part of it out: a line of it (one
    // for each line break unless the format is one line; with word break, a word) passes what the
    // platform lays out of one line. Such lines are measured and drawn as far as the platform takes
    // them. (A line that word break fills past the platform's bound would need a width of some tens of
    // thousands of pixels.)
    [[nodiscard]] static bool CutsText(const char* text, const CTextFormat& format, int widthLimit);
    // Whether laying the text out in the format at the width, in the font given (the default font for
    // null), leaves lines out: those that no editor could show (see kMaxTextLinesExtent), which are
    // neither measured nor drawn.
    [[nodiscard]] static bool LeavesLinesOut(const char* text, const CTextFormat& format, int widthLimit,
                                             const IFont* font);

    // Forgets the bitmap view, releases the current context and adopts the new one.
    void SetContext(NativeContext context);

    [[nodiscard]] NativeContext GetNativeContext() override;
    void SetColor(const CRGBColor& color) override;
    void SetLineWidth(int width) override;
    void DrawLine(const Core::C2DPoint& from, const Core::C2DPoint& to) override;
    void DrawPolyline(const Core::C2DPoint* points, int count) override;
    void DrawPoint(const Core::C2DPoint& point) override;
    void DrawPoints(const Core::C2DPoint* points, int count) override;
    void DrawRectangle(const Core::C2DRectangle& rectangle) override;
    void DrawLine(const Core::C2DFloatPoint& from, const Core::C2DFloatPoint& to) override;
    void DrawPolyline(const Core::C2DFloatPoint* points, int count) override;
    void DrawPoint(const Core::C2DFloatPoint& point) override;
    void DrawPoints(const Core::C2DFloatPoint* points, int count) override;
    void SetFillColor(const CRGBColor& color) override;
    void FillRectangle(const Core::C2DRectangle& rectangle) override;
    void DrawImage(const IImage& image, const Core::C2DPoint& source, const Core::C2DPoint& destination,
                   const Core::C2DSize& size) override;
    void DrawImage(const IImage& image, const Core::C2DPoint& source, const Core::C2DPoint& destination,
                   const Core::C2DSize& size, uint8_t alpha) override;
    void DrawTiledImage(const IImage& image, const Core::C2DRectangle& area, const Core::C2DPoint& anchor) override;
    void DrawTiledImage(const IImage& image, const Core::C2DRectangle& area, const Core::C2DPoint& anchor,
                        uint8_t alpha) override;
    void DrawImageStretched(const IImage& image, const Core::C2DRectangle& source,
                            const Core::C2DRectangle& destination) override;
    void DrawBitmap(const IBitmap& bitmap, const Core::C2DPoint& source, const Core::C2DPoint& destination,
                    const Core::C2DSize& size) override;
    void DrawBitmap(const IBitmap& bitmap, const Core::C2DPoint& source, const Core::C2DPoint& destination,
                    const Core::C2DSize& size, uint8_t alpha) override;
    void DrawBitmapStretched(const IBitmap& bitmap, const Core::C2DRectangle& source,
                             const Core::C2DRectangle& destination) override;
    void DrawLayer(const IImage& image, const Core::C2DPoint& point) override;
    void DrawLayer(const IImage& image, const Core::C2DPoint& point, uint8_t alpha) override;
    void DrawLayerInRect(const IImage& image, const Core::C2DRectangle& rectangle) override;
    void DrawText(const char* text, const Core::C2DPoint& point) override;
    void DrawText(const char* text, const Core::C2DRectangle& rectangle, const CTextFormat& format) override;
    void SetFont(const IFont& font) override;
    void SetTransparentBackground(bool transparent) override;
    [[nodiscard]] Core::C2DSize GetTextSize(const char* text) override;
    [[nodiscard]] Core::C2DSize GetTextSize(const char* text, const CTextFormat& format, int widthLimit) override;
    void Translate(const Core::C2DPoint& delta) override;
    [[nodiscard]] Core::C2DPoint GetOrigin() override;
    [[nodiscard]] Core::C2DRectangle GetClipRect() override;
    void ClipToRect(const Core::C2DRectangle& rectangle) override;
    void SaveState() override;
    void RestoreState() override;
    [[nodiscard]] IBitmap* GetBitmap() override;
    [[nodiscard]] const IBitmap* GetConstBitmap() const override;
    [[nodiscard]] NativeContext Detach() override;

    // The size of one line in the surface's font (the default font without one): the typographic
    // width and ascent + descent, each rounded up.
    [[nodiscard]] virtual Core::C2DSize GetTextLineSize(const char* text);

protected:
    // The stroke colour the surface holds now.
    [[nodiscard]] const CRGBColor& GetCurrentColor() const { return m_color; }

private:
    void ForgetBitmapAdapter() const;
    void DrawNativeImage(NativeImage image, const Core::C2DPoint& source, const Core::C2DPoint& destination,
                         const Core::C2DSize& size);
    void DrawNativeImage(NativeImage image, const Core::C2DPoint& source, const Core::C2DPoint& destination,
                         const Core::C2DSize& size, uint8_t alpha);
    void DrawNativeImageStretched(NativeImage image, const Core::C2DRectangle& source,
                                  const Core::C2DRectangle& destination);
    void DrawNativeLayer(NativeImage image, const Core::C2DPoint& point);
    // A text of several lines (or broken between words) in the rectangle, broken as GetTextSize breaks
    // it, aligned as a block and line by line, and clipped to the rectangle.
    void DrawTextLines(const char* text, const Core::C2DRectangle& rectangle, const CTextFormat& format);
    // The box that holds a text of this size turned by the font's escapement.
    [[nodiscard]] Core::C2DSize TurnedBox(const Core::C2DSize& size) const;

    NativeContext m_context;
    mutable CBitmapAdapter* m_bitmapAdapter = nullptr;
    std::deque<CRGBColor> m_colorStack;
    CRGBColor m_color;
    IFont* m_font = nullptr;
    bool m_transparentBackground = true;
};
} // namespace Orvak::Graphics
