/*
 * Tells from a module's headers alone whether its file is long enough for what they point to.
 * IsWholeElfModule reads the ELF header, then tests the program header table, each segment and the
 * section header table in that order, and the first failure gives the reason. Segments are read
 * only once their table is known to lie within the file.
 */
#include "Host/ElfModuleCheck.h"
#include "Host/HostFileRead.h"

#include <elf.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace Host
{
namespace
{
// Whether [offset, offset + count * size) lies within `fileSize` bytes, without overflow.
bool WithinFile(uint64_t offset, uint64_t count, uint64_t size, uint64_t fileSize)
{
    if (offset > fileSize)
        return false;
    const uint64_t room = fileSize - offset;
    // Dividing the room avoids a product that could overflow. With offset 64, size 56 and a file
    // of 1000 bytes the room is 936, so 16 entries fit and 17 do not.
    return size == 0 || count <= room / size;
}

// pread may return fewer bytes than asked, so the loop goes on from what is done; an end of file
// before `size` bytes counts as a failure.
bool ReadAt(int descriptor, void* into, size_t size, uint64_t offset)
{
    auto* bytes = static_cast<char*>(into);
    size_t done = 0;
    while (done < size)
    {
        const ssize_t count = pread(descriptor, bytes + done, size - done, static_cast<off_t>(offset + done));
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        done += static_cast<size_t>(count);
    }
    return true;
}

std::string CutShort(uint64_t needed, uint64_t fileSize)
{
    return "it is cut short: its headers need " + std::to_string(needed) + " bytes, the file holds " +
           std::to_string(fileSize);
}
} // namespace

bool IsWholeElfModule(const std::string& path, std::string& reason)
{
    CRegularFileReader file;
    std::string ignored;
    if (!file.Open(path.c_str(), Platform::Runtime::kAnyRegularFileSize, ignored))
        return true; // the loader says why it cannot load it
    const int descriptor = file.GetDescriptor();
    const uint64_t fileSize = file.GetSize();
    Elf64_Ehdr header{};
    bool whole = true;
    // The identification bytes are read on their own first: their class byte says whether the rest
    // has the 64-bit layout. Any other file skips the checks and passes.
    if (fileSize >= EI_NIDENT && ReadAt(descriptor, header.e_ident, EI_NIDENT, 0) &&
        std::memcmp(header.e_ident, ELFMAG, SELFMAG) == 0 && header.e_ident[EI_CLASS] == ELFCLASS64)
    {
        if (fileSize < sizeof header || !ReadAt(descriptor, &header, sizeof header, 0))
        {
            reason = CutShort(sizeof header, fileSize);
            whole = false;
        }
        else if (header.e_phentsize != sizeof(Elf64_Phdr) ||
                 !WithinFile(header.e_phoff, header.e_phnum, sizeof(Elf64_Phdr), fileSize))
        {
            reason = header.e_phentsize != sizeof(Elf64_Phdr)
                         ? "its program headers are damaged"
                         : CutShort(header.e_phoff + uint64_t{header.e_phnum} * sizeof(Elf64_Phdr), fileSize);
            whole = false;
        }
        // Only p_filesz bytes must be in the file; a larger size in memory is zero-filled by the
        // loader.
        for (uint16_t i = 0; whole && i < header.e_phnum; ++i)
        {
            Elf64_Phdr segment{};
            if (!ReadAt(descriptor, &segment, sizeof segment, header.e_phoff + uint64_t{i} * sizeof segment))
            {
                reason = "its program headers cannot be read";
                whole = false;
            }
            else if (!WithinFile(segment.p_offset, 1, segment.p_filesz, fileSize))
            {
                reason = CutShort(segment.p_offset + segment.p_filesz, fileSize);
                whole = false;
            }
        }
        // An e_shoff of 0 means that the module has no section header table, which is valid.
        if (whole && header.e_shoff != 0 &&
            !WithinFile(header.e_shoff, header.e_shnum, header.e_shentsize, fileSize))
        {
            reason = CutShort(header.e_shoff + uint64_t{header.e_shnum} * header.e_shentsize, fileSize);
            whole = false;
        }
    }
    return whole;
}
} // namespace Host
