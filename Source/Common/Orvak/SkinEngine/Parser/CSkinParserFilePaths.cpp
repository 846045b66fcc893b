// File attributes as full paths: direct ones, and names derived from parts that are probed for existence.

#include "Orvak/SkinEngine/Parser/CSkinParser.h"
#include "Orvak/SkinEngine/Parser/CMeteredAttributes.h"
#include "Orvak/SkinEngine/Parser/SkinFileAttributes.h"
#include "Orvak/SkinEngine/Parser/SkinParserVocabulary.h"
#include "Orvak/System/CFilePath.h"
#include "Platform/Runtime/ReadFileLog.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Orvak::SkinEngine
{
using Orvak::Containers::CNamedAttributes;
using Orvak::Containers::IConstNamedAttributes;
using Orvak::System::CFilePath;
namespace Vocabulary = SkinParserVocabulary;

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

using SkinFileAttributes::kPictureBases;
using Parts = std::vector<std::string_view>;

// The parts that the picture attributes join to their base, any number in any order, as a skin may
// name any of the pictures the searches try: "image_selected_hover", "thumb_image_pushed",
// "image_top_left", "image_hover_mouse_mask".
const std::vector<std::string_view>& PictureAttributeParts()
{
    static const std::vector<std::string_view> parts = [] {
        std::vector<std::string_view> all;
        for (const char* state : SkinFileAttributes::kStateParts)
            all.emplace_back(state);
        all.emplace_back(SkinFileAttributes::kSelectedPart);
        for (const char* piece : SkinFileAttributes::kFramePieceParts)
            all.emplace_back(piece);
        for (const char* part : SkinFileAttributes::kMaskParts)
            all.emplace_back(part);
        for (const char* part : SkinFileAttributes::kMouseMaskParts)
            all.emplace_back(part);
        all.erase(std::remove(all.begin(), all.end(), std::string_view()), all.end());
        return all;
    }();
    return parts;
}

// Every list of parts after a base that the searches for a picture try (FindFilePathAttribute,
// FindFilePathAttributeWithSuffixes): what an element asks for, a state, the selected part and a state,
// or a frame piece, with parts dropped from its end; then nothing, or the parts of one of the masks with
// parts dropped from their front. An element that comes to ask for parts joined otherwise is added here.
const std::vector<Parts>& SearchedPartLists()
{
    static const std::vector<Parts> lists = [] {
        std::vector<Parts> asked{{}};
        for (const char* state : SkinFileAttributes::kStateParts)
        {
            asked.push_back({state});
            asked.push_back({SkinFileAttributes::kSelectedPart, state});
        }
        for (const char* piece : SkinFileAttributes::kFramePieceParts)
            asked.push_back({piece});
        std::vector<Parts> masks{{}};
        for (const Parts& mask : {Parts(std::begin(SkinFileAttributes::kMaskParts),
                                        std::end(SkinFileAttributes::kMaskParts)),
                                  Parts(std::begin(SkinFileAttributes::kMouseMaskParts),
                                        std::end(SkinFileAttributes::kMouseMaskParts))})
        {
            for (size_t first = 0; first < mask.size(); ++first)
                masks.emplace_back(mask.begin() + static_cast<std::ptrdiff_t>(first), mask.end());
        }
        std::set<Parts> searched;
        for (Parts parts : asked)
        {
            // The normal state's empty part joins nothing.
            parts.erase(std::remove(parts.begin(), parts.end(), std::string_view()), parts.end());
            for (size_t count = 0; count <= parts.size(); ++count)
            {
                for (const Parts& mask : masks)
                {
                    Parts list(parts.begin(), parts.begin() + static_cast<std::ptrdiff_t>(count));
                    list.insert(list.end(), mask.begin(), mask.end());
                    searched.insert(std::move(list));
                }
            }
        }
        return std::vector<Parts>(searched.begin(), searched.end());
    }();
    return lists;
}

template <size_t... Index>
constexpr std::array<std::string_view, sizeof...(Index)> PictureBaseViews(std::index_sequence<Index...>)
{
    return {std::string_view(kPictureBases[Index])...};
}

// Every attribute of every element is asked about as it is read: the bases' lengths are known here.
constexpr auto kPictureBaseViews = PictureBaseViews(std::make_index_sequence<std::size(kPictureBases)>());

// The parts of a picture attribute's name after its base: "_hover" for "image_hover"; none for an
// attribute that names no picture.
std::optional<std::string_view> PartsOfPictureAttribute(std::string_view name)
{
    for (const std::string_view text : kPictureBaseViews)
    {
        if (name.size() < text.size() || name[0] != text[0] || name.compare(0, text.size(), text) != 0)
            continue;
        std::string_view rest = name.substr(text.size());
        const std::string_view parts = rest;
        bool joined = true;
        while (!rest.empty() && joined)
        {
            joined = false;
            for (const std::string_view part : PictureAttributeParts())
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
            return parts;
    }
    return std::nullopt;
}

// What the searches put before the extension of the file that a picture attribute names, by the
// attribute's parts after its base: the rest of every searched list whose first parts join to them.
// Null for parts that begin no searched list.
const std::vector<std::string>* InsertionsAfter(std::string_view parts)
{
    static const std::map<std::string, std::vector<std::string>, std::less<>> byParts = [] {
        std::map<std::string, std::set<std::string>> gathered;
        for (const Parts& list : SearchedPartLists())
        {
            std::string joined;
            for (size_t count = 0; count < list.size(); joined += list[count++])
            {
                std::string rest;
                for (size_t i = count; i < list.size(); ++i)
                    rest += list[i];
                gathered[joined].insert(std::move(rest));
            }
        }
        std::map<std::string, std::vector<std::string>, std::less<>> lists;
        for (const auto& [joined, rests] : gathered)
            lists.emplace(joined, std::vector<std::string>(rests.begin(), rests.end()));
        return lists;
    }();
    const auto found = byParts.find(parts);
    return found != byParts.end() ? &found->second : nullptr;
}
} // namespace

bool CSkinParser::IsFileAttribute(const char* name)
{
    if (name == nullptr)
        return false;
    const std::string_view text(name);
    // Included files and fonts, and cursors, besides the pictures.
    return text == Vocabulary::kFile || text == SkinFileAttributes::kCursor ||
           PartsOfPictureAttribute(text).has_value();
}

void CSkinParser::NoteNamedFiles(const IConstNamedAttributes& attributes)
{
    // What a file being read names, once a parse: the items that a collection builds later from its
    // recorded content name what that content named when it was read.
    if (m_reader == nullptr || !Platform::Runtime::CReadFileLog::IsAnyLive())
        return;
    const std::unique_ptr<Orvak::Containers::IConstValueIterator<const char*>> names(attributes.CreateNamesIterator());
    if (names == nullptr)
        return;
    for (names->MoveToFirst(); !names->IsAtEnd(); names->MoveToNext())
    {
        const char* name = names->GetValue();
        if (!IsFileAttribute(name))
            continue;
        const char* value = attributes.GetValue(name);
        // A value with a variable still in it names a file only once an item gives the variable its value.
        if (value == nullptr || *value == '\0' || std::strchr(value, '$') != nullptr)
            continue;
        const std::unique_ptr<char[]> path(FilePathOf(attributes, name));
        if (path == nullptr)
            continue;
        if (std::strcmp(name, SkinFileAttributes::kCursor) == 0 &&
            SkinFileAttributes::FindSystemCursorName(path.get()) != nullptr)
            continue;
        // A picture names every file its searches may read in its stead: the same value under the same
        // parts names the same files.
        const std::optional<std::string_view> parts = PartsOfPictureAttribute(name);
        std::string key(path.get());
        if (parts.has_value())
            key.append(1, '\0').append(*parts);
        if (!m_namedFiles.insert(std::move(key)).second)
            continue;
        Platform::Runtime::CReadFileLog::SNamedFamily family{path.get(), 0, nullptr};
        // Without a '.' the searches look for the file itself whatever the parts.
        const int at = CFilePath(path.get()).GetInsertionOffset();
        if (parts.has_value() && at >= 0)
        {
            family.at = static_cast<size_t>(at);
            family.insertions = InsertionsAfter(*parts);
        }
        m_namedFamilies[m_currentFile.GetString()].push_back(std::move(family));
    }
}

void CSkinParser::HandOverNamedFiles()
{
    for (const auto& [namer, families] : m_namedFamilies)
        Platform::Runtime::CReadFileLog::NoteNamedFamilies(families, namer.c_str());
    m_namedFamilies.clear();
}

void CSkinParser::NoteNamedFilesOfRepeated(const char* name, const IConstNamedAttributes& attributes)
{
    // A body is built as many times as its count says, none perhaps, each time with the definitions and
    // variables of then: its files are noted as it is recorded, as a collection's are whatever its count,
    // with the element's definitions and the skin's variables of now. An index still names nothing.
    if (m_reader == nullptr || !Platform::Runtime::CReadFileLog::IsAnyLive())
        return;
    CNamedAttributes defined(attributes);
    const char* type = name;
    for (int chain = 0; type != nullptr && chain < kMaxDefinitionChain; ++chain)
        type = m_definitions.ApplyDefinition(type, defined);
    CNamedAttributes files;
    const std::unique_ptr<Orvak::Containers::IConstValueIterator<const char*>> names(defined.CreateNamesIterator());
    if (names == nullptr)
        return;
    // Not counted as produced: a name longer than a path names nothing, so no value needs more.
    constexpr size_t kLongestPath = 4096;
    size_t budget = 0;
    for (names->MoveToFirst(); !names->IsAtEnd(); names->MoveToNext())
    {
        if (!IsFileAttribute(names->GetValue()))
            continue;
        files.SetValue(names->GetValue(), defined.GetValue(names->GetValue()));
        budget += kLongestPath;
    }
    const CMeteredAttributes metered(m_variables, budget);
    CNamedAttributes::ReplaceVariablesInValues(metered, files, '$');
    NoteNamedFiles(files);
}

char* CSkinParser::FilePathOf(const IConstNamedAttributes& attributes, const char* name) const
{
    return CNamedAttributes::GetFilePathValue(attributes, name, m_rootFolder.GetString());
}

// A search derives its candidates from the same shorter joins again for every suffix it drops: each
// attribute's path is resolved once a search.
class CSkinParser::CSearchPaths
{
public:
    CSearchPaths(const CSkinParser& parser, const IConstNamedAttributes& attributes)
        : m_parser(parser), m_attributes(attributes)
    {
        // More than a search of the longest lists asks for.
        m_paths.reserve(16);
    }

    // The attribute's path as FilePathOf gives it, kept here; null for none.
    const char* Find(const std::string& name)
    {
        for (const auto& [known, path] : m_paths)
        {
            if (known == name)
                return path.get();
        }
        m_paths.emplace_back(name, std::unique_ptr<char[]>(m_parser.FilePathOf(m_attributes, name.c_str())));
        return m_paths.back().second.get();
    }

private:
    const CSkinParser& m_parser;
    const IConstNamedAttributes& m_attributes;
    std::vector<std::pair<std::string, std::unique_ptr<char[]>>> m_paths;
};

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
    CSearchPaths paths(*this, attributes);
    return FindExistingFilePath(parts, partCount, paths);
}

char* CSkinParser::FindExistingFilePath(const char* const* parts, int partCount, CSearchPaths& paths)
{
    for (int last = partCount - 1; last >= 0; --last)
    {
        const char* named = paths.Find(Join(parts, 0, last + 1));
        if (!named)
            continue;
        const size_t size = std::strlen(named) + 1;
        char* path = InsertBeforeExtension(static_cast<char*>(std::memcpy(new char[size], named, size)),
                                           Join(parts, last + 1, partCount));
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
    CSearchPaths paths(*this, attributes);
    for (int count = partCount; count >= 1; --count)
    {
        if (char* path = FindExistingFilePath(parts, count, paths))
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
    CSearchPaths paths(*this, attributes);
    std::vector<const char*> candidate;
    for (int count = partCount; count >= 1; --count)
    {
        for (int firstSuffix = 0; firstSuffix < suffixCount; ++firstSuffix)
        {
            candidate.assign(parts, parts + count);
            candidate.insert(candidate.end(), suffixes + firstSuffix, suffixes + suffixCount);
            if (char* path = FindExistingFilePath(candidate.data(), static_cast<int>(candidate.size()), paths))
                return path;
        }
    }
    return nullptr;
}
} // namespace Orvak::SkinEngine
