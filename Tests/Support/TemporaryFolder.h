#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace OrvakTest
{
// A new empty folder under the system's temporary folder, removed with everything in it when the
// object goes. Empty path when it could not be made.
class CTemporaryFolder
{
public:
    explicit CTemporaryFolder(const char* stem = "orvak-test")
    {
        std::string pattern = (std::filesystem::temp_directory_path() / (std::string(stem) + "-XXXXXX")).string();
        if (mkdtemp(pattern.data()) != nullptr)
            m_path = pattern;
    }
    ~CTemporaryFolder()
    {
        std::error_code ignored;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ignored);
    }
    CTemporaryFolder(const CTemporaryFolder&) = delete;
    CTemporaryFolder& operator=(const CTemporaryFolder&) = delete;

    [[nodiscard]] const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};
} // namespace OrvakTest
