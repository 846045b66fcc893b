#include "Platform/Runtime/RegularFile.h"
#include "Platform/Runtime/SaveTarget.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace
{
using Platform::Runtime::CSaveTarget;

class SaveTarget : public ::testing::Test
{
public:
    // Public: the cases' changes reach them through the fixture.
    std::string Path(const std::string& name) const { return m_folder.Path() + "/" + name; }
    void Write(const std::string& name, const std::string& text) const
    {
        std::ofstream(Path(name), std::ios::binary | std::ios::trunc) << text;
    }
    std::string Content(const std::string& name) const
    {
        std::ifstream file(Path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    // The names a save left beside its file.
    std::vector<std::string> Leftovers(const std::string& folder) const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(Path(folder)))
        {
            const std::string name = entry.path().filename().string();
            if (name.size() > 5 && name.compare(name.size() - 5, 5, ".part") == 0)
                names.push_back(name);
        }
        return names;
    }

protected:
    OrvakTest::CTemporaryFolder m_folder{"velmora-save-target"};
};
} // namespace

// A save replaces what was found at its name and nothing else: another file put in its place, a link
// made there (to a file the program must not lose), or the file taken away, whether before the save
// starts or while its new file is being written, ends the save with the reason, every file as it was
// and nothing left beside. The folder found is the one saved into, whatever takes its path meanwhile.
TEST_F(SaveTarget, ASaveReplacesOnlyWhatItsNameHeldWhenFound)
{
    const std::string changed = "what its name holds changed while it was being saved";
    const struct
    {
        const char* what;
        const char* before; // the file there when found; null for none
        std::function<void(const SaveTarget&)> change;
        bool whileWriting; // the change made once the new file is written, right before it takes the name
    } cases[] = {
        {"a link to the user's file made where nothing was", nullptr,
         [](const SaveTarget& t) { std::filesystem::create_symlink(t.Path("kept"), t.Path("out")); }, false},
        {"the same while the new file was written", nullptr,
         [](const SaveTarget& t) { std::filesystem::create_symlink(t.Path("kept"), t.Path("out")); }, true},
        {"a link to the user's file put in place of the file", "old",
         [](const SaveTarget& t) {
             std::filesystem::create_symlink(t.Path("kept"), t.Path("link"));
             std::filesystem::rename(t.Path("link"), t.Path("out"));
         },
         true},
        {"another file put in its place", "old",
         [](const SaveTarget& t) {
             t.Write("other", "another file");
             std::filesystem::rename(t.Path("other"), t.Path("out"));
         },
         false},
        {"the file taken away", "old", [](const SaveTarget& t) { std::filesystem::remove(t.Path("out")); }, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(Path("out"));
        Write("kept", "the user's file");
        if (c.before != nullptr)
            Write("out", c.before);
        CSaveTarget target;
        std::string reason;
        ASSERT_TRUE(target.Find(Path("out").c_str(), reason)) << reason;
        EXPECT_EQ(target.Exists(), c.before != nullptr);
        // What the name holds once changed, as the refused save must leave it.
        const auto look = [this] {
            const std::filesystem::file_status status = std::filesystem::symlink_status(Path("out"));
            return std::filesystem::is_symlink(status)        ? "a link to " + Content("out")
                   : std::filesystem::is_regular_file(status) ? Content("out")
                                                              : std::string("nothing");
        };
        std::string changedTo;
        const auto change = [&] {
            c.change(*this);
            changedTo = look();
        };
        if (c.whileWriting)
            target.SetBeforeReplace([&] {
                EXPECT_EQ(Leftovers(".").size(), 1U) << "the new file is written beside";
                change();
            });
        else
            change();
        EXPECT_FALSE(target.Save("new", 3, reason));
        EXPECT_EQ(reason, changed);
        EXPECT_EQ(Content("kept"), "the user's file");
        EXPECT_EQ(look(), changedTo);
        EXPECT_EQ(Leftovers("."), std::vector<std::string>{});
    }

    // Unchanged, it saves; its folder is the one found, though another takes its path meanwhile.
    std::filesystem::create_directory(Path("folder"));
    CSaveTarget target;
    std::string reason;
    ASSERT_TRUE(target.Find(Path("folder/out").c_str(), reason)) << reason;
    std::filesystem::rename(Path("folder"), Path("moved"));
    std::filesystem::create_directory(Path("folder"));
    EXPECT_TRUE(target.Save("new", 3, reason)) << reason;
    EXPECT_EQ(Content("moved/out"), "new");
    EXPECT_TRUE(std::filesystem::is_empty(Path("folder")));
    EXPECT_TRUE(target.Exists()) << "the target is the new file";
}

// Two paths that lead where one save goes are one target: through a link, another spelling, or to a
// name that holds nothing yet; two names are two targets.
TEST_F(SaveTarget, PathsToOneFileAreOneTarget)
{
    Write("file", "x");
    std::filesystem::create_directory(Path("sub"));
    std::filesystem::create_symlink("file", Path("link"));
    std::filesystem::create_symlink("new", Path("dangling"));
    const struct
    {
        std::string a;
        std::string b;
        bool same;
    } cases[] = {
        {Path("file"), Path("link"), true},
        {Path("file"), Path("sub/../file"), true},
        {Path("new"), Path("dangling"), true},
        {Path("new"), Path("sub/../new"), true},
        {Path("new"), Path("other"), false},
        {Path("file"), Path("new"), false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.a + " and " + c.b);
        CSaveTarget a;
        CSaveTarget b;
        std::string reason;
        ASSERT_TRUE(a.Find(c.a.c_str(), reason)) << reason;
        ASSERT_TRUE(b.Find(c.b.c_str(), reason)) << reason;
        EXPECT_EQ(a.IsSameFileAs(b), c.same);
        EXPECT_EQ(b.IsSameFileAs(a), c.same);
    }
    CSaveTarget link;
    std::string reason;
    ASSERT_TRUE(link.Find(Path("link").c_str(), reason));
    std::string head;
    EXPECT_TRUE(link.ReadStart(16, head, reason)) << reason;
    EXPECT_EQ(head, "x");
}
