#pragma once

#include "Orvak/Core/TCommand.h"
#include "Orvak/GUI/Mac/COSXNativeEvent.h"
#include "Orvak/GUI/Mac/COSXThreadInvoker.h"
#include "Orvak/GUI/Mac/COSXTimerProvider.h"
#include "Orvak/GUI/Mac/CWidgetRoot.h"

namespace Orvak::GUI
{
// The part of every native widget that lives with a platform view. It builds the widget's view
// class (one per stem and native superclass), receives the messages that class's methods catch as
// native events and hands them to its virtual handlers; what a handler does not take goes back to
// the platform through DefaultProc, which runs the native superclass's implementation. It also
// owns the widget's timers, its thread invoker, its mouse tracking, frame-change handling, focus
// bookkeeping and coalesced redraw. Concrete forms create the view.
class CWidgetBase : public CWidgetRoot
{
public:
    CWidgetBase();
    ~CWidgetBase() override;

    // The widget a view belongs to: its back-pointer, else the widget that adopted it.
    [[nodiscard]] static CWidgetBase* GetWidgetOfView(NativeObject* view);

    System::ITimerProvider& GetTimerProvider() override { return m_timerProvider; }
    System::IThreadInvoker& GetThreadInvoker() override { return m_threadInvoker; }
    // Builds the view class: allocates the pair under the superclass and adds the view methods.
    virtual NativeClass* RegisterViewClass(NativeClass* superclass, const char* name);
    // Once is enough: a view that starts them within its creation keeps them.
    virtual void StartNativeNotifications();
    virtual void StopNativeNotifications();
    // The view is being deallocated while it still names the widget.
    virtual void OnNativeDealloc(Private::COSXNativeEvent& event);
    // Runs the native superclass's implementation of the message.
    void DefaultProc(INativeEvent& event) override;
    virtual void OnNativeInputEvent(Private::COSXNativeNSEvent& event) { DefaultProc(event); }
    virtual void OnNativeTrackingEvent(Private::COSXNativeNSEvent&) {}
    // The view went away: calls waiting for its thread are dropped.
    virtual void OnDestroy(const IEvent& event);
    virtual void OnNativeFrameChanged() {}
    virtual void OnNativeHitTest(Private::COSXNativeHitTestEvent& event) { DefaultProc(event); }
    virtual void OnAcceptsFirstResponder(Private::COSXNativeBoolReturnEvent& event) { DefaultProc(event); }
    virtual void OnBecomeFirstResponder(Private::COSXNativeBoolReturnEvent& event) { DefaultProc(event); }
    virtual void OnResignFirstResponder(Private::COSXNativeBoolReturnEvent& event) { DefaultProc(event); }
    virtual void OnNativeEnable(Private::COSXNativeBoolEvent&) {}

    [[nodiscard]] bool HasFocus() override { return m_hasFocus; }
    // Anything not above 0 (NaN included) becomes 0, anything not below 1 becomes 1.
    void SetOpacity(float opacity) override;
    void InvalidateRect(const Core::C2DRectangle& rect) override;
    void Invalidate() override;
    void ReservedOperation1() override {}
    [[nodiscard]] bool CanTakeFocus() override;
    void SetFocusable(bool focusable) override { m_focusable = focusable; }
    void SetDeferredRedraw(bool deferred) override { m_deferredRedraw = deferred; }
    void DestroySystemObject() override;

    // The view class of the stem over the superclass, built on first need.
    NativeClass* GetViewClass(NativeClass* superclass, const char* stem);

protected:
    // The frame-change handling, also run once when a view has just been made.
    void HandleFrameChange();
    // The view methods' shared road for input messages.
    void ForwardInput(NativeObject* view, NativeSelector selector, NativeObject* argument);
    void NotifyNativeEvent(const IEvent& event) { m_events.Notify(event); }
    // Forgets the view and what belongs with it.
    void ForgetView();

    NativeClass* m_superclass = nullptr;
    COSXTimerProvider m_timerProvider;
    COSXThreadInvoker m_threadInvoker;
    NativeObject* m_trackingArea = nullptr;
    NativeObject* m_tracker = nullptr;
    bool m_hasFocus = false;
    bool m_notificationsStarted = false;
    Core::C2DSize m_lastFrameSize;
    bool m_focusable = false;
    bool m_shouldNotMoveWhileResize = false;
    bool m_redrawPosted = false;
    bool m_deferredRedraw = false;
    Core::TCommand<CWidgetBase> m_redrawCommand;

private:
    void Redraw();
    void PostRedraw();
    // The tracker's road: enter, move and leave as the pointer crosses the view.
    void Track(NativeSelector selector, NativeObject* argument);

    friend struct SWidgetBaseMethods;
};
} // namespace Orvak::GUI
