/*
 * Wraps a native push button and turns its action message into one notification. The constructor
 * builds an action target around m_clickCommand and CreateNativeView connects it to the new
 * button; from then on a press travels from button to target to command to OnNativeAction. The
 * title is also kept here, so it can be set before the button exists.
 */
#include "Orvak/GUI/Widgets/CButton.h"

#include "Orvak/GUI/Mac/COSXActionTarget.h"
#include "Orvak/GUI/Widgets/NativeControlSupport.h"
#include "Platform/AppKit/Constants.h"
#include "Platform/Runtime/MessageSend.h"

namespace Orvak::GUI::Widgets
{
namespace Runtime = Platform::Runtime;
namespace AppKit = Platform::AppKit;

CButton::CButton()
    : m_clickCommand(this, &CButton::OnNativeAction)
{
    // Made once the command is: the target holds it as its interface, a virtual base of it, which
    // only a command under construction or made may be taken as.
    m_actionTarget = CreateActionTarget(&m_clickCommand);
    SetSize({80, 25});
    SetFocusable(true);
}

CButton::~CButton()
{
    // The button is unhooked before the target is released, since AppKit controls do not retain
    // their target and would be left pointing at freed memory.
    DetachTarget(AsNativeControl(m_nativeView, "NSButton"));
    Runtime::Release(m_actionTarget);
}

bool CButton::CreateNativeView(IWidget& parent)
{
    const bool created = CreateNativeViewOfClass(parent.GetNativeView(), Runtime::LookupClass("NSButton"), "CButton");
    if (NativeObject* button = AsNativeControl(m_nativeView, "NSButton"))
    {
        Send<void>(button, Sel("setAllowsMixedState:"), NO);
        Send<void>(button, Sel("setButtonType:"), static_cast<unsigned>(AppKit::NSMomentaryLightButton));
        AttachTarget(button, m_actionTarget, "onAction:");
        Send<void>(button, Sel("setBezelStyle:"), static_cast<unsigned>(AppKit::NSRoundedBezelStyle));
        // A title given before the control existed.
        SendTitle(button, m_title.GetString());
    }
    return created;
}

void CButton::SetTitle(const char* title)
{
    m_title = title != nullptr ? title : "";
    SendTitle(AsNativeControl(m_nativeView, "NSButton"), m_title.GetString());
}

void CButton::SetDefault(bool isDefault)
{
    // Nothing is remembered for later: before CreateNativeView the call has no effect.
    NativeObject* button = AsNativeControl(m_nativeView, "NSButton");
    if (button == nullptr)
        return;
    NativeObject* window = Send<NativeObject*>(button, Sel("window"));
    NativeObject* cell = Send<NativeObject*>(button, Sel("cell"));
    // Turning it off clears the window's default cell only if it is this button's, so another
    // button that has become the default stays so.
    if (isDefault)
        Send<void>(window, Sel("setDefaultButtonCell:"), cell);
    else if (Send<NativeObject*>(window, Sel("defaultButtonCell")) == cell)
        Send<void>(window, Sel("setDefaultButtonCell:"), static_cast<NativeObject*>(nullptr));
}

void CButton::Click()
{
    // Goes through AppKit's own click, so the event comes by the same route as a user's press.
    Send<void>(AsNativeControl(m_nativeView, "NSButton"), Sel("performClick:"),
               static_cast<NativeObject*>(nullptr));
}

void CButton::OnNativeAction()
{
    m_clicked.Notify();
}
} // namespace Orvak::GUI::Widgets
