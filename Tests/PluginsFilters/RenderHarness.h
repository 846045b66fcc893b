#pragma once

// The host adapter's render road around one filter, as the tests and benchmarks drive it: per block
// the parameter record, the bypass state, the host buffers wrapped as streams, the silence test, the
// filter through the bypass manager, the output pacing and, when due, the output transfer (values
// read, changed curves taken and their flags cleared). Everything is allocated at construction.

#include "Orvak/Audio/DSP/CAudioStream.h"
#include "Orvak/Audio/DSP/CDynamicParamsVariations.h"
#include "Orvak/Audio/DSP/CFilterBypassManager.h"
#include "Orvak/Audio/DSP/COutputDataSync.h"
#include "Orvak/Audio/DSP/CParamsValues.h"

#include <memory>

namespace Orvak::Audio::DSP
{
class IFilter;
}

namespace OrvakTest
{
class CRenderHarness
{
public:
    // Initialises the filter for the rate with its parameter defaults, the bypass manager with a
    // 10 ms ramp, and the pacing with the refresh rate.
    CRenderHarness(Orvak::Audio::DSP::IFilter& filter, double sampleRate, double refreshRate);
    CRenderHarness(const CRenderHarness&) = delete;
    CRenderHarness& operator=(const CRenderHarness&) = delete;
    ~CRenderHarness();

    // The host-side value of input parameter i, picked up at the next block.
    void SetHostValue(int index, float value) { m_hostValues.SetValue(index, value); }
    void SetBypass(bool bypassed) { m_bypassed = bypassed; }

    // One block of two host channels; the outputs receive the filter's output, or the input when the
    // filter has no outputs.
    void Render(const float* left, const float* right, float* outLeft, float* outRight, int frames);

    [[nodiscard]] int GetTransferCount() const { return m_transfers; }
    [[nodiscard]] int GetCurveCopyCount() const { return m_curveCopies; }
    // An output value as last transferred.
    [[nodiscard]] float GetOutput(int index) const { return m_outputs.GetValue(index); }
    // A sum of every taken curve's values at a few positions, so that the reads cannot be skipped.
    [[nodiscard]] float GetCurveChecksum() const { return m_curveChecksum; }

private:
    void Transfer();

    Orvak::Audio::DSP::IFilter& m_filter;
    Orvak::Audio::DSP::CFilterBypassManager m_bypass;
    Orvak::Audio::DSP::COutputDataSync m_sync;
    Orvak::Audio::DSP::CParamsValues m_hostValues;
    Orvak::Audio::DSP::CParamsValues m_currentValues;
    Orvak::Audio::DSP::CDynamicParamsVariations m_record;
    bool m_rampFlag = true;
    bool m_bypassed = false;
    int m_inputCount;
    int m_outputCount;
    std::unique_ptr<Orvak::Audio::DSP::CAudioStream[]> m_inputStreams;
    std::unique_ptr<Orvak::Audio::DSP::CAudioStream[]> m_outputStreams;
    Orvak::Audio::DSP::CAudioStreams m_inputs;
    Orvak::Audio::DSP::CAudioStreams m_outputVector;
    float m_zero = 0.0f;
    Orvak::Audio::DSP::CParamsValues m_outputs;
    int m_transfers = 0;
    int m_curveCopies = 0;
    float m_curveChecksum = 0.0f;
};
} // namespace OrvakTest
