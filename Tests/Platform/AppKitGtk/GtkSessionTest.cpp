#include "GtkTestSupport.h"

#include "Platform/AppKit/Constants.h"
#include "Platform/Foundation/String.h"
#include "Platform/Runtime/MessageSend.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

using namespace GtkTest;
using namespace Platform::AppKit;
using namespace Platform::Runtime;

namespace GtkTest
{
int RunFilePanelWithoutASession()
{
    // Answered as soon as the chooser shows: it keeps its settings as it opens and as it closes.
    AnswerWhenShown([] {
        GtkWidget* dialog = FindShownDialog();
        if (dialog == nullptr || !GTK_IS_FILE_CHOOSER(dialog))
            return false;
        gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
        return true;
    });
    const std::string folder = std::filesystem::temp_directory_path().string();
    Object* panel = Send<Object*>(CreateInstance(LookupClass("NSSavePanel")), S("init"));
    const int answer = Send<int>(panel, S("runModalForDirectory:file:"), Platform::Foundation::ConstantString(folder.c_str()),
                                 Platform::Foundation::ConstantString("kept.preset"));
    Release(panel);
    Pump();
    if (answer != NSCancelButton)
        std::printf("the panel was answered %d\n", answer);
    // Every GLib message was shown on stderr as it came.
    return answer == NSCancelButton && GLibMessages().empty() ? 0 : 1;
}
} // namespace GtkTest

// On a display without a desktop session (no session bus, as under scripts/with-xvfb.sh), a file
// chooser keeps its settings for the run: nothing is said on stderr of settings it could not store.
TEST(GtkSession, AFileChooserWithoutASessionBusSaysNothingOnStderr)
{
    char self[4096] = {};
    ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
    // Far beyond the second it takes: only a hang reaches it.
    const std::string command = "timeout 60 '" + std::string(self) + "' --file-panel-without-a-session 2>&1";
    FILE* child = popen(command.c_str(), "r");
    ASSERT_NE(child, nullptr);
    std::string output;
    char buffer[4096];
    for (size_t read = 0; (read = std::fread(buffer, 1, sizeof buffer, child)) > 0;)
        output.append(buffer, read);
    const int status = pclose(child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
    EXPECT_EQ(output.find("dconf"), std::string::npos) << output;
}
