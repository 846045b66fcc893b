#pragma once

#include "Orvak/Core/CEventProvider.h"
#include "Orvak/Core/TCommand.h"
#include "Orvak/Graphics/C2DGraphicsBase.h"
#include "Orvak/Graphics/CBitmap.h"
#include "Orvak/Graphics/CHSVColorGradient.h"
#include "Orvak/Graphics/CRGBColor.h"

namespace Orvak::DataModel::Controls
{
class ISurfaceViewer;
}

namespace Orvak::DataModel::GUIWidgets
{
// Draws a surface of the model as a colour map: a grid of cells over the x and y mappings, each
// coloured by the surface's z position there, from the low colour (z position 0 and below) to the
// high colour (1 and above) through hue, saturation and value. A value without a position (NaN,
// infinite) takes the low colour. The grid has one cell a visible position of a discrete axis, or
// the sample rate's cells a pixel of a continuous one; it is rendered into an offscreen bitmap that
// the surface stretches over the drawer, y growing upwards. The rendered grid is kept, and computed
// again only after the surface, a mapping, a colour or the grid's cell counts changed.
//
// The viewer is not owned and must outlive the drawer. Editor thread only.
class CGUISurfaceColorMapDrawer : public Graphics::C2DGraphicsBase
{
public:
    explicit CGUISurfaceColorMapDrawer(Controls::ISurfaceViewer& viewer);
    CGUISurfaceColorMapDrawer(const CGUISurfaceColorMapDrawer&) = delete;
    CGUISurfaceColorMapDrawer& operator=(const CGUISurfaceColorMapDrawer&) = delete;
    ~CGUISurfaceColorMapDrawer() override;

    // Draws the whole drawer whatever the clip. A grid of one cell or fewer each way leaves the
    // bitmap as it was, and its old content is drawn; a grid without cells draws nothing.
    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* clip) override;
    [[nodiscard]] bool HitTest(const Core::C2DPoint& point) const override;
    [[nodiscard]] bool IsTransparent() const override;
    // Within the drawer, once its bitmap has room for a grid of two or more cells each way.
    [[nodiscard]] bool IsOpaqueOver(const Core::C2DRectangle& area) const override;

    // Each fires the settings-changed event only when the value changes; the change shows at the
    // next drawing.
    void SetLowColor(const Graphics::CRGBColor& color);
    void SetHighColor(const Graphics::CRGBColor& color);
    // Cells a pixel of a continuous axis; at most a few a pixel count (see MaxPositions).
    void SetSampleRate(float sampleRate);
    // Stored only: the grid is stretched without smoothing.
    void SetAntiAlias(bool antiAlias);

    [[nodiscard]] float GetSampleRate() const { return m_sampleRate; }
    [[nodiscard]] bool IsAntiAlias() const { return m_antiAlias; }
    // The pixels the zoomed map needs beyond the drawer: (zoom - 1) times the size.
    [[nodiscard]] float GetXExtraPixels() const;
    [[nodiscard]] float GetYExtraPixels() const;
    Core::IEventProvider& GetExtraPixelsChangedEventProvider() { return m_extraPixelsChanged; }
    Core::IEventProvider& GetSettingsChangedEventProvider() { return m_settingsChanged; }
    // The rendered grid: column i, row (rows - 1 - j) holds cell (i, j).
    [[nodiscard]] const Graphics::CDIBBitmap& GetOffscreenBitmap() const { return m_bitmap; }

private:
    // What a drawing at the present size and settings does.
    struct SPlan
    {
        Core::C2DSize size;
        int columns = 0;
        int rows = 0;
        // The least bitmap that holds both the grid and the drawer.
        Core::C2DSize bitmapSize;
        // False when nothing is drawn at all.
        bool drawn = false;
    };

    [[nodiscard]] SPlan Plan() const;
    void OnExtraPixelsChanged();
    void OnSurfaceChanged();

    Controls::ISurfaceViewer& m_viewer;
    Graphics::CRGBColor m_lowColor;
    Graphics::CRGBColor m_highColor{255, 255, 255};
    Core::CEventProvider m_settingsChanged;
    Core::CEventProvider m_extraPixelsChanged;
    float m_sampleRate = 1.0f;
    bool m_antiAlias = false;
    Graphics::CDIBBitmap m_bitmap{Core::C2DSize(0, 0), 32};
    // Whether the bitmap holds the grid of these counts for the present surface, mappings and colours.
    bool m_gridHeld = false;
    int m_heldColumns = 0;
    int m_heldRows = 0;
    Core::TCommand<CGUISurfaceColorMapDrawer> m_extraPixelsListener{this,
                                                                    &CGUISurfaceColorMapDrawer::OnExtraPixelsChanged};
    Core::TCommand<CGUISurfaceColorMapDrawer> m_redrawListener{this, &CGUISurfaceColorMapDrawer::OnSurfaceChanged};
    Graphics::CHSVColorGradient m_gradient;
};
} // namespace Orvak::DataModel::GUIWidgets
