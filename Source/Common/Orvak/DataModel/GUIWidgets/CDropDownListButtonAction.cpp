/*
 * Shows a parameter's positions as a popup menu and applies the one picked. Execute writes each
 * position's value into a scratch parameter and reads its text back through the text viewer, so
 * titles are made without touching the real parameter. That one is set only after a choice, while
 * the capture is still held.
 */
#include "Orvak/DataModel/GUIWidgets/CDropDownListButtonAction.h"

#include "Orvak/DataModel/Objects/CAction.h"
#include "Orvak/GUI/ILightWidget.h"
#include "Orvak/GUI/Mac/CPopupMenu.h"
#include "Orvak/GUI/Mac/OSXViewHelpers.h"

#include <algorithm>
#include <memory>

namespace Orvak::DataModel::GUIWidgets
{
namespace
{
// Ends the capture on every way out of the menu.
class CCaptureScope
{
public:
    explicit CCaptureScope(Core::ICapture& capture) : m_capture(capture) { m_capture.Capture(); }
    ~CCaptureScope() { m_capture.Release(); }
    CCaptureScope(const CCaptureScope&) = delete;
    CCaptureScope& operator=(const CCaptureScope&) = delete;

private:
    Core::ICapture& m_capture;
};

// Spreads the indices evenly over 0 to 1: with 5 positions, index 2 is at 0.5. A single position
// sits at 0, which avoids dividing by zero.
float MenuPosition(int index, int count)
{
    return count > 1 ? static_cast<float>(index) / static_cast<float>(count - 1) : 0.0F;
}
} // namespace

CDropDownListButtonAction::CDropDownListButtonAction(GUI::ILightWidget* widget, Controls::ICaptureParam& param)
    : m_widget(widget), m_control(param)
{
}

CDropDownListButtonAction::~CDropDownListButtonAction() = default;

void CDropDownListButtonAction::Execute()
{
    GUI::IWidget* root = m_widget != nullptr ? m_widget->GetNativeRoot() : nullptr;
    if (root == nullptr)
        return;
    const int count = m_control.GetStepsCount();
    if (count <= 0 || count > kMaxPositions)
        return;
    // Items are formatted with the parameter's own unit and value texts, from its description now.
    m_scratch.GetInfo().SetInfo(m_control.GetParam().GetInfo());
    // Owns its item actions, which go with it on every way out.
    GUI::CPopupMenu menu;
    for (int i = 0; i < count; ++i)
    {
        m_scratch.SetValue(m_control.PositionToValue(MenuPosition(i, count)));
        // Held here until AddItem has returned, so that the action is not leaked if that throws.
        auto item = std::make_unique<Objects::CAction>(nullptr, 0);
        item->GetInfo().SetName(m_textViewer.GetValue());
        menu.AddItem(*item, true);
        (void)item.release();
    }
    const float scaled = m_control.GetPosition() * static_cast<float>(count - 1);
    // Rounds halves up. The sum is made in double because a float just below 0.5, plus 0.5, can
    // round to 1.
    const int checked = std::clamp(static_cast<int>(static_cast<double>(scaled) + 0.5), 0, count - 1);
    menu.SetItemChecked(checked, true);

    // Declared after the menu, so the capture ends before the menu is destroyed.
    CCaptureScope capture(m_control);
    Core::C2DPoint anchor = m_widget->GetWindowPosition();
    anchor.x += m_widget->GetSize().width;
    anchor = GUI::ConvertWidgetPointToScreen(*root, anchor);
    const int chosen = menu.Popup(*root, anchor);
    if (chosen >= 0 && chosen < count)
        m_control.SetPosition(MenuPosition(chosen, count));
}
} // namespace Orvak::DataModel::GUIWidgets
