/*
 * Creates the native window for a framework window, applies the state configured beforehand and
 * runs it modally on request. The titled and panel helpers both go through
 * CreateNativeWindowOfClass, which links the parent, lets the events target accept or refuse the
 * window, and then starts notifications and shows it. RunModal blocks in the application's modal
 * loop until EndModal stops it. The two share the modal flag, and a pointer to a local of RunModal
 * lets the destructor report that the object is gone.
 */
#include "Orvak/GUI/Mac/CWindow.h"

#include "Orvak/GUI/CEvent.h"
#include "Orvak/GUI/IButton.h"
#include "Orvak/GUI/IKeyEvent.h"
#include "Orvak/GUI/ILightWidget.h"
#include "Orvak/GUI/Mac/CAutoreleasePool.h"
#include "Orvak/GUI/Mac/COSXKeyEvent.h"
#include "Orvak/GUI/Mac/COSXSizeEvent.h"
#include "Orvak/GUI/Mac/OSXGUIUtils.h"
#include "Orvak/GUI/Mac/OSXWindowHelpers.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/ClassMethods.h"
#include "Platform/AppKit/Constants.h"
#include "Platform/Foundation/Thread.h"
#include "Platform/Runtime/MessageSend.h"

namespace Orvak::GUI
{
namespace Runtime = Platform::Runtime;
namespace AppKit = Platform::AppKit;
using Runtime::Send;
using namespace Private;

CWindow::CWindow() : m_eventsHandler(*this), m_keyboardTarget(*this) {}

CWindow::~CWindow()
{
    // Non-null only while RunModal is on the stack. The flag it points to lives in that call's
    // frame, so it can still be read there after this object is gone.
    if (m_modalRunAlive != nullptr)
    {
        *m_modalRunAlive = false;
        // Ends this window's loop once: the close that follows must not end another window's.
        EndModal();
        m_modal = false;
    }
}

bool CWindow::CreateInLightWidget(ILightWidget& light)
{
    IWidget* root = light.GetNativeRoot();
    if (root == nullptr)
        return false;
    // Moved before creation, which builds the window's frame from the stored position.
    Move(light.GetWindowPosition());
    return CreateInWidget(*root);
}

NativeClass* CWindow::RegisterWindowClass(NativeClass* superclass, const char* name)
{
    NativeClass* cls = CWindowBase::RegisterWindowClass(superclass, name);
    // The runtime accepts new instance variables only between allocating a class pair and
    // registering it, so the base method has to return the class still unregistered.
    Runtime::AddIvar(cls, "m_GUIWindowBaseMember", "^{CWindowBase=}");
    return cls;
}

bool CWindow::CreateNativeWindowOfClass(NativeObject* parentWindow, NativeClass* superclass, const char* stem,
                                        unsigned styleMask)
{
    static const NativeSelector init = NativeSelector::Register("initWithContentRect:styleMask:backing:defer:");
    static const NativeSelector setAutorecalculates = NativeSelector::Register("setAutorecalculatesKeyViewLoop:");
    static const NativeSelector addChildWindow = NativeSelector::Register("addChildWindow:ordered:");
    static const NativeSelector level = NativeSelector::Register("level");
    static const NativeSelector setLevel = NativeSelector::Register("setLevel:");
    static const NativeSelector setReleasedWhenClosed = NativeSelector::Register("setReleasedWhenClosed:");
    static const NativeSelector recalculateKeyViewLoop = NativeSelector::Register("recalculateKeyViewLoop");
    static const NativeSelector setAlphaValue = NativeSelector::Register("setAlphaValue:");

    if (m_nativeWindow != nullptr)
        DestroySystemObject();
    // The cached size is only kept while there is no window: read it directly.
    const Core::C2DRectangle rect(m_position, m_size);
    NativeClass* cls = GetWindowClass(superclass, stem);
    const NSRect frame = ToNativeRect(GetFirstScreen(), rect);
    // The stored size is that of the whole frame, while the initializer expects the content area.
    // Without the conversion a titled window would come out taller by its title bar.
    const NSRect content = AppKit::NSWindowClass::contentRectForFrameRect(frame, styleMask);
    NativeObject* window = Send<NativeObject*>(Runtime::CreateInstance(cls), init, content, styleMask,
                                               NSUInteger{AppKit::NSBackingStoreBuffered}, YES);
    if (window == nullptr)
    {
        m_superclass = nullptr;
        return false;
    }
    SetWindowOwner(window, this);
    Send<void>(window, setAutorecalculates, YES);
    if (NativeObject* parent = AsNSWindow(parentWindow))
    {
        Send<void>(parent, addChildWindow, window, NSInteger{AppKit::NSWindowAbove});
        const NSInteger parentLevel = Send<NSInteger>(parent, level);
        // Keeps a child from lying in a lower level than its parent: under a parent at level 3, a
        // window at 0 is raised to 3 and one at 5 keeps its level.
        if (Send<NSInteger>(window, level) < parentLevel)
            Send<void>(window, setLevel, parentLevel);
    }
    SetNativeWindow(window);
    SetNativeThread(Platform::Foundation::CThread::Current());
    const COSXOpenEvent open(rect);
    // The window is already set as the native window, so the target can work with it in OnCreate.
    // A refusal undoes the creation; notifications have not been started at this point, so the
    // window is also forgotten explicitly.
    if (!GetEventsTarget().OnCreate(open))
    {
        DestroySystemObject();
        ForgetNativeWindow();
        return false;
    }
    StartNativeNotifications();
    // NSWindow has this on by default but NSPanel does not. Setting it makes both give up their
    // creation reference on closing, which is why RunModal takes one of its own.
    Send<void>(window, setReleasedWhenClosed, YES);
    Send<void>(window, recalculateKeyViewLoop);
    // Sets the current default button again now that a native window exists for it to act on.
    GetDefaultButtonManager().SetDefaultButton(GetDefaultButtonManager().GetDefaultButton());
    ShowNativeWindow(window, m_visible);
    SetWindowEnabled(window, m_enabled);
    SetWindowTitle(window, m_title.GetString());
    Send<void>(window, setAlphaValue, static_cast<CGFloat>(m_opacity));
    return m_nativeWindow != nullptr;
}

bool CWindow::CreateTitledWindow(NativeObject* parentWindow)
{
    return CreateNativeWindowOfClass(parentWindow, Runtime::LookupClass("NSWindow"), "CWindow",
                                     AppKit::NSTitledWindowMask | AppKit::NSClosableWindowMask);
}

bool CWindow::CreatePanel(NativeObject* parentWindow)
{
    static const NativeSelector standardWindowButton = NativeSelector::Register("standardWindowButton:");
    static const NativeSelector setHidden = NativeSelector::Register("setHidden:");
    static const NativeSelector setParentWindow = NativeSelector::Register("setParentWindow:");
    if (!CreateNativeWindowOfClass(parentWindow, Runtime::LookupClass("NSPanel"), "CWindow",
                                   AppKit::NSTitledWindowMask | AppKit::NSUtilityWindowMask))
        return false;
    // A button that the style lacks comes back as nil, and a message to nil does nothing.
    for (NSInteger button : {NSInteger{AppKit::NSWindowZoomButton}, NSInteger{AppKit::NSWindowMiniaturizeButton}})
        Send<void>(Send<NativeObject*>(m_nativeWindow, standardWindowButton, button), setHidden, YES);
    // The parent served during creation to raise the panel's level; this clears the link itself.
    Send<void>(m_nativeWindow, setParentWindow, static_cast<NativeObject*>(nullptr));
    return true;
}

void CWindow::OnDestroy(const IEvent& event)
{
    // The target is told first, before the base class does its own part of the destruction.
    GetEventsTarget().OnDestroy(event);
    CWindowBase::OnDestroy(event);
}

void CWindow::OnNativeKeyDown(COSXNativeNSEvent& event)
{
    static const NativeSelector type = NativeSelector::Register("type");
    if (Send<NSUInteger>(event.GetNSEvent(), type) == AppKit::NSKeyDown && COSXKeyEvent(event).GetKey() == eKeyEscape &&
        IsCloseOnEscape())
    {
        // The key ends here: it is not passed on to the base, and no member is touched once the
        // window is destroyed.
        DestroySystemObject();
        return;
    }
    CWindowBase::OnNativeKeyDown(event);
}

void CWindow::RunModal()
{
    static const NativeSelector runModalForWindow = NativeSelector::Register("runModalForWindow:");
    const CAutoreleasePool pool;
    NativeObject* window = GetNativeWindow();
    if (window == nullptr)
        return;
    bool alive = true;
    // Runs of the same window can nest, so the enclosing run's flag is saved and put back
    // afterwards.
    bool* const outer = m_modalRunAlive;
    m_modalRunAlive = &alive;
    m_modal = true;
    // Closing releases the window; the loop still names it until it returns.
    Runtime::Retain(window);
    (void)Send<NSInteger>(AppKit::SharedApplication(), runModalForWindow, window);
    Runtime::Release(window);
    // A step of the loop may have deleted this window.
    if (!alive)
    {
        // The destructor clears just the innermost flag. With two nested runs, the inner one
        // passes the news on here, so that the outer one also returns without touching members.
        if (outer != nullptr)
            *outer = false;
        return;
    }
    m_modalRunAlive = outer;
    // Still modal if an enclosing run of this window goes on, so a later EndModal can stop that
    // loop too.
    m_modal = outer != nullptr;
}

void CWindow::EndModal()
{
    static const NativeSelector stopModal = NativeSelector::Register("stopModal");
    // stopModal acts on whichever modal loop is current in the application. Without this test,
    // closing a window that is not modal would end another window's loop.
    if (m_modal)
        Send<void>(AppKit::SharedApplication(), stopModal);
}
} // namespace Orvak::GUI
