#include "DSPTestSupport.h"

#include "Orvak/Audio/DSP/CRenderRoad.h"
#include "Orvak/Audio/DSP/IAudioStream.h"
#include "Orvak/Containers/TCollection.h"
#include "Orvak/DataModel/Objects/CParamInfo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Orvak::Audio::DSP;
using Orvak::DataModel::Objects::CParamInfo;
using Orvak::DataModel::Objects::IConstParamInfo;
using OrvakTest::CTestFilter;

namespace
{
constexpr double kRate = 48000.0;
constexpr int kFrames = 64;

// A test filter that also notes the first sample of its last input, to see what the channels the
// host does not provide read.
class CLastInputFilter : public CTestFilter
{
public:
    using CTestFilter::CTestFilter;
    float lastInputOfLastChannel = -1.0f;

protected:
    void ProcessBlock(Orvak::Containers::IVector<IAudioStream>* inputs,
                      Orvak::Containers::IVector<IAudioStream>* outputs, int frameCount,
                      IParamsVariations* variations) override
    {
        CTestFilter::ProcessBlock(inputs, outputs, frameCount, variations);
        const int count = inputs->GetCount();
        if (count > 0)
            lastInputOfLastChannel = inputs->GetItem(count - 1).GetSamples()[0];
    }
};

// Host channels of kFrames samples each.
struct SHostChannels
{
    explicit SHostChannels(int count, float value = 0.0f)
        : buffers(static_cast<size_t>(count), std::vector<float>(kFrames, value))
    {
        for (auto& buffer : buffers)
        {
            pointers.push_back(buffer.data());
            constPointers.push_back(buffer.data());
        }
    }

    [[nodiscard]] int Count() const { return static_cast<int>(buffers.size()); }

    std::vector<std::vector<float>> buffers;
    std::vector<float*> pointers;
    std::vector<const float*> constPointers;
};

// Whether the road sent the block down the silent path: with no tail, the filter then skips it.
bool RenderedAsSilence(CTestFilter& filter, CRenderRoad& road, const SHostChannels& inputs, int frames = kFrames)
{
    const int before = filter.blockCalls;
    road.Render(inputs.constPointers.data(), inputs.Count(), nullptr, 0, frames);
    return filter.blockCalls == before;
}

// A road over a filter of one silent input and one parameter, "Mix", 0 to 1, default 0.25.
struct SMixRoad
{
    static CTestFilter& WithRows(CTestFilter& filter, const Orvak::Containers::IConstVector<IConstParamInfo>& rows)
    {
        filter.SetInputParamsInfo(rows);
        return filter;
    }
    void Render(int frames) { road.Render(silence.constPointers.data(), 1, nullptr, 0, frames); }

    const CParamInfo row{2, 0.0f, 1.0f, 0.25f, "Mix", "%", "", nullptr, 1};
    const Orvak::Containers::TCollection<CParamInfo, IConstParamInfo> rows{1, &row};
    CTestFilter filter{1, 0, 0};
    CRenderRoad road{WithRows(filter, rows), kRate, 50.0};
    const SHostChannels silence{1};
};
} // namespace

TEST(CRenderRoad, SilenceIsAMagnitudeAtOrBelowTheLevelInDouble)
{
    // float(1e-10) lies just above 1e-10: compared in float the two would be equal.
    const float level = 1e-10f;
    ASSERT_GT(static_cast<double>(level), CRenderRoad::kSilenceLevel);
    const float below = std::nextafter(level, 0.0f);
    const float above = std::nextafter(level, 1.0f);
    ASSERT_LT(static_cast<double>(below), CRenderRoad::kSilenceLevel);

    struct Case
    {
        float sample;
        bool silent;
    };
    const Case cases[] = {
        {0.0f, true},   {-0.0f, true},  {1e-45f, true},  {below, true},   {-below, true}, {level, false},
        {-level, false}, {above, false}, {-above, false}, {1.0f, false}, {INFINITY, false},
    };
    for (const Case& c : cases)
    {
        CTestFilter filter(2, 0, 0);
        CRenderRoad road(filter, kRate, 50.0);
        SHostChannels inputs(2);
        inputs.buffers[1][kFrames - 1] = c.sample;
        EXPECT_EQ(RenderedAsSilence(filter, road, inputs), c.silent) << "sample " << c.sample;
    }
}

TEST(CRenderRoad, TestsOnlyTheChannelsBothSidesHave)
{
    struct Case
    {
        const char* what;
        int filterInputs;
        int hostInputs;
        int frames;
        bool silent;
    };
    // The host's loud channel is its last one.
    const Case cases[] = {
        {"host channel beyond the filter's", 1, 2, kFrames, true},
        {"host channel the filter reads", 2, 2, kFrames, false},
        {"no host channel", 2, 0, kFrames, true},
        {"no frames", 2, 2, 0, true},
        // Without inputs there is nothing to be silent: the filter runs on every block.
        {"filter without inputs", 0, 2, kFrames, false},
    };
    for (const Case& c : cases)
    {
        CTestFilter filter(c.filterInputs, 0, 0);
        CRenderRoad road(filter, kRate, 50.0);
        SHostChannels inputs(c.hostInputs);
        if (c.hostInputs > 0)
            inputs.buffers.back().assign(kFrames, 0.5f);
        EXPECT_EQ(RenderedAsSilence(filter, road, inputs, c.frames), c.silent) << c.what;
    }
}

TEST(CRenderRoad, ChannelsBeyondTheHostsReadSilenceWhateverTheFilterWrites)
{
    // Two inputs and outputs against one host input and no host output: the filter's outputs go
    // nowhere, and its second input keeps reading silence.
    CLastInputFilter filter(2, 2, 0);
    filter.SetWet(0.7f);
    CRenderRoad road(filter, kRate, 50.0);
    const SHostChannels inputs(1, 0.5f);
    for (int block = 0; block < 3; ++block)
    {
        road.Render(inputs.constPointers.data(), 1, nullptr, 0, kFrames);
        EXPECT_EQ(filter.lastFirstInput, 0.5f);
        EXPECT_EQ(filter.lastInputOfLastChannel, 0.0f) << "block " << block;
    }

    // With a host output, the filter writes into it.
    SHostChannels outputs(1);
    road.Render(inputs.constPointers.data(), 1, outputs.pointers.data(), 1, kFrames);
    EXPECT_EQ(outputs.buffers[0][kFrames - 1], 0.7f);
}

TEST(CRenderRoad, AFilterWithoutOutputsPassesTheInputThrough)
{
    CTestFilter filter(2, 0, 0);
    CRenderRoad road(filter, kRate, 50.0);
    SHostChannels inputs(2, 0.25f);
    inputs.buffers[1].assign(kFrames, -0.5f);
    SHostChannels outputs(3, 9.0f);
    // The first output is the first input's own buffer, as a host rendering in place gives it.
    outputs.pointers[0] = inputs.buffers[0].data();

    road.Render(inputs.constPointers.data(), 2, outputs.pointers.data(), 3, kFrames);
    for (int i = 0; i < kFrames; ++i)
    {
        ASSERT_EQ(inputs.buffers[0][static_cast<size_t>(i)], 0.25f);
        ASSERT_EQ(outputs.buffers[1][static_cast<size_t>(i)], -0.5f);
        ASSERT_EQ(outputs.buffers[2][static_cast<size_t>(i)], 0.0f);
    }
}

TEST(CRenderRoad, BypassFadesToTheInputOverTenMilliseconds)
{
    CTestFilter filter(1, 1, 0);
    filter.SetWet(0.25f);
    CRenderRoad road(filter, kRate, 50.0);
    std::vector<float> input(1024, 1.0f);
    std::vector<float> output(1024, 0.0f);
    const float* inputs[] = {input.data()};
    float* outputs[] = {output.data()};

    road.Render(inputs, 1, outputs, 1, 1024);
    EXPECT_EQ(output[1023], 0.25f);
    road.SetBypass(true);
    road.Render(inputs, 1, outputs, 1, 1024);
    // 480 samples at 48 kHz, wet to dry.
    EXPECT_NEAR(output[0], 0.25f, 0.01f);
    EXPECT_NEAR(output[240], 0.625f, 0.01f);
    EXPECT_LT(output[470], 1.0f);
    EXPECT_EQ(output[490], 1.0f);
    EXPECT_EQ(output[1023], 1.0f);
}

TEST(CRenderRoad, InitialValuesApplyAtOnceAndHostValuesRamp)
{
    SMixRoad mix;
    CTestFilter& filter = mix.filter;
    CRenderRoad& road = mix.road;
    const auto render = [&mix] { mix.Render(kFrames); };

    road.SetInitialValue(0, 0.5f);
    render();
    road.SetHostValue(0, 0.75f);
    filter.ClearLog();
    // The ramp's block starts from the value reached; the next one applies the value ramped to, and
    // after that nothing changes.
    render();
    render();
    render();
    EXPECT_EQ(filter.Log(), "SetParams(0.5),OnSkipBlock,SetParams(0.75),OnSkipBlock,OnSkipBlock");
    // An index outside the filter's parameters is ignored.
    road.SetHostValue(1, 3.0f);
    road.SetHostValue(-1, 3.0f);
    render();
}

// A host value set before the audio starts (a host's controls set up after its reset, a state or a
// preset applied before playing) holds from the first frame: the first block carries it, not a ramp
// from the default a filter taking a block's first values would apply for the whole block (the
// first block's transfer, due at once, follows it). Once a frame was rendered a change ramps again.
// A first block without frames carries the value too, and the block with frames after it then has
// nothing left to change.
TEST(CRenderRoad, AHostValueSetBeforeTheFirstFrameHoldsFromIt)
{
    struct SCase
    {
        const char* name;
        std::vector<int> frames;
        const char* log;
    } cases[] = {
        {"a first block with frames", {kFrames, kFrames, kFrames, kFrames},
         "SetParams(0.75),OnSkipBlock,UpdateOutputParams,UpdateOutputCurves,OnSkipBlock,SetParams(0.75),OnSkipBlock,"
         "SetParams(0),OnSkipBlock"},
        {"a first block without frames", {0, kFrames, kFrames, kFrames},
         "SetParams(0.75),OnSkipBlock,UpdateOutputParams,UpdateOutputCurves,OnSkipBlock,SetParams(0.75),OnSkipBlock,"
         "SetParams(0),OnSkipBlock"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        SMixRoad mix;
        mix.filter.ClearLog();
        mix.road.SetHostValue(0, 0.5f);
        mix.road.SetHostValue(0, 0.75f);
        mix.Render(c.frames[0]);
        mix.Render(c.frames[1]);
        mix.road.SetHostValue(0, 0.0f);
        mix.Render(c.frames[2]);
        mix.Render(c.frames[3]);
        EXPECT_EQ(mix.filter.Log(), c.log);
    }
}

// The road fills the parameter record only when a host value changed or a ramp just ended: a change
// made before a block without frames must still ramp in the next block that has frames, and a value
// set again unchanged must not ramp.
TEST(CRenderRoad, AHostValueChangeRampsInTheFirstBlockWithFrames)
{
    SMixRoad mix;
    CTestFilter& filter = mix.filter;
    CRenderRoad& road = mix.road;
    const auto render = [&mix](int frames) { mix.Render(frames); };

    render(kFrames);
    render(kFrames);
    filter.ClearLog();
    road.SetHostValue(0, 0.75f);
    render(0);
    render(kFrames);
    render(kFrames);
    road.SetHostValue(0, 0.75f);
    render(kFrames);
    road.SetHostValue(0, 0.0f);
    render(kFrames);
    render(kFrames);
    render(kFrames);
    // No frames, nothing ramps: the ramp from 0.25 comes with the next block, the value ramped to
    // with the one after; the same value again changes nothing.
    EXPECT_EQ(filter.Log(), "OnSkipBlock,SetParams(0.25),OnSkipBlock,SetParams(0.75),OnSkipBlock,OnSkipBlock,"
                            "SetParams(0.75),OnSkipBlock,SetParams(0),OnSkipBlock,OnSkipBlock");
}

TEST(CRenderRoad, TransfersAtTheRefreshRate)
{
    CTestFilter filter(2, 0, 0);
    CRenderRoad road(filter, kRate, 50.0);
    const SHostChannels inputs(2, 0.5f);
    // 960 samples between transfers: due at the first block, then at every block boundary past them.
    std::vector<bool> transfers;
    for (int block = 0; block < 6; ++block)
        transfers.push_back(road.Render(inputs.constPointers.data(), 2, nullptr, 0, 512));
    EXPECT_EQ(transfers, (std::vector<bool>{true, false, true, false, true, false}));
    EXPECT_EQ(road.GetTransferCount(), 3);
    EXPECT_EQ(road.GetFramePosition(), 6 * 512);
    EXPECT_EQ(road.Render(inputs.constPointers.data(), 2, nullptr, 0, -1), false);
    EXPECT_EQ(road.GetFramePosition(), 6 * 512);
}
