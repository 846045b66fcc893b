#pragma once

#include "Orvak/Core/C2DRectangle.h"
#include "Orvak/Graphics/I2DDrawer.h"
#include "Orvak/Graphics/I2DSize.h"

namespace Orvak::Graphics
{
// A drawer with a size: what every light widget draws.
class I2DGraphics : public virtual I2DDrawer, public virtual I2DSize
{
public:
    ~I2DGraphics() override = default;
    // Fired with the area to redraw, in the drawer's coordinates, whenever the drawing changes.
    virtual Core::TIArgEventProvider<const Core::C2DRectangle&>& GetRedrawEventProvider() = 0;
    // True when pixels below may show through, so that whatever lies below is drawn first.
    [[nodiscard]] virtual bool IsTransparent() const = 0;
    // True only when drawing with a clip whose bounds are `area` (in the drawer's coordinates) sets
    // every pixel of it to an opaque colour, whatever lay there before: what is drawn below it there
    // cannot show. False whenever that is not certain.
    [[nodiscard]] virtual bool IsOpaqueOver(const Core::C2DRectangle& area) const
    {
        (void)area;
        return false;
    }
};
} // namespace Orvak::Graphics
