#pragma once

#include "Orvak/Audio/DSP/CAudioStream.h"
#include "Orvak/Audio/DSP/CDynamicParamsVariations.h"
#include "Orvak/Audio/DSP/CFilterBypassManager.h"
#include "Orvak/Audio/DSP/CParamsValues.h"

#include <cstdint>
#include <memory>

namespace Orvak::Audio::DSP
{
class IFilter;
class IOutputDataSync;

// The road a host's audio block takes through one filter, as the plug-in's host adapter lays it: the
// block's parameter record (a ramp for every value the host side changed), the bypass state, the
// host's channels wrapped as one stream per filter channel, the silence test, the filter through the
// bypass manager, the output pacing at the refresh rate, the pass-through of a filter without audio
// outputs and, when due, the output transfer (values read, then the instance's copies of the changed
// curves). The stand-in host, the tests and the benchmarks all drive a filter through it, either bare
// or inside a plug-in instance that owns its bypass manager, pacing and copies.
//
// Render is the audio thread's part: everything it touches is allocated at construction, so it takes
// no lock and allocates nothing (the bypass manager's wet buffers aside, which grow with the longest
// block of a filter with outputs while a bypass fades).
class CRenderRoad
{
public:
    // What the road drives around the block's own work, in the order a host adapter calls it: the
    // filter, its bypass manager, the output pacing and the hand-over of changed curves, surfaces and
    // texts once the output values were read.
    class IInstance
    {
    public:
        virtual ~IInstance() = default;
        virtual IFilter& GetFilter() = 0;
        virtual CFilterBypassManager& GetBypassManager() = 0;
        virtual void SetSampleRate(double sampleRate, bool& resetParams) = 0;
        virtual void AdvanceOutputDataSync(int frames) = 0;
        virtual IOutputDataSync& GetOutputDataSync() = 0;
        virtual void UpdateOutputData() = 0;
    };

    // Fades between the filter's output and the input over this long when the bypass changes.
    static constexpr float kBypassRampMilliseconds = 10.0f;
    // A block in which no tested sample's magnitude is above this, compared in double, is silent.
    static constexpr double kSilenceLevel = 1e-10;

    // Initialises the filter for the rate with its parameter defaults, the bypass manager with the
    // ramp, and the pacing with the refresh rate (the first block is due at once). A bare filter gets
    // a bypass manager and pacing of the road's own, and its changed curves are taken as a display
    // would take them; an instance does all three itself and must outlive the road.
    CRenderRoad(IFilter& filter, double sampleRate, double refreshRate);
    CRenderRoad(IInstance& instance, double sampleRate, double refreshRate);
    CRenderRoad(const CRenderRoad&) = delete;
    CRenderRoad& operator=(const CRenderRoad&) = delete;
    ~CRenderRoad();

    // A value the filter starts with, set before the first block: that block applies it without a
    // ramp from the default.
    void SetInitialValue(int index, float value);
    // The host-side value of input parameter `index`, ramped to over the next block; before the
    // first frame was rendered it is applied at once, as an initial value is. Indices outside the
    // filter's parameters are ignored. Inline: hosts set their values just before a block.
    void SetHostValue(int index, float value)
    {
        // Written as compared: a NaN always counts as a change, as the record would ramp it.
        if (!(m_hostValues.GetValue(index) == value))
            m_hostValuesChanged = true;
        m_hostValues.SetValue(index, value);
    }
    // The host's master bypass, applied at the next block.
    void SetBypass(bool bypassed) { m_bypassed = bypassed; }

    // One block of `frames` frames. The host's channels are arrays of `frames` samples (a null array
    // counts as no channels): filter input
    // c reads host input c, filter output c writes host output c, and filter channels beyond the
    // host's read silence or write nowhere. The block is silent when no sample of the first
    // min(host inputs, filter inputs) channels is above the silence level. A filter without audio
    // outputs passes the host's inputs through to its outputs, and clears the host outputs beyond
    // its inputs. True when the block ended with an output transfer; a negative frame count renders
    // nothing.
    bool Render(const float* const* inputs, int inputCount, float* const* outputs, int outputCount, int frames);

    // The output values as last transferred.
    [[nodiscard]] const Containers::IConstValueVector<float>& GetOutputs() const { return m_outputs; }
    // Frames rendered so far.
    [[nodiscard]] int64_t GetFramePosition() const { return m_framePosition; }
    [[nodiscard]] int GetTransferCount() const { return m_transfers; }
    // Changed curves of a bare filter taken by all transfers so far; 0 for an instance.
    [[nodiscard]] int GetTakenCurveCount() const;

private:
    class CBareFilter;

    CRenderRoad(CBareFilter* bare, double sampleRate, double refreshRate);
    CRenderRoad(std::unique_ptr<CBareFilter> bare, IInstance& instance, double sampleRate, double refreshRate);
    void WrapStreams(const float* const* inputs, int inputCount, float* const* outputs, int outputCount, int frames);
    void PassThrough(const float* const* inputs, int inputCount, float* const* outputs, int outputCount,
                     int frames) const;
    void Transfer();

    std::unique_ptr<CBareFilter> m_bare;
    IInstance& m_instance;
    IFilter& m_filter;
    CParamsValues m_hostValues;
    CParamsValues m_currentValues;
    CDynamicParamsVariations m_record;
    bool m_rampFlag = true;
    // A host value may differ from the value the filter last received: only then, or in the block
    // after a ramp, does the parameter record need filling (it is otherwise empty).
    bool m_hostValuesChanged = false;
    bool m_bypassed = false;
    int m_inputCount;
    int m_outputCount;
    std::unique_ptr<CAudioStream[]> m_inputStreams;
    std::unique_ptr<CAudioStream[]> m_outputStreams;
    CAudioStreams m_inputs;
    CAudioStreams m_outputVector;
    // What filter inputs beyond the host's read; apart from what outputs beyond the host's write, so
    // that a filter writing there never feeds its own inputs.
    float m_silentInput = 0.0f;
    float m_discardedOutput = 0.0f;
    CParamsValues m_outputs;
    int64_t m_framePosition = 0;
    int m_transfers = 0;
};
} // namespace Orvak::Audio::DSP
