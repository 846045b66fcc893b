#include "Architecture/LayerCheck.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// A small source tree in a folder of its own, removed with the object.
class CTree
{
public:
    CTree()
        : m_root(fs::path(testing::TempDir()) / ("layers-" + std::to_string(getpid()) + "-" +
                                                 testing::UnitTest::GetInstance()->current_test_info()->name()))
    {
        fs::remove_all(m_root);
        fs::create_directories(m_root);
    }
    ~CTree() { fs::remove_all(m_root); }
    CTree(const CTree&) = delete;
    CTree& operator=(const CTree&) = delete;

    void Write(const std::string& path, const std::string& text) const
    {
        fs::create_directories((m_root / path).parent_path());
        std::ofstream(m_root / path) << text;
    }
    std::string Root() const { return m_root.string(); }
    std::string Path(const std::string& path) const { return (m_root / path).string(); }

private:
    fs::path m_root;
};

std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}
} // namespace

// A planted tree with every kind of include: the upward and sideways ones and the unlisted folder are
// reported with file, line and both layers; the rest (own folder, lower floor, a subfolder listed on a
// lower floor than its parent, system, generated and commented-out includes) pass.
TEST(LayerCheck, ReportsUpwardAndSidewaysIncludesOfAPlantedTree)
{
    const CTree tree;
    tree.Write("Layers.txt", "# lowest first\n"
                             "Source/Common/Orvak/Top/Low\n"
                             "Base\n"
                             "\n"
                             "Left Right/   # peers\n"
                             "Source/Common/Orvak/Top\n");
    tree.Write("Source/Common/Orvak/Top/Low/Low.h", "#pragma once\n");
    tree.Write("Source/Common/Orvak/Top/Top.h", "#pragma once\n#include \"Orvak/Top/Low/Low.h\"\n#include \"Left/Left.h\"\n");
    tree.Write("Base/Base.h", "#pragma once\n#include \"Base/Other.h\"\n#include <vector>\n#include \"Orvak/Top/Low/Low.h\"\n");
    tree.Write("Base/Other.h", "#pragma once\n");
    tree.Write("Base/Upward.cpp", "#include \"Base.h\"\n#  include \"Orvak/Top/Top.h\"\n// #include \"Left/Left.h\"\n"
                                  "#include \"FormulaLexer.h\"\n");
    tree.Write("Left/Left.h", "#pragma once\n#include \"Base/Base.h\"\n");
    tree.Write("Left/Left.cpp", "#include \"Left.h\"\n\n#include \"Right/Right.h\"\n");
    tree.Write("Right/Right.h", "#pragma once\n");
    tree.Write("Stray/File.h", "#pragma once\n");
    tree.Write("Base/notes.txt", "#include \"Orvak/Top/Top.h\"\n");

    const LayerCheck::SLayers layers = LayerCheck::ReadLayers(tree.Path("Layers.txt"));
    ASSERT_TRUE(layers.faults.empty()) << Joined(layers.faults);

    const std::vector<std::string> expected = {
        "Base/Upward.cpp:2: includes \"Orvak/Top/Top.h\" upward: layer Base (floor 2) -> layer "
        "Source/Common/Orvak/Top (floor 4)",
        "Left/Left.cpp:3: includes \"Right/Right.h\" sideways: layer Left (floor 3) -> layer Right (floor 3)",
        "Stray/File.h: its folder is not in the layer file",
    };
    EXPECT_EQ(LayerCheck::CheckIncludes(tree.Root(), {"Base", "Left", "Right", "Source", "Stray"}, layers), expected);

    // Only the trees asked for are read.
    EXPECT_EQ(LayerCheck::CheckIncludes(tree.Root(), {"Source", "Right"}, layers), std::vector<std::string>());
}

TEST(LayerCheck, LayerFileFaults)
{
    const CTree tree;
    tree.Write("Twice.txt", "A\nB A/\n");
    tree.Write("Empty.txt", "# nothing\n\n");
    EXPECT_EQ(LayerCheck::ReadLayers(tree.Path("Twice.txt")).faults,
              std::vector<std::string>{tree.Path("Twice.txt") + ":2: A is listed already on line 1"});
    EXPECT_EQ(LayerCheck::ReadLayers(tree.Path("Empty.txt")).faults,
              std::vector<std::string>{tree.Path("Empty.txt") + ": lists no folder"});
    EXPECT_EQ(LayerCheck::ReadLayers(tree.Path("Missing.txt")).faults,
              std::vector<std::string>{tree.Path("Missing.txt") + ": cannot be read"});
}

// The libraries' links against the floors of their folders: a library stands on the highest floor of
// its folders, and links only libraries of lower floors, also when it is built into a shared library.
TEST(LayerCheck, ReportsLibrariesLinkingUpwardOrSideways)
{
    const CTree tree;
    tree.Write("Layers.txt", "Base\nLeft Right\nTop Top/Sub\n");
    tree.Write("CMakeLists.txt", "orvak_add_library(base\n  DIRS Base)  # a comment)\n"
                                 "orvak_add_library(left DIRS Left DEPS base Threads::Threads)\n"
                                 "orvak_add_library(right PART_OF shared\n  DIRS Right\n  DEPS left)\n"
                                 "  orvak_add_library(top\n  DIRS Top EXCLUDE \"/Top/Sub/\"\n  DEPS left right)\n"
                                 "orvak_add_library(sub DIRS Top/Sub DEPS top)\n"
                                 "# orvak_add_library(old DIRS Base DEPS top)\n"
                                 "orvak_add_library(lower DIRS Base Stray DEPS top)\n");
    const LayerCheck::SLayers layers = LayerCheck::ReadLayers(tree.Path("Layers.txt"));
    const std::vector<std::string> expected = {
        "lower: its folder Stray is not in the layer file",
        "right links left sideways: layer Right (floor 2) -> layer Left (floor 2)",
        "sub links top sideways: layer Top/Sub (floor 3) -> layer Top (floor 3)",
        "lower links top upward: layer Base (floor 1) -> layer Top (floor 3)",
    };
    EXPECT_EQ(LayerCheck::CheckLibraries(tree.Path("CMakeLists.txt"), layers), expected);
}

// The project itself: no include and no library link runs against the layer order.
TEST(LayerCheck, TheSourceTreeFollowsTheLayerOrder)
{
    const LayerCheck::SLayers layers = LayerCheck::ReadLayers(ORVAK_SOURCE_ROOT "/cmake/Layers.txt");
    ASSERT_TRUE(layers.faults.empty()) << Joined(layers.faults);
    const std::vector<std::string> roots = {"Source",   "PluginsFilters", "Platform", "PlugInLibrary",
                                            "OrvakExt", "Bundle",         "Host"};
    const std::vector<std::string> faults = LayerCheck::CheckIncludes(ORVAK_SOURCE_ROOT, roots, layers);
    EXPECT_TRUE(faults.empty()) << Joined(faults);
    const std::vector<std::string> links = LayerCheck::CheckLibraries(ORVAK_SOURCE_ROOT "/CMakeLists.txt", layers);
    EXPECT_TRUE(links.empty()) << Joined(links);
}
