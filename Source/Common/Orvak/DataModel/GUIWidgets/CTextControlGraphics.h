#pragma once

#include "Orvak/Core/TCommand.h"
#include "Orvak/Core/TIValue.h"
#include "Orvak/DataModel/GUIWidgets/PushableWidget.h"
#include "Orvak/Graphics/C2DGraphicsBase.h"
#include "Orvak/Graphics/CRGBColor.h"
#include "Orvak/Graphics/CTextDrawer.h"

#include <array>

namespace Orvak::DataModel::GUIWidgets
{
// A text drawn in one colour per state of its widget. Its whole rectangle takes the mouse, so
// that a click beside the letters still reaches the widget.
class CTextControlGraphics : public Graphics::C2DGraphicsBase
{
public:
    // Text and state must outlive the graphics.
    CTextControlGraphics(Core::TIConstValue<const char*>& text, Core::TIConstValue<PushableWidget::EStateValue>& state);
    CTextControlGraphics(const CTextControlGraphics&) = delete;
    CTextControlGraphics& operator=(const CTextControlGraphics&) = delete;
    ~CTextControlGraphics() override;

    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* clip) override;
    [[nodiscard]] bool HitTest(const Core::C2DPoint&) const override { return true; }
    [[nodiscard]] bool IsTransparent() const override { return m_textDrawer.IsTransparent(); }
    void SetSize(const Core::C2DSize& size) override;

    // A changed colour shows the current state's colour at once, whichever state was changed; the
    // same colour again changes nothing. A state outside 0 .. 4 is ignored.
    void SetStateColor(int state, const Graphics::CRGBColor& color);
    void ApplyStateColor();
    void UpdateSize();
    // Font, format and automatic sizing are set here.
    [[nodiscard]] Graphics::CTextDrawer& GetTextDrawer() { return m_textDrawer; }

private:
    void RelayRedraw(const Core::C2DRectangle& area) { NotifyRedraw(area); }

    Graphics::CTextDrawer m_textDrawer;
    std::array<Graphics::CRGBColor, PushableWidget::kStateCount> m_colors{};
    Core::TArgCommand<CTextControlGraphics, const Core::C2DRectangle&> m_redrawRelay{
        this, &CTextControlGraphics::RelayRedraw};
    Core::TCommand<CTextControlGraphics> m_stateListener{this, &CTextControlGraphics::ApplyStateColor};
    Core::TCommand<CTextControlGraphics> m_sizeListener{this, &CTextControlGraphics::UpdateSize};
    Core::TIConstValue<PushableWidget::EStateValue>& m_state;
};
} // namespace Orvak::DataModel::GUIWidgets
