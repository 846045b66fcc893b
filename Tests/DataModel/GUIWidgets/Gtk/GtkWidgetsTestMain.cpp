// The main of the skin widgets' tests with real windows: each test case runs in a process of its
// own under a private X server (scripts/with-xvfb.sh); listing the tests needs no display.

#include "DataModel/GUIWidgets/Gtk/FineEditPanelScene.h"
#include "DataModel/GUIWidgets/Gtk/GridSurfaceScene.h"
#include "Platform/AppKitGtk/GtkTestSupport.h"

#include "Platform/AppKit/Application.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    // The picture tests' Headless runs of the same scenes, each in a process of its own.
    constexpr const char kPicture[] = "--headless-picture=";
    if (argc == 2 && std::strncmp(argv[1], kPicture, sizeof kPicture - 1) == 0)
        return GuiWidgetsGtkTest::WriteHeadlessPicture(argv[1] + sizeof kPicture - 1);
    constexpr const char kScenePicture[] = "--headless-3d-picture=";
    if (argc == 2 && std::strncmp(argv[1], kScenePicture, sizeof kScenePicture - 1) == 0)
        return GuiWidgetsGtkTest::WriteGridSurfacePicture(argv[1] + sizeof kScenePicture - 1);
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0')
    {
        std::fprintf(stderr, "test_guiwidgets_gtk: DISPLAY is not set; run it under scripts/with-xvfb.sh\n");
        return 77;
    }
    GtkTest::CaptureGLibMessages();
    // A display that is named but cannot be used is a failure, never a skip.
    if (!Platform::AppKit::Start(Platform::AppKit::EBackendKind::Gtk))
        return 1;
    return RUN_ALL_TESTS();
}
