/*
 * Edits and splits paths held as text, and asks the file system about them in two static
 * functions. Splitting looks for '/' only, so a path with backslashes has to go through Normalize
 * first. The getters and Detach return new[] copies that the caller must release. MakeRelative and
 * MakeAbsolute change the path in place and report whether they converted it.
 */
#include "Orvak/System/CFilePath.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace Orvak::System
{
using Orvak::Core::CCharString;

namespace
{
char* CopyOf(const char* text, int length)
{
    // One byte more than the length for the terminator, which the source need not have at that
    // point since it may be cut mid-text.
    char* copy = new char[static_cast<size_t>(length) + 1];
    std::memcpy(copy, text, static_cast<size_t>(length));
    copy[length] = '\0';
    return copy;
}

const char* LastSlash(const char* text)
{
    return std::strrchr(text, '/');
}

// Path comparisons ignore the case of ASCII letters only, whatever the locale.
void ToAsciiLower(CCharString& text)
{
    char* copy = text.Duplicate();
    for (char* c = copy; *c; ++c)
    {
        if (*c >= 'A' && *c <= 'Z')
            *c = static_cast<char>(*c - 'A' + 'a');
    }
    text.Attach(copy);
}
} // namespace

CFilePath::CFilePath(const char* text) : m_text(text) {}

CFilePath::~CFilePath() = default;

const char* CFilePath::GetString() const
{
    return m_text.GetString();
}

void CFilePath::Attach(char* text)
{
    m_text.Attach(text);
}

char* CFilePath::Detach()
{
    char* text = m_text.Detach();
    // Gives the caller an owned empty string in place of null, so the result can be read and
    // released the same way in both cases.
    return text ? text : CopyOf("", 0);
}

void CFilePath::Append(const char* part)
{
    const int length = m_text.GetLength();
    // Both "a" and "a/" joined with "b" give "a/b". An empty path gets no separator, which would
    // turn a relative part into an absolute one.
    if (length > 0 && m_text.GetString()[length - 1] != '/')
        m_text.Append("/", false);
    m_text.Append(part, false);
}

void CFilePath::InsertBeforeExtension(const char* text)
{
    const int offset = GetInsertionOffset();
    // For "skin.png" the offset is 4, the place of the dot; without a dot it is -1 and the path
    // stays as it is.
    if (offset >= 0)
        m_text.Insert(text, offset);
}

int CFilePath::GetInsertionOffset() const
{
    const char* dot = std::strrchr(m_text.GetString(), '.');
    return dot != nullptr ? static_cast<int>(dot - m_text.GetString()) : -1;
}

void CFilePath::Normalize()
{
    const char* text = m_text.GetString();
    const int length = m_text.GetLength();
    // The result never outgrows the source, as each character is copied, replaced or dropped.
    char* normalized = new char[static_cast<size_t>(length) + 1];
    int out = 0;
    for (int i = 0; i < length; ++i)
    {
        const char c = text[i] == '\\' ? '/' : text[i];
        // Compares with the last character written, not the last one read, so mixed runs such as
        // "a\//b" also shrink to "a/b".
        if (c == '/' && out > 0 && normalized[out - 1] == '/')
            continue;
        normalized[out++] = c;
    }
    normalized[out] = '\0';
    m_text.Attach(normalized);
}

char* CFilePath::GetFileName() const
{
    const char* text = m_text.GetString();
    const char* slash = LastSlash(text);
    // A path that ends in '/' has an empty file name.
    const char* name = slash ? slash + 1 : text;
    return CopyOf(name, static_cast<int>(std::strlen(name)));
}

char* CFilePath::GetFolder() const
{
    const char* text = m_text.GetString();
    const char* slash = LastSlash(text);
    // The folder keeps its final '/': "/a/b.txt" gives "/a/". Without a slash it is empty.
    return CopyOf(text, slash ? static_cast<int>(slash - text) + 1 : 0);
}

char* CFilePath::GetExtension() const
{
    const char* dot = std::strrchr(m_text.GetString(), '.');
    return dot ? CopyOf(dot, static_cast<int>(std::strlen(dot))) : CopyOf("", 0);
}

char* CFilePath::GetFileNameWithoutExtension() const
{
    const char* text = m_text.GetString();
    const char* slash = LastSlash(text);
    const char* name = slash ? slash + 1 : text;
    // Searched in the name alone, so a dot in a folder does not cut it; a name such as ".cfg"
    // gives an empty result.
    const char* dot = std::strrchr(name, '.');
    return CopyOf(name, dot ? static_cast<int>(dot - name) : static_cast<int>(std::strlen(name)));
}

bool CFilePath::MakeRelative(const char* baseFolder)
{
    // Stays in effect even when the base does not match and the result is false.
    Normalize();
    // The separator added before normalising makes the prefix end in exactly one '/', so a
    // folder named like the start of another ("/a/skin" and "/a/skins") never matches.
    CFilePath prefix(baseFolder);
    prefix.m_text.Append("\\", false);
    ToAsciiLower(prefix.m_text);
    prefix.Normalize();

    // Lowering keeps every byte position, so the prefix length measured here also fits the
    // original, whose case is preserved: "/A/Skin/Img.png" under "/a/skin" drops 8 characters and
    // becomes "Img.png".
    CCharString lowered(m_text);
    ToAsciiLower(lowered);
    const int prefixLength = prefix.m_text.GetLength();
    if (std::strncmp(lowered.GetString(), prefix.GetString(), static_cast<size_t>(prefixLength)) != 0)
        return false;
    // Copied out first because the source points into m_text, which the assignment replaces.
    CCharString rest(m_text.GetString() + prefixLength);
    m_text = rest;
    return true;
}

bool CFilePath::MakeAbsolute(const char* baseFolder)
{
    // A leading '/' marks an absolute path; it is left unchanged and reported as not converted.
    if (m_text.GetString()[0] == '/')
        return false;
    CFilePath joined(baseFolder);
    joined.Normalize();
    joined.Append(m_text.GetString());
    m_text = joined.m_text;
    return true;
}

bool CFilePath::CreateFolder(const char* path)
{
    if (!path)
        return false;
    // Creates the last level only, open to the owner alone; a missing parent makes it fail.
    if (mkdir(path, 0700) == 0)
        return true;
    if (errno != EEXIST)
        return false;
    // A file of that name is no folder to write into, so it is not reported as one.
    struct stat info{};
    // stat follows symbolic links, so a link to a folder counts as one.
    return stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

bool CFilePath::Exists(const char* path)
{
    // True for folders as well as files, and it says nothing about the right to read them.
    return path && access(path, F_OK) == 0;
}
} // namespace Orvak::System
