/*
 * Keeps named values as raw 64-bit slots and converts them to and from the chunk's big-endian
 * layout. Names, slots and types sit in three parallel vectors, so an entry must be added to or
 * cleared from all three together. WriteChunk relies on GetDataSize for the size it clears and
 * announces, so both must count an entry's bytes alike. ReadChunk replaces the whole content, and
 * lookups share m_lastFound as their starting point.
 */
#include "PlugInLibrary/Effect/ChunkDataParser.h"

#include <cstring>

namespace
{
constexpr uint8_t kMarker[4] = {1, 1, 1, 1};

// Gives the next multiple of 4: 5 becomes 8, and 8 stays 8.
size_t RoundUp4(size_t n)
{
    return (n + 3) & ~size_t{3};
}

size_t ValueBytes(int32_t type)
{
    return type == ChunkDataParser::kDouble ? 8 : 4;
}

char TagLetter(int32_t type)
{
    switch (type)
    {
        case ChunkDataParser::kFloat: return 'f';
        case ChunkDataParser::kLong: return 'l';
        case ChunkDataParser::kDouble: return 'd';
        default: return 's';
    }
}

void PutBigEndian(uint8_t* out, uint64_t value, size_t bytes)
{
    for (size_t i = 0; i < bytes; ++i)
        out[i] = static_cast<uint8_t>(value >> (8 * (bytes - 1 - i)));
}

uint64_t GetBigEndian(const uint8_t* in, size_t bytes)
{
    uint64_t value = 0;
    for (size_t i = 0; i < bytes; ++i)
        value = value << 8 | in[i];
    return value;
}
} // namespace

ChunkDataParser::ChunkDataParser() = default;

ChunkDataParser::~ChunkDataParser() = default;

void ChunkDataParser::Clear()
{
    m_names.clear();
    m_values.clear();
    m_types.clear();
    m_lastFound = -1;
    m_version = -1;
}

bool ChunkDataParser::Add(const char* name, EType type, uint64_t slot)
{
    // The 2 is the tag's length, so the longest accepted name has 252 characters. ReadChunk looks
    // for the NUL within 255 bytes, which just covers tag, name and NUL.
    if (name == nullptr || std::strlen(name) + 2 > kMaxTagAndName)
        return false;
    m_names.emplace_back(name);
    m_values.push_back(slot);
    m_types.push_back(type);
    return true;
}

bool ChunkDataParser::AddLong(const char* name, int32_t value)
{
    // Going through uint32_t keeps the sign out of the slot's upper half: -1 is stored as
    // 0x00000000FFFFFFFF, the same slot ReadChunk builds from four bytes.
    return Add(name, kLong, static_cast<uint32_t>(value));
}

bool ChunkDataParser::AddDouble(const char* name, double value)
{
    uint64_t slot = 0;
    std::memcpy(&slot, &value, sizeof slot);
    return Add(name, kDouble, slot);
}

// Searches from the entry after the last hit and wraps round to it. Duplicate names are therefore
// found in turn: with two entries of one name, repeated lookups give 0, 1, 0.
int32_t ChunkDataParser::FindEntry(const char* name)
{
    const int32_t count = GetCount();
    if (m_lastFound >= count - 1)
        m_lastFound = -1;
    for (int32_t i = m_lastFound + 1; i < count; ++i)
    {
        if (m_names[static_cast<size_t>(i)] == name)
            return m_lastFound = i;
    }
    // The first loop began at entry 0 and has already compared the whole list.
    if (m_lastFound == -1)
        return -1;
    for (int32_t i = 0; i <= m_lastFound; ++i)
    {
        if (m_names[static_cast<size_t>(i)] == name)
            return m_lastFound = i;
    }
    return -1;
}

bool ChunkDataParser::GetLong(const char* name, int32_t* out)
{
    const int32_t index = FindEntry(name);
    // The stored type must match exactly; a short or float entry is not converted.
    if (index < 0 || m_types[static_cast<size_t>(index)] != kLong)
        return false;
    *out = static_cast<int32_t>(static_cast<uint32_t>(m_values[static_cast<size_t>(index)]));
    return true;
}

bool ChunkDataParser::GetDouble(const char* name, double* out)
{
    const int32_t index = FindEntry(name);
    if (index < 0 || m_types[static_cast<size_t>(index)] != kDouble)
        return false;
    std::memcpy(out, &m_values[static_cast<size_t>(index)], sizeof *out);
    return true;
}

int32_t ChunkDataParser::GetDataSize() const
{
    size_t size = sizeof kMarker;
    // The 3 covers the tag and the NUL. A long named "gain" takes RoundUp4(7) + 4 = 12 bytes, 16
    // with the marker. Rounding each entry by itself works because each one starts on a multiple
    // of 4.
    for (size_t i = 0; i < m_names.size(); ++i)
        size += RoundUp4(m_names[i].size() + 3) + ValueBytes(m_types[i]);
    return static_cast<int32_t>(size);
}

int32_t ChunkDataParser::WriteChunk(SFicPlugInChunk* chunk) const
{
    const auto size = static_cast<size_t>(GetDataSize());
    chunk->totalSize = static_cast<int32_t>(size) + kFicPlugInChunkHeaderSize;
    uint8_t* data = chunk->data;
    // The clearing also supplies each name's NUL and its padding, which the loop below skips
    // without writing.
    std::memset(data, 0, size);
    std::memcpy(data, kMarker, sizeof kMarker);
    size_t p = sizeof kMarker;
    for (size_t i = 0; i < m_names.size(); ++i)
    {
        data[p] = static_cast<uint8_t>(TagLetter(m_types[i]));
        data[p + 1] = '_';
        std::memcpy(data + p + 2, m_names[i].data(), m_names[i].size());
        p = RoundUp4(p + m_names[i].size() + 3);
        uint64_t value = m_values[i];
        // A short belongs in the first two of its four bytes, where ReadChunk looks: 0x1234 is
        // shifted to 0x12340000 and written as 12 34 00 00.
        if (m_types[i] == kShort)
            value = (value & 0xFFFF) << 16;
        PutBigEndian(data + p, m_types[i] == kDouble ? value : value & 0xFFFFFFFFu, ValueBytes(m_types[i]));
        p += ValueBytes(m_types[i]);
    }
    return 0;
}

bool ChunkDataParser::ReadChunk(const SFicPlugInChunk* chunk)
{
    Clear();
    m_version = chunk->version;
    if (chunk->totalSize < kFicPlugInChunkHeaderSize)
        return false;
    const auto n = static_cast<size_t>(chunk->totalSize - kFicPlugInChunkHeaderSize);
    const uint8_t* data = chunk->data;
    size_t p = 0;
    if (n > 3)
    {
        if (std::memcmp(data, kMarker, sizeof kMarker) != 0)
            return true;
        p = sizeof kMarker;
    }
    bool damaged = false;
    while (n > 4 && p < n)
    {
        // Limits the NUL search to the data's end as well as to the longest readable tag and name.
        const size_t room = std::min<size_t>(n - p, kMaxTagAndName + 1);
        const void* end = std::memchr(data + p, 0, room);
        if (end == nullptr)
        {
            damaged = true;
            break;
        }
        const size_t length = static_cast<size_t>(static_cast<const uint8_t*>(end) - (data + p));
        // May land past the data's end; the check of q + bytes below catches that before the value
        // is read.
        size_t q = RoundUp4(p + length + 1);
        EType type = kLong;
        // A string shorter than the tag takes the default branch, which also keeps length - 2
        // below from wrapping.
        switch (length >= 2 ? data[p] : 0)
        {
            case 'd': type = kDouble; break;
            case 'f': type = kFloat; break;
            case 'l': type = kLong; break;
            case 's': type = kShort; break;
            default: damaged = true; break;
        }
        if (damaged)
            break;
        // A short needs just its two value bytes to be present, so a last entry without its two
        // padding bytes still reads.
        const size_t bytes = type == kShort ? 2 : ValueBytes(type);
        if (q + bytes > n)
        {
            damaged = true;
            break;
        }
        uint64_t value = GetBigEndian(data + q, bytes);
        q += ValueBytes(type);
        m_names.emplace_back(reinterpret_cast<const char*>(data + p + 2), length - 2);
        m_values.push_back(value);
        m_types.push_back(type);
        if (q >= n)
            return true;
        p = q;
    }
    if (!damaged)
        return true;
    // Drops the entries read before the damage. Clear also resets the version, so it is set again.
    Clear();
    m_version = chunk->version;
    return false;
}
