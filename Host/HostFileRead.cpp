#include "Host/HostFileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace Host
{
namespace
{
const char* KindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return "it is a folder";
    if (S_ISFIFO(mode))
        return "it is a pipe (FIFO)";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "it is a device";
    if (S_ISSOCK(mode))
        return "it is a socket";
    return "it is not a regular file";
}

std::string TooLarge(size_t limit)
{
    return "it is larger than the " + std::to_string(limit) + " bytes it can hold";
}

// Closes the descriptor however the read ends.
class CDescriptor
{
public:
    explicit CDescriptor(int descriptor) : m_descriptor(descriptor) {}
    ~CDescriptor()
    {
        if (m_descriptor >= 0)
            close(m_descriptor);
    }
    CDescriptor(const CDescriptor&) = delete;
    CDescriptor& operator=(const CDescriptor&) = delete;
    [[nodiscard]] int Get() const { return m_descriptor; }

private:
    int m_descriptor;
};
} // namespace

bool ReadRegularFile(const std::string& path, size_t limit, std::string& bytes, std::string& reason)
{
    // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come; the kind is known
    // only once it is open, from the descriptor itself, so nothing can be swapped in between.
    const CDescriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.Get() < 0)
    {
        reason = std::strerror(errno);
        return false;
    }
    struct stat info{};
    if (fstat(file.Get(), &info) != 0)
    {
        reason = std::strerror(errno);
        return false;
    }
    if (!S_ISREG(info.st_mode))
    {
        reason = KindOf(info.st_mode);
        return false;
    }
    if (info.st_size < 0 || static_cast<unsigned long long>(info.st_size) > limit)
    {
        reason = TooLarge(limit);
        return false;
    }
    // The file may grow while it is read: one byte past the limit is enough to know.
    std::string read(static_cast<size_t>(info.st_size) + 1, '\0');
    size_t filled = 0;
    while (filled <= limit)
    {
        if (filled == read.size())
            read.resize(std::min(read.size() * 2, limit + 1));
        const ssize_t count = ::read(file.Get(), &read[filled], read.size() - filled);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
        {
            reason = std::strerror(errno);
            return false;
        }
        if (count == 0)
            break;
        filled += static_cast<size_t>(count);
    }
    if (filled > limit)
    {
        reason = TooLarge(limit);
        return false;
    }
    read.resize(filled);
    bytes = std::move(read);
    return true;
}
} // namespace Host
