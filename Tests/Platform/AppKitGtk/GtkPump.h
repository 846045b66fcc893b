#pragma once

#include <functional>

// Turning GLib's default context, which serves the main thread's run loop too, in tests of real
// windows.
namespace GtkTest
{
// Iterates GLib and the main run loop without blocking until nothing is pending (our posted calls,
// timers, GDK events).
void Pump();
// Iterates both, waiting for events, until the condition holds; false when it did not within a
// generous bound (a real X server answers, but not at once).
bool PumpUntil(const std::function<bool()>& condition);
} // namespace GtkTest
