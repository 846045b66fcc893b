/*
 * Pins down how CFilePath joins, normalises, splits and rebases paths, and how it creates and
 * finds folders on disk. The text cases are tables of inputs and expected results that touch no
 * files. The disk cases use a fixture that makes a fresh temporary folder for each test and
 * removes it afterwards. Texts that the path hands out are owned by the caller and go through
 * Take.
 */
#include "Orvak/System/CFilePath.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

using Orvak::System::CFilePath;

namespace
{
// Takes over a text allocated with new[], copies it into the result and frees it. A null fails the
// test but still returns a printable string, so the comparison that follows does not crash.
std::string Take(char* text)
{
    std::unique_ptr<char[]> owned(text);
    EXPECT_NE(owned, nullptr);
    return owned ? owned.get() : "<null>";
}

// A private folder for the file-system cases, removed afterwards.
class CFilePathOnDisk : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "orvak-path-XXXXXX").string();
        // mkdtemp replaces the X's in place, so pattern holds the real folder name afterwards. A
        // fatal failure here keeps the test body from running without a folder.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
    }

    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }

    std::string PathOf(const char* name) const { return (m_root / name).string(); }

    std::filesystem::path m_root;
};
} // namespace

// A separator is added only when the path is non-empty and does not already end in one. An empty
// or null part still gets it ("a" becomes "a/"), while a slash that begins the part is kept, so
// "a/" and "/b" give "a//b".
TEST(CFilePath, AppendJoinsWithOneSeparator)
{
    struct
    {
        const char* path;
        const char* part;
        const char* expected;
    } const cases[] = {
        {"a", "b", "a/b"},   {"a/", "b", "a/b"},   {"", "b", "b"},    {nullptr, "b", "b"},
        {"a", "", "a/"},     {"a", nullptr, "a/"}, {"", "", ""},      {"a/", "/b", "a//b"},
        {"/x/y", "z.xml", "/x/y/z.xml"},
    };
    for (const auto& c : cases)
    {
        CFilePath path(c.path);
        path.Append(c.part);
        EXPECT_STREQ(path.GetString(), c.expected) << (c.path ? c.path : "null") << " + " << (c.part ? c.part : "null");
    }
}

// Backslashes become slashes and each run of separators shrinks to one, even at the start, so a
// server path loses its double lead. Dot segments are left unresolved.
TEST(CFilePath, NormalizeFoldsSeparators)
{
    struct
    {
        const char* path;
        const char* expected;
    } const cases[] = {
        {"x\\y", "x/y"},     {"//a//b/", "/a/b/"},  {"file.txt", "file.txt"}, {"a\\\\b//c", "a/b/c"},
        {"./a/../b", "./a/../b"}, {"", ""},          {"/", "/"},               {"\\\\server\\share", "/server/share"},
    };
    for (const auto& c : cases)
    {
        CFilePath path(c.path);
        path.Normalize();
        EXPECT_STREQ(path.GetString(), c.expected) << c.path;
    }
}

// The folder keeps its final slash, so folder and file name joined give the path back. Only the
// last dot counts: "name.tar.gz" has the extension ".gz", and ".profile" is all extension with
// nothing before it.
TEST(CFilePath, SplitsIntoFolderNameAndExtension)
{
    struct
    {
        const char* path;
        const char* fileName;
        const char* folder;
        const char* extension;
        const char* withoutExtension;
    } const cases[] = {
        {"/x/name.tar.gz", "name.tar.gz", "/x/", ".gz", "name.tar"},
        // The extension is searched in the whole path; the name's own is searched in the name.
        {"/a.b/c", "c", "/a.b/", ".b/c", "c"},
        {"name", "name", "", "", "name"},
        {"/x/.profile", ".profile", "/x/", ".profile", ""},
        {"/x/", "", "/x/", "", ""},
        {"", "", "", "", ""},
    };
    for (const auto& c : cases)
    {
        const CFilePath path(c.path);
        EXPECT_EQ(Take(path.GetFileName()), c.fileName) << c.path;
        EXPECT_EQ(Take(path.GetFolder()), c.folder) << c.path;
        EXPECT_EQ(Take(path.GetExtension()), c.extension) << c.path;
        EXPECT_EQ(Take(path.GetFileNameWithoutExtension()), c.withoutExtension) << c.path;
    }
}

// The dot is looked for in the whole path, so in "/x.y/name" the text lands inside the folder's
// name. Without a dot the path stays as it was.
TEST(CFilePath, InsertsBeforeTheLastDotOfThePath)
{
    struct
    {
        const char* path;
        const char* expected;
    } const cases[] = {
        {"/x/skin.xml", "/x/skin_2.xml"},
        {"/x.y/name", "/x_2.y/name"},
        {"name", "name"},
        {"", ""},
    };
    for (const auto& c : cases)
    {
        CFilePath path(c.path);
        path.InsertBeforeExtension("_2");
        EXPECT_STREQ(path.GetString(), c.expected) << c.path;
    }
}

// Case is ignored only for the comparison; the remainder keeps the path's own spelling, as
// "Big.xml" shows. Separators are folded before comparing, so the row with backslashes matches
// too.
TEST(CFilePath, MakeRelativeStripsTheBaseFolderWithoutRegardToCase)
{
    struct
    {
        const char* base;
        const char* path;
        bool made;
        const char* expected;
    } const cases[] = {
        {"/Users/Me/Skins", "/users/me/skins/a/b.xml", true, "a/b.xml"},
        {"/Users/Me/Skins/", "/Users/Me/Skins/Big.xml", true, "Big.xml"},
        {"/Users/Me/Skins", "\\Users\\Me\\Skins\\\\a", true, "a"},
        // The folder itself, and a folder whose name only begins like it, are outside.
        {"/Users/Me/Skins", "/Users/Me/Skins", false, "/Users/Me/Skins"},
        {"/Users/Me/Skins", "/Users/Me/SkinsOld/a", false, "/Users/Me/SkinsOld/a"},
        // A path outside the folder comes back normalised.
        {"/Users/Me/Skins", "/other//x", false, "/other/x"},
    };
    for (const auto& c : cases)
    {
        CFilePath path(c.path);
        // False does not mean untouched: the path may still have been normalised.
        EXPECT_EQ(path.MakeRelative(c.base), c.made) << c.path;
        EXPECT_STREQ(path.GetString(), c.expected) << c.path;
    }
}

// A leading slash marks a path as absolute; it is kept and the result is false. The base is
// normalised before joining, so "/base//" and "x" give "/base/x", and an empty path gives the base
// with a final slash.
TEST(CFilePath, MakeAbsoluteJoinsRelativePathsToTheBase)
{
    struct
    {
        const char* base;
        const char* path;
        bool made;
        const char* expected;
    } const cases[] = {
        {"/base", "rel/x", true, "/base/rel/x"},
        {"/base", "/abs", false, "/abs"},
        {"/base", "", true, "/base/"},
        {"/base//", "x", true, "/base/x"},
        {"\\base", "x", true, "/base/x"},
    };
    for (const auto& c : cases)
    {
        CFilePath path(c.path);
        EXPECT_EQ(path.MakeAbsolute(c.base), c.made) << c.path;
        EXPECT_STREQ(path.GetString(), c.expected) << c.path;
    }
}

TEST(CFilePath, AttachAndDetachHandOverTheText)
{
    CFilePath path("/a/b");
    EXPECT_EQ(Take(path.Detach()), "/a/b");
    EXPECT_STREQ(path.GetString(), "");
    // An empty path still hands out a text.
    EXPECT_EQ(Take(path.Detach()), "");

    // Allocated with new[] to match the delete[] in Take; from Attach on, the path owns it and the
    // test must not free it.
    char* text = new char[4]{'/', 'x', '/', '\0'};
    path.Attach(text);
    // Compares addresses, not characters: Attach adopts the buffer instead of copying it.
    EXPECT_EQ(path.GetString(), text);
    // The four bytes are already full with "/x/" and its terminator, so appending needs a larger
    // buffer and text must not be used afterwards.
    path.Append("y");
    EXPECT_STREQ(path.GetString(), "/x/y");
}

TEST_F(CFilePathOnDisk, CreateFolderMakesOnePrivateFolder)
{
    const std::string folder = PathOf("Preferences");
    EXPECT_TRUE(CFilePath::CreateFolder(folder.c_str()));
    struct stat info{};
    ASSERT_EQ(stat(folder.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    // The mask drops the file type bits; 0700 leaves access to the owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    EXPECT_TRUE(CFilePath::CreateFolder(folder.c_str())) << "an existing folder is fine";
    EXPECT_FALSE(CFilePath::CreateFolder(PathOf("missing/child").c_str())) << "parents are not created";
    EXPECT_FALSE(CFilePath::CreateFolder(nullptr));

    const std::string file = PathOf("settings.xml");
    // The temporary stream closes at the end of the statement, so the file is on disk before the
    // next check.
    std::ofstream(file) << "x";
    EXPECT_FALSE(CFilePath::CreateFolder(file.c_str())) << "a file is not a folder";
}

TEST_F(CFilePathOnDisk, ExistsIgnoresAccessRights)
{
    const std::string file = PathOf("locked");
    std::ofstream(file) << "x";
    // With no rights left, a check that tried to open the file would normally fail. Looking it up,
    // and deleting it in TearDown, depend on the folder's rights instead.
    ASSERT_EQ(chmod(file.c_str(), 0), 0);

    EXPECT_TRUE(CFilePath::Exists(file.c_str()));
    EXPECT_TRUE(CFilePath::Exists(m_root.c_str()));
    EXPECT_FALSE(CFilePath::Exists(PathOf("absent").c_str()));
    EXPECT_FALSE(CFilePath::Exists(nullptr));
}
