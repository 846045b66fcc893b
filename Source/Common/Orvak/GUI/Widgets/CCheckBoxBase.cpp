#include "Orvak/GUI/Widgets/CCheckBoxBase.h"

#include "Orvak/GUI/Mac/COSXActionTarget.h"
#include "Orvak/GUI/Widgets/NativeControlSupport.h"
#include "Platform/AppKit/Constants.h"
#include "Platform/Runtime/Runtime.h"

namespace Orvak::GUI::Widgets
{
namespace Runtime = Platform::Runtime;
namespace AppKit = Platform::AppKit;

CCheckBoxBase::CCheckBoxBase()
    : m_clickCommand(this, &CCheckBoxBase::OnNativeAction)
{
    // Made once the command is: the target holds it as its interface, a virtual base of it, which
    // only a command under construction or made may be taken as.
    m_actionTarget = CreateActionTarget(&m_clickCommand);
    SetSize({18, 18});
    SetFocusable(true);
}

CCheckBoxBase::~CCheckBoxBase()
{
    DetachTarget(AsNativeControl(m_nativeView, "NSButton"));
    Runtime::Release(m_actionTarget);
}

bool CCheckBoxBase::CreateNativeView(IWidget& parent)
{
    const bool created =
        CreateNativeViewOfClass(parent.GetNativeView(), Runtime::LookupClass("NSButton"), "CCheckBoxBase");
    if (NativeObject* button = AsNativeControl(m_nativeView, "NSButton"))
    {
        Send<void>(button, Sel("setAllowsMixedState:"), NO);
        SendStyle(button);
        AttachTarget(button, m_actionTarget, "onAction:");
        // A title given before the control existed.
        SendTitle(button, m_title.GetString());
    }
    // A derived box brings the native state up to date here.
    Invalidate();
    return created;
}

void CCheckBoxBase::SendStyle(NativeObject* button) const
{
    if (button == nullptr)
        return;
    if (m_pushButtonStyle)
    {
        Send<void>(button, Sel("setButtonType:"), static_cast<unsigned>(AppKit::NSPushOnPushOffButton));
        Send<void>(button, Sel("setBezelStyle:"), static_cast<unsigned>(AppKit::NSRoundedBezelStyle));
    }
    else
    {
        Send<void>(button, Sel("setButtonType:"), static_cast<unsigned>(AppKit::NSSwitchButton));
    }
}

void CCheckBoxBase::SetTitle(const char* title)
{
    m_title = title != nullptr ? title : "";
    SendTitle(AsNativeControl(m_nativeView, "NSButton"), m_title.GetString());
}

void CCheckBoxBase::SetPushButtonStyle(bool pushButtonStyle)
{
    m_pushButtonStyle = pushButtonStyle;
    SendStyle(AsNativeControl(m_nativeView, "NSButton"));
}

void CCheckBoxBase::SetChecked(bool checked)
{
    Send<void>(AsNativeControl(m_nativeView, "NSButton"), Sel("setState:"), checked ? AppKit::NSOnState : AppKit::NSOffState);
}

bool CCheckBoxBase::IsChecked()
{
    NativeObject* button = AsNativeControl(m_nativeView, "NSButton");
    return button != nullptr && Send<int>(button, Sel("state")) == AppKit::NSOnState;
}

void CCheckBoxBase::OnNativeAction()
{
    GetEventsHandler().OnClicked();
    m_clicked.Notify();
}
} // namespace Orvak::GUI::Widgets
