#include "Platform/Runtime/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <utility>

namespace Platform::Runtime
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

// read() of the whole request unless the file ends first; the count read, or -1 on an error.
ssize_t ReadSome(int descriptor, char* into, size_t size)
{
    for (;;)
    {
        const ssize_t count = ::read(descriptor, into, size);
        if (count >= 0 || errno != EINTR)
            return count;
    }
}

// write() of the whole request; false on an error (a full disk, a file size limit).
bool WriteAll(int descriptor, const char* from, size_t size)
{
    while (size > 0)
    {
        const ssize_t count = ::write(descriptor, from, size);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        from += count;
        size -= static_cast<size_t>(count);
    }
    return true;
}

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a save replaces: the path itself, or where its chain of symbolic links ends, so that the
// link stays and the file it names gets the new content. A link that leads nowhere names the file to
// make.
bool FollowLinks(std::string& path, std::string& reason)
{
    for (int hops = 0; hops < 40; ++hops)
    {
        struct stat info{};
        if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return true;
        std::string target(PATH_MAX, '\0');
        const ssize_t length = readlink(path.c_str(), target.data(), target.size());
        if (length < 0 || static_cast<size_t>(length) >= target.size())
            return reason = length < 0 ? std::strerror(errno) : std::strerror(ENAMETOOLONG), false;
        target.resize(static_cast<size_t>(length));
        path = target.front() == '/' ? target : FolderOf(path) + "/" + target;
    }
    return reason = std::strerror(ELOOP), false;
}

// A new file beside `target`, hidden and named apart from anything there, made with `mode` (the
// process's umask applies to it, as to any new file). Its descriptor, or -1 with errno set.
int CreateBeside(const std::string& target, mode_t mode, std::string& made)
{
    static std::atomic<unsigned> s_count{0};
    const size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    // Short enough that the name stays within the folder's limit whatever the target's length.
    const std::string stem = target.substr(slash == std::string::npos ? 0 : slash + 1, 160);
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        made = folder + "." + stem + "." + std::to_string(getpid()) + "-" + std::to_string(s_count++) + "-" +
               std::to_string(static_cast<unsigned long>(now.tv_nsec) % 100000) + ".part";
        const int descriptor = ::open(made.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (descriptor >= 0 || errno != EEXIST)
            return descriptor;
    }
    errno = EEXIST;
    return -1;
}

// What a save to `path` replaces (`target`, where its links lead) and what is there now (`exists`,
// `old`); false with the reason when it is nothing a save may replace.
bool FindSaveTarget(const char* path, std::string& target, struct stat& old, bool& exists, std::string& reason)
{
    if (path == nullptr || *path == '\0')
        return reason = "no file is named", false;
    target = path;
    if (!FollowLinks(target, reason))
        return false;
    exists = ::stat(target.c_str(), &old) == 0;
    if (!exists && errno != ENOENT)
        return reason = std::strerror(errno), false;
    if (exists && !S_ISREG(old.st_mode))
        return reason = KindOf(old.st_mode), false;
    // A file its owner made read-only is not replaced behind their back, as writing into it would
    // not have been allowed either.
    if (exists && faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
        return reason = std::strerror(errno), false;
    return true;
}

// The new file takes the place of the old one with what the old one let others do, and its owner where
// the process may give it (root saving a user's file).
bool TakeOverPermissions(int descriptor, const struct stat& old)
{
    if ((old.st_uid != geteuid() || old.st_gid != getegid()) && fchown(descriptor, old.st_uid, old.st_gid) != 0)
    {
        // Not ours to give away: the file becomes the saver's, as a new file would.
    }
    return fchmod(descriptor, old.st_mode & 07777) == 0;
}

// A rename is kept across a crash only once the folder that holds the names is flushed too; a folder
// that cannot be flushed does not undo a save that is already whole.
void FlushFolder(const std::string& target)
{
    const int folder = ::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return;
    (void)fsync(folder);
    ::close(folder);
}

// Writes, flushes and closes the new file; the reason of the first step that fails.
bool FillAndClose(int descriptor, const void* bytes, size_t size, std::string& reason)
{
    bool whole = WriteAll(descriptor, static_cast<const char*>(bytes), size) && fsync(descriptor) == 0;
    if (!whole)
        reason = std::strerror(errno);
    if (::close(descriptor) != 0 && whole)
    {
        reason = std::strerror(errno);
        whole = false;
    }
    return whole;
}
} // namespace

CRegularFileReader::~CRegularFileReader()
{
    Close();
}

void CRegularFileReader::Close()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
    m_descriptor = -1;
}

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
        reason = KindOf(info.st_mode);
    else if (info.st_size < 0 || static_cast<unsigned long long>(info.st_size) > limit)
        reason = TooLarge(limit);
    else
    {
        // A regular file then reads as any other, whoever it is handed to.
        const int flags = fcntl(descriptor, F_GETFL);
        if (flags >= 0)
            (void)fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK);
        m_descriptor = descriptor;
        m_size = static_cast<size_t>(info.st_size);
        m_device = static_cast<uint64_t>(info.st_dev);
        m_inode = static_cast<uint64_t>(info.st_ino);
        return true;
    }
    ::close(descriptor);
    return false;
}

bool CRegularFileReader::Read(void* bytes, size_t size, std::string& reason)
{
    if (m_descriptor < 0)
        return reason = "it is not open", false;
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

bool CRegularFileReader::ReadRest(std::string& bytes, std::string& reason)
{
    if (m_descriptor < 0)
        return reason = "it is not open", false;
    // The file may grow while it is read: one byte past what the limit leaves is enough to know.
    const size_t room = m_limit - m_read;
    const size_t bound = room == SIZE_MAX ? room : room + 1;
    const size_t expected = m_size > m_read ? m_size - m_read : 0;
    std::string read(std::min(expected + 1, bound), '\0');
    size_t filled = 0;
    for (;;)
    {
        if (filled == read.size())
        {
            if (read.size() == bound)
                break;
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

std::FILE* CRegularFileReader::TakeStream()
{
    if (m_descriptor < 0)
        return nullptr;
    std::FILE* stream = fdopen(m_descriptor, "rb");
    if (stream != nullptr)
        m_descriptor = -1;
    return stream;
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
    char* full = ::realpath(path, nullptr);
    if (full == nullptr)
        return false;
    resolved = full;
    std::free(full);
    return true;
}
} // namespace

bool ResolveRegularFilePath(const char* path, std::string& resolved, std::string& reason)
{
    CRegularFileReader file;
    if (!file.Open(path, kAnyRegularFileSize, reason))
        return false;
    if (!RealPath(path, resolved))
        return reason = std::strerror(errno), false;
    return true;
}
} // namespace Platform::Runtime

namespace Platform::Runtime
{
bool WriteRegularFile(const char* path, const void* bytes, size_t size, std::string& reason)
{
    if (path == nullptr || *path == '\0')
        return reason = "no file is named", false;
    if (bytes == nullptr && size > 0)
        return reason = "there is nothing to write", false;
    std::string target;
    struct stat old{};
    bool exists = false;
    if (!FindSaveTarget(path, target, old, exists, reason))
        return false;

    std::string part;
    // The new file of a replaced one is private until it has the old one's permissions.
    const int descriptor = CreateBeside(target, exists ? S_IRUSR | S_IWUSR : 0666, part);
    if (descriptor < 0)
        return reason = std::strerror(errno), false;
    bool whole = !exists || TakeOverPermissions(descriptor, old);
    if (!whole)
    {
        reason = std::strerror(errno);
        ::close(descriptor);
    }
    else
        whole = FillAndClose(descriptor, bytes, size, reason);
    if (whole && std::rename(part.c_str(), target.c_str()) != 0)
    {
        reason = std::strerror(errno);
        whole = false;
    }
    if (!whole)
    {
        ::unlink(part.c_str());
        return false;
    }
    FlushFolder(target);
    return true;
}

std::string ResolveSaveTarget(const char* path)
{
    std::string target = path != nullptr ? path : "";
    std::string reason;
    if (target.empty() || !FollowLinks(target, reason))
        return {};
    std::string folder;
    if (!RealPath(FolderOf(target).c_str(), folder))
        return {};
    const size_t slash = target.rfind('/');
    return folder + "/" + target.substr(slash == std::string::npos ? 0 : slash + 1);
}

bool CanWriteRegularFile(const char* path, std::string& reason)
{
    std::string target;
    struct stat old{};
    bool exists = false;
    if (!FindSaveTarget(path, target, old, exists, reason))
        return false;
    // Whether the folder lets a file be made is the system's to say: a folder of a file system that
    // makes none (/proc) passes every look at its modes.
    std::string part;
    const int descriptor = CreateBeside(target, S_IRUSR | S_IWUSR, part);
    if (descriptor < 0)
        return reason = std::string("no file can be made in its folder (") + std::strerror(errno) + ")", false;
    ::close(descriptor);
    ::unlink(part.c_str());
    return true;
}
} // namespace Platform::Runtime
