// One frame of the analyser's histogram display: a 600 x 200 graph with a grid and its subdivisions,
// four position histograms of 239 bins (three as anti-aliased lines, one as bars) and the rulers of
// both axes, drawn through the light widget tree into a 32-bit bitmap, as the editor redraws it at
// every change of the histograms.

#include "Orvak/DataModel/GUIWidgets/CGUICurveGridViewer.h"
#include "Orvak/DataModel/GUIWidgets/CGUICurveViewer.h"
#include "Orvak/DataModel/GUIWidgets/CGUIXCurveRuler.h"
#include "Orvak/DataModel/GUIWidgets/CGUIYCurveRuler.h"
#include "Orvak/DataModel/Objects/CCaptureCurve.h"
#include "Orvak/DataModel/Objects/CParamInfo.h"
#include "Orvak/GUI/LightWidgets/CGraphicsLightWidget.h"
#include "Orvak/Graphics/CBitmap.h"
#include "Orvak/Graphics/CColorDrawer.h"
#include "Orvak/Graphics/IDrawSurface.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace
{
using namespace Orvak::DataModel;
using Orvak::Core::C2DPoint;
using Orvak::Core::C2DSize;
namespace Graphics = Orvak::Graphics;

// Builds a graph panel from model curves and light widgets, then times drawing the whole tree into
// memory. Bell-shaped bins are wrapped as functions and set as curve values; the grid, graphs and
// rulers are constructed on those curves and placed under one root widget, which draws background
// and children onto the bitmap's surface. The set-up happens once in the constructor, so a timed
// iteration is a single DrawFrame. A checksum of the pixels is taken after the loop to keep the
// drawing observable. The count is odd, which gives a middle bin, 119, with 119 bins on either
// side.
constexpr int kBins = 239;

// A histogram: one count a bin, read at the nearest bin.
class CHistogram : public virtual Orvak::Math::IFunction
{
public:
    // The bins must not be empty, because Evaluate clamps to the last index.
    explicit CHistogram(std::vector<float> bins) : m_bins(std::move(bins)) {}
    float Evaluate(float x) const override
    {
        // Halves round up and positions outside the range take the end bin: 3.4 reads bin 3, 3.5
        // bin 4, -2 bin 0 and 300 bin 238.
        const float bin = std::clamp(std::floor(x + 0.5f), 0.0f, static_cast<float>(m_bins.size() - 1));
        return m_bins[static_cast<size_t>(bin)];
    }
    // The copy has its own bins and belongs to the caller.
    IFunction* Clone() const override { return new CHistogram(m_bins); }
    const char* GetTypeName() const override { return nullptr; }
    bool Serialize(Orvak::Serialization::IWriteDataStream&) const override { return false; }
    bool DeSerialize(const Orvak::Serialization::IReadDataStream&) override { return false; }

private:
    std::vector<float> m_bins;
};

// Bell-shaped histograms of different widths and centres, as the stereo positions of a mix give.
std::vector<float> Bell(float centre, float width)
{
    std::vector<float> bins(kBins);
    for (int i = 0; i < kBins; ++i)
    {
        // Distance from the centre in units of width, so the peak is 1 and the value one width
        // away is exp(-1), about 0.37. With centre 119 and width 30, bin 149 gives d = 1. Results
        // stay within the 0 to 1 of the level axis.
        const float d = (static_cast<float>(i) - centre) / width;
        bins[static_cast<size_t>(i)] = std::exp(-d * d);
    }
    return bins;
}

class CHistogramDisplay
{
public:
    CHistogramDisplay()
    {
        // The axis is counted in bin indices, 0 to 238, so that Evaluate receives an index and
        // needs no scaling.
        const Objects::CParamInfo x(Objects::kParamTypeInteger, 0.0f, kBins - 1.0f, 119.0f, "Position", nullptr,
                                    nullptr, nullptr, 1);
        const Objects::CParamInfo y(Objects::kParamTypeContinuous, 0.0f, 1.0f, 0.0f, "Level", nullptr, nullptr,
                                    nullptr, 1);
        const std::pair<float, float> shapes[] = {{119.0f, 30.0f}, {90.0f, 12.0f}, {150.0f, 20.0f}, {119.0f, 60.0f}};
        for (int i = 0; i < 4; ++i)
        {
            m_curves[i].GetInfo().SetXInfo(x);
            m_curves[i].GetInfo().SetYInfo(y);
            // The temporary histogram dies at the end of this statement, so the curve cannot go on
            // using that object itself.
            m_curves[i].SetValue(CHistogram(Bell(shapes[i].first, shapes[i].second)));
        }

        m_grid.GetCurveViewer().GetXConfig().SetStepsCount(11);
        m_grid.GetCurveViewer().GetYConfig().SetStepsCount(5);
        GUIWidgets::CGridGraphics& grid = m_grid.GetGridGraphics();
        grid.SetColor({90, 90, 100});
        grid.SetSubdivColor({50, 50, 60});
        grid.SetOriginColor({200, 200, 200});
        grid.SetXSubdivCount(4);
        grid.SetYSubdivCount(1);
        Place(m_grid, {50, 10}, {600, 200});

        const Graphics::CRGBColor colors[] = {{80, 200, 255}, {255, 120, 80}, {120, 255, 120}, {255, 220, 80}};
        for (int i = 0; i < 4; ++i)
        {
            m_graphs[i] = std::make_unique<GUIWidgets::CGUICurveViewer>(m_curves[i]);
            GUIWidgets::CCurveGraphics& graph = m_graphs[i]->GetCurveGraphics();
            graph.SetColor(colors[i]);
            graph.SetAntiAlias(true);
            // The last curve, the widest bell, is the one drawn as bars.
            graph.SetBarGraph(i == 3 ? 1 : 0);
            Place(*m_graphs[i], {50, 10}, {600, 200});
        }

        // Same step count as the grid's X axis, as the Y ruler repeats the grid's 5; change them
        // together or labels and grid lines part.
        m_xRuler.GetCurveViewer().GetXConfig().SetStepsCount(11);
        m_xRuler.GetRulerGraphics().SetTextColor({220, 220, 220});
        // The rulers reach beyond the graph by their margins, so that the end labels show whole.
        m_xRuler.GetRulerGraphics().SetMargin(20);
        // 30 is the graph's left edge 50 less the margin 20, and 640 is 600 plus both margins. The
        // graph ends at y = 210, which leaves a gap of 4.
        Place(m_xRuler, {30, 214}, {640, 16});
        m_yRuler.GetCurveViewer().GetYConfig().SetStepsCount(5);
        m_yRuler.GetRulerGraphics().SetTextColor({220, 220, 220});
        m_yRuler.GetRulerGraphics().SetMargin(8);
        // The same sum upright: 10 - 8 = 2 and 200 + 2 * 8 = 216.
        Place(m_yRuler, {0, 2}, {46, 216});

        // Must agree with the size of m_bitmap and the pixel count in Checksum.
        m_root.SetSize({680, 234});
        m_surface.reset(m_bitmap.GetDrawSurface());
        if (m_surface == nullptr)
            throw std::runtime_error("no bitmap surface");
    }
    // Detaches the children while they and the root all still exist; members are destroyed in
    // reverse order, so the root would otherwise go before the grid and rulers.
    ~CHistogramDisplay() { m_root.RemoveAllChildren(); }
    CHistogramDisplay(const CHistogramDisplay&) = delete;
    CHistogramDisplay& operator=(const CHistogramDisplay&) = delete;

    void DrawFrame() { m_root.GetRecursiveGraphics().Draw(*m_surface, nullptr); }
    [[nodiscard]] uint32_t Checksum() const
    {
        // Reads the bitmap as one run of 32-bit pixels with no padding between rows. The factor 31
        // makes order count: pixels 1, 2 give 33, but 2, 1 give 63. Unsigned overflow simply
        // wraps.
        const auto* pixels = static_cast<const uint32_t*>(m_bitmap.GetConstData());
        uint32_t sum = 0;
        for (int i = 0; i < 680 * 234; ++i)
            sum = sum * 31u + pixels[i];
        return sum;
    }

private:
    void Place(Orvak::GUI::CLightWidget& widget, C2DPoint position, C2DSize size)
    {
        widget.SetPosition(position);
        widget.SetSize(size);
        m_root.AddChild(widget, 0);
    }

    Objects::CCaptureCurve m_curves[4];
    GUIWidgets::CGUICurveGridViewer m_grid{m_curves[0]};
    std::unique_ptr<GUIWidgets::CGUICurveViewer> m_graphs[4];
    GUIWidgets::CGUIXCurveRuler m_xRuler{m_curves[0]};
    GUIWidgets::CGUIYCurveRuler m_yRuler{m_curves[0]};
    Graphics::CColorDrawer m_background{{20, 20, 28}, false};
    Orvak::GUI::LightWidgets::CGraphicsLightWidget m_root{&m_background, 0};
    Graphics::CDIBBitmap m_bitmap{C2DSize(680, 234), 32};
    // Declared after m_bitmap, so the surface is destroyed before the pixels it draws into.
    std::unique_ptr<Graphics::IDrawSurface> m_surface;
};

void BM_HistogramDisplayFrame(benchmark::State& state)
{
    CHistogramDisplay display;
    // An untimed first frame keeps one-time set-up work out of the measurement.
    display.DrawFrame();
    for (auto _ : state)
    {
        display.DrawFrame();
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(display.Checksum());
    state.SetLabel("one frame: grid, 4 x 239 bins, 2 rulers, 600 x 200");
}
BENCHMARK(BM_HistogramDisplayFrame)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
