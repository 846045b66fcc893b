#include "Orvak/SkinEngine/Parser/ReportParsingLog.h"

#include "Orvak/CoreUtilities/CMemMessageLog.h"

#include <atomic>
#include <cstdio>
#include <string>

namespace Orvak::SkinEngine
{
using Orvak::Core::IMessageLog;
using Orvak::CoreUtilities::CMemMessageLog;

namespace
{
constexpr const char* kSeparator = "\n- ";

// Without a toolkit the report still reaches someone.
class CStandardErrorPresenter final : public IParsingReportPresenter
{
public:
    void ShowErrorMessageBox(Orvak::GUI::IWidget*, const char* text, const char* title) override
    {
        Print(text, title);
    }
    void ShowWarningMessageBox(Orvak::GUI::IWidget*, const char* text, const char* title) override
    {
        Print(text, title);
    }
    void ShowInfoMessageBox(Orvak::GUI::IWidget*, const char* text, const char* title) override
    {
        Print(text, title);
    }

private:
    static void Print(const char* text, const char* title) { std::fprintf(stderr, "%s\n%s\n", title, text); }
};

std::atomic<IParsingReportPresenter*> g_presenter{nullptr};

IParsingReportPresenter& Presenter()
{
    static CStandardErrorPresenter fallback;
    IParsingReportPresenter* presenter = g_presenter.load();
    return presenter ? *presenter : fallback;
}

void AppendEntries(const CMemMessageLog& log, std::string& text, bool errors, bool warnings, bool infos,
                   bool prefixes)
{
    const CMemMessageLog::CEntries& entries = log.GetEntries();
    for (int i = 0; i < entries.GetCount(); ++i)
    {
        const CMemMessageLog::SLogEntry& entry = entries[i];
        const char* prefix = nullptr;
        if (entry.kind == IMessageLog::kError && errors)
            prefix = "error: ";
        else if (entry.kind == IMessageLog::kWarning && warnings)
            prefix = "warning: ";
        else if (entry.kind == IMessageLog::kInfo && infos)
            prefix = "info: ";
        if (!prefix)
            continue;
        text += kSeparator;
        if (prefixes)
            text += prefix;
        text += entry.text.GetString();
    }
}
} // namespace

IParsingReportPresenter* SetParsingReportPresenter(IParsingReportPresenter* presenter)
{
    return g_presenter.exchange(presenter);
}

void ReportParsingLog(CMemMessageLog* log, Orvak::GUI::IWidget* window, bool showWarnings, bool showInfo)
{
    if (!log)
        return;
    if (log->GetMessagesCount(IMessageLog::kError) != 0)
    {
        std::string text = "There were errors while parsing the skin:";
        AppendEntries(*log, text, true, showWarnings, showInfo, true);
        Presenter().ShowErrorMessageBox(window, text.c_str(), "Skin Parsing Error");
        return;
    }
    if (log->GetMessagesCount(IMessageLog::kWarning) != 0 && showWarnings)
    {
        std::string text = "There were warnings while parsing the skin:";
        AppendEntries(*log, text, false, true, showInfo, true);
        Presenter().ShowWarningMessageBox(window, text.c_str(), "Skin Parsing Warning");
        return;
    }
    log->Log(IMessageLog::kInfo, "Skin parsing successful", 0);
    if (!showInfo)
        return;
    std::string text = "Information logged during skin parsing:";
    AppendEntries(*log, text, false, false, true, false);
    Presenter().ShowInfoMessageBox(window, text.c_str(), "Skin Parsing Info");
}
} // namespace Orvak::SkinEngine
