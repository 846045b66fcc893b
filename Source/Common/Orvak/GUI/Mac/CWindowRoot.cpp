/*
 * Keeps the state that windows share and passes requests on to the native window. The setters for
 * enabled, visible and opacity compare with the cached value first and notify only on a change.
 * Position, size and title are read back from the native window when there is one, since they can
 * change there without passing through this class. A size change of the content runs FitToContent,
 * which resizes the frame through SetSize.
 */
#include "Orvak/GUI/Mac/CWindowRoot.h"

#include "Orvak/GUI/Mac/CWidgetRoot.h"
#include "Orvak/GUI/Mac/OSXGUIUtils.h"
#include "Orvak/GUI/Mac/OSXWindowHelpers.h"

namespace Orvak::GUI
{
CWindowRoot::CWindowRoot() : m_fitToContent(this, &CWindowRoot::FitToContent) {}

CWindowRoot::~CWindowRoot()
{
    m_deleted.Notify();
    m_nativeWindow = nullptr;
    // The content may outlive this window, while m_fitToContent is a member that dies with it, so
    // the registration has to go now.
    if (IWidget* content = m_content.GetObject())
        content->GetSizeChangedEventProvider().RemoveListener(m_fitToContent);
}

IWindow* CWindowRoot::GetWindowOfNativeWindow(NativeObject* window)
{
    return GetWindowOwner(window);
}

void CWindowRoot::SetEnabled(bool enabled)
{
    // Windows cannot be disabled on this platform: only the flag changes.
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    SetWindowEnabled(m_nativeWindow, enabled);
    m_enabledChanged.Notify();
}

NativeObject* CWindowRoot::GetHostWindow()
{
    return GetParentWindow(m_nativeWindow);
}

void CWindowRoot::SetVisible(bool visible)
{
    // m_visible starts out true, so SetVisible(true) on a fresh window returns here without
    // showing anything or notifying.
    if (visible == m_visible)
        return;
    m_visible = visible;
    ShowNativeWindow(m_nativeWindow, visible);
    m_visibleChanged.Notify();
}

bool CWindowRoot::IsShown()
{
    return IsWindowVisible(m_nativeWindow);
}

void CWindowRoot::SetPosition(const Core::C2DPoint& position)
{
    m_position = position;
    if (GetPosition() != position && m_nativeWindow != nullptr)
        SetNativeWindowPosition(m_nativeWindow, position);
    // GetPosition above overwrote m_position with the window's old place, so the requested one is
    // stored again. Without a window GetPosition answers the value just cached, and nothing is
    // moved.
    m_position = position;
}

void CWindowRoot::Move(const Core::C2DPoint& delta)
{
    if (m_nativeWindow != nullptr)
        MoveNativeWindow(m_nativeWindow, delta);
    else
        m_position += delta;
}

Core::C2DPoint CWindowRoot::GetPosition()
{
    if (m_nativeWindow != nullptr)
        m_position = GetWindowScreenPosition(m_nativeWindow);
    return m_position;
}

void CWindowRoot::BringToFront()
{
    MakeKeyAndOrderFront(m_nativeWindow);
}

bool CWindowRoot::IsTransparent()
{
    return !IsWindowOpaque(m_nativeWindow);
}

void CWindowRoot::SetFocus(bool focus)
{
    if (focus)
        MakeKeyWindow(m_nativeWindow);
}

bool CWindowRoot::HasFocus()
{
    return IsKeyWindow(m_nativeWindow);
}

void CWindowRoot::SetOpacity(float opacity)
{
    // Clamped before the comparison, so a value that clamps to the current opacity neither touches
    // the window nor notifies.
    opacity = ClampOpacity(opacity);
    if (opacity == m_opacity)
        return;
    m_opacity = opacity;
    SetWindowAlpha(m_nativeWindow, opacity);
    m_opacityChanged.Notify();
}

void CWindowRoot::ShowOnTop()
{
    ShowWindowOnTop(m_nativeWindow);
}

void CWindowRoot::SetTitle(const char* title)
{
    m_title = title != nullptr ? title : "";
    SetWindowTitle(m_nativeWindow, title);
}

const char* CWindowRoot::GetTitle()
{
    if (m_nativeWindow != nullptr)
        GetWindowTitle(m_nativeWindow, m_title);
    return m_title.GetString();
}

void CWindowRoot::SetSize(const Core::C2DSize& size)
{
    m_size = size;
    if (m_nativeWindow != nullptr && GetSize() != size)
        SetWindowFrameSize(m_nativeWindow, size);
}

Core::C2DSize CWindowRoot::GetSize() const
{
    if (m_nativeWindow == nullptr)
        return {};
    m_size = GetWindowFrameSize(m_nativeWindow);
    return m_size;
}

void CWindowRoot::DestroySystemObject()
{
    // Closing may free the window; the handle must not outlive it.
    NativeObject* window = m_nativeWindow;
    m_nativeWindow = nullptr;
    CloseNativeWindow(window);
}

Core::C2DSize CWindowRoot::GetSystemSize()
{
    if (m_nativeWindow == nullptr)
        return {};
    const Core::C2DRectangle content = GetWindowContentRect(m_nativeWindow);
    return {content.width, content.height};
}

Core::C2DRectangle CWindowRoot::GetSystemRect()
{
    if (m_nativeWindow == nullptr)
        return {};
    const Core::C2DRectangle content = GetWindowContentRect(m_nativeWindow);
    const NSRect native = NSMakeRect(static_cast<CGFloat>(content.x), static_cast<CGFloat>(content.y),
                                     static_cast<CGFloat>(content.width), static_cast<CGFloat>(content.height));
    // The platform measures y upwards from the bottom of the first screen, so that screen's height
    // is needed to convert the rectangle.
    return FromNativeRect(GetFirstScreenFrame().size.height, native);
}

void CWindowRoot::FitToContent()
{
    IWidget* content = GetContent();
    if (content == nullptr)
        return;
    const Core::C2DRectangle area = GetSystemRect();
    const Core::C2DSize contentSize = content->GetSize();
    const Core::C2DSize frame = GetSize();
    // The decorations are the frame less the content area, and they stay constant. With a frame of
    // 400 x 322 around an area of 400 x 300, content of 500 x 350 gives a width of 400 + 500 - 400
    // = 500 and a height of 322 + 350 - 300 = 372, which keeps the 22 of decoration.
    SetSize({frame.width + contentSize.width - area.width, frame.height + contentSize.height - area.height});
}
} // namespace Orvak::GUI
