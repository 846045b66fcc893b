/*
 * Reads files only when they are regular and within a byte limit, and puts each refusal into
 * words. Both roads start at OpenRegularFile, which opens first and then judges the open
 * descriptor. ReadRegularFile takes a whole file in one call; CRegularFileReader keeps the
 * descriptor so that a caller can Open, Read the parts in sequence and finish with AtEnd. Reads
 * interrupted by a signal are tried again.
 */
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
    // A copy would close the same descriptor a second time, perhaps after the number had been
    // given to another file.
    CDescriptor(const CDescriptor&) = delete;
    CDescriptor& operator=(const CDescriptor&) = delete;
    [[nodiscard]] int Get() const { return m_descriptor; }

private:
    int m_descriptor;
};

// The descriptor of the file when it is a regular file of at most `limit` bytes, with its size; -1
// with the reason otherwise.
int OpenRegularFile(const std::string& path, size_t limit, size_t& size, std::string& reason)
{
    // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come; the kind is known
    // only once it is open, from the descriptor itself, so nothing can be swapped in between.
    const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0)
    {
        reason = std::strerror(errno);
        return -1;
    }
    // `size` is written only on success, and the caller then owns the descriptor; every refusal
    // below closes it here.
    struct stat info{};
    if (fstat(descriptor, &info) != 0)
        reason = std::strerror(errno);
    else if (!S_ISREG(info.st_mode))
        reason = KindOf(info.st_mode);
    else if (info.st_size < 0 || static_cast<unsigned long long>(info.st_size) > limit)
        reason = TooLarge(limit);
    else
    {
        size = static_cast<size_t>(info.st_size);
        return descriptor;
    }
    close(descriptor);
    return -1;
}
} // namespace

bool ReadRegularFile(const std::string& path, size_t limit, std::string& bytes, std::string& reason)
{
    // `size` must be filled by OpenRegularFile before the buffer is sized from it. It is only a
    // first guess, as reading goes on to the real end of the file.
    size_t size = 0;
    const CDescriptor file(OpenRegularFile(path, limit, size, reason));
    if (file.Get() < 0)
        return false;
    // The file may grow while it is read: one byte past the limit is enough to know.
    std::string read(size + 1, '\0');
    size_t filled = 0;
    while (filled <= limit)
    {
        // With a size of 600 and a limit of 1000 the buffer starts at 601 bytes and, should the
        // file have grown, becomes 1001, not 1202.
        if (filled == read.size())
            read.resize(std::min(read.size() * 2, limit + 1));
        // The leading :: is needed because the local string `read` hides the function.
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
    // Cuts off the unused tail. `bytes` is replaced only here, so a failed read leaves the
    // caller's data as it was.
    read.resize(filled);
    bytes = std::move(read);
    return true;
}

CRegularFileReader::~CRegularFileReader()
{
    if (m_descriptor >= 0)
        close(m_descriptor);
}

bool CRegularFileReader::Open(const std::string& path, size_t limit, std::string& reason)
{
    // A reader can be opened again: the earlier file is closed and the counts start afresh. After
    // a failed Open the descriptor is -1 and the size 0.
    if (m_descriptor >= 0)
        close(m_descriptor);
    m_size = 0;
    m_read = 0;
    m_limit = limit;
    m_descriptor = OpenRegularFile(path, limit, m_size, reason);
    return m_descriptor >= 0;
}

bool CRegularFileReader::Read(void* bytes, size_t size, std::string& reason)
{
    if (m_descriptor < 0)
        return reason = "it is not open", false;
    // m_read never exceeds m_limit, so the subtraction cannot wrap. With a limit of 100 and 60
    // bytes read, asking for 50 is refused before anything is read.
    if (size > m_limit - m_read)
        return reason = TooLarge(m_limit), false;
    auto* out = static_cast<char*>(bytes);
    size_t filled = 0;
    while (filled < size)
    {
        const ssize_t count = ::read(m_descriptor, out + filled, size - filled);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return reason = std::strerror(errno), false;
        if (count == 0)
            return reason = "it ends early", false;
        filled += static_cast<size_t>(count);
    }
    m_read += size;
    return true;
}

// Meant for after the last part: it proves the end by trying to read one more byte. If there is
// one, it has been consumed.
bool CRegularFileReader::AtEnd(std::string& reason)
{
    if (m_descriptor < 0)
        return reason = "it is not open", false;
    for (;;)
    {
        char byte = 0;
        const ssize_t count = ::read(m_descriptor, &byte, 1);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return reason = std::strerror(errno), false;
        if (count > 0)
            return reason = "it holds more than its parts", false;
        return true;
    }
}
} // namespace Host
