/*
 * Resolves a code address to the loaded image around it and keeps that image's base address with a
 * private copy of its path. The path member is either null or an array-new text owned by this
 * object alone, so copying duplicates it and the destructor frees it. GetPath turns null into the
 * empty text and GetFileName searches that result, so neither returns null.
 */
#include "Orvak/System/CModuleInfo.h"

#include "Platform/Foundation/SystemPaths.h"

#include <cstring>
#include <string>

namespace Orvak::System
{
namespace
{
char* CopyOf(const char* text)
{
    if (!text)
        return nullptr;
    const size_t length = std::strlen(text);
    char* copy = new char[length + 1];
    std::memcpy(copy, text, length + 1);
    return copy;
}
} // namespace

CModuleInfo::CModuleInfo(void* address) : m_handle(address), m_path(nullptr)
{
    void* base = nullptr;
    std::string path;
    if (Platform::Foundation::FindLoadedImage(address, base, path))
    {
        m_handle = base;
    }
    else if (!Platform::Foundation::GetExecutablePath(path))
    {
        return;
    }
    if (!path.empty())
        m_path = CopyOf(path.c_str());
}

CModuleInfo::CModuleInfo(const CModuleInfo& other) : m_handle(other.m_handle), m_path(CopyOf(other.m_path)) {}

CModuleInfo& CModuleInfo::operator=(const CModuleInfo& other)
{
    if (this != &other)
    {
        // Copied before the old text is freed, so an allocation that throws leaves this object
        // unchanged.
        char* path = CopyOf(other.m_path);
        delete[] m_path;
        m_path = path;
        m_handle = other.m_handle;
    }
    return *this;
}

CModuleInfo::~CModuleInfo()
{
    delete[] m_path;
}

const char* CModuleInfo::GetPath() const
{
    return m_path ? m_path : "";
}

void* CModuleInfo::GetHandle() const
{
    return m_handle;
}

const char* CModuleInfo::GetFileName() const
{
    const char* path = GetPath();
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

CModuleInfo CModuleInfo::GetCurrentModule(const void* address)
{
    const void* probe = address ? address : reinterpret_cast<const void*>(&CModuleInfo::GetCurrentModule);
    void* base = nullptr;
    std::string path;
    if (!Platform::Foundation::FindLoadedImage(probe, base, path))
        base = nullptr;
    // The constructor looks the base up again to fill in the path, so the path found above is not
    // used.
    return CModuleInfo(base);
}
} // namespace Orvak::System
