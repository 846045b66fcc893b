// The data folder as a whole: every file that the plug-in looks for, what Resources/ holds, and
// nothing of the tools that made it.

#include "BundleData/BundleDataSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

TEST(DataFolder, HoldsEveryFileThePlugInLooksFor)
{
    for (const char* file : {"Model/model.model", "Model/shared.model", "Presets/factory.presets", "manual.pdf",
                             "Legal/notice.txt"})
        EXPECT_TRUE(fs::is_regular_file(BundleDataTests::DataFile(file))) << file;
}

// Walks from Resources/ to the data folder only, so extra files there, such as built ones, do not
// fail it.
TEST(DataFolder, ShipsResourcesAsTheyStand)
{
    const fs::path resources = ORVAK_SOURCE_ROOT "/Resources";
    for (const auto& entry : fs::recursive_directory_iterator(resources))
    {
        if (!entry.is_regular_file())
            continue;
        const std::string relative = fs::relative(entry.path(), resources).string();
        // ReadFile gives an empty string for a missing file, so a resource with content that was
        // not shipped shows up as a mismatch.
        EXPECT_EQ(BundleDataTests::ReadFile(BundleDataTests::DataFile(relative)),
                  BundleDataTests::ReadFile(entry.path().string()))
            << relative;
    }
}

// Compares bare file names, whatever the subfolder: Model/a.txt in the data folder fails if
// Bundle/Tools/a.txt exists.
TEST(DataFolder, HoldsNoFileOfTheTools)
{
    const fs::path tools = ORVAK_SOURCE_ROOT "/Bundle/Tools";
    for (const auto& entry : fs::recursive_directory_iterator(ORVAK_BUNDLE_DATA_DIR))
        EXPECT_FALSE(fs::exists(tools / entry.path().filename())) << entry.path();
}
