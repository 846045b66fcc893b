/*
 * Shows a parameter as one frame of a film strip, with a strip image for each state. Refresh turns
 * the viewer's position into a frame number and picks the strip, while drawing, hit testing and
 * transparency are passed on to the inner drawer. The frame count is kept both here and in the
 * drawer, and SetImagesCount updates the two together.
 */
#include "Orvak/DataModel/GUIWidgets/CFilmStripParamGraphics.h"

#include "Orvak/DataModel/Controls/IParamViewer.h"

#include <algorithm>
#include <cmath>

namespace Orvak::DataModel::GUIWidgets
{
CFilmStripParamGraphics::CFilmStripParamGraphics(Controls::IParamViewer& viewer, Core::IEventProvider& stateChanged,
                                                 int stateCount)
    : m_viewer(viewer), m_stateChanged(stateChanged), m_stateCount(stateCount)
{
    m_drawer.GetCatalog().SetCount(m_stateCount);
    m_drawer.SetFrameCount(m_framesCount);
    m_viewer.GetPositionChangedEventProvider().AddListener(m_refreshCommand);
    m_stateChanged.AddListener(m_refreshCommand);
    m_drawer.GetRedrawEventProvider().AddListener(m_redrawRelay);
}

CFilmStripParamGraphics::~CFilmStripParamGraphics()
{
    // The viewer and the state event provider are used again here, so both must still exist when
    // this object is destroyed.
    m_viewer.GetPositionChangedEventProvider().RemoveListener(m_refreshCommand);
    m_stateChanged.RemoveListener(m_refreshCommand);
    m_drawer.GetRedrawEventProvider().RemoveListener(m_redrawRelay);
}

void CFilmStripParamGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* clip)
{
    m_drawer.Draw(surface, clip);
}

bool CFilmStripParamGraphics::HitTest(const Core::C2DPoint& point) const { return m_drawer.HitTest(point); }

bool CFilmStripParamGraphics::IsTransparent() const { return m_drawer.IsTransparent(); }

void CFilmStripParamGraphics::SetSize(const Core::C2DSize& size)
{
    C2DGraphicsBase::SetSize(size);
    // The inner drawer does the painting and hit testing, so its size must follow this one's.
    m_drawer.SetSize(size);
}

void CFilmStripParamGraphics::SetImagesCount(int count)
{
    // The frame size divides by the count, and a frame index past the strip would read outside it.
    count = std::max(count, 1);
    m_drawer.GetCatalog().SetCount(m_stateCount);
    // Normally the parameter gets one step a frame. With m_keepSteps its own step count stays, and
    // Refresh picks the nearest frame.
    if (!m_keepSteps)
        m_viewer.SetStepsCount(count);
    m_framesCount = count;
    m_drawer.SetFrameCount(count);
    // A frame chosen for the old count may lie past the new strip's end.
    Refresh();
}

void CFilmStripParamGraphics::SetImageOrientation(int orientation)
{
    m_drawer.SetVertical(orientation != 0 ? 1 : 0);
}

void CFilmStripParamGraphics::SetStateImage(int state, const Graphics::ISharedImage& image)
{
    m_drawer.GetCatalog().SetImage(state, image, nullptr);
}

void CFilmStripParamGraphics::SetStateAlphaImage(int state, const Graphics::ISharedImage& image,
                                                 const Graphics::ISharedBitmap* mask, uint8_t threshold)
{
    m_drawer.GetCatalog().SetAlphaImage(state, image, mask, threshold);
}

void CFilmStripParamGraphics::UpdateSize()
{
    m_drawer.AdjustSizeToFrames();
    // The drawer has just taken its size from the frames; this copies it to the outer graphics, so
    // the two agree.
    SetSize(m_drawer.GetSize());
}

void CFilmStripParamGraphics::Refresh()
{
    const double position = std::clamp(m_viewer.GetPosition(), 0.0F, 1.0F);
    const int last = m_framesCount - 1;
    // The nearest frame, halves up.
    const int frame = static_cast<int>(std::floor(position * last + 0.5));
    // With 64 frames, position 0.5 gives 31.5 + 0.5, so frame 32, and position 1 gives 63, the
    // last. SetImagesCount keeps the count at 1 or more, so the upper bound does not fall below 0.
    m_drawer.SetFrame(std::clamp(frame, 0, last));
    m_drawer.SetImageIndex(GetStripIndex());
}
} // namespace Orvak::DataModel::GUIWidgets
