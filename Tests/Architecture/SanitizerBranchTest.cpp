// The thread-sanitizer build is worth only what it runs: the shipped code. A source that asks whether
// it is built for that sanitizer would have it check another road than the one that ships.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

TEST(SanitizerBranches, ShippedSourcesBuildTheSameCodeForTheThreadSanitizer)
{
    const std::vector<std::string> roots = {"Source",   "PluginsFilters", "Platform", "PlugInLibrary",
                                            "OrvakExt", "Bundle",         "Host"};
    const std::vector<std::string> markers = {"__SANITIZE_THREAD__", "thread_sanitizer"};
    std::string found;
    int files = 0;
    for (const std::string& root : roots)
    {
        const fs::path folder = fs::path(ORVAK_SOURCE_ROOT) / root;
        if (!fs::is_directory(folder))
            continue;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
        {
            const std::string extension = entry.path().extension().string();
            if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h" && extension != ".c"))
                continue;
            ++files;
            std::ifstream file(entry.path());
            std::stringstream text;
            text << file.rdbuf();
            for (const std::string& marker : markers)
                if (text.str().find(marker) != std::string::npos)
                    found += fs::relative(entry.path(), ORVAK_SOURCE_ROOT).string() + ": " + marker + "\n";
        }
    }
    EXPECT_GT(files, 100);
    EXPECT_EQ(found, "");
}
