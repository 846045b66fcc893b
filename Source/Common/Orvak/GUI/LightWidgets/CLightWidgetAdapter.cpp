/*
 * Hosts a tree of light widgets inside one native widget and stands between the two. Size and
 * enabled state are mirrored both ways: native changes go to the root, and the root's own changes
 * come back through two listeners. Mouse events are routed to the captured light widget if there
 * is one, otherwise mostly to the one found under the pointer, in that widget's own coordinates.
 * Keyboard and wheel events go to the light widget holding the focus. The routing shares three
 * pointers, the hovered widget, the capture and the focus, and handlers may change them while an
 * event is being delivered.
 */
#include "Orvak/GUI/LightWidgets/CLightWidgetAdapter.h"

#include "Orvak/GUI/CDummyEvent.h"
#include "Orvak/GUI/CEvent.h"
#include "Orvak/GUI/CTranslatedMouseEvent.h"
#include "Orvak/GUI/IEvent.h"
#include "Orvak/GUI/IKeyEvent.h"
#include "Orvak/GUI/IMouseEvent.h"
#include "Orvak/Graphics/I2DGraphics.h"

#include <memory>

namespace Orvak::GUI
{
namespace
{
// Calls one operation of the light widget's mouse target with the event in its coordinates.
template <class Operation>
void DeliverTranslated(ILightWidget& widget, const IMouseEvent& event, Operation operation)
{
    Private::CTranslatedMouseEvent translated(event);
    const Core::C2DPoint origin = widget.GetWindowPosition();
    translated.SetOffset({-origin.x, -origin.y});
    (widget.GetMouseTarget().*operation)(translated);
}

// Gives the event's position in the widget's own coordinates: an event at (50, 40) over a widget
// whose window position is (30, 10) yields (20, 30).
Core::C2DPoint TranslatedPosition(ILightWidget& widget, const IMouseEvent& event)
{
    Core::C2DPoint position = event.GetPosition();
    const Core::C2DPoint origin = widget.GetWindowPosition();
    return {position.x - origin.x, position.y - origin.y};
}

// Climbs from the candidate through its parents, so the root counts as within itself and a null
// candidate is within nothing.
bool IsWithin(ILightWidget* candidate, const ILightWidget& root)
{
    for (ILightWidget* walk = candidate; walk != nullptr; walk = walk->GetParent())
        if (walk == &root)
            return true;
    return false;
}
} // namespace

// Finds the frontmost widget that takes the point, which is given in `widget`'s coordinates.
// Children are asked before their parent, so the deepest match wins; a hidden widget rules out its
// whole subtree.
ILightWidget* FindLightWidgetAt(ILightWidget& widget, const Core::C2DPoint& point)
{
    if (!widget.IsShown())
        return nullptr;
    std::unique_ptr<Containers::I2WaysIterator<ILightWidget>> children(widget.GetChildrenIterator());
    // The last child is drawn on top, so the walk runs backwards and the first match is the
    // visible one.
    for (children->MoveToLast(); !children->IsAtEnd(); children->MoveToPrevious())
    {
        ILightWidget& child = children->GetItem();
        if (!child.IsShown())
            continue;
        const Core::C2DPoint position = child.GetPosition();
        const Core::C2DSize size = child.GetConstGraphics().GetSize();
        // Widened to 64 bits so that position plus size cannot overflow for a child placed near
        // the end of the int range.
        const int64_t x = point.x;
        const int64_t y = point.y;
        // Half-open, as the child draws it: its first row and column are its own, the ones past its
        // size are not.
        if (x >= position.x && x < int64_t{position.x} + size.width && y >= position.y &&
            y < int64_t{position.y} + size.height)
        {
            // A null result does not end the search: a child that refuses the point lets it
            // through to the siblings below it and finally to this widget.
            if (ILightWidget* found = FindLightWidgetAt(child, {point.x - position.x, point.y - position.y}))
                return found;
        }
    }
    // Tested only after the children, so a disabled widget is never the target itself while its
    // enabled children can still be.
    if (!widget.IsEnabled())
        return nullptr;
    if (widget.IsMouseSensitive() && widget.HitTest(point))
        return &widget;
    return nullptr;
}

CLightWidgetAdapter::CLightWidgetAdapter(ILightWidget* root, int ownership)
    : CWidgetEventsTarget(&CWidget::GetEventsTarget()),
      m_root(root, ownership),
      m_sizeCommand(this, &CLightWidgetAdapter::OnRootSizeChanged),
      m_enableCommand(this, &CLightWidgetAdapter::OnRootEnableChanged)
{
    SetOffscreenMode(2);
    // The root receives pointers to the adapter and to its input manager, a member here, so
    // neither may be used by the tree once the adapter is gone.
    root->AttachToRoot(this, &m_inputManager);
    root->GetEnabledChangedEventProvider().AddListener(m_enableCommand);
    root->GetGraphics().GetSizeChangedEventProvider().AddListener(m_sizeCommand);
    CWidget::SetSize(root->GetGraphics().GetSize());
    SetEnabled(root->IsEnabled());
}

CLightWidgetAdapter::~CLightWidgetAdapter()
{
    ILightWidget* root = m_root.GetObject();
    // The commands are members of the adapter, so both are unregistered while the root certainly
    // still exists.
    root->GetGraphics().GetSizeChangedEventProvider().RemoveListener(m_sizeCommand);
    root->GetEnabledChangedEventProvider().RemoveListener(m_enableCommand);
    m_mouseTarget.hovered = nullptr;
    if (m_root.GetOwnership() != 1)
    {
        // A root that outlives the adapter must not keep pointing at it.
        root->AttachToRoot(nullptr, nullptr);
    }
    // Done in the body, while the input manager and the targets are still alive: widgets torn down
    // by this can still reach them.
    m_root.Reset();
}

void CLightWidgetAdapter::ForgetLightWidget(ILightWidget& widget)
{
    // Clears the pointer also when the hovered widget is a descendant of the one going away. No
    // leave event is sent.
    if (IsWithin(m_mouseTarget.hovered, widget))
        m_mouseTarget.hovered = nullptr;
}

void CLightWidgetAdapter::SetMouseSensitive(bool sensitive)
{
    // Both flags matter: IsMouseHit asks the adapter's own, and the search for a target asks the
    // root's.
    m_root.GetObject()->SetMouseSensitive(sensitive);
    CWidget::SetMouseSensitive(sensitive);
}

void CLightWidgetAdapter::SetCursor(const ICursor* cursor) { m_root.GetObject()->SetCursor(cursor); }

ICursor* CLightWidgetAdapter::GetCursor()
{
    // The cursor is that of the hovered light widget, not the one SetCursor gave the root, unless
    // the root itself is hovered.
    return m_mouseTarget.hovered != nullptr ? m_mouseTarget.hovered->GetCursor() : nullptr;
}

bool CLightWidgetAdapter::IsMouseHit(const Core::C2DPoint& point)
{
    // The native widget counts as hit only where some light widget takes the point, so gaps in the
    // tree do not catch the mouse.
    return IsMouseSensitive() && FindLightWidgetAt(*m_root.GetObject(), point) != nullptr;
}

Graphics::I2DGraphics* CLightWidgetAdapter::GetGraphics() { return &m_root.GetObject()->GetRecursiveGraphics(); }

ILightWidget* CLightWidgetAdapter::GetRootLightWidget() { return m_root.GetObject(); }

void CLightWidgetAdapter::OnResized(const ISizeEvent& event)
{
    m_root.GetObject()->GetGraphics().SetSize(event.GetSize());
    CWidgetEventsTarget::OnResized(event);
}

void CLightWidgetAdapter::OnEnableChanged(const IEnableEvent& event)
{
    m_root.GetObject()->SetEnabled(event.IsEnabled());
    CWidgetEventsTarget::OnEnableChanged(event);
}

void CLightWidgetAdapter::OnRootSizeChanged() { CWidget::SetSize(m_root.GetObject()->GetGraphics().GetSize()); }
void CLightWidgetAdapter::OnRootEnableChanged() { SetEnabled(m_root.GetObject()->IsEnabled()); }

// --- focus and capture ---

void CLightWidgetAdapter::CInputManager::SetFocus(ILightWidget* widget)
{
    ILightWidget* old = m_focus;
    // Changed before the old widget hears of its loss, so a handler asking the manager already
    // finds the new focus. Setting the same widget again sends no loss.
    m_focus = widget;
    if (old != widget && old != nullptr)
    {
        Private::CDummyEvent event;
        old->GetKeyboardTarget().OnFocusLost(event);
    }
    // While the view is losing the platform focus, asking the platform to take it away again would
    // start the same loss over, without end.
    if (m_viewLosingFocus)
        return;
    // If the view's focus differs from what is wanted, the platform is asked, and the gain reaches
    // the widget through OnFocusGained of the keyboard target. When focus moves from one light
    // widget to another in a focused view, the platform has nothing to report, so the gain is
    // delivered here.
    const bool viewFocused = m_adapter.HasFocus();
    if (viewFocused != (widget != nullptr))
    {
        m_adapter.SetFocus(widget != nullptr);
    }
    else if (viewFocused && widget != nullptr)
    {
        Private::CDummyEvent event;
        widget->GetKeyboardTarget().OnFocusGained(event);
    }
}

ILightWidget* CLightWidgetAdapter::CInputManager::SetCapture(ILightWidget* widget)
{
    ILightWidget* old = m_capture;
    m_capture = widget;
    return old;
}

// --- mouse routing ---

ILightWidget* CLightWidgetAdapter::CAdapterMouseTarget::CaptureOrFound(const IMouseEvent& event)
{
    // Capture outranks position, so a widget pressed earlier still gets the release when the
    // pointer has left it.
    ILightWidget* capture = m_adapter.m_inputManager.GetCapture();
    return capture != nullptr ? capture : FindLightWidgetAt(*m_adapter.m_root.GetObject(), event.GetPosition());
}

bool CLightWidgetAdapter::CAdapterMouseTarget::HitsAt(ILightWidget& widget, const IMouseEvent& event)
{
    return widget.HitTest(TranslatedPosition(widget, event));
}

void CLightWidgetAdapter::CAdapterMouseTarget::Press(const IMouseEvent& event, bool left)
{
    IInputManager& manager = m_adapter.m_inputManager;
    // An existing capture is kept: a second button pressed while the first is held goes to the
    // same widget, wherever the pointer is.
    ILightWidget* target = manager.GetCapture();
    if (target == nullptr)
        target = FindLightWidgetAt(*m_adapter.m_root.GetObject(), event.GetPosition());
    (void)manager.SetCapture(target);
    if (target == nullptr)
        return;
    DeliverTranslated(*target, event, left ? &IMouseTarget::OnLeftButtonDown : &IMouseTarget::OnRightButtonDown);
}

void CLightWidgetAdapter::CAdapterMouseTarget::Release(const IMouseEvent& event, bool left)
{
    IInputManager& manager = m_adapter.m_inputManager;
    // Remembered before the release is delivered, since the handler may change the capture; the
    // click follows only if it is still the same.
    ILightWidget* capture = manager.GetCapture();
    ILightWidget* target = CaptureOrFound(event);
    if (target != nullptr)
        DeliverTranslated(*target, event, left ? &IMouseTarget::OnLeftButtonUp : &IMouseTarget::OnRightButtonUp);
    // The release may have removed the captured widget from the tree.
    if (capture != nullptr && manager.GetCapture() == capture)
        DeliverTranslated(*capture, event, left ? &IMouseTarget::OnLeftClick : &IMouseTarget::OnRightClick);
    // With two buttons held, letting go of one keeps the capture; it ends with the last.
    if (!event.IsAnyButtonDown())
        (void)manager.SetCapture(nullptr);
}

void CLightWidgetAdapter::CAdapterMouseTarget::DoubleClick(const IMouseEvent& event, bool left)
{
    if (ILightWidget* target = CaptureOrFound(event))
        DeliverTranslated(*target, event, left ? &IMouseTarget::OnLeftDoubleClick : &IMouseTarget::OnRightDoubleClick);
}

void CLightWidgetAdapter::CAdapterMouseTarget::OnMouseEnter(const IMouseEvent& event)
{
    hovered = nullptr;
    ILightWidget* target = FindLightWidgetAt(*m_adapter.m_root.GetObject(), event.GetPosition());
    if (target == nullptr)
        return;
    hovered = target;
    DeliverTranslated(*target, event, &IMouseTarget::OnMouseEnter);
}

void CLightWidgetAdapter::CAdapterMouseTarget::OnMouseMove(const IMouseEvent& event)
{
    ILightWidget* capture = m_adapter.m_inputManager.GetCapture();
    ILightWidget* target = CaptureOrFound(event);
    // The pointer has left the captured widget: it gets a leave here and then, with nothing
    // hovered, still gets the move further down. Once the pointer returns, the same path ends in
    // an enter instead.
    if (target != nullptr && target == capture && target->IsMouseOver() && !HitsAt(*target, event))
    {
        hovered = nullptr;
        DeliverTranslated(*target, event, &IMouseTarget::OnMouseLeave);
    }
    if (hovered != nullptr)
    {
        if (hovered == target)
        {
            DeliverTranslated(*target, event, &IMouseTarget::OnMouseMove);
            return;
        }
        ILightWidget* left = hovered;
        // Cleared before the call, so that nothing done in the leave handler meets a stale hovered
        // widget.
        hovered = nullptr;
        Private::CEvent leave(event.GetNativeEvent());
        left->GetMouseTarget().OnMouseLeave(leave);
    }
    if (target == nullptr)
        return;
    if (target == capture && !HitsAt(*target, event))
    {
        DeliverTranslated(*target, event, &IMouseTarget::OnMouseMove);
        return;
    }
    // The event that enters a widget is delivered as an enter only; moves start with the next one.
    hovered = target;
    DeliverTranslated(*target, event, &IMouseTarget::OnMouseEnter);
}

void CLightWidgetAdapter::CAdapterMouseTarget::OnMouseHover(const IMouseEvent& event)
{
    if (ILightWidget* target = FindLightWidgetAt(*m_adapter.m_root.GetObject(), event.GetPosition()))
        DeliverTranslated(*target, event, &IMouseTarget::OnMouseHover);
}

void CLightWidgetAdapter::CAdapterMouseTarget::OnMouseLeave(const IEvent& event)
{
    if (hovered == nullptr)
        return;
    ILightWidget* left = hovered;
    hovered = nullptr;
    left->GetMouseTarget().OnMouseLeave(event);
}

void CLightWidgetAdapter::CAdapterMouseTarget::OnMouseDrag(const IMouseEvent& event)
{
    ILightWidget* target = m_adapter.m_inputManager.GetCapture();
    if (target == nullptr)
        return;
    // Coming back over the widget gives an enter before the drag, and going out gives a leave
    // after it, so the drags themselves continue outside.
    if (hovered == nullptr && HitsAt(*target, event))
    {
        hovered = target;
        DeliverTranslated(*target, event, &IMouseTarget::OnMouseEnter);
    }
    DeliverTranslated(*target, event, &IMouseTarget::OnMouseDrag);
    // Testing hovered first matters: if the drag handler had the hovered target forgotten, hovered
    // is null and the target is not touched again.
    if (hovered != nullptr && target->IsMouseOver() && !HitsAt(*target, event))
    {
        hovered = nullptr;
        DeliverTranslated(*target, event, &IMouseTarget::OnMouseLeave);
    }
}

void CLightWidgetAdapter::CAdapterMouseTarget::OnMouseWheel(const IMouseWheelEvent& event)
{
    // The wheel follows the focus, not the pointer, and the event is passed on untranslated.
    if (ILightWidget* focus = m_adapter.m_inputManager.GetFocus())
        focus->GetMouseTarget().OnMouseWheel(event);
}

// --- keyboard routing ---

void CLightWidgetAdapter::CAdapterKeyboardTarget::OnKeyDown(const IKeyEvent& event)
{
    if (ILightWidget* focus = m_adapter.m_inputManager.GetFocus())
        focus->GetKeyboardTarget().OnKeyDown(event);
}

void CLightWidgetAdapter::CAdapterKeyboardTarget::OnKeyUp(const IKeyEvent& event)
{
    if (ILightWidget* focus = m_adapter.m_inputManager.GetFocus())
        focus->GetKeyboardTarget().OnKeyUp(event);
}

void CLightWidgetAdapter::CAdapterKeyboardTarget::OnKeyEvent(const IKeyEvent& event)
{
    if (ILightWidget* focus = m_adapter.m_inputManager.GetFocus())
        focus->GetKeyboardTarget().OnKeyEvent(event);
}

bool CLightWidgetAdapter::CAdapterKeyboardTarget::AcceptsKey(const IKeyEvent& event)
{
    ILightWidget* focus = m_adapter.m_inputManager.GetFocus();
    return focus != nullptr && focus->GetKeyboardTarget().AcceptsKey(event);
}

void CLightWidgetAdapter::CAdapterKeyboardTarget::OnFocusGained(const IEvent& event)
{
    if (ILightWidget* focus = m_adapter.m_inputManager.GetFocus())
        focus->GetKeyboardTarget().OnFocusGained(event);
}

void CLightWidgetAdapter::CAdapterKeyboardTarget::OnFocusLost(const IEvent&)
{
    CInputManager& manager = m_adapter.m_inputManager;
    if (manager.m_viewLosingFocus)
        return;
    // The flag lets SetFocus tell the light widget of its loss but stops it before it asks the
    // platform to drop the focus again.
    manager.m_viewLosingFocus = true;
    manager.SetFocus(nullptr);
    manager.m_viewLosingFocus = false;
}
} // namespace Orvak::GUI
