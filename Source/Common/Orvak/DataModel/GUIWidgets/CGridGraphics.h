#pragma once

#include "Orvak/Core/CEventProvider.h"
#include "Orvak/Core/TCommand.h"
#include "Orvak/Graphics/C2DGraphicsBase.h"
#include "Orvak/Graphics/CRGBColor.h"

namespace Orvak::DataModel::Controls
{
class IParamViewerConfig;
}

namespace Orvak::DataModel::GUIWidgets
{
// The background grid of a graph: main lines at the visible positions of each axis, counted outwards
// from the axis's origin (the position of its parameter's default value), evenly spaced subdivision
// lines between them, and the two origin lines in a colour of their own. Every line falls where the
// axis mapping puts its position, so the grid follows zoom, offset, scale and reversal, and lines up
// with a curve graph on the same axes. A continuous axis has a line on every pixel.
//
// Vertical lines belong to the x axis, horizontal ones to the y axis. The paint order is: the
// vertical lines, the horizontal origin line, the horizontal lines, the vertical origin line.
//
// The configurations are not owned and must outlive the drawer. Editor thread only.
class CGridGraphics : public Graphics::C2DGraphicsBase
{
public:
    CGridGraphics(Controls::IParamViewerConfig& xConfig, Controls::IParamViewerConfig& yConfig);
    CGridGraphics(const CGridGraphics&) = delete;
    CGridGraphics& operator=(const CGridGraphics&) = delete;
    ~CGridGraphics() override;

    // Draws the whole drawer whatever the clip, between a save and a restore of the surface state.
    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* clip) override;
    [[nodiscard]] bool HitTest(const Core::C2DPoint& point) const override;
    [[nodiscard]] bool IsTransparent() const override;

    // Each asks for a redraw of the whole drawer only when the value changes. Pen styles are stored
    // only: lines are drawn solid.
    void SetColor(const Graphics::CRGBColor& color);
    void SetPenStyle(int penStyle);
    void SetOriginColor(const Graphics::CRGBColor& color);
    void SetOriginPenStyle(int penStyle);
    void SetSubdivColor(const Graphics::CRGBColor& color);
    void SetSubdivPenStyle(int penStyle);
    // The lines between two main lines.
    void SetXSubdivCount(int count);
    void SetYSubdivCount(int count);
    // Off: neither the lines of that axis nor its origin line.
    void SetXLinesEnabled(bool enabled);
    void SetYLinesEnabled(bool enabled);

    // The pixels the zoomed axes need beyond the drawer: (zoom - 1) times the size.
    [[nodiscard]] float GetMaxXExtraPixels() const;
    [[nodiscard]] float GetMaxYExtraPixels() const;
    // Fired when either zoom or the size changes.
    Core::IEventProvider& GetExtraPixelsEventProvider() { return m_extraPixelsChanged; }

private:
    struct SAxisLines;

    void DrawAxisLines(Graphics::IDrawSurface& surface, const SAxisLines& axis) const;
    void DrawLineAt(Graphics::IDrawSurface& surface, const SAxisLines& axis, int pixel) const;
    void OnExtraPixelsChanged();
    void OnConfigChanged();

    Controls::IParamViewerConfig& m_xConfig;
    Controls::IParamViewerConfig& m_yConfig;
    bool m_xLines = true;
    bool m_yLines = true;
    Graphics::CRGBColor m_color;
    int m_penStyle = 0;
    Graphics::CRGBColor m_originColor;
    int m_originPenStyle = 0;
    Graphics::CRGBColor m_subdivColor;
    int m_subdivPenStyle = 0;
    Core::CEventProvider m_extraPixelsChanged;
    int m_xSubdivCount = 0;
    int m_ySubdivCount = 0;
    Core::TCommand<CGridGraphics> m_extraPixelsListener{this, &CGridGraphics::OnExtraPixelsChanged};
    Core::TCommand<CGridGraphics> m_configListener{this, &CGridGraphics::OnConfigChanged};
};
} // namespace Orvak::DataModel::GUIWidgets
