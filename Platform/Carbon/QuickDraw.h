#pragma once

#include "Platform/Carbon/MacTypes.h"
#include "Platform/Carbon/Rectangles.h"
#include "Platform/Carbon/Regions.h"

#include <string>
#include <vector>

// Drawing ports without pixels. A port has bounds in its own local coordinates (whose top-left moves
// with SetOrigin), a place on a stand-in screen, a clip region, pen and text modes, foreground and
// background colours, a background pattern and a pen position; it belongs to a window. Every drawing
// call is recorded on the current port with the colour, pattern and clip in force, so that tests read
// what a view drew. Ports are made by tests (a host's window would hand one over); there is always a
// current port once one exists.

typedef GrafPtr CGrafPtr;

struct RGBColor
{
    uint16_t red;
    uint16_t green;
    uint16_t blue;
};

struct Pattern
{
    uint8_t pat[8];
};

// A pixel pattern: the resource it came from, or a copy of a port's background.
struct PixPat;
typedef PixPat* PixPatHandle;

struct OpaqueWindowPtr;
typedef OpaqueWindowPtr* WindowRef;

enum : int16_t
{
    srcCopy = 0,
    srcOr = 1,
    srcXor = 2,
    patCopy = 8,
};

// Ports
void GetPort(GrafPtr* port);
void SetPort(GrafPtr port);
Rect* GetPortBounds(CGrafPtr port, Rect* bounds);
// Moves the current port's local coordinates so that its bounds' top-left is (h, v). The clip region
// keeps its local coordinates, as on the platform.
void SetOrigin(int16_t h, int16_t v);
void GetClip(RgnHandle region);
void SetClip(RgnHandle region);
void ClipRect(const Rect* rect);
void PenMode(int16_t mode);
void TextMode(int16_t mode);
[[nodiscard]] int16_t GetPortPenMode(CGrafPtr port);
[[nodiscard]] int16_t GetPortTextMode(CGrafPtr port);
// Between the current port's local coordinates and the screen's.
void LocalToGlobal(Point* point);
void GlobalToLocal(Point* point);

// Colours and patterns of the current port
void RGBForeColor(const RGBColor* colour);
void RGBBackColor(const RGBColor* colour);
void GetForeColor(RGBColor* colour);
void GetBackColor(RGBColor* colour);
Pattern* GetQDGlobalsWhite(Pattern* white);
void BackPat(const Pattern* pattern);
// The port keeps its own copy of the pattern's contents: the handle stays the caller's.
void BackPixPat(PixPatHandle pattern);
// Copies the port's background pattern into the given pattern; answers it.
PixPatHandle GetPortBackPixPat(CGrafPtr port, PixPatHandle pattern);

// Pixel patterns: null when memory runs out; GetPixPat reads the 'ppat' resource of the current
// resource file (its data are kept as they are), null when there is none.
[[nodiscard]] PixPatHandle NewPixPat();
[[nodiscard]] PixPatHandle GetPixPat(int16_t id);
void CopyPixPat(PixPatHandle source, PixPatHandle destination);
void DisposePixPat(PixPatHandle pattern);

// Drawing on the current port
void EraseRect(const Rect* rect);
void PaintRect(const Rect* rect);
void MoveTo(int16_t h, int16_t v);
void LineTo(int16_t h, int16_t v);
// Outlines with the current pen size, inside the rectangle.
void FrameRect(const Rect* rect);
void FrameOval(const Rect* rect);
void EraseOval(const Rect* rect);
void PenSize(int16_t width, int16_t height);
// Moves the rectangle's content by (dh, dv), erasing what it uncovers; the uncovered part goes into
// `exposed`. Recorded as "scroll" with the move in `to` (v dv, h dh).
void ScrollRect(const Rect* rect, int16_t dh, int16_t dv, RgnHandle exposed);
// Pen size 1 x 1 and pen mode patCopy.
void PenNormal();
// The angle of the point seen from the rectangle's centre, in whole degrees clockwise from 12 o'clock
// (0 to 359), measured as if the rectangle were a square: its top-right corner is at 45.
void PtToAngle(const Rect* rect, Point point, int16_t* angle);

// Polygons: between OpenPoly and ClosePoly the current port's MoveTo gives the first point and each
// LineTo adds one, drawing nothing. The polygon is the caller's, disposed of with KillPoly; OpenPoly
// answers null when memory runs out.
struct MacPolygon;
typedef MacPolygon* PolyHandle;
[[nodiscard]] PolyHandle OpenPoly();
void ClosePoly();
void KillPoly(PolyHandle polygon);
// Fills the polygon in the foreground colour; recorded as "paint poly" with its bounds and points.
void PaintPoly(PolyHandle polygon);

// Pictures and icons are resource data detached by the caller; they are recorded, not rendered.
typedef Handle PicHandle;
void DrawPicture(PicHandle picture, const Rect* frame);
OSErr PlotIcon(const Rect* frame, Handle icon);

// Windows: each port belongs to one; invalidated rectangles are recorded in the port's local
// coordinates.
[[nodiscard]] WindowRef GetWindowFromPort(CGrafPtr port);
void InvalWindowRect(WindowRef window, const Rect* rect);

namespace Platform::Carbon
{
constexpr ResType kPixPatType = 0x70706174; // 'ppat'
constexpr ResType kPictureType = 0x50494354; // 'PICT'
constexpr ResType kIconType = 0x49434F4E;    // 'ICON'

// One recorded call. `what` is "erase", "paint", "paint poly", "line", "frame", "frame oval", "erase oval", "picture",
// "icon", "fore colour" or "back colour"; a picture or icon records its data's bytes in `pattern`; a frame records the pen size in `to` (v height, h width); a line runs
// from `from` to `to`; `colour` is the colour set or drawn with (the background colour for an erase);
// `pattern` names the background pattern of an erase; `clip` the clip rectangles in force.
struct SDrawCall
{
    std::string what;
    Rect rect{};
    Point from{};
    Point to{};
    RGBColor colour{};
    std::string pattern;
    std::vector<Rect> clip;
    std::vector<Point> points; // a polygon's, in order
};

// A port with the given bounds whose top-left sits at `screen` on the stand-in screen, and its window
// (hidden, untitled, of the document class, in front of the list).
// The new port becomes current. Its clip is wide open, its colours black on white, its background
// pattern white, both modes srcCopy.
[[nodiscard]] GrafPtr NewTestPort(const Rect& bounds, Point screen = Point{0, 0});
// A port of no window, as an offscreen one is.
[[nodiscard]] GrafPtr NewOffscreenTestPort(const Rect& bounds);
// Disposes of the port and its window; the current port becomes another one, or none.
void DisposeTestPort(GrafPtr port);
[[nodiscard]] const std::vector<SDrawCall>& GetDrawCalls(GrafPtr port);
void ClearDrawCalls(GrafPtr port);
[[nodiscard]] std::vector<Rect> GetInvalidatedRects(WindowRef window);
void ClearInvalidatedRects(WindowRef window);
// "white", "black", "pattern" for other plain patterns, "ppat <id>" for a resource's, "" for a new one.
[[nodiscard]] std::string DescribePixPat(PixPatHandle pattern);
[[nodiscard]] std::string DescribePortBackPattern(GrafPtr port);
[[nodiscard]] int CountLivePixPats();
} // namespace Platform::Carbon
