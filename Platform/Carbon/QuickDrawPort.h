#pragma once

// The inside of the stand-in's ports, shared by its drawing and text calls; not for callers.

#include "Platform/Carbon/QuickDraw.h"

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

struct OpaqueWindowPtr
{
    std::vector<Rect> invalidated;
    // The interface kit's window the host made this one through; weak, cleared as it goes.
    void* native = nullptr;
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
    OpaqueWindowPtr window;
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
} // namespace Platform::Carbon::Detail
