#pragma once

#include "Orvak/Graphics/C2DGraphicsBase.h"
#include "Orvak/Graphics/CImageCatalog.h"

#include <array>

namespace Orvak::DataModel::GUIWidgets
{
// A bar filled to a value: where the value covers it the bar shows its "selected" image, elsewhere
// its background image, each cut out at its own place. The margins at either end are caps that
// switch as a whole: the start cap once the value leaves 0, the end cap only at exactly 1.
class CMultiBitmapLinearDrawer : public Graphics::C2DGraphicsBase
{
public:
    CMultiBitmapLinearDrawer();

    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* clip) override;
    // Against the image drawn under the point.
    [[nodiscard]] bool HitTest(const Core::C2DPoint& point) const override;
    [[nodiscard]] bool IsTransparent() const override;

    // For the owner to size and fill; both start without slots and share the image index.
    [[nodiscard]] Graphics::CDynamicImageCatalog& GetBackgroundImages() { return m_background; }
    [[nodiscard]] Graphics::CDynamicImageCatalog& GetSelectedImages() { return m_selected; }

    // Each setter asks for a redraw of the whole bar when the value changes; none clamps.
    void SetValue(float value);
    void SetImageIndex(int index);
    // Swaps the two images in every part of the bar.
    void SetReversed(bool reversed);
    // False: the bar grows from the bottom up; true: from left to right.
    void SetHorizontal(bool horizontal);
    void SetMarginBefore(int margin);
    void SetMarginAfter(int margin);

    [[nodiscard]] float GetValue() const { return m_value; }
    [[nodiscard]] bool IsHorizontal() const { return m_horizontal; }
    [[nodiscard]] int GetMarginBefore() const { return m_marginBefore; }
    [[nodiscard]] int GetMarginAfter() const { return m_marginAfter; }
    // The length between the caps; negative when the caps are longer than the bar.
    [[nodiscard]] int GetInnerLength() const;

    // The largest width and the largest height over all images of both kinds.
    void AdjustSizeToImages();

private:
    // A stretch along the axis, and whether it shows the selected image (before reversing).
    struct SBand
    {
        int start;
        int length;
        bool selected;
    };
    static constexpr int kBandCount = 4;

    // The bands in drawing order, each cut to the bar.
    [[nodiscard]] std::array<SBand, kBandCount> GetBands() const;
    [[nodiscard]] const Graphics::CImageCatalog& CatalogOf(const SBand& band) const;
    [[nodiscard]] Core::C2DRectangle RectangleOf(const SBand& band) const;
    template <class T>
    void Store(T& field, T value);

    Graphics::CDynamicImageCatalog m_background{0};
    Graphics::CDynamicImageCatalog m_selected{0};
    float m_value = 0.0F;
    int m_index = 0;
    bool m_reversed = false;
    bool m_horizontal = false;
    int m_marginBefore = 0;
    int m_marginAfter = 0;
};
} // namespace Orvak::DataModel::GUIWidgets
