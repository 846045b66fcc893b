#include "Platform/Runtime/ReadFileLog.h"

#include "Platform/Runtime/SaveTarget.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <mutex>
#include <string_view>
#include <tuple>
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

// Whether a save to `target` would replace the file that a name noted as named leads to, or put one
// under the name it leads to, as NoteNamed finds them: the end of the name's links.
bool LeadsTo(const std::string& path, const CSaveTarget& target)
{
    CSaveTarget led;
    std::string reason;
    if (led.Find(path.c_str(), reason))
        return (led.Exists() && target.Exists() && led.GetDevice() == target.GetDevice() &&
                led.GetInode() == target.GetInode()) ||
               (led.GetFolderDevice() == target.GetFolderDevice() && led.GetFolderInode() == target.GetFolderInode() &&
                led.GetName() == target.GetName());
    // No save may go there (a file made read-only, say), but the file is still the one named.
    struct stat info{};
    return target.Exists() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           static_cast<uint64_t>(info.st_dev) == target.GetDevice() &&
           static_cast<uint64_t>(info.st_ino) == target.GetInode();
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

bool CReadFileLog::SFamily::operator<(const SFamily& other) const
{
    return std::tie(folder, head, tail, insertions, namer) <
           std::tie(other.folder, other.head, other.tail, other.insertions, other.namer);
}

bool CReadFileLog::SFamily::HasName(const std::string& name) const
{
    if (name.size() < head.size() + tail.size() || name.compare(0, head.size(), head) != 0 ||
        name.compare(name.size() - tail.size(), tail.size(), tail) != 0)
        return false;
    const size_t length = name.size() - head.size() - tail.size();
    if (length == 0)
        return true;
    if (insertions == nullptr)
        return false;
    const std::string_view inserted = std::string_view(name).substr(head.size(), length);
    return std::find(insertions->begin(), insertions->end(), inserted) != insertions->end();
}

void CReadFileLog::NoteNamedFamilies(const std::vector<SNamedFamily>& families, const char* namer)
{
    if (!IsAnyLive())
        return;
    const std::string by = namer != nullptr ? namer : "";
    std::vector<SFamily> kept;
    kept.reserve(families.size());
    for (const SNamedFamily& family : families)
    {
        if (family.path.empty())
            continue;
        const size_t slash = family.path.rfind('/');
        const size_t nameAt = slash == std::string::npos ? 0 : slash + 1;
        const bool inserted = family.insertions != nullptr && !family.insertions->empty();
        // A path that ends in a slash names a folder, which no save replaces; an insertion outside the
        // last name makes paths of other folders: each is taken alone.
        if (inserted && (nameAt == family.path.size() || family.at < nameAt || family.at > family.path.size()))
            NoteMembersAlone(family, namer);
        if (nameAt == family.path.size())
            continue;
        SFamily held;
        held.folder = family.path.substr(0, nameAt);
        held.namer = by;
        if (inserted && family.at >= nameAt && family.at <= family.path.size())
        {
            held.head = family.path.substr(nameAt, family.at - nameAt);
            held.tail = family.path.substr(family.at);
            held.insertions = family.insertions;
        }
        else
            held.head = family.path.substr(nameAt);
        kept.push_back(std::move(held));
    }
    const std::lock_guard<std::mutex> lock(LogsMutex());
    for (CReadFileLog* log : LiveLogs())
    {
        // Each log keeps its own copy of each list, found once a call.
        std::map<const std::vector<std::string>*, const std::vector<std::string>*> lists;
        for (const SFamily& family : kept)
        {
            SFamily held = family;
            if (held.insertions != nullptr)
            {
                const std::vector<std::string>*& list = lists[held.insertions];
                if (list == nullptr)
                    list = &*log->m_insertionLists.insert(*held.insertions).first;
                held.insertions = list;
            }
            // Each parse of a skin names its pictures again.
            log->m_namedFamilies.insert(std::move(held));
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
    for (auto first = m_namedFamilies.begin(); first != m_namedFamilies.end();)
    {
        auto end = std::next(first);
        while (end != m_namedFamilies.end() && end->folder == first->folder)
            ++end;
        if (FindInFolder(first, end, target, path, namer))
            return true;
        first = end;
    }
    return false;
}

bool CReadFileLog::FindInFolder(FamilyIterator first, FamilyIterator end, const CSaveTarget& target,
                                std::string& path, std::string& namer)
{
    const auto familyOf = [first, end](const std::string& name) -> const SFamily* {
        for (auto family = first; family != end; ++family)
        {
            if (family->HasName(name))
                return &*family;
        }
        return nullptr;
    };
    const auto found = [&path, &namer](const SFamily& family, const std::string& name) {
        path = family.folder + name;
        namer = family.namer;
        return true;
    };
    // The folder as its path finds it now: one that is no more holds nothing a save could replace.
    const std::string& spelled = first->folder;
    const int listing = ::open(spelled.empty() ? "." : spelled.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0)
        return false;
    struct stat folder{};
    if (::fstat(listing, &folder) != 0)
    {
        ::close(listing);
        return false;
    }
    // The save's own name, when it goes into this folder.
    if (static_cast<uint64_t>(folder.st_dev) == target.GetFolderDevice() &&
        static_cast<uint64_t>(folder.st_ino) == target.GetFolderInode())
    {
        if (const SFamily* family = familyOf(target.GetName()))
        {
            ::close(listing);
            return found(*family, target.GetName());
        }
    }
    // A name of a family that holds something may lead elsewhere: through its links, or as another
    // name of the file the save replaces (a hard link), which only a file of more names has. The
    // folder's list says which of its names are links (most file systems), so the other names are not
    // looked at.
    const bool otherNames = target.Exists() && target.GetLinkCount() > 1;
    DIR* entries = ::fdopendir(listing);
    if (entries == nullptr)
    {
        ::close(listing);
        return false;
    }
    bool led = false;
    while (const dirent* entry = ::readdir(entries))
    {
        const bool mayLink = entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN;
        if (!mayLink && !(otherNames && entry->d_type == DT_REG))
            continue;
        const std::string name = entry->d_name;
        const SFamily* family = familyOf(name);
        struct stat info{};
        if (family == nullptr || ::fstatat(::dirfd(entries), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (S_ISLNK(info.st_mode))
            led = LeadsTo(family->folder + name, target);
        else
            led = otherNames && S_ISREG(info.st_mode) && static_cast<uint64_t>(info.st_dev) == target.GetDevice() &&
                  static_cast<uint64_t>(info.st_ino) == target.GetInode();
        if (led)
        {
            found(*family, name);
            break;
        }
    }
    ::closedir(entries);
    return led;
}
} // namespace Platform::Runtime
