// File attributes as full paths: direct ones, and names derived from parts that are probed for existence.

#include "Orvak/SkinEngine/Parser/CSkinParser.h"
#include "Orvak/System/CFilePath.h"

#include <string>
#include <vector>

namespace Orvak::SkinEngine
{
using Orvak::Containers::CNamedAttributes;
using Orvak::Containers::IConstNamedAttributes;
using Orvak::System::CFilePath;

namespace
{
// The parts first..end-1 joined without separator.
std::string Join(const char* const* parts, int first, int end)
{
    std::string joined;
    for (int i = first; i < end; ++i)
    {
        if (parts[i])
            joined += parts[i];
    }
    return joined;
}

char* InsertBeforeExtension(char* path, const std::string& text)
{
    CFilePath derived;
    derived.Attach(path);
    derived.InsertBeforeExtension(text.c_str());
    return derived.Detach();
}
} // namespace

char* CSkinParser::FilePathOf(const IConstNamedAttributes& attributes, const char* name) const
{
    return CNamedAttributes::GetFilePathValue(attributes, name, m_rootFolder.GetString());
}

char* CSkinParser::GetFilePathAttribute(const IConstNamedAttributes& attributes, const char* name,
                                        const char* suffix, const char* insertion)
{
    if (!name)
        return nullptr;
    const std::string suffixed = std::string(name) + (suffix ? suffix : "");
    if (char* path = FilePathOf(attributes, suffixed.c_str()))
        return path;
    char* path = FilePathOf(attributes, name);
    return path ? InsertBeforeExtension(path, insertion ? insertion : "") : nullptr;
}

char* CSkinParser::FindExistingFilePath(const IConstNamedAttributes& attributes, const char* const* parts,
                                        int partCount)
{
    for (int last = partCount - 1; last >= 0; --last)
    {
        char* path = FilePathOf(attributes, Join(parts, 0, last + 1).c_str());
        if (!path)
            continue;
        path = InsertBeforeExtension(path, Join(parts, last + 1, partCount));
        if (FileExists(path))
            return path;
        delete[] path;
    }
    return nullptr;
}

char* CSkinParser::FindFilePathAttribute(const IConstNamedAttributes& attributes, const char* const* parts,
                                         int partCount)
{
    if (partCount < 0)
        partCount = 0;
    if (char* path = FilePathOf(attributes, Join(parts, 0, partCount).c_str()))
        return path;
    for (int count = partCount; count >= 1; --count)
    {
        if (char* path = FindExistingFilePath(attributes, parts, count))
            return path;
    }
    return nullptr;
}

char* CSkinParser::FindFilePathAttributeWithSuffixes(const IConstNamedAttributes& attributes,
                                                     const char* const* parts, int partCount,
                                                     const char* const* suffixes, int suffixCount)
{
    if (partCount < 0)
        partCount = 0;
    if (suffixCount < 0)
        suffixCount = 0;
    const std::string full = Join(parts, 0, partCount) + Join(suffixes, 0, suffixCount);
    if (char* path = FilePathOf(attributes, full.c_str()))
        return path;
    std::vector<const char*> candidate;
    for (int count = partCount; count >= 1; --count)
    {
        for (int firstSuffix = 0; firstSuffix < suffixCount; ++firstSuffix)
        {
            candidate.assign(parts, parts + count);
            candidate.insert(candidate.end(), suffixes + firstSuffix, suffixes + suffixCount);
            if (char* path = FindExistingFilePath(attributes, candidate.data(), static_cast<int>(candidate.size())))
                return path;
        }
    }
    return nullptr;
}
} // namespace Orvak::SkinEngine
