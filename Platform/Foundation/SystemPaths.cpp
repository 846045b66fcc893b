#include "Platform/Foundation/SystemPaths.h"

// dladdr1 and link_map are GNU extensions; g++ always compiles with _GNU_SOURCE.
#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace Platform::Foundation
{
namespace
{
bool GetWorkingFolder(std::string& folder)
{
    std::vector<char> buffer(256);
    while (getcwd(buffer.data(), buffer.size()) == nullptr)
    {
        if (errno != ERANGE || buffer.size() > (1u << 20))
            return false;
        buffer.resize(buffer.size() * 2);
    }
    folder = buffer.data();
    return true;
}
} // namespace

bool GetExecutablePath(std::string& path)
{
    // readlink does not say when it truncated, so the buffer grows until the link fits with room
    // to spare.
    std::vector<char> buffer(256);
    for (;;)
    {
        const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0)
            return false;
        if (static_cast<size_t>(length) < buffer.size())
        {
            path.assign(buffer.data(), static_cast<size_t>(length));
            return true;
        }
        if (buffer.size() > (1u << 20))
            return false;
        buffer.resize(buffer.size() * 2);
    }
}

bool FindLoadedImage(const void* address, void*& base, std::string& path)
{
    if (!address)
        return false;
    Dl_info info{};
    link_map* image = nullptr;
    if (dladdr1(address, &info, reinterpret_cast<void**>(&image), RTLD_DL_LINKMAP) == 0 || !image)
        return false;

    std::string found;
    // The loader names the main program by argv[0], which may be relative or a bare command name.
    if (image->l_name == nullptr || image->l_name[0] == '\0')
    {
        if (!GetExecutablePath(found))
            found.clear();
    }
    else
    {
        found = image->l_name;
        std::string workingFolder;
        if (found[0] != '/' && GetWorkingFolder(workingFolder))
            found = workingFolder + "/" + found;
    }
    base = info.dli_fbase;
    path = found;
    return true;
}

bool GetUserConfigFolder(std::string& folder)
{
    // A relative XDG_CONFIG_HOME is invalid and must be ignored.
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    if (configHome && configHome[0] == '/')
    {
        folder = configHome;
        return true;
    }
    const char* home = std::getenv("HOME");
    if (!home || home[0] == '\0')
        return false;
    folder = home;
    if (folder.back() != '/')
        folder += '/';
    folder += ".config";
    return true;
}
} // namespace Platform::Foundation
