#pragma once

#include "Orvak/Core/C2DPoint.h"
#include "Orvak/Core/C2DSize.h"
#include "Orvak/Graphics/C2DGraphicsBase.h"
#include "Orvak/Graphics/CImageGraphics.h"

#include <array>
#include <cstdint>

namespace Orvak::DataModel::GUIWidgets
{
// A frame of nine images that fits any size: corners as they are, edges tiled along their side,
// the centre tiled over the inside. Cells: 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right,
// 4 top, 5 left, 6 right, 7 bottom, 8 centre.
class CImageGroupBoxGraphics : public Graphics::C2DGraphicsBase
{
public:
    static constexpr int kCellCount = 9;

    CImageGroupBoxGraphics();

    // Lays the cells out again, also at an unchanged size.
    void SetSize(const Core::C2DSize& size) override;
    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* clip) override;
    [[nodiscard]] bool HitTest(const Core::C2DPoint& point) const override;
    // Opaque only when no cell has alpha and either all nine images or only the centre are there.
    [[nodiscard]] bool IsTransparent() const override;
    // Where the cells that meet the area tile it without overlapping, each opaque over its part.
    [[nodiscard]] bool IsOpaqueOver(const Core::C2DRectangle& area) const override;

    // Redraws the whole box; the layout follows at the next SetSize. An index outside the cells is
    // ignored.
    void SetImage(int index, const Graphics::ISharedImage& image, const Graphics::ISharedBitmap* mask);
    void SetAlphaImage(int index, const Graphics::ISharedImage& image, const Graphics::ISharedBitmap* mask,
                       uint8_t alpha);

    [[nodiscard]] Core::C2DPoint GetCellPosition(int index) const { return m_positions.at(static_cast<size_t>(index)); }
    [[nodiscard]] Core::C2DSize GetCellSize(int index) const { return m_sizes.at(static_cast<size_t>(index)); }

private:
    void Layout();

    std::array<Graphics::CImageGraphics, kCellCount> m_cells;
    std::array<Core::C2DPoint, kCellCount> m_positions{};
    std::array<Core::C2DSize, kCellCount> m_sizes{};
};
} // namespace Orvak::DataModel::GUIWidgets
