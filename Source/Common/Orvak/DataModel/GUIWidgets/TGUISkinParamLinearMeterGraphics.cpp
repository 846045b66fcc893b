/*
 * Lays out and draws a bar with a thumb on it, and keeps both in step with a parameter and a
 * widget state. The two change handlers push position, direction and image index into the bar and
 * the thumb, then ask for a redraw. Layout is computed afresh from the parts' sizes, margins and
 * centres at each call, and Draw and HitTest share the same two offsets, so what is seen and what
 * is hit agree. The thumb takes its place from the value stored in the bar, not from the viewer.
 */
#include "Orvak/DataModel/GUIWidgets/TGUISkinParamLinearMeterGraphics.h"

#include "Orvak/DataModel/Controls/IParamViewer.h"
#include "Orvak/DataModel/GUIWidgets/InactiveWidget.h"
#include "Orvak/GUI/IWidgetBase.h"
#include "Orvak/Graphics/CSimple2DRegion.h"
#include "Orvak/Graphics/IDrawSurface.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace Orvak::DataModel::GUIWidgets
{
namespace
{
// The nearest whole pixel, halves up.
int Nearest(double x)
{
    // A plain cast would truncate toward zero; floor takes 2.5 to 3 and -2.5 to -2.
    return static_cast<int>(std::floor(x + 0.5));
}

int CenterOf(int given, int size)
{
    // Sizes 9 and 10 both give 4, and an empty image gives 0 because -1 / 2 truncates to 0.
    return given == -1 ? (size - 1) / 2 : given;
}
} // namespace

#define ORVAK_LINEAR_METER TGUISkinParamLinearMeterGraphics<ImageState, ImageCount, WidgetState>

// Neither position nor state is read here, and GetImageIndex is still pure virtual at this point.
// The first values arrive when OnPositionChanged and OnStateChanged are first called.
template <class ImageState, int ImageCount, class WidgetState>
ORVAK_LINEAR_METER::TGUISkinParamLinearMeterGraphics(Controls::IParamViewer& viewer,
                                                     Core::TIConstValue<WidgetState>& state)
    : m_viewer(viewer), m_state(state)
{
    m_bar.GetBackgroundImages().SetCount(ImageCount);
    m_bar.GetSelectedImages().SetCount(ImageCount);
    m_thumb.GetCatalog().SetCount(ImageCount);
    m_viewer.GetPositionChangedEventProvider().AddListener(m_positionListener);
    m_viewer.GetReversedChangedEventProvider().AddListener(m_positionListener);
    m_state.GetValueChangedEventProvider().AddListener(m_stateListener);
}

template <class ImageState, int ImageCount, class WidgetState>
ORVAK_LINEAR_METER::~TGUISkinParamLinearMeterGraphics()
{
    // Viewer and state are still used here, which is why they must outlive this object.
    m_viewer.GetPositionChangedEventProvider().RemoveListener(m_positionListener);
    m_viewer.GetReversedChangedEventProvider().RemoveListener(m_positionListener);
    m_state.GetValueChangedEventProvider().RemoveListener(m_stateListener);
}

template <class ImageState, int ImageCount, class WidgetState>
void ORVAK_LINEAR_METER::OnPositionChanged()
{
    // A position of 1.2 is stored as 1, which also keeps the thumb on the bar, since
    // GetThumbOffset reads this value back.
    m_bar.SetValue(std::clamp(m_viewer.GetPosition(), 0.0F, 1.0F));
    m_bar.SetReversed(m_viewer.IsReversed());
    NotifyRedraw();
}

template <class ImageState, int ImageCount, class WidgetState>
void ORVAK_LINEAR_METER::OnStateChanged()
{
    const int index = GetImageIndex(m_state.GetValue());
    m_bar.SetImageIndex(index);
    m_thumb.SetImageIndex(index);
    NotifyRedraw();
}

template <class ImageState, int ImageCount, class WidgetState>
Core::C2DPoint ORVAK_LINEAR_METER::BarCenter() const
{
    const Core::C2DSize bar = m_bar.GetSize();
    return {CenterOf(m_barCenter.x, bar.width), CenterOf(m_barCenter.y, bar.height)};
}

template <class ImageState, int ImageCount, class WidgetState>
Core::C2DPoint ORVAK_LINEAR_METER::ThumbCenter() const
{
    const Core::C2DSize thumb = m_thumb.GetMaxImageSize();
    return {CenterOf(m_thumbCenter.x, thumb.width), CenterOf(m_thumbCenter.y, thumb.height)};
}

template <class ImageState, int ImageCount, class WidgetState>
int ORVAK_LINEAR_METER::OverhangBefore(const Core::C2DSize& thumb) const
{
    // The bar's margin absorbs part of the reach: a thumb 11 wide centred at 5 over a margin of 2
    // sticks out by 3. An empty thumb sticks out by nothing, even if a centre was set for it.
    const Core::C2DPoint center = ThumbCenter();
    if (m_bar.IsHorizontal())
        return thumb.width == 0 ? 0 : std::max(0, center.x - m_bar.GetMarginBefore());
    // A vertical bar starts at the bottom, so the pixels below the centre count here and those
    // above it in OverhangAfter.
    return thumb.height == 0 ? 0 : std::max(0, thumb.height - 1 - center.y - m_bar.GetMarginBefore());
}

template <class ImageState, int ImageCount, class WidgetState>
int ORVAK_LINEAR_METER::OverhangAfter(const Core::C2DSize& thumb) const
{
    const Core::C2DPoint center = ThumbCenter();
    if (m_bar.IsHorizontal())
        return thumb.width == 0 ? 0 : std::max(0, thumb.width - 1 - center.x - m_bar.GetMarginAfter());
    return thumb.height == 0 ? 0 : std::max(0, center.y - m_bar.GetMarginAfter());
}

template <class ImageState, int ImageCount, class WidgetState>
Core::C2DPoint ORVAK_LINEAR_METER::GetBarOffset() const
{
    const Core::C2DPoint bar = BarCenter();
    const Core::C2DPoint thumb = ThumbCenter();
    // Across the axis the part with the larger centre stays at 0 and the other moves to meet it:
    // with centres 3 for the bar and 8 for the thumb, the bar moves by 5.
    if (m_bar.IsHorizontal())
        return {std::max(0, thumb.x - m_bar.GetMarginBefore()), std::max(bar.y, thumb.y) - bar.y};
    // The bar's end is at the top, so the margin after it is the one that counts for y.
    return {std::max(bar.x, thumb.x) - bar.x, std::max(0, thumb.y - m_bar.GetMarginAfter())};
}

template <class ImageState, int ImageCount, class WidgetState>
Core::C2DPoint ORVAK_LINEAR_METER::GetThumbOffset() const
{
    const Core::C2DPoint bar = BarCenter();
    const Core::C2DPoint thumb = ThumbCenter();
    const Core::C2DPoint offset = GetBarOffset();
    // One less than the inner length, so that value 1 lands on the last inner pixel: a length of
    // 101 gives a travel of 100, and value 0.5 moves the thumb by 50.
    const double travel = static_cast<double>(m_bar.GetInnerLength()) - 1.0;
    const double value = m_bar.GetValue();
    if (m_bar.IsHorizontal())
        return {offset.x + m_bar.GetMarginBefore() - thumb.x + Nearest(travel * value),
                std::max(bar.y, thumb.y) - thumb.y};
    // y grows downward, so value 1 adds no travel and puts the thumb at the top.
    return {std::max(bar.x, thumb.x) - thumb.x,
            offset.y + m_bar.GetMarginAfter() - thumb.y + Nearest(travel * (1.0 - value))};
}

template <class ImageState, int ImageCount, class WidgetState>
Core::C2DSize ORVAK_LINEAR_METER::GetFullSize() const
{
    const Core::C2DSize bar = m_bar.GetSize();
    const Core::C2DSize thumb = m_thumb.GetMaxImageSize();
    const Core::C2DPoint barCenter = BarCenter();
    const Core::C2DPoint thumbCenter = ThumbCenter();
    const int overhangs = OverhangBefore(thumb) + OverhangAfter(thumb);
    // Across the axis the larger reaches on each side of the shared centre line add up: a thumb 20
    // high centred at 9 and a bar 10 high centred at 4 give 11 + 9 = 20.
    if (m_bar.IsHorizontal())
        return {bar.width + overhangs, std::max(thumb.height - thumbCenter.y, bar.height - barCenter.y) +
                                           std::max(thumbCenter.y, barCenter.y)};
    return {std::max(thumb.width - thumbCenter.x, bar.width - barCenter.x) + std::max(thumbCenter.x, barCenter.x),
            bar.height + overhangs};
}

template <class ImageState, int ImageCount, class WidgetState>
void ORVAK_LINEAR_METER::SetSize(const Core::C2DSize& size)
{
    C2DGraphicsBase::SetSize(size);
    const Core::C2DSize thumb = m_thumb.GetSize();
    // Only the length along the axis changes. A new width of 106 with overhangs of 3 and 3 leaves
    // the bar 100, and a width below the overhangs leaves it 0.
    const int overhangs = OverhangBefore(thumb) + OverhangAfter(thumb);
    Core::C2DSize bar = m_bar.GetSize();
    if (m_bar.IsHorizontal())
        bar.width = std::max(0, size.width - overhangs);
    else
        bar.height = std::max(0, size.height - overhangs);
    m_bar.SetSize(bar);
}

template <class ImageState, int ImageCount, class WidgetState>
void ORVAK_LINEAR_METER::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* clip)
{
    const Core::C2DRectangle whole(Core::C2DPoint(0, 0), GetSize());
    // The region is shifted below, so the caller's clip is copied first; without a clip the whole
    // drawing is used.
    const std::unique_ptr<Graphics::ISimple2DRegion> area(clip != nullptr ? clip->Clone()
                                                                           : new Graphics::CSimple2DRegion(whole));
    const Core::C2DPoint bar = GetBarOffset();
    surface.Translate(bar);
    // Moved against the translation, so that the region covers the same pixels in the bar's own
    // coordinates.
    area->Offset(Core::C2DPoint(-bar.x, -bar.y));
    m_bar.Draw(surface, area.get());
    // Each translation is undone before the next, as both offsets count from the drawing's corner.
    // The thumb comes second to lie on top of the bar.
    surface.Translate(Core::C2DPoint(-bar.x, -bar.y));
    const Core::C2DPoint thumb = GetThumbOffset();
    surface.Translate(thumb);
    m_thumb.Draw(surface, nullptr);
    surface.Translate(Core::C2DPoint(-thumb.x, -thumb.y));
}

template <class ImageState, int ImageCount, class WidgetState>
bool ORVAK_LINEAR_METER::HitTest(const Core::C2DPoint& point) const
{
    const Core::C2DPoint bar = GetBarOffset();
    // Each part tests the point in its own coordinates: with the bar at (3, 0), point (10, 4)
    // becomes (7, 4).
    if (m_bar.HitTest(Core::C2DPoint(point.x - bar.x, point.y - bar.y)))
        return true;
    const Core::C2DPoint thumb = GetThumbOffset();
    return m_thumb.HitTest(Core::C2DPoint(point.x - thumb.x, point.y - thumb.y));
}

template <class ImageState, int ImageCount, class WidgetState>
bool ORVAK_LINEAR_METER::IsTransparent() const
{
    const Core::C2DSize bar = m_bar.GetSize();
    const Core::C2DSize full = GetFullSize();
    // A bar smaller than the full size leaves pixels it does not cover. The thumb need not be
    // asked, as it lies over the bar.
    return m_bar.IsTransparent() || bar.width < full.width || bar.height < full.height;
}

#undef ORVAK_LINEAR_METER

// The members are defined in this source, so another set of arguments needs its own line here to
// link. GetImageIndex has to stay below the image count given.
template class TGUISkinParamLinearMeterGraphics<InactiveWidget::EStateValue, InactiveWidget::kStateCount,
                                                GUI::IWidgetBase::EWidgetState>;
template class TGUISkinParamLinearMeterGraphics<GUI::IWidgetBase::EWidgetState, 4, GUI::IWidgetBase::EWidgetState>;
} // namespace Orvak::DataModel::GUIWidgets
