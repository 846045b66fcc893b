#pragma once

// Regions: true sets of pixels, made of integer rectangles. Counted like contexts. Coordinates are
// kept within +/- 2^30, far beyond any drawing, so that edges never overflow.
namespace Platform::Graphics
{
struct Region;

// The rectangle's pixels; a width or height of 0 or less gives an empty region.
[[nodiscard]] Region* CreateRegionWithRect(int x, int y, int width, int height);
// An independent copy; null for null.
[[nodiscard]] Region* CopyRegion(const Region* region);

Region* RetainRegion(Region* region);
void ReleaseRegion(Region* region);

// True for null.
[[nodiscard]] bool IsRegionEmpty(const Region* region);
// The bounding box; all zero for an empty region or null.
void GetRegionBounds(const Region* region, int& x, int& y, int& width, int& height);
void OffsetRegion(Region* region, int dx, int dy);
// result = a ∩ b and result = a ∪ b; result may be a or b.
void IntersectRegions(const Region* a, const Region* b, Region* result);
void UnionRegions(const Region* a, const Region* b, Region* result);
} // namespace Platform::Graphics
