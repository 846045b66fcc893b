/*
 * Shows the menu through a temporary pop-up button cell of AppKit, which gets the native menu and
 * is clicked in code over a small frame in the widget's view. A choice arrives in OnItemSelected
 * while that click call is still running, and the index stored there is what Popup returns
 * afterwards.
 */
#include "Orvak/GUI/Mac/CPopupMenu.h"

#include "Orvak/DataModel/Objects/IAction.h"
#include "Orvak/GUI/IWidget.h"
#include "Orvak/GUI/Mac/CAutoreleasePool.h"
#include "Orvak/GUI/Mac/OSXGUIUtils.h"
#include "Orvak/GUI/Mac/OSXViewHelpers.h"
#include "Platform/Runtime/MessageSend.h"

namespace Orvak::GUI
{
namespace Runtime = Platform::Runtime;
using Runtime::Send;

void CPopupMenu::OnItemSelected(int index)
{
    // Remembered before the action runs, which may do anything, even close what shows the menu.
    m_selected = index;
    if (DataModel::Objects::IConstAction* action = GetItemAction(index))
        action->Execute();
}

int CPopupMenu::Popup(IWidget& widget, const Core::C2DPoint& point)
{
    static const NativeSelector initTextCell = NativeSelector::Register("initTextCell:pullsDown:");
    static const NativeSelector setAltersState = NativeSelector::Register("setAltersStateOfSelectedItem:");
    static const NativeSelector setAutoenablesItems = NativeSelector::Register("setAutoenablesItems:");
    static const NativeSelector setMenu = NativeSelector::Register("setMenu:");
    static const NativeSelector selectItemAtIndex = NativeSelector::Register("selectItemAtIndex:");
    static const NativeSelector performClick = NativeSelector::Register("performClickWithFrame:inView:");
    const CAutoreleasePool pool;
    // Reset for each showing, so that a dismissed menu answers -1 and not an earlier choice.
    m_selected = -1;
    NativeObject* view = widget.GetNativeView();
    Core::C2DPoint where = point;
    (void)ConvertScreenPointToView(view, where);
    // The cell wants a frame and not a point: (40, 20) in the view becomes the rectangle from (40,
    // 20) to (50, 30).
    const NSRect frame = ToNativeViewRect(view, Core::C2DRectangle(where, Core::C2DSize(10, 10)));

    NativeObject* empty = NSStringFromUTF8("");
    NativeObject* cell = Send<NativeObject*>(Runtime::CreateInstance(Runtime::LookupClass("NSPopUpButtonCell")),
                                             initTextCell, empty, NO);
    Runtime::Release(empty);
    Send<void>(cell, setAltersState, NO);
    // Otherwise AppKit would enable and disable the items by its own validation.
    Send<void>(cell, setAutoenablesItems, NO);
    Send<void>(cell, setMenu, GetNativeMenu());
    Send<void>(cell, selectItemAtIndex, 0);
    Send<void>(cell, performClick, frame, view);
    Runtime::Release(cell);
    return m_selected;
}
} // namespace Orvak::GUI
