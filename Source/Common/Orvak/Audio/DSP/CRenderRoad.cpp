#include "Orvak/Audio/DSP/CRenderRoad.h"

#include "Orvak/Audio/DSP/CProcessBlock.h"
#include "Orvak/Audio/DSP/IFilter.h"
#include "Orvak/Audio/DSP/IProcessInfo.h"
#include "Orvak/Core/IDirty.h"
#include "Orvak/DataModel/Objects/IParamInfo.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Orvak::Audio::DSP
{
namespace
{
int ParameterCount(const IFilter& filter)
{
    return filter.GetInputParamsInfo().GetCount();
}

// Compared in double: a sample at float(1e-10), a little above 1e-10, is not silent.
bool IsSilent(const float* const* channels, int channelCount, int frames)
{
    for (int c = 0; c < channelCount; ++c)
        for (int i = 0; i < frames; ++i)
            if (std::fabs(static_cast<double>(channels[c][i])) > CRenderRoad::kSilenceLevel)
                return false;
    return true;
}
} // namespace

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
    m_bypass.SetRampTime(kBypassRampMilliseconds);
    bool reset = true;
    m_filter.Initialize(sampleRate, reset);
    for (int i = 0; i < m_hostValues.GetCount(); ++i)
        SetInitialValue(i, filter.GetInputParamsInfo().GetItem(i).GetDefault());
}

CRenderRoad::~CRenderRoad() = default;

void CRenderRoad::SetInitialValue(int index, float value)
{
    m_hostValues.SetValue(index, value);
    m_currentValues.SetValue(index, value);
}

void CRenderRoad::SetHostValue(int index, float value)
{
    m_hostValues.SetValue(index, value);
}

bool CRenderRoad::Render(const float* const* inputs, int inputCount, float* const* outputs, int outputCount,
                         int frames)
{
    if (frames < 0)
        return false;
    if (inputs == nullptr)
        inputCount = 0;
    if (outputs == nullptr)
        outputCount = 0;
    inputCount = std::max(inputCount, 0);
    outputCount = std::max(outputCount, 0);

    FillParamsVariations(m_record, m_currentValues, m_hostValues, frames, m_rampFlag);
    m_bypass.SetBypass(m_bypassed);
    WrapStreams(inputs, inputCount, outputs, outputCount, frames);

    CProcessBlock block;
    block.inputs = &m_inputs;
    block.outputs = &m_outputVector;
    block.frameCount = frames;
    block.variations = &m_record;
    if (m_inputCount > 0 && IsSilent(inputs, std::min(inputCount, m_inputCount), frames))
        m_bypass.ProcessSilence(m_filter, block);
    else
        m_bypass.Process(m_filter, block);
    m_framePosition += frames;
    m_sync.Advance(frames);
    if (m_outputCount == 0)
        PassThrough(inputs, inputCount, outputs, outputCount, frames);

    if (!m_sync.IsDue())
        return false;
    m_sync.Reset();
    Transfer();
    return true;
}

void CRenderRoad::WrapStreams(const float* const* inputs, int inputCount, float* const* outputs, int outputCount,
                              int frames)
{
    for (int c = 0; c < m_inputCount; ++c)
    {
        CAudioStream& stream = m_inputStreams[static_cast<size_t>(c)];
        if (c < inputCount)
            stream.SetBuffer(const_cast<float*>(inputs[c]), 0, frames, 1);
        else
            stream.SetBuffer(&m_silentInput, 0, frames, 0);
    }
    for (int c = 0; c < m_outputCount; ++c)
    {
        CAudioStream& stream = m_outputStreams[static_cast<size_t>(c)];
        if (c < outputCount)
            stream.SetBuffer(outputs[c], 0, frames, 1);
        else
            stream.SetBuffer(&m_discardedOutput, 0, frames, 0);
    }
}

void CRenderRoad::PassThrough(const float* const* inputs, int inputCount, float* const* outputs, int outputCount,
                              int frames) const
{
    const size_t bytes = static_cast<size_t>(frames) * sizeof(float);
    for (int c = 0; c < outputCount; ++c)
    {
        if (c >= inputCount)
            std::memset(outputs[c], 0, bytes);
        else if (outputs[c] != inputs[c])
            std::memmove(outputs[c], inputs[c], bytes);
    }
}

void CRenderRoad::Transfer()
{
    ++m_transfers;
    m_filter.UpdateOutputs();
    const auto& values = m_filter.GetOutputParams();
    for (int i = 0; i < m_outputs.GetCount(); ++i)
        m_outputs.SetValue(i, values.GetValue(i));

    // Nothing here shows curves; they are taken as a display would take them, so that the flags work
    // as they do under a real host.
    auto& flags = m_filter.GetOutputCurvesDirty();
    for (int i = 0; i < flags.GetCount(); ++i)
    {
        Core::IDirty& flag = flags.GetItem(i);
        if (!flag.IsDirty())
            continue;
        flag.ClearDirty();
        ++m_takenCurves;
    }
}
} // namespace Orvak::Audio::DSP
