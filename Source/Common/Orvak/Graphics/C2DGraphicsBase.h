#pragma once

#include "Orvak/Core/CEventProvider.h"
#include "Orvak/Core/TArgEventProvider.h"
#include "Orvak/Graphics/I2DGraphics.h"

namespace Orvak::Graphics
{
// The common base of drawers: the size and the two events. Drawing, hit testing and transparency
// are the derived drawer's.
class C2DGraphicsBase : public virtual I2DGraphics
{
public:
    C2DGraphicsBase();
    C2DGraphicsBase(const C2DGraphicsBase&) = delete;
    C2DGraphicsBase& operator=(const C2DGraphicsBase&) = delete;
    // Frees the listener entries, never the listeners.
    ~C2DGraphicsBase() override;

    // A request that differs from the stored size is stored with negative extents as 0 and
    // announces a size change (not a redraw). The comparison is made before that clamping, so
    // (-3, 5) is a change even over a stored (0, 5).
    void SetSize(const Core::C2DSize& size) override;
    [[nodiscard]] Core::C2DSize GetSize() const override;
    Core::IEventProvider& GetSizeChangedEventProvider() override;
    Core::TIArgEventProvider<const Core::C2DRectangle&>& GetRedrawEventProvider() override;

protected:
    // Asks for the area to be drawn again.
    void NotifyRedraw(const Core::C2DRectangle& area) const;
    // Asks for the whole drawing, (0, 0) to the size, to be drawn again.
    void NotifyRedraw() const;
    // The part a Draw call covers: the clip region's bounds, or the whole drawing without one.
    [[nodiscard]] Core::C2DRectangle GetDrawArea(const ISimple2DRegion* clip) const;

private:
    Core::C2DSize m_size;
    Core::CEventProvider m_sizeChangedEvent;
    Core::TArgEventProvider<const Core::C2DRectangle&> m_redrawEvent;
};
} // namespace Orvak::Graphics
