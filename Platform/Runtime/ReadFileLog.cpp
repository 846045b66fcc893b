#include "Platform/Runtime/ReadFileLog.h"

#include "Platform/Runtime/SaveTarget.h"

#include <sys/stat.h>

#include <algorithm>
#include <mutex>
#include <vector>

namespace Platform::Runtime
{
namespace
{
// Files are opened on any thread: the live logs and their entries are guarded by one lock.
std::mutex& LogsMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::vector<CReadFileLog*>& LiveLogs()
{
    static std::vector<CReadFileLog*> logs;
    return logs;
}
} // namespace

CReadFileLog::CReadFileLog()
{
    const std::lock_guard<std::mutex> lock(LogsMutex());
    LiveLogs().push_back(this);
}

CReadFileLog::~CReadFileLog()
{
    const std::lock_guard<std::mutex> lock(LogsMutex());
    std::vector<CReadFileLog*>& logs = LiveLogs();
    logs.erase(std::remove(logs.begin(), logs.end(), this), logs.end());
}

bool CReadFileLog::Find(uint64_t device, uint64_t inode, std::string& path) const
{
    const std::lock_guard<std::mutex> lock(LogsMutex());
    const auto found = m_files.find({device, inode});
    if (found == m_files.end())
        return false;
    path = found->second;
    return true;
}

void CReadFileLog::Note(uint64_t device, uint64_t inode, const char* path)
{
    const std::lock_guard<std::mutex> lock(LogsMutex());
    for (CReadFileLog* log : LiveLogs())
        log->m_files.emplace(std::make_pair(device, inode), path != nullptr ? path : "");
}

void CReadFileLog::Note(const char* path)
{
    struct stat info{};
    if (path != nullptr && ::stat(path, &info) == 0 && S_ISREG(info.st_mode))
        Note(static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino), path);
}

void CReadFileLog::NoteNamed(const char* path, const char* namer)
{
    if (path == nullptr || *path == '\0')
        return;
    {
        // A process that keeps no log (a plug-in in another host) looks for nothing.
        const std::lock_guard<std::mutex> lock(LogsMutex());
        if (LiveLogs().empty())
            return;
    }
    CSaveTarget target;
    std::string reason;
    bool file = false;
    bool name = false;
    uint64_t device = 0;
    uint64_t inode = 0;
    if (target.Find(path, reason))
    {
        file = target.Exists();
        device = target.GetDevice();
        inode = target.GetInode();
        name = true;
    }
    else
    {
        // No save may go there (a file made read-only, say), but the file is still the one named.
        struct stat info{};
        file = ::stat(path, &info) == 0 && S_ISREG(info.st_mode);
        device = static_cast<uint64_t>(info.st_dev);
        inode = static_cast<uint64_t>(info.st_ino);
    }
    if (!file && !name)
        return;
    const SNamed named{path, namer != nullptr ? namer : ""};
    const std::lock_guard<std::mutex> lock(LogsMutex());
    for (CReadFileLog* log : LiveLogs())
    {
        if (file)
            log->m_namedFiles.emplace(std::make_pair(device, inode), named);
        if (name)
            log->m_namedNames.emplace(
                std::make_tuple(target.GetFolderDevice(), target.GetFolderInode(), target.GetName()), named);
    }
}

bool CReadFileLog::FindNamed(const CSaveTarget& target, std::string& path, std::string& namer) const
{
    if (!target.IsFound())
        return false;
    const std::lock_guard<std::mutex> lock(LogsMutex());
    const SNamed* found = nullptr;
    if (target.Exists())
    {
        const auto file = m_namedFiles.find({target.GetDevice(), target.GetInode()});
        if (file != m_namedFiles.end())
            found = &file->second;
    }
    if (found == nullptr)
    {
        const auto name =
            m_namedNames.find(std::make_tuple(target.GetFolderDevice(), target.GetFolderInode(), target.GetName()));
        if (name != m_namedNames.end())
            found = &name->second;
    }
    if (found == nullptr)
        return false;
    path = found->path;
    namer = found->namer;
    return true;
}
} // namespace Platform::Runtime
