#include "Host/HostStateFile.h"

#include "Host/HostFileKinds.h"
#include "Host/HostFileRead.h"
#include "Host/HostText.h"

#include <string_view>

namespace Host
{
namespace
{
constexpr std::string_view kMagic = kBundleStateMark;
constexpr auto kMaxChunks = static_cast<uint32_t>(CBundleInstance::kMaxChunks);
constexpr auto kMaxChunkBytes = static_cast<uint32_t>(CBundleInstance::kMaxChunkBytes);
// The host's whole file is bounded as one chunk is: a longer file is not read at all.
constexpr size_t kMaxFileBytes = kMaxStateFileBytes;
static_assert(kMaxStateFileBytes == static_cast<size_t>(CBundleInstance::kMaxChunkBytes),
              "a state file holds at most one chunk of the largest size");

void PutWord(std::string& out, uint32_t word)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((word >> shift) & 0xFF));
}

// Reads a big-endian word from the file, or false when fewer than four bytes are left of it.
bool GetWord(CRegularFileReader& file, size_t& left, uint32_t& word)
{
    unsigned char bytes[4] = {};
    std::string reason;
    if (left < sizeof bytes || !file.Read(bytes, sizeof bytes, reason))
        return false;
    left -= sizeof bytes;
    word = 0;
    for (const unsigned char byte : bytes)
        word = word << 8 | byte;
    return true;
}
} // namespace

std::string MakeHostStateFile(const std::vector<CBundleInstance::SChunk>& chunks)
{
    std::string bytes(kMagic);
    PutWord(bytes, static_cast<uint32_t>(chunks.size()));
    for (const CBundleInstance::SChunk& chunk : chunks)
    {
        PutWord(bytes, chunk.id);
        PutWord(bytes, static_cast<uint32_t>(chunk.bytes.size()));
        bytes.append(reinterpret_cast<const char*>(chunk.bytes.data()), chunk.bytes.size());
    }
    return bytes;
}

bool WriteHostStateFile(const std::string& path, const std::vector<CBundleInstance::SChunk>& chunks,
                        std::string& error)
{
    const std::string bytes = MakeHostStateFile(chunks);
    std::string reason;
    if (!WriteRegularFile(path.c_str(), bytes.data(), bytes.size(), reason))
    {
        error = "cannot write the state to '" + path + "': " + reason;
        return false;
    }
    return true;
}

bool ReadHostStateFile(const std::string& path, std::vector<CBundleInstance::SChunk>& chunks, std::string& error)
{
    // Each chunk is read straight into its own bytes: a large state costs its size once, not once
    // for the file and again for the chunk.
    CRegularFileReader file;
    std::string reason;
    if (!file.Open(path.c_str(), kMaxFileBytes, reason))
    {
        error = "cannot read the state '" + path + "': " + FileReasonInWords(reason);
        return false;
    }
    char magic[kMagic.size()] = {};
    if (!file.Read(magic, sizeof magic, reason) || std::string_view(magic, sizeof magic) != kMagic)
    {
        std::string head;
        if (ReadFileStart(path, head, reason) && KindOfFileStart(head) == EFileKind::DirectState)
            error = "'" + path + "' is a state of --direct (its XML document), which a run through the bundle does "
                    "not read: give it with --direct";
        else
            error = "'" + path + "' is not a state file of this host";
        return false;
    }
    // What remains of the file as its size was announced: no chunk may claim more.
    size_t left = file.GetSize() - kMagic.size();
    uint32_t count = 0;
    std::vector<CBundleInstance::SChunk> read;
    bool whole = GetWord(file, left, count) && count <= kMaxChunks;
    for (uint32_t i = 0; whole && i < count; ++i)
    {
        CBundleInstance::SChunk chunk;
        uint32_t size = 0;
        whole = GetWord(file, left, chunk.id) && GetWord(file, left, size) && size <= kMaxChunkBytes && size <= left;
        if (whole)
        {
            chunk.bytes.resize(size);
            whole = file.Read(chunk.bytes.data(), size, reason);
            left -= size;
            read.push_back(std::move(chunk));
        }
    }
    if (!whole || left != 0 || !file.AtEnd(reason))
    {
        error = "the state '" + path + "' is cut short or damaged (" + std::to_string(file.GetSize()) +
                " bytes); nothing of it was applied";
        return false;
    }
    chunks = std::move(read);
    return true;
}
} // namespace Host
