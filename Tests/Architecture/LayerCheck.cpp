/*
 * Finds places where code depends on a layer it may not use, first by scanning source text for
 * quoted includes, then by reading the library calls of a CMake file. Both checks need the layer
 * list read beforehand: it turns folders into numbered floors, and a longest-prefix search maps a
 * path to its folder. Results point into that list instead of copying it, so the list must stay
 * alive and unchanged while a check runs. Problems are collected as message strings, and an empty
 * result means none was found.
 */
#include "Architecture/LayerCheck.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace fs = std::filesystem;

namespace LayerCheck
{
namespace
{
bool IsSource(const fs::path& path)
{
    // The extension keeps its dot, and the comparison is case-sensitive, so "a.H" is not scanned.
    const std::string extension = path.extension().string();
    return extension == ".h" || extension == ".hpp" || extension == ".cpp" || extension == ".c";
}

// The quoted name of an `#include "..."` line, or "" for any other line.
std::string QuotedInclude(const std::string& line)
{
    size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos || line[at] != '#')
        return {};
    // Blanks may stand between '#' and the word, so "#  include" counts too. A line starting with
    // "//" has already failed the test for '#'.
    at = line.find_first_not_of(" \t", at + 1);
    if (at == std::string::npos || line.compare(at, 7, "include") != 0)
        return {};
    // After the word, the next non-blank character must be a quote. This drops `<vector>` as well
    // as longer directives that merely begin with "include".
    at = line.find_first_not_of(" \t", at + 7);
    if (at == std::string::npos || line[at] != '"')
        return {};
    const size_t end = line.find('"', at + 1);
    return end == std::string::npos ? std::string() : line.substr(at + 1, end - at - 1);
}

// The included file as a path from the source root, or "" when it is not a file of the tree.
std::string Resolve(const fs::path& root, const fs::path& includer, const std::string& name)
{
    // The order matters: the first candidate that exists wins, so a file beside the includer hides
    // one of the same name under Source/Common.
    const fs::path candidates[] = {includer.parent_path() / name, root / "Source/Common" / name, root / name};
    for (const fs::path& candidate : candidates)
    {
        std::error_code error;
        // Both paths are made canonical so that ".." steps vanish before the folder search, which
        // compares plain text: "../Base/Base.h" included from Left becomes "Base/Base.h".
        if (fs::is_regular_file(candidate, error))
            return fs::relative(fs::weakly_canonical(candidate), fs::weakly_canonical(root)).generic_string();
    }
    return {};
}

std::string Describe(const SFolder& folder)
{
    // Floors count from 0 in the data but from 1 in messages.
    return folder.path + " (floor " + std::to_string(folder.floor + 1) + ")";
}

struct SLibrary
{
    std::string name;
    std::vector<std::string> dirs;
    std::vector<std::string> deps;
    // Points into the folders of the SLayers passed to CheckLibraries; stays null when none of the
    // library's dirs is listed.
    const SFolder* top = nullptr; // its folder on the highest floor
};

// The orvak_add_library calls of a CMake file: the words between the parentheses, comments left out.
std::vector<SLibrary> ReadLibraries(std::istream& in)
{
    std::vector<SLibrary> libraries;
    std::string text;
    std::string words;
    bool inCall = false;
    while (std::getline(in, text))
    {
        // Cutting the comment first keeps a ')' inside it from ending the call. Without a '#',
        // find gives npos and the whole line stays.
        text = text.substr(0, text.find('#'));
        if (!inCall)
        {
            const size_t at = text.find("orvak_add_library(");
            // A call counts only when nothing but blanks stands before it on its line.
            if (at == std::string::npos || text.find_first_not_of(" \t") != at)
                continue;
            inCall = true;
            // 18 is the length of "orvak_add_library(".
            text = text.substr(at + 18);
        }
        const size_t end = text.find(')');
        // The added space keeps the last word of one line apart from the first word of the next.
        // With no ')' the rest of the line is taken and the call goes on.
        words += " " + text.substr(0, end);
        if (end == std::string::npos)
            continue;
        inCall = false;
        std::istringstream stream(words);
        words.clear();
        SLibrary library;
        // Null means that words are dropped, as with "PART_OF shared" before DIRS. EXCLUDE sets it
        // back to null so that its patterns are not taken for folders.
        std::vector<std::string>* list = nullptr;
        for (std::string word; stream >> word;)
        {
            if (library.name.empty())
                library.name = word;
            else if (word == "DIRS")
                list = &library.dirs;
            else if (word == "DEPS")
                list = &library.deps;
            else if (word == "EXCLUDE")
                list = nullptr;
            else if (list != nullptr)
                list->push_back(word);
        }
        libraries.push_back(library);
    }
    return libraries;
}
} // namespace

SLayers ReadLayers(const std::string& layerFile)
{
    SLayers layers;
    std::ifstream in(layerFile);
    if (!in)
    {
        layers.faults.push_back(layerFile + ": cannot be read");
        return layers;
    }
    std::string text;
    int floor = 0;
    for (int line = 1; std::getline(in, text); ++line)
    {
        text = text.substr(0, text.find('#'));
        std::istringstream words(text);
        bool any = false;
        for (std::string folder; words >> folder; any = true)
        {
            // "Right/" and "Right" must compare equal later; the size test leaves a lone "/" as it
            // is.
            while (folder.size() > 1 && folder.back() == '/')
                folder.pop_back();
            const SFolder* listed = FindFolder(layers, folder);
            // The search may return a parent folder, which is no duplicate: with "Top" listed,
            // "Top/Sub" is still added. For a true duplicate the first entry stands.
            if (listed != nullptr && listed->path == folder)
                layers.faults.push_back(layerFile + ":" + std::to_string(line) + ": " + folder +
                                        " is listed already on line " + std::to_string(listed->line));
            else
                layers.folders.push_back({folder, floor, line});
        }
        // Blank and comment lines do not raise the floor, so "Base", an empty line and "Left
        // Right" give floors 0 and 1.
        if (any)
            ++floor;
    }
    if (layers.folders.empty())
        layers.faults.push_back(layerFile + ": lists no folder");
    return layers;
}

const SFolder* FindFolder(const SLayers& layers, const std::string& path)
{
    const SFolder* found = nullptr;
    for (const SFolder& folder : layers.folders)
    {
        // The prefix must end at a path boundary: "Base" holds "Base/Base.h" but not
        // "Baseline/a.h". The index is valid because a matching prefix of different size means
        // that path is longer.
        const bool holds = path.compare(0, folder.path.size(), folder.path) == 0 &&
                           (path.size() == folder.path.size() || path[folder.path.size()] == '/');
        // The longest match wins, so a subfolder can stand on another floor than its parent,
        // whatever their order in the list.
        if (holds && (found == nullptr || folder.path.size() > found->path.size()))
            found = &folder;
    }
    return found;
}

std::vector<std::string> CheckIncludes(const std::string& sourceRoot, const std::vector<std::string>& roots,
                                       const SLayers& layers)
{
    const fs::path root(sourceRoot);
    std::vector<fs::path> files;
    for (const std::string& scanned : roots)
    {
        std::error_code error;
        // The error_code forms end the walk without throwing, so a scanned folder that does not
        // exist adds no files and no message.
        for (fs::recursive_directory_iterator it(root / scanned, error), end; !error && it != end; it.increment(error))
        {
            if (it->is_regular_file() && IsSource(it->path()))
                files.push_back(it->path());
        }
    }
    // Directory iteration has no fixed order; sorting makes the messages come out the same on each
    // run.
    std::sort(files.begin(), files.end());

    std::vector<std::string> faults;
    for (const fs::path& file : files)
    {
        const std::string path = fs::relative(file, root).generic_string();
        const SFolder* from = FindFolder(layers, path);
        if (from == nullptr)
        {
            faults.push_back(path + ": its folder is not in the layer file");
            continue;
        }
        std::ifstream in(file);
        std::string text;
        for (int line = 1; std::getline(in, text); ++line)
        {
            const std::string name = QuotedInclude(text);
            if (name.empty())
                continue;
            const std::string target = Resolve(root, file, name);
            const SFolder* to = target.empty() ? nullptr : FindFolder(layers, target);
            // Comparing pointers is enough to recognise the own folder, since both come from the
            // same list. Left (2) to Right (2) goes on to be reported as sideways, Base (1) to a
            // folder on floor 3 as upward.
            if (to == nullptr || to == from || to->floor < from->floor)
                continue;
            faults.push_back(path + ":" + std::to_string(line) + ": includes \"" + name + "\" " +
                             (to->floor > from->floor ? "upward" : "sideways") + ": layer " + Describe(*from) +
                             " -> layer " + Describe(*to));
        }
    }
    return faults;
}

std::vector<std::string> CheckLibraries(const std::string& cmakeFile, const SLayers& layers)
{
    std::ifstream in(cmakeFile);
    if (!in)
        return {cmakeFile + ": cannot be read"};
    // Must not grow or be reordered from here on, because byName keeps pointers to its elements.
    std::vector<SLibrary> libraries = ReadLibraries(in);
    std::map<std::string, const SLibrary*> byName;
    std::vector<std::string> faults;
    // The floors of the whole file are settled before links are compared, so a library may link
    // one that is declared further down.
    for (SLibrary& library : libraries)
    {
        for (const std::string& dir : library.dirs)
        {
            const SFolder* folder = FindFolder(layers, dir);
            // An unlisted dir is reported, but the library still gets its floor from the other
            // dirs and its links are still checked.
            if (folder == nullptr)
                faults.push_back(library.name + ": its folder " + dir + " is not in the layer file");
            else if (library.top == nullptr || folder->floor > library.top->floor)
                library.top = folder;
        }
        byName[library.name] = &library;
    }
    for (const SLibrary& library : libraries)
    {
        for (const std::string& dep : library.deps)
        {
            const auto found = byName.find(dep);
            // Names that are no library of this file, such as Threads::Threads, are skipped, as
            // are libraries without a known floor.
            if (library.top == nullptr || found == byName.end() || found->second->top == nullptr)
                continue;
            const SFolder& to = *found->second->top;
            // Unlike includes, equal floors are reported even when both libraries stand in the
            // same folder.
            if (to.floor >= library.top->floor)
                faults.push_back(library.name + " links " + dep + " " +
                                 (to.floor > library.top->floor ? "upward" : "sideways") + ": layer " +
                                 Describe(*library.top) + " -> layer " + Describe(to));
        }
    }
    return faults;
}
} // namespace LayerCheck
