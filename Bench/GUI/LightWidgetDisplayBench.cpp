// The display pass of an editor built of light widgets: 200 controls drawn through one native view in
// an 800 x 600 window, whole (a window opening) and after one 40 x 40 control asks to be redrawn (a knob
// moving), which the editor repeats up to 30 times a second.

#include "Orvak/GUI/LightWidgets/CLightWidget.h"
#include "Orvak/GUI/LightWidgets/CLightWidgetAdapter.h"
#include "Orvak/Graphics/C2DGraphicsBase.h"
#include "Orvak/Graphics/IDrawSurface.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Driver.h"
#include "Platform/Foundation/Types.h"
#include "Platform/Runtime/MessageSend.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

namespace
{
using namespace Orvak::GUI;
using Orvak::Core::C2DPoint;
using Orvak::Core::C2DRectangle;
using Orvak::Core::C2DSize;
namespace Graphics = Orvak::Graphics;
namespace Runtime = Platform::Runtime;
namespace AppKit = Platform::AppKit;

// Fills its whole area, as a control's face would; counts its drawings so that a pass can be checked.
class CFillGraphics : public Graphics::C2DGraphicsBase
{
public:
    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion*) override
    {
        ++draws;
        surface.SetFillColor({51, 102, 153});
        surface.FillRectangle({{0, 0}, GetSize()});
    }
    bool HitTest(const C2DPoint& point) const override { return point.IsInside({{0, 0}, GetSize()}); }
    bool IsTransparent() const override { return false; }

    int64_t draws = 0;
};

class CFilledLightWidget : public CLightWidget
{
public:
    CFilledLightWidget(C2DPoint position, C2DSize size)
    {
        graphics.SetSize(size);
        SetPosition(position);
        ConnectGraphicsListeners();
    }
    ~CFilledLightWidget() override { DisconnectGraphicsListeners(); }
    Graphics::I2DGraphics& GetGraphics() override { return graphics; }

    CFillGraphics graphics;
};

// A shown 800 x 600 window whose content is one adapter: a root panel holding a 20 x 10 grid of 40 x 40
// controls, one to each 40 x 60 cell, so that the panel shows between the rows.
struct SLightEditor
{
    static constexpr int kColumns = 20;
    static constexpr int kRows = 10;

    SLightEditor()
    {
        if (!AppKit::ApplicationLoad())
            throw std::runtime_error("the application does not load");
        AppKit::Driver::Reset();
        window = Runtime::Send<Runtime::Object*>(
            Runtime::CreateInstance(Runtime::LookupClass("NSWindow")),
            Runtime::Selector::Register("initWithContentRect:styleMask:backing:defer:"), NSMakeRect(0, 0, 800, 600),
            0u, 2u, static_cast<signed char>(0));
        for (int row = 0; row < kRows; ++row)
            for (int column = 0; column < kColumns; ++column)
                controls.push_back(
                    std::make_unique<CFilledLightWidget>(C2DPoint{column * 40, row * 60 + 10}, C2DSize{40, 40}));
        for (auto& control : controls)
            root.AddChild(*control, 0);
        Runtime::Object* content = Runtime::Send<Runtime::Object*>(window, Runtime::Selector::Register("contentView"));
        if (!adapter.CreateCustomView(content))
            throw std::runtime_error("the adapter's view is not created");
        Runtime::Send<void>(window, Runtime::Selector::Register("orderFront:"), static_cast<Runtime::Object*>(nullptr));
        AppKit::Driver::DisplayAll();
    }

    ~SLightEditor()
    {
        root.RemoveAllChildren();
        Runtime::Send<void>(window, Runtime::Selector::Register("orderOut:"), static_cast<Runtime::Object*>(nullptr));
        AppKit::Driver::Pump();
        Runtime::Release(window);
        AppKit::Driver::Reset();
    }

    int64_t ControlDraws() const
    {
        int64_t draws = 0;
        for (const auto& control : controls)
            draws += control->graphics.draws;
        return draws;
    }

    Runtime::Object* window = nullptr;
    CFilledLightWidget root{{0, 0}, {800, 600}};
    std::vector<std::unique_ptr<CFilledLightWidget>> controls;
    CLightWidgetAdapter adapter{&root, 0};
};

// Reports how many controls each pass drew: a pass that draws none (or all, after a small
// invalidation) measures the wrong thing.
void CountDraws(benchmark::State& state, const SLightEditor& editor, int64_t controlsBefore, int64_t rootBefore)
{
    const double passes = static_cast<double>(state.iterations());
    state.counters["controls_drawn"] = static_cast<double>(editor.ControlDraws() - controlsBefore) / passes;
    state.counters["panel_drawn"] = static_cast<double>(editor.root.graphics.draws - rootBefore) / passes;
}

void BM_LightWidgetsDisplayWhole(benchmark::State& state)
{
    SLightEditor editor;
    const int64_t controlsBefore = editor.ControlDraws();
    const int64_t rootBefore = editor.root.graphics.draws;
    for (auto _ : state)
    {
        editor.root.Invalidate();
        AppKit::Driver::DisplayAll();
    }
    CountDraws(state, editor, controlsBefore, rootBefore);
}
BENCHMARK(BM_LightWidgetsDisplayWhole)->Unit(benchmark::kMicrosecond);

void BM_LightWidgetsDisplayAfterOneControl(benchmark::State& state)
{
    SLightEditor editor;
    CFilledLightWidget& knob = *editor.controls[SLightEditor::kColumns * 4 + 7];
    const int64_t controlsBefore = editor.ControlDraws();
    const int64_t rootBefore = editor.root.graphics.draws;
    for (auto _ : state)
    {
        knob.Invalidate();
        AppKit::Driver::DisplayAll();
    }
    CountDraws(state, editor, controlsBefore, rootBefore);
}
BENCHMARK(BM_LightWidgetsDisplayAfterOneControl)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
