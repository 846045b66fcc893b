#include "Platform/Runtime/SaveTarget.h"

#include "Platform/Runtime/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <utility>

namespace Platform::Runtime
{
namespace
{
// The longest chain of symbolic links a save follows, as the system does.
constexpr int kMostLinks = 40;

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

// A new file in the folder beside `name`, hidden and named apart from anything there, made with
// `mode` (the process's umask applies to it, as to any new file). Its descriptor, or -1 with errno set.
int CreateBeside(int folder, const std::string& name, mode_t mode, std::string& made)
{
    static std::atomic<unsigned> s_count{0};
    // Short enough that the name stays within the folder's limit whatever the target's length.
    const std::string stem = name.substr(0, 160);
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        made = "." + stem + "." + std::to_string(getpid()) + "-" + std::to_string(s_count++) + "-" +
               std::to_string(static_cast<unsigned long>(now.tv_nsec) % 100000) + ".part";
        const int descriptor =
            ::openat(folder, made.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (descriptor >= 0 || errno != EEXIST)
            return descriptor;
    }
    errno = EEXIST;
    return -1;
}

// Writes, flushes and closes the new file; its identity, or the reason of the first step that fails.
bool FillAndClose(int descriptor, const void* bytes, size_t size, struct stat& made, std::string& reason)
{
    bool whole = WriteAll(descriptor, static_cast<const char*>(bytes), size) && fsync(descriptor) == 0 &&
                 fstat(descriptor, &made) == 0;
    if (!whole)
        reason = std::strerror(errno);
    if (::close(descriptor) != 0 && whole)
    {
        reason = std::strerror(errno);
        whole = false;
    }
    return whole;
}

// A rename is kept across a crash only once the folder that holds the names is flushed too; a folder
// that cannot be flushed does not undo a save that is already whole.
void FlushFolder(int folder)
{
    const int opened = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (opened < 0)
        return;
    (void)fsync(opened);
    ::close(opened);
}
} // namespace

CSaveTarget::~CSaveTarget()
{
    Close();
}

std::string CSaveTarget::FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string CSaveTarget::NameOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return name.empty() ? "." : name;
}

CSaveTarget::CSaveTarget(CSaveTarget&& other) noexcept
{
    *this = std::move(other);
}

CSaveTarget& CSaveTarget::operator=(CSaveTarget&& other) noexcept
{
    if (this == &other)
        return *this;
    Close();
    m_folder = std::exchange(other.m_folder, -1);
    m_folderDevice = other.m_folderDevice;
    m_folderInode = other.m_folderInode;
    m_name = std::move(other.m_name);
    m_lacksFolder = other.m_lacksFolder;
    m_file = other.m_file;
    m_beforeReplace = std::move(other.m_beforeReplace);
    return *this;
}

CSaveTarget::SFile CSaveTarget::FileOf(const struct stat& info)
{
    return {true,
            static_cast<uint64_t>(info.st_dev),
            static_cast<uint64_t>(info.st_ino),
            static_cast<uint64_t>(info.st_nlink),
            static_cast<unsigned>(info.st_mode),
            static_cast<unsigned>(info.st_uid),
            static_cast<unsigned>(info.st_gid)};
}

bool CSaveTarget::IsHeldFile(const struct stat& info) const
{
    return static_cast<uint64_t>(info.st_dev) == m_file.device && static_cast<uint64_t>(info.st_ino) == m_file.inode;
}

void CSaveTarget::Close()
{
    if (m_folder >= 0)
        ::close(m_folder);
    m_folder = -1;
}

bool CSaveTarget::Find(const char* path, std::string& reason)
{
    Close();
    m_lacksFolder = false;
    m_file = {};
    if (path == nullptr || *path == '\0')
        return reason = "no file is named", false;
    // The chain of links is followed one link at a time, each looked at in its folder held open: what
    // is found is what that folder holds under the last name, not what a path names a moment later.
    std::string target = path;
    for (int hops = 0;; ++hops)
    {
        if (hops > kMostLinks)
            return Close(), reason = std::strerror(ELOOP), false;
        Close();
        m_folder = ::open(FolderOf(target).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (m_folder < 0)
            return m_lacksFolder = true, reason = std::strerror(errno), false;
        m_name = NameOf(target);
        struct stat info{};
        if (fstatat(m_folder, m_name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        {
            if (errno != ENOENT)
                return Close(), reason = std::strerror(errno), false;
            break;
        }
        if (S_ISLNK(info.st_mode))
        {
            std::string link(PATH_MAX, '\0');
            const ssize_t length = readlinkat(m_folder, m_name.c_str(), link.data(), link.size());
            if (length < 0 || static_cast<size_t>(length) >= link.size())
                return Close(), reason = std::strerror(length < 0 ? errno : ENAMETOOLONG), false;
            link.resize(static_cast<size_t>(length));
            target = link.front() == '/' ? link : FolderOf(target) + "/" + link;
            continue;
        }
        if (!S_ISREG(info.st_mode))
            return Close(), reason = NotRegularFileReason(info.st_mode), false;
        // A file its owner made read-only is not replaced behind their back, as writing into it would
        // not have been allowed either.
        if (faccessat(m_folder, m_name.c_str(), W_OK, AT_EACCESS) != 0)
            return Close(), reason = std::strerror(errno), false;
        m_file = FileOf(info);
        break;
    }
    struct stat folder{};
    if (fstat(m_folder, &folder) != 0)
        return Close(), reason = std::strerror(errno), false;
    m_folderDevice = static_cast<uint64_t>(folder.st_dev);
    m_folderInode = static_cast<uint64_t>(folder.st_ino);
    return true;
}

bool CSaveTarget::IsSameFileAs(const CSaveTarget& other) const
{
    if (!IsFound() || !other.IsFound() || m_file.exists != other.m_file.exists)
        return false;
    if (m_file.exists)
        return m_file.device == other.m_file.device && m_file.inode == other.m_file.inode;
    return m_folderDevice == other.m_folderDevice && m_folderInode == other.m_folderInode && m_name == other.m_name;
}

bool CSaveTarget::HoldsWhatWasFound(std::string& reason) const
{
    struct stat now{};
    const bool holds = fstatat(m_folder, m_name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0;
    if (!holds && errno != ENOENT)
        return reason = std::strerror(errno), false;
    if (holds != m_file.exists || (holds && !IsHeldFile(now)))
        return reason = "what its name holds changed while it was being saved", false;
    return true;
}

bool CSaveTarget::ReadStart(size_t count, std::string& head, std::string& reason) const
{
    if (!IsFound() || !m_file.exists)
        return reason = "no file is there", false;
    const int descriptor =
        ::openat(m_folder, m_name.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0)
        return reason = std::strerror(errno), false;
    struct stat info{};
    bool read = fstat(descriptor, &info) == 0;
    if (!read)
        reason = std::strerror(errno);
    else if (!IsHeldFile(info))
        reason = "another file took its place", read = false;
    if (read)
    {
        head.assign(count, '\0');
        size_t filled = 0;
        while (filled < count)
        {
            const ssize_t got = ::read(descriptor, head.data() + filled, count - filled);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                reason = std::strerror(errno), read = false;
            if (got <= 0)
                break;
            filled += static_cast<size_t>(got);
        }
        head.resize(filled);
    }
    ::close(descriptor);
    return read;
}

bool CSaveTarget::CanMakeFile(std::string& reason) const
{
    if (!IsFound())
        return reason = "no file is named", false;
    std::string part;
    const int descriptor = CreateBeside(m_folder, m_name, S_IRUSR | S_IWUSR, part);
    if (descriptor < 0)
        return reason = std::string("no file can be made in its folder (") + std::strerror(errno) + ")", false;
    ::close(descriptor);
    ::unlinkat(m_folder, part.c_str(), 0);
    return true;
}

bool CSaveTarget::Save(const void* bytes, size_t size, std::string& reason)
{
    if (!IsFound())
        return reason = "no file is named", false;
    if (bytes == nullptr && size > 0)
        return reason = "there is nothing to write", false;
    std::string part;
    // The new file of a replaced one is private until it has the old one's permissions.
    const int descriptor = CreateBeside(m_folder, m_name, m_file.exists ? S_IRUSR | S_IWUSR : 0666, part);
    if (descriptor < 0)
        return reason = std::strerror(errno), false;
    bool whole = true;
    if (m_file.exists)
    {
        // The new file takes the place of the old one with what the old one let others do, and its
        // owner where the process may give it (root saving a user's file); where the owner is not ours
        // to give away, the file becomes the saver's, as a new file would.
        if (m_file.owner != geteuid() || m_file.group != getegid())
            (void)fchown(descriptor, m_file.owner, m_file.group);
        whole = fchmod(descriptor, m_file.mode & 07777) == 0;
        if (!whole)
        {
            reason = std::strerror(errno);
            ::close(descriptor);
        }
    }
    struct stat made{};
    if (whole)
        whole = FillAndClose(descriptor, bytes, size, made, reason);
    if (whole && m_beforeReplace)
        m_beforeReplace();
    // The last look: what was found is what the new file replaces, or nothing is replaced at all.
    if (whole)
        whole = HoldsWhatWasFound(reason);
    if (whole && renameat(m_folder, part.c_str(), m_folder, m_name.c_str()) != 0)
    {
        reason = std::strerror(errno);
        whole = false;
    }
    if (!whole)
    {
        ::unlinkat(m_folder, part.c_str(), 0);
        return false;
    }
    FlushFolder(m_folder);
    m_file = FileOf(made);
    return true;
}
} // namespace Platform::Runtime
