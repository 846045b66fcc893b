/*
 * Checks the order in which the filter base class runs its hooks, and how it treats silent blocks.
 * The test filter logs each hook by name, so most tests compare one string that fixes both which
 * hooks ran and their sequence. Silent blocks add their frames to a counter that is measured
 * against the tail length: below it they are processed, from there on they are skipped, and a
 * normal block sets the counter back to zero. The log accumulates across calls, so it is cleared
 * between the steps of a test.
 */
#include "DSPTestSupport.h"

#include "Orvak/Audio/DSP/CDynamicParamsVariations.h"
#include "Orvak/Audio/DSP/ILegacyPreset.h"
#include "Orvak/Audio/DSP/IProcessInfo.h"
#include "Orvak/Containers/TCollection.h"
#include "Orvak/DataModel/Objects/CParamInfo.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Orvak::Audio::DSP;
using OrvakTest::CChannels;
using OrvakTest::CTestFilter;
using Orvak::DataModel::Objects::CParamInfo;
using Orvak::DataModel::Objects::IConstParamInfo;

namespace
{
using CParamTable = Orvak::Containers::TCollection<CParamInfo, IConstParamInfo>;

// Two parameters with defaults 0.25 and 7.
std::unique_ptr<CParamTable> TwoParams()
{
    // The rows are locals, so the table returned from here must not depend on them afterwards.
    const CParamInfo rows[2] = {
        CParamInfo(2, 0.0f, 1.0f, 0.25f, "Mix", "%", "", nullptr, 1),
        CParamInfo(1, 0.0f, 10.0f, 7.0f, "Steps", "", "", nullptr, 1),
    };
    return std::make_unique<CParamTable>(2, rows);
}

// A filter whose stereo output and input buffers live as long as it does.
struct SilentRun
{
    // With the default 512 frames, a tail of 1000 spans two blocks.
    explicit SilentRun(int tail, int frames = 512) : filter(2, 2, tail), inputs(2, frames), outputs(2, frames)
    {
        bool reset = false;
        filter.Initialize(48000.0, reset);
        // Drops the entries made by Initialize, so a test's log begins with its own first call.
        filter.ClearLog();
    }

    // The block only points at this object's streams and at the caller's variations, so it must
    // not outlive either.
    CProcessBlock Block(IParamsVariations* variations = nullptr)
    {
        CProcessBlock block;
        block.inputs = &inputs.Streams();
        block.outputs = &outputs.Streams();
        block.frameCount = inputs.GetFrameCount();
        block.variations = variations;
        return block;
    }

    CTestFilter filter;
    CChannels inputs;
    CChannels outputs;
};
} // namespace

TEST(CBaseCoreDSPFilter, InitializeRunsItsHooksInOrder)
{
    CTestFilter filter(2, 2, 0);
    // The temporary table is gone at the end of this statement; the defaults applied further down
    // must come from the filter's own copy.
    filter.SetInputParamsInfo(*TwoParams());

    bool reset = false;
    filter.Initialize(44100.0, reset);
    // Without reset: no parameters, only the listed hooks.
    EXPECT_EQ(filter.Log(), "OnInitialize,OnReset,UpdateOutputParams,UpdateOutputCurves");

    filter.ClearLog();
    reset = true;
    // With the flag set, the defaults arrive after OnInitialize and before OnReset. The log shows
    // the first of them, 0.25.
    filter.Initialize(48000.0, reset);
    EXPECT_EQ(filter.Log(), "OnInitialize,SetParams(0.25),OnReset,UpdateOutputParams,UpdateOutputCurves");

    // The hook may ask for the defaults itself.
    filter.ClearLog();
    // Makes OnInitialize write true through the reference it is given, so the caller's variable,
    // false on entry, comes back true.
    filter.ForceResetFlag(true);
    reset = false;
    filter.Initialize(48000.0, reset);
    EXPECT_TRUE(reset);
    EXPECT_EQ(filter.Log(), "OnInitialize,SetParams(0.25),OnReset,UpdateOutputParams,UpdateOutputCurves");
}

TEST(CBaseCoreDSPFilter, SilenceRunsForTheTailThenSkips)
{
    SilentRun run(1000);
    run.outputs.Fill(0.5f);

    // Blocks 1 and 2 are processed on zero input (512, then 1024 counted); block 3 is skipped.
    EXPECT_TRUE(run.filter.ProcessSilence(run.Block()));
    EXPECT_EQ(run.filter.GetSilenceCounter(), 512);
    // Told apart from the initial -1, this shows that the hook really read a zero input.
    EXPECT_EQ(run.filter.lastFirstInput, 0.0f);
    EXPECT_TRUE(run.filter.ProcessSilence(run.Block()));
    EXPECT_EQ(run.filter.GetSilenceCounter(), 1024);
    EXPECT_EQ(run.filter.Log(), "ProcessBlock,OnBlockProcessed,ProcessBlock,OnBlockProcessed");

    run.filter.ClearLog();
    // Refilled so that the zeros found below can only come from the skipped block itself.
    run.outputs.Fill(0.5f);
    EXPECT_FALSE(run.filter.ProcessSilence(run.Block()));
    EXPECT_EQ(run.filter.Log(), "OnSkipBlock");
    for (int c = 0; c < 2; ++c)
        for (float sample : run.outputs.Channel(c))
            ASSERT_EQ(sample, 0.0f);
    // Still the two calls from before: a skipped block never reaches the block hook.
    EXPECT_EQ(run.filter.blockCalls, 2);

    // A non-silent block restarts the countdown.
    run.inputs.Fill(0.3f);
    // Process sets the counter from 1024 to 0, so the next silent block is within the tail again
    // and is processed.
    run.filter.Process(run.Block());
    EXPECT_EQ(run.filter.GetSilenceCounter(), 0);
    EXPECT_EQ(run.filter.lastFirstInput, 0.3f);
    run.filter.ClearLog();
    EXPECT_TRUE(run.filter.ProcessSilence(run.Block()));
    EXPECT_EQ(run.filter.Log(), "ProcessBlock,OnBlockProcessed");
}

TEST(CBaseCoreDSPFilter, WithoutTailEverySilentBlockIsSkippedWithItsParameters)
{
    SilentRun run(0);
    // One vector of two values; only the first appears in the log.
    CDynamicParamsVariations variations(1, 2);
    variations.GetVectors()[0].SetValue(0, 0.75f);

    // With a tail of 0 the counter has already reached it at the first block. The parameters are
    // still applied, before the skip hook, so the filter does not resume with old values.
    EXPECT_FALSE(run.filter.ProcessSilence(run.Block(&variations)));
    EXPECT_EQ(run.filter.Log(), "SetParams(0.75),OnSkipBlock");

    // No variations, or a record without vectors: skipped without parameters.
    run.filter.ClearLog();
    EXPECT_FALSE(run.filter.ProcessSilence(run.Block()));
    CDynamicParamsVariations none(0, 2);
    EXPECT_FALSE(run.filter.ProcessSilence(run.Block(&none)));
    EXPECT_EQ(run.filter.Log(), "OnSkipBlock,OnSkipBlock");
    EXPECT_EQ(run.filter.blockCalls, 0);
}

TEST(CBaseCoreDSPFilter, BlocksWithoutStreamsAreHandled)
{
    SilentRun run(1000);
    run.filter.ProcessSilence(run.Block());
    // 512 after one silent block, kept to show that a block without outputs does not advance the
    // count.
    const int64_t counted = run.filter.GetSilenceCounter();
    run.filter.ClearLog();

    // No outputs: nothing at all.
    CProcessBlock noOutputs = run.Block();
    noOutputs.outputs = nullptr;
    EXPECT_FALSE(run.filter.ProcessSilence(noOutputs));
    EXPECT_EQ(run.filter.Log(), "");
    EXPECT_EQ(run.filter.GetSilenceCounter(), counted);

    // No inputs: the block hook is not run, the rest is.
    CProcessBlock noInputs = run.Block();
    noInputs.inputs = nullptr;
    // Even without inputs the block counts as sound, so the silence counter returns to 0.
    run.filter.Process(noInputs);
    EXPECT_EQ(run.filter.Log(), "OnBlockProcessed");
    EXPECT_EQ(run.filter.GetSilenceCounter(), 0);
}

TEST(CBaseCoreDSPFilter, DescriptionsAreCopiedAndEmptyOutputsHaveNoItems)
{
    CTestFilter filter(1, 1, 0);
    // Before any description is set, these getters must return usable empty collections, as they
    // return references. Only the data sync is a pointer and may be null.
    EXPECT_EQ(filter.GetInputParamsInfo().GetCount(), 0);
    EXPECT_EQ(filter.GetOutputParams().GetCount(), 0);
    EXPECT_EQ(filter.GetOutputStrings().GetCount(), 0);
    EXPECT_EQ(filter.GetOutputCurves().GetCount(), 0);
    EXPECT_EQ(filter.GetOutputCurvesDirty().GetCount(), 0);
    EXPECT_EQ(filter.GetOutputSurfaces().GetCount(), 0);
    EXPECT_EQ(filter.GetOutputSurfacesDirty().GetCount(), 0);
    EXPECT_EQ(filter.GetOutputStringsInfo().GetCount(), 0);
    EXPECT_EQ(filter.GetOutputSurfacesInfo().GetCount(), 0);
    EXPECT_EQ(filter.GetLegacyPresets().GetCount(), 0);
    EXPECT_EQ(filter.GetOutputDataSync(), nullptr);
    EXPECT_EQ(filter.GetLatency(), 0);

    {
        // The table dies with this scope, before the names are read below, so a filter that kept
        // references would read freed memory.
        auto table = TwoParams();
        filter.SetInputParamsInfo(*table);
        filter.SetOutputParamsInfo(*table);
    }
    ASSERT_EQ(filter.GetInputParamsInfo().GetCount(), 2);
    EXPECT_STREQ(filter.GetInputParamsInfo().GetItem(1).GetName(), "Steps");
    EXPECT_EQ(filter.GetOutputParamsInfo().GetItem(0).GetDefault(), 0.25f);

    // A shorter table replaces a longer one.
    const CParamInfo single(0, 0.0f, 1.0f, 1.0f, "On", "", "", nullptr, 1);
    filter.SetInputParamsInfo(CParamTable(1, &single));
    ASSERT_EQ(filter.GetInputParamsInfo().GetCount(), 1);
    EXPECT_STREQ(filter.GetInputParamsInfo().GetItem(0).GetName(), "On");

    // A clone has its own copies and continues the silence count.
    SilentRun run(1000);
    run.filter.ProcessSilence(run.Block());
    std::unique_ptr<IFilter> clone(run.filter.Clone());
    // The reference cast throws if the clone is of another type, which fails the test.
    EXPECT_EQ(dynamic_cast<CTestFilter&>(*clone).GetSilenceCounter(), 512);
}
