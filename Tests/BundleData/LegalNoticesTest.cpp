// The legal notices of the data folder: the product's own, and the licence text of every library
// that the product can load (what the bundle, the platform library and the platform's run-time
// modules need, and all that those need in turn), from its Debian package.

#include "BundleData/BundleDataSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{
std::vector<std::string> Split(const std::string& text)
{
    std::vector<std::string> items;
    std::istringstream parts(text);
    for (std::string item; std::getline(parts, item, '|');)
        items.push_back(item);
    return items;
}

// Every library the binary loads, as the dynamic loader resolves them; "not found" ones too.
std::set<std::string> LoadedLibraries(const std::string& binary, std::set<std::string>& missing)
{
    int status = 0;
    const std::string loaded = BundleDataTests::RunProgram({ORVAK_LDD, binary}, status);
    EXPECT_EQ(status, 0) << binary;
    std::set<std::string> libraries;
    const std::regex line(R"(([^\s]+) => ([^\n]*))");
    for (std::sregex_iterator it(loaded.begin(), loaded.end(), line), end; it != end; ++it)
    {
        libraries.insert((*it)[1]);
        if ((*it)[2].str().rfind("not found", 0) == 0)
            missing.insert((*it)[1]);
    }
    return libraries;
}

// The C and C++ runtime, the sanitizers' runtimes of the test builds and the project's own libraries.
bool NeedsNoNotice(const std::string& library)
{
    static const std::regex runtime(
        R"(^(ld-linux.*|libc|libm|libmvec|libdl|libpthread|librt|libstdc\+\+|libgcc_s|libasan|liblsan|libtsan|libubsan)\.so.*)");
    static const std::vector<std::string> own = Split(ORVAK_OWN_SHARED_LIBRARIES);
    return std::regex_match(library, runtime) || std::find(own.begin(), own.end(), library) != own.end();
}

// The Debian package that installed each library, asked once for all (each question reads every
// package's file list); a library no package holds is left out.
std::map<std::string, std::string> PackagesOf(const std::set<std::string>& libraries)
{
    std::vector<std::string> command{"dpkg-query", "-S"};
    for (const std::string& library : libraries)
        command.push_back("*/" + library);
    int status = 0;
    const std::string owners = BundleDataTests::RunProgram(command, status);
    std::map<std::string, std::string> packages;
    for (const std::string& library : libraries)
    {
        std::smatch match;
        const std::regex line("(^|\n)([^\n:]+)(:[^\n:]+)?: [^\n]*/" +
                              std::regex_replace(library, std::regex(R"([.+])"), R"(\$&)") + "(\n|$)");
        if (std::regex_search(owners, match, line))
            packages[library] = match[2].str();
    }
    return packages;
}
} // namespace

TEST(LegalNotices, EveryLoadableLibraryHasItsPackagesLicenceText)
{
    std::set<std::string> libraries;
    std::set<std::string> missing;
    for (const std::string& binary : Split(ORVAK_LOADABLE_BINARIES))
        libraries.merge(LoadedLibraries(binary, missing));
    EXPECT_TRUE(missing.empty()) << (missing.empty() ? std::string() : *missing.begin()) << " cannot be found";
    // The bundle's own libraries, what the text needs under Pango, and what the modules bring: the
    // toolkit, OpenGL and the pictures' loader.
    for (const char* expected : {"libxerces-c-3.2.so", "libfreetype.so.6", "libharfbuzz.so.0", "libgtk-3.so.0",
                                 "libEGL.so.1", "libOpenGL.so.0", "libGLU.so.1", "libgdk_pixbuf-2.0.so.0"})
        EXPECT_EQ(libraries.count(expected), 1u) << expected << " is not among the libraries the product loads";
    for (auto it = libraries.begin(); it != libraries.end();)
        it = NeedsNoNotice(*it) || missing.count(*it) > 0 ? libraries.erase(it) : std::next(it);
    const std::map<std::string, std::string> packages = PackagesOf(libraries);
    int checked = 0;
    for (const std::string& library : libraries)
    {
        ASSERT_EQ(packages.count(library), 1u) << "no Debian package holds " << library;
        const std::string& package = packages.at(library);
        const std::string notice = BundleDataTests::ReadFile(BundleDataTests::DataFile("Legal/" + package + ".txt"));
        EXPECT_FALSE(notice.empty()) << library << ": no notice Legal/" << package << ".txt";
        EXPECT_EQ(notice, BundleDataTests::ReadFile("/usr/share/doc/" + package + "/copyright")) << package;
        ++checked;
    }
    EXPECT_GT(checked, 40);
}

TEST(LegalNotices, TheProductsOwnNoticeStays)
{
    EXPECT_EQ(BundleDataTests::ReadFile(BundleDataTests::DataFile("Legal/notice.txt")),
              BundleDataTests::ReadFile(ORVAK_SOURCE_ROOT "/Resources/Legal/notice.txt"));
}
