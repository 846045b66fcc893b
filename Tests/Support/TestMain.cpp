// Shared main of every test executable.
//
// Each test process gets a private folder, so that preferences, settings and presets written by the
// code under test never touch the user's own files and parallel tests never share one. It holds the
// process's home and its temporary folder (TMPDIR): whatever a test, or a process it starts, leaves
// behind goes when the folder goes. A death test's child runs this main again but dies without
// cleaning up; it inherits the temporary folder, so its own private folder is made inside the
// parent's and is removed with it.

#include "TestSanitizerSettings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

// The sanitizers' settings travel with the program, so that a test program run by hand checks what ctest
// checks: ctest gives the same ones through the environment (for the programs the tests start as well),
// and an option set there still wins over the one here.
extern "C" const char* __asan_default_options()
{
    return ORVAK_TEST_ASAN_DEFAULTS;
}

extern "C" const char* __lsan_default_options()
{
    return "print_suppressions=0";
}

extern "C" const char* __lsan_default_suppressions()
{
    return kTestLeakSuppressions;
}

extern "C" const char* __ubsan_default_options()
{
    return ORVAK_TEST_UBSAN_DEFAULTS;
}

extern "C" const char* __tsan_default_options()
{
    return ORVAK_TEST_TSAN_DEFAULTS;
}

namespace
{
class PrivateHome final : public ::testing::Environment
{
public:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "orvak-test-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            return;
        m_root = pattern;
        const std::filesystem::path home = m_root / "home";
        const std::filesystem::path temporary = m_root / "tmp";
        std::error_code failure;
        std::filesystem::create_directory(home, failure);
        std::filesystem::create_directory(temporary, failure);
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
        if (!failure)
            setenv("TMPDIR", temporary.c_str(), 1);
    }

    void TearDown() override
    {
        if (m_root.empty())
            return;
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }

private:
    std::filesystem::path m_root;
};
} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleMock(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new PrivateHome);
    return RUN_ALL_TESTS();
}
