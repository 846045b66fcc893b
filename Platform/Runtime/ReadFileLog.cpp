#include "Platform/Runtime/ReadFileLog.h"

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
} // namespace Platform::Runtime
