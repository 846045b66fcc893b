#pragma once

// Helpers of the filter-framework tests: the module's start-up, channel buffers wrapped as a block's
// streams, and a filter that records which of its hooks ran.

#include "Orvak/Audio/DSP/CAudioStream.h"
#include "Orvak/Audio/DSP/CBaseCoreDSPFilter.h"
#include "Orvak/Audio/DSP/CProcessBlock.h"

#include <memory>
#include <string>
#include <vector>

namespace OrvakTest
{
// Starts the foundation's, the function objects' and the audio engine's rows of the module's load-time
// table, as a loaded bundle does, so that saved functions are re-created by GUID. The rows stay
// started until the test program exits. Safe to call more than once.
void StartAudioEngine();

// `count` channels of `frames` samples each, seen as one block's stream vector.
class CChannels
{
public:
    CChannels(int count, int frames);
    CChannels(const CChannels&) = delete;
    CChannels& operator=(const CChannels&) = delete;

    Orvak::Audio::DSP::CAudioStreams& Streams() { return m_vector; }
    float& Sample(int channel, int frame) { return m_buffers[static_cast<size_t>(channel)][static_cast<size_t>(frame)]; }
    std::vector<float>& Channel(int channel) { return m_buffers[static_cast<size_t>(channel)]; }
    void Fill(float value);
    void Fill(int channel, float value);
    [[nodiscard]] int GetFrameCount() const { return m_frames; }

private:
    int m_frames;
    std::vector<std::vector<float>> m_buffers;
    Orvak::Audio::DSP::CAudioStream* m_streams;
    Orvak::Audio::DSP::CAudioStreams m_vector;
};

// A filter of `inputs` and `outputs` channels with a settable tail. Its block hook writes `wet` to
// every output sample and counts the frames it saw; every hook and SetParams append their name to
// the call log, "SetParams" with its first value as "SetParams(<v>)".
class CTestFilter : public Orvak::Audio::DSP::CBaseCoreDSPFilter
{
public:
    CTestFilter(int inputs, int outputs, int tailLength);
    CTestFilter(const CTestFilter& source);
    ~CTestFilter() override;

    [[nodiscard]] IFilter* Clone() const override;
    [[nodiscard]] const Orvak::DataModel::Objects::IConstProductInfo& GetProductInfo() const override;
    [[nodiscard]] const Orvak::Audio::DSP::IProcessInfo& GetProcessInfo() const override;
    void SetParams(const Orvak::Containers::IConstValueVector<float>& values) override;

    // The log as "a,b,c"; ClearLog empties it.
    [[nodiscard]] std::string Log() const;
    void ClearLog() { m_log.clear(); }

    // The flag OnInitialize forces, when set.
    void ForceResetFlag(bool value) { m_forceReset = std::make_unique<bool>(value); }
    void SetWet(float wet) { m_wet = wet; }
    void SetTail(int samples) { SetTailLength(samples); }
    using CBaseCoreDSPFilter::GetSilenceCounter;
    using CBaseCoreDSPFilter::SetInputParamsInfo;
    using CBaseCoreDSPFilter::SetOutputCurvesInfo;
    using CBaseCoreDSPFilter::SetOutputParamsInfo;

    int processedFrames = 0;
    int blockCalls = 0;
    // The first input sample of the last block, to tell silent inputs from real ones.
    float lastFirstInput = -1.0f;

protected:
    void OnSkipBlock(int frameCount) override;
    void UpdateOutputParams() override;
    void UpdateOutputCurves() override;
    void OnInitialize(bool& resetParams) override;
    void OnReset() override;
    void OnBlockProcessed(const Orvak::Audio::DSP::CProcessBlock& block) override;
    void ProcessBlock(Orvak::Containers::IVector<Orvak::Audio::DSP::IAudioStream>* inputs,
                      Orvak::Containers::IVector<Orvak::Audio::DSP::IAudioStream>* outputs, int frameCount,
                      Orvak::Audio::DSP::IParamsVariations* variations) override;

private:
    void Record(const std::string& call);

    std::unique_ptr<Orvak::Audio::DSP::IProcessInfo> m_processInfo;
    std::vector<std::string> m_log;
    std::unique_ptr<bool> m_forceReset;
    float m_wet = 1.0f;
};
} // namespace OrvakTest
