#pragma once

#include "Orvak/Core/CEventProvider.h"
#include "Orvak/Core/TArgEventProvider.h"
#include "Orvak/GUI/IWidget.h"
#include "Orvak/GUI/IWindowProc.h"
#include "Orvak/GUI/Mac/NativeClassBuilder.h"

namespace Orvak::GUI
{
// The common state of every native widget. Position, size and flags are kept here, so that a
// widget can be configured before its native view exists; once it exists they are applied to it
// and read back from it. The platform widget base creates the view, fires the events that native
// notifications cause and fills the operations left open here.
class CWidgetRoot : public virtual IWidget, public virtual IWindowProc
{
public:
    CWidgetRoot() = default;
    // Fires the deleted event first, while the widget still answers.
    ~CWidgetRoot() override;

    CWidgetRoot(const CWidgetRoot&) = delete;
    CWidgetRoot& operator=(const CWidgetRoot&) = delete;

    // The framework widget that owns a native view (its back-pointer, or the widget that adopted
    // it); null for foreign views.
    [[nodiscard]] static IWidget* GetWidgetOfNativeView(NativeObject* view);

    // IEnable
    [[nodiscard]] bool IsEnabled() const override { return m_enabled; }
    Core::IEventProvider& GetEnabledChangedEventProvider() override { return m_enabledChanged; }
    void SetEnabled(bool enabled) override;

    // IObject
    [[nodiscard]] NativeObject* GetHostWindow() override;
    void SetVisible(bool visible) override;
    [[nodiscard]] bool IsVisible() const override { return m_visible; }
    [[nodiscard]] bool IsShown() override;
    Core::IEventProvider& GetVisibleChangedEventProvider() override { return m_visibleChanged; }
    void SetPosition(const Core::C2DPoint& position) override;
    void Move(const Core::C2DPoint& delta) override;
    [[nodiscard]] Core::C2DPoint GetPosition() override;
    void BringToFront() override;
    [[nodiscard]] bool IsTransparent() override;
    void SetFocus(bool focus) override;
    [[nodiscard]] bool HasFocus() override;
    Core::IEventProvider& GetFocusChangedEventProvider() override { return m_focusChanged; }
    void SetOpacity(float opacity) override;
    [[nodiscard]] float GetOpacity() const override { return m_opacity; }
    Core::IEventProvider& GetOpacityChangedEventProvider() override { return m_opacityChanged; }
    Core::TArgEventProvider<const IEvent&>& GetEventsProvider() override { return m_events; }

    // IWidgetBase
    void SetAutoFocus(bool autoFocus) override { m_autoFocus = autoFocus; }
    [[nodiscard]] bool IsAutoFocus() const override { return m_autoFocus; }
    [[nodiscard]] bool IsMouseOver() const override { return m_mouseOver; }
    [[nodiscard]] bool HitTest(const Core::C2DPoint& point) override;
    Core::TArgEventProvider<const Core::C2DPoint&>& GetPointEventProvider() override { return m_pointEvent; }
    Core::IEventProvider& GetMouseOverChangedEventProvider() override { return m_mouseOverChanged; }
    void SetMouseSensitive(bool sensitive) override { m_mouseSensitive = sensitive; }
    [[nodiscard]] bool IsMouseSensitive() const override { return m_mouseSensitive; }
    void Invalidate() override;
    void SetCursor(const ICursor* cursor) override;
    [[nodiscard]] ICursor* GetCursor() override { return m_cursor; }
    [[nodiscard]] Core::C2DPoint GetWindowPosition() override { return GetContentPosition(); }

    // IWidget
    [[nodiscard]] NativeObject* GetNativeView() override { return m_nativeView; }
    [[nodiscard]] IWidget* GetParent() override;
    void SetParent(IWidget& parent) override;
    // A new iterator over the widgets of the view's subviews, owned by the caller.
    [[nodiscard]] Containers::IIterator<IWidget>* GetChildrenIterator() override;
    void PlaceAbove(IWidget& sibling) override;
    // Re-inserts the view below every other subview of its superview.
    void PlaceAtBottom();
    [[nodiscard]] Core::C2DPoint GetContentPosition() override;
    [[nodiscard]] Core::C2DPoint GetScreenPosition() override;

    // ISystemObject and I2DSize
    void DestroySystemObject() override;
    Core::IEventProvider& GetDestroyedEventProvider() override { return m_destroyed; }
    [[nodiscard]] bool IsCreated() const override { return m_nativeView != nullptr; }
    void SetSize(const Core::C2DSize& size) override;
    [[nodiscard]] Core::C2DSize GetSize() const override;
    Core::IEventProvider& GetSizeChangedEventProvider() override { return m_sizeChanged; }
    [[nodiscard]] Core::C2DSize GetSystemSize() override;
    [[nodiscard]] Core::C2DRectangle GetSystemRect() override { return {Core::C2DPoint(), GetSystemSize()}; }
    virtual Core::IEventProvider& GetDeletedEventProvider() { return m_deleted; }

protected:
    // For the platform layer, which creates and releases the view.
    void SetNativeView(NativeObject* view) { m_nativeView = view; }
    // Mouse tracking: fires the mouse-over event on a change.
    void SetMouseOver(bool over);

    NativeObject* m_nativeView = nullptr;
    ICursor* m_cursor = nullptr;
    Core::CEventProvider m_mouseOverChanged;
    bool m_mouseOver = false;
    Core::CEventProvider m_deleted;
    Core::CEventProvider m_destroyed;
    Core::CEventProvider m_sizeChanged;
    Core::CEventProvider m_focusChanged;
    Core::TArgEventProvider<const Core::C2DPoint&> m_pointEvent;
    Core::TArgEventProvider<const IEvent&> m_events;
    Core::CEventProvider m_opacityChanged;
    Core::CEventProvider m_enabledChanged;
    Core::CEventProvider m_visibleChanged;
    bool m_enabled = true;
    mutable Core::C2DSize m_size;
    bool m_visible = true;
    Core::C2DPoint m_position;
    float m_opacity = 1.0f;
    bool m_mouseSensitive = true;
    bool m_autoFocus = false;
};

// An opacity kept within [0, 1]; NaN becomes 0.
[[nodiscard]] float ClampOpacity(float opacity);
} // namespace Orvak::GUI
