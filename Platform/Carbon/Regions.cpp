/*
 * Represents sets of points as lists of separate rectangles and combines them by cutting
 * rectangles apart. Union, difference and the desktop all rest on Subtract, which passes every
 * piece through AppendOutside for each hole. The operations build their result in a local list and
 * swap it in last, which is what lets a destination also be a source. The counters for live
 * regions and forced failures are plain globals without a lock.
 */
#include "Platform/Carbon/Regions.h"
#include "Platform/Carbon/Rectangles.h"
#include "Platform/Carbon/Screens.h"

#include <algorithm>
#include <new>

struct QDRegion
{
    std::vector<Rect> rects; // never overlapping, none empty
};

namespace
{
int g_regionFailures = 0;
int g_liveRegions = 0;

// The parts of `piece` outside `hole`: at most four rectangles, above, below, left and right of it.
void AppendOutside(const Rect& piece, const Rect& hole, std::vector<Rect>& out)
{
    Rect common;
    if (!SectRect(&piece, &hole, &common))
    {
        out.push_back(piece);
        return;
    }
    // The strips above and below take the full width and the side strips only the rows of the
    // common part, so they cannot overlap. A hole from 4 to 6 both ways in a piece from 0 to 10
    // leaves rows 0 to 4 and 6 to 10 whole, and two side strips in rows 4 to 6.
    if (piece.top < common.top)
        out.push_back(Rect{piece.top, piece.left, common.top, piece.right});
    if (common.bottom < piece.bottom)
        out.push_back(Rect{common.bottom, piece.left, piece.bottom, piece.right});
    if (piece.left < common.left)
        out.push_back(Rect{common.top, piece.left, common.bottom, common.left});
    if (common.right < piece.right)
        out.push_back(Rect{common.top, common.right, common.bottom, piece.right});
}

std::vector<Rect> Subtract(const std::vector<Rect>& from, const std::vector<Rect>& holes)
{
    // Each hole cuts what the earlier holes left, so a piece may be split again and again.
    std::vector<Rect> rest = from;
    for (const Rect& hole : holes)
    {
        std::vector<Rect> next;
        for (const Rect& piece : rest)
            AppendOutside(piece, hole, next);
        rest.swap(next);
    }
    return rest;
}
} // namespace

RgnHandle NewRgn()
{
    if (g_regionFailures > 0)
    {
        // A forced failure uses up one count and leaves the number of live regions alone.
        --g_regionFailures;
        return nullptr;
    }
    auto* region = new (std::nothrow) QDRegion;
    if (region != nullptr)
        ++g_liveRegions;
    return region;
}

void DisposeRgn(RgnHandle region)
{
    if (region == nullptr)
        return;
    --g_liveRegions;
    delete region;
}

void RectRgn(RgnHandle region, const Rect* rect)
{
    region->rects.clear();
    if (!EmptyRect(rect))
        region->rects.push_back(*rect);
}

void SetEmptyRgn(RgnHandle region)
{
    region->rects.clear();
}

void CopyRgn(RgnHandle source, RgnHandle destination)
{
    if (source != destination)
        destination->rects = source->rects;
}

void SectRgn(RgnHandle a, RgnHandle b, RgnHandle result)
{
    // Neither source overlaps itself, so the parts found here cannot overlap each other.
    std::vector<Rect> common;
    for (const Rect& x : a->rects)
    {
        for (const Rect& y : b->rects)
        {
            Rect part;
            if (SectRect(&x, &y, &part))
                common.push_back(part);
        }
    }
    result->rects.swap(common);
}

void UnionRgn(RgnHandle a, RgnHandle b, RgnHandle result)
{
    std::vector<Rect> all = a->rects;
    // Only what a does not already cover is added, which keeps the rectangles separate: with a
    // from 0 to 10 and b from 5 to 15, just 10 to 15 is added.
    const std::vector<Rect> added = Subtract(b->rects, a->rects);
    all.insert(all.end(), added.begin(), added.end());
    result->rects.swap(all);
}

void DiffRgn(RgnHandle a, RgnHandle b, RgnHandle result)
{
    std::vector<Rect> rest = Subtract(a->rects, b->rects);
    result->rects.swap(rest);
}

void OffsetRgn(RgnHandle region, int16_t dh, int16_t dv)
{
    for (Rect& rect : region->rects)
        OffsetRect(&rect, dh, dv);
}

Boolean EmptyRgn(RgnHandle region)
{
    return region->rects.empty();
}

Rect* GetRegionBounds(RgnHandle region, Rect* bounds)
{
    if (region->rects.empty())
    {
        *bounds = Rect{};
        return bounds;
    }
    // Starts from a real rectangle, as an all-zero one would stretch the box to the origin.
    Rect box = region->rects.front();
    for (const Rect& rect : region->rects)
        UnionRect(&box, &rect, &box);
    *bounds = box;
    return bounds;
}

namespace Platform::Carbon
{
void FailNextNewRgns(int count)
{
    g_regionFailures = count;
}

int CountLiveRegions()
{
    return g_liveRegions;
}

void SetRegionRects(RgnHandle region, const std::vector<Rect>& rects)
{
    region->rects.clear();
    // Empty rectangles are dropped, but overlaps are not looked for.
    for (const Rect& rect : rects)
        if (!EmptyRect(&rect))
            region->rects.push_back(rect);
}

std::vector<Rect> GetRegionRects(RgnHandle region)
{
    std::vector<Rect> rects = region->rects;
    std::sort(rects.begin(), rects.end(), [](const Rect& a, const Rect& b) {
        return a.top != b.top ? a.top < b.top : a.left < b.left;
    });
    return rects;
}
} // namespace Platform::Carbon

RgnHandle GetGrayRgn()
{
    // Not counted among the live regions: nobody disposes of it.
    static QDRegion desktop;
    // Rebuilt on each call to follow the screens; the handle stays the same, so one obtained
    // earlier changes too.
    desktop.rects.clear();
    for (const Rect& screen : Platform::Carbon::GetScreens())
    {
        // Where screens overlap, the shared part is added only once.
        const std::vector<Rect> added = Subtract({screen}, desktop.rects);
        desktop.rects.insert(desktop.rects.end(), added.begin(), added.end());
    }
    return &desktop;
}
