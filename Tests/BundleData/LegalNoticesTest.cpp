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

// Every library the binary loads, with the path the dynamic loader resolves it to; "not found" ones too.
std::map<std::string, std::string> LoadedLibraries(const std::string& binary, std::set<std::string>& missing)
{
    int status = 0;
    const std::string loaded = BundleDataTests::RunProgram({ORVAK_LDD, binary}, status);
    EXPECT_EQ(status, 0) << binary;
    std::map<std::string, std::string> libraries;
    const std::regex line(R"(([^\s]+) => ([^\n]*))");
    for (std::sregex_iterator it(loaded.begin(), loaded.end(), line), end; it != end; ++it)
    {
        const std::string resolved = (*it)[2].str();
        libraries.emplace((*it)[1], resolved.rfind('/', 0) == 0 ? resolved.substr(0, resolved.find(' ')) : "");
        if (resolved.rfind("not found", 0) == 0)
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

// The owners that dpkg-query -S names for the given paths or patterns, each found library's package set
// in packages.
void AskOwners(const std::vector<std::string>& questions, const std::set<std::string>& libraries,
               std::map<std::string, std::string>& packages)
{
    if (questions.empty())
        return;
    std::vector<std::string> command{"dpkg-query", "-S"};
    command.insert(command.end(), questions.begin(), questions.end());
    int status = 0;
    // Of a path and its twin, one is always unknown to dpkg: its complaint is no finding.
    const std::string owners = BundleDataTests::RunProgram(command, status, true);
    for (const std::string& library : libraries)
    {
        std::smatch match;
        const std::regex line("(^|\n)([^\n:]+)(:[^\n:]+)?: [^\n]*/" +
                              std::regex_replace(library, std::regex(R"([.+])"), R"(\$&)") + "(\n|$)");
        if (packages.count(library) == 0 && std::regex_search(owners, match, line))
            packages[library] = match[2].str();
    }
}

// The Debian package that installed each library, asked once for all by the paths the loader resolved
// (under /lib and /usr/lib alike: a package lists either), then by pattern for what no path found (a
// pattern is matched against every file of every package, seconds a library); a library no package
// holds is left out.
std::map<std::string, std::string> PackagesOf(const std::map<std::string, std::string>& paths)
{
    std::set<std::string> libraries;
    std::vector<std::string> questions;
    for (const auto& [library, path] : paths)
    {
        libraries.insert(library);
        if (path.empty())
            continue;
        questions.push_back(path);
        questions.push_back(path.rfind("/usr/", 0) == 0 ? path.substr(4) : "/usr" + path);
    }
    std::map<std::string, std::string> packages;
    AskOwners(questions, libraries, packages);
    questions.clear();
    for (const std::string& library : libraries)
        if (packages.count(library) == 0)
            questions.push_back("*/" + library);
    AskOwners(questions, libraries, packages);
    return packages;
}
} // namespace

TEST(LegalNotices, EveryLoadableLibraryHasItsPackagesLicenceText)
{
    std::map<std::string, std::string> libraries;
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
        it = NeedsNoNotice(it->first) || missing.count(it->first) > 0 ? libraries.erase(it) : std::next(it);
    const std::map<std::string, std::string> packages = PackagesOf(libraries);
    int checked = 0;
    for (const auto& [library, path] : libraries)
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
