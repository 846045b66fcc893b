#pragma once

#include "Platform/Carbon/MacTypes.h"

#include <vector>

// Regions: sets of points made of rectangles that never overlap. A region handle belongs to whoever
// made it with NewRgn and is disposed of with DisposeRgn; every other call writes into a destination
// the caller made, which may be one of the sources.

struct QDRegion;
typedef QDRegion* RgnHandle;

// A new empty region; null when memory runs out (or a test made it fail).
[[nodiscard]] RgnHandle NewRgn();
void DisposeRgn(RgnHandle region);
// The rectangle's points; an empty rectangle gives an empty region.
void RectRgn(RgnHandle region, const Rect* rect);
void SetEmptyRgn(RgnHandle region);
void CopyRgn(RgnHandle source, RgnHandle destination);
void SectRgn(RgnHandle a, RgnHandle b, RgnHandle result);
void UnionRgn(RgnHandle a, RgnHandle b, RgnHandle result);
// The points of a that are not in b.
void DiffRgn(RgnHandle a, RgnHandle b, RgnHandle result);
void OffsetRgn(RgnHandle region, int16_t dh, int16_t dv);
[[nodiscard]] Boolean EmptyRgn(RgnHandle region);
// The bounding box; all zero for an empty region.
Rect* GetRegionBounds(RgnHandle region, Rect* bounds);
// The desktop: all screens together (Screens.h). The system owns it; never dispose of it.
[[nodiscard]] RgnHandle GetGrayRgn();

namespace Platform::Carbon
{
// Makes the next `count` calls of NewRgn fail.
void FailNextNewRgns(int count);
// The regions made and not yet disposed of.
[[nodiscard]] int CountLiveRegions();
// Makes the region hold these rectangles, which must not overlap.
void SetRegionRects(RgnHandle region, const std::vector<Rect>& rects);
// The region's rectangles, sorted top to bottom, then left to right.
[[nodiscard]] std::vector<Rect> GetRegionRects(RgnHandle region);
} // namespace Platform::Carbon
