#pragma once

#include "Platform/AppKit/Backend/Backend.h"
#include "Platform/AppKit/Key.h"
#include "Platform/Runtime/Runtime.h"

#include <cstdint>
#include <string>

#include <functional>
#include <optional>
#include <vector>

// What tests and the stand-in host use to play the user: scripted answers to modal questions,
// records of what was asked, and (with the Headless back end) the screens and the pointer.
namespace Platform::AppKit::Driver
{
// Answers every alert from now on, before any back end shows one; null lets the back end answer.
using AlertResponder = std::function<int(const SAlertRequest&)>;
void SetAlertResponder(AlertResponder responder);
// The responder set, so that one who answers for a while can hand back to it.
[[nodiscard]] AlertResponder GetAlertResponder();

// Answers every file panel from now on: a path for OK, none for Cancel; null lets the back end
// answer (Headless: Cancel).
using PanelResponder = std::function<std::optional<std::string>(const SPanelRequest&)>;
void SetPanelResponder(PanelResponder responder);

// The file panels run so far, oldest first.
[[nodiscard]] const std::vector<SPanelRequest>& Panels();

// Chooses in every menu from now on: the indices from the top menu down to the item, or none to
// dismiss; null lets the back end choose (Headless: dismissal).
using MenuChooser = std::function<std::optional<std::vector<int>>(const SMenuModel&)>;
void SetMenuChooser(MenuChooser chooser);

// The menus shown so far, oldest first.
[[nodiscard]] const std::vector<SMenuModel>& Menus();
// Where each of those menus was asked to open, in the same order: none for a menu given no place,
// which opens where the user last was.
[[nodiscard]] const std::vector<std::optional<SMenuPlace>>& MenuPlaces();

// The alerts run so far, oldest first.
[[nodiscard]] const std::vector<SAlertRequest>& Alerts();

// Scripts the next modal session: each step runs at a turn of the session, in order; a session that
// runs out of steps and has nothing else to do ends as aborted, with misuse reported.
void OnNextModal(std::function<void()> step);

// Forgets the records and the responders.
void Reset();

// The clipboard's text, and setting it as another program would.
[[nodiscard]] std::string Clipboard();
void SetClipboard(const std::string& text);

// The cursor shape last set.
[[nodiscard]] ECursorShape CurrentCursor();

// Headless only (ignored otherwise): replaces the screens (an empty list changes nothing), and
// moves the pointer.
void SetScreens(std::vector<SScreen> screens);
void SetPointer(SPixelPoint where);

// ---- Windows, input and pictures. Coordinates are the window's content pixels, top-left origin.
// Every input call queues its events as the back end would (a modifier change first becomes a
// flags-changed event), then pumps the main loop, so that the events are sent and the windows
// drawn before it returns. Main thread only.

// The ordered-in windows, front to back, and the key window.
[[nodiscard]] std::vector<Runtime::Object*> Windows();
[[nodiscard]] Runtime::Object* KeyWindow();

// Buttons: 0 left, 1 right, 2 other. A click count of 0 counts clicks as the system would.
void MouseDown(Runtime::Object* window, int x, int y, int button = 0, unsigned modifiers = 0, int clickCount = 0);
void MouseDrag(Runtime::Object* window, int x, int y, int button = 0, unsigned modifiers = 0);
void MouseUp(Runtime::Object* window, int x, int y, int button = 0, unsigned modifiers = 0);
void Click(Runtime::Object* window, int x, int y, int button = 0, unsigned modifiers = 0);
void Wheel(Runtime::Object* window, int x, int y, float deltaY, unsigned modifiers = 0);
// The pointer moving with no button held.
void MouseMove(Runtime::Object* window, int x, int y, unsigned modifiers = 0);

// The tooltip the window shows at a pixel, as the back end would ask for it; none when no tooltip
// rectangle is there or its owner answers nil.
[[nodiscard]] std::optional<std::string> TooltipAt(Runtime::Object* window, int x, int y);

// A key pressed and released; or only pressed or released.
void Key(Runtime::Object* window, const SKey& key, unsigned modifiers = 0);
void KeyDown(Runtime::Object* window, const SKey& key, unsigned modifiers = 0);
void KeyUp(Runtime::Object* window, const SKey& key, unsigned modifiers = 0);
// Each character of the UTF-8 text as a key.
void Type(Runtime::Object* window, const std::string& utf8);
// Changes the modifier keys held, as pressing or releasing them would.
void SetModifiers(Runtime::Object* window, unsigned modifiers);

// Turns the main loop until it has nothing left to do (posted calls, due timers, events), with a
// display pass after each turn.
void Pump();
// Draws every window that needs it, now.
void DisplayAll();

// Zero (the default): the main loop draws what changed after every turn. Otherwise a window's
// changes are drawn at most once per interval (the main loop's clock), those between two passes
// together; what the user did since the last pass, an exposure and a window's first or resized
// content are drawn at once. A window's pixels read here are drawn first.
void SetDisplayInterval(uint64_t intervalNs);

// Headless only (ignored otherwise): the window's content pixels in the rectangle were lost, as a
// back end tells when a window that covered them moves away.
void Expose(Runtime::Object* window, int x, int y, int width, int height);

// What the window's display passes have cost since it was made; all zero for a non-window.
[[nodiscard]] SDisplayCounts DisplayCounts(Runtime::Object* window);
// What every window's display passes have cost since the kit started, closed windows included.
[[nodiscard]] SDisplayCounts AllDisplayCounts();

// A pixel of the window's drawn content as 0xAARRGGBB (premultiplied); 0 outside.
[[nodiscard]] uint32_t PixelAt(Runtime::Object* window, int x, int y);
// The window's drawn content as PNG bytes; empty when it has none yet.
[[nodiscard]] std::vector<unsigned char> SnapshotPng(Runtime::Object* window);

// The first screen as PNG bytes: the shown windows composited back to front at their places and
// alpha over a dark desktop, titled windows with a plain title band.
[[nodiscard]] std::vector<unsigned char> SnapshotScreenPng();

// Writes SnapshotScreenPng to a file; false when it cannot.
bool SaveScreenPng(const std::string& path);
} // namespace Platform::AppKit::Driver
