#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace OrvakFuzz
{
// The plug-in reads and writes its global settings under the user's folder: a fuzz target's process
// gets a private home for as long as the object lives, so that no input touches the user's files.
class CPrivateHome
{
public:
    CPrivateHome()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "orvak-fuzz-home-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        m_path = pattern;
        setenv("HOME", m_path.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (m_path + "/.config").c_str(), 1);
    }
    ~CPrivateHome()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    CPrivateHome(const CPrivateHome&) = delete;
    CPrivateHome& operator=(const CPrivateHome&) = delete;

    [[nodiscard]] const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};
} // namespace OrvakFuzz
