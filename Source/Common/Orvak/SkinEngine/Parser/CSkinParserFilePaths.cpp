// File attributes as full paths: direct ones, and names derived from parts that are probed for existence.

#include "Orvak/SkinEngine/Parser/CSkinParser.h"
#include "Orvak/System/CFilePath.h"
#include "Platform/Runtime/ReadFileLog.h"

#include <cstring>
#include <memory>
#include <string>
#include <string_view>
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

// The attributes that name pictures: one of these, then any of the state, mask and frame-piece parts
// that the elements join to it ("image_selected_hover", "thumb_image_pushed", "image_top_left").
constexpr std::string_view kPictureAttributes[] = {"image", "thumb_image", "background_image"};
constexpr std::string_view kPictureParts[] = {"_disabled", "_hover", "_focus", "_pushed", "_selected", "_mask",
                                              "_mouse",    "_top",   "_bottom", "_left",  "_right",    "_center"};

bool IsPictureAttribute(std::string_view name)
{
    for (const std::string_view base : kPictureAttributes)
    {
        if (name.substr(0, base.size()) != base)
            continue;
        std::string_view rest = name.substr(base.size());
        bool joined = true;
        while (!rest.empty() && joined)
        {
            joined = false;
            for (const std::string_view part : kPictureParts)
            {
                if (rest.substr(0, part.size()) == part)
                {
                    rest.remove_prefix(part.size());
                    joined = true;
                    break;
                }
            }
        }
        if (rest.empty())
            return true;
    }
    return false;
}
} // namespace

bool CSkinParser::IsFileAttribute(const char* name)
{
    if (name == nullptr)
        return false;
    const std::string_view text(name);
    // Included files and fonts, and cursors, besides the pictures.
    return text == "file" || text == "cursor" || IsPictureAttribute(text);
}

void CSkinParser::NoteNamedFiles(const IConstNamedAttributes& attributes)
{
    // What a file being read names, once a parse: the items that a collection builds later from its
    // recorded content name what that content named when it was read.
    if (m_reader == nullptr)
        return;
    const std::unique_ptr<Orvak::Containers::IConstValueIterator<const char*>> names(attributes.CreateNamesIterator());
    if (names == nullptr)
        return;
    for (names->MoveToFirst(); !names->IsAtEnd(); names->MoveToNext())
    {
        const char* name = names->GetValue();
        const char* value = attributes.GetValue(name);
        // A value with a variable still in it names a file only once an item gives the variable its value.
        if (!IsFileAttribute(name) || value == nullptr || *value == '\0' || std::strchr(value, '$') != nullptr)
            continue;
        const std::unique_ptr<char[]> path(FilePathOf(attributes, name));
        if (path != nullptr && m_namedFiles.insert(path.get()).second)
            Platform::Runtime::CReadFileLog::NoteNamed(path.get(), m_currentFile.GetString());
    }
}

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
