#include "Platform/Runtime/RegularFile.h"
#include "Support/FifoWithoutWriter.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{
using Platform::Runtime::CRegularFileReader;
using Platform::Runtime::ReadRegularFile;

std::string Write(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    return path;
}

class RegularFile : public ::testing::Test
{
protected:
    std::string Path(const std::string& name) const { return m_folder.Path() + "/" + name; }

    OrvakTest::CTemporaryFolder m_folder;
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
