#pragma once

#include <functional>

// Xlib's display, named without Xlib's header, whose macros would meet the names of other files.
struct _XDisplay;

namespace Platform::AppKit
{
// Hears the X connection under the toolkit's display break: its server closed it, cutting the program
// off or stopping. Xlib's answer, and the toolkit's handler in its place, end the process then and
// there, from inside whatever call met the break, and nothing the program holds (rows not yet out, a
// state to write) survives. Watched, the break is noted and the call returns; the connection stays
// dead, Xlib answering every later request on it with nothing. (A write that meets the break first
// gets the broken pipe as its error: GLib has the process ignore that signal.) One at a time, made on
// the main thread once the toolkit has opened its display.
class CX11ConnectionWatch
{
public:
    // `onBroken` runs once, on the main thread, inside the call that met the break: it may note what
    // happened, but must not call into the toolkit.
    explicit CX11ConnectionWatch(std::function<void()> onBroken);
    // Xlib's handlers as they were.
    ~CX11ConnectionWatch();
    CX11ConnectionWatch(const CX11ConnectionWatch&) = delete;
    CX11ConnectionWatch& operator=(const CX11ConnectionWatch&) = delete;

    [[nodiscard]] bool IsBroken() const { return m_broken; }

private:
    static int OnIOError(_XDisplay* display);
    void NoteBroken();

    std::function<void()> m_onBroken;
    _XDisplay* m_display = nullptr;
    bool m_broken = false;
};
} // namespace Platform::AppKit
