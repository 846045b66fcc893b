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
