// One editor-like frame drawn into an 800 x 500 bitmap, as a refresh of the whole editor draws it: a
// stretched background, knobs from film strips, text labels and curves.

#include "Orvak/Core/CEventProvider.h"
#include "Orvak/Core/TValue.h"
#include "Orvak/Graphics/CBitmap.h"
#include "Orvak/Graphics/CImageGraphics.h"
#include "Orvak/Graphics/CMultiFilmStripDrawer.h"
#include "Orvak/Graphics/CTextDrawer.h"
#include "Orvak/Graphics/IDrawSurface.h"
#include "Orvak/Graphics/IImage.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{
using Orvak::Core::C2DFloatPoint;
using Orvak::Core::C2DPoint;
using Orvak::Core::C2DSize;
using namespace Orvak::Graphics;
using CText = Orvak::Core::TValue<const char*, Orvak::Core::CEventProvider>;

// A picture of the size with a soft pattern, opaque or with transparency.
std::unique_ptr<ISharedImage> Picture(const C2DSize& size, bool transparent)
{
    CDIBBitmap bitmap(size, 32);
    // The pointer moves on 4 bytes a pixel and never skips at a row's end, so rows must lie
    // directly after one another.
    auto* pixels = static_cast<uint8_t*>(bitmap.GetData());
    for (int y = 0; y < size.height; ++y)
    {
        for (int x = 0; x < size.width; ++x, pixels += 4)
        {
            const uint8_t alpha = transparent ? uint8_t((x * 7 + y) % 256) : 255;
            // Colours are stored multiplied by alpha, so none exceeds it. At x = 10, y = 5 with
            // transparency, alpha is 75 and the bytes become 75 * 15 / 255 = 4, then 2 and 1.
            pixels[0] = uint8_t(alpha * ((x + y) % 256) / 255);
            pixels[1] = uint8_t(alpha * (x % 256) / 255);
            pixels[2] = uint8_t(alpha * (y % 256) / 255);
            pixels[3] = alpha;
        }
    }
    // SFrame dereferences the result, so CreateImage has to deliver an ISharedImage here; for
    // another type the cast gives null.
    return std::unique_ptr<ISharedImage>(dynamic_cast<ISharedImage*>(bitmap.CreateImage()));
}

struct SFrame
{
    SFrame()
    {
        // This pointer lets go of the picture when the constructor ends, so the drawer has to hold
        // whatever it needs for later frames.
        const auto background = Picture({400, 250}, false);
        backgroundDrawer.SetImage(*background, nullptr);
        backgroundDrawer.SetDrawMode(CImageGraphics::kStretch);
        backgroundDrawer.SetSize({800, 500});
        // One strip serves all the knobs: 6400 rows over 100 frames make each frame 64 x 64.
        const auto strip = Picture({64, 6400}, true);
        for (int i = 0; i < 24; ++i)
        {
            auto knob = std::make_unique<CMultiFilmStripDrawer>();
            knob->GetCatalog().SetCount(1);
            knob->GetCatalog().SetAlphaImage(0, *strip, nullptr, 255);
            knob->SetFrameCount(100);
            // Comes after the image and the frame count, since the size of a frame follows from
            // both.
            knob->AdjustSizeToFrames();
            knobs.push_back(std::move(knob));
        }
        for (int i = 0; i < 40; ++i)
        {
            // Each text has its own allocation, so the object its label is built on stays put when
            // the vector grows.
            texts.push_back(std::make_unique<CText>(("Gain " + std::to_string(i) + " dB").c_str()));
            labels.push_back(std::make_unique<CTextDrawer>(*texts.back()));
            labels.back()->SetTransparent(true);
            labels.back()->SetTextColor(CRGBColor(230, 230, 230));
        }
        for (int c = 0; c < 4; ++c)
        {
            std::vector<C2DFloatPoint> curve;
            for (int i = 0; i < 400; ++i)
                curve.emplace_back(200.0f + float(i) * 1.5f, 250.0f + 120.0f * std::sin(float(i) * 0.02f + float(c)));
            curves.push_back(curve);
        }
    }

    void Draw(IDrawSurface& surface, int tick)
    {
        backgroundDrawer.Draw(surface, nullptr);
        for (std::size_t i = 0; i < knobs.size(); ++i)
        {
            // Each knob runs 3 frames ahead of the one before and wraps at 100: at tick 99, knob 1
            // shows frame 102 % 100 = 2.
            knobs[i]->SetFrame(int((tick + i * 3) % 100));
            surface.SaveState();
            // Twelve knobs to a row; knob 23 sits at (726, 70). Saving and restoring the state
            // around each knob keeps the offsets from adding up.
            surface.Translate(C2DPoint(int(i % 12) * 66, int(i / 12) * 70));
            knobs[i]->Draw(surface, nullptr);
            surface.RestoreState();
        }
        for (std::size_t i = 0; i < labels.size(); ++i)
        {
            surface.SaveState();
            // Eight labels to a row, starting at y = 160, below the knobs, which end at 70 + 64 =
            // 134.
            surface.Translate(C2DPoint(int(i % 8) * 100, 160 + int(i / 8) * 20));
            labels[i]->Draw(surface, nullptr);
            surface.RestoreState();
        }
        surface.SetColor(CRGBColor(90, 220, 120));
        for (const auto& curve : curves)
            surface.DrawPolyline(curve.data(), int(curve.size()));
    }

    CImageGraphics backgroundDrawer;
    std::vector<std::unique_ptr<CMultiFilmStripDrawer>> knobs;
    // Declared before labels, so the drawers are destroyed before the texts they were built on.
    std::vector<std::unique_ptr<CText>> texts;
    std::vector<std::unique_ptr<CTextDrawer>> labels;
    std::vector<std::vector<C2DFloatPoint>> curves;
};

void BM_EditorFrame800x500(benchmark::State& state)
{
    CDIBBitmap target({800, 500}, 32);
    std::unique_ptr<IDrawSurface> surface(target.GetDrawSurface());
    SFrame frame;
    int tick = 0;
    for (auto _ : state)
    {
        // The opaque background covers the whole target first, so frames do not pile up; the
        // advancing tick turns the knobs.
        frame.Draw(*surface, tick++);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_EditorFrame800x500)->Unit(benchmark::kMicrosecond);
} // namespace
