#pragma once

#include "Orvak/Core/C2DFloatPoint.h"
#include "Orvak/Core/TCommand.h"
#include "Orvak/Graphics/CRGBColor.h"
#include "Orvak/Graphics/I2DGraphics.h"
#include "Orvak/Graphics/IDrawSurface.h"
#include "Orvak/Graphics/IImage.h"
#include "Orvak/Graphics/TDIBPixelAccess.h"
#include "Platform/Graphics/Recording.h"
#include "Platform/Graphics/TextLine.h"
#include "Support/PngFile.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Targets for draw-surface and drawer tests: bitmaps of each pixel format inside guard bytes, a
// platform surface whose drawing calls are recorded, stub text metrics, and pictures saved for a
// human to look at.
namespace OrvakTest
{
// Top-down bitmap memory of 8, 16, 24 or 32 bits a pixel between guard bytes, with the surface that
// CBitmapSurface::Create makes for it.
class CSurfaceBitmap
{
public:
    CSurfaceBitmap(int bitsPerPixel, int width, int height);
    ~CSurfaceBitmap();
    CSurfaceBitmap(const CSurfaceBitmap&) = delete;
    CSurfaceBitmap& operator=(const CSurfaceBitmap&) = delete;

    [[nodiscard]] Orvak::Graphics::IDrawSurface& Surface() { return *m_surface; }
    [[nodiscard]] Orvak::Graphics::NativeContext Context() const { return m_context; }
    [[nodiscard]] Orvak::Graphics::CRGBColor Pixel(int x, int y) const;
    // The alpha byte of a 32-bit pixel.
    [[nodiscard]] uint8_t Alpha(int x, int y) const;
    // The raw 16-bit word of a 16-bit pixel.
    [[nodiscard]] uint16_t Word(int x, int y) const;
    // One string a row: '#' for a pixel with any byte set, '.' for an untouched one.
    [[nodiscard]] std::vector<std::string> Picture() const;
    [[nodiscard]] bool GuardsIntact() const;

private:
    [[nodiscard]] const uint8_t* At(int x, int y) const;

    int m_bitsPerPixel;
    int m_width;
    int m_height;
    int m_rowBytes;
    std::vector<uint8_t> m_buffer;
    Orvak::Graphics::NativeContext m_context = nullptr;
    std::unique_ptr<Orvak::Graphics::IDrawSurface> m_surface;
};

// A platform surface (not a bitmap one) on a top-down 32-bit bitmap whose drawing calls are
// recorded.
class CRecordedSurface
{
public:
    CRecordedSurface(int width, int height);
    ~CRecordedSurface();
    CRecordedSurface(const CRecordedSurface&) = delete;
    CRecordedSurface& operator=(const CRecordedSurface&) = delete;

    [[nodiscard]] Orvak::Graphics::IAdaptedDrawSurface& Surface() { return *m_surface; }
    [[nodiscard]] const std::vector<Platform::Graphics::RecordedDrawing>& Calls() const { return m_calls; }
    [[nodiscard]] std::vector<Platform::Graphics::RecordedDrawing> Calls(Platform::Graphics::DrawingOperation operation) const;
    void ClearCalls() { m_calls.clear(); }
    // Where a recorded text line's baseline origin falls, in top-down pixels of the bitmap.
    [[nodiscard]] Platform::Graphics::Point TextOrigin(const Platform::Graphics::RecordedDrawing& call) const;

private:
    int m_height;
    std::vector<uint8_t> m_memory;
    std::vector<Platform::Graphics::RecordedDrawing> m_calls;
    std::unique_ptr<Orvak::Graphics::IAdaptedDrawSurface> m_surface;
};

// Installs metrics that every line measures with, whatever its text and font (an empty text
// measures 0 wide), for its lifetime.
class CStubTextMetrics final : public Platform::Graphics::ITextMeasurer
{
public:
    CStubTextMetrics(double width, double ascent, double descent, double inkHeight = 0.0);
    ~CStubTextMetrics() override;
    CStubTextMetrics(const CStubTextMetrics&) = delete;
    CStubTextMetrics& operator=(const CStubTextMetrics&) = delete;

    Platform::Graphics::TextMetrics Measure(const char* text, const Platform::Graphics::Font* font) override;
    void SetWidth(double width) { m_metrics.width = width; }
    // How many lines were measured while installed.
    [[nodiscard]] int GetMeasureCount() const { return m_measured; }

private:
    Platform::Graphics::TextMetrics m_metrics;
    Platform::Graphics::ITextMeasurer* m_previous;
    int m_measured = 0;
};

// Measures texts 10 pixels a character in lines 12 high (ascent 9, descent 3), whatever the font, for
// its lifetime; a space between two other characters takes the kerning besides (0 unless set). Counts
// what it measured.
class CCharacterMeasurer final : public Platform::Graphics::ITextMeasurer
{
public:
    CCharacterMeasurer();
    ~CCharacterMeasurer() override;
    CCharacterMeasurer(const CCharacterMeasurer&) = delete;
    CCharacterMeasurer& operator=(const CCharacterMeasurer&) = delete;

    Platform::Graphics::TextMetrics Measure(const char* text, const Platform::Graphics::Font* font) override;
    void SetSpaceKerning(double kerning) { m_kerning = kerning; }
    // How many lines, and how many bytes of them, were measured while installed.
    [[nodiscard]] long GetMeasureCount() const { return m_measured; }
    [[nodiscard]] long GetMeasuredBytes() const { return m_bytes; }

private:
    Platform::Graphics::ITextMeasurer* m_previous;
    double m_kerning = 0.0;
    long m_measured = 0;
    long m_bytes = 0;
};

// Where a text broken between words at the width breaks, found the plain way: a line takes the next
// word while the line with it measures within the width (`lineWidth`); a word wider keeps a line of
// its own.
std::vector<std::string> BreakWordByWord(const std::string& text, int width,
                                         const std::function<int(const std::string& line)>& lineWidth);

// Saves the 32-bit bitmap as "<name>.png" in the folder named by ORVAK_TEST_PICTURES, when that is
// set, for a human to look at; does nothing otherwise.
void SavePicture(const char* name, Orvak::Graphics::NativeContext bitmapContext);

// The redraw requests of a drawer, for as long as the log lives.
class CRedrawLog
{
public:
    explicit CRedrawLog(Orvak::Graphics::I2DGraphics& drawer) : m_drawer(drawer)
    {
        m_drawer.GetRedrawEventProvider().AddListener(m_listener);
    }
    ~CRedrawLog() { m_drawer.GetRedrawEventProvider().RemoveListener(m_listener); }
    CRedrawLog(const CRedrawLog&) = delete;
    CRedrawLog& operator=(const CRedrawLog&) = delete;

    [[nodiscard]] const std::vector<Orvak::Core::C2DRectangle>& Areas() const { return m_areas; }
    // The requests so far, then starts again.
    std::vector<Orvak::Core::C2DRectangle> Take() { return std::exchange(m_areas, {}); }

private:
    void OnRedraw(const Orvak::Core::C2DRectangle& area) { m_areas.push_back(area); }

    Orvak::Graphics::I2DGraphics& m_drawer;
    std::vector<Orvak::Core::C2DRectangle> m_areas;
    Orvak::Core::TArgCommand<CRedrawLog, const Orvak::Core::C2DRectangle&> m_listener{this, &CRedrawLog::OnRedraw};
};

// A draw surface that only records what it is asked to do, for drawer tests.
struct SSurfaceCall
{
    std::string operation;
    const void* image = nullptr; // the image or bitmap drawn
    Orvak::Core::C2DPoint source;
    Orvak::Core::C2DPoint destination;
    Orvak::Core::C2DSize size;
    Orvak::Core::C2DRectangle rectangle;   // fills, stretch sources, text boxes
    Orvak::Core::C2DRectangle rectangle2;  // stretch destinations
    int alpha = -1;                        // -1 for the forms without opacity
    Orvak::Graphics::CRGBColor color;
    std::string text;
    bool flag = false;
    // Lines, polylines and points: the points in order, and whether they came as float points.
    std::vector<Orvak::Core::C2DFloatPoint> points;
    bool precise = false;
};

class CRecordingSurface final : public Orvak::Graphics::IDrawSurface
{
public:
    [[nodiscard]] const std::vector<SSurfaceCall>& Calls() const { return m_calls; }
    // The calls of one operation.
    [[nodiscard]] std::vector<SSurfaceCall> Calls(const std::string& operation) const;
    // The operations in order, joined by blanks.
    [[nodiscard]] std::string Operations() const;
    void Clear() { m_calls.clear(); }
    // What GetTextSize answers.
    Orvak::Core::C2DSize textSize;

    Orvak::Graphics::NativeContext GetNativeContext() override { return nullptr; }
    void SetColor(const Orvak::Graphics::CRGBColor& color) override;
    void SetLineWidth(int) override { Add("SetLineWidth"); }
    void DrawLine(const Orvak::Core::C2DPoint& from, const Orvak::Core::C2DPoint& to) override;
    void DrawPolyline(const Orvak::Core::C2DPoint* points, int count) override;
    void DrawPoint(const Orvak::Core::C2DPoint& point) override;
    void DrawPoints(const Orvak::Core::C2DPoint* points, int count) override;
    void DrawRectangle(const Orvak::Core::C2DRectangle& rectangle) override;
    void DrawLine(const Orvak::Core::C2DFloatPoint& from, const Orvak::Core::C2DFloatPoint& to) override;
    void DrawPolyline(const Orvak::Core::C2DFloatPoint* points, int count) override;
    void DrawPoint(const Orvak::Core::C2DFloatPoint& point) override;
    void DrawPoints(const Orvak::Core::C2DFloatPoint* points, int count) override;
    void SetFillColor(const Orvak::Graphics::CRGBColor& color) override;
    void FillRectangle(const Orvak::Core::C2DRectangle& rectangle) override;
    void DrawImage(const Orvak::Graphics::IImage& image, const Orvak::Core::C2DPoint& source,
                   const Orvak::Core::C2DPoint& destination, const Orvak::Core::C2DSize& size) override;
    void DrawImage(const Orvak::Graphics::IImage& image, const Orvak::Core::C2DPoint& source,
                   const Orvak::Core::C2DPoint& destination, const Orvak::Core::C2DSize& size,
                   uint8_t alpha) override;
    // Records the area as the rectangle, the anchor as the destination and the image's size.
    void DrawTiledImage(const Orvak::Graphics::IImage& image, const Orvak::Core::C2DRectangle& area,
                        const Orvak::Core::C2DPoint& anchor) override;
    void DrawTiledImage(const Orvak::Graphics::IImage& image, const Orvak::Core::C2DRectangle& area,
                        const Orvak::Core::C2DPoint& anchor, uint8_t alpha) override;
    void DrawImageStretched(const Orvak::Graphics::IImage& image, const Orvak::Core::C2DRectangle& source,
                            const Orvak::Core::C2DRectangle& destination) override;
    void DrawBitmap(const Orvak::Graphics::IBitmap& bitmap, const Orvak::Core::C2DPoint& source,
                    const Orvak::Core::C2DPoint& destination, const Orvak::Core::C2DSize& size) override;
    void DrawBitmap(const Orvak::Graphics::IBitmap& bitmap, const Orvak::Core::C2DPoint& source,
                    const Orvak::Core::C2DPoint& destination, const Orvak::Core::C2DSize& size,
                    uint8_t alpha) override;
    void DrawBitmapStretched(const Orvak::Graphics::IBitmap& bitmap, const Orvak::Core::C2DRectangle& source,
                             const Orvak::Core::C2DRectangle& destination) override;
    void DrawLayer(const Orvak::Graphics::IImage&, const Orvak::Core::C2DPoint&) override { Add("DrawLayer"); }
    void DrawLayer(const Orvak::Graphics::IImage&, const Orvak::Core::C2DPoint&, uint8_t) override
    {
        Add("DrawLayer");
    }
    void DrawLayerInRect(const Orvak::Graphics::IImage&, const Orvak::Core::C2DRectangle&) override
    {
        Add("DrawLayerInRect");
    }
    void DrawText(const char* text, const Orvak::Core::C2DPoint& point) override;
    void DrawText(const char* text, const Orvak::Core::C2DRectangle& rectangle,
                  const Orvak::Graphics::CTextFormat& format) override;
    void SetFont(const Orvak::Graphics::IFont&) override { Add("SetFont"); }
    void SetTransparentBackground(bool transparent) override;
    Orvak::Core::C2DSize GetTextSize(const char*) override { return textSize; }
    Orvak::Core::C2DSize GetTextSize(const char*, const Orvak::Graphics::CTextFormat&, int) override
    {
        return textSize;
    }
    // Records the delta as the destination.
    void Translate(const Orvak::Core::C2DPoint& delta) override { Add("Translate").destination = delta; }
    Orvak::Core::C2DPoint GetOrigin() override { return {}; }
    Orvak::Core::C2DRectangle GetClipRect() override { return {}; }
    void ClipToRect(const Orvak::Core::C2DRectangle& rectangle) override { Add("ClipToRect").rectangle = rectangle; }
    void SaveState() override { Add("SaveState"); }
    void RestoreState() override { Add("RestoreState"); }
    Orvak::Graphics::IBitmap* GetBitmap() override { return nullptr; }
    const Orvak::Graphics::IBitmap* GetConstBitmap() const override { return nullptr; }

private:
    SSurfaceCall& Add(const char* operation);
    template <class Point>
    void AddPoints(const char* operation, const Point* points, int count);

    std::vector<SSurfaceCall> m_calls;
};

// A new image of the size whose pixel (x, y) is `pixel(x, y)`, fully opaque; owned by the caller.
[[nodiscard]] std::unique_ptr<Orvak::Graphics::ISharedImage> MakeImage(
    const Orvak::Core::C2DSize& size,
    const std::function<Orvak::Graphics::CRGBColor(int x, int y)>& pixel = nullptr);

// What blending a channel of 255 over 0 with the coverage gives.
[[nodiscard]] constexpr int BlendedFull(int coverage)
{
    return 255 * coverage / 256;
}
} // namespace OrvakTest
