/*
 * Checks what ReportParsingLog puts on screen for a skin's parse log. A recording presenter stands
 * in for the real one while each test runs, so a box becomes a string that can be compared whole.
 * The tests fill a CMemMessageLog with messages of kind 0 (error), 1 (warning) or 2 (info), report
 * it, then look at the recorded boxes, their windows or the log itself. Together they fix the
 * choice of box, the line that marks success, the window passed on and the limits for long logs.
 */
#include "Orvak/CoreUtilities/CMemMessageLog.h"
#include "Orvak/SkinEngine/Parser/ReportParsingLog.h"

#include "SkinEngine/Parser/SkinParserTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Orvak::SkinEngine;
using Orvak::CoreUtilities::CMemMessageLog;

namespace
{
class CRecordingPresenter final : public IParsingReportPresenter
{
public:
    void ShowErrorMessageBox(Orvak::GUI::IWidget* window, const char* text, const char* title) override
    {
        Record("error", window, text, title);
    }
    void ShowWarningMessageBox(Orvak::GUI::IWidget* window, const char* text, const char* title) override
    {
        Record("warning", window, text, title);
    }
    void ShowInfoMessageBox(Orvak::GUI::IWidget* window, const char* text, const char* title) override
    {
        Record("info", window, text, title);
    }

    std::vector<std::string> boxes;
    std::vector<Orvak::GUI::IWidget*> windows;

private:
    void Record(const char* kind, Orvak::GUI::IWidget* window, const char* text, const char* title)
    {
        // The three parts are joined as kind|title|text, so one comparison covers which method was
        // called and both of its strings.
        boxes.push_back(std::string(kind) + "|" + title + "|" + text);
        windows.push_back(window);
    }
};

class ReportParsingLogTest : public ::testing::Test
{
protected:
    // The setter returns the presenter it replaces, which the destructor puts back. That happens
    // in the destructor's body, before m_presenter is destroyed, so the global pointer does not
    // outlive the recorder.
    ReportParsingLogTest() : m_previous(SetParsingReportPresenter(&m_presenter)) {}
    ~ReportParsingLogTest() override { SetParsingReportPresenter(m_previous); }

    CRecordingPresenter m_presenter;
    IParsingReportPresenter* m_previous;
};

struct SLogged
{
    int kind;
    const char* text;
};

TEST_F(ReportParsingLogTest, ChoosesTheBoxByTheWorstLevelAndListsWhatTheFlagsAllow)
{
    // Errors are listed whatever the flags say, while warnings and infos need theirs. A hidden
    // warning does not raise the box either: C and A with only infos shown give an info box, whose
    // lines drop the "info: " prefix and end with the success line.
    struct
    {
        std::vector<SLogged> logged;
        bool showWarnings;
        bool showInfo;
        const char* box; // empty: no box
    } const cases[] = {
        {{{1, "A"}, {0, "B"}, {2, "C"}}, true, false,
         "error|Skin Parsing Error|There were errors while parsing the skin:\n- warning: A\n- error: B"},
        {{{1, "A"}, {0, "B"}, {2, "C"}}, false, false,
         "error|Skin Parsing Error|There were errors while parsing the skin:\n- error: B"},
        {{{1, "A"}, {0, "B"}, {2, "C"}}, true, true,
         "error|Skin Parsing Error|There were errors while parsing the skin:\n- warning: A\n- error: B\n- info: C"},
        {{{2, "C"}, {1, "A"}}, true, false,
         "warning|Skin Parsing Warning|There were warnings while parsing the skin:\n- warning: A"},
        {{{2, "C"}, {1, "A"}}, true, true,
         "warning|Skin Parsing Warning|There were warnings while parsing the skin:\n- info: C\n- warning: A"},
        {{{2, "C"}, {1, "A"}}, false, true,
         "info|Skin Parsing Info|Information logged during skin parsing:\n- C\n- Skin parsing successful"},
        {{}, false, true, "info|Skin Parsing Info|Information logged during skin parsing:\n- Skin parsing successful"},
        {{{1, "A"}}, false, false, ""},
    };
    for (const auto& c : cases)
    {
        CMemMessageLog log;
        for (const SLogged& logged : c.logged)
            log.Log(logged.kind, logged.text, 0);
        // The presenter is shared by all the cases, unlike the log, so the box of the case before
        // must go first.
        m_presenter.boxes.clear();
        ReportParsingLog(&log, nullptr, c.showWarnings, c.showInfo);
        SCOPED_TRACE(c.box);
        if (*c.box)
            EXPECT_EQ(m_presenter.boxes, std::vector<std::string>{c.box});
        else
            EXPECT_TRUE(m_presenter.boxes.empty());
    }
}

TEST_F(ReportParsingLogTest, SuccessIsLoggedOnEveryReport)
{
    CMemMessageLog log;
    log.Log(1, "hidden warning", 0);
    ReportParsingLog(&log, nullptr, false, false);
    ReportParsingLog(&log, nullptr, false, false);
    // Reporting leaves the log's messages in place, so two reports of one log add two success
    // lines, although the flags hide everything.
    EXPECT_EQ(log.GetMessagesCount(2), 2);
    EXPECT_EQ(Orvak::SkinEngine::Testing::LogText(log),
              "W: hidden warning\nI: Skin parsing successful\nI: Skin parsing successful\n");
    EXPECT_TRUE(m_presenter.boxes.empty());

    log.Log(0, "broken", 0);
    ReportParsingLog(&log, nullptr, false, false);
    // With an error in the log no success line is added, so the count stays at 2.
    EXPECT_EQ(log.GetMessagesCount(2), 2);
    ReportParsingLog(nullptr, nullptr, true, true);
    // The single box is the error's from the report before; a null log adds none.
    EXPECT_EQ(m_presenter.boxes.size(), 1u);
}

TEST_F(ReportParsingLogTest, TheWindowOwnsTheBox)
{
    CMemMessageLog log;
    log.Log(0, "broken", 0);
    // Only the address matters: the recorder stores and compares the pointer, and no widget exists
    // behind it.
    static char windowToken;
    auto* window = reinterpret_cast<Orvak::GUI::IWidget*>(&windowToken);
    ReportParsingLog(&log, window, true, true);
    ASSERT_EQ(m_presenter.windows.size(), 1u);
    EXPECT_EQ(m_presenter.windows[0], window);
}

// A box is read by a person and laid out by the toolkit: a hostile skin's thousands of messages, or one
// quoting a huge attribute, must not make a box that cannot be shown. The first messages are listed,
// each cut at a character's start, then how many more there were.
TEST_F(ReportParsingLogTest, ALongLogListsItsFirstMessagesShortened)
{
    CMemMessageLog log;
    // 299 bytes, then a two-byte character across the 300th byte.
    const std::string longText = std::string(299, 'a') + "\xC3\xA9" + std::string(1000, 'b');
    log.Log(0, longText.c_str(), 0);
    // With the long message as number 0 this makes 1000 messages, even numbers being errors and
    // odd ones warnings.
    for (int i = 1; i < 1000; ++i)
        log.Log(i % 2 == 0 ? 0 : 1, ("message " + std::to_string(i)).c_str(), 0);
    ReportParsingLog(&log, nullptr, true, false);
    ASSERT_EQ(m_presenter.boxes.size(), 1u);
    // A cut at 300 bytes would keep half of the two-byte character, so the text ends after the 299
    // letters, before the dots.
    std::string expected = "error|Skin Parsing Error|There were errors while parsing the skin:\n- error: " +
                           std::string(299, 'a') + "...";
    // Message 0 and messages 1 to 29 make the 30 listed, which leaves 1000 - 30 = 970 for the last
    // line.
    for (int i = 1; i < 30; ++i)
        expected += std::string(i % 2 == 0 ? "\n- error: " : "\n- warning: ") + "message " + std::to_string(i);
    expected += "\n- (970 more messages)";
    EXPECT_EQ(m_presenter.boxes[0], expected);

    m_presenter.boxes.clear();
    CMemMessageLog oneMore;
    // One message past the 30 listed checks the singular wording.
    for (int i = 0; i < 31; ++i)
        oneMore.Log(0, "e", 0);
    ReportParsingLog(&oneMore, nullptr, false, false);
    ASSERT_EQ(m_presenter.boxes.size(), 1u);
    EXPECT_NE(m_presenter.boxes[0].find("- error: e\n- (1 more message)"), std::string::npos) << m_presenter.boxes[0];
}
} // namespace
