/*
 * Presents parsing reports to the user, with the three kinds of message passing through one
 * function that takes the native box to show as an argument, so the choice of thread is made in
 * one place.
 */
#include "Orvak/SkinEngine/UI/NativeParsingReportPresenter.h"

#include "Orvak/GUI/IWidget.h"
#include "Orvak/GUI/Mac/PlatformForwarders.h"
#include "Orvak/SkinEngine/Parser/ReportParsingLog.h"
#include "Platform/Foundation/Thread.h"

#include <cstdio>

namespace Orvak::SkinEngine
{
namespace
{
class CNativeParsingReportPresenter final : public IParsingReportPresenter
{
public:
    void ShowErrorMessageBox(GUI::IWidget* window, const char* text, const char* title) override
    {
        Show(&GUI::ShowErrorMessageBox, window, text, title);
    }
    void ShowWarningMessageBox(GUI::IWidget* window, const char* text, const char* title) override
    {
        Show(&GUI::ShowWarningMessageBox, window, text, title);
    }
    void ShowInfoMessageBox(GUI::IWidget* window, const char* text, const char* title) override
    {
        Show(&GUI::ShowInfoMessageBox, window, text, title);
    }

private:
    using CShowBox = void (*)(GUI::NativeObject* owner, const char* text, const char* title);

    // The native boxes belong to the main thread: a report made on another goes to standard error, where
    // reports went before there were boxes.
    static void Show(CShowBox show, GUI::IWidget* window, const char* text, const char* title)
    {
        // The window is optional: without one the box is shown with a null owner. On another
        // thread the window is not touched at all.
        if (Platform::Foundation::CThread::Main()->IsCurrent())
            show(window != nullptr ? window->GetNativeView() : nullptr, text, title);
        else
            std::fprintf(stderr, "%s\n%s\n", title, text);
    }
};
} // namespace

IParsingReportPresenter& GetNativeParsingReportPresenter()
{
    // Created at the first call and shared by all callers, who must not delete it. It holds no
    // data, so sharing needs no lock.
    static CNativeParsingReportPresenter presenter;
    return presenter;
}
} // namespace Orvak::SkinEngine
