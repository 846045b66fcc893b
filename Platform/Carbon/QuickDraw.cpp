/*
 * Keeps drawing ports as plain records and turns drawing calls into entries on the current port's
 * list. Setters change the port's state, and drawing calls copy the state they need into an
 * SDrawCall, so later changes do not alter what was recorded. The ports are owned by one list
 * here, while the current port is a bare pointer into it that most calls use without a check, so a
 * port must be current first. Pixel patterns and polygons belong to the caller and are freed
 * through their own dispose calls.
 */
#include "Platform/Carbon/QuickDraw.h"
#include "Platform/Carbon/QuickDrawPort.h"
#include "Platform/Carbon/MemoryManager.h"
#include "Platform/Carbon/ResourceManager.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>

namespace
{
// Owns the ports, oldest first. Each is allocated on its own, so a GrafPtr stays valid while the
// list grows.
std::vector<std::unique_ptr<GrafPort>> g_ports;
GrafPtr g_currentPort = nullptr;
// Counts patterns from NewPixPat that are not yet disposed of; the copy inside each port is not
// included.
int g_livePixPats = 0;

constexpr Rect kWideOpen{-32767, -32767, 32767, 32767};

std::string PatternName(const Pattern& pattern)
{
    // All bytes 0 is white and all 0xFF is black; a single differing byte makes it "pattern".
    const bool white = std::all_of(std::begin(pattern.pat), std::end(pattern.pat), [](uint8_t b) { return b == 0; });
    const bool black = std::all_of(std::begin(pattern.pat), std::end(pattern.pat), [](uint8_t b) { return b == 0xFF; });
    return white ? "white" : black ? "black" : "pattern";
}

} // namespace

std::vector<GrafPort*> Platform::Carbon::Detail::AllPorts()
{
    std::vector<GrafPort*> ports;
    ports.reserve(g_ports.size());
    for (const std::unique_ptr<GrafPort>& port : g_ports)
        ports.push_back(port.get());
    return ports;
}

// The caller fills in the rest through the returned reference, which holds only until the next
// call is recorded on this port, since the list may then move its entries.
Platform::Carbon::SDrawCall& Platform::Carbon::Detail::RecordDrawCall(const char* what)
{
    GrafPort& port = *g_currentPort;
    port.calls.push_back(Platform::Carbon::SDrawCall{});
    Platform::Carbon::SDrawCall& call = port.calls.back();
    call.what = what;
    call.clip = port.clip;
    // Sorts the recorded copy by top, then left, so the record does not depend on the order in
    // which the region lists its rectangles. Corners (10,0), (0,50), (0,0) as top, left become
    // (0,0), (0,50), (10,0). The port's own clip keeps its order.
    std::sort(call.clip.begin(), call.clip.end(), [](const Rect& a, const Rect& b) {
        return a.top != b.top ? a.top < b.top : a.left < b.left;
    });
    return call;
}

GrafPort* Platform::Carbon::Detail::NewPort(const Rect& bounds, Point screen)
{
    auto port = std::make_unique<GrafPort>();
    port->bounds = bounds;
    port->screen = screen;
    port->clip.push_back(kWideOpen);
    g_ports.push_back(std::move(port));
    g_currentPort = g_ports.back().get();
    return g_currentPort;
}

void Platform::Carbon::Detail::DisposePort(GrafPort* port)
{
    g_ports.erase(std::remove_if(g_ports.begin(), g_ports.end(),
                                 [port](const std::unique_ptr<GrafPort>& p) { return p.get() == port; }),
                  g_ports.end());
    // Falls back to the newest remaining port, and only when the current one was removed.
    if (g_currentPort == port)
        g_currentPort = g_ports.empty() ? nullptr : g_ports.back().get();
}

GrafPort& Platform::Carbon::Detail::CurrentPort()
{
    return *g_currentPort;
}

namespace
{
Platform::Carbon::SDrawCall& Record(const char* what)
{
    return Platform::Carbon::Detail::RecordDrawCall(what);
}

// Erasing fills with the port's background colour and pattern.
void RecordErase(const char* what, const Rect* rect)
{
    const RGBColor colour = g_currentPort->backColour;
    const std::string pattern = g_currentPort->backPattern.name;
    Platform::Carbon::SDrawCall& call = Record(what);
    call.rect = *rect;
    call.colour = colour;
    call.pattern = pattern;
}

// Framing draws in the foreground colour with the pen's size, kept in the call's second point.
void RecordFrame(const char* what, const Rect* rect)
{
    const RGBColor colour = g_currentPort->foreColour;
    const Point pen = g_currentPort->penSize;
    Platform::Carbon::SDrawCall& call = Record(what);
    call.rect = *rect;
    call.colour = colour;
    call.to = pen;
}
} // namespace

void GetPort(GrafPtr* port)
{
    *port = g_currentPort;
}

void SetPort(GrafPtr port)
{
    // Null is accepted and leaves no current port, which lets a caller restore what GetPort gave
    // it before any port existed.
    g_currentPort = port;
}

Rect* GetPortBounds(CGrafPtr port, Rect* bounds)
{
    *bounds = port->bounds;
    return bounds;
}

void SetOrigin(int16_t h, int16_t v)
{
    Rect& bounds = g_currentPort->bounds;
    // Shifts by the difference, so the size stays the same: bounds of 0, 0, 100, 200 (top, left,
    // bottom, right) after SetOrigin(10, 20) are 20, 10, 120, 210. The place on the screen is
    // untouched, so local h 10, v 20 now lies where 0, 0 did.
    OffsetRect(&bounds, static_cast<int16_t>(h - bounds.left), static_cast<int16_t>(v - bounds.top));
}

void GetClip(RgnHandle region)
{
    Platform::Carbon::SetRegionRects(region, g_currentPort->clip);
}

void SetClip(RgnHandle region)
{
    g_currentPort->clip = Platform::Carbon::GetRegionRects(region);
}

void ClipRect(const Rect* rect)
{
    g_currentPort->clip.clear();
    // An empty rectangle is kept as a clip with no rectangles at all, which differs from the
    // wide-open clip of a new port.
    if (!EmptyRect(rect))
        g_currentPort->clip.push_back(*rect);
}

void PenMode(int16_t mode)
{
    g_currentPort->penMode = mode;
}

void TextMode(int16_t mode)
{
    g_currentPort->textMode = mode;
}

int16_t GetPortPenMode(CGrafPtr port)
{
    return port->penMode;
}

int16_t GetPortTextMode(CGrafPtr port)
{
    return port->textMode;
}

void LocalToGlobal(Point* point)
{
    const GrafPort& port = *g_currentPort;
    // With bounds.left 10 and screen.h 100, local h 25 becomes 25 - 10 + 100 = 115; GlobalToLocal
    // takes 115 back to 25.
    point->h = static_cast<int16_t>(point->h - port.bounds.left + port.screen.h);
    point->v = static_cast<int16_t>(point->v - port.bounds.top + port.screen.v);
}

void GlobalToLocal(Point* point)
{
    const GrafPort& port = *g_currentPort;
    point->h = static_cast<int16_t>(point->h - port.screen.h + port.bounds.left);
    point->v = static_cast<int16_t>(point->v - port.screen.v + port.bounds.top);
}

void RGBForeColor(const RGBColor* colour)
{
    g_currentPort->foreColour = *colour;
    // Setting a colour is itself recorded, even when the colour does not change, so it shows up
    // among the drawing calls.
    Record("fore colour").colour = *colour;
}

void RGBBackColor(const RGBColor* colour)
{
    g_currentPort->backColour = *colour;
    Record("back colour").colour = *colour;
}

void GetForeColor(RGBColor* colour)
{
    *colour = g_currentPort->foreColour;
}

void GetBackColor(RGBColor* colour)
{
    *colour = g_currentPort->backColour;
}

Pattern* GetQDGlobalsWhite(Pattern* white)
{
    std::memset(white->pat, 0, sizeof white->pat);
    return white;
}

void BackPat(const Pattern* pattern)
{
    // Only the name survives: the eight bytes are not kept, so two different mixed patterns look
    // alike afterwards.
    g_currentPort->backPattern = PixPat{PatternName(*pattern), {}};
}

void BackPixPat(PixPatHandle pattern)
{
    if (pattern != nullptr)
        g_currentPort->backPattern = *pattern;
}

PixPatHandle GetPortBackPixPat(CGrafPtr port, PixPatHandle pattern)
{
    if (pattern != nullptr)
        *pattern = port->backPattern;
    return pattern;
}

PixPatHandle NewPixPat()
{
    auto* pattern = new (std::nothrow) PixPat;
    if (pattern != nullptr)
        ++g_livePixPats;
    return pattern;
}

PixPatHandle GetPixPat(int16_t id)
{
    Handle resource = Get1Resource(Platform::Carbon::kPixPatType, id);
    if (resource == nullptr)
        return nullptr;
    PixPatHandle pattern = NewPixPat();
    if (pattern == nullptr)
        return nullptr;
    pattern->name = "ppat " + std::to_string(id);
    const auto* bytes = reinterpret_cast<const uint8_t*>(*resource);
    // The bytes are copied, so the pattern no longer needs the resource. The resource handle is
    // not released here.
    pattern->data.assign(bytes, bytes + GetHandleSize(resource));
    return pattern;
}

void CopyPixPat(PixPatHandle source, PixPatHandle destination)
{
    if (source != nullptr && destination != nullptr)
        *destination = *source;
}

void DisposePixPat(PixPatHandle pattern)
{
    // Null has to leave before the count is lowered, or the number of live patterns would drift.
    if (pattern == nullptr)
        return;
    --g_livePixPats;
    delete pattern;
}

void EraseRect(const Rect* rect)
{
    RecordErase("erase", rect);
}

void PaintRect(const Rect* rect)
{
    const RGBColor colour = g_currentPort->foreColour;
    Platform::Carbon::SDrawCall& call = Record("paint");
    call.rect = *rect;
    call.colour = colour;
}

void MoveTo(int16_t h, int16_t v)
{
    g_currentPort->pen = Point{v, h};
    MacPolygon* polygon = g_currentPort->openPolygon;
    // Only the first MoveTo adds a point; a later one moves the pen without touching the polygon.
    // Point lists v before h, the reverse of the parameters.
    if (polygon != nullptr && polygon->points.empty())
        polygon->points.push_back(Point{v, h});
}

void LineTo(int16_t h, int16_t v)
{
    if (MacPolygon* polygon = g_currentPort->openPolygon)
    {
        // Without an earlier MoveTo the polygon starts at the pen. From a pen at 0, 0, LineTo(10,
        // 0) and LineTo(10, 10) give three points and no recorded call.
        if (polygon->points.empty())
            polygon->points.push_back(g_currentPort->pen);
        polygon->points.push_back(Point{v, h});
        g_currentPort->pen = Point{v, h};
        return;
    }
    const Point from = g_currentPort->pen;
    const RGBColor colour = g_currentPort->foreColour;
    g_currentPort->pen = Point{v, h};
    Platform::Carbon::SDrawCall& call = Record("line");
    call.from = from;
    call.to = Point{v, h};
    call.colour = colour;
}

PolyHandle OpenPoly()
{
    auto* polygon = new (std::nothrow) MacPolygon;
    // The port only borrows the polygon. If allocation failed this is null, and LineTo goes on
    // recording ordinary lines.
    g_currentPort->openPolygon = polygon;
    return polygon;
}

void ClosePoly()
{
    g_currentPort->openPolygon = nullptr;
}

void KillPoly(PolyHandle polygon)
{
    // Every port that still has this polygon open must let go of it before it is freed, otherwise
    // the next MoveTo or LineTo there would write to freed memory.
    for (GrafPort* port : Platform::Carbon::Detail::AllPorts())
    {
        if (port->openPolygon == polygon)
            port->openPolygon = nullptr;
    }
    delete polygon;
}

void PaintPoly(PolyHandle polygon)
{
    if (polygon == nullptr || polygon->points.empty())
        return;
    // Starts from the first point rather than from zero, so polygons lying wholly at negative or
    // large coordinates get true bounds. Points (v, h) of (2,3), (2,10), (8,10) give top 2, left
    // 3, bottom 8, right 10.
    Rect bounds{polygon->points[0].v, polygon->points[0].h, polygon->points[0].v, polygon->points[0].h};
    for (const Point& point : polygon->points)
    {
        bounds.top = std::min(bounds.top, point.v);
        bounds.left = std::min(bounds.left, point.h);
        bounds.bottom = std::max(bounds.bottom, point.v);
        bounds.right = std::max(bounds.right, point.h);
    }
    const RGBColor colour = g_currentPort->foreColour;
    Platform::Carbon::SDrawCall& call = Record("paint poly");
    call.rect = bounds;
    call.colour = colour;
    call.points = polygon->points;
}

void FrameRect(const Rect* rect)
{
    RecordFrame("frame", rect);
}

void FrameOval(const Rect* rect)
{
    RecordFrame("frame oval", rect);
}

void EraseOval(const Rect* rect)
{
    RecordErase("erase oval", rect);
}

void ScrollRect(const Rect* rect, int16_t dh, int16_t dv, RgnHandle exposed)
{
    Rect moved = *rect;
    OffsetRect(&moved, dh, dv);
    Rect kept;
    // What stays covered is the overlap of the moved rectangle with the old one. For 0, 0, 100,
    // 100 moved down by 10, kept is 10, 0, 100, 100, so the exposed region is the strip 0, 0, 10,
    // 100.
    SectRect(&moved, rect, &kept);
    if (exposed != nullptr)
    {
        RgnHandle whole = NewRgn();
        RgnHandle still = NewRgn();
        // If either region could not be made, `exposed` keeps its former contents; the scroll is
        // recorded all the same.
        if (whole != nullptr && still != nullptr)
        {
            RectRgn(whole, rect);
            RectRgn(still, &kept);
            DiffRgn(whole, still, exposed);
        }
        DisposeRgn(whole);
        DisposeRgn(still);
    }
    Platform::Carbon::SDrawCall& call = Record("scroll");
    call.rect = *rect;
    call.to = Point{dv, dh};
    call.colour = g_currentPort->backColour;
    call.pattern = g_currentPort->backPattern.name;
}

void PenSize(int16_t width, int16_t height)
{
    g_currentPort->penSize = Point{height, width};
}

void PenNormal()
{
    g_currentPort->penSize = Point{1, 1};
    g_currentPort->penMode = patCopy;
}

void PtToAngle(const Rect* rect, Point point, int16_t* angle)
{
    const double halfWidth = (rect->right - rect->left) / 2.0;
    const double halfHeight = (rect->bottom - rect->top) / 2.0;
    // Dividing by the half size makes every rectangle a square from -1 to 1. A width or height
    // that is not positive gives an offset of 0 instead of a division by zero.
    const double dx = halfWidth > 0 ? (point.h - (rect->left + halfWidth)) / halfWidth : 0.0;
    const double dy = halfHeight > 0 ? (point.v - (rect->top + halfHeight)) / halfHeight : 0.0;
    // The centre itself counts as straight up.
    const double degrees = dx == 0.0 && dy == 0.0 ? 0.0 : std::atan2(dx, -dy) * 180.0 / 3.14159265358979323846;
    long whole = std::lround(degrees);
    // Brings the left half, which comes out negative, into 0 to 359: the middle of the left edge
    // is -90 and becomes 270.
    whole = ((whole % 360) + 360) % 360;
    *angle = static_cast<int16_t>(whole);
}

namespace
{
void RecordResourceDrawing(const char* what, Handle data, const Rect* frame)
{
    std::string bytes;
    // The length comes from the handle, so zero bytes inside the data are kept. No data gives an
    // empty `pattern`, and the call is still recorded.
    if (data != nullptr && *data != nullptr)
        bytes.assign(*data, static_cast<size_t>(GetHandleSize(data)));
    Platform::Carbon::SDrawCall& call = Record(what);
    call.rect = *frame;
    call.pattern = bytes;
}
} // namespace

void DrawPicture(PicHandle picture, const Rect* frame)
{
    RecordResourceDrawing("picture", picture, frame);
}

OSErr PlotIcon(const Rect* frame, Handle icon)
{
    // Unlike DrawPicture, a null handle is refused and leaves no record.
    if (icon == nullptr)
        return nilHandleErr;
    RecordResourceDrawing("icon", icon, frame);
    return noErr;
}

WindowRef GetWindowFromPort(CGrafPtr port)
{
    return port != nullptr ? port->window : nullptr;
}

void InvalWindowRect(WindowRef window, const Rect* rect)
{
    // Rectangles are appended as they come, neither merged nor clipped; a null window is ignored.
    if (window != nullptr)
        window->invalidated.push_back(*rect);
}

namespace Platform::Carbon
{
GrafPtr NewTestPort(const Rect& bounds, Point screen)
{
    GrafPort* port = Detail::NewPort(bounds, screen);
    // The port must exist first, as listing ties the two together. The new window's first
    // reference is the one DisposeTestPort gives up through DisposeWindow.
    Detail::ListWindow(new OpaqueWindowPtr(), port);
    return port;
}

GrafPtr NewOffscreenTestPort(const Rect& bounds)
{
    return Detail::NewPort(bounds, Point{0, 0});
}

void DisposeTestPort(GrafPtr port)
{
    if (port == nullptr)
        return;
    // A port with a window goes through the window's disposal, so both leave together; an
    // offscreen port has none and is freed directly.
    if (port->window != nullptr)
        DisposeWindow(port->window);
    else
        Detail::DisposePort(port);
}

const std::vector<SDrawCall>& GetDrawCalls(GrafPtr port)
{
    // This is the port's own list, so it changes with further drawing and must be copied by
    // whoever needs it after the port is gone.
    return port->calls;
}

void ClearDrawCalls(GrafPtr port)
{
    port->calls.clear();
}

std::vector<Rect> GetInvalidatedRects(WindowRef window)
{
    return window->invalidated;
}

void ClearInvalidatedRects(WindowRef window)
{
    window->invalidated.clear();
}

std::string DescribePixPat(PixPatHandle pattern)
{
    return pattern != nullptr ? pattern->name : std::string();
}

std::string DescribePortBackPattern(GrafPtr port)
{
    return port->backPattern.name;
}

int CountLivePixPats()
{
    return g_livePixPats;
}
} // namespace Platform::Carbon
