#include "Orvak/DataModel/GUIWidgets/CGUIImageParamMeterGraphics.h"

#include "Orvak/DataModel/Controls/IParamViewer.h"

#include <algorithm>
#include <cmath>

namespace Orvak::DataModel::GUIWidgets
{
CGUIImageParamMeterGraphics::CGUIImageParamMeterGraphics(Controls::IParamViewer& viewer,
                                                         Core::TIConstValue<InactiveWidget::EStateValue>& state)
    : m_viewer(viewer), m_state(state)
{
    m_drawer.GetCatalog().SetCount(InactiveWidget::kStateCount);
    m_drawer.SetFrameCount(m_framesCount);
    m_viewer.GetPositionChangedEventProvider().AddListener(m_refreshCommand);
    m_state.GetValueChangedEventProvider().AddListener(m_refreshCommand);
    m_drawer.GetRedrawEventProvider().AddListener(m_redrawRelay);
    Refresh();
}

CGUIImageParamMeterGraphics::~CGUIImageParamMeterGraphics()
{
    m_viewer.GetPositionChangedEventProvider().RemoveListener(m_refreshCommand);
    m_state.GetValueChangedEventProvider().RemoveListener(m_refreshCommand);
    m_drawer.GetRedrawEventProvider().RemoveListener(m_redrawRelay);
}

void CGUIImageParamMeterGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* clip)
{
    m_drawer.Draw(surface, clip);
}

bool CGUIImageParamMeterGraphics::HitTest(const Core::C2DPoint& point) const { return m_drawer.HitTest(point); }

bool CGUIImageParamMeterGraphics::IsTransparent() const { return m_drawer.IsTransparent(); }

void CGUIImageParamMeterGraphics::SetSize(const Core::C2DSize& size)
{
    C2DGraphicsBase::SetSize(size);
    m_drawer.SetSize(size);
}

void CGUIImageParamMeterGraphics::SetImagesCount(int count)
{
    // The frame size divides by the count, and a frame index past the strip would read outside it.
    count = std::max(count, 1);
    m_drawer.GetCatalog().SetCount(InactiveWidget::kStateCount);
    if (!m_keepSteps)
        m_viewer.SetStepsCount(count);
    m_framesCount = count;
    m_drawer.SetFrameCount(count);
    // A frame chosen for the old count may lie past the new strip's end.
    Refresh();
}

void CGUIImageParamMeterGraphics::SetImageOrientation(int orientation)
{
    m_drawer.SetVertical(orientation != 0 ? 1 : 0);
}

void CGUIImageParamMeterGraphics::SetStateImage(int state, const Graphics::ISharedImage& image)
{
    m_drawer.GetCatalog().SetImage(state, image, nullptr);
}

void CGUIImageParamMeterGraphics::SetStateAlphaImage(int state, const Graphics::ISharedImage& image,
                                                     const Graphics::ISharedBitmap* mask, uint8_t threshold)
{
    m_drawer.GetCatalog().SetAlphaImage(state, image, mask, threshold);
}

void CGUIImageParamMeterGraphics::UpdateSize()
{
    m_drawer.AdjustSizeToFrames();
    SetSize(m_drawer.GetSize());
}

void CGUIImageParamMeterGraphics::Refresh()
{
    const double position = std::clamp(m_viewer.GetPosition(), 0.0F, 1.0F);
    const int last = m_framesCount - 1;
    const int frame = static_cast<int>(std::floor(position * last + 0.5));
    m_drawer.SetFrame(std::clamp(frame, 0, last));
    m_drawer.SetImageIndex(m_state.GetValue());
}
} // namespace Orvak::DataModel::GUIWidgets
