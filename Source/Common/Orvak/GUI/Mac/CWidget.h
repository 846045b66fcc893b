#pragma once

#include "Orvak/GUI/CNativeKeyboardTarget.h"
#include "Orvak/GUI/CNativeMouseTarget.h"
#include "Orvak/GUI/CNativeWidgetEventsHandler.h"
#include "Orvak/GUI/IChildCreate.h"
#include "Orvak/GUI/IWindow.h"
#include "Orvak/GUI/Mac/CWidgetBase.h"

#include <cstdint>

namespace Orvak::Graphics
{
class I2DGraphics;
class IBitmap;
} // namespace Orvak::Graphics

namespace Orvak::GUI
{
class IWindowCreateEvent;

// The native widget that makes its own view, draws it with the framework's graphics and turns the
// platform's mouse, keyboard and focus messages into calls on three replaceable targets: events,
// mouse and keyboard. Without others, the targets hand everything back to the platform. Native
// controls use the same creation road with their own stem and platform superclass.
class CWidget : public CWidgetBase, public virtual ICreatableWidget
{
public:
    CWidget();
    ~CWidget() override;

    bool Create(ILightWidget& light) override { return CreateInLightWidget(light); }
    bool Create(IWindow& window) override { return CreateInWindow(window); }
    bool Create(IWidget& parent) override { return CreateNativeView(parent); }
    // Creates the view in the native widget that hosts the light widget's tree; a position given
    // relative to the light widget becomes relative to that host.
    virtual bool CreateInLightWidget(ILightWidget& light);
    // Creates the view in the window's content and makes the widget the window's content.
    virtual bool CreateInWindow(IWindow& window);
    // Each concrete class makes its view inside the parent's.
    virtual bool CreateNativeView(IWidget& parent) = 0;
    // Whether a point of the widget takes the pointer; a refused point falls through to what lies
    // below.
    [[nodiscard]] virtual bool IsMouseHit(const Core::C2DPoint& point);
    [[nodiscard]] virtual bool OnCreate(const IWindowCreateEvent& event);
    virtual void OnDraw(Private::COSXNativeDrawEvent& event);
    virtual void OnAttachedToWindow(INativeEvent& event);
    // What the view shows; nothing by default (the platform draws the view).
    [[nodiscard]] virtual Graphics::I2DGraphics* GetGraphics() { return nullptr; }
    virtual IWidgetEventsTarget& GetEventsTarget() { return m_eventsHandler; }
    virtual IMouseTarget& GetMouseTarget() { return m_mouseTarget; }
    virtual IKeyboardTarget& GetKeyboardTarget() { return m_keyboardTarget; }

    [[nodiscard]] bool IsTransparent() override;
    // 2 draws through a bitmap of the widget's own; any other mode frees it.
    void SetOffscreenMode(int mode) override;
    void SetSize(const Core::C2DSize& size) override;
    void ReservedOperation2() override {}
    NativeClass* RegisterViewClass(NativeClass* superclass, const char* name) override;
    void OnNativeInputEvent(Private::COSXNativeNSEvent& event) override;
    void OnNativeTrackingEvent(Private::COSXNativeNSEvent& event) override;
    void OnDestroy(const IEvent& event) override;
    void OnNativeFrameChanged() override;
    void OnNativeHitTest(Private::COSXNativeHitTestEvent& event) override;
    void OnAcceptsFirstResponder(Private::COSXNativeBoolReturnEvent& event) override;
    void OnBecomeFirstResponder(Private::COSXNativeBoolReturnEvent& event) override;
    void OnResignFirstResponder(Private::COSXNativeBoolReturnEvent& event) override;
    void OnNativeEnable(Private::COSXNativeBoolEvent& event) override;

    [[nodiscard]] int GetOffscreenMode() const { return m_offscreenMode; }
    [[nodiscard]] const Graphics::IBitmap* GetOffscreenBitmap() const { return m_offscreenBitmap; }

    // A plain custom-drawn view, of the stem "CWidget", inside any view.
    bool CreateCustomView(NativeObject* parentView);
    bool CreateCustomView(IWidget& parent) { return CreateCustomView(parent.GetNativeView()); }

protected:
    // The creation road of every concrete class: the view is made from the stem over the platform
    // superclass inside the parent view. True when a view exists afterwards.
    bool CreateNativeViewOfClass(NativeObject* parentView, NativeClass* superclass, const char* stem);

private:
    [[nodiscard]] bool HasCustomInputTargets();
    void OnFlagsChanged(Private::COSXNativeNSEvent& event);
    // A press after the first of a multiple click.
    void PassFurtherPress(Private::COSXNativeNSEvent& event);
    [[nodiscard]] Graphics::IBitmap* ProvideOffscreenBitmap();

    CNativeWidgetEventsHandler m_eventsHandler;
    CNativeMouseTarget m_mouseTarget;
    CNativeKeyboardTarget m_keyboardTarget;
    bool m_rightButtonDown = false;
    bool m_leftButtonDown = false;
    bool m_otherButtonDown = false;
    std::uint32_t m_lastModifierFlags = 0;
    Graphics::IBitmap* m_offscreenBitmap = nullptr;
    int m_offscreenMode = 1;

    friend struct SWidgetMethods;
};

// The custom-drawn native widget of widgets that draw themselves.
class CCustomWidget : public CWidget
{
public:
    bool CreateNativeView(IWidget& parent) override { return CreateCustomView(parent); }
};

// A plain container view between a foreign view (a host's) and the framework's own views, so that
// these can move from one foreign view to another without being made again.
class CIsolationWidget : public CWidget
{
public:
    bool CreateNativeView(IWidget& parent) override { return CreateCustomView(parent); }
    // Creates the widget's view inside any view, one of no framework widget included.
    static bool CreateInNativeView(CWidget& widget, NativeObject* parentView);
};
} // namespace Orvak::GUI
