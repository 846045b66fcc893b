#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

// A program that writes files at the end of its work must never write over one it read: its user
// named it by mistake, or a file it read names it (a skin's picture). The files are read by many
// hands, the program's own and those of a bundle it loaded, all through this platform; so the
// platform keeps the list. While a log lives, every regular file the process opens for reading is
// noted in it by the file it is (its device and file number, whatever path led to it), with the path
// it was first opened by. So is every file that a file read names as one of its own (a skin names
// its pictures, fonts and included files, and a run may draw only some of them): a later run reads it.
namespace Platform::Runtime
{
class CSaveTarget;

class CReadFileLog
{
public:
    // Notes the files read from now on, until it goes.
    CReadFileLog();
    ~CReadFileLog();
    CReadFileLog(const CReadFileLog&) = delete;
    CReadFileLog& operator=(const CReadFileLog&) = delete;

    // The path a file of this device and number was first read by; false when none was read.
    bool Find(uint64_t device, uint64_t inode, std::string& path) const;

    // A regular file opened for reading, noted in every live log. CRegularFileReader notes each file
    // it opens; a reader that opens files otherwise (a library that takes a path) notes them itself.
    static void Note(uint64_t device, uint64_t inode, const char* path);
    // The same for a file a library opened by its path: the regular file the path names now.
    static void Note(const char* path);

    // A file that `namer` names as one of its own, read or not, noted in every live log. It is found as
    // a save to the path finds what it replaces: the regular file at the end of the path's links, and
    // the name it has in its folder, which also stands for a file not made yet. Nothing is noted for a
    // path that leads nowhere a file can be.
    static void NoteNamed(const char* path, const char* namer);
    // A file named, with the names that stand for it as well: those made of its path with one of the
    // insertions put in at `at` (an offset into the path), as a skin names a picture and its loader
    // reads "knob_hover.png" or "knob_mask.png" in the stead of "knob.png" when it is there.
    struct SNamedFamily
    {
        std::string path;
        size_t at = 0;
        // Null or empty for a file alone. Not kept: a log keeps a copy of each different list, whatever
        // module it came from is unloaded meanwhile.
        const std::vector<std::string>* insertions = nullptr;
    };
    // The same as NoteNamed for each path of each family, all named by `namer`; kept as they are
    // named and looked for only when a save is checked (FindNamed), a save being checked a few times a
    // run and a skin naming some fifty names a picture. A relative path is found from the working
    // folder then.
    static void NoteNamedFamilies(const std::vector<SNamedFamily>& families, const char* namer);
    // Whether any log lives: a process that keeps none need not gather what it would note.
    [[nodiscard]] static bool IsAnyLive();
    // Whether a save to the target would replace a file noted as named, or put one under a name noted:
    // the path it was named by, and what named it.
    bool FindNamed(const CSaveTarget& target, std::string& path, std::string& namer) const;

private:
    // A family kept: its folder as spelled, up to and with its last '/', and its names in it, each the
    // head, one of the insertions (or none: the name named) and the tail.
    struct SFamily
    {
        std::string folder;
        std::string head;
        std::string tail;
        // One of the lists kept; null for a name alone.
        const std::vector<std::string>* insertions = nullptr;
        std::string namer;

        [[nodiscard]] bool operator<(const SFamily& other) const;
        [[nodiscard]] bool HasName(const std::string& name) const;
    };
    using FamilyIterator = std::set<SFamily>::const_iterator;

    // The paths that the family's insertions make, each taken alone.
    static void NoteMembersAlone(const SNamedFamily& family, const char* namer);
    bool FindInFamilies(const CSaveTarget& target, std::string& path, std::string& namer) const;
    // The same for the families of one folder, [first, end).
    static bool FindInFolder(FamilyIterator first, FamilyIterator end, const CSaveTarget& target, std::string& path,
                             std::string& namer);

    struct SNamed
    {
        std::string path;
        std::string namer;
    };
    std::map<std::pair<uint64_t, uint64_t>, std::string> m_files;
    // Named files by the file found (device and number), and by their folder (device and number) and
    // name in it.
    std::map<std::pair<uint64_t, uint64_t>, SNamed> m_namedFiles;
    std::map<std::tuple<uint64_t, uint64_t, std::string>, SNamed> m_namedNames;
    // The families, those of a folder side by side.
    std::set<SFamily> m_namedFamilies;
    // The lists of insertions the families point to.
    std::set<std::vector<std::string>> m_insertionLists;
};
} // namespace Platform::Runtime
