/*
 * Converts a parameter's position to a list index and back: position changes arrive through
 * Invalidate, while the events handler captures the parameter when a selection begins and writes
 * the chosen item's position.
 */
#include "Orvak/DataModel/GUIWidgets/CGUISysParamDropDownList.h"

namespace Orvak::DataModel::GUIWidgets
{
CGUISysParamDropDownList::CGUISysParamDropDownList(Controls::ICaptureParam& param)
    : m_control(param),
      m_refresh(std::make_unique<Core::TCommand<CGUISysParamDropDownList>>(this, &CGUISysParamDropDownList::Invalidate))
{
    m_control.GetPositionChangedEventProvider().AddListener(*m_refresh);
}

CGUISysParamDropDownList::~CGUISysParamDropDownList()
{
    m_control.GetPositionChangedEventProvider().RemoveListener(*m_refresh);
}

bool CGUISysParamDropDownList::CreateNativeView(GUI::IWidget& parent)
{
    if (!CDropDownListWidgetBase::CreateNativeView(parent))
        return false;
    Invalidate();
    return true;
}

void CGUISysParamDropDownList::Invalidate()
{
    const int count = GetItemCount();
    if (count > 0)
    {
        // Adding 0.5 before truncation picks the nearest item, halves going up: with 5 items,
        // position 0.6 gives 2.4 and index 2, while 0.625 gives 2.5 and index 3.
        const float scaled = static_cast<float>(count - 1) * m_control.GetPosition();
        SetSelectedIndex(static_cast<int>(static_cast<double>(scaled) + 0.5));
    }
    CDropDownListWidgetBase::Invalidate();
}

void CGUISysParamDropDownList::CEventsHandler::OnSelectionBegin()
{
    m_list.m_control.Capture();
}

void CGUISysParamDropDownList::CEventsHandler::OnItemSelected(int index)
{
    Controls::CParamControl& control = m_list.m_control;
    const int count = m_list.GetItemCount();
    // With 5 items, index 3 gives 3 / 4 = 0.75. A single item would divide by zero, so it takes
    // the bottom position.
    if (count > 1)
        control.SetPosition(static_cast<float>(index) / static_cast<float>(count - 1));
    else if (count == 1)
        control.SetPosition(0.0f);
    control.Release();
}

void CGUISysParamDropDownList::CEventsHandler::OnSelectionEnd()
{
    m_list.m_control.Release();
}
} // namespace Orvak::DataModel::GUIWidgets
