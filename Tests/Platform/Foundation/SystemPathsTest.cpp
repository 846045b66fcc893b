/*
 * Checks that the executable's path matches what /proc/self/exe links to, and that an address can
 * be traced to the loaded image holding it.
 */
#include "Platform/Foundation/SystemPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace Platform::Foundation;

TEST(SystemPaths, ExecutableAndItsImage)
{
    std::string executable;
    ASSERT_TRUE(GetExecutablePath(executable));
    EXPECT_EQ(executable, std::filesystem::read_symlink("/proc/self/exe").string());

    static int inThisProgram = 0;
    void* base = nullptr;
    std::string path;
    // A static variable of this program lies in the executable's own image.
    ASSERT_TRUE(FindLoadedImage(&inThisProgram, base, path));
    EXPECT_EQ(path, executable);
    EXPECT_NE(base, nullptr);

    // Recognisable values, to show that a failed lookup leaves both outputs alone.
    base = &inThisProgram;
    path = "unchanged";
    EXPECT_FALSE(FindLoadedImage(nullptr, base, path));
    EXPECT_EQ(base, &inThisProgram);
    EXPECT_EQ(path, "unchanged");
}
