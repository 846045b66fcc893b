#pragma once

#include "Orvak/Core/CEventProvider.h"
#include "Orvak/Core/TCommand.h"
#include "Orvak/Core/TIValue.h"
#include "Orvak/DataModel/GUIWidgets/PushableWidget.h"
#include "Orvak/Graphics/C2DGraphicsBase.h"
#include "Orvak/Graphics/CImageCatalog.h"

#include <cstdint>

namespace Orvak::DataModel::Controls
{
class IParamViewer;
}

namespace Orvak::DataModel::GUIWidgets
{
// A joystick's face: a thumb image whose hot spot travels over the drawing inset by the margins,
// x from left (position 0) to right, y from bottom (position 0) to top. The image shown follows the
// widget's state; only the thumb takes the mouse, and the rest of the drawing shows what lies below.
class CImageJoystickGraphics : public Graphics::C2DGraphicsBase
{
public:
    // State and viewers must outlive the graphics.
    CImageJoystickGraphics(Core::TIConstValue<PushableWidget::EStateValue>& state, Controls::IParamViewer& x,
                           Controls::IParamViewer& y);
    CImageJoystickGraphics(const CImageJoystickGraphics&) = delete;
    CImageJoystickGraphics& operator=(const CImageJoystickGraphics&) = delete;
    ~CImageJoystickGraphics() override;

    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* clip) override;
    // On the thumb image of the current state only.
    [[nodiscard]] bool HitTest(const Core::C2DPoint& point) const override;
    [[nodiscard]] bool IsTransparent() const override { return true; }

    // Pixels kept free at the left and right, and at the top and bottom.
    [[nodiscard]] int GetMarginX() const { return m_marginX; }
    [[nodiscard]] int GetMarginY() const { return m_marginY; }
    void SetMarginX(int margin);
    void SetMarginY(int margin);
    // Fired after a margin changed.
    Core::IEventProvider& GetMarginsChangedEventProvider() { return m_marginsChanged; }

    // The image of a state (an index of PushableWidget::EStateValue); the normal image gives the
    // thumb its size and, at its middle, its hot spot.
    void SetThumbImage(int index, const Graphics::ISharedImage& image, const Graphics::ISharedBitmap* mask);
    // Hit-tested through the mask.
    void SetThumbAlphaImage(int index, const Graphics::ISharedImage& image, const Graphics::ISharedBitmap* mask,
                            uint8_t threshold);

    // The hot spot's travel: the size less the margins, never below 0.
    [[nodiscard]] Core::C2DSize GetTravel() const;
    // The thumb's top-left corner for the current positions.
    [[nodiscard]] Core::C2DPoint GetThumbPosition() const;
    // The thumb where it was drawn last: its corner then, with the normal image's size.
    [[nodiscard]] Core::C2DRectangle GetLastThumbRect() const;

private:
    void OnPositionChanged();
    void OnStateChanged();
    // After a change of the thumb's place that no position change announces.
    void MoveThumbWhole();

    Core::C2DPoint m_lastThumbPosition;
    // -1 on an axis: half the normal image's size.
    Core::C2DPoint m_hotSpot{-1, -1};
    Graphics::CDynamicImageCatalog m_images{PushableWidget::kStateCount};
    Core::TIConstValue<PushableWidget::EStateValue>& m_state;
    Controls::IParamViewer& m_x;
    Controls::IParamViewer& m_y;
    int m_marginX = 0;
    int m_marginY = 0;
    Core::TCommand<CImageJoystickGraphics> m_positionListener{this, &CImageJoystickGraphics::OnPositionChanged};
    Core::TCommand<CImageJoystickGraphics> m_stateListener{this, &CImageJoystickGraphics::OnStateChanged};
    Core::CEventProvider m_marginsChanged;
};
} // namespace Orvak::DataModel::GUIWidgets
