/*
 * Places a thumb image from two position viewers and asks for redraws as positions, size, state,
 * margins or images change. Drawing, hit testing and redraws all take the thumb's corner from
 * GetThumbPosition, which turns each position into a pixel of the travel, adds the margin and
 * takes off the hot spot. A position or size change redraws only the old and the new thumb
 * rectangle, so the last corner is remembered; a margin or image change redraws everything and
 * resets that corner. The viewers and the state outlive this object, so the destructor must detach
 * its listeners from them.
 */
#include "Orvak/DataModel/GUIWidgets/CImageJoystickGraphics.h"

#include "Orvak/Core/SaturatedInt.h"
#include "Orvak/DataModel/Controls/IParamViewer.h"
#include "Orvak/Graphics/ISimple2DRegion.h"

#include <cmath>

namespace Orvak::DataModel::GUIWidgets
{
namespace
{
// The travel less the room the margins take on both sides, never negative: margins wider than the
// drawing leave the thumb where the first margin ends.
int TravelOf(int size, int margin)
{
    // In 64 bits, so that doubling a large margin cannot overflow: size 100 with margin 10 gives
    // 80, size 15 gives 0 rather than -5.
    return Core::SaturateToInt(std::max<int64_t>(0, int64_t{size} - 2 * int64_t{margin}));
}

// The pixel of a position along a travel, halves up; a position that is no number counts as 0.
int64_t PixelOf(float position, int travel)
{
    // The test comes before the clamp, which would let a NaN through to an undefined integer cast.
    const double p = std::isnan(position) ? 0.0 : std::clamp(static_cast<double>(position), 0.0, 1.0);
    // Position 1 lands on the travel itself, so a travel of 80 has 81 places, 0 to 80.
    return static_cast<int64_t>(p * travel + 0.5);
}

int HotSpotOf(int given, int size)
{
    // Only -1 asks for the middle, 15 for a size of 31; other negative values are used as given.
    return given == -1 ? size / 2 : given;
}
} // namespace

CImageJoystickGraphics::CImageJoystickGraphics(Core::TIConstValue<PushableWidget::EStateValue>& state,
                                               Controls::IParamViewer& x, Controls::IParamViewer& y)
    : m_state(state), m_x(x), m_y(y)
{
    m_x.GetPositionChangedEventProvider().AddListener(m_positionListener);
    m_y.GetPositionChangedEventProvider().AddListener(m_positionListener);
    GetSizeChangedEventProvider().AddListener(m_positionListener);
    m_state.GetValueChangedEventProvider().AddListener(m_stateListener);
    m_lastThumbPosition = GetThumbPosition();
}

CImageJoystickGraphics::~CImageJoystickGraphics()
{
    m_x.GetPositionChangedEventProvider().RemoveListener(m_positionListener);
    m_y.GetPositionChangedEventProvider().RemoveListener(m_positionListener);
    GetSizeChangedEventProvider().RemoveListener(m_positionListener);
    m_state.GetValueChangedEventProvider().RemoveListener(m_stateListener);
}

Core::C2DSize CImageJoystickGraphics::GetTravel() const
{
    const Core::C2DSize size = GetSize();
    return {TravelOf(size.width, m_marginX), TravelOf(size.height, m_marginY)};
}

Core::C2DPoint CImageJoystickGraphics::GetThumbPosition() const
{
    const Core::C2DSize travel = GetTravel();
    const Core::C2DSize thumb = m_images.GetImageSize(PushableWidget::eNormal);
    // With travel 80, margin 10, a thumb 20 wide and position 0.5 this is 40 + 10 - 10 = 40. With
    // margin 0 and position 0 it is -10: the hot spot, not the thumb, stays inside.
    const int64_t left = PixelOf(m_x.GetPosition(), travel.width) + m_marginX - HotSpotOf(m_hotSpot.x, thumb.width);
    const int64_t top =
        PixelOf(1.0F - m_y.GetPosition(), travel.height) + m_marginY - HotSpotOf(m_hotSpot.y, thumb.height);
    return {Core::SaturateToInt(left), Core::SaturateToInt(top)};
}

Core::C2DRectangle CImageJoystickGraphics::GetLastThumbRect() const
{
    return {m_lastThumbPosition, m_images.GetImageSize(PushableWidget::eNormal)};
}

void CImageJoystickGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* clip)
{
    const Core::C2DPoint position = GetThumbPosition();
    Core::C2DRectangle thumb(position, m_images.GetImageSize(PushableWidget::eNormal));
    if (clip != nullptr)
        thumb = clip->GetIntersectionBounds(thumb);
    if (thumb.width <= 0 || thumb.height <= 0)
        return;
    // The part to show in the image's own coordinates: a thumb at x 40 clipped to begin at 45 is
    // read from column 5.
    Core::C2DRectangle source = thumb;
    source += Core::C2DPoint(-position.x, -position.y);
    m_images.Draw(m_state.GetValue(), surface, source, {thumb.x, thumb.y});
}

bool CImageJoystickGraphics::HitTest(const Core::C2DPoint& point) const
{
    return m_images.HitTest(m_state.GetValue(), point, Graphics::CImageCatalog::kDrawerHitThreshold,
                            GetThumbPosition());
}

void CImageJoystickGraphics::SetMarginX(int margin)
{
    if (margin == m_marginX)
        return;
    m_marginX = margin;
    m_marginsChanged.Notify();
    MoveThumbWhole();
}

void CImageJoystickGraphics::SetMarginY(int margin)
{
    if (margin == m_marginY)
        return;
    m_marginY = margin;
    m_marginsChanged.Notify();
    MoveThumbWhole();
}

void CImageJoystickGraphics::SetThumbImage(int index, const Graphics::ISharedImage& image,
                                           const Graphics::ISharedBitmap* mask)
{
    // A new normal image can change the thumb's size and middle, and so its corner, without any
    // position change.
    m_images.SetImage(index, image, mask);
    MoveThumbWhole();
}

void CImageJoystickGraphics::SetThumbAlphaImage(int index, const Graphics::ISharedImage& image,
                                                const Graphics::ISharedBitmap* mask, uint8_t threshold)
{
    m_images.SetAlphaImage(index, image, mask, threshold);
    MoveThumbWhole();
}

void CImageJoystickGraphics::MoveThumbWhole()
{
    // The next move erases the thumb from where it is now drawn, not from where it was before.
    m_lastThumbPosition = GetThumbPosition();
    NotifyRedraw();
}

void CImageJoystickGraphics::OnPositionChanged()
{
    const Core::C2DPoint position = GetThumbPosition();
    // The old rectangle must be requested before the last corner is overwritten, or the thumb
    // would stay visible there.
    NotifyRedraw(GetLastThumbRect());
    NotifyRedraw({position, m_images.GetImageSize(PushableWidget::eNormal)});
    m_lastThumbPosition = position;
}

void CImageJoystickGraphics::OnStateChanged()
{
    // The thumb's corner does not depend on the state, so the last corner stays valid.
    NotifyRedraw();
}
} // namespace Orvak::DataModel::GUIWidgets
