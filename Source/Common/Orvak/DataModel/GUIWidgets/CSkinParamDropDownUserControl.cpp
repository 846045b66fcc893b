/*
 * Adds a parameter reset to the mouse and key handling of a button, by overriding single events of
 * the two target bases. AcceptsKey and OnKeyDown both ask IsResetKey, so the reset keys that are
 * claimed are exactly the ones that act.
 */
#include "Orvak/DataModel/GUIWidgets/CSkinParamDropDownUserControl.h"

#include "Orvak/DataModel/Controls/IParamViewer.h"
#include "Orvak/GUI/IKeyEvent.h"
#include "Orvak/GUI/IMouseEvent.h"

namespace Orvak::DataModel::GUIWidgets
{
namespace
{
bool IsResetKey(const GUI::IKeyEvent& event)
{
    // Both tests must hold: a key with its own code does not reset, whatever character it carries.
    return event.GetKey() == GUI::eKeyOther && (event.GetCharacter() == 'd' || event.GetCharacter() == 'D');
}
} // namespace

CSkinParamDropDownUserControl::CSkinParamDropDownUserControl(GUI::IMouseTarget& nextMouse,
                                                             GUI::IKeyboardTarget& nextKeyboard,
                                                             Controls::IParamControl& control)
    : CMouseTarget(&nextMouse), CKeyboardTarget(&nextKeyboard), m_control(control)
{
}

void CSkinParamDropDownUserControl::OnRightClick(const GUI::IMouseEvent& event)
{
    CMouseTarget::OnRightClick(event);
    // The reset lies between Capture and Release, so the whole change falls inside one capture.
    m_control.Capture();
    m_control.ResetToDefault();
    m_control.Release();
}

bool CSkinParamDropDownUserControl::AcceptsKey(const GUI::IKeyEvent& event)
{
    return IsResetKey(event) || CKeyboardTarget::AcceptsKey(event);
}

void CSkinParamDropDownUserControl::OnKeyDown(const GUI::IKeyEvent& event)
{
    if (IsResetKey(event))
        m_control.ResetToDefault();
    CKeyboardTarget::OnKeyDown(event);
}
} // namespace Orvak::DataModel::GUIWidgets
