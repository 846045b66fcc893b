#pragma once
#include "Orvak/Core/TCommand.h"
#include "Orvak/Core/TOwnership.h"
#include "Orvak/GUI/CWidgetEventsTarget.h"
#include "Orvak/GUI/IKeyboardTarget.h"
#include "Orvak/GUI/ILightWidget.h"
#include "Orvak/GUI/IMouseTarget.h"
#include "Orvak/GUI/Mac/CWidget.h"

namespace Orvak::GUI
{
// The native widget hosting a tree of light widgets: it draws the tree through the root's recursive
// graphics, takes the mouse only over a light widget that accepts it, and routes input to one light
// widget at a time, keeping the tree's focus and capture.
class CLightWidgetAdapter : public CWidget, public CWidgetEventsTarget
{
public:
    class CInputManager : public IInputManager
    {
    public:
        explicit CInputManager(CLightWidgetAdapter& adapter) : m_adapter(adapter) {}
        void SetFocus(ILightWidget* widget) override;
        [[nodiscard]] ILightWidget* GetFocus() override { return m_focus; }
        ILightWidget* SetCapture(ILightWidget* widget) override;
        [[nodiscard]] ILightWidget* GetCapture() override { return m_capture; }
        [[nodiscard]] bool IsCaptured(ILightWidget* widget) override { return widget == m_capture; }

    private:
        ILightWidget* m_focus = nullptr;
        ILightWidget* m_capture = nullptr;
        bool m_viewLosingFocus = false;
        CLightWidgetAdapter& m_adapter;
        friend class CLightWidgetAdapter;
    };

    // Ownership 1 makes the adapter delete the root.
    CLightWidgetAdapter(ILightWidget* root, int ownership);
    CLightWidgetAdapter(const CLightWidgetAdapter&) = delete;
    CLightWidgetAdapter& operator=(const CLightWidgetAdapter&) = delete;
    ~CLightWidgetAdapter() override;

    void SetMouseSensitive(bool sensitive) override;
    void SetCursor(const ICursor* cursor) override;
    // The hovered light widget's cursor; null over none.
    [[nodiscard]] ICursor* GetCursor() override;
    bool CreateNativeView(IWidget& parent) override { return CreateCustomView(parent); }
    [[nodiscard]] bool IsMouseHit(const Core::C2DPoint& point) override;
    [[nodiscard]] Graphics::I2DGraphics* GetGraphics() override;
    IWidgetEventsTarget& GetEventsTarget() override { return *this; }
    IMouseTarget& GetMouseTarget() override { return m_mouseTarget; }
    IKeyboardTarget& GetKeyboardTarget() override { return m_keyboardTarget; }

    [[nodiscard]] virtual ILightWidget* GetRootLightWidget();
    void OnResized(const ISizeEvent& event) override;
    void OnEnableChanged(const IEnableEvent& event) override;

    // The light widget under the pointer, for the tests of routing.
    [[nodiscard]] ILightWidget* GetHoveredLightWidget() const { return m_mouseTarget.hovered; }
    // Forgets a light widget that leaves the tree or dies.
    void ForgetLightWidget(ILightWidget& widget);

    // Disambiguates the two bases' names.
    using CWidget::OnCreate;
    using CWidget::OnDestroy;
    using CWidget::OnAttachedToWindow;

private:
    class CAdapterMouseTarget : public IMouseTarget
    {
    public:
        explicit CAdapterMouseTarget(CLightWidgetAdapter& adapter) : m_adapter(adapter) {}
        void OnLeftButtonDown(const IMouseEvent& event) override { Press(event, true); }
        void OnLeftButtonUp(const IMouseEvent& event) override { Release(event, true); }
        void OnLeftClick(const IMouseEvent&) override {}
        void OnLeftDoubleClick(const IMouseEvent& event) override { DoubleClick(event, true); }
        void OnRightButtonDown(const IMouseEvent& event) override { Press(event, false); }
        void OnRightButtonUp(const IMouseEvent& event) override { Release(event, false); }
        void OnRightClick(const IMouseEvent&) override {}
        void OnRightDoubleClick(const IMouseEvent& event) override { DoubleClick(event, false); }
        void OnMouseEnter(const IMouseEvent& event) override;
        void OnMouseMove(const IMouseEvent& event) override;
        void OnMouseHover(const IMouseEvent& event) override;
        void OnMouseLeave(const IEvent& event) override;
        void OnMouseDrag(const IMouseEvent& event) override;
        void OnMouseWheel(const IMouseWheelEvent& event) override;

        ILightWidget* hovered = nullptr;

    private:
        void Press(const IMouseEvent& event, bool left);
        void Release(const IMouseEvent& event, bool left);
        void DoubleClick(const IMouseEvent& event, bool left);
        [[nodiscard]] ILightWidget* CaptureOrFound(const IMouseEvent& event);
        [[nodiscard]] bool HitsAt(ILightWidget& widget, const IMouseEvent& event);
        CLightWidgetAdapter& m_adapter;
    };

    class CAdapterKeyboardTarget : public IKeyboardTarget
    {
    public:
        explicit CAdapterKeyboardTarget(CLightWidgetAdapter& adapter) : m_adapter(adapter) {}
        void OnKeyDown(const IKeyEvent& event) override;
        void OnKeyUp(const IKeyEvent& event) override;
        void OnKeyEvent(const IKeyEvent& event) override;
        [[nodiscard]] bool AcceptsKey(const IKeyEvent& event) override;
        void OnFocusGained(const IEvent& event) override;
        void OnFocusLost(const IEvent& event) override;

    private:
        CLightWidgetAdapter& m_adapter;
    };

    void OnRootSizeChanged();
    void OnRootEnableChanged();

    Core::TOwnership<ILightWidget> m_root;
    CInputManager m_inputManager{*this};
    CAdapterMouseTarget m_mouseTarget{*this};
    CAdapterKeyboardTarget m_keyboardTarget{*this};
    Core::TCommand<CLightWidgetAdapter> m_sizeCommand;
    Core::TCommand<CLightWidgetAdapter> m_enableCommand;
};

// The topmost light widget of the subtree at the point (in the widget's coordinates) that takes the
// mouse; null when none. A child covers its position up to, not including, its position plus its
// size.
[[nodiscard]] ILightWidget* FindLightWidgetAt(ILightWidget& widget, const Core::C2DPoint& point);
} // namespace Orvak::GUI
