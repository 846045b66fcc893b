// The main of the tests with real windows: each test case runs in a process of its own under a
// private X server (scripts/with-xvfb.sh); listing the tests needs no display.

#include "GtkTestSupport.h"
#include "PictureScene.h"

#include "Platform/AppKit/Application.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

// The sanitizers' settings travel with the program, so that a run by hand checks what ctest checks.
extern "C" const char* __asan_default_options()
{
    return "detect_leaks=1";
}

extern "C" const char* __lsan_default_options()
{
    return "suppressions=" ORVAK_TEST_LSAN_SUPPRESSIONS ":print_suppressions=0";
}

extern "C" const char* __ubsan_default_options()
{
    return "print_stacktrace=1:halt_on_error=1";
}

namespace
{
// What the toolkit reads from the environment, fixed here and not by the caller: no accessibility
// bus, settings kept in memory (no desktop's settings service), X11, and the tests' private fonts.
// The user's data and configuration folders become a private folder of this process: the file
// chooser reads the bookmarks there and writes the recent files, which parallel tests would share
// (and the user would find the tests' files in their own list).
std::string FixToolkitEnvironment()
{
    setenv("NO_AT_BRIDGE", "1", 1);
    setenv("GSETTINGS_BACKEND", "memory", 1);
    setenv("GDK_BACKEND", "x11", 1);
    setenv("FONTCONFIG_FILE", ORVAK_TEST_FONTS_CONF, 1);
    std::string home = (std::filesystem::temp_directory_path() / "gtk-test-home-XXXXXX").string();
    if (mkdtemp(home.data()) == nullptr)
        return {};
    for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME"})
    {
        const std::string folder = home + "/" + (name[4] == 'D' ? "data" : "config");
        std::filesystem::create_directory(folder);
        setenv(name, folder.c_str(), 1);
    }
    return home;
}
} // namespace

int main(int argc, char** argv)
{
    // The picture test's Headless run of the same scene, in a process of its own.
    constexpr const char kPicture[] = "--headless-picture=";
    if (argc == 2 && std::strncmp(argv[1], kPicture, sizeof kPicture - 1) == 0)
        return GtkTest::WriteHeadlessPicture(argv[1] + sizeof kPicture - 1);
    // The display-loss test's child, which cuts itself off its display: in a process of its own.
    constexpr const char kLoseDisplay[] = "--lose-display=";
    const bool losing = argc == 2 && std::strncmp(argv[1], kLoseDisplay, sizeof kLoseDisplay - 1) == 0;
    const std::string moment = losing ? argv[1] + sizeof kLoseDisplay - 1 : "";
    // The session test's child, which runs a file chooser the way a display without a desktop has it.
    const bool sessionless = argc == 2 && std::strcmp(argv[1], "--file-panel-without-a-session") == 0;
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0')
    {
        std::fprintf(stderr, "test_appkit_gtk: DISPLAY is not set; run it under scripts/with-xvfb.sh\n");
        return 77;
    }
    const std::string home = FixToolkitEnvironment();
    if (sessionless)
    {
        // No session bus to reach, and no settings backend named: the program chooses its own.
        unsetenv("GSETTINGS_BACKEND");
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
        if (!home.empty())
            setenv("XDG_RUNTIME_DIR", home.c_str(), 1);
    }
    GtkTest::CaptureGLibMessages();
    // A display that is named but cannot be used is a failure, never a skip.
    int status = 1;
    if (Platform::AppKit::Start(Platform::AppKit::EBackendKind::Gtk))
        status = losing        ? GtkTest::RunLosingTheDisplay(moment)
                 : sessionless ? GtkTest::RunFilePanelWithoutASession()
                               : RUN_ALL_TESTS();
    if (!home.empty())
    {
        std::error_code ignored;
        std::filesystem::remove_all(home, ignored);
    }
    return status;
}
