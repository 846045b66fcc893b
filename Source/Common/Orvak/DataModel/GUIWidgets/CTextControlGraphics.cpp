/*
 * Shows a text through m_textDrawer and colours it from an array indexed by the widget's state.
 * Listeners pass the drawer's redraws on, recolour the text when the state changes and copy the
 * drawer's size when that changes. Size runs both ways: SetSize sets the drawer, whose size event
 * comes back through UpdateSize.
 */
#include "Orvak/DataModel/GUIWidgets/CTextControlGraphics.h"

namespace Orvak::DataModel::GUIWidgets
{
CTextControlGraphics::CTextControlGraphics(Core::TIConstValue<const char*>& text,
                                           Core::TIConstValue<PushableWidget::EStateValue>& state)
    : m_textDrawer(text), m_state(state)
{
    m_textDrawer.GetRedrawEventProvider().AddListener(m_redrawRelay);
    m_state.GetValueChangedEventProvider().AddListener(m_stateListener);
    m_textDrawer.GetSizeChangedEventProvider().AddListener(m_sizeListener);
    // The listeners hear later changes only, so the present size and state are taken over once
    // here.
    UpdateSize();
    ApplyStateColor();
}

CTextControlGraphics::~CTextControlGraphics()
{
    m_textDrawer.GetRedrawEventProvider().RemoveListener(m_redrawRelay);
    m_state.GetValueChangedEventProvider().RemoveListener(m_stateListener);
    m_textDrawer.GetSizeChangedEventProvider().RemoveListener(m_sizeListener);
}

void CTextControlGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* clip)
{
    m_textDrawer.Draw(surface, clip);
}

void CTextControlGraphics::SetSize(const Core::C2DSize& size)
{
    m_textDrawer.SetSize(size);
    C2DGraphicsBase::SetSize(size);
}

void CTextControlGraphics::SetStateColor(int state, const Graphics::CRGBColor& color)
{
    // Checked before the cast below, which would turn a negative state into a huge index.
    if (state < 0 || state >= PushableWidget::kStateCount)
        return;
    Graphics::CRGBColor& stored = m_colors[static_cast<size_t>(state)];
    if (stored == color)
        return;
    stored = color;
    ApplyStateColor();
}

void CTextControlGraphics::ApplyStateColor()
{
    const int state = m_state.GetValue();
    // For a state outside the array the text keeps the colour it had.
    if (state >= 0 && state < PushableWidget::kStateCount)
        m_textDrawer.SetTextColor(m_colors[static_cast<size_t>(state)]);
}

void CTextControlGraphics::UpdateSize() { SetSize(m_textDrawer.GetSize()); }
} // namespace Orvak::DataModel::GUIWidgets
