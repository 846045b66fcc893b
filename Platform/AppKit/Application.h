#pragma once

#include "Platform/Runtime/Runtime.h"

#include <string>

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
// with any); a second call changes nothing. False off the main thread, and for Gtk when no display
// can be used (the reason goes to stderr). Auto takes Gtk when it can, otherwise Headless, saying
// why on stderr. Gtk sets NO_AT_BRIDGE=1 and GDK_BACKEND=x11 in the environment first.
bool Start(EBackendKind kind = EBackendKind::Auto);
// The same, saying nothing on stderr: why no window can be used (Auto falling back to Headless, Gtk
// refused) is put in `why`, else it is emptied, for a program to say in its own voice.
bool Start(EBackendKind kind, std::string& why);

// The back end running: Headless or Gtk; Auto before any has started.
[[nodiscard]] EBackendKind RunningBackend();

// Whether the running back end's display went away under its windows (the X server closed the
// connection: it cut the program off, or stopped). The windows then show nothing and take no input,
// and stay out of the display's way until they go; a program ends what it showed them for. Never
// with Headless, nor before a back end has started.
[[nodiscard]] bool HasLostDisplay();

// Makes sure the application is loaded: the classes registered, a back end started (Headless,
// unless the program started another first), the application object made. Idempotent; answers
// true. Framework code calls it before it makes any native object.
bool ApplicationLoad();

// The application object ("NSApplication"), made by ApplicationLoad; never freed.
[[nodiscard]] Runtime::Object* SharedApplication();

// The running back end, starting the default one when none runs yet.
[[nodiscard]] IBackend& Backend();
} // namespace Platform::AppKit
