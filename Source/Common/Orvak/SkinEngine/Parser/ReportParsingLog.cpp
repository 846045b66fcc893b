/*
 * Turns the message log of a finished parse into the text of one message box. ReportParsingLog
 * picks the box by the worst level the log counts, AppendEntries builds the list in log order
 * under that box's heading, and the installed presenter shows it. The presenter is a single
 * pointer shared by the whole process, read anew for each box, so a replacement takes effect from
 * the next one.
 */
#include "Orvak/SkinEngine/Parser/ReportParsingLog.h"

#include "Orvak/CoreUtilities/CMemMessageLog.h"

#include <atomic>
#include <cstdio>
#include <cstring>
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

// The atomic covers the pointer alone, not the presenter's lifetime: whoever installs one must
// keep it alive until it is replaced and no report is still using it.
std::atomic<IParsingReportPresenter*> g_presenter{nullptr};

IParsingReportPresenter& Presenter()
{
    static CStandardErrorPresenter fallback;
    // Loaded once, so that the null test and the returned reference agree even if another thread
    // swaps the presenter in between.
    IParsingReportPresenter* presenter = g_presenter.load();
    return presenter ? *presenter : fallback;
}

// A box is read by a person: a skin can log hundreds of thousands of messages, and a message can
// quote a whole attribute. The box lists the first messages, each cut to a readable length, and
// says how many more there were.
constexpr int kMaxShownEntries = 30;
constexpr size_t kMaxShownEntryLength = 300;

// The text cut to at most the length, at the start of a character so that the text stays UTF-8.
void AppendShortened(std::string& text, const char* entry)
{
    const size_t length = std::strlen(entry);
    if (length <= kMaxShownEntryLength)
    {
        text.append(entry, length);
        return;
    }
    size_t cut = kMaxShownEntryLength;
    // Bytes of the form 10xxxxxx continue a character. If a three-byte character starts at byte
    // 299, byte 300 is such a byte, so the cut moves back to 299 and the character is dropped
    // whole. Reading entry[cut] stays in bounds because the text is longer than the limit.
    while (cut > 0 && (static_cast<unsigned char>(entry[cut]) & 0xC0) == 0x80)
        --cut;
    text.append(entry, cut);
    // Comes on top of the limit, so a shortened entry takes up to 303 bytes.
    text += "...";
}

void AppendEntries(const CMemMessageLog& log, std::string& text, bool errors, bool warnings, bool infos,
                   bool prefixes)
{
    const CMemMessageLog::CEntries& entries = log.GetEntries();
    int shown = 0;
    int left = 0;
    for (int i = 0; i < entries.GetCount(); ++i)
    {
        const CMemMessageLog::SLogEntry& entry = entries[i];
        // Doubles as the selection mark: still null after the tests below, it means that the
        // entry's level was not asked for.
        const char* prefix = nullptr;
        if (entry.kind == IMessageLog::kError && errors)
            prefix = "error: ";
        else if (entry.kind == IMessageLog::kWarning && warnings)
            prefix = "warning: ";
        else if (entry.kind == IMessageLog::kInfo && infos)
            prefix = "info: ";
        if (!prefix)
            continue;
        // The loop runs on past the limit only to count: with 45 matching entries, 30 are listed
        // and the last line reads "(15 more messages)". Entries of unwanted levels were skipped
        // above and count in neither number.
        if (shown == kMaxShownEntries)
        {
            ++left;
            continue;
        }
        ++shown;
        text += kSeparator;
        if (prefixes)
            text += prefix;
        AppendShortened(text, entry.text.GetString());
    }
    if (left > 0)
    {
        text += kSeparator;
        text += "(" + std::to_string(left) + (left == 1 ? " more message)" : " more messages)");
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
    // Warnings that are not to be shown do not end the report here; it goes on as for a successful
    // parse.
    if (log->GetMessagesCount(IMessageLog::kWarning) != 0 && showWarnings)
    {
        std::string text = "There were warnings while parsing the skin:";
        AppendEntries(*log, text, false, true, showInfo, true);
        Presenter().ShowWarningMessageBox(window, text.c_str(), "Skin Parsing Warning");
        return;
    }
    // Logged even when no box follows, and before the entries are gathered, so that the list below
    // can include it.
    log->Log(IMessageLog::kInfo, "Skin parsing successful", 0);
    if (!showInfo)
        return;
    std::string text = "Information logged during skin parsing:";
    AppendEntries(*log, text, false, false, true, false);
    Presenter().ShowInfoMessageBox(window, text.c_str(), "Skin Parsing Info");
}
} // namespace Orvak::SkinEngine
