#pragma once

// The inside of the stand-in's ports, shared by its drawing and text calls; not for callers.

#include "Platform/Carbon/Windows.h"
#include "Platform/CoreFoundation/CFObject.h"

#include <string>
#include <vector>

struct PixPat
{
    std::string name;
    std::vector<uint8_t> data;
};

struct MacPolygon
{
    std::vector<Point> points;
};

// A window record: a counted object, whose first reference is its maker's (dropped by DisposeWindow).
// It stays in the window list, and keeps its port, until it is disposed of or its last reference goes.
struct OpaqueWindowPtr final : Platform::CoreFoundation::CObject
{
    OpaqueWindowPtr() = default;
    ~OpaqueWindowPtr() override;

    std::vector<Rect> invalidated;
    // The interface kit's window the host made this one through; weak, cleared as it goes.
    void* native = nullptr;
    std::string title;
    WindowClass windowClass = kDocumentWindowClass;
    bool visible = false;
    // A test's way to make CopyWindowTitleAsCFString fail on this window.
    bool titleCopyFails = false;
    // The window's port while the window is listed; null once disposed of.
    GrafPort* port = nullptr;
};

struct GrafPort
{
    Rect bounds{};
    Point screen{};
    std::vector<Rect> clip;
    int16_t penMode = srcCopy;
    int16_t textMode = srcCopy;
    RGBColor foreColour{0, 0, 0};
    RGBColor backColour{0xFFFF, 0xFFFF, 0xFFFF};
    PixPat backPattern{"white", {}};
    Point pen{};
    Point penSize{1, 1};
    int16_t font = 0;
    int16_t size = 0;
    int16_t face = 0;
    // The window the port belongs to, null once it has gone.
    WindowRef window = nullptr;
    std::vector<Platform::Carbon::SDrawCall> calls;
    // The polygon that MoveTo and LineTo add to, between OpenPoly and ClosePoly.
    MacPolygon* openPolygon = nullptr;
};

namespace Platform::Carbon::Detail
{
// The current port; there must be one.
[[nodiscard]] GrafPort& CurrentPort();
// Appends a call to the current port's record with the clip in force.
SDrawCall& RecordDrawCall(const char* what);
// Every port made and not yet disposed of, oldest first.
[[nodiscard]] std::vector<GrafPort*> AllPorts();
// A new port with the bounds at `screen` (its window not yet set); it becomes current.
[[nodiscard]] GrafPort* NewPort(const Rect& bounds, Point screen);
// Frees the port; the current port becomes another one, or none.
void DisposePort(GrafPort* port);
// Puts a new record in front of the window list, with its port.
void ListWindow(WindowRef window, GrafPort* port);
} // namespace Platform::Carbon::Detail
