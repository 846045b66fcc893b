#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

struct stat;

namespace Platform::Runtime
{
// Where a save goes, found once and kept until the save: the folder that holds the file, held open so
// that the save lands in that folder whatever is renamed or linked meanwhile, the file's name in it,
// and which file the name held then (or that it held none). The save replaces only what was found:
// right before the new file takes the name, the name must still hold that file, or still none.
// A program that checks where its outputs go when its work starts and saves them when it ends finds
// them again before the save: when the new look is not the same file as the old one, what it checked
// no longer holds, and it checks again.
class CSaveTarget
{
public:
    CSaveTarget() = default;
    ~CSaveTarget();
    CSaveTarget(CSaveTarget&& other) noexcept;
    CSaveTarget& operator=(CSaveTarget&& other) noexcept;
    CSaveTarget(const CSaveTarget&) = delete;
    CSaveTarget& operator=(const CSaveTarget&) = delete;

    // Finds what a save to `path` replaces: the end of the path's chain of symbolic links, so that a
    // link stays and the file it names gets the new content (a link that leads nowhere names the file
    // to make). False, with the reason in a few words, when no save may go there: its folder cannot
    // be opened, the name holds something other than a regular file (a folder, a FIFO, a device, a
    // loop of links), or a file its owner made read-only.
    bool Find(const char* path, std::string& reason);
    // The folder a path's last name is looked for in, and that name ("." for a path that ends in a
    // slash, which names a folder), as Find takes them apart.
    [[nodiscard]] static std::string FolderOf(const std::string& path);
    [[nodiscard]] static std::string NameOf(const std::string& path);
    [[nodiscard]] bool IsFound() const { return m_folder >= 0; }
    // After a failed Find: whether it failed because the folder could not be opened.
    [[nodiscard]] bool LacksFolder() const { return m_lacksFolder; }

    // Whether a file was there when it was found, and which: its device and number.
    [[nodiscard]] bool Exists() const { return m_file.exists; }
    [[nodiscard]] uint64_t GetDevice() const { return m_file.device; }
    [[nodiscard]] uint64_t GetInode() const { return m_file.inode; }
    // How many names the file found had (its hard links); 0 for none found.
    [[nodiscard]] uint64_t GetLinkCount() const { return m_file.links; }
    // The folder the file is in (its device and number) and the file's name there: where a save puts
    // it, whether or not a file is there yet.
    [[nodiscard]] uint64_t GetFolderDevice() const { return m_folderDevice; }
    [[nodiscard]] uint64_t GetFolderInode() const { return m_folderInode; }
    [[nodiscard]] const std::string& GetName() const { return m_name; }
    // Whether a save through either replaces the same file: the one file found by both, or, where
    // neither found one, the same name in the same folder.
    [[nodiscard]] bool IsSameFileAs(const CSaveTarget& other) const;

    // The first `count` bytes at most of the file found, for a look at its kind before it is replaced:
    // not a read of the program's (no log notes it). False, with the reason, when the name no longer
    // holds that file or it cannot be read.
    bool ReadStart(size_t count, std::string& head, std::string& reason) const;
    // Whether a file can be made in the folder, found out by making the save's new file and removing
    // it: a folder of a file system that makes none (/proc) passes every look at its modes. False with
    // the system's reason.
    bool CanMakeFile(std::string& reason) const;
    // Saves `size` bytes so that the file is never seen half written: they go to a new file in the
    // folder, written and flushed, which then takes the name, only if the name still holds what was
    // found. A file replaced passes its permissions on (and its owner where the system lets us). On
    // any failure the file there stays exactly as it was, nothing is left beside it, and the answer
    // is false with the reason in a few words. Once saved, the target is the new file.
    bool Save(const void* bytes, size_t size, std::string& reason);

    // For tests: called in a save once the new file is written, right before the last look at the
    // name; null for none.
    void SetBeforeReplace(std::function<void()> hook) { m_beforeReplace = std::move(hook); }

private:
    // The file the name holds: which it is, and what a file that replaces it takes over.
    struct SFile
    {
        bool exists = false;
        uint64_t device = 0;
        uint64_t inode = 0;
        uint64_t links = 0;
        unsigned mode = 0;
        unsigned owner = 0;
        unsigned group = 0;
    };
    static SFile FileOf(const struct stat& info);
    // Whether the file is the one found.
    [[nodiscard]] bool IsHeldFile(const struct stat& info) const;

    void Close();
    // Whether the name holds what was found; the reason when not.
    bool HoldsWhatWasFound(std::string& reason) const;

    // The folder, opened as a place (O_PATH): -1 when none was found.
    int m_folder = -1;
    uint64_t m_folderDevice = 0;
    uint64_t m_folderInode = 0;
    std::string m_name;
    bool m_lacksFolder = false;
    SFile m_file;
    std::function<void()> m_beforeReplace;
};
} // namespace Platform::Runtime
