#pragma once

#include "Orvak/GUI/CNativeKeyboardTarget.h"
#include "Orvak/GUI/CNativeWidgetEventsHandler.h"
#include "Orvak/GUI/ICreatableWindow.h"
#include "Orvak/GUI/Mac/CWindowBase.h"

namespace Orvak::GUI
{
// The creatable framework window: it makes the platform window of the kind its concrete class
// chooses (titled dialog, utility panel, borderless window), places it above a parent window,
// reports creation and destruction to an events target, and closes on Escape when asked to.
class CWindow : public CWindowBase, public virtual ICreatableWindow
{
public:
    CWindow();
    ~CWindow() override;
    CWindow(const CWindow&) = delete;
    CWindow& operator=(const CWindow&) = delete;

    bool Create(ILightWidget& light) override { return CreateInLightWidget(light); }
    bool Create(IWindow& parent) override { return CreateInWindow(parent); }
    bool Create(IWidget& widget) override { return CreateInWidget(widget); }
    bool Create(NativeObject* parentWindow) override { return CreateNativeWindow(parentWindow); }
    virtual bool CreateInLightWidget(ILightWidget& light);
    virtual bool CreateInWindow(IWindow& parent) { return Create(parent.GetNativeWindow()); }
    virtual bool CreateInWidget(IWidget& widget) { return Create(widget.GetHostWindow()); }
    // Each concrete window makes its platform window here with one of the helpers below.
    virtual bool CreateNativeWindow(NativeObject* parentWindow) = 0;
    virtual IWidgetEventsTarget& GetEventsTarget() { return m_eventsHandler; }
    virtual IKeyboardTarget& GetKeyboardTarget() { return m_keyboardTarget; }

    NativeClass* RegisterWindowClass(NativeClass* superclass, const char* name) override;
    void OnDestroy(const IEvent& event) override;
    // Escape closes the window when it is set to close on Escape.
    void OnNativeKeyDown(Private::COSXNativeNSEvent& event) override;
    // Every framework window can become key, borderless ones included.
    void OnCanBecomeKeyWindow(Private::COSXNativeBoolReturnEvent& event) override { event.SetResult(YES); }
    void EndModal() override;

    // Runs the window as an application-modal dialog: returns once the window closes, by any road
    // (the will-close notification ends the loop). Timers and posted calls keep running meanwhile.
    // Without a native window it returns at once. The window may be deleted by a step of its own loop:
    // the loop then ends and RunModal touches nothing of it afterwards.
    void RunModal();

protected:
    // The creation road of every window; true when a native window exists afterwards. A parent
    // that is not a window is ignored.
    bool CreateNativeWindowOfClass(NativeObject* parentWindow, NativeClass* superclass, const char* stem,
                                   unsigned styleMask);
    // A titled, closable window.
    bool CreateTitledWindow(NativeObject* parentWindow);
    // A titled utility panel without zoom and miniaturize buttons, and without a parent.
    bool CreatePanel(NativeObject* parentWindow);

    bool m_modal = false;

private:
    // The running modal loop's note that this window still exists, cleared by the destructor.
    bool* m_modalRunAlive = nullptr;
    CNativeWidgetEventsHandler m_eventsHandler;
    CNativeKeyboardTarget m_keyboardTarget;
};
} // namespace Orvak::GUI
