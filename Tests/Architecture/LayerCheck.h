#pragma once

#include <string>
#include <vector>

// Checks the project's includes against its layer order (cmake/Layers.txt). The file lists one floor per
// line, lowest first, each floor the folders standing on it; a file belongs to the longest listed folder
// that holds it. A quoted include may reach the including file's own folder or a folder of a lower floor.
namespace LayerCheck
{
struct SFolder
{
    std::string path; // from the source root, without a trailing slash
    int floor = 0;    // 0 = lowest
    int line = 0;     // line of the layer file
};

struct SLayers
{
    std::vector<SFolder> folders;
    // Faults of the file itself: a folder listed twice, a floor that cannot be read.
    std::vector<std::string> faults;
};

// Reads a layer file: '#' starts a comment, blank lines are ignored.
SLayers ReadLayers(const std::string& layerFile);

// The listed folder that holds `path` (a path from the source root), or nullptr.
const SFolder* FindFolder(const SLayers& layers, const std::string& path);

// Every include of the files under `roots` (folders of `sourceRoot`) that goes upward or sideways, and
// every file that no listed folder holds, one message each, naming file, line and both layers. An
// include resolves as the build resolves it: beside the including file, then under Source/Common, then
// under the source root; one that reaches no file of the tree (a system or generated header) is left out.
std::vector<std::string> CheckIncludes(const std::string& sourceRoot, const std::vector<std::string>& roots,
                                       const SLayers& layers);

// Every library of the CMake file (its orvak_add_library calls) that links one of the file's libraries
// standing on the same or a higher floor, one message each. A library stands on the highest floor of
// its folders; a library whose folders are not listed is reported too.
std::vector<std::string> CheckLibraries(const std::string& cmakeFile, const SLayers& layers);
} // namespace LayerCheck
