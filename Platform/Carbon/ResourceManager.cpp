/*
 * Reads whole resource files into memory and hands their contents out as handles. An opened file
 * gets a number and an entry in g_files; a lookup scans the current file's entry in order, and
 * LoadLocked copies the match into a handle on first use. g_loaded leads from such a handle back
 * to its file and index, which is how it is later described, detached or released. Functions
 * ending in Locked expect the caller to hold g_mutex, which cannot be locked twice by one thread.
 */
#include "Platform/Carbon/ResourceManager.h"

#include "Platform/Carbon/MemoryManager.h"
#include "Platform/Runtime/RegularFile.h"

#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <string>

namespace
{
constexpr char kMagic[8] = {'O', 'R', 'V', 'K', 'R', 'S', 'R', 'C'};

struct SLoaded
{
    int16_t file = 0;
    size_t index = 0; // in the file's resources
};

struct SOpenFile
{
    std::vector<Platform::Carbon::SResource> resources;
    // Runs parallel to resources. An entry is set exactly while g_loaded holds that handle, so the
    // two must change together.
    std::vector<Handle> handles; // per resource; null while not loaded
    // Set for files counted in g_openMaps, so that closing another kind of file leaves the count
    // alone.
    bool bundleMap = false;
};

// One chain for the process; the host library calls it on the main thread only, the lock keeps the
// tables whole should a test read them from another.
std::mutex g_mutex;
std::map<int16_t, SOpenFile> g_files;
std::map<Handle, SLoaded> g_loaded;
int16_t g_currentFile = 0;
// Goes up with each open and starts at 1, because 0 stands for the system's file.
int16_t g_nextFile = 1;
int g_failMapOpens = 0;
int g_openMaps = 0;
int g_reads = 0;
// Kept per thread, so ResError needs no lock and tells a thread only about its own calls.
thread_local OSErr t_error = noErr;

// Reads little-endian fields from a byte block, failing once a field would run past the end.
class CReader
{
public:
    // Keeps a reference, so the bytes must outlive the reader.
    explicit CReader(const std::string& bytes)
        : m_bytes(bytes)
    {
    }
    bool Read(void* out, size_t count)
    {
        // The position never passes the size, so this subtraction cannot wrap, whereas adding
        // count to the position could. With 10 bytes and position 8, a read of 3 is refused and
        // the position stays at 8.
        if (count > m_bytes.size() - m_position)
            return false;
        // Returns before memcpy, as the target for an empty resource may be a null pointer.
        if (count == 0)
            return true;
        std::memcpy(out, m_bytes.data() + m_position, count);
        m_position += count;
        return true;
    }
    [[nodiscard]] size_t Remaining() const { return m_bytes.size() - m_position; }

private:
    const std::string& m_bytes;
    size_t m_position = 0;
};

// Copies the value's bytes in memory order, just as CReader does, so both depend on a
// little-endian machine to match the file format.
template <typename T>
void Append(std::vector<uint8_t>& out, T value)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(&value);
    out.insert(out.end(), bytes, bytes + sizeof value);
}

bool Parse(const std::string& bytes, std::vector<Platform::Carbon::SResource>& resources)
{
    CReader reader(bytes);
    char magic[sizeof kMagic];
    uint32_t count = 0;
    if (!reader.Read(magic, sizeof magic) || std::memcmp(magic, kMagic, sizeof magic) != 0 ||
        !reader.Read(&count, sizeof count))
        return false;
    // Every resource takes at least 11 bytes: a count the file cannot hold is refused before anything
    // is reserved for it.
    if (count > reader.Remaining() / 11)
        return false;
    for (uint32_t i = 0; i < count; ++i)
    {
        Platform::Carbon::SResource resource;
        uint8_t nameLength = 0;
        uint32_t dataLength = 0;
        char name[255];
        // The fixed fields take 4 + 2 + 1 + 4 = 11 bytes. A length byte cannot exceed 255, so any
        // name fits the buffer, and the data length is checked before memory is set aside for it.
        if (!reader.Read(&resource.type, sizeof resource.type) || !reader.Read(&resource.id, sizeof resource.id) ||
            !reader.Read(&nameLength, 1) || !reader.Read(name, nameLength) || !reader.Read(&dataLength, 4) ||
            dataLength > reader.Remaining())
            return false;
        resource.name.assign(name, nameLength);
        resource.data.resize(dataLength);
        // Cannot fail, because the length was compared with the remaining bytes above.
        reader.Read(resource.data.data(), dataLength);
        resources.push_back(std::move(resource));
    }
    // Bytes after the last resource are ignored.
    return true;
}

int16_t OpenLocked(std::vector<Platform::Carbon::SResource> resources, bool bundleMap)
{
    const int16_t file = g_nextFile++;
    SOpenFile& open = g_files[file];
    // Must come before the move below, which takes the resources away and their number with them.
    open.handles.assign(resources.size(), nullptr);
    open.resources = std::move(resources);
    open.bundleMap = bundleMap;
    g_currentFile = file;
    return file;
}

bool ReadFile(const std::string& path, std::vector<Platform::Carbon::SResource>& resources, bool& exists)
{
    // Only a regular file is read: anything else at the path (a FIFO would wait for a writer) is a
    // map that cannot be read.
    std::string bytes;
    std::string reason;
    if (!Platform::Runtime::ReadRegularFile(path.c_str(), Platform::Runtime::kAnyRegularFileSize, bytes, reason))
    {
        // Tells a path that cannot be opened for reading from one that is there but unusable;
        // callers treat the two differently.
        exists = access(path.c_str(), R_OK) == 0;
        return false;
    }
    exists = true;
    return Parse(bytes, resources);
}

// The handle of resource `index` of the current file, loaded on first use.
Handle LoadLocked(size_t index)
{
    // Indexing would create an entry for an unknown number, so the caller must know that the
    // current file is open, as FindLocked does.
    SOpenFile& open = g_files[g_currentFile];
    Handle& handle = open.handles[index];
    if (handle == nullptr)
    {
        const auto& data = open.resources[index].data;
        handle = NewHandle(static_cast<Size>(data.size()));
        // The slot stays null, so a later request tries again.
        if (handle == nullptr)
        {
            t_error = memFullErr;
            return nullptr;
        }
        if (!data.empty())
            std::memcpy(*handle, data.data(), data.size());
        g_loaded[handle] = SLoaded{g_currentFile, index};
        // Counts first loads only; a repeated request gets the stored handle and skips this block.
        ++g_reads;
    }
    t_error = noErr;
    return handle;
}

// Resource names are matched without regard to the case of ASCII letters, as the platform does.
bool SameName(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
    {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

// Calls match on the resources in file order and stops at the first hit, so the earliest of
// several duplicates wins. Get1IndResource depends on that order, since its match keeps a count.
template <typename Match>
Handle FindLocked(Match match)
{
    auto found = g_files.find(g_currentFile);
    if (found != g_files.end())
    {
        const auto& resources = found->second.resources;
        for (size_t i = 0; i < resources.size(); ++i)
        {
            if (match(resources[i]))
                return LoadLocked(i);
        }
    }
    t_error = resNotFound;
    return nullptr;
}

// Forgets a loaded handle; answers whether it was one.
bool ForgetLocked(Handle resource)
{
    auto loaded = g_loaded.find(resource);
    if (loaded == g_loaded.end())
        return false;
    // With the slot cleared, the next request loads a fresh handle. The memory is not freed here:
    // ReleaseResource does that, while DetachResource leaves it to the caller.
    g_files[loaded->second.file].handles[loaded->second.index] = nullptr;
    g_loaded.erase(loaded);
    return true;
}
} // namespace

int16_t CurResFile()
{
    std::lock_guard lock(g_mutex);
    return g_currentFile;
}

void UseResFile(int16_t file)
{
    std::lock_guard lock(g_mutex);
    // A number no open file has is still taken, as callers restore numbers they saved; lookups in it
    // find nothing.
    g_currentFile = file;
    // File 0 has no entry in g_files, so it is accepted separately.
    t_error = file == 0 || g_files.count(file) != 0 ? noErr : resFNotFound;
}

OSErr ResError()
{
    return t_error;
}

Handle Get1Resource(ResType type, int16_t id)
{
    std::lock_guard lock(g_mutex);
    return FindLocked([&](const Platform::Carbon::SResource& r) { return r.type == type && r.id == id; });
}

Handle Get1NamedResource(ResType type, ConstStr255Param name)
{
    std::lock_guard lock(g_mutex);
    // The length comes from byte 0, so the name may contain zero bytes.
    const std::string wanted = name != nullptr ? std::string(reinterpret_cast<const char*>(name + 1), name[0]) : "";
    return FindLocked([&](const Platform::Carbon::SResource& r) { return r.type == type && SameName(r.name, wanted); });
}

int16_t Count1Resources(ResType type)
{
    std::lock_guard lock(g_mutex);
    t_error = noErr;
    auto found = g_files.find(g_currentFile);
    // With no open file current this answers 0 with noErr, where the Get1 lookups set resNotFound.
    if (found == g_files.end())
        return 0;
    int16_t count = 0;
    for (const auto& resource : found->second.resources)
        count = static_cast<int16_t>(count + (resource.type == type ? 1 : 0));
    return count;
}

Handle Get1IndResource(ResType type, int16_t index)
{
    std::lock_guard lock(g_mutex);
    int16_t seen = 0;
    // The count rises only for resources of the wanted type, because && skips the rest otherwise.
    // In a file with types A, B, A, index 2 of type A is the third resource.
    return FindLocked([&](const Platform::Carbon::SResource& r) { return r.type == type && ++seen == index; });
}

void GetResInfo(Handle resource, int16_t* id, ResType* type, unsigned char* name)
{
    std::lock_guard lock(g_mutex);
    auto loaded = g_loaded.find(resource);
    if (loaded == g_loaded.end())
    {
        t_error = resNotFound;
        return;
    }
    const auto& entry = g_files[loaded->second.file].resources[loaded->second.index];
    if (id != nullptr)
        *id = entry.id;
    if (type != nullptr)
        *type = entry.type;
    if (name != nullptr)
    {
        // The buffer needs room for up to 256 bytes. The size fits one byte because Parse took it
        // from one.
        name[0] = static_cast<unsigned char>(entry.name.size());
        std::memcpy(name + 1, entry.name.data(), entry.name.size());
    }
    t_error = noErr;
}

void DetachResource(Handle resource)
{
    std::lock_guard lock(g_mutex);
    t_error = ForgetLocked(resource) ? noErr : resNotFound;
}

void LoadResource(Handle resource)
{
    std::lock_guard lock(g_mutex);
    t_error = g_loaded.count(resource) != 0 ? noErr : resNotFound;
}

void ReleaseResource(Handle resource)
{
    std::lock_guard lock(g_mutex);
    // A handle that is not a loaded resource, such as a detached one, is not disposed of.
    if (!ForgetLocked(resource))
    {
        t_error = resNotFound;
        return;
    }
    DisposeHandle(resource);
    t_error = noErr;
}

void CloseResFile(int16_t file)
{
    std::lock_guard lock(g_mutex);
    auto found = g_files.find(file);
    if (found == g_files.end())
    {
        t_error = resFNotFound;
        return;
    }
    // Every handle still loaded from this file becomes invalid for those who hold it. Detached
    // ones survive, as their slots are null.
    for (Handle handle : found->second.handles)
    {
        if (handle != nullptr)
        {
            g_loaded.erase(handle);
            DisposeHandle(handle);
        }
    }
    if (found->second.bundleMap)
        --g_openMaps;
    g_files.erase(found);
    // Falls back to file 0, not to the file that was current earlier.
    if (g_currentFile == file)
        g_currentFile = 0;
    t_error = noErr;
}

int16_t CFBundleOpenBundleResourceMap(CFBundleRef bundle)
{
    if (bundle == nullptr)
        return -1;
    std::vector<Platform::Carbon::SResource> resources;
    bool exists = false;
    // The file is read before the lock is taken, so other threads do not wait for the disk.
    const bool read = ReadFile(Platform::Carbon::GetBundleResourcePath(CFBundleGetPath(bundle)), resources, exists);
    std::lock_guard lock(g_mutex);
    // A forced failure, like a null bundle, leaves the error of the previous call in place.
    if (g_failMapOpens > 0)
    {
        --g_failMapOpens;
        return -1;
    }
    // When nothing readable is at the path, the list is still empty and the open goes on with it.
    // A file that broke off halfway may have filled part of the list, but it is turned away here.
    if (exists && !read)
    {
        t_error = mapReadErr;
        return -1;
    }
    // Opening a map leaves the current file as it was; the caller chooses it.
    const int16_t current = g_currentFile;
    // Makes the new file current as a side effect, so the saved number is put back afterwards.
    const int16_t file = OpenLocked(std::move(resources), true);
    g_currentFile = current;
    ++g_openMaps;
    t_error = noErr;
    return file;
}

void CFBundleCloseBundleResourceMap(CFBundleRef, int16_t file)
{
    // Takes no lock of its own, as CloseResFile does.
    CloseResFile(file);
}

namespace Platform::Carbon
{
bool WriteResourceFile(const std::string& path, const std::vector<SResource>& resources)
{
    std::vector<uint8_t> bytes(std::begin(kMagic), std::end(kMagic));
    Append(bytes, static_cast<uint32_t>(resources.size()));
    for (const SResource& resource : resources)
    {
        // A longer name would not fit its length byte. The stream is opened only after all bytes
        // are gathered, so this failure leaves a file already at the path untouched.
        if (resource.name.size() > 255)
            return false;
        Append(bytes, resource.type);
        Append(bytes, resource.id);
        bytes.push_back(static_cast<uint8_t>(resource.name.size()));
        bytes.insert(bytes.end(), resource.name.begin(), resource.name.end());
        Append(bytes, static_cast<uint32_t>(resource.data.size()));
        bytes.insert(bytes.end(), resource.data.begin(), resource.data.end());
    }
    std::ofstream stream(path, std::ios::binary | std::ios::trunc);
    stream.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(stream);
}

std::string GetBundleResourcePath(const std::string& bundleFolder)
{
    std::string path = bundleFolder;
    if (!path.empty() && path.back() != '/')
        path += '/';
    return path + "Contents/Resources/Resources.rsrc";
}

int16_t OpenResourceFile(const std::string& path)
{
    std::vector<SResource> resources;
    bool exists = false;
    if (!ReadFile(path, resources, exists))
    {
        // Resources parsed before the failure are dropped with the local list.
        t_error = exists ? mapReadErr : resFNotFound;
        return -1;
    }
    std::lock_guard lock(g_mutex);
    t_error = noErr;
    return OpenLocked(std::move(resources), false);
}

void FailNextResourceMapOpens(int count)
{
    std::lock_guard lock(g_mutex);
    // Replaces any failures still outstanding instead of adding to them.
    g_failMapOpens = count;
}

int CountOpenResourceMaps()
{
    std::lock_guard lock(g_mutex);
    return g_openMaps;
}

int CountResourceReads()
{
    std::lock_guard lock(g_mutex);
    return g_reads;
}
} // namespace Platform::Carbon
