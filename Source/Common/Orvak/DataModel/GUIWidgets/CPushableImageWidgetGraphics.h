#pragma once

#include "Orvak/Core/TCommand.h"
#include "Orvak/Core/TIValue.h"
#include "Orvak/DataModel/GUIWidgets/PushableWidget.h"
#include "Orvak/Graphics/C2DGraphicsBase.h"
#include "Orvak/Graphics/CMultiImageDrawer.h"

#include <cstdint>

namespace Orvak::DataModel::GUIWidgets
{
// An image button's face: one image per state, the one of the current state drawn and hit-tested.
// A state whose slot is empty shows nothing and takes no mouse.
class CPushableImageWidgetGraphics : public Graphics::C2DGraphicsBase
{
public:
    // The state must outlive the graphics.
    explicit CPushableImageWidgetGraphics(Core::TIConstValue<PushableWidget::EStateValue>& state);
    CPushableImageWidgetGraphics(const CPushableImageWidgetGraphics&) = delete;
    CPushableImageWidgetGraphics& operator=(const CPushableImageWidgetGraphics&) = delete;
    ~CPushableImageWidgetGraphics() override;

    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* clip) override;
    [[nodiscard]] bool HitTest(const Core::C2DPoint& point) const override;
    [[nodiscard]] bool IsTransparent() const override;

    void SetImage(int slot, const Graphics::ISharedImage& image);
    // Hit-tested through the mask.
    void SetAlphaImage(int slot, const Graphics::ISharedImage& image, const Graphics::ISharedBitmap* mask,
                       uint8_t threshold);
    // The size of the largest image, width and height each on its own.
    void AdjustSizeToImages();

private:
    void OnStateChanged();
    void RelayRedraw(const Core::C2DRectangle& area) { NotifyRedraw(area); }

    Core::TIConstValue<PushableWidget::EStateValue>& m_state;
    Graphics::CMultiImageDrawer m_drawer;
    Core::TCommand<CPushableImageWidgetGraphics> m_stateCommand{this, &CPushableImageWidgetGraphics::OnStateChanged};
    Core::TArgCommand<CPushableImageWidgetGraphics, const Core::C2DRectangle&> m_redrawRelay{
        this, &CPushableImageWidgetGraphics::RelayRedraw};
};
} // namespace Orvak::DataModel::GUIWidgets
