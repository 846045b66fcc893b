/*
 * Ties a native view to its C++ widget in both directions. A run-time subclass of the view's class
 * carries the static functions of SWidgetBaseMethods, which find the widget from the view, or from
 * the tracker object for tracking messages, and pass the message to its handlers and signals.
 * Default handling goes to m_superclass, the class the subclass was made from. The tie can end
 * from the native side through dealloc, or from the C++ side through DestroySystemObject or the
 * destructor. On each road notifications stop before ForgetView, because stopping them still needs
 * m_nativeView.
 */
#include "Orvak/GUI/Mac/CWidgetBase.h"

#include "Orvak/Core/CCharString.h"
#include "Orvak/GUI/CDummyEvent.h"
#include "Orvak/GUI/ICursor.h"
#include "Orvak/GUI/Mac/NativeMessages.h"
#include "Orvak/GUI/Mac/OSXCursors.h"
#include "Orvak/GUI/Mac/OSXGUIUtils.h"
#include "Orvak/GUI/Mac/OSXViewHelpers.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/ClassMethods.h"
#include "Platform/AppKit/Constants.h"
#include "Platform/AppKit/ConstantStrings.h"
#include "Platform/Foundation/Array.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Thread.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace Orvak::GUI
{
namespace Runtime = Platform::Runtime;
using Runtime::Send;
using namespace Private;

namespace
{
// The instance variable is added, written and read by this one name; it holds a plain pointer that
// the widget's destructor clears.
constexpr const char* kTrackerMember = "m_GUIWidgetBaseDataMember";
constexpr unsigned kTrackingOptions = 0x643;

// RegisterViewClass adds a method under this same name; if the two differed, the notification
// would reach a view with no such method.
const NativeSelector kFrameChanged = NativeSelector::Register("CWidgetBase_OnFrameChanged:");
NativeObject* const kNoObject = nullptr;

NativeClass* TrackerClass();
} // namespace

// The methods that the run-time classes of widget views and trackers run.
struct SWidgetBaseMethods
{
    // Serves mouse, key, modifier and wheel messages alike; the selector travels along to tell
    // them apart. A message to a view without a widget is dropped.
    static void Input(NativeObject* self, NativeSelector cmd, NativeObject* argument)
    {
        if (CWidgetBase* widget = CWidgetBase::GetWidgetOfView(self))
            widget->ForwardInput(self, cmd, argument);
    }

    static NativeObject* HitTest(NativeObject* self, NativeSelector cmd, NSPoint point)
    {
        CWidgetBase* widget = CWidgetBase::GetWidgetOfView(self);
        // Null tells the platform that neither this view nor its subviews take the point.
        if (widget == nullptr)
            return nullptr;
        COSXNativeHitTestEvent event(self, cmd, point);
        widget->OnNativeHitTest(event);
        return event.GetResult();
    }

    static signed char AcceptsFirstResponder(NativeObject* self, NativeSelector cmd)
    {
        CWidgetBase* widget = CWidgetBase::GetWidgetOfView(self);
        if (widget == nullptr)
            return NO;
        COSXNativeBoolReturnEvent event(self, cmd);
        widget->OnAcceptsFirstResponder(event);
        return event.GetResult();
    }

    static signed char BecomeFirstResponder(NativeObject* self, NativeSelector cmd)
    {
        return ChangeFocus(self, cmd, true);
    }

    static signed char ResignFirstResponder(NativeObject* self, NativeSelector cmd)
    {
        return ChangeFocus(self, cmd, false);
    }

    // The widget's handler decides the answer through the event. The stored state and the signal
    // follow only when the answer is yes and the state really changes, so a second gain while
    // m_hasFocus is already true returns its answer without notifying.
    static signed char ChangeFocus(NativeObject* self, NativeSelector cmd, bool gaining)
    {
        CWidgetBase* widget = CWidgetBase::GetWidgetOfView(self);
        // A view that has lost its widget agrees, since a refusal to resign would hold the focus
        // where it is.
        if (widget == nullptr)
            return YES;
        COSXNativeBoolReturnEvent event(self, cmd);
        if (gaining)
            widget->OnBecomeFirstResponder(event);
        else
            widget->OnResignFirstResponder(event);
        if (event.GetResult() != NO && widget->m_hasFocus != gaining)
        {
            widget->m_hasFocus = gaining;
            widget->m_focusChanged.Notify();
        }
        return event.GetResult();
    }

    static signed char CanBecomeKeyView(NativeObject* self, NativeSelector)
    {
        CWidgetBase* widget = CWidgetBase::GetWidgetOfView(self);
        return widget == nullptr || widget->m_focusable ? YES : NO;
    }

    static void Dealloc(NativeObject* self, NativeSelector cmd)
    {
        COSXNativeEvent event(self, cmd);
        if (CWidgetBase* widget = CWidgetBase::GetWidgetOfView(self))
            widget->OnNativeDealloc(event);
        else
            event.CallSuperclass(Runtime::GetSuperclass(Runtime::GetObjectClass(self)));
    }

    static void FrameChanged(NativeObject* self, NativeSelector, NativeObject*)
    {
        if (CWidgetBase* widget = CWidgetBase::GetWidgetOfView(self))
            widget->HandleFrameChange();
    }

    static void VisibilityChanged(NativeObject* self, NativeSelector)
    {
        static const NativeSelector isHidden = NativeSelector::Register("isHidden");
        CWidgetBase* widget = CWidgetBase::GetWidgetOfView(self);
        if (widget == nullptr)
            return;
        const bool visible = Send<BOOL>(self, isHidden) == NO;
        if (visible == widget->m_visible)
            return;
        widget->m_visible = visible;
        widget->m_visibleChanged.Notify();
    }

    static void SetEnabled(NativeObject* self, NativeSelector cmd, bool enabled)
    {
        CWidgetBase* widget = CWidgetBase::GetWidgetOfView(self);
        if (widget == nullptr)
            return;
        COSXNativeBoolEvent event(self, cmd, enabled);
        // The platform's own handling comes first, so OnNativeEnable sees the view already
        // switched. Both run even when the value stays the same; only the signal below needs a
        // change.
        widget->DefaultProc(event);
        widget->OnNativeEnable(event);
        if (enabled == widget->m_enabled)
            return;
        widget->m_enabled = enabled;
        widget->m_enabledChanged.Notify();
    }

    static void SetShouldNotMoveWhileResize(NativeObject* self, NativeSelector, signed char flag)
    {
        if (CWidgetBase* widget = CWidgetBase::GetWidgetOfView(self))
            widget->m_shouldNotMoveWhileResize = flag != NO;
    }

    static signed char ShouldNotMoveWhileResize(NativeObject* self, NativeSelector)
    {
        CWidgetBase* widget = CWidgetBase::GetWidgetOfView(self);
        return widget == nullptr || widget->m_shouldNotMoveWhileResize ? YES : NO;
    }

    static void Track(NativeObject* self, NativeSelector cmd, NativeObject* argument)
    {
        // Here self is the tracker object and not the view, so the widget comes from the instance
        // variable. It is null once the widget is gone, and the widget may also have no view at
        // the moment.
        auto* widget = static_cast<CWidgetBase*>(Runtime::GetIvar(self, kTrackerMember));
        if (widget == nullptr || widget->m_nativeView == nullptr)
            return;
        widget->Track(cmd, argument);
    }
};

namespace
{
NativeClass* TrackerClass()
{
    const std::unique_ptr<char[]> name(MakeUniqueClassName("CWidgetBase_ObjCAreaTrackerClass"));
    // This runs for each widget made. A class already registered under the name is used again,
    // since the runtime refuses a second one of the same name.
    if (NativeClass* existing = GetNativeClass(name.get()))
        return existing;
    NativeClass* cls = AllocateNativeClass(name.get(), nullptr);
    if (cls == nullptr)
        return nullptr;
    for (const char* selector : {"mouseMoved:", "mouseEntered:", "mouseExited:", "cursorUpdate:"})
        AddNativeMethod(cls, NativeSelector::Register(selector), &SWidgetBaseMethods::Track);
    // The runtime accepts new instance variables only between allocating a class and registering
    // it.
    Runtime::AddIvar(cls, kTrackerMember, "^{CWidgetBase=}");
    RegisterNativeClass(cls);
    return cls;
}
} // namespace

// The invoker starts without a thread; it gets one when a view is taken on, as in
// CWidgetAdapter::Attach.
CWidgetBase::CWidgetBase()
    : m_timerProvider(Platform::Foundation::CThread::Current()),
      m_threadInvoker(nullptr),
      m_redrawCommand(this, &CWidgetBase::Redraw)
{
    // Prepares AppKit in a process that may not have started as a Cocoa application, before the
    // first native object is made.
    Platform::AppKit::ApplicationLoad();
    m_tracker = Runtime::CreateInstance(TrackerClass());
    Runtime::SetIvar(m_tracker, kTrackerMember, this);
}

CWidgetBase::~CWidgetBase()
{
    if (NativeObject* view = m_nativeView)
    {
        // Cleared first: removing the view below can free it, and its dealloc must then find no
        // widget instead of calling into one that is being destroyed. The local pointer is needed
        // because ForgetView clears the member.
        SetViewOwner(view, nullptr);
        StopNativeNotifications();
        ForgetView();
        RemoveView(view);
    }
    Runtime::Release(m_trackingArea);
    m_trackingArea = nullptr;
    // Something else may still hold the tracker after the release, so a late tracking message has
    // to find null here.
    Runtime::SetIvar(m_tracker, kTrackerMember, nullptr);
    Runtime::Release(m_tracker);
    m_tracker = nullptr;
}

CWidgetBase* CWidgetBase::GetWidgetOfView(NativeObject* view)
{
    // The owner is known only as a CWidgetRoot; one that is not a CWidgetBase gives null, the same
    // as no owner.
    return dynamic_cast<CWidgetBase*>(GetViewOwner(view));
}

NativeClass* CWidgetBase::GetViewClass(NativeClass* superclass, const char* stem)
{
    // Stored per widget, whether or not the subclass exists already, because DefaultProc does
    // nothing without it. RegisterViewClass is virtual, so a derived widget can supply its own set
    // of methods.
    m_superclass = superclass;
    return GetOrBuildSubclass(superclass, stem, [this](NativeClass* base, const char* name) {
        return RegisterViewClass(base, name);
    });
}

NativeClass* CWidgetBase::RegisterViewClass(NativeClass* superclass, const char* name)
{
    NativeClass* cls = AllocateNativeClass(name, GetNativeClassName(superclass));
    if (cls == nullptr)
        return nullptr;
    const auto add = [cls](const char* selector, auto imp) {
        AddNativeMethod(cls, NativeSelector::Register(selector), imp);
    };
    for (const char* selector : {"mouseDown:", "mouseDragged:", "mouseUp:", "rightMouseDown:", "rightMouseDragged:",
                                 "rightMouseUp:", "otherMouseDown:", "otherMouseDragged:", "otherMouseUp:"})
        add(selector, &SWidgetBaseMethods::Input);
    add("hitTest:", &SWidgetBaseMethods::HitTest);
    add("acceptsFirstResponder", &SWidgetBaseMethods::AcceptsFirstResponder);
    add("becomeFirstResponder", &SWidgetBaseMethods::BecomeFirstResponder);
    add("resignFirstResponder", &SWidgetBaseMethods::ResignFirstResponder);
    add("canBecomeKeyView", &SWidgetBaseMethods::CanBecomeKeyView);
    for (const char* selector : {"keyDown:", "keyUp:", "flagsChanged:", "scrollWheel:"})
        add(selector, &SWidgetBaseMethods::Input);
    add("dealloc", &SWidgetBaseMethods::Dealloc);
    add("CWidgetBase_OnFrameChanged:", &SWidgetBaseMethods::FrameChanged);
    add("viewDidHide:", &SWidgetBaseMethods::VisibilityChanged);
    add("viewDidUnhide:", &SWidgetBaseMethods::VisibilityChanged);
    add("setEnabled:", &SWidgetBaseMethods::SetEnabled);
    add("vlrExtSetShouldNotMoveWhileResize:", &SWidgetBaseMethods::SetShouldNotMoveWhileResize);
    add("vlrExtShouldNotMoveWhileResize", &SWidgetBaseMethods::ShouldNotMoveWhileResize);
    return cls;
}

void CWidgetBase::StartNativeNotifications()
{
    static const NativeSelector setPosts = NativeSelector::Register("setPostsFrameChangedNotifications:");
    static const NativeSelector bounds = NativeSelector::Register("bounds");
    static const NativeSelector initTrackingArea = NativeSelector::Register("initWithRect:options:owner:userInfo:");
    static const NativeSelector addTrackingArea = NativeSelector::Register("addTrackingArea:");
    // A second call while notifications run does nothing, which avoids a double observer and a
    // second tracking area.
    if (m_nativeView == nullptr || m_notificationsStarted)
        return;
    // The subviews stand where they were placed against the frame as it is now.
    m_lastFrameSize = GetSize();
    // The view observes itself and names itself as the sender, so frame changes of other views do
    // not arrive here.
    Platform::Foundation::AddObserver(m_nativeView, kFrameChanged, Platform::AppKit::NSViewFrameDidChangeNotification(),
                                      m_nativeView);
    Send<void>(m_nativeView, setPosts, YES);
    Runtime::Release(m_trackingArea);
    // The tracker owns the area instead of the view, so tracking messages go to
    // SWidgetBaseMethods::Track and leave the view's own methods for them alone.
    m_trackingArea = Send<NativeObject*>(Runtime::CreateInstance(Runtime::LookupClass("NSTrackingArea")),
                                         initTrackingArea, Send<NSRect>(m_nativeView, bounds), kTrackingOptions,
                                         m_tracker, kNoObject);
    Send<void>(m_nativeView, addTrackingArea, m_trackingArea);
    m_notificationsStarted = true;
}

void CWidgetBase::StopNativeNotifications()
{
    static const NativeSelector removeTrackingArea = NativeSelector::Register("removeTrackingArea:");
    // Needs the view: were it already forgotten, this branch would be skipped and the view would
    // stay registered as an observer. A repeated call sends the view nothing, as the flag is
    // cleared below.
    if (m_notificationsStarted && m_nativeView != nullptr)
    {
        Platform::Foundation::RemoveObserver(m_nativeView, Platform::AppKit::NSViewFrameDidChangeNotification(),
                                             m_nativeView);
        Send<void>(m_nativeView, removeTrackingArea, m_trackingArea);
    }
    Runtime::Release(m_trackingArea);
    m_trackingArea = nullptr;
    m_notificationsStarted = false;
}

// The order matters. Listeners hear of the end and the observer and tracking area are removed
// while the view is still alive; DefaultProc then needs both m_nativeView and m_superclass, so
// they are cleared last. After DefaultProc no message may go to the view.
void CWidgetBase::OnNativeDealloc(COSXNativeEvent& event)
{
    m_destroyed.Notify();
    OnDestroy(event);
    StopNativeNotifications();
    m_events.Notify(event);
    // The platform's dealloc frees the view.
    DefaultProc(event);
    ForgetView();
}

void CWidgetBase::DefaultProc(INativeEvent& event)
{
    // Starting at the stored superclass skips the widget methods, so the message cannot come back
    // to this widget. Once the view is forgotten, this does nothing.
    if (m_nativeView != nullptr && m_superclass != nullptr)
        event.CallSuperclass(m_superclass);
}

void CWidgetBase::OnDestroy(const IEvent&)
{
    m_threadInvoker.SetThread(nullptr);
    // A redraw still waiting would otherwise run for a view that is going. The flag has to fall
    // with it, or PostRedraw would believe one is pending and never post again.
    m_threadInvoker.CancelPendingCalls();
    m_redrawPosted = false;
}

void CWidgetBase::SetOpacity(float opacity)
{
    static const NativeSelector setAlphaValue = NativeSelector::Register("setAlphaValue:");
    // Clamped before both uses, so the view and the base class get the same value.
    opacity = ClampOpacity(opacity);
    Send<void>(m_nativeView, setAlphaValue, static_cast<CGFloat>(opacity));
    CWidgetRoot::SetOpacity(opacity);
}

void CWidgetBase::Invalidate()
{
    NativeMessages::MarkForRedraw(m_nativeView);
    PostRedraw();
}

void CWidgetBase::InvalidateRect(const Core::C2DRectangle& rect)
{
    InvalidateViewRect(m_nativeView, rect);
    PostRedraw();
}

void CWidgetBase::PostRedraw()
{
    // Several invalidations share one posted redraw: three InvalidateRect calls in a row mark
    // three areas but post once. When Post answers false the flag stays down and the next
    // invalidation tries again. Without deferred redraw the view is only marked, and the platform
    // draws it in its own time.
    if (!m_redrawPosted && m_deferredRedraw)
        m_redrawPosted = m_threadInvoker.Post(&m_redrawCommand, false);
}

void CWidgetBase::Redraw()
{
    static const NativeSelector displayIfNeeded = NativeSelector::Register("displayIfNeeded");
    // Lowered before drawing, so that an invalidation made while drawing can post the next redraw.
    m_redrawPosted = false;
    Send<void>(m_nativeView, displayIfNeeded);
}

bool CWidgetBase::CanTakeFocus()
{
    static const NativeSelector canBecomeKeyView = NativeSelector::Register("canBecomeKeyView");
    // For a view of a widget class this comes back to SWidgetBaseMethods::CanBecomeKeyView, which
    // answers from m_focusable.
    return Send<BOOL>(m_nativeView, canBecomeKeyView) != NO;
}

void CWidgetBase::DestroySystemObject()
{
    NativeObject* view = m_nativeView;
    if (view == nullptr)
        return;
    RemoveView(view);
    // Removal may have freed the view, whose dealloc then did the work below.
    if (m_nativeView == nullptr)
        return;
    // Something else still holds the view, so no dealloc came and the same steps are taken by
    // hand. With its owner cleared, the view lives on without a widget. The event is empty because
    // no native message caused this.
    m_destroyed.Notify();
    COSXNativeEvent event(nullptr, NativeSelector());
    OnDestroy(event);
    SetViewOwner(view, nullptr);
    StopNativeNotifications();
    ForgetView();
}

// Only clears fields: it neither releases the view nor stops its notifications, so callers do that
// around it.
void CWidgetBase::ForgetView()
{
    m_nativeView = nullptr;
    m_superclass = nullptr;
    m_shouldNotMoveWhileResize = false;
}

void CWidgetBase::ForwardInput(NativeObject* view, NativeSelector selector, NativeObject* argument)
{
    COSXNativeNSEvent event(view, selector, argument);
    if (event.GetNSEvent() == nullptr)
        return;
    OnNativeInputEvent(event);
    // Listeners come after the widget's own handler and get a separate constant event, built from
    // the NSEvent held once that handler has run.
    const COSXNativeNSEvent copy(view, selector, event.GetNSEvent());
    m_events.Notify(copy);
}

void CWidgetBase::HandleFrameChange()
{
    static const NativeSelector subviews = NativeSelector::Register("subviews");
    static const NativeSelector setFrameOrigin = NativeSelector::Register("setFrameOrigin:");
    const Core::C2DSize size = GetSize();
    // The platform also reports a mere move of the frame; listeners for size must not hear of
    // that.
    const bool sizeChanged = size != m_lastFrameSize;
    // In 64 bits: a side at the end of the int range (a layout's sum saturated there) must not wrap.
    const int64_t shift =
        std::max<int64_t>(int64_t{size.height} - 1, 0) - std::max<int64_t>(int64_t{m_lastFrameSize.height} - 1, 0);
    // In an unflipped view y runs up from the bottom edge, so subviews must move with the height
    // to keep their distance from the top. A child at y 20 and 30 high in a view of 100 ends 50
    // below the top; after growth to 150 it moves to y 70 and still does. Flipped views measure
    // from the top and need no move.
    if (shift != 0 && !NativeMessages::IsFlipped(m_nativeView))
    {
        NativeObject* children = Send<NativeObject*>(m_nativeView, subviews);
        std::vector<NativeObject*> list;
        for (std::size_t i = 0; i < Platform::Foundation::ArrayCount(children); ++i)
            list.push_back(Runtime::Retain(Platform::Foundation::ArrayObjectAt(children, i)));
        for (NativeObject* child : list)
        {
            const NSRect frame = NativeMessages::Frame(child);
            Send<void>(child, setFrameOrigin, NSMakePoint(frame.origin.x, frame.origin.y + static_cast<CGFloat>(shift)));
            Runtime::Release(child);
        }
    }
    // Set before the handlers run: if one of them resizes the view, the nested call measures from
    // this size and does not shift the children twice.
    m_lastFrameSize = size;
    OnNativeFrameChanged();
    if (sizeChanged)
        m_sizeChanged.Notify();
    const CDummyEvent dummy;
    m_events.Notify(dummy);
}

void CWidgetBase::Track(NativeSelector selector, NativeObject* argument)
{
    static const NativeSelector locationInWindow = NativeSelector::Register("locationInWindow");
    static const NativeSelector convertPointFromView = NativeSelector::Register("convertPoint:fromView:");
    static const NativeSelector hitTest = NativeSelector::Register("hitTest:");
    static const NativeSelector type = NativeSelector::Register("type");
    static const NativeSelector superview = NativeSelector::Register("superview");

    COSXNativeNSEvent event(m_nativeView, selector, argument);
    NativeObject* nsEvent = event.GetNSEvent();
    const unsigned eventType = Send<NSUInteger>(nsEvent, type);
    const bool movedOrEntered =
        eventType == Platform::AppKit::NSMouseMoved || eventType == Platform::AppKit::NSMouseEntered;

    // A tracking area can report the pointer even where another view covers this one. The topmost
    // ancestor is found so that a hit test over the whole tree can tell which view really takes
    // the point.
    NativeObject* top = nullptr;
    for (NativeObject* up = Send<NativeObject*>(m_nativeView, superview); up != nullptr;
         up = Send<NativeObject*>(up, superview))
        top = up;
    // An exit is not tested, since the pointer has then left the view and the test would swallow
    // the message. A view without a superview skips the test too, and leaves the cursor alone.
    const bool pointed = movedOrEntered && top != nullptr;
    if (pointed)
    {
        const NSPoint location = Send<NSPoint>(nsEvent, locationInWindow);
        const NSPoint point = Send<NSPoint>(top, convertPointFromView, location, kNoObject);
        if (Send<NativeObject*>(top, hitTest, point) != m_nativeView)
        {
            // When a covered view still counts as under the pointer, one last move reaches the
            // widget before the state is cleared. Further covered moves are then dropped, as are
            // covered entries, and m_events hears of none of them.
            if (eventType == Platform::AppKit::NSMouseMoved && IsMouseOver())
            {
                OnNativeTrackingEvent(event);
                SetMouseOver(false);
            }
            return;
        }
    }
    OnNativeTrackingEvent(event);
    // After the event has reached the widget: a view that hosts light widgets answers the cursor of
    // the one the pointer is over, which the event itself may have changed.
    if (pointed)
    {
        ICursor* cursor = GetCursor();
        // The arrow replaces a missing cursor, so that the shape set by a view visited before does
        // not remain.
        SetNativeCursor(cursor != nullptr ? cursor->GetNativeCursor() : Platform::AppKit::NSCursorClass::arrowCursor());
    }
    m_events.Notify(event);
}
} // namespace Orvak::GUI
