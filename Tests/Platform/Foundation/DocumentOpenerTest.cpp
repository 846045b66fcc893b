/*
 * Tests the opener that runs a program with the document as its argument, and the scope that swaps
 * in another opener. The fixture makes a new temporary folder for each test, holds the small shell
 * scripts that serve as programs there, and deletes it afterwards. A script reports back through
 * its exit status or through a file written beside it.
 */
#include "Platform/Foundation/DocumentOpener.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

using namespace Platform::Foundation;

namespace
{
// A folder holding stand-in opener programs; nothing here ever starts the desktop's opener.
class CProgramOpenerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp writes the chosen name into this buffer, so the path is first built as a mutable
        // string.
        std::string pattern = (std::filesystem::temp_directory_path() / "orvak-opener-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
    }

    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }

    std::string WriteScript(const char* name, const std::string& body)
    {
        const std::string path = (m_root / name).string();
        // The temporary stream closes at the end of this statement, so the script is complete
        // before it is run; a file still open for writing may be refused for execution.
        std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
        chmod(path.c_str(), 0700);
        return path;
    }

    static std::string ReadFile(const std::string& path)
    {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::filesystem::path m_root;
};
} // namespace

TEST_F(CProgramOpenerTest, TheTargetReachesTheProgramUnread)
{
    // The stand-in writes its argument count and its first argument next to itself.
    const std::string program = WriteScript("opener", "printf '%s|%s' \"$#\" \"$1\" > \"$0.out\"");
    const std::string witness = (m_root / "pwned").string();
    // Three targets carry shell syntax that names the witness file; the others cover spaces and
    // the empty string, which must still arrive as one argument.
    const std::string targets[] = {
        "/a folder/The Manual.pdf",
        "/x/\"; touch " + witness + "; echo \".pdf",
        "/x/$(touch " + witness + ")`touch " + witness + "`.pdf",
        "http://example.com/?a=1&b='2' | touch " + witness,
        "",
    };
    CProgramOpener opener(program.c_str());
    for (const std::string& target : targets)
    {
        EXPECT_TRUE(opener.Open(target.c_str())) << target;
        // Read right after Open, which relies on Open waiting for the program to end. The text is
        // the argument count and the target, so the empty target gives "1|".
        EXPECT_EQ(ReadFile(program + ".out"), "1|" + target);
    }
    EXPECT_FALSE(std::filesystem::exists(witness)) << "no shell ever read a target";
}

TEST_F(CProgramOpenerTest, ReportsTheProgramsFailure)
{
    const std::string failing = WriteScript("failing", "exit 3");
    EXPECT_FALSE(CProgramOpener(failing.c_str()).Open("/x.pdf"));
    EXPECT_FALSE(CProgramOpener((m_root / "absent").c_str()).Open("/x.pdf"));
    EXPECT_FALSE(CProgramOpener("").Open("/x.pdf"));
    const std::string succeeding = WriteScript("succeeding", "exit 0");
    // The program itself would succeed, so the false here comes from the null target alone.
    EXPECT_FALSE(CProgramOpener(succeeding.c_str()).Open(nullptr));
    EXPECT_TRUE(CProgramOpener(succeeding.c_str()).Open("/x.pdf"));
}

TEST(DocumentOpener, AnInstalledOpenerReplacesTheDesktopsForItsScope)
{
    struct CFake final : IDocumentOpener
    {
        bool Open(const char*) override { return true; }
    } fake;
    IDocumentOpener& desktop = GetDocumentOpener();
    {
        CScopedDocumentOpener installed(fake);
        EXPECT_EQ(&GetDocumentOpener(), &fake);
    }
    EXPECT_EQ(&GetDocumentOpener(), &desktop);
}
