/*
 * Drives a native pop-up list whose items and selection live only in the native control, while the
 * font is kept here too. Added items share one target, which reports a choice to
 * OnMenuItemSelected, and that updates the control before running the events handler.
 * CreateNativeView has to come before items are added, since it makes the control and gives the
 * target its menu.
 */
#include "Orvak/GUI/Widgets/CDropDownListWidgetBase.h"

#include "Orvak/GUI/Mac/CAutoreleasePool.h"
#include "Orvak/GUI/Mac/CMenuItemTarget.h"
#include "Orvak/GUI/Mac/OSXGUIUtils.h"
#include "Orvak/GUI/Widgets/NativeControlSupport.h"
#include "Orvak/Graphics/IFont.h"
#include "Platform/AppKit/ClassMethods.h"
#include "Platform/Runtime/Runtime.h"

namespace Orvak::GUI::Widgets
{
namespace Runtime = Platform::Runtime;

CDropDownListWidgetBase::CDropDownListWidgetBase()
    : m_itemCommand(this, &CDropDownListWidgetBase::OnMenuItemSelected),
      m_itemTarget(CreateMenuItemTarget(&m_itemCommand, nullptr))
{
    SetSize({80, 25});
    SetFocusable(true);
}

CDropDownListWidgetBase::~CDropDownListWidgetBase()
{
    NativeObject* popUp = PopUp();
    // Items point at the shared target, so they are detached before it is released below. Three
    // items are visited as 2, 1, 0; an empty list starts at -1 and skips the loop.
    for (int i = Send<int>(popUp, Sel("numberOfItems")) - 1; i >= 0; --i)
        DetachTarget(Send<NativeObject*>(popUp, Sel("itemAtIndex:"), i));
    delete m_font;
    Runtime::Release(m_itemTarget);
}

NativeObject* CDropDownListWidgetBase::PopUp() const
{
    return AsNativeControl(m_nativeView, "NSPopUpButton");
}

bool CDropDownListWidgetBase::CreateNativeView(IWidget& parent)
{
    const bool created = CreateNativeViewOfClass(parent.GetNativeView(), Runtime::LookupClass("NSPopUpButton"),
                                                 "CDropDownListWidgetBase");
    if (NativeObject* popUp = PopUp())
    {
        Send<void>(popUp, Sel("setPullsDown:"), NO);
        // Otherwise AppKit would decide by itself which items are enabled.
        Send<void>(popUp, Sel("setAutoenablesItems:"), NO);
        if (m_font != nullptr)
            Send<void>(popUp, Sel("setFont:"), static_cast<NativeObject*>(m_font->GetNativeFont()));
        // The target turns a chosen item into its index through the pop-up's menu.
        SetMenuItemTargetMenu(m_itemTarget, Send<NativeObject*>(popUp, Sel("menu")));
    }
    return created;
}

void CDropDownListWidgetBase::SetFont(const Graphics::IFont& font)
{
    delete m_font;
    // The clone is owned here and lets a font set before the control exists be applied in
    // CreateNativeView.
    m_font = font.Clone();
    Send<void>(PopUp(), Sel("setFont:"), static_cast<NativeObject*>(m_font != nullptr ? m_font->GetNativeFont() : nullptr));
}

int CDropDownListWidgetBase::AddItem(const char* text)
{
    NativeObject* popUp = PopUp();
    if (popUp == nullptr)
        return 0;
    const CAutoreleasePool pool;
    const int index = Send<int>(popUp, Sel("numberOfItems"));
    NativeObject* title = NSStringFromUTF8(text != nullptr ? text : "");
    Send<void>(popUp, Sel("addItemWithTitle:"), title);
    NativeObject* item = Send<NativeObject*>(popUp, Sel("itemAtIndex:"), index);
    AttachTarget(item, m_itemTarget, "menuItemSelected:");
    Runtime::Release(title);
    return index;
}

int CDropDownListWidgetBase::ReserveItems(int count, int)
{
    // Nothing is set aside; the count is just handed back.
    return count;
}

int CDropDownListWidgetBase::GetItemCount()
{
    return Send<int>(PopUp(), Sel("numberOfItems"));
}

void CDropDownListWidgetBase::SetSelectedIndex(int index)
{
    // Selecting from code sends no action, so the events handler does not run; -1 clears the
    // selection.
    Send<void>(PopUp(), Sel("selectItemAtIndex:"), index);
}

void CDropDownListWidgetBase::OnMenuItemSelected(int index)
{
    NativeObject* popUp = PopUp();
    {
        const CAutoreleasePool pool;
        // The control takes the new index before the handler runs, so a handler that reads the
        // selection finds the choice already made.
        Send<void>(popUp, Sel("setObjectValue:"), Platform::AppKit::NSNumberClass::numberWithInt(index));
        Send<void>(popUp, Sel("synchronizeTitleAndSelectedItem"));
    }
    GetEventsHandler().OnSelectionBegin();
    GetEventsHandler().OnItemSelected(index);
    GetEventsHandler().OnSelectionEnd();
}
} // namespace Orvak::GUI::Widgets
