#pragma once

#include "Orvak/Graphics/C2DGraphicsBase.h"
#include "Orvak/Graphics/CImageCatalog.h"

namespace Orvak::Graphics
{
// Shows one picture out of several, chosen by index: the states of buttons and switches.
class CMultiImageDrawer : public C2DGraphicsBase
{
public:
    CMultiImageDrawer();

    void Draw(IDrawSurface& surface, const ISimple2DRegion* clip) override;
    [[nodiscard]] bool HitTest(const Core::C2DPoint& point) const override;
    [[nodiscard]] bool IsTransparent() const override;

    // For the owner to fill; starts without slots.
    [[nodiscard]] CDynamicImageCatalog& GetCatalog() { return m_catalog; }
    // A different index asks for the whole drawing to be redrawn.
    void SetImageIndex(int index);
    [[nodiscard]] int GetImageIndex() const { return m_index; }
    // The largest width and the largest height over all pictures, each on its own.
    [[nodiscard]] Core::C2DSize GetMaxImageSize() const;
    void AdjustSizeToImages();

private:
    CDynamicImageCatalog m_catalog{0};
    int m_index = 0;
};
} // namespace Orvak::Graphics
