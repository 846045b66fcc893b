/*
 * Runs the action stored at the chosen position; a position without one runs nothing.
 */
#include "Orvak/GUI/Mac/CMenu.h"

#include "Orvak/DataModel/Objects/IAction.h"

namespace Orvak::GUI
{
void CMenu::OnItemSelected(int index)
{
    if (DataModel::Objects::IConstAction* action = GetItemAction(index))
        action->Execute();
}
} // namespace Orvak::GUI
