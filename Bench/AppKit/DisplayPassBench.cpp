// The display pass of an editor-sized window: 50 views that each fill what they are asked to draw,
// drawn whole (a window opening) and after one 40 x 40 invalidation (a knob moving), which the
// editor repeats up to 30 times a second.

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Driver.h"
#include "Platform/Foundation/Types.h"
#include "Platform/Graphics/Context.h"
#include "Platform/AppKit/ClassMethods.h"
#include "Platform/Runtime/MessageSend.h"

#include <benchmark/benchmark.h>

namespace
{
using namespace Platform::Runtime;
namespace AppKit = Platform::AppKit;

// Times native display passes and an OpenGL flush driven through run-time messages. A view class
// registered at run time answers drawRect: with a function that fills just the rectangle it is
// handed, so the area filled follows what was marked dirty. The window is built and displayed once
// before timing starts; the two display benchmarks then alternate marking an area with DisplayAll,
// because a pass uses up the marks. The flush benchmark stands apart: it calls its context
// directly, with a plain view in no window.
void FillDirty(Object*, Selector, NSRect rect)
{
    Object* context = AppKit::NSGraphicsContextClass::currentContext();
    auto* port = static_cast<Platform::Graphics::Context*>(Send<void*>(context, Selector::Register("graphicsPort")));
    Platform::Graphics::SetFillColor(port, {0.2, 0.4, 0.6, 1.0});
    Platform::Graphics::FillRect(port, {rect.origin.x, rect.origin.y, rect.size.width, rect.size.height});
}

// The static runs its lambda on the first call and hands the same class to every later one. That
// matters because Google Benchmark may call a benchmark function several times while it settles
// the iteration count, and a class name can be registered once per process.
Class* FillingViewClass()
{
    static Class* const cls = [] {
        Class* c = AllocateClass("DisplayPassBench_View", LookupClass("NSView"));
        // The encoding has to match FillDirty's signature: void result, self, selector, then a
        // rectangle of four floats.
        AddMethod(c, Selector::Register("drawRect:"), &FillDirty, "v@:{_NSRect={_NSPoint=ff}{_NSSize=ff}}");
        RegisterClass(c);
        return c;
    }();
    return cls;
}

// A shown 800 x 600 window holding a 10 x 5 grid of 80 x 120 views.
struct SEditorWindow
{
    SEditorWindow()
    {
        AppKit::ApplicationLoad();
        window = Send<Object*>(CreateInstance(LookupClass("NSWindow")),
                               Selector::Register("initWithContentRect:styleMask:backing:defer:"),
                               NSMakeRect(0, 0, 800, 600), 0u, 2u, static_cast<signed char>(0));
        Object* content = Send<Object*>(window, Selector::Register("contentView"));
        for (int row = 0; row < 5; ++row)
        {
            for (int column = 0; column < 10; ++column)
            {
                // The frames tile the window without gaps: column 9 ends at 720 + 80 = 800, row 4
                // at 480 + 120 = 600.
                Object* view = Send<Object*>(CreateInstance(FillingViewClass()), Selector::Register("initWithFrame:"),
                                             NSMakeRect(column * 80.0f, row * 120.0f, 80.0f, 120.0f));
                Send<void>(content, Selector::Register("addSubview:"), view);
                views.push_back(view);
                // Drops the creation reference; the superview's retain keeps the view alive, so
                // the pointers in views are good while the view stays in the window.
                Release(view);
            }
        }
        Send<void>(window, Selector::Register("orderFront:"), static_cast<Object*>(nullptr));
        AppKit::Driver::DisplayAll();
    }

    ~SEditorWindow() { Send<void>(window, Selector::Register("close")); }

    Object* window = nullptr;
    std::vector<Object*> views;
};

void BM_DisplayWholeWindow(benchmark::State& state)
{
    SEditorWindow editor;
    Object* content = Send<Object*>(editor.window, Selector::Register("contentView"));
    for (auto _ : state)
    {
        Send<void>(content, Selector::Register("setNeedsDisplay:"), static_cast<signed char>(1));
        AppKit::Driver::DisplayAll();
    }
}
BENCHMARK(BM_DisplayWholeWindow)->Unit(benchmark::kMicrosecond);

void BM_DisplayAfterSmallInvalidation(benchmark::State& state)
{
    SEditorWindow editor;
    // Index 23 is row 2, column 3, an inner view with its origin at (240, 240).
    Object* view = editor.views[23];
    for (auto _ : state)
    {
        // In the view's own coordinates this spans 20 to 60 of 80 across and 40 to 80 of 120 up,
        // so it touches no neighbour.
        Send<void>(view, Selector::Register("setNeedsDisplayInRect:"), NSMakeRect(20, 40, 40, 40));
        AppKit::Driver::DisplayAll();
    }
}
BENCHMARK(BM_DisplayAfterSmallInvalidation)->Unit(benchmark::kMicrosecond);
// One frame of a 400 x 300 OpenGL view read back from the renderer, outside a display pass.
void BM_FlushBuffer400x300(benchmark::State& state)
{
    AppKit::ApplicationLoad();
    const unsigned words[] = {73, 5, 72, 12, 32, 55, 1, 56, 4, 0};
    Object* format = Send<Object*>(CreateInstance(LookupClass("NSOpenGLPixelFormat")),
                                   Selector::Register("initWithAttributes:"), static_cast<const unsigned*>(words));
    Object* context = Send<Object*>(CreateInstance(LookupClass("NSOpenGLContext")),
                                    Selector::Register("initWithFormat:shareContext:"), format,
                                    static_cast<Object*>(nullptr));
    Release(format);
    Object* view = Send<Object*>(CreateInstance(LookupClass("NSView")), Selector::Register("initWithFrame:"),
                                 NSMakeRect(0, 0, 400, 300));
    Send<void>(context, Selector::Register("setView:"), view);
    Send<void>(context, Selector::Register("makeCurrentContext"));
    for (auto _ : state)
        Send<void>(context, Selector::Register("flushBuffer"));
    // Clears the current context before the release, so that the thread is not left with a context
    // that is going away.
    AppKit::NSOpenGLContextClass::clearCurrentContext();
    Release(context);
    Release(view);
}
BENCHMARK(BM_FlushBuffer400x300)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
