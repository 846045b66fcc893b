#pragma once

#include "Orvak/Graphics/C2DGraphicsBase.h"
#include "Orvak/Graphics/CImageCatalog.h"

namespace Orvak::Graphics
{
// Shows one frame of a film strip, a picture holding a column (or a row) of equal frames: knobs and
// meters. Each slot of the catalog is one strip; the index chooses the strip, the frame the frame.
class CMultiFilmStripDrawer : public C2DGraphicsBase
{
public:
    CMultiFilmStripDrawer();

    void Draw(IDrawSurface& surface, const ISimple2DRegion* clip) override;
    [[nodiscard]] bool HitTest(const Core::C2DPoint& point) const override;
    [[nodiscard]] bool IsTransparent() const override;

    // For the owner to fill; starts without slots.
    [[nodiscard]] CDynamicImageCatalog& GetCatalog() { return m_catalog; }
    // How many frames every strip holds; a count below 1 counts as 1. No redraw is asked for.
    void SetFrameCount(int count);
    [[nodiscard]] int GetFrameCount() const { return m_frameCount; }
    // Non-zero: frames stacked top to bottom (the default); 0: side by side. No redraw is asked for.
    void SetVertical(int vertical) { m_vertical = vertical; }
    // A different strip asks for a redraw, unless it shows the same native picture.
    void SetImageIndex(int index);
    // A different frame asks for a redraw. A frame beyond the count shows nothing.
    void SetFrame(int frame);
    [[nodiscard]] int GetFrame() const { return m_frame; }
    // The size of one frame of the largest strip.
    void AdjustSizeToFrames();

private:
    // Where the current frame starts in the current strip.
    [[nodiscard]] Core::C2DPoint GetFrameOffset() const;

    CDynamicImageCatalog m_catalog{0};
    int m_frameCount = 1;
    int m_vertical = 1;
    int m_index = 0;
    int m_frame = 0;
};
} // namespace Orvak::Graphics
