#pragma once

#include "Orvak/Core/CCharString.h"
#include "Orvak/Core/CEventProvider.h"
#include "Orvak/Core/TArgEventProvider.h"
#include "Orvak/Core/TCommand.h"
#include "Orvak/Core/TOwnership.h"
#include "Orvak/GUI/IWidget.h"
#include "Orvak/GUI/IWindow.h"
#include "Orvak/GUI/IWindowProc.h"
#include "Orvak/GUI/Mac/CDefaultButtonManager.h"
#include "Orvak/GUI/Mac/NativeClassBuilder.h"

namespace Orvak::GUI
{
// The common state of every window: the native window once it exists, cached values before, the
// content widget that the window is kept fitted to, and the default button manager. Positions are
// framework screen coordinates; sizes are frame sizes, title band included.
class CWindowRoot : public virtual IWindow, public virtual IWindowProc
{
public:
    CWindowRoot();
    // Fires the deleted event first; then lets go of the content, deleting it when owned.
    ~CWindowRoot() override;

    CWindowRoot(const CWindowRoot&) = delete;
    CWindowRoot& operator=(const CWindowRoot&) = delete;

    // The framework window that made a native window; null for others.
    [[nodiscard]] static IWindow* GetWindowOfNativeWindow(NativeObject* window);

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
    // Only gaining the focus does something: a window cannot give it away by itself.
    void SetFocus(bool focus) override;
    [[nodiscard]] bool HasFocus() override;
    Core::IEventProvider& GetFocusChangedEventProvider() override { return m_focusChanged; }
    void SetOpacity(float opacity) override;
    [[nodiscard]] float GetOpacity() const override { return m_opacity; }
    Core::IEventProvider& GetOpacityChangedEventProvider() override { return m_opacityChanged; }
    Core::TArgEventProvider<const IEvent&>& GetEventsProvider() override { return m_events; }

    // IWindow
    [[nodiscard]] NativeObject* GetNativeWindow() override { return m_nativeWindow; }
    void ShowOnTop() override;
    void SetTitle(const char* title) override;
    [[nodiscard]] const char* GetTitle() override;
    CDefaultButtonManager& GetDefaultButtonManager() override { return m_defaultButtons; }
    void SetCloseOnEscape(bool close) override { m_closeOnEscape = close; }
    [[nodiscard]] bool IsCloseOnEscape() const { return m_closeOnEscape; }

    // I2DSize and ISystemObject
    void SetSize(const Core::C2DSize& size) override;
    [[nodiscard]] Core::C2DSize GetSize() const override;
    Core::IEventProvider& GetSizeChangedEventProvider() override { return m_sizeChanged; }
    void DestroySystemObject() override;
    Core::IEventProvider& GetDestroyedEventProvider() override { return m_destroyed; }
    [[nodiscard]] bool IsCreated() const override { return m_nativeWindow != nullptr; }
    // The content area: its size, and its place on the screen.
    [[nodiscard]] Core::C2DSize GetSystemSize() override;
    [[nodiscard]] Core::C2DRectangle GetSystemRect() override;
    virtual Core::IEventProvider& GetDeletedEventProvider() { return m_deleted; }

protected:
    void SetNativeWindow(NativeObject* window) { m_nativeWindow = window; }
    // Resizes the frame by the change of the content widget's size, so that the decorations keep
    // theirs. Listens to the content's size-changed event.
    void FitToContent();

    NativeObject* m_nativeWindow = nullptr;
    Core::CEventProvider m_deleted;
    Core::CEventProvider m_destroyed;
    Core::CEventProvider m_sizeChanged;
    Core::CEventProvider m_focusChanged;
    Core::CEventProvider m_opacityChanged;
    Core::CEventProvider m_enabledChanged;
    Core::CEventProvider m_visibleChanged;
    Core::TArgEventProvider<const IEvent&> m_events;
    Core::CCharString m_title;
    bool m_enabled = true;
    mutable Core::C2DSize m_size;
    bool m_visible = true;
    Core::C2DPoint m_position;
    float m_opacity = 1.0f;
    Core::TOwnership<IWidget> m_content{nullptr, 0};
    Core::TCommand<CWindowRoot> m_fitToContent;
    CDefaultButtonManager m_defaultButtons;
    bool m_closeOnEscape = false;
};
} // namespace Orvak::GUI
