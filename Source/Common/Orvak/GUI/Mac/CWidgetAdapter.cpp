/*
 * Gives a native view that has no widget one of its own, by changing the view's class to a
 * run-time subclass and entering the pair in the view map. GetOrAdaptWidget looks for an existing
 * owner first and makes an adapter only when there is none. An adapter leaves the registry when
 * its view is deallocated, or when it is destroyed while it still holds a view. Leaving the view
 * map reads m_nativeView, so it has to come before the view is forgotten.
 */
#include "Orvak/GUI/Mac/CWidgetAdapter.h"

#include "Orvak/GUI/Mac/CLockedObjectList.h"
#include "Orvak/GUI/Mac/CNativeViewMap.h"
#include "Orvak/GUI/Mac/OSXGUIUtils.h"
#include "Orvak/GUI/Mac/OSXViewHelpers.h"
#include "Platform/Foundation/Thread.h"
#include "Platform/Runtime/MessageSend.h"

namespace Orvak::GUI
{
namespace
{
// Made on first use; whatever it still holds at unload is detached and deleted.
CLockedObjectList& AdapterRegistry()
{
    static CLockedObjectList registry;
    return registry;
}
} // namespace

CWidgetAdapter::CWidgetAdapter(NativeObject* view)
{
    Attach(view);
    m_lastFrameSize = GetSize();
    AdapterRegistry().Add(this);
}

CWidgetAdapter::~CWidgetAdapter()
{
    if (m_nativeView != nullptr)
    {
        AdapterRegistry().Remove(this);
        LeaveViewMap();
    }
}

void CWidgetAdapter::Attach(NativeObject* object)
{
    static const NativeSelector canBecomeKeyView = NativeSelector::Register("canBecomeKeyView");
    if (GetViewOwner(object) != nullptr)
        return;
    NativeObject* view = AsNSView(object);
    if (view != nullptr)
    {
        // Asked of the view's own class, before it changes.
        m_focusable = Platform::Runtime::Send<BOOL>(view, canBecomeKeyView) != NO;
        // GetViewClass also stores the view's present class in m_superclass, which Detach and
        // OnNativeDealloc later put back.
        SetNativeClass(view, GetViewClass(Platform::Runtime::GetObjectClass(view), "GUIWidgetAdapter"));
        SetNativeView(view);
        m_threadInvoker.SetThread(Platform::Foundation::CThread::Current());
    }
    StartNativeNotifications();
    CNativeViewMap::GetInstance().Add(view, this);
}

void CWidgetAdapter::LeaveViewMap()
{
    CNativeViewMap::GetInstance().Remove(m_nativeView);
}

void CWidgetAdapter::Detach()
{
    StopNativeNotifications();
    if (m_nativeView != nullptr && m_superclass != nullptr)
        SetNativeClass(m_nativeView, m_superclass);
    LeaveViewMap();
    ForgetView();
}

void CWidgetAdapter::OnNativeDealloc(Private::COSXNativeEvent& event)
{
    if (m_nativeView != nullptr && m_superclass != nullptr)
        SetNativeClass(m_nativeView, m_superclass);
    LeaveViewMap();
    CWidgetBase::OnNativeDealloc(event);
    // The base call has forgotten the view, so the destructor will skip its own removal; without
    // this line the registry would keep a pointer to a deleted adapter.
    AdapterRegistry().Remove(this);
    // The view that the adapter stood for is gone; nothing is left to adapt.
    delete this;
}

IWidget* GetOrAdaptWidget(NativeObject* view)
{
    view = AsNSView(view);
    if (view == nullptr)
        return nullptr;
    if (CWidgetRoot* owner = GetViewOwner(view))
        return owner;
    return new CWidgetAdapter(view);
}
} // namespace Orvak::GUI
