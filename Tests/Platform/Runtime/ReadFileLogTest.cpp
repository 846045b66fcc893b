#include "Platform/Runtime/ReadFileLog.h"
#include "Platform/Runtime/RegularFile.h"
#include "Platform/Runtime/SaveTarget.h"
#include "Support/NamedFiles.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace
{
using Platform::Runtime::CReadFileLog;

struct SIdentity
{
    uint64_t device = 0;
    uint64_t inode = 0;
};

SIdentity IdentityOf(const std::string& path)
{
    struct stat info{};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return {static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)};
}

// The path the log has for the file; "(none)" when it has none.
std::string Logged(const CReadFileLog& log, const std::string& file)
{
    const SIdentity identity = IdentityOf(file);
    std::string path;
    return log.Find(identity.device, identity.inode, path) ? path : "(none)";
}
} // namespace

// A live log holds every regular file read since it began, by the file it is, whichever path led to it
// and whoever read it (a reader of the platform, or a library that opened it by its path); what was
// only tried (a folder, a file too large for its reader) is no read. Every live log learns of each.
TEST(ReadFileLog, HoldsEveryFileReadWhileItLivesByTheFileItIs)
{
    const OrvakTest::CTemporaryFolder folder("velmora-read-log");
    const std::string root = folder.Path() + "/";
    for (const char* name : {"before", "read", "opened", "large", "unread", "library"})
        std::ofstream(root + name) << "bytes of " << name;
    std::filesystem::create_directory(root + "folder");
    std::filesystem::create_symlink("read", root + "link");
    std::string bytes;
    std::string reason;
    ASSERT_TRUE(Platform::Runtime::ReadRegularFile((root + "before").c_str(), 64, bytes, reason));

    std::optional<CReadFileLog> log(std::in_place);
    {
        const CReadFileLog second;
        ASSERT_TRUE(Platform::Runtime::ReadRegularFile((root + "link").c_str(), 64, bytes, reason));
        Platform::Runtime::CRegularFileReader reader;
        ASSERT_TRUE(reader.Open((root + "opened").c_str(), 64, reason));
        EXPECT_FALSE(Platform::Runtime::ReadRegularFile((root + "large").c_str(), 4, bytes, reason));
        EXPECT_FALSE(Platform::Runtime::ReadRegularFile((root + "folder").c_str(), 64, bytes, reason));
        CReadFileLog::Note((root + "library").c_str());
        EXPECT_EQ(Logged(second, root + "read"), root + "link");
    }
    EXPECT_EQ(Logged(*log, root + "read"), root + "link") << "by the file, noted with the path that led to it";
    EXPECT_EQ(Logged(*log, root + "opened"), root + "opened");
    EXPECT_EQ(Logged(*log, root + "library"), root + "library");
    EXPECT_EQ(Logged(*log, root + "large"), "(none)");
    EXPECT_EQ(Logged(*log, root + "folder"), "(none)");
    EXPECT_EQ(Logged(*log, root + "unread"), "(none)");
    EXPECT_EQ(Logged(*log, root + "before"), "(none)") << "read before the log began";

    log.reset();
    const CReadFileLog later;
    EXPECT_EQ(Logged(later, root + "read"), "(none)") << "a log holds its own time's reads only";
}

// A file named by a file read is found as a save finds what it would replace: the file at the end of
// the links, by whichever path the save takes to it, and, for a name that holds no file yet, the name
// in its folder (a file made there later is the one named too). A file made read-only is still the file
// named.
TEST(ReadFileLog, HoldsTheFilesNamedByTheFileTheyAreOrTheNameTheyWillHave)
{
    const OrvakTest::CTemporaryFolder folder("velmora-named-log");
    const std::string root = folder.Path() + "/";
    for (const char* name : {"shown.png", "kept.png", "other.png"})
        std::ofstream(root + name) << "bytes of " << name;
    std::filesystem::create_directory(root + "sub");
    std::filesystem::create_symlink("shown.png", root + "link.png");
    std::filesystem::create_symlink("later.png", root + "dangling.png");

    const CReadFileLog log;
    ::chmod((root + "kept.png").c_str(), 0444);
    CReadFileLog::NoteNamed((root + "sub/../shown.png").c_str(), "skin.xml");
    CReadFileLog::NoteNamed((root + "kept.png").c_str(), "skin.xml");
    CReadFileLog::NoteNamed((root + "new.png").c_str(), "model.xml");
    CReadFileLog::NoteNamed((root + "dangling.png").c_str(), "skin.xml");
    ::chmod((root + "kept.png").c_str(), 0644);

    const auto named = [&log](const std::string& path) { return OrvakTest::NamedInLog(log, path); };
    EXPECT_EQ(named(root + "shown.png"), root + "sub/../shown.png by skin.xml");
    EXPECT_EQ(named(root + "link.png"), root + "sub/../shown.png by skin.xml") << "the file a link leads to";
    EXPECT_EQ(named(root + "kept.png"), root + "kept.png by skin.xml") << "named while read-only";
    EXPECT_EQ(named(root + "./new.png"), root + "new.png by model.xml") << "a name not made yet";
    EXPECT_EQ(named(root + "later.png"), root + "dangling.png by skin.xml") << "the name a dangling link makes";
    EXPECT_EQ(named(root + "other.png"), "(none)");
    EXPECT_EQ(named(root + "sub/new.png"), "(none)") << "the same name in another folder";
    std::ofstream(root + "new.png") << "made since";
    EXPECT_EQ(named(root + "new.png"), root + "new.png by model.xml") << "a file made under the name noted";

    const CReadFileLog later;
    EXPECT_EQ(named(root + "shown.png"), root + "sub/../shown.png by skin.xml");
    Platform::Runtime::CSaveTarget target;
    std::string reason;
    ASSERT_TRUE(target.Find((root + "shown.png").c_str(), reason));
    std::string file;
    std::string namer;
    EXPECT_FALSE(later.FindNamed(target, file, namer)) << "a log holds its own time's names only";
}

// A family of names (a picture and those read in its stead: "k.png", "k_hover.png") is held as each
// of its names would be alone: the file a name holds, through its links and however a save spells it,
// and a name that holds nothing by its folder, whatever is made there later. A family of a hundred
// names holds them all as one of a few does. An insertion that falls in a folder's name makes paths of
// other folders, each held alone.
TEST(ReadFileLog, HoldsEveryNameOfAFamilyAsEachWouldBeAlone)
{
    for (const size_t padding : {size_t{0}, size_t{100}})
    {
        SCOPED_TRACE(padding);
        const OrvakTest::CTemporaryFolder folder("velmora-family-log");
        const std::string root = folder.Path() + "/";
        for (const char* sub : {"skin", "other", "dir.d", "dir_mask.d"})
            std::filesystem::create_directory(root + sub);
        for (const char* name : {"skin/k.png", "skin/k_pushed.png", "other/target.png", "dir.d/knob"})
            std::ofstream(root + name) << "bytes of " << name;
        std::filesystem::create_symlink("../other/target.png", root + "skin/k_hover.png");
        std::filesystem::create_hard_link(root + "skin/k_pushed.png", root + "other/hard.png");
        std::vector<std::string> insertions{"_hover", "_mask", "_pushed"};
        for (size_t i = 0; i < padding; ++i)
            insertions.push_back("_pad" + std::to_string(i));
        const CReadFileLog log;
        const std::string skin = root + "skin/";
        {
            // The lists go with the call.
            const std::vector<std::string> passed = insertions;
            CReadFileLog::NoteNamedFamilies({{skin + "k.png", skin.size() + 1, &passed},
                                             {skin + "gone.png", skin.size() + 4, &passed},
                                             {root + "dir.d/knob", root.size() + 3, &passed},
                                             {skin + "alone.png", 0, nullptr}},
                                            "skin.xml");
        }

        const auto named = [&log](const std::string& path) { return OrvakTest::NamedInLog(log, path); };
        EXPECT_EQ(named(skin + "k.png"), skin + "k.png by skin.xml");
        EXPECT_EQ(named(root + "other/target.png"), skin + "k_hover.png by skin.xml") << "where a name's link leads";
        EXPECT_EQ(named(root + "other/hard.png"), skin + "k_pushed.png by skin.xml") << "the file a name holds";
        EXPECT_EQ(named(skin + "k_mask.png"), skin + "k_mask.png by skin.xml") << "a name that holds nothing";
        EXPECT_EQ(named(root + "other/../skin/k_mask.png"), skin + "k_mask.png by skin.xml");
        EXPECT_EQ(named(skin + "gone.png"), skin + "gone.png by skin.xml");
        EXPECT_EQ(named(skin + "gone_mask.png"), skin + "gone_mask.png by skin.xml");
        EXPECT_EQ(named(skin + "alone.png"), skin + "alone.png by skin.xml");
        EXPECT_EQ(named(root + "dir_mask.d/knob"), root + "dir_mask.d/knob by skin.xml");
        if (padding > 0)
        {
            EXPECT_EQ(named(skin + "k_pad7.png"), skin + "k_pad7.png by skin.xml");
        }
        for (const std::string& free : {skin + "k_other.png", skin + "k_mask.jpg", skin + "k_mask_hover.png",
                                        skin + "alone_mask.png", root + "other/k_mask.png", root + "dir.d/knob_mask"})
            EXPECT_EQ(named(free), "(none)") << free;
        std::ofstream(skin + "k_mask.png") << "made since";
        EXPECT_EQ(named(skin + "k_mask.png"), skin + "k_mask.png by skin.xml") << "a file made under a name noted";
    }
}

// A family's names are looked for when a save is checked, not when the family is named: a name that
// has become a link since leads the save where it points (a name not made yet included), one that has
// become a file since holds it by each of its names, and a family in a folder made since holds its
// names there.
TEST(ReadFileLog, LooksForAFamilysNamesWhenASaveIsChecked)
{
    const OrvakTest::CTemporaryFolder folder("velmora-family-later");
    const std::string root = folder.Path() + "/";
    for (const char* sub : {"skin", "other"})
        std::filesystem::create_directory(root + sub);
    std::ofstream(root + "skin/k.png") << "bytes of k.png";
    const std::string skin = root + "skin/";
    const std::string later = root + "later/";
    const CReadFileLog log;
    {
        const std::vector<std::string> insertions{"_hover", "_mask"};
        CReadFileLog::NoteNamedFamilies({{skin + "k.png", skin.size() + 1, &insertions},
                                         {later + "p.png", later.size() + 1, &insertions}},
                                        "skin.xml");
    }

    std::filesystem::create_symlink("../other/out.png", skin + "k_hover.png");
    std::ofstream(skin + "k_mask.png") << "made since";
    std::filesystem::create_hard_link(skin + "k_mask.png", root + "other/twin.png");
    std::filesystem::create_directory(later);

    const auto named = [&log](const std::string& path) { return OrvakTest::NamedInLog(log, path); };
    EXPECT_EQ(named(root + "other/out.png"), skin + "k_hover.png by skin.xml") << "where a link made since leads";
    EXPECT_EQ(named(root + "other/twin.png"), skin + "k_mask.png by skin.xml") << "another name of a file made since";
    EXPECT_EQ(named(later + "p_mask.png"), later + "p_mask.png by skin.xml") << "in a folder made since";
    EXPECT_EQ(named(later + "p.png"), later + "p.png by skin.xml");
    for (const std::string& free : {root + "other/other.png", later + "q.png", later + "p_other.png"})
        EXPECT_EQ(named(free), "(none)") << free;
}
