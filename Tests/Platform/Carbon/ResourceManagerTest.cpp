/*
 * Checks resource files from writing to closing: lookup in the current file, the errors for files
 * that cannot be opened, and the maps opened for a bundle. A test writes a file into the fixture's
 * temporary folder, opens it and reads through the current file number, which is state shared by
 * the whole process. ResError tells the outcome of the latest call, so it has to be read before
 * another resource call. The fixture compares live handles, so a test must close what it opens.
 */
#include "Platform/Carbon/MemoryManager.h"
#include "Platform/Carbon/ResourceManager.h"
#include "Platform/CoreFoundation/CFBundle.h"
#include "Support/FifoWithoutWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
using Platform::Carbon::SResource;

constexpr ResType kTable = 0x5067544C; // 'PgTL'
constexpr ResType kOther = 0x4D6B544C; // 'MkTL'

// The first byte is the length and no closing zero is needed, so the text is built from both.
std::string PString(const unsigned char* text)
{
    return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

class ResourceManager : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/orvak-rsrc-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_folder = pattern;
        m_handlesBefore = Platform::Carbon::CountLiveHandles();
        m_previous = CurResFile();
    }
    void TearDown() override
    {
        UseResFile(m_previous);
        std::filesystem::remove_all(m_folder);
        // A handle still alive here was neither disposed of, released nor freed with its file.
        EXPECT_EQ(Platform::Carbon::CountLiveHandles(), m_handlesBefore);
    }
    std::string Path(const std::string& name) const { return m_folder + "/" + name; }

    std::string m_folder;
    int m_handlesBefore = 0;
    int16_t m_previous = 0;
};
} // namespace

TEST_F(ResourceManager, ReadsByNameIdAndIndexInTheCurrentFile)
{
    const std::vector<SResource> resources = {
        {kTable, 128, "swCl", {1, 2, 3}},
        {kOther, 128, "swCl", {9}},
        {kTable, 129, "other", {}},
    };
    ASSERT_TRUE(Platform::Carbon::WriteResourceFile(Path("a.rsrc"), resources));
    const int16_t file = Platform::Carbon::OpenResourceFile(Path("a.rsrc"));
    ASSERT_GT(file, 0);
    EXPECT_EQ(CurResFile(), file);

    // The other type has a resource of the same id and name, which must not be counted.
    EXPECT_EQ(Count1Resources(kTable), 2);
    // The hex escape ends at the first letter that is no hex digit; a name starting with a to f
    // would have to be split from its length byte.
    const unsigned char name[] = "\x04swCl";
    Handle named = Get1NamedResource(kTable, name);
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(GetHandleSize(named), 3);
    EXPECT_EQ((*named)[2], 3);
    EXPECT_EQ(Get1NamedResource(kTable, name), named) << "a loaded resource answers its handle again";
    // Names match without regard to case, but only in full: the three letters below find nothing.
    EXPECT_EQ(Get1NamedResource(kTable, reinterpret_cast<const unsigned char*>("\x04SWCL")), named);
    EXPECT_EQ(Get1NamedResource(kTable, reinterpret_cast<const unsigned char*>("\x03swC")), nullptr);
    int16_t id = 0;
    ResType type = 0;
    Str255 readName = {};
    GetResInfo(named, &id, &type, readName);
    EXPECT_EQ(id, 128);
    EXPECT_EQ(type, kTable);
    EXPECT_EQ(PString(readName), "swCl");

    // Indexes start at 1 and run within the type. This resource has no data and still gets a
    // handle, so null means not found rather than empty.
    Handle second = Get1IndResource(kTable, 2);
    ASSERT_NE(second, nullptr);
    GetResInfo(second, &id, nullptr, readName);
    EXPECT_EQ(id, 129);
    EXPECT_EQ(PString(readName), "other");
    EXPECT_EQ(Get1IndResource(kTable, 3), nullptr);
    EXPECT_EQ(ResError(), resNotFound);
    // This handle is neither detached nor released, so it is left for CloseResFile; the check in
    // TearDown would show it otherwise.
    EXPECT_EQ(Get1Resource(kOther, 128) != nullptr, true);

    // A detached handle is the caller's; a released one is gone; closing disposes of the rest.
    DetachResource(named);
    // Detaching cuts the tie to the file, so the handle has no id or name to report, and
    // DisposeHandle is now right for it.
    GetResInfo(named, &id, nullptr, nullptr);
    EXPECT_EQ(ResError(), resNotFound);
    DisposeHandle(named);
    ReleaseResource(second);
    UseResFile(0);
    EXPECT_EQ(Count1Resources(kTable), 0) << "the system file holds nothing";
    EXPECT_EQ(Get1NamedResource(kTable, name), nullptr);
    CloseResFile(file);
    // A closed file's number must not become current again.
    UseResFile(file);
    EXPECT_EQ(ResError(), resFNotFound);
}

TEST_F(ResourceManager, DamagedFilesDoNotOpen)
{
    ASSERT_TRUE(Platform::Carbon::WriteResourceFile(Path("whole.rsrc"), {{kTable, 1, "name", {1, 2, 3, 4}}}));
    std::ifstream in(Path("whole.rsrc"), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The stream is a temporary, flushed and closed at the end of its statement, so the content is
    // on disk before the path is returned.
    auto write = [&](const std::string& name, const std::string& content) {
        std::ofstream(Path(name), std::ios::binary) << content;
        return Path(name);
    };
    // The count follows the eight letters of the format tag, in bytes 8 to 11. Setting its first
    // and last byte claims far more resources than the file can hold.
    std::string hugeCount = bytes;
    hugeCount[8] = '\xFF';
    hugeCount[11] = '\x7F';
    std::string longData = bytes;
    // The sum is 23: tag, count, type, id, the name's length byte and the four letters of the
    // name.
    longData[8 + 4 + 4 + 2 + 1 + 4] = '\x40'; // the data length, far past the end
    const std::string cases[] = {
        bytes.substr(0, bytes.size() - 1), // the last data byte missing
        bytes.substr(0, 10),               // inside the count
        "NOTARSRC" + bytes.substr(8),      // another format
        hugeCount,
        longData,
    };
    for (const std::string& content : cases)
    {
        EXPECT_EQ(Platform::Carbon::OpenResourceFile(write("bad.rsrc", content)), -1);
        EXPECT_EQ(ResError(), mapReadErr);
    }
    // A file that is not there has an error of its own, apart from that of a damaged one.
    EXPECT_EQ(Platform::Carbon::OpenResourceFile(Path("missing.rsrc")), -1);
    EXPECT_EQ(ResError(), resFNotFound);
}

// A resource file that is no regular file is a map that cannot be read, refused at once: a FIFO
// nobody writes to is not waited on, and a folder is not taken for a missing file.
TEST_F(ResourceManager, WhatIsNoRegularFileIsAMapThatCannotBeRead)
{
    const OrvakTest::CFifoWithoutWriter pipe(Path("pipe.rsrc"));
    ASSERT_TRUE(pipe.IsMade());
    std::filesystem::create_directory(Path("folder.rsrc"));
    for (const std::string& path : {pipe.Path(), Path("folder.rsrc")})
    {
        EXPECT_EQ(Platform::Carbon::OpenResourceFile(path), -1) << path;
        EXPECT_EQ(ResError(), mapReadErr) << path;
    }

    CFBundleRef bundle = Platform::CoreFoundation::CreateBundle(m_folder, "");
    ASSERT_NE(bundle, nullptr);
    // The bundle's map is opened by another call, so the refusal is checked on that way in as
    // well.
    const std::string bundlePath = Platform::Carbon::GetBundleResourcePath(m_folder);
    std::filesystem::create_directories(std::filesystem::path(bundlePath).parent_path());
    const OrvakTest::CFifoWithoutWriter bundlePipe(bundlePath);
    ASSERT_TRUE(bundlePipe.IsMade());
    EXPECT_EQ(CFBundleOpenBundleResourceMap(bundle), -1);
    EXPECT_EQ(ResError(), mapReadErr);
    CFRelease(bundle);
    // The helper counts the readers it had to release; a single one means that an open blocked
    // until then.
    EXPECT_EQ(pipe.ReleasedReaders() + bundlePipe.ReleasedReaders(), 0) << "a reader waited on a FIFO";
}

TEST_F(ResourceManager, BundleMapsOpenTheBundlesFileOrAnEmptyMap)
{
    CFBundleRef bundle = Platform::CoreFoundation::CreateBundle(m_folder, "");
    ASSERT_NE(bundle, nullptr);
    const int before = Platform::Carbon::CountOpenResourceMaps();
    const int16_t current = CurResFile();

    // The bundle has no resource file yet, and that is no error: the map opens and holds nothing.
    const int16_t empty = CFBundleOpenBundleResourceMap(bundle);
    ASSERT_GT(empty, 0);
    EXPECT_EQ(CurResFile(), current) << "opening leaves the current file";
    UseResFile(empty);
    EXPECT_EQ(Count1Resources(kTable), 0);
    EXPECT_EQ(Platform::Carbon::CountOpenResourceMaps(), before + 1);
    CFBundleCloseBundleResourceMap(bundle, empty);
    EXPECT_EQ(CurResFile(), 0) << "the closed file is current no more";

    const std::string path = Platform::Carbon::GetBundleResourcePath(m_folder);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    ASSERT_TRUE(Platform::Carbon::WriteResourceFile(path, {{kTable, 5, "t", {7, 7}}}));
    const int16_t map = CFBundleOpenBundleResourceMap(bundle);
    ASSERT_GT(map, 0);
    UseResFile(map);
    EXPECT_EQ(Count1Resources(kTable), 1);
    // Loaded and never released, so closing the map has to dispose of it for the handle count in
    // TearDown to match.
    Handle loaded = Get1Resource(kTable, 5);
    EXPECT_NE(loaded, nullptr);
    CFBundleCloseBundleResourceMap(bundle, map);
    EXPECT_EQ(Platform::Carbon::CountOpenResourceMaps(), before);

    Platform::Carbon::FailNextResourceMapOpens(1);
    // The injected failure is used up here, so the null bundle below is refused for its own sake;
    // neither may leave a map open.
    EXPECT_EQ(CFBundleOpenBundleResourceMap(bundle), -1);
    EXPECT_EQ(CFBundleOpenBundleResourceMap(nullptr), -1);
    EXPECT_EQ(Platform::Carbon::CountOpenResourceMaps(), before);
    CFRelease(bundle);
}
