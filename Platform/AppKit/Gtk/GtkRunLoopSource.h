#pragma once

#include "Platform/Foundation/PosixRunLoop.h"

#include <cstdint>

using GSource = struct _GSource;
using GMainContext = struct _GMainContext;

namespace Platform::AppKit
{
// Makes the main thread's loop a source of GLib's default context, so that any GLib iteration
// serves our posted calls and timers: ours, and the nested ones of dialogs, menu tracking and
// clipboard waits. It may recurse, since a posted call may itself open such a loop. Our loop in
// turn waits by iterating GLib, which serves the toolkit's events meanwhile. Other threads wake it
// with g_main_context_wakeup, which is safe from any thread (g_main_context_invoke is not used: it
// runs the call on the worker when the main thread is not iterating).
class CGtkRunLoopSource final : public Foundation::IRunLoopWaitDriver
{
public:
    // Attaches to the default context and becomes the loop's wait driver. Main thread only.
    explicit CGtkRunLoopSource(Foundation::CPosixRunLoop& loop);
    ~CGtkRunLoopSource() override;
    CGtkRunLoopSource(const CGtkRunLoopSource&) = delete;
    CGtkRunLoopSource& operator=(const CGtkRunLoopSource&) = delete;

    void Wake() override;
    bool Wait(uint64_t maxNs) override;

    // The loop waits on its own from now on, no longer in GLib: once the display has gone, the
    // toolkit has no events to serve, and GLib would find the dead connection ready at every turn.
    // The source stays, for a GLib loop still running. From within a wait too.
    void Leave();

private:
    Foundation::CPosixRunLoop& m_loop;
    GMainContext* m_context = nullptr;
    GSource* m_source = nullptr;
};
} // namespace Platform::AppKit
