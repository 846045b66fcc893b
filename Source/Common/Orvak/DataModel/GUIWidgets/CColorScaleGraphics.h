#pragma once

#include "Orvak/Core/TCommand.h"
#include "Orvak/Graphics/C2DGraphicsBase.h"
#include "Orvak/Graphics/CBitmap.h"
#include "Orvak/Graphics/CHSVColorGradient.h"
#include "Orvak/Graphics/CRGBColor.h"

namespace Orvak::DataModel::Controls
{
class IParamViewerConfig;
}

namespace Orvak::DataModel::GUIWidgets
{
// The legend of a colour-mapped display: a bar showing, along an axis, the colour each value of the
// axis parameter's range gets. The colour is linear in the value (not in the position) between the
// low and the high colour, interpolated through hue, saturation and value. One colour is computed
// per visible position (per pixel on a continuous axis) into a strip one pixel thick, which the
// surface stretches over the drawer: low values at the left, or at the bottom when vertical.
//
// The configuration is not owned and must outlive the drawer. Editor thread only.
class CColorScaleGraphics : public Graphics::C2DGraphicsBase
{
public:
    explicit CColorScaleGraphics(Controls::IParamViewerConfig& config);
    CColorScaleGraphics(const CColorScaleGraphics&) = delete;
    CColorScaleGraphics& operator=(const CColorScaleGraphics&) = delete;
    ~CColorScaleGraphics() override;

    // Fills the whole drawer whatever the clip; clips the surface to the drawer.
    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* clip) override;
    [[nodiscard]] bool HitTest(const Core::C2DPoint& point) const override;
    [[nodiscard]] bool IsTransparent() const override;

    // Both always ask for a redraw of the whole drawer.
    void SetLowColor(const Graphics::CRGBColor& color);
    void SetHighColor(const Graphics::CRGBColor& color);
    // Asks for a redraw only on a change.
    void SetVertical(int vertical);

private:
    void OnConfigChanged();

    Core::TCommand<CColorScaleGraphics> m_configListener{this, &CColorScaleGraphics::OnConfigChanged};
    int m_vertical = 0;
    Controls::IParamViewerConfig& m_config;
    Graphics::CHSVColorGradient m_gradient;
    // Kept between drawings; it only grows.
    Graphics::CDIBBitmap m_strip{Core::C2DSize(0, 0), 32};
};
} // namespace Orvak::DataModel::GUIWidgets
