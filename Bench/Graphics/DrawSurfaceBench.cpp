// Drawing into an editor-sized bitmap: a curve drawn as an anti-aliased polyline, and a panel of
// one-line labels, as the editor's drawers do on every refresh.

#include "Orvak/Graphics/CBitmap.h"
#include "Orvak/Graphics/CFont.h"
#include "Orvak/Graphics/CTextFormat.h"
#include "Orvak/Graphics/IDrawSurface.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{
using Orvak::Core::C2DFloatPoint;
using Orvak::Core::C2DRectangle;
using Orvak::Core::C2DSize;
using namespace Orvak::Graphics;

// Times two kinds of repeated drawing on a 32-bit bitmap. Each benchmark prepares its surface and
// its points or strings before the loop, so an iteration holds the drawing calls and a memory
// clobber, which makes the compiler treat the pixels as read. Nothing clears the bitmap between
// iterations; each one draws over the last.
void BM_AntialiasedPolylineOf800Points(benchmark::State& state)
{
    CDIBBitmap bitmap(C2DSize(800, 500), 32);
    std::unique_ptr<IDrawSurface> surface(bitmap.GetDrawSurface());
    surface->SetColor(CRGBColor(40, 200, 90));
    std::vector<C2DFloatPoint> curve;
    // One point per pixel column; the product of sine and cosine keeps y between 50 and 450,
    // inside the bitmap.
    for (int i = 0; i < 800; ++i)
        curve.emplace_back(float(i), 250.0f + 200.0f * std::sin(float(i) * 0.03f) * std::cos(float(i) * 0.0071f));
    for (auto _ : state)
    {
        surface->DrawPolyline(curve.data(), int(curve.size()));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_AntialiasedPolylineOf800Points)->Unit(benchmark::kMicrosecond);

void BM_FortyOneLineTexts(benchmark::State& state)
{
    CDIBBitmap bitmap(C2DSize(800, 500), 32);
    std::unique_ptr<IDrawSurface> surface(bitmap.GetDrawSurface());
    surface->SetFont(CFont::GetDefaultFont());
    surface->SetColor(CRGBColor(230, 230, 230));
    const CTextFormat format(CTextFormat::kSingleLine, CTextFormat::kAlignCenter, CTextFormat::kAlignCenter);
    std::vector<std::string> labels;
    for (int i = 0; i < 40; ++i)
        labels.push_back("Position " + std::to_string(i * 7 % 100) + " %");
    for (auto _ : state)
    {
        // Five columns by eight rows: label 39 lands at (620, 405) and ends at (740, 425), still
        // inside the bitmap.
        for (int i = 0; i < 40; ++i)
            surface->DrawText(labels[i].c_str(), C2DRectangle(20 + (i % 5) * 150, 20 + (i / 5) * 55, 120, 20), format);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FortyOneLineTexts)->Unit(benchmark::kMicrosecond);
} // namespace
