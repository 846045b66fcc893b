/*
 * Drives a filter block by block as an audio host would. Render records the parameter changes,
 * points the streams at the caller's and its own buffers, runs the filter through the bypass
 * manager and then advances the pacing. When a refresh is due it also copies the output values
 * into m_outputs, where they stay unchanged until the next transfer. The streams hold pointers set
 * anew for each block, so the caller's buffer has to last only as long as the Render call.
 */
#include "Host/CRenderRoad.h"

#include "Orvak/Audio/DSP/CProcessBlock.h"
#include "Orvak/Audio/DSP/IFilter.h"
#include "Orvak/Audio/DSP/IProcessInfo.h"
#include "Orvak/Core/IDirty.h"
#include "Orvak/DataModel/Objects/IParamInfo.h"

#include <cmath>

using namespace Orvak::Audio::DSP;

namespace Host
{
namespace
{
// A block in which no input sample rises above this is silent, as the host adapter tests it.
constexpr float kSilenceLevel = 1e-10f;

int ParameterCount(const IFilter& filter)
{
    return filter.GetInputParamsInfo().GetCount();
}

// Looks at all channels, including those beyond the filter's inputs. The count is 64-bit so that
// channels times frames cannot overflow an int.
bool IsSilent(const float* interleaved, int channels, int frames)
{
    const int64_t count = static_cast<int64_t>(channels) * frames;
    for (int64_t i = 0; i < count; ++i)
        if (std::fabs(interleaved[i]) > kSilenceLevel)
            return false;
    return true;
}
} // namespace

// Members are initialised in the order the header declares them, so the two counts must stay
// declared ahead of the stream arrays sized from them.
CRenderRoad::CRenderRoad(IFilter& filter, double sampleRate, double refreshRate)
    : m_filter(filter),
      m_hostValues(ParameterCount(filter)),
      m_currentValues(ParameterCount(filter)),
      m_record(2, ParameterCount(filter)),
      m_inputCount(filter.GetProcessInfo().GetInputsInfo().GetCount()),
      m_outputCount(filter.GetProcessInfo().GetOutputsInfo().GetCount()),
      m_inputStreams(new CAudioStream[static_cast<size_t>(m_inputCount)]),
      m_outputStreams(new CAudioStream[static_cast<size_t>(m_outputCount)]),
      m_inputs(m_inputCount, m_inputStreams.get()),
      // Never null, so that the filter runs even without audio outputs.
      m_outputVector(m_outputCount, m_outputStreams.get()),
      m_outputs(filter.GetOutputParamsInfo().GetCount())
{
    m_sync.SetRefreshRate(refreshRate);
    m_sync.SetSampleRate(sampleRate);
    m_bypass.SetSampleRate(sampleRate);
    m_bypass.SetRampTime(10.0f);
    bool reset = true;
    m_filter.Initialize(sampleRate, reset);
    for (int i = 0; i < m_hostValues.GetCount(); ++i)
        SetInitialValue(i, filter.GetInputParamsInfo().GetItem(i).GetDefault());
    m_outputBuffers.GetElements().Resize(m_outputCount, false);
}

CRenderRoad::~CRenderRoad() = default;

// Both sets take the value, so the next block finds no difference between them to ramp over.
void CRenderRoad::SetInitialValue(int index, float value)
{
    m_hostValues.SetValue(index, value);
    m_currentValues.SetValue(index, value);
}

bool CRenderRoad::Render(const float* interleaved, int channels, int frames)
{
    // An empty block changes nothing: no pacing, no position and no transfer.
    if (frames <= 0 || channels <= 0)
        return false;
    FillParamsVariations(m_record, m_currentValues, m_hostValues, frames, m_rampFlag);
    // The host offers no bypass yet; the manager still runs every block, as under a real host.
    m_bypass.SetBypass(false);
    WrapInputs(interleaved, channels, frames);
    WrapOutputs(frames);

    CProcessBlock block;
    block.inputs = &m_inputs;
    block.outputs = &m_outputVector;
    block.frameCount = frames;
    block.variations = &m_record;
    // A filter without audio inputs is run normally, whatever the buffer holds, as its output does
    // not depend on it.
    if (m_inputCount > 0 && IsSilent(interleaved, channels, frames))
        m_bypass.ProcessSilence(m_filter, block);
    else
        m_bypass.Process(m_filter, block);
    m_framePosition += frames;
    m_sync.Advance(frames);

    // Tested after the block has run, so a transfer includes that block; a long block still gives
    // one transfer at most.
    if (!m_sync.IsDue())
        return false;
    m_sync.Reset();
    Transfer();
    return true;
}

void CRenderRoad::WrapInputs(const float* interleaved, int channels, int frames)
{
    // The streams take a non-const pointer, but the filter must not write to its inputs: that
    // would change the caller's buffer and, with mono, what the other inputs read.
    float* buffer = const_cast<float*>(interleaved);
    for (int c = 0; c < m_inputCount; ++c)
    {
        CAudioStream& stream = m_inputStreams[static_cast<size_t>(c)];
        if (channels == 1)
            stream.SetBuffer(buffer, 0, frames, 1);
        else if (c < channels)
            stream.SetBuffer(buffer, c, frames * channels, channels);
        else
            stream.SetBuffer(&m_zero, 0, frames, 0);
    }
}

void CRenderRoad::WrapOutputs(int frames)
{
    for (int c = 0; c < m_outputCount; ++c)
    {
        CDynamicAudioStream& buffer = m_outputBuffers.GetElements()[c];
        // Resizing may move the samples, so the stream is pointed at them afterwards, for every
        // block.
        buffer.Resize(frames, false);
        m_outputStreams[static_cast<size_t>(c)].SetBuffer(buffer.GetSamples(), 0, frames, 1);
    }
}

void CRenderRoad::Transfer()
{
    ++m_transfers;
    // Must come before the values are read, so that they reflect the audio processed up to now.
    m_filter.UpdateOutputs();
    const auto& values = m_filter.GetOutputParams();
    for (int i = 0; i < m_outputs.GetCount(); ++i)
        m_outputs.SetValue(i, values.GetValue(i));

    // This host shows no curves; it takes them as a display would, so that the flags work as they do
    // under a real host.
    auto& flags = m_filter.GetOutputCurvesDirty();
    for (int i = 0; i < flags.GetCount(); ++i)
        flags.GetItem(i).ClearDirty();
}
} // namespace Host
