#pragma once

#include "Orvak/Core/TCommand.h"
#include "Orvak/Core/TIValue.h"
#include "Orvak/DataModel/GUIWidgets/PushableWidget.h"
#include "Orvak/Graphics/C2DGraphicsBase.h"
#include "Orvak/Graphics/CMultiFilmStripDrawer.h"

#include <cstdint>

namespace Orvak::DataModel::Controls
{
class IParamControl;
}

namespace Orvak::DataModel::GUIWidgets
{
// A knob's face: one film strip per state, the frame nearest the parameter's position drawn from
// the strip of the current state. The frames count also quantises the parameter, so that every
// position the user reaches outside fine mode has a frame of its own.
class CParamKnobGraphics : public Graphics::C2DGraphicsBase
{
public:
    // Control and state must outlive the graphics.
    CParamKnobGraphics(Controls::IParamControl& control, Core::TIConstValue<PushableWidget::EStateValue>& state);
    CParamKnobGraphics(const CParamKnobGraphics&) = delete;
    CParamKnobGraphics& operator=(const CParamKnobGraphics&) = delete;
    ~CParamKnobGraphics() override;

    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* clip) override;
    // Only the current frame's picture takes the mouse.
    [[nodiscard]] bool HitTest(const Core::C2DPoint& point) const override;
    [[nodiscard]] bool IsTransparent() const override;
    void SetSize(const Core::C2DSize& size) override;

    // Frames in each strip, at least 1; also the control's steps count. Shows the frame of the
    // position at once.
    void SetImagesCount(int count);
    [[nodiscard]] int GetImagesCount() const { return m_framesCount; }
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

    Controls::IParamControl& m_control;
    Core::TIConstValue<PushableWidget::EStateValue>& m_state;
    Graphics::CMultiFilmStripDrawer m_drawer;
    Core::TCommand<CParamKnobGraphics> m_refreshCommand{this, &CParamKnobGraphics::Refresh};
    Core::TArgCommand<CParamKnobGraphics, const Core::C2DRectangle&> m_redrawRelay{this,
                                                                                   &CParamKnobGraphics::RelayRedraw};
    int m_framesCount = 2;
};
} // namespace Orvak::DataModel::GUIWidgets
