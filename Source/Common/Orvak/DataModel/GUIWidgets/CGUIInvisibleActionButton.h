#pragma once

#include "Orvak/DataModel/GUIWidgets/CActionButtonWidget.h"
#include "Orvak/DataModel/GUIWidgets/C2DEmptyGraphics.h"

namespace Orvak::DataModel::GUIWidgets
{
// An action button that draws nothing (a skin's "INVISIBLE_ACTION_BUTTON"), laid over a picture to
// make its rectangle clickable.
class CGUIInvisibleActionButton : public CActionButtonWidget
{
public:
    // The action must outlive the button, or be replaced through Connect first.
    explicit CGUIInvisibleActionButton(Objects::IConstAction& action);
    CGUIInvisibleActionButton(const CGUIInvisibleActionButton&) = delete;
    CGUIInvisibleActionButton& operator=(const CGUIInvisibleActionButton&) = delete;
    ~CGUIInvisibleActionButton() override;

    Graphics::I2DGraphics& GetGraphics() override { return m_graphics; }

private:
    Graphics::C2DEmptyGraphics m_graphics{true, true};
};
} // namespace Orvak::DataModel::GUIWidgets
