/*
 * Wraps a platform region and combines it with rectangles by turning each into a temporary region,
 * which is released afterwards. Intersect, Union and Offset change the held region in place, while
 * GetIntersectionBounds only reads it. A null shape counts as empty, and the changing methods
 * leave it null.
 */
#include "Orvak/Graphics/CSimple2DRegion.h"
#include "Platform/Graphics/Region.h"

namespace Orvak::Graphics
{
namespace
{
// Creates a new region that the caller must release or hand to an owner.
Platform::Graphics::Region* ShapeOf(const Core::C2DRectangle& r)
{
    return Platform::Graphics::CreateRegionWithRect(r.x, r.y, r.width, r.height);
}

Core::C2DRectangle BoundsOf(const Platform::Graphics::Region* shape)
{
    // The platform's bounds are whole pixels, so the rounding of extents (w + 0.5, truncated) keeps
    // them as they are.
    Core::C2DRectangle bounds;
    Platform::Graphics::GetRegionBounds(shape, bounds.x, bounds.y, bounds.width, bounds.height);
    return bounds;
}
} // namespace

CSimple2DRegion::CSimple2DRegion(const Core::C2DRectangle& rectangle) : m_shape(ShapeOf(rectangle)), m_owned(true) {}

CSimple2DRegion::CSimple2DRegion(Platform::Graphics::Region* shape, bool owned) : m_shape(shape), m_owned(owned) {}

CSimple2DRegion::~CSimple2DRegion()
{
    // A shape that is not owned is left for its holder to release.
    if (m_owned && m_shape != nullptr)
        Platform::Graphics::ReleaseRegion(m_shape);
}

Core::C2DRectangle CSimple2DRegion::GetBounds() const
{
    return m_shape != nullptr ? BoundsOf(m_shape) : Core::C2DRectangle();
}

bool CSimple2DRegion::IsEmpty() const
{
    return m_shape == nullptr || Platform::Graphics::IsRegionEmpty(m_shape);
}

ISimple2DRegion* CSimple2DRegion::Clone() const
{
    // A null shape clones to a real, empty region, so the clone can take a later Union even though
    // this object cannot.
    if (m_shape == nullptr)
        return new CSimple2DRegion(Core::C2DRectangle(0, 0, 0, 0));
    return new CSimple2DRegion(Platform::Graphics::CopyRegion(m_shape), true);
}

void CSimple2DRegion::Intersect(const Core::C2DRectangle& rectangle)
{
    if (m_shape == nullptr)
        return;
    Platform::Graphics::Region* other = ShapeOf(rectangle);
    // The last argument receives the result, so the held shape is both an input and the output.
    Platform::Graphics::IntersectRegions(m_shape, other, m_shape);
    Platform::Graphics::ReleaseRegion(other);
}

void CSimple2DRegion::Union(const Core::C2DRectangle& rectangle)
{
    if (m_shape == nullptr)
        return;
    Platform::Graphics::Region* other = ShapeOf(rectangle);
    Platform::Graphics::UnionRegions(m_shape, other, m_shape);
    Platform::Graphics::ReleaseRegion(other);
}

void CSimple2DRegion::Offset(const Core::C2DPoint& delta)
{
    if (m_shape != nullptr)
        Platform::Graphics::OffsetRegion(m_shape, delta.x, delta.y);
}

Core::C2DRectangle CSimple2DRegion::GetIntersectionBounds(const Core::C2DRectangle& rectangle) const
{
    if (m_shape == nullptr)
        return {};
    Platform::Graphics::Region* part = ShapeOf(rectangle);
    // The result goes into the temporary so that the held shape stays as it is: a 10 by 10 region
    // at (0, 0) with the rectangle (5, 5, 10, 10) gives bounds (5, 5, 5, 5).
    Platform::Graphics::IntersectRegions(m_shape, part, part);
    const Core::C2DRectangle bounds = BoundsOf(part);
    Platform::Graphics::ReleaseRegion(part);
    return bounds;
}
} // namespace Orvak::Graphics
