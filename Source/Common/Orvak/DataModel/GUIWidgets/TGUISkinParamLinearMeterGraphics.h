#pragma once

#include "Orvak/Core/TCommand.h"
#include "Orvak/Core/TIValue.h"
#include "Orvak/DataModel/GUIWidgets/CMultiBitmapLinearDrawer.h"
#include "Orvak/Graphics/C2DGraphicsBase.h"
#include "Orvak/Graphics/CMultiImageDrawer.h"

namespace Orvak::DataModel::Controls
{
class IParamViewer;
}

namespace Orvak::DataModel::GUIWidgets
{
// A bar filled to a parameter's position with a thumb at that position. The layout keeps the
// thumb's centre on the bar's inner length, from its first pixel to its last, and the whole thumb
// inside the drawing: the bar is inset by as much as the thumb reaches past its ends. The images
// shown follow the widget's state through GetImageIndex.
//
// Defined for the meter's and the slider's instances only (in the source).
template <class ImageState, int ImageCount, class WidgetState>
class TGUISkinParamLinearMeterGraphics : public Graphics::C2DGraphicsBase
{
public:
    // The point whose coordinate is -1 stands for the middle of the image, (size - 1) / 2.
    static constexpr int kCentered = -1;

    TGUISkinParamLinearMeterGraphics(const TGUISkinParamLinearMeterGraphics&) = delete;
    TGUISkinParamLinearMeterGraphics& operator=(const TGUISkinParamLinearMeterGraphics&) = delete;
    ~TGUISkinParamLinearMeterGraphics() override;

    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* clip) override;
    [[nodiscard]] bool HitTest(const Core::C2DPoint& point) const override;
    [[nodiscard]] bool IsTransparent() const override;
    // The bar's length becomes what the thumb leaves of the new length.
    void SetSize(const Core::C2DSize& size) override;

    // The point of the bar, across the axis, that lines up with the thumb's centre.
    void SetBarCenter(const Core::C2DPoint& center) { m_barCenter = center; }
    // The thumb image's hot spot.
    void SetThumbCenter(const Core::C2DPoint& center) { m_thumbCenter = center; }

    // For the owner to fill and size.
    [[nodiscard]] CMultiBitmapLinearDrawer& GetBar() { return m_bar; }
    [[nodiscard]] Graphics::CMultiImageDrawer& GetThumb() { return m_thumb; }
    [[nodiscard]] const CMultiBitmapLinearDrawer& GetBar() const { return m_bar; }
    [[nodiscard]] const Graphics::CMultiImageDrawer& GetThumb() const { return m_thumb; }

    // The bar's and the thumb's top-left corners in the drawing.
    [[nodiscard]] Core::C2DPoint GetBarOffset() const;
    [[nodiscard]] Core::C2DPoint GetThumbOffset() const;
    // Bar and largest thumb with the thumb at either end.
    [[nodiscard]] Core::C2DSize GetFullSize() const;

    void OnPositionChanged();
    void OnStateChanged();

protected:
    // Viewer and state must outlive the graphics.
    TGUISkinParamLinearMeterGraphics(Controls::IParamViewer& viewer, Core::TIConstValue<WidgetState>& state);

    [[nodiscard]] virtual int GetImageIndex(WidgetState state) const = 0;

private:
    [[nodiscard]] Core::C2DPoint BarCenter() const;
    [[nodiscard]] Core::C2DPoint ThumbCenter() const;
    // How far a thumb of the size reaches past the bar's start (left or bottom) and end.
    [[nodiscard]] int OverhangBefore(const Core::C2DSize& thumb) const;
    [[nodiscard]] int OverhangAfter(const Core::C2DSize& thumb) const;

    Core::C2DPoint m_barCenter{kCentered, kCentered};
    Core::C2DPoint m_thumbCenter{kCentered, kCentered};
    CMultiBitmapLinearDrawer m_bar;
    Graphics::CMultiImageDrawer m_thumb;
    Controls::IParamViewer& m_viewer;
    Core::TIConstValue<WidgetState>& m_state;
    Core::TCommand<TGUISkinParamLinearMeterGraphics> m_positionListener{
        this, &TGUISkinParamLinearMeterGraphics::OnPositionChanged};
    Core::TCommand<TGUISkinParamLinearMeterGraphics> m_stateListener{this,
                                                                     &TGUISkinParamLinearMeterGraphics::OnStateChanged};
};
} // namespace Orvak::DataModel::GUIWidgets
