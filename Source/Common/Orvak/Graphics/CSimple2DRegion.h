#pragma once

#include "Orvak/Graphics/ISimple2DRegion.h"

namespace Platform::Graphics
{
struct Region;
} // namespace Platform::Graphics

namespace Orvak::Graphics
{
// A region on the platform's region shape.
class CSimple2DRegion : public ISimple2DRegion
{
public:
    // Exactly the rectangle's pixels (none for a rectangle without area).
    explicit CSimple2DRegion(const Core::C2DRectangle& rectangle);
    CSimple2DRegion(const CSimple2DRegion&) = delete;
    CSimple2DRegion& operator=(const CSimple2DRegion&) = delete;
    ~CSimple2DRegion() override;

    [[nodiscard]] Core::C2DRectangle GetBounds() const override;
    [[nodiscard]] bool IsEmpty() const override;
    [[nodiscard]] ISimple2DRegion* Clone() const override;
    void Intersect(const Core::C2DRectangle& rectangle) override;
    void Offset(const Core::C2DPoint& delta) override;
    [[nodiscard]] Core::C2DRectangle GetIntersectionBounds(const Core::C2DRectangle& rectangle) const override;

    void Union(const Core::C2DRectangle& rectangle);

private:
    // Holds the shape, releasing it when destroyed if `owned`.
    CSimple2DRegion(Platform::Graphics::Region* shape, bool owned);

    Platform::Graphics::Region* m_shape;
    bool m_owned;
};
} // namespace Orvak::Graphics
