#pragma once

#include "Orvak/Audio/DSP/CAudioStream.h"
#include "Orvak/Audio/DSP/CDynamicParamsVariations.h"
#include "Orvak/Audio/DSP/CFilterBypassManager.h"
#include "Orvak/Audio/DSP/COutputDataSync.h"
#include "Orvak/Audio/DSP/CParamsValues.h"

#include <cstdint>
#include <memory>

namespace Orvak::Audio::DSP
{
class IFilter;
}

namespace Host
{
// The road a host's audio block takes through a filter, as the plug-in's host adapter lays it: the
// block's parameter record (a ramp for every value the host changed), the host's interleaved buffer
// wrapped as one stream per filter input, the silence test, the filter through the bypass manager,
// the output pacing at the refresh rate and, when due, the output transfer (values read, changed
// curves taken and their flags cleared).
//
// Render is the audio thread's part: it takes no lock and allocates nothing once the filter's
// output buffers (none for the analyser) have grown to the longest block. The caller reads the
// transferred values after Render reports a transfer.
class CRenderRoad
{
public:
    // Initialises the filter for the rate with its parameter defaults, the bypass manager with the
    // adapter's 10 ms ramp, and the pacing with the refresh rate (the first block is due at once).
    CRenderRoad(Orvak::Audio::DSP::IFilter& filter, double sampleRate, double refreshRate);
    CRenderRoad(const CRenderRoad&) = delete;
    CRenderRoad& operator=(const CRenderRoad&) = delete;
    ~CRenderRoad();

    // A value the filter starts with, set before the first block: that block applies it, without a
    // ramp from the default.
    void SetInitialValue(int index, float value);

    // One block of `frames` interleaved frames of `channels` channels. Filter input c reads channel
    // c; a mono buffer feeds every input, and inputs beyond a wider buffer's channels read silence.
    // True when the block ended with an output transfer.
    bool Render(const float* interleaved, int channels, int frames);

    // The output values as last transferred.
    [[nodiscard]] const Orvak::Containers::IConstValueVector<float>& GetOutputs() const { return m_outputs; }
    // Frames rendered so far.
    [[nodiscard]] int64_t GetFramePosition() const { return m_framePosition; }
    [[nodiscard]] int GetTransferCount() const { return m_transfers; }

private:
    void WrapInputs(const float* interleaved, int channels, int frames);
    void WrapOutputs(int frames);
    void Transfer();

    Orvak::Audio::DSP::IFilter& m_filter;
    Orvak::Audio::DSP::CFilterBypassManager m_bypass;
    Orvak::Audio::DSP::COutputDataSync m_sync;
    Orvak::Audio::DSP::CParamsValues m_hostValues;
    Orvak::Audio::DSP::CParamsValues m_currentValues;
    Orvak::Audio::DSP::CDynamicParamsVariations m_record;
    bool m_rampFlag = true;
    int m_inputCount;
    int m_outputCount;
    std::unique_ptr<Orvak::Audio::DSP::CAudioStream[]> m_inputStreams;
    std::unique_ptr<Orvak::Audio::DSP::CAudioStream[]> m_outputStreams;
    Orvak::Audio::DSP::CAudioStreams m_inputs;
    Orvak::Audio::DSP::CAudioStreams m_outputVector;
    // The filter's audio outputs: nowhere to go in this host, but the filter needs room to write.
    Orvak::Audio::DSP::CBypassBuffers m_outputBuffers;
    float m_zero = 0.0f;
    Orvak::Audio::DSP::CParamsValues m_outputs;
    int64_t m_framePosition = 0;
    int m_transfers = 0;
};
} // namespace Host
