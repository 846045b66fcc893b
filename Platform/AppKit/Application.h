#pragma once

#include "Platform/Runtime/Runtime.h"

// The application: one per process, on the main thread, with one back end.
namespace Platform::AppKit
{
class IBackend;

enum class EBackendKind
{
    // Gtk when a display can be used, Headless otherwise.
    Auto,
    Headless,
    Gtk,
};

// Starts the stand-in on the main thread with a back end. True when it runs with that kind (Auto:
// with any); a second call changes nothing. False off the main thread and for a back end this
// build does not have (Gtk, for now).
bool Start(EBackendKind kind = EBackendKind::Auto);

// Makes sure the application is loaded: the classes registered, a back end started (Auto), the
// application object made. Idempotent; answers true. Framework code calls it before it makes any
// native object.
bool ApplicationLoad();

// The application object ("NSApplication"), made by ApplicationLoad; never freed.
[[nodiscard]] Runtime::Object* SharedApplication();

// The running back end, starting the default one when none runs yet.
[[nodiscard]] IBackend& Backend();
} // namespace Platform::AppKit
