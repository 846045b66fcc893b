/*
 * Couples a CPosixRunLoop with GLib's default main context in both directions. GLib's prepare,
 * check and dispatch callbacks query the loop's ready state and run it, while the loop's own waits
 * iterate the GLib context. The constructor attaches the source before registering as wait driver,
 * and the destructor unregisters first.
 */
#include "Platform/AppKit/Gtk/GtkRunLoopSource.h"

#include <glib.h>

#include <climits>

namespace Platform::AppKit
{
namespace
{
struct SLoopSource
{
    // Must stay the first member: GLib allocates the whole struct but passes around a GSource
    // pointer, which the callbacks cast back.
    GSource base;
    Foundation::CPosixRunLoop* loop;
};

// Rounded up, so that a timer due in less than a millisecond is not polled for in a busy loop.
gint MillisecondsUntil(uint64_t ns)
{
    // GLib reads -1 as no timeout.
    if (ns == UINT64_MAX)
        return -1;
    // 1,500,000 ns gives 1 + 1 = 2 ms. Adding after the division keeps huge values from
    // overflowing.
    const uint64_t ms = ns / 1000000u + (ns % 1000000u != 0 ? 1 : 0);
    return ms > static_cast<uint64_t>(INT_MAX) ? INT_MAX : static_cast<gint>(ms);
}

gboolean PrepareLoopSource(GSource* source, gint* timeout)
{
    const Foundation::SRunLoopReadyState state = reinterpret_cast<SLoopSource*>(source)->loop->GetReadyState();
    *timeout = state.ready ? 0 : MillisecondsUntil(state.nsToNextTimer);
    return state.ready ? TRUE : FALSE;
}

gboolean CheckLoopSource(GSource* source)
{
    // Asked afresh, since a timer may have come due or a call been posted during the poll.
    return reinterpret_cast<SLoopSource*>(source)->loop->GetReadyState().ready ? TRUE : FALSE;
}

gboolean DispatchLoopSource(GSource* source, GSourceFunc, gpointer)
{
    reinterpret_cast<SLoopSource*>(source)->loop->RunOnce(0);
    return G_SOURCE_CONTINUE;
}

GSourceFuncs g_loopSourceFuncs = {PrepareLoopSource, CheckLoopSource, DispatchLoopSource, nullptr, nullptr, nullptr};

gboolean EndWait(gpointer)
{
    return G_SOURCE_REMOVE;
}
} // namespace

CGtkRunLoopSource::CGtkRunLoopSource(Foundation::CPosixRunLoop& loop)
    : m_loop(loop), m_context(g_main_context_ref(g_main_context_default()))
{
    m_source = g_source_new(&g_loopSourceFuncs, sizeof(SLoopSource));
    // Set before attaching, because the callbacks dereference it.
    reinterpret_cast<SLoopSource*>(m_source)->loop = &m_loop;
    // By default GLib skips a source while it is being dispatched, which would starve nested
    // loops.
    g_source_set_can_recurse(m_source, TRUE);
    g_source_set_name(m_source, "main run loop");
    g_source_attach(m_source, m_context);
    m_loop.SetWaitDriver(this);
}

CGtkRunLoopSource::~CGtkRunLoopSource()
{
    m_loop.SetWaitDriver(nullptr);
    g_source_destroy(m_source);
    g_source_unref(m_source);
    g_main_context_unref(m_context);
}

void CGtkRunLoopSource::Leave()
{
    m_loop.SetWaitDriver(nullptr);
}

void CGtkRunLoopSource::Wake()
{
    g_main_context_wakeup(m_context);
}

bool CGtkRunLoopSource::Wait(uint64_t maxNs)
{
    // One iteration, bounded by the wait asked for; the loop's own timers bound it through the
    // source's prepare.
    GSource* bound = nullptr;
    if (maxNs != UINT64_MAX)
    {
        // A wait of 0 makes this source ready at once, so the blocking iteration below returns
        // promptly.
        bound = g_timeout_source_new(static_cast<guint>(MillisecondsUntil(maxNs)));
        g_source_set_callback(bound, &EndWait, nullptr, nullptr);
        g_source_attach(bound, m_context);
    }
    const bool dispatched = g_main_context_iteration(m_context, TRUE) != FALSE;
    if (bound != nullptr)
    {
        // Another source may have ended the iteration first, leaving this one attached to fire
        // later.
        g_source_destroy(bound);
        g_source_unref(bound);
    }
    return dispatched;
}
} // namespace Platform::AppKit
