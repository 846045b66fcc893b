#include "Platform/Runtime/RegularFile.h"
#include "Support/FifoWithoutWriter.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
using Platform::Runtime::CanWriteRegularFile;
using Platform::Runtime::CRegularFileReader;
using Platform::Runtime::ReadRegularFile;
using Platform::Runtime::WriteRegularFile;

std::string Write(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    return path;
}

class RegularFile : public ::testing::Test
{
protected:
    std::string Path(const std::string& name) const { return m_folder.Path() + "/" + name; }

    // What the folder holds besides the names a case made: a save's leftovers.
    std::vector<std::string> Strays(const std::vector<std::string>& expected) const
    {
        std::vector<std::string> strays;
        for (const auto& entry : std::filesystem::directory_iterator(m_folder.Path()))
        {
            const std::string name = entry.path().filename().string();
            if (std::find(expected.begin(), expected.end(), name) == expected.end())
                strays.push_back(name);
        }
        return strays;
    }

    OrvakTest::CTemporaryFolder m_folder;
};

std::string Content(const std::string& path)
{
    std::string bytes;
    std::string reason;
    return ReadRegularFile(path.c_str(), 1 << 20, bytes, reason) ? bytes : "(" + reason + ")";
}

mode_t ModeOf(const std::string& path)
{
    struct stat info{};
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// The file's identity and everything a failed save must leave alone.
struct SFileSeen
{
    std::string content;
    mode_t mode = 0;
    ino_t inode = 0;
    timespec modified{};

    static SFileSeen Of(const std::string& path)
    {
        struct stat info{};
        (void)::stat(path.c_str(), &info);
        return {Content(path), info.st_mode, info.st_ino, info.st_mtim};
    }
    bool operator==(const SFileSeen& other) const
    {
        return content == other.content && mode == other.mode && inode == other.inode &&
               modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
    }
};

// Files may not grow past a few bytes while it lives: a write then fails as on a full disk, for root
// as for anyone (the signal that would end the process is ignored meanwhile).
class CFileSizeLimit
{
public:
    explicit CFileSizeLimit(rlim_t bytes)
    {
        (void)getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldSignal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = m_old;
        limited.rlim_cur = bytes;
        m_set = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~CFileSizeLimit()
    {
        (void)setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldSignal);
    }
    CFileSizeLimit(const CFileSizeLimit&) = delete;
    CFileSizeLimit& operator=(const CFileSizeLimit&) = delete;
    [[nodiscard]] bool IsSet() const { return m_set; }

private:
    rlimit m_old{};
    void (*m_oldSignal)(int) = SIG_DFL;
    bool m_set = false;
};
} // namespace

// Only a regular file within the limit is read; everything else is refused at once with the reason,
// a FIFO nobody writes to included, and what was held before is left as it was.
TEST_F(RegularFile, OnlyARegularFileWithinTheLimitIsRead)
{
    const OrvakTest::CFifoWithoutWriter pipe(Path("pipe"));
    ASSERT_TRUE(pipe.IsMade());
    std::filesystem::create_directory(Path("folder"));
    const struct
    {
        const char* what;
        std::string path;
        size_t limit;
        const char* content; // null: refused
        const char* reason;
    } cases[] = {
        {"a file", Write(Path("file"), "abc"), 3, "abc", ""},
        {"an empty file", Write(Path("empty"), ""), 0, "", ""},
        {"a file past the limit", Path("file"), 2, nullptr, "it is larger than the 2 bytes it can hold"},
        {"a folder", Path("folder"), 100, nullptr, "it is a folder"},
        {"a FIFO", pipe.Path(), 100, nullptr, "it is a pipe (FIFO)"},
        {"a device", "/dev/zero", 100, nullptr, "it is a device"},
        {"no file", Path("missing"), 100, nullptr, "No such file or directory"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::string bytes = "held";
        std::string reason;
        EXPECT_EQ(ReadRegularFile(c.path.c_str(), c.limit, bytes, reason), c.content != nullptr);
        EXPECT_EQ(bytes, c.content != nullptr ? c.content : "held");
        if (c.content == nullptr)
        {
            EXPECT_EQ(reason, c.reason);
        }
    }
    std::string bytes;
    std::string reason;
    EXPECT_FALSE(ReadRegularFile(nullptr, 100, bytes, reason));
    EXPECT_EQ(reason, "no file is named");
    EXPECT_EQ(pipe.ReleasedReaders(), 0) << "the reader waited on the FIFO";
}

// A file that grows after it was opened is read no further than one byte past the limit, and refused.
TEST_F(RegularFile, AFileGrownPastTheLimitWhileOpenIsRefused)
{
    const std::string path = Write(Path("growing"), "1234");
    CRegularFileReader file;
    std::string reason;
    ASSERT_TRUE(file.Open(path.c_str(), 10, reason)) << reason;
    EXPECT_EQ(file.GetSize(), 4u);
    std::ofstream(path, std::ios::binary | std::ios::app) << std::string(1000, 'x');
    std::string bytes = "held";
    EXPECT_FALSE(file.ReadRest(bytes, reason));
    EXPECT_EQ(reason, "it is larger than the 10 bytes it can hold");
    EXPECT_EQ(bytes, "held");

    ASSERT_TRUE(file.Open(path.c_str(), 2000, reason)) << reason;
    char head[4] = {};
    ASSERT_TRUE(file.Read(head, sizeof head, reason)) << reason;
    EXPECT_FALSE(file.Read(head, 1997, reason)) << "past the limit";
    ASSERT_TRUE(file.ReadRest(bytes, reason)) << reason;
    EXPECT_EQ(bytes, std::string(1000, 'x'));
    EXPECT_TRUE(file.AtEnd(reason));
}

// A reader keeps the parts of a file apart, knows the file it opened whatever the path's spelling,
// and hands it over whole to a library that reads a C stream.
TEST_F(RegularFile, PiecesIdentityAndStream)
{
    const std::string path = Write(Path("parts"), "abcdef");
    std::filesystem::create_directory(Path("sub"));
    CRegularFileReader file;
    std::string reason;
    ASSERT_TRUE(file.Open(path.c_str(), 100, reason)) << reason;
    char two[2] = {};
    ASSERT_TRUE(file.Read(two, sizeof two, reason));
    EXPECT_EQ(std::string(two, 2), "ab");
    EXPECT_FALSE(file.AtEnd(reason));
    EXPECT_EQ(reason, "it holds more than its parts");
    std::string rest;
    ASSERT_TRUE(file.ReadRest(rest, reason));
    EXPECT_EQ(rest, "def") << "AtEnd took one byte";
    EXPECT_FALSE(file.Read(two, 1, reason));
    EXPECT_EQ(reason, "it ends early");

    CRegularFileReader same;
    ASSERT_TRUE(same.Open((Path("sub") + "/../parts").c_str(), 100, reason));
    EXPECT_EQ(same.GetDevice(), file.GetDevice());
    EXPECT_EQ(same.GetInode(), file.GetInode());
    CRegularFileReader other;
    ASSERT_TRUE(other.Open(Write(Path("other"), "").c_str(), 100, reason));
    EXPECT_NE(other.GetInode(), file.GetInode());

    std::FILE* stream = same.TakeStream();
    ASSERT_NE(stream, nullptr);
    EXPECT_FALSE(same.IsOpen()) << "the stream owns the file now";
    char all[8] = {};
    EXPECT_EQ(std::fread(all, 1, sizeof all, stream), 6u);
    EXPECT_EQ(std::string(all), "abcdef");
    std::fclose(stream);
    EXPECT_EQ(same.TakeStream(), nullptr);
}

// A save replaces the file whole: the new content, the old file's permissions, a link left a link
// that leads to the new content, a new file made as any new file is, and nothing left beside it.
TEST_F(RegularFile, ASaveReplacesTheFileWholeAndKeepsItsPermissionsAndLinks)
{
    const mode_t oldMask = umask(022);
    const std::string longName(255, 'n');
    const struct
    {
        const char* what;
        const char* existing; // null: no file before
        mode_t mode;
        const char* link; // the name saved to, a link to the file; null: the file's own name
        const char* file;
        std::string bytes;
        mode_t expectedMode;
    } cases[] = {
        {"a file", "old content", 0640, nullptr, "plain", "new", 0640},
        {"an unusual mode", "old", 0604, nullptr, "odd", std::string("with\0zero", 9), 0604},
        {"made empty", "old", 0600, nullptr, "emptied", "", 0600},
        {"a new file", nullptr, 0, nullptr, "new", "fresh", 0644},
        {"the longest name", "old", 0644, nullptr, longName.c_str(), "long", 0644},
        {"through a link", "old", 0620, "link", "target", "linked", 0620},
        {"through a link that leads nowhere yet", nullptr, 0, "dangling", "created", "made", 0644},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string file = Path(c.file);
        if (c.existing != nullptr)
        {
            Write(file, c.existing);
            ASSERT_EQ(chmod(file.c_str(), c.mode), 0);
        }
        std::string saved = file;
        if (c.link != nullptr)
        {
            saved = Path(c.link);
            ASSERT_EQ(symlink(c.file, saved.c_str()), 0) << "a link relative to its folder";
        }
        std::string reason;
        EXPECT_TRUE(WriteRegularFile(saved.c_str(), c.bytes.data(), c.bytes.size(), reason)) << reason;
        EXPECT_EQ(Content(file), c.bytes);
        EXPECT_EQ(ModeOf(file), c.expectedMode);
        if (c.link != nullptr)
        {
            EXPECT_TRUE(std::filesystem::is_symlink(saved));
            EXPECT_EQ(std::filesystem::read_symlink(saved), c.file);
        }
        std::vector<std::string> names{c.file};
        if (c.link != nullptr)
            names.emplace_back(c.link);
        EXPECT_EQ(Strays(names), std::vector<std::string>{});
        std::filesystem::remove(file);
        if (c.link != nullptr)
            std::filesystem::remove(saved);
    }
    umask(oldMask);
}

// What is no regular file is refused at once, without opening it (a FIFO would hold the save until
// someone reads it) and left as it was; so is a path that names nothing to save to.
TEST_F(RegularFile, ASaveToWhatIsNoRegularFileIsRefusedAtOnce)
{
    const OrvakTest::CFifoWithoutWriter pipe(Path("pipe"));
    ASSERT_TRUE(pipe.IsMade());
    std::filesystem::create_directory(Path("folder"));
    std::filesystem::create_symlink("folder", Path("link-to-folder"));
    std::filesystem::create_symlink("loop-b", Path("loop-a"));
    std::filesystem::create_symlink("loop-a", Path("loop-b"));
    Write(Path("file"), "x");
    const std::vector<std::string> made{"pipe", "folder", "link-to-folder", "loop-a", "loop-b", "file"};
    const struct
    {
        const char* what;
        std::string path;
        const char* reason;
    } cases[] = {
        {"a FIFO", pipe.Path(), "it is a pipe (FIFO)"},
        {"a folder", Path("folder"), "it is a folder"},
        {"a link to a folder", Path("link-to-folder"), "it is a folder"},
        {"a loop of links", Path("loop-a"), "Too many levels of symbolic links"},
        {"a folder that is a file", Path("file") + "/inside", "Not a directory"},
        {"a folder that is missing", Path("missing") + "/inside", "No such file or directory"},
        {"no name", "", "no file is named"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A save that opened the FIFO would wait for a reader that never comes: the test would not end.
        std::string reason;
        EXPECT_FALSE(WriteRegularFile(c.path.c_str(), "new", 3, reason));
        EXPECT_EQ(reason, c.reason);
        EXPECT_EQ(Strays(made), std::vector<std::string>{});
    }
    std::string reason;
    EXPECT_FALSE(WriteRegularFile(nullptr, "new", 3, reason));
    EXPECT_EQ(reason, "no file is named");
    EXPECT_EQ(pipe.ReleasedReaders(), 0);
    EXPECT_TRUE(std::filesystem::is_fifo(pipe.Path()));
    EXPECT_TRUE(std::filesystem::is_empty(Path("folder")));
    EXPECT_EQ(Content(Path("file")), "x");
}

// Whether a save could be made is found out as the save would go, leaving nothing: a folder of a file
// system that makes no files (/proc, whatever its modes tell root) is found out too, with the
// system's reason.
TEST_F(RegularFile, TheLookBeforeASaveMakesNothingAndSaysWhyNot)
{
    Write(Path("kept"), "the user's state");
    std::filesystem::create_directory(Path("folder"));
    const std::vector<std::string> made{"kept", "folder"};
    const struct
    {
        const char* what;
        std::string path;
        bool can;
        const char* reason;
    } cases[] = {
        {"a file that is there", Path("kept"), true, ""},
        {"a file to make", Path("new"), true, ""},
        {"a folder", Path("folder"), false, "it is a folder"},
        {"a folder that is missing", Path("missing") + "/inside", false,
         "no file can be made in its folder (No such file or directory)"},
        {"a folder that makes no files", "/proc/velmora.state", false, "no file can be made in its folder ("},
        {"no name", "", false, "no file is named"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::string reason;
        EXPECT_EQ(CanWriteRegularFile(c.path.c_str(), reason), c.can);
        EXPECT_EQ(reason.compare(0, std::strlen(c.reason), c.reason), 0) << reason;
        EXPECT_EQ(Strays(made), std::vector<std::string>{});
    }
    EXPECT_EQ(Content(Path("kept")), "the user's state");
    EXPECT_FALSE(std::filesystem::exists("/proc/velmora.state"));
}

// A save that fails part way (a disk that fills up) leaves the file that was there exactly as it was,
// through a link too, and removes what it had written so far.
TEST_F(RegularFile, AFailedSaveLeavesTheOldFileAndNothingBeside)
{
    Write(Path("preset"), "the user's preset");
    ASSERT_EQ(chmod(Path("preset").c_str(), 0640), 0);
    std::filesystem::create_symlink("preset", Path("link"));
    const SFileSeen before = SFileSeen::Of(Path("preset"));
    const std::string larger(4096, 'z');
    for (const char* saved : {"preset", "link"})
    {
        SCOPED_TRACE(saved);
        std::string reason;
        {
            const CFileSizeLimit limit(64);
            ASSERT_TRUE(limit.IsSet());
            EXPECT_FALSE(WriteRegularFile(Path(saved).c_str(), larger.data(), larger.size(), reason));
        }
        EXPECT_EQ(reason, "File too large");
        EXPECT_TRUE(SFileSeen::Of(Path("preset")) == before) << Content(Path("preset"));
        EXPECT_TRUE(std::filesystem::is_symlink(Path("link")));
        EXPECT_EQ(Strays({"preset", "link"}), std::vector<std::string>{});
    }
}
