/*
 * Keeps strings and file URLs as immutable, reference-counted objects, and a process-wide record
 * of lookups behind a mutex. The create functions hand out a new object with one reference, or
 * null for a null argument. CFURLGetFSRef notes its question through RecordLookup, and TakeLookups
 * empties that record.
 */
#include "Platform/CoreFoundation/CFURL.h"

#include "Platform/CoreFoundation/CFBundle.h"
#include "Platform/CoreFoundation/CFLookups.h"
#include "Platform/CoreFoundation/CFObject.h"

#include <cstring>
#include <mutex>
#include <sys/stat.h>
#include <utility>

struct SCFString final : Platform::CoreFoundation::CObject
{
    explicit SCFString(std::string value)
        : text(std::move(value))
    {
    }
    const std::string text;
};

struct SCFURL final : Platform::CoreFoundation::CObject
{
    explicit SCFURL(std::string value)
        : path(std::move(value))
    {
    }
    const std::string path;
};

namespace
{
std::string WithoutTrailingSeparator(std::string path)
{
    // The size check spares the root: "/a//" becomes "/a", but "//" stops at "/".
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

struct SLookups
{
    std::mutex lock;
    std::vector<std::string> entries;
};

SLookups& Lookups()
{
    static SLookups lookups;
    return lookups;
}
} // namespace

CFStringRef CFStringCreateWithPascalString(CFAllocatorRef, const unsigned char* text, CFStringEncoding)
{
    if (text == nullptr)
        return nullptr;
    // The first byte is the length, so the text needs no terminator and holds at most 255 bytes:
    // 3, 'a', 'b', 'c' gives "abc". The encoding is ignored and the bytes are kept as they are.
    return new SCFString(std::string(reinterpret_cast<const char*>(text + 1), text[0]));
}

CFStringRef CFStringCreateWithCString(CFAllocatorRef, const char* text, CFStringEncoding)
{
    return text != nullptr ? new SCFString(text) : nullptr;
}

std::string CFStringGetText(CFStringRef text)
{
    return text != nullptr ? text->text : std::string();
}

CFURLRef CFURLCreateWithFileSystemPath(CFAllocatorRef, CFStringRef path, CFURLPathStyle, unsigned char)
{
    return path != nullptr ? new SCFURL(WithoutTrailingSeparator(path->text)) : nullptr;
}

CFURLRef CFURLCreateCopyDeletingLastPathComponent(CFAllocatorRef, CFURLRef url)
{
    if (url == nullptr)
        return nullptr;
    const std::string& path = url->path;
    const size_t separator = path.rfind('/');
    if (separator == std::string::npos)
        return new SCFURL(".");
    // "/a/b" gives "/a", "/a" gives "/", and the root stays the root.
    return new SCFURL(separator == 0 ? "/" : path.substr(0, separator));
}

CFURLRef CFURLCreateCopyAppendingPathComponent(CFAllocatorRef, CFURLRef url, CFStringRef component, unsigned char)
{
    if (url == nullptr || component == nullptr)
        return nullptr;
    // The root counts as an empty folder, so that appending "a" gives "/a" and not "//a".
    const std::string folder = url->path == "/" ? std::string() : url->path;
    return new SCFURL(WithoutTrailingSeparator(folder + "/" + component->text));
}

std::string CFURLGetPathText(CFURLRef url)
{
    return url != nullptr ? url->path : std::string();
}

unsigned char CFURLGetFSRef(CFURLRef url, FSRef* reference)
{
    if (url == nullptr)
        return false;
    // Recorded before the check, so failed lookups appear in the record too.
    Platform::CoreFoundation::RecordLookup("fsref " + url->path);
    struct stat status;
    // A registered bundle counts as existing even with nothing on disk; stat is asked only when
    // there is none.
    const bool exists = CFBundleGetBundleWithPath(url->path) != nullptr || ::stat(url->path.c_str(), &status) == 0;
    if (exists && reference != nullptr)
        std::memset(reference, 0, sizeof *reference);
    return exists;
}

namespace Platform::CoreFoundation
{
void RecordLookup(std::string entry)
{
    SLookups& lookups = Lookups();
    std::lock_guard<std::mutex> guard(lookups.lock);
    lookups.entries.push_back(std::move(entry));
}

std::vector<std::string> TakeLookups()
{
    SLookups& lookups = Lookups();
    std::lock_guard<std::mutex> guard(lookups.lock);
    // Swapped out under the lock, so each entry is handed over once.
    return std::exchange(lookups.entries, {});
}
} // namespace Platform::CoreFoundation
