/*
 * Keeps a cairo region behind a reference count, so that several holders can share one set of
 * pixels. New regions come from a rectangle cut to the coordinate limit or from a copy of another
 * region, and both start with one reference. Offsetting and combining change a region in place, so
 * everyone who retained it sees the new shape; a holder that needs its own takes a copy first. The
 * count is atomic but the shape has no lock, so threads sharing a region must order their changes
 * themselves.
 */
#include "Platform/Graphics/Region.h"
#include "Platform/Graphics/CairoHandles.h"

#include <algorithm>
#include <atomic>
#include <cstdint>

namespace Platform::Graphics
{
struct Region
{
    // Starts at one: the creator's own reference, given back through ReleaseRegion.
    std::atomic<int> references{1};
    Detail::CairoRegion shape;
};

namespace
{
// Every coordinate and edge stays inside this, so that sums inside the region code never overflow.
constexpr int64_t kCoordinateLimit = int64_t{1} << 30;

int64_t Limit(int64_t value)
{
    return std::clamp(value, -kCoordinateLimit, kCoordinateLimit);
}

cairo_rectangle_int_t LimitedRectangle(int x, int y, int width, int height)
{
    if (width <= 0 || height <= 0)
        return {0, 0, 0, 0};
    const int64_t left = Limit(x);
    const int64_t top = Limit(y);
    // Widened before adding, as x + width may not fit an int. Cutting the edges rather than the
    // size keeps the part inside the limit: x = 2^30 - 10 with width 50 ends at 2^30 and leaves
    // width 10.
    const int64_t right = Limit(int64_t{x} + width);
    const int64_t bottom = Limit(int64_t{y} + height);
    return {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
            static_cast<int>(bottom - top)};
}

Region* Adopt(cairo_region_t* shape)
{
    auto* region = new Region;
    region->shape.Reset(shape);
    return region;
}

// Applies `operation` to a copy of a and b, then makes result hold it, so result may be a or b.
template <class Operation>
void Combine(const Region* a, const Region* b, Region* result, Operation operation)
{
    // With any of the three null, result keeps the shape it had.
    if (a == nullptr || b == nullptr || result == nullptr)
        return;
    Detail::CairoRegion combined(cairo_region_copy(a->shape.Get()));
    operation(combined.Get(), b->shape.Get());
    result->shape = std::move(combined);
}
} // namespace

Region* CreateRegionWithRect(int x, int y, int width, int height)
{
    const cairo_rectangle_int_t rectangle = LimitedRectangle(x, y, width, height);
    return Adopt(cairo_region_create_rectangle(&rectangle));
}

Region* CopyRegion(const Region* region)
{
    return region != nullptr ? Adopt(cairo_region_copy(region->shape.Get())) : nullptr;
}

Region* RetainRegion(Region* region)
{
    if (region != nullptr)
        region->references.fetch_add(1, std::memory_order_relaxed);
    return region;
}

void ReleaseRegion(Region* region)
{
    // fetch_sub returns the count before the decrement, so 1 means this was the last reference.
    // Acquire-release ordering makes the other holders' earlier writes visible to the thread that
    // deletes.
    if (region != nullptr && region->references.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete region;
}

bool IsRegionEmpty(const Region* region)
{
    return region == nullptr || cairo_region_is_empty(region->shape.Get());
}

void GetRegionBounds(const Region* region, int& x, int& y, int& width, int& height)
{
    cairo_rectangle_int_t bounds{0, 0, 0, 0};
    if (!IsRegionEmpty(region))
        cairo_region_get_extents(region->shape.Get(), &bounds);
    x = bounds.x;
    y = bounds.y;
    width = bounds.width;
    height = bounds.height;
}

void OffsetRegion(Region* region, int dx, int dy)
{
    if (IsRegionEmpty(region))
        return;
    // Moved as far as the limit allows: the bounds' edges stay inside it.
    cairo_rectangle_int_t bounds;
    cairo_region_get_extents(region->shape.Get(), &bounds);
    const int64_t left = bounds.x;
    const int64_t top = bounds.y;
    const int64_t right = left + bounds.width;
    const int64_t bottom = top + bounds.height;
    // The whole region moves by one shortened step, so its shape is kept: with right at 2^30 - 40,
    // a dx of 100 becomes 40.
    const int64_t moveX = std::clamp<int64_t>(dx, -kCoordinateLimit - left, kCoordinateLimit - right);
    const int64_t moveY = std::clamp<int64_t>(dy, -kCoordinateLimit - top, kCoordinateLimit - bottom);
    cairo_region_translate(region->shape.Get(), static_cast<int>(moveX), static_cast<int>(moveY));
}

void IntersectRegions(const Region* a, const Region* b, Region* result)
{
    Combine(a, b, result, [](cairo_region_t* target, const cairo_region_t* other) {
        cairo_region_intersect(target, other);
    });
}

void UnionRegions(const Region* a, const Region* b, Region* result)
{
    Combine(a, b, result, [](cairo_region_t* target, const cairo_region_t* other) {
        cairo_region_union(target, other);
    });
}
} // namespace Platform::Graphics
