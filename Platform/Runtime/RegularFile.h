#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

// Every file that a user, a skin or a data folder names may be anything: a folder, a device that
// never ends, a FIFO that nobody writes to (opening one for reading waits for a writer, perhaps
// forever) or a file far too large. Each reader of such a file opens it here: without waiting, and
// then asks the open descriptor itself what it is, so that only a regular file within the reader's
// limit is read and nothing can be swapped in between the look and the read. What is refused is
// refused at once, with the reason in a few words (no path in it: the caller names the file).
namespace Platform::Runtime
{
// Why a file of this kind (a stat's st_mode) is neither read nor saved as a regular file, in a few
// words: "it is a folder".
const char* NotRegularFileReason(unsigned mode);

// The limit of a reader that reads the file piece by piece and needs no bound of its own.
inline constexpr size_t kAnyRegularFileSize = SIZE_MAX;

// A regular file opened for reading, read piece by piece or whole, never past limit + 1 bytes
// whatever it grows to meanwhile. Every file it opens is noted in the live read logs (CReadFileLog).
class CRegularFileReader
{
public:
    CRegularFileReader() = default;
    ~CRegularFileReader();
    CRegularFileReader(const CRegularFileReader&) = delete;
    CRegularFileReader& operator=(const CRegularFileReader&) = delete;

    // Opens the file when it is a regular file of at most `limit` bytes; false with the reason
    // otherwise. A reader opened before is closed first.
    bool Open(const char* path, size_t limit, std::string& reason);
    void Close();
    [[nodiscard]] bool IsOpen() const { return m_descriptor >= 0; }
    // The size the file had when it was opened.
    [[nodiscard]] size_t GetSize() const { return m_size; }
    // Which file the path led to, whatever its spelling: the device and the file number on it.
    [[nodiscard]] uint64_t GetDevice() const { return m_device; }
    [[nodiscard]] uint64_t GetInode() const { return m_inode; }
    // For positioned reads (pread); still owned by the reader.
    [[nodiscard]] int GetDescriptor() const { return m_descriptor; }

    // Fills `size` bytes; false, with the reason, when the file ends first, cannot be read or would
    // pass the limit.
    bool Read(void* bytes, size_t size, std::string& reason);
    // The rest of the file, read straight into `bytes` (replaced); false, with the reason, when it
    // cannot be read or passes the limit.
    bool ReadRest(std::string& bytes, std::string& reason);
    // True when the file holds nothing more; false, with the reason, when it does or cannot be read.
    bool AtEnd(std::string& reason);

    // Hands the open file over as a C stream ("rb") to a library that reads through one; the
    // stream's owner closes it. Null, the file still the reader's, when no stream can be made.
    [[nodiscard]] std::FILE* TakeStream();

private:
    int m_descriptor = -1;
    size_t m_size = 0;
    size_t m_limit = 0;
    size_t m_read = 0;
    uint64_t m_device = 0;
    uint64_t m_inode = 0;
};

// A reason given above in the words of the others where the system's differ: a missing file, or one
// that may not be read, is said alike whichever file it is and whoever reads it.
std::string FileReasonInWords(const std::string& reason);

// The whole file when it is a regular file of at most `limit` bytes; false with the reason otherwise.
bool ReadRegularFile(const char* path, size_t limit, std::string& bytes, std::string& reason);

// The path of the regular file the path leads to, every link, ".", ".." and doubled "/" resolved: one
// text for the one file, however it is spelled. False, with the reason, for anything else.
bool ResolveRegularFilePath(const char* path, std::string& resolved, std::string& reason);

// Saves `size` bytes as the file at `path` so that the file is never seen half written: they go to a
// new file beside it in the same folder, which replaces it (rename) only once written and flushed
// (CSaveTarget, found and saved at once). A file that was there keeps its permissions (and its owner
// where the system lets us); a symbolic link keeps pointing where it did, at the new content. Anything
// at the path that is not a regular file (a folder, a FIFO, a device) is refused at once. On any
// failure the file that was there stays exactly as it was, nothing is left beside it, and the answer
// is false with the reason in a few words.
bool WriteRegularFile(const char* path, const void* bytes, size_t size, std::string& reason);

// Whether WriteRegularFile could save at `path` now, found out long before the save: what is there
// is taken as the save takes it, and the new file it would make beside it is made and removed again.
// False with the reason in a few words, the system's among them when the new file cannot be made.
bool CanWriteRegularFile(const char* path, std::string& reason);
} // namespace Platform::Runtime
