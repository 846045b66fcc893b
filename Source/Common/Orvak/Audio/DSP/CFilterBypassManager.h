#pragma once

#include "Orvak/Audio/DSP/CDynamicAudioStream.h"
#include "Orvak/Containers/TDynamicCollection.h"
#include "Orvak/Core/THolder.h"

#include <atomic>
#include <cstdint>

namespace Orvak::Audio::DSP
{
class IFilter;
struct CProcessBlock;

using CBypassBuffers = Containers::TDynamicCollection<CDynamicAudioStream, IAudioStream>;

// The master bypass of a plug-in: runs the filter on each block and, when the bypass state changes,
// cross-fades between the filter's output (wet, gain 1) and the block's input (dry, gain 0) instead
// of switching at once. While bypassed the filter keeps running on silence, so that its tail and
// state go on, and the input passes through.
//
// Process, ProcessSilence and SetBypass run on the audio thread; SetSampleRate and SetRampTime may
// come from the thread that changes the rate. The state is kept in atomics and read once per block,
// so none of them waits for another: gain, ramp and bypass state share one word, so that a block
// works with one consistent state. A rate change that lands during a block wins over what the block
// would store; the block itself runs on with the state it began with. The wet buffers grow only when
// the filter's output count or the block length grows; nothing else is allocated per block.
class CFilterBypassManagerBase
{
public:
    // Active, not ramping, no ramp time yet (a bypass change switches at once).
    explicit CFilterBypassManagerBase(CBypassBuffers& buffers);
    CFilterBypassManagerBase(const CFilterBypassManagerBase&) = delete;
    CFilterBypassManagerBase& operator=(const CFilterBypassManagerBase&) = delete;
    virtual ~CFilterBypassManagerBase();

    // Ends any ramp: the gain takes the end value of the current state.
    void SetSampleRate(double sampleRate);
    // The gain step per sample that crosses the whole fade in `milliseconds` at the current rate; 0
    // without a positive rate and time. Not stored: set it again after each rate change.
    void SetRampTime(float milliseconds);
    // Starts a fade toward the new state from the gain reached; nothing when the state is unchanged.
    void SetBypass(bool bypassed);
    // The state before the first block: taken at once, since nothing was heard to fade from.
    void SetBypassAtOnce(bool bypassed);

    void Process(IFilter& filter, const CProcessBlock& block);
    // For a block whose inputs are silent; answers what the filter's ProcessSilence answered.
    bool ProcessSilence(IFilter& filter, const CProcessBlock& block);

    [[nodiscard]] bool IsRamping() const;
    [[nodiscard]] bool IsActive() const;
    [[nodiscard]] float GetGain() const;
    // The step toward the current state: positive while active, negative while bypassed.
    [[nodiscard]] float GetIncrement() const;

private:
    // The gain's bits, the ramp flag and the active flag, in one word.
    using PackedState = uint64_t;

    void PrepareBuffers(const IFilter& filter, int frameCount);
    // The signed step of that state.
    [[nodiscard]] float IncrementOf(PackedState state) const;
    // Runs the cross-fade of one block from the state it began with and stores where the ramp got to.
    void CrossFade(PackedState begun, float increment, const Containers::IConstVector<IAudioStream>& dry,
                   Containers::IVector<IAudioStream>& out, int frameCount);
    void EndRampWithoutChannels(PackedState begun);
    // The block's outcome, unless the state changed since the block began.
    void StoreFromBlock(PackedState begun, PackedState reached);

    CBypassBuffers* m_buffers;
    std::atomic<double> m_sampleRate;
    std::atomic<PackedState> m_state;
    // The size of the gain step; its direction follows the active flag, so that a ramp time set from
    // another thread never turns a fade the wrong way.
    std::atomic<float> m_rampStep;
};

// The bypass manager with its own wet buffers.
class CFilterBypassManager : public Core::THolder<CBypassBuffers, 0>, public CFilterBypassManagerBase
{
public:
    CFilterBypassManager();
    ~CFilterBypassManager() override;
};
} // namespace Orvak::Audio::DSP
