#pragma once

#include <cstddef>
#include <string>

namespace Host
{
// The largest state file the host reads: far above any real instance's state (a few hundred
// kilobytes), so a larger file is damage.
inline constexpr size_t kMaxStateFileBytes = size_t{16} << 20;

// Reads a whole file the user named, which may be anything: only a regular file of at most `limit`
// bytes is read, its size checked before the read and never more than limit + 1 bytes taken, so a
// folder, a device such as /dev/zero, a FIFO without a writer or a huge file is refused at once.
// False with the reason (no path in it: the caller names the file) otherwise.
bool ReadRegularFile(const std::string& path, size_t limit, std::string& bytes, std::string& reason);

// The same file read piece by piece, for a reader that keeps its parts apart (the chunks of a state
// file) rather than copying them out of a whole: opened only when it is a regular file of at most
// `limit` bytes, and never read past limit + 1 bytes.
class CRegularFileReader
{
public:
    CRegularFileReader() = default;
    ~CRegularFileReader();
    CRegularFileReader(const CRegularFileReader&) = delete;
    CRegularFileReader& operator=(const CRegularFileReader&) = delete;

    // False with the reason (no path in it) when the file cannot be opened or is not such a file.
    bool Open(const std::string& path, size_t limit, std::string& reason);
    // The size the file had when it was opened.
    [[nodiscard]] size_t GetSize() const { return m_size; }
    // Fills `size` bytes; false, with the reason, when the file ends first, cannot be read or would
    // pass the limit.
    bool Read(void* bytes, size_t size, std::string& reason);
    // True when the file holds nothing more; false, with the reason, when it does or cannot be read.
    bool AtEnd(std::string& reason);

private:
    int m_descriptor = -1;
    size_t m_size = 0;
    size_t m_limit = 0;
    size_t m_read = 0;
};
} // namespace Host
