/*
 * Reads regular files under a size limit, and hands writing over to CSaveTarget. Open settles the
 * kind and size of a file from its descriptor and notes it in the read logs; the reading calls
 * then share that descriptor and the count of bytes taken so far, which stays within the limit.
 * Failures come back as false with a reason in words, and the free functions at the end wrap these
 * steps for callers with only a path.
 */
#include "Platform/Runtime/RegularFile.h"

#include "Platform/Runtime/ReadFileLog.h"
#include "Platform/Runtime/SaveTarget.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace Platform::Runtime
{
const char* NotRegularFileReason(unsigned mode)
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

namespace
{
std::string TooLarge(size_t limit)
{
    return "it is larger than the " + std::to_string(limit) + " bytes it can hold";
}

// read() of the whole request unless the file ends first; the count read, or -1 on an error.
ssize_t ReadSome(int descriptor, char* into, size_t size)
{
    for (;;)
    {
        const ssize_t count = ::read(descriptor, into, size);
        // A signal that interrupts the call before any byte arrives is no error, so the read is
        // tried again.
        if (count >= 0 || errno != EINTR)
            return count;
    }
}

} // namespace

CRegularFileReader::~CRegularFileReader()
{
    Close();
}

// The descriptor becomes -1, so a second call does nothing; Open relies on this to reuse a reader,
// and the destructor to follow a TakeStream.
void CRegularFileReader::Close()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
    m_descriptor = -1;
}

// The old file is closed and the counts reset before anything can fail, so a failed Open leaves
// the reader closed, not on its former file.
bool CRegularFileReader::Open(const char* path, size_t limit, std::string& reason)
{
    Close();
    m_size = 0;
    m_read = 0;
    m_limit = limit;
    m_device = 0;
    m_inode = 0;
    if (path == nullptr)
        return reason = "no file is named", false;
    // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come; the kind is known
    // only once it is open, from the descriptor itself.
    const int descriptor = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0)
        return reason = std::strerror(errno), false;
    struct stat info{};
    if (fstat(descriptor, &info) != 0)
        reason = std::strerror(errno);
    else if (!S_ISREG(info.st_mode))
        reason = NotRegularFileReason(info.st_mode);
    else if (info.st_size < 0 || static_cast<unsigned long long>(info.st_size) > limit)
        reason = TooLarge(limit);
    else
    {
        // A regular file then reads as any other, whoever it is handed to.
        const int flags = fcntl(descriptor, F_GETFL);
        if (flags >= 0)
            (void)fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK);
        // From here the reader owns the descriptor; the refusals above fall through to the close
        // below instead.
        m_descriptor = descriptor;
        m_size = static_cast<size_t>(info.st_size);
        m_device = static_cast<uint64_t>(info.st_dev);
        m_inode = static_cast<uint64_t>(info.st_ino);
        CReadFileLog::Note(m_device, m_inode, path);
        return true;
    }
    ::close(descriptor);
    return false;
}

// Fills the whole request or fails; m_read moves on only once all of it is in.
bool CRegularFileReader::Read(void* bytes, size_t size, std::string& reason)
{
    if (m_descriptor < 0)
        return reason = "it is not open", false;
    // Written as a subtraction because m_read + size could overflow, while m_read never exceeds
    // m_limit. With a limit of 100 and 60 read, a request for 41 is refused before any byte is
    // read.
    if (size > m_limit - m_read)
        return reason = TooLarge(m_limit), false;
    auto* out = static_cast<char*>(bytes);
    size_t filled = 0;
    while (filled < size)
    {
        const ssize_t count = ReadSome(m_descriptor, out + filled, size - filled);
        if (count < 0)
            return reason = std::strerror(errno), false;
        if (count == 0)
            return reason = "it ends early", false;
        filled += static_cast<size_t>(count);
    }
    m_read += size;
    return true;
}

// Gathers into a string of its own, so the caller's bytes stay as they were on failure.
bool CRegularFileReader::ReadRest(std::string& bytes, std::string& reason)
{
    if (m_descriptor < 0)
        return reason = "it is not open", false;
    // The file may grow while it is read: one byte past what the limit leaves is enough to know.
    const size_t room = m_limit - m_read;
    // Adding one to SIZE_MAX would wrap to zero and leave no buffer at all.
    const size_t bound = room == SIZE_MAX ? room : room + 1;
    const size_t expected = m_size > m_read ? m_size - m_read : 0;
    // The spare byte lets the end be seen without growing: 10 bytes expected under a limit of 100
    // give a buffer of 11, the first read may fill 10, and the next answers 0. Under a limit of 10
    // the bound is also 11, so a file that has grown fills it and is refused below.
    std::string read(std::min(expected + 1, bound), '\0');
    size_t filled = 0;
    for (;;)
    {
        if (filled == read.size())
        {
            if (read.size() == bound)
                break;
            // Doubles the buffer, by at least 65536 bytes, and stops at the bound: 11 bytes become
            // 65547 if the bound allows. Comparing with the space left keeps the sum from
            // overflowing.
            const size_t grow = std::max(read.size(), size_t{65536});
            read.resize(bound - read.size() > grow ? read.size() + grow : bound);
        }
        const ssize_t count = ReadSome(m_descriptor, &read[filled], read.size() - filled);
        if (count < 0)
            return reason = std::strerror(errno), false;
        if (count == 0)
            break;
        filled += static_cast<size_t>(count);
    }
    if (filled > room)
        return reason = TooLarge(m_limit), false;
    read.resize(filled);
    m_read += filled;
    bytes = std::move(read);
    return true;
}

// Tests for the end by reading one byte, which is consumed if there is one and not counted in
// m_read.
bool CRegularFileReader::AtEnd(std::string& reason)
{
    if (m_descriptor < 0)
        return reason = "it is not open", false;
    char byte = 0;
    const ssize_t count = ReadSome(m_descriptor, &byte, 1);
    if (count < 0)
        return reason = std::strerror(errno), false;
    if (count > 0)
        return reason = "it holds more than its parts", false;
    return true;
}

// The stream starts at the current position and belongs to the caller, who closes it with fclose.
// If fdopen fails, the reader keeps the descriptor and closes it later.
std::FILE* CRegularFileReader::TakeStream()
{
    if (m_descriptor < 0)
        return nullptr;
    std::FILE* stream = fdopen(m_descriptor, "rb");
    if (stream != nullptr)
        m_descriptor = -1;
    return stream;
}

// Matches the text itself, so only a reason that is exactly what strerror gives now is reworded;
// others pass unchanged.
std::string FileReasonInWords(const std::string& reason)
{
    if (reason == std::strerror(ENOENT))
        return "there is no such file";
    if (reason == std::strerror(EACCES))
        return "the file may not be read (permission denied)";
    return reason;
}

bool ReadRegularFile(const char* path, size_t limit, std::string& bytes, std::string& reason)
{
    CRegularFileReader file;
    return file.Open(path, limit, reason) && file.ReadRest(bytes, reason);
}

namespace
{
// The path with every link, ".", ".." and "//" resolved; false (errno set) when that cannot be done.
bool RealPath(const char* path, std::string& resolved)
{
    // Given a null buffer, realpath allocates the result with malloc, hence the free after
    // copying.
    char* full = ::realpath(path, nullptr);
    if (full == nullptr)
        return false;
    resolved = full;
    std::free(full);
    return true;
}
} // namespace

// Opening first proves that the path leads to a readable regular file, which realpath alone does
// not check; it also notes the file as read.
bool ResolveRegularFilePath(const char* path, std::string& resolved, std::string& reason)
{
    CRegularFileReader file;
    if (!file.Open(path, kAnyRegularFileSize, reason))
        return false;
    if (!RealPath(path, resolved))
        return reason = std::strerror(errno), false;
    return true;
}

bool WriteRegularFile(const char* path, const void* bytes, size_t size, std::string& reason)
{
    if (path == nullptr || *path == '\0')
        return reason = "no file is named", false;
    // A null buffer is accepted when the size is zero.
    if (bytes == nullptr && size > 0)
        return reason = "there is nothing to write", false;
    CSaveTarget target;
    return target.Find(path, reason) && target.Save(bytes, size, reason);
}

bool CanWriteRegularFile(const char* path, std::string& reason)
{
    CSaveTarget target;
    if (target.Find(path, reason))
        return target.CanMakeFile(reason);
    // Only a missing folder gets the longer wording; other reasons from Find go out as they are.
    if (target.LacksFolder())
        reason = "no file can be made in its folder (" + reason + ")";
    return false;
}
} // namespace Platform::Runtime
