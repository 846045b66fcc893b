#pragma once

#include "Orvak/GUI/IButton.h"
#include "Orvak/GUI/Mac/CNativeViewMap.h"
#include "Orvak/GUI/Mac/CWidgetRoot.h"
#include "Orvak/GUI/Mac/CWindowRoot.h"
#include "Orvak/GUI/Mac/OSXWindowHelpers.h"
#include "Support/FakeThreadInvoker.h"
#include "Support/FakeTimerProvider.h"

#include <functional>
#include <string>
#include <vector>

// Widgets and windows over stand-in views and windows, for the roots' tests: they attach a native
// object as the platform bases will, and note what the roots leave to those bases.
namespace OrvakTest
{
using Orvak::GUI::NativeObject;

class CTestWidget : public Orvak::GUI::CWidgetRoot
{
public:
    CTestWidget() = default;
    ~CTestWidget() override { Orvak::GUI::CNativeViewMap::GetInstance().Remove(m_nativeView); }

    // Adopts the view (not retained: its superview owns it).
    void Attach(NativeObject* view)
    {
        SetNativeView(view);
        Orvak::GUI::CNativeViewMap::GetInstance().Add(view, this);
    }
    void NoteMouseOver(bool over) { SetMouseOver(over); }
    void NotifySizeChanged() { m_sizeChanged.Notify(); }

    void InvalidateRect(const Orvak::Core::C2DRectangle& rect) override { invalidated.push_back(rect); }
    void ReservedOperation1() override {}
    void ReservedOperation2() override {}
    bool CanTakeFocus() override { return true; }
    void SetFocusable(bool) override {}
    void SetOffscreenMode(int) override {}
    void SetDeferredRedraw(bool) override {}
    Orvak::System::ITimerProvider& GetTimerProvider() override { return m_timers; }
    Orvak::System::IThreadInvoker& GetThreadInvoker() override { return m_invoker; }
    void DefaultProc(Orvak::GUI::INativeEvent&) override { ++defaultProcs; }

    std::vector<Orvak::Core::C2DRectangle> invalidated;
    int defaultProcs = 0;

private:
    CFakeTimerProvider m_timers;
    CFakeThreadInvoker m_invoker;
};

class CTestButton : public CTestWidget, public Orvak::GUI::IButton
{
public:
    explicit CTestButton(std::string name, std::vector<std::string>& log) : m_name(std::move(name)), m_log(&log) {}
    void SetDefault(bool isDefault) override { m_log->push_back(m_name + (isDefault ? " true" : " false")); }
    void Click() override {}
    void FocusChanged() { m_focusChanged.Notify(); }

private:
    std::string m_name;
    std::vector<std::string>* m_log;
};

// A new window (+1) of a class that can name its framework window, as the platform's windows do.
NativeObject* MakeOwnableNativeWindow(NSRect contentRect, unsigned style);

// A window whose content is set as the platform window will: held, and kept fitted to.
class CTestWindow : public Orvak::GUI::CWindowRoot
{
public:
    ~CTestWindow() override { Orvak::GUI::SetWindowOwner(m_nativeWindow, nullptr); }

    void Attach(NativeObject* window)
    {
        SetNativeWindow(window);
        Orvak::GUI::SetWindowOwner(window, this);
    }

    Orvak::GUI::IWidget* GetContent() override { return m_content.GetObject(); }
    void SetContent(Orvak::GUI::IWidget* content, int ownership) override
    {
        if (Orvak::GUI::IWidget* old = m_content.GetObject())
            old->GetSizeChangedEventProvider().RemoveListener(m_fitToContent);
        m_content.Replace(content, ownership);
        if (content != nullptr)
            content->GetSizeChangedEventProvider().AddListener(m_fitToContent);
    }
    Orvak::System::ITimerProvider& GetTimerProvider() override { return m_timers; }
    Orvak::System::IThreadInvoker& GetThreadInvoker() override { return m_invoker; }
    void DefaultProc(Orvak::GUI::INativeEvent&) override {}

private:
    CFakeTimerProvider m_timers;
    CFakeThreadInvoker m_invoker;
};
} // namespace OrvakTest
