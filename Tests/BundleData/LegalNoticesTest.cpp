// The legal notices of the data folder: the product's own, and the licence text of every library
// that the bundle and the shared platform library need, from its Debian package.

#include "BundleData/BundleDataSupport.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

namespace
{
std::set<std::string> NeededLibraries(const std::string& binary)
{
    int status = 0;
    const std::string dynamic = BundleDataTests::RunProgram({ORVAK_READELF, "-d", "--wide", binary}, status);
    EXPECT_EQ(status, 0) << binary;
    std::set<std::string> libraries;
    const std::regex needed(R"(\(NEEDED\)[^\[\n]*\[([^\]\n]+)\])");
    for (std::sregex_iterator it(dynamic.begin(), dynamic.end(), needed), end; it != end; ++it)
        libraries.insert((*it)[1]);
    return libraries;
}

// The C and C++ runtime, the sanitizers' runtimes of the test builds and the project's own library.
bool NeedsNoNotice(const std::string& library)
{
    static const std::regex runtime(
        R"(^(ld-linux.*|libc|libm|libmvec|libdl|libpthread|librt|libstdc\+\+|libgcc_s|libasan|liblsan|libtsan|libubsan|liborvak_platform)\.so.*)");
    return std::regex_match(library, runtime);
}

// The Debian package that installed the library.
std::string PackageOf(const std::string& library)
{
    int status = 0;
    const std::string owners = BundleDataTests::RunProgram({"dpkg-query", "-S", "*/" + library}, status);
    std::smatch match;
    const std::regex line("(^|\n)([^\n:]+)(:[^\n:]+)?: [^\n]*/" + std::regex_replace(library, std::regex(R"([.+])"), R"(\$&)") +
                          "(\n|$)");
    return status == 0 && std::regex_search(owners, match, line) ? match[2].str() : std::string();
}
} // namespace

TEST(LegalNotices, EveryNeededLibraryHasItsPackagesLicenceText)
{
    std::set<std::string> libraries = NeededLibraries(ORVAK_BUNDLE_MODULE);
    libraries.merge(NeededLibraries(ORVAK_PLATFORM_LIBRARY));
    ASSERT_TRUE(libraries.count("libxerces-c-3.2.so") + libraries.count("libtinyxml.so.2.6.2") > 0)
        << "the bundle's own third-party libraries are among them";
    int checked = 0;
    for (const std::string& library : libraries)
    {
        if (NeedsNoNotice(library))
            continue;
        const std::string package = PackageOf(library);
        ASSERT_FALSE(package.empty()) << library;
        const std::string notice = BundleDataTests::ReadFile(BundleDataTests::DataFile("Legal/" + package + ".txt"));
        EXPECT_FALSE(notice.empty()) << library << ": no notice Legal/" << package << ".txt";
        EXPECT_EQ(notice, BundleDataTests::ReadFile("/usr/share/doc/" + package + "/copyright")) << package;
        ++checked;
    }
    EXPECT_GT(checked, 5);
}

TEST(LegalNotices, TheProductsOwnNoticeStays)
{
    EXPECT_EQ(BundleDataTests::ReadFile(BundleDataTests::DataFile("Legal/notice.txt")),
              BundleDataTests::ReadFile(ORVAK_SOURCE_ROOT "/Resources/Legal/notice.txt"));
}
