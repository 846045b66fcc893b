#include "Orvak/SkinEngine/UI/NativeParsingReportPresenter.h"

#include "Orvak/GUI/IWidget.h"
#include "Orvak/GUI/Mac/PlatformForwarders.h"
#include "Orvak/SkinEngine/Parser/ReportParsingLog.h"

namespace Orvak::SkinEngine
{
namespace
{
class CNativeParsingReportPresenter final : public IParsingReportPresenter
{
public:
    void ShowErrorMessageBox(GUI::IWidget* window, const char* text, const char* title) override
    {
        GUI::ShowErrorMessageBox(OwnerOf(window), text, title);
    }
    void ShowWarningMessageBox(GUI::IWidget* window, const char* text, const char* title) override
    {
        GUI::ShowWarningMessageBox(OwnerOf(window), text, title);
    }
    void ShowInfoMessageBox(GUI::IWidget* window, const char* text, const char* title) override
    {
        GUI::ShowInfoMessageBox(OwnerOf(window), text, title);
    }

private:
    static GUI::NativeObject* OwnerOf(GUI::IWidget* window)
    {
        return window != nullptr ? window->GetNativeView() : nullptr;
    }
};
} // namespace

IParsingReportPresenter& GetNativeParsingReportPresenter()
{
    static CNativeParsingReportPresenter presenter;
    return presenter;
}
} // namespace Orvak::SkinEngine
