#include "Host/HostStateFile.h"

#include "Host/HostFileRead.h"

#include <cstring>
#include <fstream>

namespace Host
{
namespace
{
constexpr char kMagic[8] = {'V', 'L', 'R', 'H', 'S', 'T', '0', '1'};
constexpr auto kMaxChunks = static_cast<uint32_t>(CBundleInstance::kMaxChunks);
constexpr auto kMaxChunkBytes = static_cast<uint32_t>(CBundleInstance::kMaxChunkBytes);
// The host's whole file is bounded as one chunk is: a longer file is not read at all.
constexpr size_t kMaxFileBytes = static_cast<size_t>(CBundleInstance::kMaxChunkBytes);

void PutWord(std::string& out, uint32_t word)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((word >> shift) & 0xFF));
}

// Reads a big-endian word at `at`, or false when fewer than four bytes remain.
bool GetWord(const std::string& in, size_t& at, uint32_t& word)
{
    if (in.size() - at < 4)
        return false;
    word = 0;
    for (int i = 0; i < 4; ++i)
        word = word << 8 | static_cast<unsigned char>(in[at + static_cast<size_t>(i)]);
    at += 4;
    return true;
}
} // namespace

bool WriteHostStateFile(const std::string& path, const std::vector<CBundleInstance::SChunk>& chunks,
                        std::string& error)
{
    std::string bytes(kMagic, sizeof kMagic);
    PutWord(bytes, static_cast<uint32_t>(chunks.size()));
    for (const CBundleInstance::SChunk& chunk : chunks)
    {
        PutWord(bytes, chunk.id);
        PutWord(bytes, static_cast<uint32_t>(chunk.bytes.size()));
        bytes.append(reinterpret_cast<const char*>(chunk.bytes.data()), chunk.bytes.size());
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    file.close();
    if (!file)
    {
        error = "cannot write the state to '" + path + "'";
        return false;
    }
    return true;
}

bool ReadHostStateFile(const std::string& path, std::vector<CBundleInstance::SChunk>& chunks, std::string& error)
{
    std::string in;
    std::string reason;
    if (!ReadRegularFile(path, kMaxFileBytes, in, reason))
    {
        error = "cannot read the state '" + path + "': " + reason;
        return false;
    }
    if (in.size() < sizeof kMagic || std::memcmp(in.data(), kMagic, sizeof kMagic) != 0)
    {
        error = "'" + path + "' is not a state file of this host";
        return false;
    }
    size_t at = sizeof kMagic;
    uint32_t count = 0;
    std::vector<CBundleInstance::SChunk> read;
    bool whole = GetWord(in, at, count) && count <= kMaxChunks;
    for (uint32_t i = 0; whole && i < count; ++i)
    {
        CBundleInstance::SChunk chunk;
        uint32_t size = 0;
        whole = GetWord(in, at, chunk.id) && GetWord(in, at, size) && size <= kMaxChunkBytes && size <= in.size() - at;
        if (whole)
        {
            const auto* bytes = reinterpret_cast<const unsigned char*>(in.data()) + at;
            chunk.bytes.assign(bytes, bytes + size);
            at += size;
            read.push_back(std::move(chunk));
        }
    }
    if (!whole || at != in.size())
    {
        error = "the state '" + path + "' is cut short or damaged (" + std::to_string(in.size()) +
                " bytes); nothing of it was applied";
        return false;
    }
    chunks = std::move(read);
    return true;
}
} // namespace Host
