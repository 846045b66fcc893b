#include "Orvak/Audio/DSP/CFilterBypassManager.h"

#include "Orvak/Audio/DSP/AudioStreamOperations.h"
#include "Orvak/Audio/DSP/CEmptyStreams.h"
#include "Orvak/Audio/DSP/CProcessBlock.h"
#include "Orvak/Audio/DSP/IFilter.h"
#include "Orvak/Audio/DSP/IProcessInfo.h"

namespace Orvak::Audio::DSP
{
namespace
{
// The double reciprocal of the single-precision 0.001 that turns milliseconds into seconds.
constexpr double kMillisecondsPerSecond = 999.999952502551;
} // namespace

CFilterBypassManagerBase::CFilterBypassManagerBase(CBypassBuffers& buffers)
    : m_buffers(&buffers), m_sampleRate(0.0), m_ramping(false), m_gain(0.0f), m_increment(0.0f), m_active(true)
{
}

CFilterBypassManagerBase::~CFilterBypassManagerBase() = default;

void CFilterBypassManagerBase::SetSampleRate(double sampleRate)
{
    m_sampleRate.store(sampleRate, std::memory_order_relaxed);
    m_ramping.store(false, std::memory_order_relaxed);
    m_gain.store(IsActive() ? 1.0f : 0.0f, std::memory_order_relaxed);
}

void CFilterBypassManagerBase::SetRampTime(float milliseconds)
{
    const double rate = m_sampleRate.load(std::memory_order_relaxed);
    float increment = 0.0f;
    if (rate > 0.0 && milliseconds > 0.0f)
        increment = static_cast<float>(kMillisecondsPerSecond / (static_cast<double>(milliseconds) * rate));
    if (!IsActive())
        increment = -increment;
    m_increment.store(increment, std::memory_order_relaxed);
}

void CFilterBypassManagerBase::SetBypass(bool bypassed)
{
    const bool active = !bypassed;
    if (active == IsActive())
        return;
    m_active.store(active, std::memory_order_relaxed);
    const float increment = -GetIncrement();
    m_increment.store(increment, std::memory_order_relaxed);
    m_ramping.store(increment != 0.0f, std::memory_order_relaxed);
}

void CFilterBypassManagerBase::Process(IFilter& filter, const CProcessBlock& block)
{
    const bool ramping = IsRamping();
    if (!ramping && IsActive())
    {
        filter.Process(block);
        return;
    }

    // Without inputs the dry signal is silence.
    CEmptyStreams silence(block.outputs != nullptr ? block.outputs->GetCount() : 0, block.frameCount);
    const Containers::IConstVector<IAudioStream>& dry =
        block.inputs != nullptr ? static_cast<const Containers::IConstVector<IAudioStream>&>(*block.inputs) : silence;

    PrepareBuffers(filter, block.frameCount);
    CProcessBlock wetBlock = block;
    wetBlock.outputs = m_buffers;
    if (!ramping)
    {
        wetBlock.inputs = nullptr;
        filter.ProcessSilence(wetBlock);
        if (block.outputs != nullptr)
            CopyStreams(dry, *block.outputs, block.frameCount);
        return;
    }

    filter.Process(wetBlock);
    if (block.outputs != nullptr)
        CrossFade(dry, *block.outputs, block.frameCount);
    else
        EndRampWithoutChannels();
}

bool CFilterBypassManagerBase::ProcessSilence(IFilter& filter, const CProcessBlock& block)
{
    const bool ramping = IsRamping();
    if (!ramping && IsActive())
        return filter.ProcessSilence(block);

    CEmptyStreams silence(filter.GetProcessInfo().GetOutputsInfo().GetCount(), block.frameCount);
    if (!ramping && block.outputs != nullptr)
        CopyStreams(silence, *block.outputs, block.frameCount);

    PrepareBuffers(filter, block.frameCount);
    CProcessBlock wetBlock = block;
    wetBlock.outputs = m_buffers;
    const bool result = filter.ProcessSilence(wetBlock);
    if (ramping)
    {
        if (block.outputs != nullptr)
            CrossFade(silence, *block.outputs, block.frameCount);
        else
            EndRampWithoutChannels();
    }
    return result;
}

void CFilterBypassManagerBase::PrepareBuffers(const IFilter& filter, int frameCount)
{
    const int count = filter.GetProcessInfo().GetOutputsInfo().GetCount();
    auto& buffers = m_buffers->GetElements();
    buffers.Resize(count, false);
    for (int i = 0; i < count; ++i)
        buffers[i].Resize(frameCount, false);
}

void CFilterBypassManagerBase::CrossFade(const Containers::IConstVector<IAudioStream>& dry,
                                         Containers::IVector<IAudioStream>& out, int frameCount)
{
    float gain = GetGain();
    const bool ramping = CrossFadeStreams(dry, *m_buffers, out, frameCount, gain, GetIncrement());
    m_gain.store(gain, std::memory_order_relaxed);
    m_ramping.store(ramping, std::memory_order_relaxed);
}

void CFilterBypassManagerBase::EndRampWithoutChannels()
{
    // As a cross-fade over no channel: the gain stays, and so the ramp ends unless it stood midway.
    const float gain = GetGain();
    m_ramping.store(gain > 0.0f && gain < 1.0f, std::memory_order_relaxed);
}

CFilterBypassManager::CFilterBypassManager() : CFilterBypassManagerBase(GetHeld())
{
}

CFilterBypassManager::~CFilterBypassManager() = default;
} // namespace Orvak::Audio::DSP
