// libFuzzer target over a chunk as a host gives it: the input is the record's data after the 56-byte
// header a saved chunk carries, handed to an instance of the product's bundle through its entry
// points and selectors (built with ORVAK_FUZZ=ON and clang, like the bundle it loads). Built once per
// chunk: the plug-in's state 'velm' (fuzz_state_chunk), and the effect layer's controls 'elck'
// (fuzz_control_chunk) and MIDI node id 'midi' (fuzz_midi_chunk), chosen by ORVAK_FUZZ_CHUNK_ID.
//
// Besides crashes, leaks, hangs and sanitizer findings, it checks the chunk's promise: a refused
// chunk leaves every chunk of the instance as it was; an accepted one leaves a state whose chunk is
// taken back and given out again unchanged, and compares equal to the instance. Comparing the input
// itself may answer either way, but never harms.
//
//   fuzz_state_chunk -dict=Tests/Fuzz/state.dict -max_total_time=300 new-units/ Tests/Fuzz/corpus/chunk
//   fuzz_control_chunk -dict=Tests/Fuzz/chunk.dict -max_total_time=300 new-units/ Tests/Fuzz/corpus/control-chunk
//   fuzz_midi_chunk -dict=Tests/Fuzz/chunk.dict -max_total_time=300 new-units/ Tests/Fuzz/corpus/midi-chunk

#include "FuzzPrivateHome.h"
#include "Host/CBundleAnalyser.h"
#include "Host/CBundleInstance.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{
using Host::CBundleInstance;

#ifndef ORVAK_FUZZ_CHUNK_ID
#define ORVAK_FUZZ_CHUNK_ID 0x76656C6Du // 'velm'
#endif
constexpr uint32_t kChunkId = ORVAK_FUZZ_CHUNK_ID;
constexpr size_t kHeaderSize = 56;

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

struct SFixture
{
    SFixture()
    {
        std::string error;
        analyser = Host::CBundleAnalyser::Open(ORVAK_BUNDLE_DIR, 48000.0, error);
        Require(analyser != nullptr);
        std::vector<CBundleInstance::SChunk> chunks;
        Require(Instance().GetChunks(chunks, error));
        for (const CBundleInstance::SChunk& chunk : chunks)
            if (chunk.id == kChunkId)
                header.assign(chunk.bytes.begin(), chunk.bytes.begin() + kHeaderSize);
        Require(header.size() == kHeaderSize);
    }

    ~SFixture()
    {
        analyser.reset();
    }

    [[nodiscard]] CBundleInstance& Instance() const { return analyser->GetInstance(); }

    [[nodiscard]] std::vector<CBundleInstance::SChunk> Chunks() const
    {
        std::vector<CBundleInstance::SChunk> chunks;
        std::string error;
        Require(Instance().GetChunks(chunks, error));
        return chunks;
    }

    // The record a host would hand over: the saved header (the host sets its total size), then the data.
    [[nodiscard]] CBundleInstance::SChunk Record(const uint8_t* data, size_t size) const
    {
        CBundleInstance::SChunk chunk;
        chunk.id = kChunkId;
        chunk.bytes = header;
        chunk.bytes.insert(chunk.bytes.end(), data, data + size);
        return chunk;
    }

    // First made, last gone: the plug-in's files live in it.
    OrvakFuzz::CPrivateHome home;
    std::unique_ptr<Host::CBundleAnalyser> analyser;
    std::vector<unsigned char> header;
};

bool SameBytes(const std::vector<CBundleInstance::SChunk>& a, const std::vector<CBundleInstance::SChunk>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].id != b[i].id || a[i].bytes != b[i].bytes)
            return false;
    return true;
}

SFixture& Fixture()
{
    static SFixture fixture;
    return fixture;
}
} // namespace

// The bundle is loaded before the first input, so that the fuzzer counts its code from the start.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    (void)Fixture();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The host keeps no chunk larger than this; the instance refuses far smaller ones unread.
    if (size > (1u << 20))
        return 0;
    SFixture& fixture = Fixture();
    const std::vector<CBundleInstance::SChunk> before = fixture.Chunks();
    const CBundleInstance::SChunk record = fixture.Record(data, size);
    (void)fixture.Instance().CompareChunk(record);
    Require(SameBytes(fixture.Chunks(), before));
    if (fixture.Instance().SetChunk(record) != 0)
    {
        Require(SameBytes(fixture.Chunks(), before));
        return 0;
    }
    const std::vector<CBundleInstance::SChunk> taken = fixture.Chunks();
    for (const CBundleInstance::SChunk& chunk : taken)
    {
        if (chunk.id != kChunkId)
            continue;
        Require(fixture.Instance().CompareChunk(chunk));
        Require(fixture.Instance().SetChunk(chunk) == 0);
    }
    Require(SameBytes(fixture.Chunks(), taken));
    return 0;
}
