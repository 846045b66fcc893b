// The main of the host's editor in real windows: each test case runs in a process of its own under a
// private X server (scripts/with-xvfb.sh); listing the tests needs no display.

#include "Host/EditorWindow/EditorWindowSupport.h"
#include "Host/EditorWindow/EditorWindowTestSupport.h"

#include "Platform/AppKit/Application.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

int main(int argc, char** argv)
{
    // The Headless drawing of the same editor, in a process of its own that shares the home.
    constexpr const char kPicture[] = "--headless-editor-picture=";
    if (argc == 2 && std::strncmp(argv[1], kPicture, sizeof kPicture - 1) == 0)
    {
        const char* home = std::getenv("HOME");
        if (home == nullptr)
            return 1;
        EditorWindowTest::UseHome(home);
        return EditorWindowTest::WriteHeadlessPicture(argv[1] + sizeof kPicture - 1);
    }
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0')
    {
        std::fprintf(stderr, "test_host_gtk: DISPLAY is not set; run it under scripts/with-xvfb.sh\n");
        return 77;
    }
    if (!EditorWindowTest::MakeHome())
    {
        std::fprintf(stderr, "test_host_gtk: cannot make a private home with the test skin\n");
        return 1;
    }
    setenv("NO_AT_BRIDGE", "1", 1);
    setenv("GSETTINGS_BACKEND", "memory", 1);
    // A display that is named but cannot be used is a failure, never a skip.
    const int status = Platform::AppKit::Start(Platform::AppKit::EBackendKind::Gtk) ? RUN_ALL_TESTS() : 1;
    std::error_code ignored;
    std::filesystem::remove_all(EditorWindowTest::Home(), ignored);
    return status;
}
