#include "Orvak/DataModel/GUIWidgets/CParamKnobGraphics.h"

#include "Orvak/DataModel/Controls/IParamViewer.h"

#include <algorithm>
#include <cmath>

namespace Orvak::DataModel::GUIWidgets
{
CParamKnobGraphics::CParamKnobGraphics(Controls::IParamControl& control,
                                       Core::TIConstValue<PushableWidget::EStateValue>& state)
    : m_control(control), m_state(state)
{
    m_drawer.GetCatalog().SetCount(PushableWidget::kStateCount);
    m_drawer.SetFrameCount(m_framesCount);
    m_control.GetPositionChangedEventProvider().AddListener(m_refreshCommand);
    m_state.GetValueChangedEventProvider().AddListener(m_refreshCommand);
    m_drawer.GetRedrawEventProvider().AddListener(m_redrawRelay);
    Refresh();
}

CParamKnobGraphics::~CParamKnobGraphics()
{
    m_control.GetPositionChangedEventProvider().RemoveListener(m_refreshCommand);
    m_state.GetValueChangedEventProvider().RemoveListener(m_refreshCommand);
    m_drawer.GetRedrawEventProvider().RemoveListener(m_redrawRelay);
}

void CParamKnobGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* clip)
{
    m_drawer.Draw(surface, clip);
}

bool CParamKnobGraphics::HitTest(const Core::C2DPoint& point) const { return m_drawer.HitTest(point); }

bool CParamKnobGraphics::IsTransparent() const { return m_drawer.IsTransparent(); }

void CParamKnobGraphics::SetSize(const Core::C2DSize& size)
{
    m_drawer.SetSize(size);
    C2DGraphicsBase::SetSize(size);
}

void CParamKnobGraphics::SetImagesCount(int count)
{
    // The frame size divides by the count, and a frame index past the strip would read outside it.
    count = std::max(count, 1);
    m_drawer.GetCatalog().SetCount(PushableWidget::kStateCount);
    m_control.SetStepsCount(count);
    m_framesCount = count;
    m_drawer.SetFrameCount(count);
    Refresh();
}

void CParamKnobGraphics::SetImageOrientation(int orientation) { m_drawer.SetVertical(orientation != 0 ? 1 : 0); }

void CParamKnobGraphics::SetStateImage(int state, const Graphics::ISharedImage& image)
{
    m_drawer.GetCatalog().SetImage(state, image, nullptr);
}

void CParamKnobGraphics::SetStateAlphaImage(int state, const Graphics::ISharedImage& image,
                                            const Graphics::ISharedBitmap* mask, uint8_t threshold)
{
    m_drawer.GetCatalog().SetAlphaImage(state, image, mask, threshold);
}

void CParamKnobGraphics::UpdateSize()
{
    m_drawer.AdjustSizeToFrames();
    SetSize(m_drawer.GetSize());
}

void CParamKnobGraphics::Refresh()
{
    const float position = std::clamp(m_control.GetPosition(), 0.0F, 1.0F);
    const int last = m_framesCount - 1;
    // The nearest frame, halves up.
    const int frame = static_cast<int>(std::floor(position * static_cast<float>(last) + 0.5F));
    m_drawer.SetFrame(std::clamp(frame, 0, last));
    m_drawer.SetImageIndex(m_state.GetValue());
}
} // namespace Orvak::DataModel::GUIWidgets
