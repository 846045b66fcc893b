#pragma once

#include "Orvak/Core/TCommand.h"
#include "Orvak/Graphics/CRGBColor.h"
#include "Orvak/Graphics/I2DGraphics.h"
#include "Orvak/Graphics/IDrawSurface.h"
#include "Orvak/Graphics/TDIBPixelAccess.h"
#include "Platform/Graphics/Recording.h"
#include "Platform/Graphics/TextLine.h"

#include <cstdint>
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

private:
    Platform::Graphics::TextMetrics m_metrics;
    Platform::Graphics::ITextMeasurer* m_previous;
};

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

// What blending a channel of 255 over 0 with the coverage gives.
[[nodiscard]] constexpr int BlendedFull(int coverage)
{
    return 255 * coverage / 256;
}
} // namespace OrvakTest
