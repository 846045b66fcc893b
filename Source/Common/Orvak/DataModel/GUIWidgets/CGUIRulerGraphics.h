#pragma once

#include "Orvak/Core/TCommand.h"
#include "Orvak/DataModel/Controls/CParamTextViewer.h"
#include "Orvak/DataModel/Objects/CCaptureParam.h"
#include "Orvak/Graphics/C2DGraphicsBase.h"
#include "Orvak/Graphics/CRGBColor.h"
#include "Orvak/Graphics/CTextDrawer.h"

namespace Orvak::Graphics
{
class IFont;
}

namespace Orvak::DataModel::Controls
{
class IParamViewerConfig;
}

namespace Orvak::DataModel::GUIWidgets
{
// The value labels of an axis, one per visible position, where a grid on the same axis draws its
// main lines: first at the origin (the position of the parameter's default value), then outwards in
// both directions to half a step beyond each end. Each label is the position's value written by the
// axis parameter's own value-to-text rules (through the label text viewer, whose format a skin may
// set). No lines are drawn.
//
// Horizontal labels sit on the top row, centred on their position or starting at it; vertical
// labels are right-aligned and go up with their position. The margin is kept free at both ends.
// A drawing leaves the surface origin at the last label.
//
// The configuration is not owned and must outlive the drawer. Editor thread only.
class CGUIRulerGraphics : public Graphics::C2DGraphicsBase
{
public:
    explicit CGUIRulerGraphics(Controls::IParamViewerConfig& config);
    CGUIRulerGraphics(const CGUIRulerGraphics&) = delete;
    CGUIRulerGraphics& operator=(const CGUIRulerGraphics&) = delete;
    ~CGUIRulerGraphics() override;

    // Draws every label whatever the clip.
    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* clip) override;
    [[nodiscard]] bool HitTest(const Core::C2DPoint& point) const override;
    [[nodiscard]] bool IsTransparent() const override;

    // Each asks for a redraw of the whole drawer only when the value changes.
    void SetVertical(int vertical);
    void SetMargin(int margin);
    void SetCenteredText(bool centered);
    void SetTextColor(const Graphics::CRGBColor& color);
    // Always asks for a redraw.
    void SetFont(const Graphics::IFont& font);
    // One line of text high, the width kept.
    void FitHeightToText();

    // The labels' text, for the value-text settings of a skin.
    [[nodiscard]] Controls::CParamTextViewer& GetTextViewer() { return m_textViewer; }

private:
    void OnConfigChanged();

    int m_vertical = 0;
    Controls::IParamViewerConfig& m_config;
    // The value of the label being drawn, under a copy of the axis parameter's description.
    Objects::CCaptureParam m_labelValue;
    int m_margin = 0;
    bool m_centered = true;
    Controls::CParamTextViewer m_textViewer{m_labelValue};
    Graphics::CTextDrawer m_textDrawer{m_textViewer};
    Core::TCommand<CGUIRulerGraphics> m_configListener{this, &CGUIRulerGraphics::OnConfigChanged};
};
} // namespace Orvak::DataModel::GUIWidgets
