/*
 * Blends a filter's output with the block's input while the bypass state changes. Gain, ramp flag
 * and active flag travel in one packed word: Process and ProcessSilence load it at the start of a
 * block, work from that copy, and publish the gain reached through StoreFromBlock. SetBypass only
 * turns the target and marks the ramp; the blocks that follow carry out the fade. SetSampleRate
 * comes before SetRampTime, because the step is worked out from the stored rate.
 */
#include "Orvak/Audio/DSP/CFilterBypassManager.h"

#include "Orvak/Audio/DSP/AudioStreamOperations.h"
#include "Orvak/Audio/DSP/CEmptyStreams.h"
#include "Orvak/Audio/DSP/CProcessBlock.h"
#include "Orvak/Audio/DSP/IFilter.h"
#include "Orvak/Audio/DSP/IProcessInfo.h"

#include <cstring>

namespace Orvak::Audio::DSP
{
namespace
{
// The double reciprocal of the single-precision 0.001 that turns milliseconds into seconds.
constexpr double kMillisecondsPerSecond = 999.999952502551;

// The low 32 bits hold the gain's bits, then one bit each for ramping and active.
constexpr uint64_t kRampingBit = uint64_t{1} << 32;
constexpr uint64_t kActiveBit = uint64_t{1} << 33;

// The audio thread never waits on this word.
static_assert(std::atomic<uint64_t>::is_always_lock_free);

// The unpacked form of the state word. Changes are made on a copy and packed back whole, so a
// reader never pairs the gain of one state with the flags of another.
struct CState
{
    float gain;
    bool ramping;
    bool active;
};

uint64_t Pack(const CState& state)
{
    // memcpy carries the float's bits over unchanged, without a numeric conversion. A settled
    // active state, gain 1 and no ramp, packs to 0x23F800000.
    uint32_t gainBits = 0;
    std::memcpy(&gainBits, &state.gain, sizeof gainBits);
    return uint64_t{gainBits} | (state.ramping ? kRampingBit : 0) | (state.active ? kActiveBit : 0);
}

CState Unpack(uint64_t packed)
{
    // The cast drops the flag bits above bit 31 and leaves just the gain's bits.
    const auto gainBits = static_cast<uint32_t>(packed);
    CState state{0.0f, (packed & kRampingBit) != 0, (packed & kActiveBit) != 0};
    std::memcpy(&state.gain, &gainBits, sizeof gainBits);
    return state;
}
} // namespace

// The gain starts at 0 although the state is active; the settled active path does not use it. A
// fade needs a nonzero step, which needs a positive rate, and SetSampleRate brings the gain to the
// end value of the state.
CFilterBypassManagerBase::CFilterBypassManagerBase(CBypassBuffers& buffers)
    : m_buffers(&buffers), m_sampleRate(0.0), m_state(Pack({0.0f, false, true})), m_rampStep(0.0f)
{
}

CFilterBypassManagerBase::~CFilterBypassManagerBase() = default;

bool CFilterBypassManagerBase::IsRamping() const
{
    return Unpack(m_state.load(std::memory_order_relaxed)).ramping;
}

bool CFilterBypassManagerBase::IsActive() const
{
    return Unpack(m_state.load(std::memory_order_relaxed)).active;
}

float CFilterBypassManagerBase::GetGain() const
{
    return Unpack(m_state.load(std::memory_order_relaxed)).gain;
}

float CFilterBypassManagerBase::GetIncrement() const
{
    return IncrementOf(m_state.load(std::memory_order_relaxed));
}

// Takes the state as an argument so that a block gets its direction from the same word as its
// gain, even if the word changes meanwhile.
float CFilterBypassManagerBase::IncrementOf(PackedState state) const
{
    const float step = m_rampStep.load(std::memory_order_relaxed);
    return Unpack(state).active ? step : -step;
}

void CFilterBypassManagerBase::SetSampleRate(double sampleRate)
{
    m_sampleRate.store(sampleRate, std::memory_order_relaxed);
    // Against a bypass change of the audio thread: the end gain always matches the state it ends in.
    PackedState state = m_state.load(std::memory_order_relaxed);
    PackedState ended = 0;
    // A failed exchange reloads `state`, so each pass works out the end value again from the
    // latest active flag.
    do
    {
        const bool active = Unpack(state).active;
        ended = Pack({active ? 1.0f : 0.0f, false, active});
    } while (!m_state.compare_exchange_weak(state, ended, std::memory_order_relaxed));
}

void CFilterBypassManagerBase::SetRampTime(float milliseconds)
{
    const double rate = m_sampleRate.load(std::memory_order_relaxed);
    float step = 0.0f;
    // 10 ms at 48000 Hz give a step of about 1/480, so a full fade lasts about 480 samples. NaN
    // fails both comparisons and leaves the step at 0, which makes SetBypass switch without a
    // ramp.
    if (rate > 0.0 && milliseconds > 0.0f)
        step = static_cast<float>(kMillisecondsPerSecond / (static_cast<double>(milliseconds) * rate));
    m_rampStep.store(step, std::memory_order_relaxed);
}

void CFilterBypassManagerBase::SetBypass(bool bypassed)
{
    const bool active = !bypassed;
    PackedState state = m_state.load(std::memory_order_relaxed);
    // Repeating the current state must not restart or disturb a fade that is under way.
    if (active == Unpack(state).active)
        return;
    const bool ramping = m_rampStep.load(std::memory_order_relaxed) != 0.0f;
    PackedState changed = 0;
    do
    {
        // The gain is unpacked on each pass because SetSampleRate may have moved it to an end
        // value in between; that call keeps the active flag, so the check above still holds. A
        // fade turned round at 0.4 goes back from 0.4 without a jump.
        changed = Pack({Unpack(state).gain, ramping, active});
    } while (!m_state.compare_exchange_weak(state, changed, std::memory_order_relaxed));
}

void CFilterBypassManagerBase::SetBypassAtOnce(bool bypassed)
{
    const bool active = !bypassed;
    // A plain store suffices, as the new word takes nothing over from the old one.
    m_state.store(Pack({active ? 1.0f : 0.0f, false, active}), std::memory_order_relaxed);
}

void CFilterBypassManagerBase::Process(IFilter& filter, const CProcessBlock& block)
{
    const PackedState begun = m_state.load(std::memory_order_relaxed);
    const float increment = IncrementOf(begun);
    const bool ramping = Unpack(begun).ramping;
    // Settled and active: the filter writes straight into the block's outputs, and the wet buffers
    // are not touched.
    if (!ramping && Unpack(begun).active)
    {
        filter.Process(block);
        return;
    }

    // Without inputs the dry signal is silence.
    CEmptyStreams silence(block.outputs != nullptr ? block.outputs->GetCount() : 0, block.frameCount);
    const Containers::IConstVector<IAudioStream>& dry =
        block.inputs != nullptr ? static_cast<const Containers::IConstVector<IAudioStream>&>(*block.inputs) : silence;

    // The wet signal goes to separate buffers because the blend needs wet and dry side by side.
    // Only the outputs are replaced; the other fields come from the caller's block.
    PrepareBuffers(filter, block.frameCount);
    CProcessBlock wetBlock = block;
    wetBlock.outputs = m_buffers;
    if (!ramping)
    {
        // Settled in bypass: the filter runs on silence, its output stays unused in the wet
        // buffers, and the outputs receive the dry signal.
        wetBlock.inputs = nullptr;
        filter.ProcessSilence(wetBlock);
        if (block.outputs != nullptr)
            CopyStreams(dry, *block.outputs, block.frameCount);
        return;
    }

    // During a fade in either direction the filter hears the real input.
    filter.Process(wetBlock);
    if (block.outputs != nullptr)
        CrossFade(begun, increment, dry, *block.outputs, block.frameCount);
    else
        EndRampWithoutChannels(begun);
}

bool CFilterBypassManagerBase::ProcessSilence(IFilter& filter, const CProcessBlock& block)
{
    const PackedState begun = m_state.load(std::memory_order_relaxed);
    const float increment = IncrementOf(begun);
    const bool ramping = Unpack(begun).ramping;
    if (!ramping && Unpack(begun).active)
        return filter.ProcessSilence(block);

    // Sized by the filter's output count, since it stands in for the dry side of the wet buffers.
    CEmptyStreams silence(filter.GetProcessInfo().GetOutputsInfo().GetCount(), block.frameCount);
    // In settled bypass the outputs are done here; the filter still runs below for its state and
    // its answer. During a ramp CrossFade writes them instead.
    if (!ramping && block.outputs != nullptr)
        CopyStreams(silence, *block.outputs, block.frameCount);

    PrepareBuffers(filter, block.frameCount);
    CProcessBlock wetBlock = block;
    wetBlock.outputs = m_buffers;
    const bool result = filter.ProcessSilence(wetBlock);
    if (ramping)
    {
        if (block.outputs != nullptr)
            CrossFade(begun, increment, silence, *block.outputs, block.frameCount);
        else
            EndRampWithoutChannels(begun);
    }
    return result;
}

void CFilterBypassManagerBase::PrepareBuffers(const IFilter& filter, int frameCount)
{
    // The count comes from the filter and not from the block, whose outputs may be null.
    const int count = filter.GetProcessInfo().GetOutputsInfo().GetCount();
    auto& buffers = m_buffers->GetElements();
    buffers.Resize(count, false);
    for (int i = 0; i < count; ++i)
        buffers[i].Resize(frameCount, false);
}

void CFilterBypassManagerBase::CrossFade(PackedState begun, float increment,
                                         const Containers::IConstVector<IAudioStream>& dry,
                                         Containers::IVector<IAudioStream>& out, int frameCount)
{
    CState state = Unpack(begun);
    // The answer becomes the new ramp flag; the active flag is carried over from the state the
    // block began with.
    state.ramping = CrossFadeStreams(dry, *m_buffers, out, frameCount, state.gain, increment);
    StoreFromBlock(begun, Pack(state));
}

void CFilterBypassManagerBase::EndRampWithoutChannels(PackedState begun)
{
    // As a cross-fade over no channel: the gain stays, and so the ramp ends unless it stood midway.
    CState state = Unpack(begun);
    // A gain of 0 or 1 drops the flag, so the next block takes a settled path; 0.4 keeps it, and a
    // later block with outputs goes on from there.
    state.ramping = state.gain > 0.0f && state.gain < 1.0f;
    StoreFromBlock(begun, Pack(state));
}

// Uses the strong exchange because there is no retry: a spurious failure would lose the progress
// of the block.
void CFilterBypassManagerBase::StoreFromBlock(PackedState begun, PackedState reached)
{
    // Fails only when the rate changed meanwhile: the ramp that change ended stays ended.
    m_state.compare_exchange_strong(begun, reached, std::memory_order_relaxed);
}

// THolder comes first in the base list, so the buffers exist before the manager base takes their
// address and outlive it on destruction.
CFilterBypassManager::CFilterBypassManager() : CFilterBypassManagerBase(GetHeld())
{
}

CFilterBypassManager::~CFilterBypassManager() = default;
} // namespace Orvak::Audio::DSP
