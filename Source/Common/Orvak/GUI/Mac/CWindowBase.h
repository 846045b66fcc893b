#pragma once

#include "Orvak/GUI/Mac/COSXNativeEvent.h"
#include "Orvak/GUI/Mac/COSXThreadInvoker.h"
#include "Orvak/GUI/Mac/COSXTimerProvider.h"
#include "Orvak/GUI/Mac/CWindowRoot.h"

#include <memory>

namespace Platform::Foundation
{
class CThread;
}

namespace Orvak::GUI
{
// What ties a framework window to its platform window: the run-time window class that leads the
// window's key, key-window, close, resize and dealloc messages back to the framework object, the
// back-pointer, the resize and will-close observers, and the window's own timers and thread
// invoker. Either side may go first; the destroyed event fires once per native window.
class CWindowBase : public CWindowRoot
{
public:
    CWindowBase();
    ~CWindowBase() override;

    System::ITimerProvider& GetTimerProvider() override { return m_timerProvider; }
    System::IThreadInvoker& GetThreadInvoker() override { return m_threadInvoker; }
    virtual NativeClass* RegisterWindowClass(NativeClass* superclass, const char* name);
    virtual void StartNativeNotifications();
    virtual void StopNativeNotifications();
    virtual void OnNativeDealloc(Private::COSXNativeEvent& event);
    virtual void OnNativeKeyEvent(Private::COSXNativeNSEvent& event);
    void DefaultProc(INativeEvent& event) override;
    virtual void OnDestroy(const IEvent& event);
    virtual void OnNativeKeyDown(Private::COSXNativeNSEvent& event) { DefaultProc(event); }
    virtual void OnNativeSizeChanged() {}
    virtual void OnAcceptsFirstResponder(Private::COSXNativeBoolReturnEvent&) {}
    virtual void OnCanBecomeKeyWindow(Private::COSXNativeBoolReturnEvent&) {}
    virtual void EndModal() {}
    virtual void SetNativeThread(std::shared_ptr<Platform::Foundation::CThread> thread);

    // The window class of the stem over the superclass, built on first need.
    NativeClass* GetWindowClass(NativeClass* superclass, const char* stem);
    void HandleNativeResize();

    [[nodiscard]] IWidget* GetContent() override;
    // Sizes the window to the content's view, and keeps it fitted to the content from then on.
    void SetContent(IWidget* content, int ownership) override;
    void DestroySystemObject() override;

protected:
    void ForgetNativeWindow();

    NativeClass* m_superclass = nullptr;
    COSXTimerProvider m_timerProvider;
    COSXThreadInvoker m_threadInvoker;

    friend struct SWindowBaseMethods;
};
} // namespace Orvak::GUI
