#pragma once

#include "Orvak/DataModel/GUIWidgets/CActionButtonWidget.h"
#include "Orvak/DataModel/GUIWidgets/CPushableImageWidgetGraphics.h"

namespace Orvak::DataModel::GUIWidgets
{
// An image push button that runs an action (a skin's "IMAGE_ACTION_BUTTON"), one image per state.
class CGUIImageActionButton : public CActionButtonWidget
{
public:
    // The action must outlive the button, or be replaced through Connect first.
    explicit CGUIImageActionButton(Objects::IConstAction& action);
    CGUIImageActionButton(const CGUIImageActionButton&) = delete;
    CGUIImageActionButton& operator=(const CGUIImageActionButton&) = delete;
    ~CGUIImageActionButton() override;

    Graphics::I2DGraphics& GetGraphics() override { return m_graphics; }
    [[nodiscard]] CPushableImageWidgetGraphics& GetImageGraphics() { return m_graphics; }

private:
    CPushableImageWidgetGraphics m_graphics{GetState()};
};
} // namespace Orvak::DataModel::GUIWidgets
