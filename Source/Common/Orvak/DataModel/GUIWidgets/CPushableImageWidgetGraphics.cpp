/*
 * Keeps an image drawer in step with a state value: the state's number is used directly as the
 * image index, so the slot given to the setters must be the state's value. State changes come in
 * through one listener and select the image; redraw requests from the drawer go out through
 * another as the graphics' own. Drawing and hit-testing are passed to the drawer.
 */
#include "Orvak/DataModel/GUIWidgets/CPushableImageWidgetGraphics.h"

namespace Orvak::DataModel::GUIWidgets
{
CPushableImageWidgetGraphics::CPushableImageWidgetGraphics(Core::TIConstValue<PushableWidget::EStateValue>& state)
    : m_state(state)
{
    m_drawer.GetCatalog().SetCount(PushableWidget::kStateCount);
    m_state.GetValueChangedEventProvider().AddListener(m_stateCommand);
    m_drawer.GetRedrawEventProvider().AddListener(m_redrawRelay);
    // The listener hears only of later changes, so the state that holds now is picked by hand,
    // once the catalog has its slots.
    m_drawer.SetImageIndex(m_state.GetValue());
}

CPushableImageWidgetGraphics::~CPushableImageWidgetGraphics()
{
    // The state outlives this object and would otherwise keep a listener that points into it.
    m_state.GetValueChangedEventProvider().RemoveListener(m_stateCommand);
    m_drawer.GetRedrawEventProvider().RemoveListener(m_redrawRelay);
}

void CPushableImageWidgetGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* clip)
{
    m_drawer.Draw(surface, clip);
}

bool CPushableImageWidgetGraphics::HitTest(const Core::C2DPoint& point) const { return m_drawer.HitTest(point); }

bool CPushableImageWidgetGraphics::IsTransparent() const { return m_drawer.IsTransparent(); }

void CPushableImageWidgetGraphics::SetImage(int slot, const Graphics::ISharedImage& image)
{
    m_drawer.GetCatalog().SetImage(slot, image, nullptr);
}

void CPushableImageWidgetGraphics::SetAlphaImage(int slot, const Graphics::ISharedImage& image,
                                                 const Graphics::ISharedBitmap* mask, uint8_t threshold)
{
    m_drawer.GetCatalog().SetAlphaImage(slot, image, mask, threshold);
}

void CPushableImageWidgetGraphics::AdjustSizeToImages()
{
    m_drawer.AdjustSizeToImages();
    // The drawer's size is copied, not shared, and the image setters do not refresh it: call this
    // again after changing images.
    SetSize(m_drawer.GetSize());
}

void CPushableImageWidgetGraphics::OnStateChanged() { m_drawer.SetImageIndex(m_state.GetValue()); }
} // namespace Orvak::DataModel::GUIWidgets
