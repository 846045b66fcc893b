/*
 * Draws a bar as four bands along its axis: two end caps, and the filled and the empty stretch
 * between them. GetBands works them out afresh from value, margins, size and direction, and both
 * Draw and HitTest start from its result. CatalogOf then picks the images for a band, and
 * RectangleOf stretches it across the bar. The setters go through Store, which asks for a redraw
 * only when the field changes.
 */
#include "Orvak/DataModel/GUIWidgets/CMultiBitmapLinearDrawer.h"

#include <algorithm>
#include <cmath>

namespace Orvak::DataModel::GUIWidgets
{
CMultiBitmapLinearDrawer::CMultiBitmapLinearDrawer() = default;

template <class T>
void CMultiBitmapLinearDrawer::Store(T& field, T value)
{
    // NaN never equals itself, so storing it again redraws each time.
    if (field == value)
        return;
    field = value;
    NotifyRedraw();
}

void CMultiBitmapLinearDrawer::SetValue(float value) { Store(m_value, value); }
void CMultiBitmapLinearDrawer::SetImageIndex(int index) { Store(m_index, index); }
void CMultiBitmapLinearDrawer::SetReversed(bool reversed) { Store(m_reversed, reversed); }
void CMultiBitmapLinearDrawer::SetHorizontal(bool horizontal) { Store(m_horizontal, horizontal); }
void CMultiBitmapLinearDrawer::SetMarginBefore(int margin) { Store(m_marginBefore, margin); }
void CMultiBitmapLinearDrawer::SetMarginAfter(int margin) { Store(m_marginAfter, margin); }

int CMultiBitmapLinearDrawer::GetInnerLength() const
{
    const Core::C2DSize size = GetSize();
    const int64_t length = m_horizontal ? size.width : size.height;
    // The limits keep the subtraction of the filled part in GetBands within an int.
    return static_cast<int>(std::clamp<int64_t>(length - m_marginBefore - m_marginAfter, -(int64_t{1} << 30),
                                                int64_t{1} << 30));
}

std::array<CMultiBitmapLinearDrawer::SBand, CMultiBitmapLinearDrawer::kBandCount>
CMultiBitmapLinearDrawer::GetBands() const
{
    const Core::C2DSize size = GetSize();
    const int length = m_horizontal ? size.width : size.height;
    const int inner = GetInnerLength();
    // Kept within the inner length, so that a value past the ends cannot overflow the cast.
    double covered = static_cast<double>(inner) * static_cast<double>(m_value) + 0.5;
    // Written as a negation so that a NaN, for which every comparison is false, also ends at the
    // lower bound.
    if (!(covered >= std::min(0, inner)))
        covered = std::min(0, inner);
    // The extra half is lost in the cast: with inner length 80, value 2 gives 160.5, cut to 80.5
    // and then 80.
    covered = std::min(covered, static_cast<double>(std::max(0, inner)) + 0.5);
    // Inner length 80 and value 0.25 give 20 filled and 60 empty pixels.
    const int filled = static_cast<int>(covered);
    const int empty = inner - filled;
    // The caps compare exactly, apart from the rounding of the fill: with inner length 80, value
    // 0.999 fills all 80 pixels but leaves the end cap unselected, while 0.001 selects the start
    // cap with nothing filled.
    const bool endSelected = m_value == 1.0F;
    const bool startSelected = m_value != 0.0F;
    std::array<SBand, kBandCount> bands{};
    // Rows count from the top, so the vertical order is turned round. For length 100, margins of
    // 10 and 20 filled pixels, the filled band is 10 to 30 when horizontal and 70 to 90 when
    // vertical.
    if (m_horizontal)
        bands = {SBand{0, m_marginBefore, startSelected}, SBand{m_marginBefore, filled, true},
                 SBand{m_marginBefore + filled, empty, false},
                 SBand{length - m_marginAfter, m_marginAfter, endSelected}};
    else
        bands = {SBand{0, m_marginAfter, endSelected}, SBand{m_marginAfter, empty, false},
                 SBand{m_marginAfter + empty, filled, true},
                 SBand{length - m_marginBefore, m_marginBefore, startSelected}};
    // Margins longer than the bar give bands of negative length or outside the bar: they draw
    // nothing, and none reaches past the bar.
    for (SBand& band : bands)
    {
        // A bar of length 10 with an after margin of 15 has its horizontal end cap at -5, length
        // 15; the cut leaves 0 to 10.
        const int64_t from = std::clamp<int64_t>(band.start, 0, length);
        const int64_t to = std::clamp<int64_t>(int64_t{band.start} + std::max(0, band.length), 0, length);
        band.start = static_cast<int>(from);
        band.length = static_cast<int>(to - from);
    }
    return bands;
}

const Graphics::CImageCatalog& CMultiBitmapLinearDrawer::CatalogOf(const SBand& band) const
{
    // Reversing flips the choice: a selected band then takes the background image.
    return band.selected != m_reversed ? m_selected : m_background;
}

Core::C2DRectangle CMultiBitmapLinearDrawer::RectangleOf(const SBand& band) const
{
    const Core::C2DSize size = GetSize();
    return m_horizontal ? Core::C2DRectangle(band.start, 0, band.length, size.height)
                        : Core::C2DRectangle(0, band.start, size.width, band.length);
}

void CMultiBitmapLinearDrawer::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion*)
{
    for (const SBand& band : GetBands())
    {
        const Core::C2DRectangle area = RectangleOf(band);
        // Source area and target corner coincide, so a moving fill edge uncovers the picture
        // without shifting it.
        if (area.width > 0 && area.height > 0)
            CatalogOf(band).Draw(m_index, surface, area, Core::C2DPoint(area.x, area.y));
    }
}

bool CMultiBitmapLinearDrawer::HitTest(const Core::C2DPoint& point) const
{
    const std::array<SBand, kBandCount> bands = GetBands();
    const int along = m_horizontal ? point.x : point.y;
    // The band drawn last lies on top where bands meet.
    for (auto band = bands.rbegin(); band != bands.rend(); ++band)
        if (along >= band->start && along - band->start < band->length)
            return CatalogOf(*band).HitTest(m_index, point, Graphics::CImageCatalog::kDrawerHitThreshold,
                                            Core::C2DPoint(0, 0));
    return false;
}

bool CMultiBitmapLinearDrawer::IsTransparent() const
{
    // Both kinds count whatever the value, so the answer does not change as the bar fills.
    return m_background.HasAlpha(m_index) || m_selected.HasAlpha(m_index);
}

void CMultiBitmapLinearDrawer::AdjustSizeToImages()
{
    const Core::C2DSize background = m_background.GetLargestImageSize();
    const Core::C2DSize selected = m_selected.GetLargestImageSize();
    // Width and height are chosen separately: 20 by 100 and 30 by 80 give 30 by 100.
    SetSize(Core::C2DSize(std::max(background.width, selected.width), std::max(background.height, selected.height)));
}
} // namespace Orvak::DataModel::GUIWidgets
