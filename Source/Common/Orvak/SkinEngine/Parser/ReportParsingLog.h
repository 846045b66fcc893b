#pragma once

namespace Orvak::CoreUtilities
{
class CMemMessageLog;
}

namespace Orvak::GUI
{
class IWidget;
}

namespace Orvak::SkinEngine
{
// Shows the message box of a parse report. The product installs the native layer's boxes (a modal alert
// owned by the window's native view, GetNativeParsingReportPresenter of the skin UI); tests install one
// that records.
class IParsingReportPresenter
{
public:
    // Each returns when the user has closed the box. The window may be null (no owner).
    virtual void ShowErrorMessageBox(Orvak::GUI::IWidget* window, const char* text, const char* title) = 0;
    virtual void ShowWarningMessageBox(Orvak::GUI::IWidget* window, const char* text, const char* title) = 0;
    virtual void ShowInfoMessageBox(Orvak::GUI::IWidget* window, const char* text, const char* title) = 0;
    virtual ~IParsingReportPresenter() = default;
};

// Installs the presenter of every later report (not owned; null restores the default one, which writes
// the report to the standard error stream) and returns the one it replaces (null for the default).
IParsingReportPresenter* SetParsingReportPresenter(IParsingReportPresenter* presenter);

// Shows what a parse logged in one box chosen by the worst level present: errors (with the warnings and
// information the flags allow), else warnings when they are to be shown, else the information messages.
// In that last case "Skin parsing successful" is first added to the log, and nothing is shown when
// information is off. The box lists at most 30 messages, each cut to 300 bytes, and then how many
// more there were. A null log reports nothing.
void ReportParsingLog(Orvak::CoreUtilities::CMemMessageLog* log, Orvak::GUI::IWidget* window, bool showWarnings,
                      bool showInfo);
} // namespace Orvak::SkinEngine
