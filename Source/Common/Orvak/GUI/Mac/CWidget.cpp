/*
 * Ties a native view class to a framework widget. The native methods added here find the widget
 * through an instance variable of the view; messages that carry something on are wrapped in an
 * event on the stack and given to the widget, which passes them to its events, mouse or keyboard
 * target, its graphics, or the platform's own implementation. CreateNativeViewOfClass must set
 * those variables before the view joins its parent, because joining can already send messages.
 * Button, modifier and mouse-over state kept between messages decides which clicks, key changes
 * and enter or leave calls the targets hear.
 */
#include "Orvak/GUI/Mac/CWidget.h"

#include "Orvak/GUI/CEvent.h"
#include "Orvak/GUI/IKeyEvent.h"
#include "Orvak/GUI/ILightWidget.h"
#include "Orvak/GUI/Mac/CCursor.h"
#include "Orvak/GUI/Mac/COSXKeyEvent.h"
#include "Orvak/GUI/Mac/COSXMouseEvent.h"
#include "Orvak/GUI/Mac/COSXSizeEvent.h"
#include "Orvak/GUI/Mac/CWidgetAdapter.h"
#include "Orvak/GUI/Mac/NativeMessages.h"
#include "Orvak/GUI/Mac/OSXCursors.h"
#include "Orvak/GUI/Mac/OSXGUIUtils.h"
#include "Orvak/GUI/Mac/OSXViewHelpers.h"
#include "Orvak/Graphics/CBitmap.h"
#include "Orvak/Graphics/CDrawSurface.h"
#include "Orvak/Graphics/CSimple2DRegion.h"
#include "Orvak/Graphics/I2DGraphics.h"
#include "Platform/AppKit/ClassMethods.h"
#include "Platform/AppKit/Constants.h"
#include "Platform/Foundation/Thread.h"
#include "Platform/Graphics/Context.h"

#include <memory>

namespace Orvak::GUI
{
namespace Runtime = Platform::Runtime;
namespace AppKit = Platform::AppKit;
using Runtime::Send;
using namespace Private;

namespace
{
constexpr const char* kWidgetBaseMember = "m_GUIWidgetBaseMember";
constexpr const char* kWidgetMember = "m_GUIWidgetMember";

// The variable holds an untyped address that was stored as CWidgetRoot*, so it has to be read back
// as exactly that type before the cast down; reading it as CWidget* could give a wrong address.
// The result is null until CreateNativeViewOfClass has set the variable, for instance during
// initWithFrame:, and the methods below must cope with that.
CWidget* WidgetOfDrawingView(NativeObject* view)
{
    return dynamic_cast<CWidget*>(static_cast<CWidgetRoot*>(Runtime::GetIvar(view, kWidgetBaseMember)));
}
} // namespace

// The methods that the custom-drawn view class adds to the widget view methods.
struct SWidgetMethods
{
    static void DrawRect(NativeObject* self, NativeSelector cmd, NSRect rect)
    {
        if (CWidget* widget = WidgetOfDrawingView(self))
        {
            COSXNativeDrawEvent event(self, cmd, rect);
            widget->OnDraw(event);
        }
    }

    // AppKit does not draw what lies behind an opaque view, so a widget that lets anything show
    // through has to answer NO.
    static signed char IsOpaque(NativeObject* self, NativeSelector cmd)
    {
        if (CWidget* widget = WidgetOfDrawingView(self))
            return widget->IsTransparent() ? NO : YES;
        COSXNativeBoolReturnEvent event(self, cmd);
        event.CallSuperclass(Runtime::GetSuperclass(Runtime::GetObjectClass(self)));
        return event.GetResult();
    }

    static void ViewDidMoveToWindow(NativeObject* self, NativeSelector cmd)
    {
        COSXNativeEvent event(self, cmd);
        if (CWidget* widget = WidgetOfDrawingView(self))
            widget->OnAttachedToWindow(event);
        else
            event.CallSuperclass(Runtime::GetSuperclass(Runtime::GetObjectClass(self)));
    }

    // YES lets the click that activates an inactive window also reach the widget, instead of being
    // used up by the activation.
    static signed char AcceptsFirstMouse(NativeObject* self, NativeSelector, NativeObject*)
    {
        return WidgetOfDrawingView(self) != nullptr ? YES : NO;
    }
};

CWidget::CWidget() : m_eventsHandler(*this), m_mouseTarget(*this), m_keyboardTarget(*this)
{
    m_cursor = new CCursor(RetainSystemCursor(eCursorNormal));
}

CWidget::~CWidget()
{
    delete m_offscreenBitmap;
    m_offscreenBitmap = nullptr;
}

// Extends the class that CWidgetBase builds. The Objective-C runtime takes new instance variables
// only before a class is registered, so they cannot be added later to a finished class.
NativeClass* CWidget::RegisterViewClass(NativeClass* superclass, const char* name)
{
    NativeClass* cls = CWidgetBase::RegisterViewClass(superclass, name);
    if (cls == nullptr)
        return nullptr;
    AddNativeMethod(cls, NativeSelector::Register("drawRect:"), &SWidgetMethods::DrawRect);
    AddNativeMethod(cls, NativeSelector::Register("isOpaque"), &SWidgetMethods::IsOpaque);
    AddNativeMethod(cls, NativeSelector::Register("viewDidMoveToWindow"), &SWidgetMethods::ViewDidMoveToWindow);
    AddNativeMethod(cls, NativeSelector::Register("acceptsFirstMouse:"), &SWidgetMethods::AcceptsFirstMouse);
    Runtime::AddIvar(cls, kWidgetBaseMember, "^{CWidgetBase=}");
    Runtime::AddIvar(cls, kWidgetMember, "^{CWidget=}");
    return cls;
}

// Keeps the creation reference of the view until the end, so that the local pointer stays valid
// even if OnCreate or a size listener destroys the native view; the parent holds its own reference
// through addSubview:. An earlier view of this widget is destroyed first. The final test turns a
// view lost on the way into false.
bool CWidget::CreateNativeViewOfClass(NativeObject* parentView, NativeClass* superclass, const char* stem)
{
    static const NativeSelector initWithFrame = NativeSelector::Register("initWithFrame:");
    static const NativeSelector addSubview = NativeSelector::Register("addSubview:");
    if (m_nativeView != nullptr)
        DestroySystemObject();
    const Core::C2DRectangle rect(GetContentPosition(), GetSize());
    NativeClass* cls = GetViewClass(superclass, stem);
    parentView = AsNSView(parentView);
    NativeObject* view = Send<NativeObject*>(Runtime::CreateInstance(cls), initWithFrame,
                                             ToNativeViewRect(parentView, rect));
    if (view == nullptr)
        return false;
    if (parentView == nullptr)
    {
        // Nothing can hold the view: it goes at once, and must not take the widget with it.
        Runtime::Release(view);
        return false;
    }
    // Both links come before addSubview:, which sends viewDidMoveToWindow when the parent is in a
    // window; without them the widget would miss OnAttachedToWindow. The cast must match the type
    // that WidgetOfDrawingView reads.
    Runtime::SetIvar(view, kWidgetBaseMember, static_cast<CWidgetRoot*>(this));
    Runtime::SetIvar(view, kWidgetMember, this);
    // The widget may have been hidden or disabled while it had no view, so the new view takes over
    // both settings before it is shown.
    SetViewVisible(view, m_visible);
    SetViewEnabled(view, m_enabled);
    Send<void>(parentView, addSubview, view);
    SetNativeView(view);
    SetOpacity(GetOpacity());
    // From here on, commands sent through the invoker run on the thread that created the view.
    m_threadInvoker.SetThread(Platform::Foundation::CThread::Current());
    const COSXOpenEvent open(rect);
    if (!OnCreate(open))
    {
        DestroySystemObject();
        Runtime::Release(view);
        return false;
    }
    // The frame was set by initWithFrame:, before notifications started, so the first frame change
    // is handled by a direct call.
    StartNativeNotifications();
    m_lastFrameSize = GetSize();
    HandleFrameChange();
    m_sizeChanged.Notify();
    Runtime::Release(view);
    return m_nativeView != nullptr;
}

bool CWidget::CreateCustomView(NativeObject* parentView)
{
    return CreateNativeViewOfClass(parentView, Runtime::LookupClass("NSView"), "CWidget");
}

bool CWidget::CreateInLightWidget(ILightWidget& light)
{
    IWidget* root = light.GetNativeRoot();
    if (root == nullptr)
        return false;
    // Moved before Create, so that the position is already known when the view's frame is
    // computed.
    Move(light.GetWindowPosition());
    return Create(*root);
}

bool CWidget::CreateInWindow(IWindow& window)
{
    static const NativeSelector contentView = NativeSelector::Register("contentView");
    IWidget* parent = GetOrAdaptWidget(Send<NativeObject*>(window.GetNativeWindow(), contentView));
    const bool created = parent != nullptr && Create(*parent);
    window.SetContent(this, 0);
    return created;
}

bool CWidget::IsTransparent()
{
    if (GetOpacity() < 1.0f)
        return true;
    if (Graphics::I2DGraphics* graphics = GetGraphics())
        return graphics->IsTransparent();
    // The question goes to the superclass and not to the view: the view's own isOpaque is answered
    // by SWidgetMethods::IsOpaque, which calls IsTransparent, and the two would call each other
    // without end.
    static const NativeSelector isOpaque = NativeSelector::Register("isOpaque");
    COSXNativeBoolReturnEvent event(m_nativeView, isOpaque);
    event.CallSuperclass(m_superclass);
    return event.GetResult() == NO;
}

// Only a transparent widget with graphics is tested point by point; an opaque one, or one without
// graphics, counts as hit wherever it is asked.
bool CWidget::IsMouseHit(const Core::C2DPoint& point)
{
    if (!IsMouseSensitive())
        return false;
    if (!IsTransparent())
        return true;
    Graphics::I2DGraphics* graphics = GetGraphics();
    return graphics == nullptr || graphics->HitTest(point);
}

void CWidget::SetOffscreenMode(int mode)
{
    if (mode == m_offscreenMode)
        return;
    m_offscreenMode = mode;
    // Mode 2 is the one in which OnDraw paints through the bitmap. Entering it creates nothing
    // here; the next draw does that in ProvideOffscreenBitmap.
    if (mode != 2)
    {
        delete m_offscreenBitmap;
        m_offscreenBitmap = nullptr;
    }
}

void CWidget::SetSize(const Core::C2DSize& size)
{
    // Without a view no native frame change will report the new size, so the graphics is told
    // directly.
    if (m_nativeView == nullptr)
    {
        if (Graphics::I2DGraphics* graphics = GetGraphics())
            graphics->SetSize(size);
    }
    CWidgetRoot::SetSize(size);
}

bool CWidget::OnCreate(const IWindowCreateEvent& event)
{
    // False makes CreateNativeViewOfClass take the new view down again and fail.
    return GetEventsTarget().OnCreate(event);
}

void CWidget::OnAttachedToWindow(INativeEvent& event)
{
    GetEventsTarget().OnAttachedToWindow(CEvent(event));
}

void CWidget::OnDestroy(const IEvent& event)
{
    GetEventsTarget().OnDestroy(CEvent(event.GetNativeEvent()));
    CWidgetBase::OnDestroy(event);
}

void CWidget::OnNativeEnable(COSXNativeBoolEvent& event)
{
    GetEventsTarget().OnEnableChanged(COSXEnableEvent(event));
}

void CWidget::OnNativeFrameChanged()
{
    // Size and position are both reported, whichever of them changed.
    GetEventsTarget().OnResized(COSXSizeEvent(GetSize()));
    GetEventsTarget().OnMoved(COSXPositionEvent(GetViewPosition(m_nativeView)));
}

bool CWidget::HasCustomInputTargets()
{
    // Compared by address: a target counts as custom as soon as it is not the widget's own default
    // member.
    return &GetMouseTarget() != &m_mouseTarget || &GetKeyboardTarget() != &m_keyboardTarget;
}

void CWidget::OnAcceptsFirstResponder(COSXNativeBoolReturnEvent& event)
{
    if (HasCustomInputTargets())
        event.SetResult(YES);
    else
        CWidgetBase::OnAcceptsFirstResponder(event);
}

void CWidget::OnBecomeFirstResponder(COSXNativeBoolReturnEvent& event)
{
    // The event's result starts as NO, which would refuse the focus. A custom target need not know
    // about that, so YES is set for it after the call; with the default targets the result stays
    // as the call left it. Resigning works the same way.
    GetKeyboardTarget().OnFocusGained(event);
    if (HasCustomInputTargets())
        event.SetResult(YES);
}

void CWidget::OnResignFirstResponder(COSXNativeBoolReturnEvent& event)
{
    GetKeyboardTarget().OnFocusLost(event);
    if (HasCustomInputTargets())
        event.SetResult(YES);
}

void CWidget::OnNativeHitTest(COSXNativeHitTestEvent& event)
{
    static const NativeSelector superviewSelector = NativeSelector::Register("superview");
    static const NativeSelector convertPointToView = NativeSelector::Register("convertPoint:toView:");
    static const NativeSelector convertPointFromView = NativeSelector::Register("convertPoint:fromView:");
    CWidgetBase::OnNativeHitTest(event);
    // A hit on a subview, or no hit, stays as the platform answered; only a hit on this view
    // itself is refined by the widget's shape.
    if (event.GetResult() == nullptr || event.GetResult() != m_nativeView)
        return;
    // The point is in the superview's coordinates (the window's, without a superview).
    NativeObject* superview = Send<NativeObject*>(m_nativeView, superviewSelector);
    const NSPoint inView =
        superview != nullptr
            ? Send<NSPoint>(superview, convertPointToView, event.GetPoint(), m_nativeView)
            : Send<NSPoint>(m_nativeView, convertPointFromView, event.GetPoint(), static_cast<NativeObject*>(nullptr));
    // Null makes the platform go on searching among the views behind, so clicks fall through the
    // transparent parts.
    if (!IsMouseHit(FromNativeViewPoint(m_nativeView, inView)))
        event.SetResult(nullptr);
}

void CWidget::OnNativeInputEvent(COSXNativeNSEvent& event)
{
    static const NativeSelector type = NativeSelector::Register("type");
    static const NativeSelector clickCount = NativeSelector::Register("clickCount");
    NativeObject* nsEvent = event.GetNSEvent();
    const unsigned eventType = Send<NSUInteger>(nsEvent, type);
    const int clicks = Send<NSInteger>(nsEvent, clickCount);
    IMouseTarget& mouse = GetMouseTarget();
    switch (eventType)
    {
    case AppKit::NSLeftMouseDown:
    {
        m_leftButtonDown = true;
        const COSXMouseEvent mouseEvent(event, m_rightButtonDown, m_leftButtonDown, m_otherButtonDown);
        if (clicks < 2)
            mouse.OnLeftButtonDown(mouseEvent);
        else
            PassFurtherPress(event);
        break;
    }
    case AppKit::NSLeftMouseUp:
    {
        // A release counts as a click only if its press came here too. A double click thus gives
        // down, up, click for click count 1, then up and double click for count 2, without a
        // second down; the release of a third quick press, count 3, gives only up.
        const bool wasDown = m_leftButtonDown;
        m_leftButtonDown = false;
        const COSXMouseEvent mouseEvent(event, m_rightButtonDown, m_leftButtonDown, m_otherButtonDown);
        mouse.OnLeftButtonUp(mouseEvent);
        if (wasDown && clicks < 2)
            mouse.OnLeftClick(mouseEvent);
        else if (wasDown && clicks == 2)
            mouse.OnLeftDoubleClick(mouseEvent);
        break;
    }
    case AppKit::NSRightMouseDown:
    {
        const COSXMouseEvent mouseEvent(event, m_rightButtonDown, m_leftButtonDown, m_otherButtonDown);
        m_rightButtonDown = true;
        if (clicks < 2)
            mouse.OnRightButtonDown(mouseEvent);
        else
            PassFurtherPress(event);
        break;
    }
    case AppKit::NSRightMouseUp:
    {
        const bool wasDown = m_rightButtonDown;
        m_rightButtonDown = false;
        const COSXMouseEvent mouseEvent(event, m_rightButtonDown, m_leftButtonDown, m_otherButtonDown);
        mouse.OnRightButtonUp(mouseEvent);
        if (wasDown && clicks < 2)
            mouse.OnRightClick(mouseEvent);
        else if (wasDown && clicks == 2)
            mouse.OnRightDoubleClick(mouseEvent);
        break;
    }
    case AppKit::NSLeftMouseDragged:
    case AppKit::NSRightMouseDragged:
    case AppKit::NSOtherMouseDragged:
        mouse.OnMouseDrag(COSXMouseEvent(event, m_rightButtonDown, m_leftButtonDown, m_otherButtonDown));
        break;
    case AppKit::NSScrollWheel:
        mouse.OnMouseWheel(COSXMouseWheelEvent(event));
        break;
    case AppKit::NSKeyDown:
    case AppKit::NSKeyUp:
    {
        const COSXKeyEvent key(event);
        IKeyboardTarget& keyboard = GetKeyboardTarget();
        // A key the target does not want goes to the platform, which can pass it along the
        // responder chain.
        if (!keyboard.AcceptsKey(key))
            DefaultProc(event);
        else if (eventType == AppKit::NSKeyDown)
            keyboard.OnKeyDown(key);
        else
            keyboard.OnKeyUp(key);
        break;
    }
    case AppKit::NSFlagsChanged:
        OnFlagsChanged(event);
        DefaultProc(event);
        break;
    default:
        if (m_nativeView != nullptr)
            DefaultProc(event);
        break;
    }
}

void CWidget::PassFurtherPress(COSXNativeNSEvent& event)
{
    // The framework's targets hear nothing of a double click's second press, but a native control
    // left to its platform's handling must see every press: a check box clicked twice quickly
    // toggles twice.
    if (&GetMouseTarget() == &m_mouseTarget && m_nativeView != nullptr)
        DefaultProc(event);
}

void CWidget::OnFlagsChanged(COSXNativeNSEvent& event)
{
    static const NativeSelector modifierFlags = NativeSelector::Register("modifierFlags");
    const std::uint32_t flags = Send<NSUInteger>(event.GetNSEvent(), modifierFlags);
    IKeyboardTarget& keyboard = GetKeyboardTarget();
    const struct
    {
        std::uint32_t bit;
        int key;
    } modifiers[] = {{AppKit::NSAlternateKeyMask, eKeyAlt}, {AppKit::NSShiftKeyMask, eKeyShift}};
    // The message tells the new state but not what changed, so the flags are compared with the
    // last ones: with Alt held, pressing Shift flips only the Shift bit and gives one key down for
    // eKeyShift. Pressing the second Shift key while the first is held flips nothing and reports
    // nothing.
    for (const auto& modifier : modifiers)
    {
        if (((flags ^ m_lastModifierFlags) & modifier.bit) == 0)
            continue;
        const COSXModifierKeyEvent key(event, modifier.key);
        if (!keyboard.AcceptsKey(key))
            continue;
        if ((flags & modifier.bit) != 0)
            keyboard.OnKeyDown(key);
        else
            keyboard.OnKeyUp(key);
    }
    // Stored even when the target refused the key, or the same change would be found again at the
    // next message.
    m_lastModifierFlags = flags;
}

void CWidget::OnNativeTrackingEvent(COSXNativeNSEvent& event)
{
    static const NativeSelector type = NativeSelector::Register("type");
    const unsigned eventType = Send<NSUInteger>(event.GetNSEvent(), type);
    IMouseTarget& mouse = GetMouseTarget();
    if (eventType == AppKit::NSMouseMoved)
    {
        const COSXMouseEvent mouseEvent(event, m_rightButtonDown, m_leftButtonDown, m_otherButtonDown);
        // Enter and leave follow the widget's shape and not the view's frame: moving from a solid
        // to a transparent spot inside the view is already a leave.
        if (IsMouseHit(mouseEvent.GetPosition()))
        {
            if (!IsMouseOver())
            {
                // Changed before the calls, so that the target and the listeners find the new
                // state.
                m_mouseOver = true;
                mouse.OnMouseEnter(mouseEvent);
                m_mouseOverChanged.Notify();
            }
            mouse.OnMouseMove(mouseEvent);
        }
        else if (IsMouseOver())
        {
            m_mouseOver = false;
            mouse.OnMouseLeave(mouseEvent);
            m_mouseOverChanged.Notify();
        }
    }
    else if (eventType == AppKit::NSMouseExited && IsMouseOver())
    {
        m_mouseOver = false;
        mouse.OnMouseLeave(CEvent(event));
        m_mouseOverChanged.Notify();
    }
}

// The bitmap stays the widget's property. A size change replaces it and loses its pixels; a widget
// with no width or height gets null, and OnDraw then paints nothing in mode 2.
Graphics::IBitmap* CWidget::ProvideOffscreenBitmap()
{
    const Core::C2DSize size = GetSize();
    if (m_offscreenBitmap != nullptr && m_offscreenBitmap->GetSize() != size)
    {
        delete m_offscreenBitmap;
        m_offscreenBitmap = nullptr;
    }
    if (m_offscreenBitmap == nullptr && size.width > 0 && size.height > 0)
        m_offscreenBitmap = new Graphics::CDIBBitmap(size, 24);
    return m_offscreenBitmap;
}

void CWidget::OnDraw(COSXNativeDrawEvent& event)
{
    static const NativeSelector saveGraphicsState = NativeSelector::Register("saveGraphicsState");
    static const NativeSelector restoreGraphicsState = NativeSelector::Register("restoreGraphicsState");
    static const NativeSelector graphicsPort = NativeSelector::Register("graphicsPort");
    static const NativeSelector bounds = NativeSelector::Register("bounds");
    static const NativeSelector getRectsBeingDrawn = NativeSelector::Register("getRectsBeingDrawn:count:");

    Graphics::I2DGraphics* graphics = GetGraphics();
    if (graphics == nullptr)
    {
        DefaultProc(event);
        return;
    }
    NativeObject* context = AppKit::NSGraphicsContextClass::currentContext();
    // Paired with the restore at the end, which undoes the flip below; a return in between would
    // leave the view's context changed.
    Send<void>(context, saveGraphicsState);
    auto* port = static_cast<Platform::Graphics::Context*>(Send<void*>(context, graphicsPort));
    if (!NativeMessages::IsFlipped(m_nativeView))
    {
        // Turns the native bottom-left origin into the framework's top-left one: in a view 100
        // high, y = 10 lands on native y = 90. The text matrix is mirrored as well, or glyphs
        // would stand upside down.
        Platform::Graphics::SetTextMatrix(port, {1, 0, 0, -1, 0, 0});
        Platform::Graphics::TranslateCTM(port, 0, Send<NSRect>(m_nativeView, bounds).size.height);
        Platform::Graphics::ScaleCTM(port, 1, -1);
    }
    // The surface borrows the view's context and gives it back below.
    std::unique_ptr<Graphics::IDrawSurface> surface(Graphics::CDrawSurface::Create(port));
    if (surface != nullptr)
    {
        // Collects the single rectangles that need drawing, which can cover much less than the one
        // rectangle passed to drawRect:.
        Graphics::CSimple2DRegion dirty(Core::C2DRectangle{});
        const NSRect* rects = nullptr;
        NSInteger count = 0;
        Send<void>(m_nativeView, getRectsBeingDrawn, &rects, &count);
        for (NSInteger i = 0; i < count && rects != nullptr; ++i)
            dirty.Union(FromNativeViewRect(m_nativeView, rects[i]));

        if (m_offscreenMode == 2)
        {
            if (Graphics::IBitmap* bitmap = ProvideOffscreenBitmap())
            {
                // Only what this pass shows is cleared and drawn; the other pixels stay as they
                // are, ready for a later pass that shows them.
                const Core::C2DRectangle area = dirty.GetBounds();
                // Old pixels would otherwise show through the new drawing; opaque graphics covers
                // them anyway.
                if (IsTransparent())
                    bitmap->Clear(area);
                std::unique_ptr<Graphics::IDrawSurface> offscreen(bitmap->GetDrawSurface());
                if (offscreen != nullptr)
                {
                    // The clip belongs to the bitmap's context, which outlives this surface.
                    offscreen->SaveState();
                    offscreen->ClipToRect(area);
                    graphics->Draw(*offscreen, &dirty);
                    offscreen->RestoreState();
                }
                offscreen.reset();
                for (NSInteger i = 0; i < count && rects != nullptr; ++i)
                {
                    // The bitmap is as large as the widget, so source and target position are the
                    // same. Only the requested rectangles are copied, although the area drawn
                    // above is their common bounds.
                    const Core::C2DRectangle r = FromNativeViewRect(m_nativeView, rects[i]);
                    surface->DrawBitmap(*bitmap, {r.x, r.y}, {r.x, r.y}, {r.width, r.height}, 255);
                }
            }
        }
        else
        {
            graphics->Draw(*surface, &dirty);
        }
        // The surface lives until the method returns, after the state has been restored, so it has
        // to let go of the platform's context here.
        if (auto* adapted = dynamic_cast<Graphics::IAdaptedDrawSurface*>(surface.get()))
            (void)adapted->Detach();
    }
    Send<void>(context, restoreGraphicsState);
}

// Creates the widget's view directly under a native view, for a parent that is not given as an
// IWidget.
bool CIsolationWidget::CreateInNativeView(CWidget& widget, NativeObject* parentView)
{
    return widget.CreateCustomView(parentView);
}
} // namespace Orvak::GUI
