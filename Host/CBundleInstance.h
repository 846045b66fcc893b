#pragma once

#include "Host/CBundleEngine.h"
#include "Platform/HostInterface/StandInNativeHost.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace Host
{
class CPlugInBundle;

// One instance of a bundle's plug-in, reached only through its selectors: its controls, its state
// chunks and its render callback. The instance is of the bundle's first type with two inputs and two
// outputs (its first type when none has). Blocks go in through Render, which the audio thread runs;
// everything else is for the main thread.
class CBundleInstance
{
    struct SFreeBuffer
    {
        void operator()(float* buffer) const { std::free(buffer); }
    };
    // A block's buffer, zeroed where it was made: a fresh large allocation is zero already, so that
    // making one costs nothing until the blocks reach into it.
    using CZeroedBuffer = std::unique_ptr<float[], SFreeBuffer>;

public:
    static constexpr const char* kOutputPrefix = "OUT:";
    // The chunk of the product's state: its document after the chunk's header.
    static constexpr uint32_t kStateChunkId = 0x76656C6D; // 'velm'

    struct SControl
    {
        // The longest of the control's names.
        std::string name;
        // Discrete controls count their values; continuous ones answer 0 or less.
        int32_t steps = 0;
        // The engine's name for the control, which its tokens carry.
        uintptr_t nameId = 0;

        // The instance's outputs are the controls whose names carry kOutputPrefix.
        [[nodiscard]] bool IsOutput() const { return name.rfind(kOutputPrefix, 0) == 0; }
    };
    // A chunk as the host keeps it: the whole record, header included.
    struct SChunk
    {
        uint32_t id = 0;
        std::vector<unsigned char> bytes;

        // The id as messages name the chunk: its four characters in single quotes ('velm') when each
        // is a printable ASCII character other than a quote or a backslash, else its value in hex
        // (0x76656C00), so that a damaged id shows what it holds.
        [[nodiscard]] std::string GetIdText() const;
    };

    static constexpr int kMaxFrames = 65536;
    // Far above any real instance's state: a larger count or chunk, from the plug-in or from a
    // saved state, is damage.
    static constexpr int32_t kMaxChunks = 64;
    static constexpr int32_t kMaxChunkBytes = 16 << 20;

    // Null with a message naming the bundle's module and the host error.
    static std::unique_ptr<CBundleInstance> Create(CPlugInBundle& bundle, CBundleEngine& engine, double sampleRate,
                                                   std::string& error);
    ~CBundleInstance();
    CBundleInstance(const CBundleInstance&) = delete;
    CBundleInstance& operator=(const CBundleInstance&) = delete;

    // Controls are numbered from 1.
    [[nodiscard]] int GetControlCount() const { return static_cast<int>(m_controls.size()); }
    [[nodiscard]] const SControl& GetControl(int control) const { return m_controls[static_cast<size_t>(control - 1)]; }
    // The control whose engine name this is, or 0.
    [[nodiscard]] int FindControlByNameId(uintptr_t nameId) const;
    // Hands a value the engine sent back to the control it names; false when it names none of this
    // instance's.
    bool TakeToken(const SEngineToken& token);
    [[nodiscard]] int32_t GetControlValue(int control) const;
    // As a host's automation sets it; the host error or 0.
    int32_t SetControlValue(int control, int32_t value);
    // As the engine reports a value back.
    int32_t UpdateControlValue(int control, int32_t value);
    [[nodiscard]] std::string GetValueText(int control, int32_t value) const;

    // Every chunk the instance lists, or false with the host error.
    bool GetChunks(std::vector<SChunk>& chunks, std::string& error) const;
    // 0 when the instance took the chunk, else its host error.
    int32_t SetChunk(const SChunk& chunk) const;
    // As SetChunk, for a chunk the caller keeps no further use for: handed over where it lies rather
    // than copied, so a large one costs nothing more. Its record's size field is set to its length.
    int32_t HandOverChunk(SChunk& chunk) const;
    // Whether the instance's state equals the chunk; false also when it cannot compare.
    [[nodiscard]] bool CompareChunk(const SChunk& chunk) const;

    // The control changes reach the instance's MIDI input with the next block; false when the
    // instance opened none.
    bool QueueControlChanges(std::vector<SDirectMIDIEvent> events);
    [[nodiscard]] bool HasMIDIInput() const { return m_midiClient != nullptr; }

    // The engine's sample rate for the bundle's instances.
    int32_t SetSampleRate(double sampleRate) const;

    // The instance's view: its size, and the port it shows in (null takes it away); the host error or 0.
    int32_t GetViewRect(Rect& rect) const;
    int32_t SetViewPort(GrafPtr port) const;

    // Hands the next Render one block of `frames` frames (at most kMaxFrames) where it lies, as an
    // engine hands a plug-in its track's buffers, without a copy: the block must stay valid and
    // unchanged until Render returns. Before the first block the inputs are silent.
    void PrepareBlock(const float* left, const float* right, int frames);
    // The prepared block through the instance's render callback: for the audio thread.
    void Render();
    static void RenderJob(void* instance) { static_cast<CBundleInstance*>(instance)->Render(); }
    // The block's audio outputs as the instance left them.
    [[nodiscard]] const float* GetOutput(int channel) const { return m_outputs[static_cast<size_t>(channel)].get(); }

    [[nodiscard]] uint32_t GetTypeId() const { return m_type; }
    [[nodiscard]] int32_t GetInstanceNumber() const { return m_instance; }

private:
    CBundleInstance(CPlugInBundle& bundle, CBundleEngine& engine) : m_bundle(bundle), m_engine(engine) {}
    bool Open(double sampleRate, std::string& error);
    // The buffer the engine points slot `slot` at: the block's inputs, then the outputs.
    [[nodiscard]] void* SlotBuffer(int slot) const;

    CPlugInBundle& m_bundle;
    CBundleEngine& m_engine;
    Platform::HostInterface::CStandInHostInstance m_host;
    uint32_t m_type = 0;
    int32_t m_instance = 0;
    bool m_created = false;
    std::vector<SControl> m_controls;
    CBundleEngine::SWorker m_worker;
    SDirectMIDIClientTable* m_midiClient = nullptr;
    int32_t m_midiSlot = 0;
    CZeroedBuffer m_outputs[2];
    // Both inputs before the first block.
    CZeroedBuffer m_silence;
    CZeroedBuffer m_fallback;
    void* m_slots[4] = {};
    // The block's two inputs, as PrepareBlock was given them.
    const float* m_inputs[2] = {};
    SPIWorkerBlock m_block{};
    SPIRenderContext m_context{};
};
} // namespace Host
