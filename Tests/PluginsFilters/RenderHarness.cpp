/*
 * Runs one filter block by block in place of a host. Render turns the pending host values into the
 * block's parameter record, points the prepared streams at the caller's buffers and lets the
 * bypass manager run the filter. Streams, record and pacing are members that carry over between
 * calls, so blocks must be rendered one after another. Transfer runs inside Render, after the
 * filter, whenever m_sync says it is due.
 */
#include "RenderHarness.h"

#include "Orvak/Audio/DSP/CProcessBlock.h"
#include "Orvak/Audio/DSP/IFilter.h"
#include "Orvak/Audio/DSP/IProcessInfo.h"
#include "Orvak/Core/IDirty.h"
#include "Orvak/DataModel/Objects/IParamInfo.h"
#include "Orvak/Math/IFunction.h"

#include <cmath>

using namespace Orvak::Audio::DSP;

namespace OrvakTest
{
namespace
{
int InputsOf(const IFilter& filter)
{
    return filter.GetProcessInfo().GetInputsInfo().GetCount();
}

int OutputsOf(const IFilter& filter)
{
    return filter.GetProcessInfo().GetOutputsInfo().GetCount();
}
} // namespace

// The filter is held by reference and must outlive the harness. Its channel counts are read once
// here and size the stream arrays.
CRenderHarness::CRenderHarness(IFilter& filter, double sampleRate, double refreshRate)
    : m_filter(filter),
      m_hostValues(filter.GetInputParamsInfo().GetCount()),
      m_currentValues(filter.GetInputParamsInfo().GetCount()),
      m_record(2, filter.GetInputParamsInfo().GetCount()),
      m_inputCount(InputsOf(filter)),
      m_outputCount(OutputsOf(filter)),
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
    // Both sets start at the defaults, so the first block sees a parameter change only if
    // SetHostValue came before it.
    for (int i = 0; i < m_hostValues.GetCount(); ++i)
    {
        const float value = filter.GetInputParamsInfo().GetItem(i).GetDefault();
        m_hostValues.SetValue(i, value);
        m_currentValues.SetValue(i, value);
    }
}

CRenderHarness::~CRenderHarness() = default;

void CRenderHarness::Render(const float* left, const float* right, float* outLeft, float* outRight, int frames)
{
    FillParamsVariations(m_record, m_currentValues, m_hostValues, frames, m_rampFlag);
    m_bypass.SetBypass(m_bypassed);

    const float* hostInputs[2] = {left, right};
    float* hostOutputs[2] = {outLeft, outRight};
    for (int c = 0; c < m_inputCount; ++c)
    {
        // Channels past the second have no host buffer: their stream stays on the single float
        // m_zero, passing 0 where host channels pass 1.
        if (c < 2)
            m_inputStreams[static_cast<size_t>(c)].SetBuffer(const_cast<float*>(hostInputs[c]), 0, frames, 1);
        else
            m_inputStreams[static_cast<size_t>(c)].SetBuffer(&m_zero, 0, frames, 0);
    }
    for (int c = 0; c < m_outputCount; ++c)
    {
        if (c < 2)
            m_outputStreams[static_cast<size_t>(c)].SetBuffer(hostOutputs[c], 0, frames, 1);
        else
            m_outputStreams[static_cast<size_t>(c)].SetBuffer(&m_zero, 0, frames, 0);
    }

    bool silent = true;
    // Only channels the filter takes are tested: with one input, sound on the right channel alone
    // still counts as silence.
    const int tested = m_inputCount < 2 ? m_inputCount : 2;
    for (int c = 0; c < tested && silent; ++c)
        for (int i = 0; i < frames; ++i)
            if (std::fabs(hostInputs[c][i]) > 1e-10f)
            {
                silent = false;
                break;
            }

    CProcessBlock block;
    block.inputs = &m_inputs;
    block.outputs = &m_outputVector;
    block.frameCount = frames;
    block.variations = &m_record;
    // Without inputs the loop above never runs and silent stays true; the count test keeps such a
    // filter on the normal path.
    if (silent && m_inputCount > 0)
        m_bypass.ProcessSilence(m_filter, block);
    else
        m_bypass.Process(m_filter, block);
    m_sync.Advance(frames);

    // No stream points at outLeft or outRight here, so without this copy they would keep their old
    // contents.
    if (m_outputCount == 0)
    {
        for (int i = 0; i < frames; ++i)
        {
            outLeft[i] = left[i];
            outRight[i] = right[i];
        }
    }

    if (m_sync.IsDue())
    {
        m_sync.Reset();
        Transfer();
    }
}

void CRenderHarness::Transfer()
{
    ++m_transfers;
    m_filter.UpdateOutputs();
    const auto& values = m_filter.GetOutputParams();
    for (int i = 0; i < m_outputs.GetCount(); ++i)
        m_outputs.SetValue(i, values.GetValue(i));

    auto& flags = m_filter.GetOutputCurvesDirty();
    const auto& curves = m_filter.GetOutputCurves();
    const int count = m_filter.GetOutputCurvesInfo().GetCount();
    for (int i = 0; i < count; ++i)
    {
        if (!flags.GetItem(i).IsDirty())
            continue;
        const Orvak::Math::IFunction& curve = curves.GetValue(i);
        m_curveChecksum += curve.Evaluate(-1.0f) + curve.Evaluate(0.0f) + curve.Evaluate(0.37f);
        // Cleared after the reads, so the curve is skipped until it is marked dirty again;
        // m_curveCopies therefore counts taken curves, not transfers.
        flags.GetItem(i).ClearDirty();
        ++m_curveCopies;
    }
}
} // namespace OrvakTest
