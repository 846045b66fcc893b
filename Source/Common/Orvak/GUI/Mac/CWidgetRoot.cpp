/*
 * Keeps a widget's state in members and mirrors it to the platform view when there is one.
 * Geometry calls choose between the two by testing the view pointer, and GetPosition and GetSize
 * refresh the members from the view as they read. The setters for enabled, visible, opacity and
 * mouse-over do nothing on an unchanged value; otherwise they store it, act on it and fire their
 * event last, so a handler reads the new value. Position and size changes fire no event here.
 */
#include "Orvak/GUI/Mac/CWidgetRoot.h"

#include "Orvak/GUI/ICursor.h"
#include "Orvak/GUI/Mac/CWidgetIterator.h"
#include "Orvak/GUI/Mac/OSXViewHelpers.h"
#include "Platform/Runtime/MessageSend.h"

#include <algorithm>
#include <cmath>

namespace Orvak::GUI
{
float ClampOpacity(float opacity)
{
    // Needs its own test: every comparison with NaN is false, so min and max would both hand it
    // through, and SetOpacity, comparing it with the stored value, would see a change on each
    // call.
    if (std::isnan(opacity))
        return 0.0f;
    return std::max(std::min(opacity, 1.0f), 0.0f);
}

CWidgetRoot::~CWidgetRoot()
{
    m_deleted.Notify();
    // The view is merely forgotten here; taking it out of its superview is the work of
    // DestroySystemObject.
    m_nativeView = nullptr;
    delete m_cursor;
    m_cursor = nullptr;
}

IWidget* CWidgetRoot::GetWidgetOfNativeView(NativeObject* view)
{
    return GetViewOwner(view);
}

void CWidgetRoot::SetEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    SetViewEnabled(m_nativeView, enabled);
    m_enabledChanged.Notify();
}

NativeObject* CWidgetRoot::GetHostWindow()
{
    return GetViewWindow(m_nativeView);
}

void CWidgetRoot::SetVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    SetViewVisible(m_nativeView, visible);
    m_visibleChanged.Notify();
}

bool CWidgetRoot::IsShown()
{
    return m_nativeView == nullptr || IsViewShown(m_nativeView);
}

void CWidgetRoot::SetPosition(const Core::C2DPoint& position)
{
    m_position = position;
    if (GetPosition() != position && m_nativeView != nullptr)
        SetViewPosition(m_nativeView, position);
    // Stored a second time because GetPosition overwrites the member with the view's position.
    // With the view at (0, 0) and (10, 20) requested, the comparison leaves (0, 0) in the member
    // until this line.
    m_position = position;
}

void CWidgetRoot::Move(const Core::C2DPoint& delta)
{
    if (m_nativeView != nullptr)
        MoveView(m_nativeView, delta);
    else
        m_position += delta;
}

Core::C2DPoint CWidgetRoot::GetPosition()
{
    if (m_nativeView != nullptr)
        m_position = GetViewPosition(m_nativeView);
    return m_position;
}

void CWidgetRoot::BringToFront()
{
    BringViewToFront(m_nativeView);
}

bool CWidgetRoot::IsTransparent()
{
    return !IsViewOpaque(m_nativeView);
}

void CWidgetRoot::SetFocus(bool focus)
{
    static const NativeSelector makeFirstResponder = NativeSelector::Register("makeFirstResponder:");
    if (focus)
        FocusView(m_nativeView);
    else if (HasViewFocus(m_nativeView))
        (void)Platform::Runtime::Send<BOOL>(GetViewWindow(m_nativeView), makeFirstResponder,
                                            static_cast<NativeObject*>(nullptr));
}

bool CWidgetRoot::HasFocus()
{
    return HasViewFocus(m_nativeView);
}

void CWidgetRoot::SetOpacity(float opacity)
{
    opacity = ClampOpacity(opacity);
    if (opacity == m_opacity)
        return;
    m_opacity = opacity;
    Invalidate();
    m_opacityChanged.Notify();
}

bool CWidgetRoot::HitTest(const Core::C2DPoint& point)
{
    return ViewHitTest(m_nativeView, point) != nullptr;
}

void CWidgetRoot::Invalidate()
{
    // The null test is not covered by IsShown, which answers true for a widget without a view.
    if (m_nativeView != nullptr && IsShown())
        InvalidateRect(GetSystemRect());
}

void CWidgetRoot::SetCursor(const ICursor* cursor)
{
    // The clone is made first: the caller may hand in the widget's own cursor.
    ICursor* clone = cursor != nullptr ? cursor->Clone() : nullptr;
    delete m_cursor;
    m_cursor = clone;
}

IWidget* CWidgetRoot::GetParent()
{
    if (m_nativeView == nullptr)
        return nullptr;
    return GetWidgetOfNativeView(GetParentView(m_nativeView));
}

void CWidgetRoot::SetParent(IWidget& parent)
{
    if (m_nativeView != nullptr)
        SetViewParent(m_nativeView, parent.GetNativeView());
}

Containers::IIterator<IWidget>* CWidgetRoot::GetChildrenIterator()
{
    return new CWidgetIterator(*this);
}

void CWidgetRoot::PlaceAbove(IWidget& sibling)
{
    PlaceViewAbove(m_nativeView, sibling.GetNativeView());
}

void CWidgetRoot::PlaceAtBottom()
{
    SendViewToBack(m_nativeView);
}

Core::C2DPoint CWidgetRoot::GetContentPosition()
{
    return m_nativeView != nullptr ? GetViewPosition(m_nativeView) : GetScreenPosition();
}

Core::C2DPoint CWidgetRoot::GetScreenPosition()
{
    return m_nativeView != nullptr ? GetViewScreenPosition(m_nativeView) : m_position;
}

void CWidgetRoot::DestroySystemObject()
{
    RemoveView(m_nativeView);
    // The cached members stay, so GetPosition and GetSize go on answering with the last values
    // stored.
    m_nativeView = nullptr;
}

void CWidgetRoot::SetSize(const Core::C2DSize& size)
{
    m_size = size;
    // Asks the view directly, since GetSize would overwrite the size just stored in the member.
    if (m_nativeView != nullptr && GetViewSize(m_nativeView) != size)
        SetViewSize(m_nativeView, size);
}

Core::C2DSize CWidgetRoot::GetSize() const
{
    if (m_nativeView != nullptr)
        m_size = GetViewSize(m_nativeView);
    return m_size;
}

Core::C2DSize CWidgetRoot::GetSystemSize()
{
    return m_nativeView != nullptr ? GetViewSize(m_nativeView) : m_size;
}

void CWidgetRoot::SetMouseOver(bool over)
{
    if (over == m_mouseOver)
        return;
    m_mouseOver = over;
    m_mouseOverChanged.Notify();
}
} // namespace Orvak::GUI
