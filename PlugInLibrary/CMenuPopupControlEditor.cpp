/*
 * Runs a pop-up menu through a custom menu procedure that hands the Menu Manager's messages to the
 * editor. Build creates the scroll state with the procedure and the editor, MenuProc gets the
 * editor back from the menu, and the destructor disposes of the state.
 */
#include "PlugInLibrary/CMenuPopupControlEditor.h"

CMenuPopupControlEditor::~CMenuPopupControlEditor()
{
    m_scroll.Dispose();
}

void CMenuPopupControlEditor::Build()
{
    CControlEditor::Build();
    m_scroll.Create(&CMenuPopupControlEditor::MenuProc, this);
}

void CMenuPopupControlEditor::MenuProc(int16_t message, MenuRef menu, Rect* menuRect, Point hitPt,
                                       int16_t* whichItem)
{
    auto* editor = static_cast<CMenuPopupControlEditor*>(SMenuScrollState::GetEditor(menu));
    // A menu without an editor is ignored, and the outputs stay as they were.
    if (editor == nullptr)
        return;
    switch (message)
    {
    case kMenuDrawMsg:
        editor->DrawMenu(menuRect);
        break;
    case kMenuSizeMsg:
    {
        int16_t width = 0;
        int16_t height = 0;
        editor->GetMenuSize(&width, &height);
        SetMenuWidth(menu, width);
        SetMenuHeight(menu, height);
        break;
    }
    case kMenuPopUpMsg:
        editor->PopUpMenu(menuRect, hitPt);
        break;
    default:
        editor->AnswerMenuMessage(message, hitPt, whichItem);
        break;
    }
}

bool CMenuPopupControlEditor::AutoScroll(Point mouse)
{
    int16_t dh = 0;
    int16_t dv = 0;
    bool onStrip = false;
    // When no scroll is due at this point, the menu stays put and the caller gets false.
    if (!m_scroll.FindScroll(mouse, GetScrollScreen(), &dh, &dv, &onStrip))
        return false;
    ScrollMenu(dh, dv, onStrip);
    return true;
}
