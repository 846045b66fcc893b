#include "Platform/Runtime/ReadFileLog.h"

#include "Platform/Runtime/SaveTarget.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <mutex>
#include <unordered_set>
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

// From this many names of one folder on, the folder's list of names is read once rather than each
// name looked for: a skin's pictures name dozens of files each, most of them not there.
constexpr size_t kListedFrom = 64;

// The names the folder holds (opened as a place); false when it cannot be listed.
bool ListNames(int folder, std::unordered_set<std::string>& names)
{
    const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0)
        return false;
    DIR* entries = ::fdopendir(listing);
    if (entries == nullptr)
    {
        ::close(listing);
        return false;
    }
    errno = 0;
    while (const dirent* entry = ::readdir(entries))
        names.emplace(entry->d_name);
    const bool whole = errno == 0;
    ::closedir(entries);
    return whole;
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

bool CReadFileLog::IsAnyLive()
{
    const std::lock_guard<std::mutex> lock(LogsMutex());
    return !LiveLogs().empty();
}

void CReadFileLog::NoteNamedFamilies(const std::vector<SNamedFamily>& families, const char* namer)
{
    if (!IsAnyLive())
        return;
    const std::string by = namer != nullptr ? namer : "";
    std::map<std::string, std::vector<const SNamedFamily*>> byFolder;
    for (const SNamedFamily& family : families)
    {
        if (!family.path.empty())
            byFolder[CSaveTarget::FolderOf(family.path)].push_back(&family);
    }
    // What is kept of a name that holds nothing, or of a family's names: any that holds something
    // goes the whole way, as NoteNamed takes it, through its links.
    struct SFree
    {
        std::tuple<uint64_t, uint64_t, std::string> key;
        const std::string* path;
    };
    std::vector<SFree> freeNames;
    std::vector<std::pair<std::tuple<uint64_t, uint64_t, std::string>, SFamily>> freeFamilies;
    for (const auto& [folderPath, inFolder] : byFolder)
    {
        struct stat folderInfo{};
        const int folder = ::open(folderPath.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (folder < 0 || ::fstat(folder, &folderInfo) != 0)
        {
            if (folder >= 0)
                ::close(folder);
            for (const SNamedFamily* family : inFolder)
            {
                NoteNamed(family->path.c_str(), namer);
                NoteMembersAlone(*family, namer);
            }
            continue;
        }
        const auto device = static_cast<uint64_t>(folderInfo.st_dev);
        const auto inode = static_cast<uint64_t>(folderInfo.st_ino);
        size_t names = 0;
        for (const SNamedFamily* family : inFolder)
            names += 1 + (family->insertions != nullptr ? family->insertions->size() : 0);
        std::unordered_set<std::string> listed;
        const bool isListed = names >= kListedFrom && ListNames(folder, listed);
        const auto holds = [&](const std::string& name) {
            struct stat info{};
            if (isListed)
                return listed.count(name) != 0;
            return ::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT;
        };
        for (const SNamedFamily* family : inFolder)
        {
            const std::string name = CSaveTarget::NameOf(family->path);
            if (holds(name))
                NoteNamed(family->path.c_str(), namer);
            else
                freeNames.push_back({{device, inode, name}, &family->path});
            if (family->insertions == nullptr || family->insertions->empty())
                continue;
            // An insertion outside the last name makes paths of other folders: each is taken alone.
            const size_t nameAt = family->path.size() - name.size();
            if (name == "." || family->at < nameAt || family->at > family->path.size())
            {
                NoteMembersAlone(*family, namer);
                continue;
            }
            const std::string head = name.substr(0, family->at - nameAt);
            const std::string tail = name.substr(family->at - nameAt);
            const std::string spelled = family->path.substr(0, nameAt);
            for (const std::string& insertion : *family->insertions)
            {
                const std::string member = head + insertion + tail;
                if (holds(member))
                    NoteNamed((spelled + member).c_str(), namer);
            }
            freeFamilies.push_back({{device, inode, head}, SFamily{spelled, tail, family->insertions, by}});
        }
        ::close(folder);
    }
    const std::lock_guard<std::mutex> lock(LogsMutex());
    for (CReadFileLog* log : LiveLogs())
    {
        for (const SFree& entry : freeNames)
            log->m_namedNames.emplace(entry.key, SNamed{*entry.path, by});
        std::map<const std::vector<std::string>*, const std::vector<std::string>*> kept;
        for (const auto& [key, named] : freeFamilies)
        {
            // Each log's own copy, with the log's own list (and a name of its own, which a lambda may
            // capture as it may no structured binding).
            SFamily family = named;
            const std::vector<std::string>*& list = kept[family.insertions];
            if (list == nullptr)
                list = &*log->m_insertionLists.insert(*family.insertions).first;
            family.insertions = list;
            // Each parse of a skin names its pictures again.
            std::vector<SFamily>& heads = log->m_namedFamilies[key];
            const auto same = [&family](const SFamily& held) {
                return held.folder == family.folder && held.tail == family.tail &&
                       held.insertions == family.insertions && held.namer == family.namer;
            };
            if (std::none_of(heads.begin(), heads.end(), same))
                heads.push_back(std::move(family));
        }
    }
}

void CReadFileLog::NoteMembersAlone(const SNamedFamily& family, const char* namer)
{
    if (family.insertions == nullptr || family.at > family.path.size())
        return;
    for (const std::string& insertion : *family.insertions)
    {
        const std::string member = family.path.substr(0, family.at) + insertion + family.path.substr(family.at);
        NoteNamed(member.c_str(), namer);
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
    if (found != nullptr)
    {
        path = found->path;
        namer = found->namer;
        return true;
    }
    return FindInFamilies(target, path, namer);
}

bool CReadFileLog::FindInFamilies(const CSaveTarget& target, std::string& path, std::string& namer) const
{
    // Every start of the name may be a family's head; what follows it must be one of its insertions
    // and then its tail.
    const std::string& name = target.GetName();
    for (size_t length = 0; length < name.size(); ++length)
    {
        const auto heads = m_namedFamilies.find(
            std::make_tuple(target.GetFolderDevice(), target.GetFolderInode(), name.substr(0, length)));
        if (heads == m_namedFamilies.end())
            continue;
        for (const SFamily& family : heads->second)
        {
            if (name.size() < length + family.tail.size() ||
                name.compare(name.size() - family.tail.size(), family.tail.size(), family.tail) != 0)
                continue;
            const std::string insertion = name.substr(length, name.size() - length - family.tail.size());
            if (std::find(family.insertions->begin(), family.insertions->end(), insertion) == family.insertions->end())
                continue;
            path = family.folder + name;
            namer = family.namer;
            return true;
        }
    }
    return false;
}
} // namespace Platform::Runtime
