#pragma once

#include "Orvak/Core/TCommand.h"
#include "Orvak/Core/TIValue.h"
#include "Orvak/DataModel/GUIWidgets/InactiveWidget.h"
#include "Orvak/Graphics/C2DGraphicsBase.h"
#include "Orvak/Graphics/CMultiFilmStripDrawer.h"

#include <cstdint>

namespace Orvak::DataModel::Controls
{
class IParamViewer;
}

namespace Orvak::DataModel::GUIWidgets
{
// A meter's face: the frame of a film strip nearest the parameter's position, from the active or
// the inactive strip. The frames count also quantises the mapping unless told to keep its steps.
class CGUIImageParamMeterGraphics : public Graphics::C2DGraphicsBase
{
public:
    // Viewer and state must outlive the graphics.
    CGUIImageParamMeterGraphics(Controls::IParamViewer& viewer,
                                Core::TIConstValue<InactiveWidget::EStateValue>& state);
    CGUIImageParamMeterGraphics(const CGUIImageParamMeterGraphics&) = delete;
    CGUIImageParamMeterGraphics& operator=(const CGUIImageParamMeterGraphics&) = delete;
    ~CGUIImageParamMeterGraphics() override;

    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* clip) override;
    [[nodiscard]] bool HitTest(const Core::C2DPoint& point) const override;
    [[nodiscard]] bool IsTransparent() const override;
    void SetSize(const Core::C2DSize& size) override;

    // Frames in each strip, at least 1; also the mapping's steps count unless kept. Shows the
    // frame of the position at once.
    void SetImagesCount(int count);
    [[nodiscard]] int GetImagesCount() const { return m_framesCount; }
    // Leaves the mapping's steps count alone in later SetImagesCount calls.
    void SetKeepSteps(bool keep) { m_keepSteps = keep; }
    // 0 for frames side by side, anything else for frames stacked.
    void SetImageOrientation(int orientation);
    void SetStateImage(int state, const Graphics::ISharedImage& image);
    void SetStateAlphaImage(int state, const Graphics::ISharedImage& image, const Graphics::ISharedBitmap* mask,
                            uint8_t threshold);
    // One frame of the largest strip.
    void UpdateSize();
    [[nodiscard]] int GetFrame() const { return m_drawer.GetFrame(); }

private:
    void Refresh();
    void RelayRedraw(const Core::C2DRectangle& area) { NotifyRedraw(area); }

    Controls::IParamViewer& m_viewer;
    Core::TIConstValue<InactiveWidget::EStateValue>& m_state;
    Graphics::CMultiFilmStripDrawer m_drawer;
    int m_framesCount = 2;
    bool m_keepSteps = false;
    Core::TCommand<CGUIImageParamMeterGraphics> m_refreshCommand{this, &CGUIImageParamMeterGraphics::Refresh};
    Core::TArgCommand<CGUIImageParamMeterGraphics, const Core::C2DRectangle&> m_redrawRelay{
        this, &CGUIImageParamMeterGraphics::RelayRedraw};
};
} // namespace Orvak::DataModel::GUIWidgets
