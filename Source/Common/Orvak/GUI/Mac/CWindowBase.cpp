/*
 * Ties a framework window to the platform window it drives. GetWindowClass builds a window
 * subclass whose methods are the static functions below; these find their CWindowBase through the
 * window's owner pointer and pass the message on to it. The window also observes its own resize
 * and will-close notifications. Teardown can start from the destructor, from DestroySystemObject
 * or from the platform's dealloc. Each path stops the observers and leaves m_nativeWindow null,
 * which is how another path knows that nothing is left to do.
 */
#include "Orvak/GUI/Mac/CWindowBase.h"

#include "Orvak/GUI/CDummyEvent.h"
#include "Orvak/GUI/Mac/CWidgetAdapter.h"
#include "Orvak/GUI/Mac/NativeMessages.h"
#include "Orvak/GUI/Mac/OSXGUIUtils.h"
#include "Orvak/GUI/Mac/OSXWindowHelpers.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/ConstantStrings.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Thread.h"
#include "Platform/Runtime/MessageSend.h"

namespace Orvak::GUI
{
namespace Runtime = Platform::Runtime;
using Runtime::Send;
using namespace Private;

namespace
{
const NativeSelector kOnResized = NativeSelector::Register("CWindowBase_OnResized:");
const NativeSelector kOnWillClose = NativeSelector::Register("CWindowBase_OnWillClose:");

CWindowBase* OwnerOf(NativeObject* window)
{
    // IWindow is a virtual base, so only dynamic_cast can get from it to the derived class. The
    // result is null for a window without an owner and for one whose owner is not a CWindowBase.
    return dynamic_cast<CWindowBase*>(GetWindowOwner(window));
}
} // namespace

// The methods of the run-time window classes.
struct SWindowBaseMethods
{
    static void KeyDown(NativeObject* self, NativeSelector cmd, NativeObject* argument)
    {
        if (CWindowBase* owner = OwnerOf(self))
        {
            COSXNativeNSEvent event(self, cmd, argument);
            owner->OnNativeKeyEvent(event);
        }
    }

    static signed char AcceptsFirstResponder(NativeObject* self, NativeSelector cmd)
    {
        CWindowBase* owner = OwnerOf(self);
        if (owner == nullptr)
            return NO;
        COSXNativeBoolReturnEvent event(self, cmd);
        owner->OnAcceptsFirstResponder(event);
        return event.GetResult();
    }

    static signed char CanBecomeKeyWindow(NativeObject* self, NativeSelector cmd)
    {
        CWindowBase* owner = OwnerOf(self);
        if (owner == nullptr)
            return NO;
        COSXNativeBoolReturnEvent event(self, cmd);
        owner->OnCanBecomeKeyWindow(event);
        return event.GetResult();
    }

    static void KeyWindowChanged(NativeObject* self, NativeSelector cmd)
    {
        COSXNativeEvent event(self, cmd);
        // One function serves both becomeKeyWindow and resignKeyWindow; the selector given to the
        // event tells them apart. The superclass runs first, so focus listeners are told after the
        // platform has made its own change.
        event.CallSuperclass(Runtime::GetSuperclass(Runtime::GetObjectClass(self)));
        if (CWindowBase* owner = OwnerOf(self))
            owner->m_focusChanged.Notify();
    }

    static void WillClose(NativeObject* self, NativeSelector, NativeObject*)
    {
        static const NativeSelector removeChildWindow = NativeSelector::Register("removeChildWindow:");
        CWindowBase* owner = OwnerOf(self);
        if (owner == nullptr)
            return;
        owner->EndModal();
        if (NativeObject* parent = GetParentWindow(owner->m_nativeWindow))
            Send<void>(parent, removeChildWindow, owner->m_nativeWindow);
    }

    // Both branches must reach the superclass's dealloc, or the window's memory would not be
    // freed. With an owner that happens inside OnNativeDealloc; a detached window finds the
    // superclass through its own class.
    static void Dealloc(NativeObject* self, NativeSelector cmd)
    {
        COSXNativeEvent event(self, cmd);
        if (CWindowBase* owner = OwnerOf(self))
            owner->OnNativeDealloc(event);
        else
            event.CallSuperclass(Runtime::GetSuperclass(Runtime::GetObjectClass(self)));
    }

    static void Resized(NativeObject* self, NativeSelector, NativeObject*)
    {
        if (CWindowBase* owner = OwnerOf(self))
            owner->HandleNativeResize();
    }
};

CWindowBase::CWindowBase()
    : m_timerProvider(Platform::Foundation::CThread::Current()), m_threadInvoker(Platform::Foundation::CThread::Current())
{
    Platform::AppKit::ApplicationLoad();
}

CWindowBase::~CWindowBase()
{
    if (NativeObject* window = m_nativeWindow)
    {
        // The owner pointer goes first, so that callbacks set off by CloseNativeWindow cannot
        // reach a half-destroyed object. The observers must go before the handle is forgotten,
        // since StopNativeNotifications returns early on a null handle.
        SetWindowOwner(window, nullptr);
        StopNativeNotifications();
        ForgetNativeWindow();
        CloseNativeWindow(window);
    }
}

NativeClass* CWindowBase::GetWindowClass(NativeClass* superclass, const char* stem)
{
    // Stored even when the class already exists, because DefaultProc needs it in every window of
    // the class, not just in the one that built it.
    m_superclass = superclass;
    return GetOrBuildSubclass(superclass, stem, [this](NativeClass* base, const char* name) {
        return RegisterWindowClass(base, name);
    });
}

// Only allocates the pair and adds the methods; GetOrBuildSubclass registers it afterwards. A null
// answer reaches the caller of GetWindowClass as null.
NativeClass* CWindowBase::RegisterWindowClass(NativeClass* superclass, const char* name)
{
    NativeClass* cls = AllocateNativeClass(name, GetNativeClassName(superclass));
    if (cls == nullptr)
        return nullptr;
    AddNativeMethod(cls, NativeSelector::Register("keyDown:"), &SWindowBaseMethods::KeyDown);
    AddNativeMethod(cls, NativeSelector::Register("acceptsFirstResponder"), &SWindowBaseMethods::AcceptsFirstResponder);
    AddNativeMethod(cls, NativeSelector::Register("canBecomeKeyWindow"), &SWindowBaseMethods::CanBecomeKeyWindow);
    AddNativeMethod(cls, NativeSelector::Register("becomeKeyWindow"), &SWindowBaseMethods::KeyWindowChanged);
    AddNativeMethod(cls, NativeSelector::Register("resignKeyWindow"), &SWindowBaseMethods::KeyWindowChanged);
    AddNativeMethod(cls, kOnWillClose, &SWindowBaseMethods::WillClose);
    AddNativeMethod(cls, NativeSelector::Register("dealloc"), &SWindowBaseMethods::Dealloc);
    AddNativeMethod(cls, kOnResized, &SWindowBaseMethods::Resized);
    return cls;
}

void CWindowBase::StartNativeNotifications()
{
    if (m_nativeWindow == nullptr)
        return;
    // The window is both the observer and the observed object, so it hears only its own
    // notifications. StopNativeNotifications has to pass the same pair to undo this.
    Platform::Foundation::AddObserver(m_nativeWindow, kOnResized, Platform::AppKit::NSWindowDidResizeNotification(),
                                      m_nativeWindow);
    Platform::Foundation::AddObserver(m_nativeWindow, kOnWillClose, Platform::AppKit::NSWindowWillCloseNotification(),
                                      m_nativeWindow);
}

void CWindowBase::StopNativeNotifications()
{
    if (m_nativeWindow == nullptr)
        return;
    Platform::Foundation::RemoveObserver(m_nativeWindow, Platform::AppKit::NSWindowDidResizeNotification(),
                                         m_nativeWindow);
    Platform::Foundation::RemoveObserver(m_nativeWindow, Platform::AppKit::NSWindowWillCloseNotification(),
                                         m_nativeWindow);
}

void CWindowBase::OnNativeDealloc(COSXNativeEvent& event)
{
    // The order matters: listeners and OnDestroy run while the handle is still valid, the
    // observers are removed before the memory goes, and DefaultProc needs m_superclass, which
    // ForgetNativeWindow clears.
    m_destroyed.Notify();
    OnDestroy(event);
    StopNativeNotifications();
    m_events.Notify(event);
    // The platform's dealloc frees the window.
    DefaultProc(event);
    ForgetNativeWindow();
}

void CWindowBase::OnNativeKeyEvent(COSXNativeNSEvent& event)
{
    if (event.GetNSEvent() != nullptr)
        OnNativeKeyDown(event);
}

void CWindowBase::DefaultProc(INativeEvent& event)
{
    if (m_nativeWindow != nullptr && m_superclass != nullptr)
        event.CallSuperclass(m_superclass);
}

void CWindowBase::OnDestroy(const IEvent&)
{
    m_threadInvoker.SetThread(nullptr);
    m_threadInvoker.CancelPendingCalls();
}

void CWindowBase::SetNativeThread(std::shared_ptr<Platform::Foundation::CThread> thread)
{
    m_threadInvoker.SetThread(std::move(thread));
}

void CWindowBase::HandleNativeResize()
{
    m_size = GetSize();
    OnNativeSizeChanged();
    m_sizeChanged.Notify();
    const CDummyEvent dummy;
    m_events.Notify(dummy);
}

IWidget* CWindowBase::GetContent()
{
    static const NativeSelector contentView = NativeSelector::Register("contentView");
    if (m_nativeWindow == nullptr)
        return nullptr;
    return GetOrAdaptWidget(Send<NativeObject*>(m_nativeWindow, contentView));
}

void CWindowBase::SetContent(IWidget* content, int ownership)
{
    static const NativeSelector setContentView = NativeSelector::Register("setContentView:");
    static const NativeSelector setContentSize = NativeSelector::Register("setContentSize:");
    // The old content loses its listener before Replace, which may delete it. Setting the same
    // widget again also passes through here, so it ends up registered once, not twice.
    if (IWidget* old = m_content.GetObject())
        old->GetSizeChangedEventProvider().RemoveListener(m_fitToContent);
    // Holding the same widget again only takes the new ownership: it is never deleted here.
    m_content.Replace(content, ownership);
    if (content == nullptr)
        return;
    NativeObject* view = AsNSView(content->GetNativeView());
    if (m_nativeWindow != nullptr && view != nullptr)
    {
        // Read before setContentView:, because that call makes the platform resize the view to the
        // window's content area, and the view's own size would be lost.
        const NSSize size = NativeMessages::Frame(view).size;
        Send<void>(m_nativeWindow, setContentView, view);
        Send<void>(m_nativeWindow, setContentSize, size);
    }
    content->GetSizeChangedEventProvider().AddListener(m_fitToContent);
}

void CWindowBase::DestroySystemObject()
{
    NativeObject* window = m_nativeWindow;
    if (window == nullptr)
        return;
    CloseNativeWindow(window);
    // Closing may have freed the window, whose dealloc then did the work below.
    if (m_nativeWindow != nullptr)
    {
        // The window outlived its closing, so the teardown of OnNativeDealloc is done here without
        // the platform's dealloc. Clearing the owner makes a later dealloc go straight to the
        // superclass.
        m_destroyed.Notify();
        COSXNativeEvent event(nullptr, NativeSelector());
        OnDestroy(event);
        SetWindowOwner(window, nullptr);
        StopNativeNotifications();
    }
    ForgetNativeWindow();
}

void CWindowBase::ForgetNativeWindow()
{
    m_nativeWindow = nullptr;
    m_superclass = nullptr;
}
} // namespace Orvak::GUI
