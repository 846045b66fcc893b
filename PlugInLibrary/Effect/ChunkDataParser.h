#pragma once

#include "Platform/HostInterface/HostInterface.h"

#include <stdint.h>

#include <string>
#include <vector>

// A small list of named, typed values and its chunk layout: after the host's 56-byte header, the
// marker 01 01 01 01, then per entry a two-letter tag ("f_", "l_", "d_", "s_"), the name and a NUL,
// zeros up to a multiple of 4 from the data's start, and the value, big-endian.
class ChunkDataParser
{
public:
    enum EType
    {
        kFloat = 1,
        kLong = 2,
        kDouble = 3,
        kShort = 4,
    };
    // A tag and name longer than this cannot be read back.
    static constexpr size_t kMaxTagAndName = 254;

    ChunkDataParser();
    virtual ~ChunkDataParser();

    void Clear();
    // False, and nothing added, for a name too long to read back.
    bool AddLong(const char* name, int32_t value);
    bool AddDouble(const char* name, double value);
    // The index of the entry with the name, or -1. Lookups in written order cost one comparison each.
    [[nodiscard]] int32_t FindEntry(const char* name);
    [[nodiscard]] bool GetLong(const char* name, int32_t* out);
    [[nodiscard]] bool GetDouble(const char* name, double* out);
    [[nodiscard]] int32_t GetDataSize() const;
    // Writes the size word and the data; the record must hold GetDataSize() + 56 bytes.
    int32_t WriteChunk(SFicPlugInChunk* chunk) const;
    // Reads the record's entries, the record holding its size word's bytes. False for a damaged
    // chunk (a size below the header, a name without its NUL, an unknown tag, a value past the end),
    // which leaves the parser empty. A chunk without the marker reads as empty and undamaged.
    bool ReadChunk(const SFicPlugInChunk* chunk);

    [[nodiscard]] int32_t GetCount() const { return static_cast<int32_t>(m_names.size()); }
    [[nodiscard]] int32_t GetVersion() const { return m_version; }

private:
    bool Add(const char* name, EType type, uint64_t slot);

    int32_t m_lastFound = -1;
    int32_t m_version = -1;
    std::vector<std::string> m_names;
    std::vector<uint64_t> m_values;
    std::vector<int32_t> m_types;
};
