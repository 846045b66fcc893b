#include "Orvak/Audio/DSP/CRenderRoad.h"

#include "Orvak/Audio/DSP/COutputDataSync.h"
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

// A filter on its own, with the bypass manager and pacing that an instance would hold. Nothing here
// shows curves; they are taken as a display would take them, so that the flags work as they do under
// a real host.
class CRenderRoad::CBareFilter final : public CRenderRoad::IInstance
{
public:
    explicit CBareFilter(IFilter& filter) : m_filter(filter) {}

    IFilter& GetFilter() override { return m_filter; }
    CFilterBypassManager& GetBypassManager() override { return m_bypass; }
    void SetSampleRate(double sampleRate, bool& resetParams) override
    {
        m_sync.SetSampleRate(sampleRate);
        m_bypass.SetSampleRate(sampleRate);
        m_bypass.SetRampTime(kBypassRampMilliseconds);
        m_filter.Initialize(sampleRate, resetParams);
    }
    void AdvanceOutputDataSync(int frames) override { m_sync.Advance(frames); }
    IOutputDataSync& GetOutputDataSync() override { return m_sync; }
    void UpdateOutputData() override
    {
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

    int m_takenCurves = 0;

private:
    IFilter& m_filter;
    CFilterBypassManager m_bypass;
    COutputDataSync m_sync;
};

CRenderRoad::CRenderRoad(IFilter& filter, double sampleRate, double refreshRate)
    : CRenderRoad(new CBareFilter(filter), sampleRate, refreshRate)
{
}

CRenderRoad::CRenderRoad(IInstance& instance, double sampleRate, double refreshRate)
    : CRenderRoad(nullptr, instance, sampleRate, refreshRate)
{
}

CRenderRoad::CRenderRoad(CBareFilter* bare, double sampleRate, double refreshRate)
    : CRenderRoad(std::unique_ptr<CBareFilter>(bare), *bare, sampleRate, refreshRate)
{
}

CRenderRoad::CRenderRoad(std::unique_ptr<CBareFilter> bare, IInstance& instance, double sampleRate,
                         double refreshRate)
    : m_bare(std::move(bare)),
      m_instance(instance),
      m_filter(instance.GetFilter()),
      m_hostValues(ParameterCount(instance.GetFilter())),
      m_currentValues(ParameterCount(instance.GetFilter())),
      m_record(2, ParameterCount(instance.GetFilter())),
      m_inputCount(instance.GetFilter().GetProcessInfo().GetInputsInfo().GetCount()),
      m_outputCount(instance.GetFilter().GetProcessInfo().GetOutputsInfo().GetCount()),
      m_inputStreams(new CAudioStream[static_cast<size_t>(m_inputCount)]),
      m_outputStreams(new CAudioStream[static_cast<size_t>(m_outputCount)]),
      m_inputs(m_inputCount, m_inputStreams.get()),
      // Never null, so that the filter runs even without audio outputs.
      m_outputVector(m_outputCount, m_outputStreams.get()),
      m_outputs(instance.GetFilter().GetOutputParamsInfo().GetCount())
{
    // The rate first: the sample rate then makes the first block due.
    m_instance.GetOutputDataSync().SetRefreshRate(refreshRate);
    bool reset = true;
    m_instance.SetSampleRate(sampleRate, reset);
    for (int i = 0; i < m_hostValues.GetCount(); ++i)
        SetInitialValue(i, m_filter.GetInputParamsInfo().GetItem(i).GetDefault());
}

CRenderRoad::~CRenderRoad() = default;

int CRenderRoad::GetTakenCurveCount() const
{
    return m_bare != nullptr ? m_bare->m_takenCurves : 0;
}

void CRenderRoad::SetInitialValue(int index, float value)
{
    m_hostValues.SetValue(index, value);
    m_currentValues.SetValue(index, value);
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

    // A value set before the audio starts holds from its first frame: until a frame was rendered the
    // values reached follow the host's, so the first block applies them as they stand rather than
    // ramping from the defaults the road was made with (a filter that takes a block's first values
    // would otherwise analyse the whole first block with the defaults).
    if (m_framePosition == 0)
        for (int i = 0; i < m_currentValues.GetCount(); ++i)
            m_currentValues.SetValue(i, m_hostValues.GetValue(i));

    // Without a changed host value and with no ramp in the last block, filling would leave the record
    // empty: the per-parameter pass is skipped. A block without frames ramps nothing, so a change
    // stays to ramp in the next block.
    if (m_hostValuesChanged || m_rampFlag)
    {
        FillParamsVariations(m_record, m_currentValues, m_hostValues, frames, m_rampFlag);
        m_hostValuesChanged = m_hostValuesChanged && frames == 0;
    }
    else
    {
        m_record.GetVectors().Resize(0, false);
    }
    CFilterBypassManager& bypass = m_instance.GetBypassManager();
    // A bypass set up before the audio starts holds from the first frame: the analyser never hears
    // what it was told not to.
    if (m_framePosition == 0)
        bypass.SetBypassAtOnce(m_bypassed);
    else
        bypass.SetBypass(m_bypassed);
    WrapStreams(inputs, inputCount, outputs, outputCount, frames);

    CProcessBlock block;
    block.inputs = &m_inputs;
    block.outputs = &m_outputVector;
    block.frameCount = frames;
    block.variations = &m_record;
    if (m_inputCount > 0 && IsSilent(inputs, std::min(inputCount, m_inputCount), frames))
        bypass.ProcessSilence(m_filter, block);
    else
        bypass.Process(m_filter, block);
    m_framePosition += frames;
    m_instance.AdvanceOutputDataSync(frames);
    if (m_outputCount == 0)
        PassThrough(inputs, inputCount, outputs, outputCount, frames);

    IOutputDataSync& sync = m_instance.GetOutputDataSync();
    if (!sync.IsDue())
        return false;
    sync.Reset();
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

    m_instance.UpdateOutputData();
}
} // namespace Orvak::Audio::DSP
