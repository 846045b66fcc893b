/*
 * Checks the save and open file dialogs through the panel driver instead of a person at the
 * screen. A test sets the user's answer with a responder, shows the dialog through the fixture's
 * helper, then compares the path it gives back, or the request the driver recorded. The driver's
 * list of requests is shared state that grows with each panel shown, so tests check its size
 * before they index it.
 */
#include "../Mac/NativeTestSupport.h"

#include "Orvak/GUI/Dialogs/CFileOpenDialog.h"
#include "Orvak/GUI/Dialogs/CFileSaveDialog.h"
#include "Platform/AppKit/Driver.h"
#include "Support/TemporaryFolder.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace Orvak::GUI::Dialogs;
namespace Driver = Platform::AppKit::Driver;
using Platform::AppKit::SPanelRequest;

namespace
{
class FileDialogTest : public OrvakTest::CNativeTest
{
protected:
    void SetUp() override
    {
        CNativeTest::SetUp();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test builds paths on
        // an empty folder.
        ASSERT_FALSE(m_folder.empty());
    }

    // The user answers every panel with the path, or cancels it.
    static void Answer(std::optional<std::string> path)
    {
        // The path is captured by value because the responder runs later, after this function has
        // returned.
        Driver::SetPanelResponder([path](const SPanelRequest&) { return path; });
    }

    // Shows the dialog; the chosen path, or none when it answered false (and then left the output
    // null).
    static std::optional<std::string> ShowDialog(CFileDialog& dialog)
    {
        // Starts as a real buffer, not null, so that a null after a refusal can only have been
        // written by Show.
        char* out = new char[1]{};
        char* const before = out;
        const bool ok = dialog.Show(nullptr, out);
        // Show replaces the pointer without freeing what it held, so the first buffer is released
        // through the saved copy.
        delete[] before;
        if (!ok)
        {
            EXPECT_EQ(out, nullptr);
            return std::nullopt;
        }
        // On success the caller owns the text and must release it with delete[].
        const std::unique_ptr<char[]> owned(out);
        return owned ? std::optional<std::string>(owned.get()) : std::nullopt;
    }

    OrvakTest::CTemporaryFolder m_temporary{"orvak-dialogs"};
    // Initialised from m_temporary, so it has to stay declared after it.
    const std::string m_folder = m_temporary.Path();
};
} // namespace

TEST_F(FileDialogTest, TheDefaultExtensionIsAddedToAFileNameWithoutADot)
{
    struct SCase
    {
        const char* typed;
        const char* extension;
        const char* expected;
    };
    // Only a dot in the last path component counts: "/release 1.2/name" still gets ".preset",
    // while "/.hidden" keeps its name because its leading dot is enough. A null or empty extension
    // adds nothing, not even a dot.
    const SCase cases[] = {
        {"/My Settings", "preset", "/My Settings.preset"},
        {"/My.Settings", "preset", "/My.Settings"},
        {"/release 1.2/name", "preset", "/release 1.2/name.preset"},
        {"/.hidden", "preset", "/.hidden"},
        {"/My Settings", nullptr, "/My Settings"},
        {"/My Settings", "", "/My Settings"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.typed);
        CFileSaveDialog dialog;
        dialog.SetDefaultExtension(c.extension);
        Answer(m_folder + c.typed);
        EXPECT_EQ(ShowDialog(dialog), m_folder + c.expected);
    }
}

TEST_F(FileDialogTest, TheSavePanelAsksWithTitleLocationAndAllowedTypes)
{
    CFileSaveDialog dialog;
    dialog.SetTitle("Save Preset");
    // A null title is ignored: the request below still carries "Save Preset".
    dialog.SetTitle(nullptr);
    dialog.AddFileType("Presets", "preset");
    // A type without an extension must not reach the panel; the list checked below holds "preset"
    // alone.
    dialog.AddFileType("Nothing", nullptr);
    dialog.SetDefaultExtension("preset");
    dialog.SetInitialFile((m_folder + "/b/c.preset").c_str());
    Answer(m_folder + "/b/My Settings");
    EXPECT_EQ(ShowDialog(dialog), m_folder + "/b/My Settings.preset");

    ASSERT_EQ(Driver::Panels().size(), 1U);
    const SPanelRequest& request = Driver::Panels()[0];
    EXPECT_TRUE(request.save);
    EXPECT_EQ(request.title, "Save Preset");
    // The folder part keeps its trailing slash.
    EXPECT_EQ(request.folder, m_folder + "/b/");
    EXPECT_EQ(request.file, "c.preset");
    EXPECT_EQ(request.types, std::vector<std::string>{"preset"});
}

TEST_F(FileDialogTest, TheInitialFileIsNormalisedAndSplitIntoFolderAndName)
{
    struct SCase
    {
        const char* initial;
        const char* folder;
        const char* file;
    };
    // Backslashes become slashes and repeated slashes collapse before the split at the last slash:
    // a\b//c turns into a/b/c, then "a/b/" and "c".
    const SCase cases[] = {
        {"a\\b//c", "a/b/", "c"},
        {"//x/y.preset", "/x/", "y.preset"},
        {"name.preset", "", "name.preset"},
        {"only/", "only/", ""},
        {nullptr, "", ""},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.initial != nullptr ? c.initial : "null");
        // Drops the panel recorded for the previous case, so that each turn finds exactly one.
        Driver::Reset();
        CFileOpenDialog dialog;
        dialog.SetInitialFile("left over");
        // The second call replaces the first completely; for the null case this shows that null
        // clears the initial file, whereas a null title is ignored.
        dialog.SetInitialFile(c.initial);
        Answer(std::nullopt);
        (void)ShowDialog(dialog);
        ASSERT_EQ(Driver::Panels().size(), 1U);
        EXPECT_EQ(Driver::Panels()[0].folder, c.folder);
        EXPECT_EQ(Driver::Panels()[0].file, c.file);
    }
}

TEST_F(FileDialogTest, CancelAnswersFalseAndLeavesTheOutputNull)
{
    for (const bool save : {true, false})
    {
        SCOPED_TRACE(save);
        std::unique_ptr<CFileDialog> dialog;
        if (save)
            dialog = std::make_unique<CFileSaveDialog>();
        else
            dialog = std::make_unique<CFileOpenDialog>();
        // With an extension set, an empty answer would show up as ".preset" if it were completed
        // before being rejected.
        dialog->SetDefaultExtension("preset");
        Answer(std::nullopt);
        EXPECT_EQ(ShowDialog(*dialog), std::nullopt);
        // A confirmed panel that names nothing is no choice either.
        Answer(std::string());
        EXPECT_EQ(ShowDialog(*dialog), std::nullopt);
    }
}

TEST_F(FileDialogTest, TheOpenPanelGetsTheTypesAsItsArgumentOrEveryFile)
{
    CFileOpenDialog any;
    Answer(m_folder + "/a.wav");
    EXPECT_EQ(ShowDialog(any), m_folder + "/a.wav");

    CFileOpenDialog presets;
    presets.AddFileType("Presets", "preset");
    presets.AddFileType("Settings", "xml");
    Answer(m_folder + "/b.preset");
    EXPECT_EQ(ShowDialog(presets), m_folder + "/b.preset");

    ASSERT_EQ(Driver::Panels().size(), 2U);
    EXPECT_FALSE(Driver::Panels()[0].save);
    EXPECT_TRUE(Driver::Panels()[0].types.empty());
    EXPECT_EQ(Driver::Panels()[1].types, (std::vector<std::string>{"preset", "xml"}));

    // Showing again reuses the panel and its settings.
    Answer(m_folder + "/c.preset");
    EXPECT_EQ(ShowDialog(presets), m_folder + "/c.preset");
    // The list would hold four entries if showing again added the types a second time.
    EXPECT_EQ(Driver::Panels().back().types, (std::vector<std::string>{"preset", "xml"}));
}
