// An instance of the adapter in a host session of this process: its controls, its host operations,
// its render road and its state chunk.

#include "RTASPlugin/RTASTestSupport.h"

#include "Orvak/Audio/DSP/CProcessBlock.h"
#include "Orvak/Audio/DSP/IParamsVariations.h"
#include "Orvak/Audio/Plugin/IAutomationSetting.h"
#include "Orvak/Audio/Plugin/IMIDICCSetting.h"
#include "Orvak/DataModel/Objects/CParamInfo.h"
#include "PlugInLibrary/CCustomView.h"
#include "PlugInLibrary/ControlValues.h"
#include "Support/CountingCommand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
using OrvakExt::RTASPlugin::CRTASEffectProcess;
using RTASTest::CTestInstance;
using RTASTest::kMainType;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

using RTASEffectProcess = RTASTest::HostFixture;

// The buffer starts as zeros, so a call that writes nothing gives an empty name next to the
// recorded failure.
std::string ControlName(CProcess& process, int32_t control)
{
    char name[32] = {};
    EXPECT_EQ(process.GetControlName(control, name), 0);
    return name;
}

TEST_F(RTASEffectProcess, ControlsAreTheBypassThenTheInputsThenTheOutputs)
{
    CTestInstance& instance = Create();
    int16_t count = 0;
    EXPECT_EQ(instance.GetNumControls(&count), 0);
    EXPECT_EQ(count, 6) << "bypass, three inputs, two outputs";
    uint32_t code = 0;
    EXPECT_EQ(instance.GetControlCode(1, &code), 0);
    // Only the bypass has an identifier of its own; the loop below shows that the other controls
    // use their control number as their code.
    EXPECT_EQ(code, CRTASEffectProcess::kBypassControlID);
    EXPECT_EQ(ControlName(instance, 1), "Bypass");
    int32_t bypass = 0;
    EXPECT_EQ(instance.GetMasterBypassControl(&bypass), 0);
    EXPECT_EQ(bypass, 1);
    const char* names[] = {"in0", "in1", "in2", "OUT:out0", "OUT:out1"};
    for (int32_t control = 2; control <= 6; ++control)
    {
        EXPECT_EQ(ControlName(instance, control), names[control - 2]);
        EXPECT_EQ(instance.GetControlCode(control, &code), 0);
        EXPECT_EQ(code, static_cast<uint32_t>(control));
    }
    // Adapters count from 0 and controls from 1, with the bypass as input adapter 0. Three inputs
    // take controls 2 to 4, so output adapter 0 is control 5.
    EXPECT_EQ(instance.GetOutputAdapters().Get(0).GetControlNumber(), 5);
}

TEST_F(RTASEffectProcess, AnInstanceWithOnlyTheBypassNumbersItsOutputsFromTwo)
{
    // The setup is read when the instance is created, so it has to be changed before Create.
    // Without inputs the first output directly follows the bypass, as control 2.
    setup.inputs = 0;
    setup.outputs = 1;
    CTestInstance& instance = Create();
    int16_t count = 0;
    EXPECT_EQ(instance.GetNumControls(&count), 0);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(ControlName(instance, 2), "OUT:out0");
    EXPECT_EQ(instance.GetOutputAdapters().Get(0).GetControlNumber(), 2);
}

TEST_F(RTASEffectProcess, HostChangesReachTheAdaptersAndTheBypass)
{
    CTestInstance& instance = Create();
    EXPECT_EQ(instance.UpdateControlValue(1, INT32_MAX), 0);
    EXPECT_TRUE(instance.IsBypassFlagSet());
    EXPECT_EQ(instance.GetInputAdapters().Get(0).GetValue(), 1.0f) << "the bypass parameter follows";
    EXPECT_EQ(instance.UpdateControlValue(1, INT32_MIN), 0);
    EXPECT_FALSE(instance.IsBypassFlagSet());

    EXPECT_EQ(instance.UpdateControlValue(3, INT32_MAX), 0);
    // Control 3 is input adapter 2, since the adapter index is the control number less one. The
    // largest control value lands on the parameter's maximum, 10.
    EXPECT_EQ(instance.GetInputAdapters().Get(2).GetValue(), 10.0f);
    EXPECT_EQ(instance.UpdateControlValue(6, INT32_MIN), 0);
    // With outputs starting at control 5, control 6 is output adapter 1, and the smallest control
    // value gives its minimum, -1.
    EXPECT_EQ(instance.GetOutputAdapters().Get(1).GetValue(), -1.0f);
    int32_t value = 0;
    EXPECT_EQ(instance.GetControlValue(3, &value), 0);
    EXPECT_EQ(value, INT32_MAX) << "the host library keeps the value too";
    // A control number of no parameter reaches only the host library.
    (void)instance.UpdateControlValue(7, 0);
    (void)instance.UpdateControlValue(-1, 0);
    EXPECT_EQ(instance.GetOutputAdapters().Get(1).GetValue(), -1.0f);
}

TEST_F(RTASEffectProcess, TheSampleRateReinitialisesOnlyWhenItChanges)
{
    CTestInstance& instance = Create();
    const double first = instance.filter.sampleRate;
    EXPECT_EQ(instance.SetSampleRate(static_cast<int32_t>(first)), 0);
    EXPECT_EQ(instance.filter.sampleRate, first);
    EXPECT_EQ(instance.SetSampleRate(96000), 0);
    EXPECT_EQ(instance.filter.sampleRate, 96000.0);
    EXPECT_EQ(instance.GetSampleRate(), 96000);
    // Starts at -1 so that a latency of 0 must have been written by the call.
    int32_t latency = -1;
    EXPECT_EQ(instance.GetLatency(&latency), 0);
    EXPECT_EQ(latency, 0);
}

TEST_F(RTASEffectProcess, TheViewIsAPlainCustomView)
{
    CTestInstance& instance = Create();
    // The caller owns the view that CreateView returns, and the unique_ptr frees it when the test
    // ends.
    const std::unique_ptr<CPlugInView> view(instance.CreateView());
    EXPECT_NE(dynamic_cast<CCustomView*>(view.get()), nullptr);
}

// What the filter saw of parameter 0 in one block.
struct SSeen
{
    // How many orders of variation the block carried: 0 means nothing changed, 1 gives a value
    // that holds for the block, and 2 adds a step per frame to the value at its start.
    int orders;
    // NaN when the block carried no orders, so a comparison with an expected value fails instead
    // of matching by chance.
    float value;
    float step;
    bool silent;
};

class RTASRenderRoad : public RTASTest::HostFixture
{
protected:
    // Parameter 0 on 0..1 from 0.2; every block the filter gets is recorded.
    CTestInstance& CreateRecorded()
    {
        // Parameter 0 of the filter is the first real input. The host sees it as control 2 and the
        // instance as input adapter 1, because the bypass comes first on both of those sides.
        setup.configure = [this](PluginTests::CPluginTestFilter& filter) {
            auto& info = filter.inputsInfo.items[0];
            info.SetMin(0.0f);
            info.SetMax(1.0f);
            info.SetDefault(0.2f);
            filter.onBlock = [this](const Orvak::Audio::DSP::CProcessBlock& block, bool silent) {
                const auto* v = block.variations;
                // A block without changes may come with no variations object at all, which counts
                // as zero orders.
                const int orders = v != nullptr ? v->GetCount() : 0;
                seen.push_back({orders, orders > 0 ? v->GetValues(0).GetValue(0) : kNaN,
                                orders > 1 ? v->GetValues(1).GetValue(0) : 0.0f, silent});
            };
        };
        return Create();
    }
    void Block(CTestInstance& instance, int32_t frames, float level = 0.5f)
    {
        // At least one sample is allocated, so a block of zero frames still hands over valid
        // pointers. The frame count itself is passed on unchanged.
        std::vector<float> left(static_cast<size_t>(frames > 0 ? frames : 1), level);
        std::vector<float> right(left);
        RenderBlock(instance, left.data(), right.data(), frames);
    }

    std::vector<SSeen> seen;
};

TEST_F(RTASRenderRoad, AHostChangeRampsOverOneBlockThenSettles)
{
    CTestInstance& instance = CreateRecorded();
    Block(instance, 100);
    Block(instance, 100);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].orders, 1) << "the first block hands over the start values";
    EXPECT_EQ(seen[1].orders, 0);

    // Control 2 is the recorded parameter. The helper scales 0.6 from the range 0 to 1 onto the
    // integer range of control values.
    ASSERT_EQ(instance.UpdateControlValue(2, RealToControlValue(0.6, 0.0, 1.0)), 0);
    Block(instance, 100);
    Block(instance, 100);
    Block(instance, 100);
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[2].orders, 2);
    EXPECT_FLOAT_EQ(seen[2].value, 0.2f);
    // The ramp starts from the old value and spreads the change over the block: (0.6 - 0.2) / 100
    // frames is 0.004 per frame.
    EXPECT_NEAR(seen[2].step, 0.004f, 1e-7f);
    // The block after the ramp carries the target once, as a plain value, so the filter ends
    // exactly on it and not on an accumulated sum. Only then do the variations stop.
    EXPECT_EQ(seen[3].orders, 1);
    EXPECT_NEAR(seen[3].value, 0.6f, 1e-6f);
    EXPECT_EQ(seen[4].orders, 0);
}

TEST_F(RTASRenderRoad, AnEmptyBlockKeepsTheChangeForTheNext)
{
    CTestInstance& instance = CreateRecorded();
    Block(instance, 100);
    Block(instance, 100);
    // Sets the recorded parameter through its adapter, not through a host control value.
    instance.GetInputAdapters().Get(1).SetValue(0.6f);
    // The filter is still called for this block, which gives a record. With no frames to ramp
    // over, the pending change must not be used up here.
    Block(instance, 0);
    Block(instance, 50);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_TRUE(seen[2].silent) << "a block without frames is silent";
    EXPECT_EQ(seen[3].orders, 2);
    EXPECT_FLOAT_EQ(seen[3].value, 0.2f);
    // The whole change of 0.4 is spread over the 50 frames of the next real block, a step of
    // 0.008.
    EXPECT_NEAR(seen[3].step, 0.4f / 50.0f, 1e-7f);
}

TEST_F(RTASRenderRoad, TheMasterBypassReachesTheBypassManagerAtTheNextBlock)
{
    CTestInstance& instance = CreateRecorded();
    auto& bypass = instance.GetInternals().GetBypassManager();
    Block(instance, 64);
    // The manager's sense is the reverse of the host's control: active means that the effect is
    // running, so it reads true while the bypass is off.
    EXPECT_TRUE(bypass.IsActive());
    ASSERT_EQ(instance.UpdateControlValue(1, INT32_MAX), 0);
    // The host's change only sets the flag; the manager takes it over at the start of rendering,
    // so the state does not switch in the middle of a block.
    EXPECT_TRUE(bypass.IsActive()) << "not before the block";
    Block(instance, 64);
    EXPECT_FALSE(bypass.IsActive());
    ASSERT_EQ(instance.UpdateControlValue(1, INT32_MIN), 0);
    Block(instance, 64);
    EXPECT_TRUE(bypass.IsActive());
}

TEST_F(RTASRenderRoad, SilenceIsJudgedOnTheHostsInputs)
{
    CTestInstance& instance = CreateRecorded();
    const struct
    {
        const char* what;
        float level;
        bool silent;
    } cases[] = {{"zeros", 0.0f, true}, {"tiny", 1e-11f, true}, {"NaN", kNaN, true}, {"signal", 0.5f, false}};
    for (const auto& c : cases)
    {
        // Cleared for each case, so that seen[0] is this case's block.
        seen.clear();
        Block(instance, 16, c.level);
        ASSERT_EQ(seen.size(), 1u) << c.what;
        EXPECT_EQ(seen[0].silent, c.silent) << c.what;
    }
}

TEST_F(RTASRenderRoad, TheAnalyserPassesTheInputsThroughAndIsNotPoisonedByNaN)
{
    CRTASEffectProcess& instance = CreateAnalyser();
    std::vector<float> left(512);
    std::vector<float> right(512);
    for (size_t i = 0; i < left.size(); ++i)
    {
        left[i] = 0.5f * std::sin(0.05f * static_cast<float>(i));
        // Both channels carry the same wave with the right at a quarter of the left, so the signal
        // leans left without any phase difference.
        right[i] = 0.25f * left[i];
    }
    // The signal never exceeds 0.5, so a 9 left in the outputs would reveal a sample that was not
    // written.
    std::vector<float> outLeft(512, 9.0f);
    std::vector<float> outRight(512, 9.0f);
    float* outputs[2] = {outLeft.data(), outRight.data()};
    for (int block = 0; block < 20; ++block)
        RenderBlock(instance, left.data(), right.data(), 512, 0, outputs);
    // Exact equality is intended: the samples must come through unchanged, not merely close.
    EXPECT_EQ(outLeft, left);
    EXPECT_EQ(outRight, right);
    // A left-leaning signal: the position output moved off its default and was shown to the host.
    const auto& position = instance.GetOutputAdapters().Get(0);
    EXPECT_NE(position.GetValue(), position.GetInfo().GetDefault());
    int32_t shown = 0;
    // The input count includes the bypass, so the first output's control is one past it.
    EXPECT_EQ(instance.GetControlValue(instance.GetInputParamCount() + 1, &shown), 0);
    // The adapter does the conversion, so the expected number follows the same scaling and
    // rounding as the value shown.
    EXPECT_EQ(shown, position.ToControlValue(position.GetValue()));

    // The same instance goes on with NaN after a good signal, so this also covers NaN reaching
    // analysis state that is already filled.
    const std::vector<float> broken(512, kNaN);
    for (int block = 0; block < 20; ++block)
        RenderBlock(instance, broken.data(), broken.data(), 512, 0, outputs);
    for (int j = 0; j < instance.GetOutputParamCount(); ++j)
        EXPECT_FALSE(std::isnan(instance.GetOutputAdapters().Get(j).GetValue())) << j;
}

// MIDI settings of the test instance: setting k stands for input parameter k, the bypass first.
void Listen(Orvak::Audio::Plugin::IMIDICCSetting& setting, int channel, int controller, float min, float max)
{
    setting.SetChannel(channel);
    setting.SetNumber(controller);
    setting.SetMin(min);
    setting.SetMax(max);
    setting.SetCurve(3); // the identity
    setting.SetEnabled(true);
}

std::vector<uint8_t> ControlChanges(const std::vector<std::vector<uint8_t>>& messages, size_t records)
{
    // The buffer starts as zeros, so records without a message stay empty; messages beyond the
    // record count are dropped.
    std::vector<uint8_t> buffer(records * CRTASEffectProcess::kMIDIEventRecordSize);
    // A record's MIDI bytes start at offset 8, so message i goes to i * kMIDIEventRecordSize + 8.
    // Three bytes are always copied, so each message must have at least three.
    for (size_t i = 0; i < messages.size() && i < records; ++i)
        std::memcpy(&buffer[i * CRTASEffectProcess::kMIDIEventRecordSize + 8], messages[i].data(), 3);
    return buffer;
}

TEST_F(RTASEffectProcess, AControlChangeSetsEveryParameterListeningToIt)
{
    CTestInstance& instance = Create();
    auto& settings = instance.GetInternals().GetMIDIController().GetMIDIInputSettings();
    Listen(settings.GetItem(1), 0, 7, 0.0f, 10.0f); // any channel
    Listen(settings.GetItem(2), 3, 7, 2.0f, 4.0f);  // channel 3
    Listen(settings.GetItem(3), 4, 7, 0.0f, 10.0f); // another channel
    OrvakTest::CCountingCommand announced;
    auto& last = instance.GetInternals().GetMIDIController().GetLastMIDICCMessage();
    last.GetChangedEventProvider().AddListener(announced);

    // A note, then controller 7 at 127 on channel 3 (status 0xB2).
    const auto events = ControlChanges({{0x92, 7, 100}, {0xB2, 7, 127}}, 2);
    instance.ApplyMIDIControlChanges(events.data(), 2);
    EXPECT_NEAR(instance.GetInputAdapters().Get(1).GetValue(), 10.0f, 1e-5f);
    // This setting maps onto 2 to 4, so 127 gives 4, while the setting above gives 10 from the
    // same message.
    EXPECT_NEAR(instance.GetInputAdapters().Get(2).GetValue(), 4.0f, 1e-5f);
    EXPECT_EQ(instance.GetInputAdapters().Get(3).GetValue(), 3.0f) << "still its default";
    EXPECT_EQ(last.GetChannel(), 3);
    EXPECT_EQ(last.GetController(), 7);
    EXPECT_EQ(last.GetValue(), 127);
    // One message gives one announcement, although two parameters took its value.
    EXPECT_EQ(announced.runs, 1);

    // The same message again is announced again; a block without control changes is not.
    instance.ApplyMIDIControlChanges(events.data(), 2);
    EXPECT_EQ(announced.runs, 2);
    // With a count of 1 only the note is read, though the control change still lies behind it in
    // the buffer.
    instance.ApplyMIDIControlChanges(events.data(), 1);
    EXPECT_EQ(announced.runs, 2);
}

// A mapping may reach past its parameter's range; the parameter stops at the range's bounds, so what
// the state saves is what the filter works with.
TEST_F(RTASEffectProcess, AControlChangeKeepsItsParameterWithinItsRange)
{
    CTestInstance& instance = Create();
    auto& settings = instance.GetInternals().GetMIDIController().GetMIDIInputSettings();
    auto& adapter = instance.GetInputAdapters().Get(1);
    // The bounds are sorted because a parameter's minimum may be declared above its maximum.
    const float min = std::min(adapter.GetInfo().GetMin(), adapter.GetInfo().GetMax());
    const float max = std::max(adapter.GetInfo().GetMin(), adapter.GetInfo().GetMax());
    Listen(settings.GetItem(1), 0, 7, -1e30f, 1e30f);
    // 127 maps to 1e30 and stops at the upper bound; 0 maps to -1e30 and stops at the lower one.
    // The comparison is exact because the result is the bound itself.
    for (const auto& [value, expected] : {std::pair<uint8_t, float>{127, max}, {0, min}})
    {
        const auto events = ControlChanges({{0xB0, 7, value}}, 1);
        instance.ApplyMIDIControlChanges(events.data(), 1);
        EXPECT_EQ(adapter.GetValue(), expected) << int(value);
    }
}

TEST_F(RTASEffectProcess, NoMoreEventsAreReadThanTheBufferHolds)
{
    CTestInstance& instance = Create();
    auto& settings = instance.GetInternals().GetMIDIController().GetMIDIInputSettings();
    Listen(settings.GetItem(1), 0, 9, 0.0f, 10.0f);
    // Exactly the node's buffer, with the control change in its last record: the sanitizer stops a
    // read past it.
    const size_t records = CRTASEffectProcess::kMIDIEventCapacity;
    std::vector<std::vector<uint8_t>> messages(records, std::vector<uint8_t>{0x80, 0, 0});
    // The last record has to be read as well, so a limit that cuts off one record too early is
    // noticed. Its value 0 maps to 0, the bottom of the setting's range.
    messages.back() = {0xB0, 9, 0};
    const auto events = ControlChanges(messages, records);
    auto heap = std::make_unique<uint8_t[]>(events.size());
    std::memcpy(heap.get(), events.data(), events.size());
    // The count comes from the host and may be anything. A negative one matters as much as a large
    // one, since converted to an unsigned size it would become huge.
    for (const int32_t count : {5000, INT32_MAX, -3})
        instance.ApplyMIDIControlChanges(heap.get(), count);
    EXPECT_EQ(instance.GetInputAdapters().Get(1).GetValue(), 0.0f);
}

TEST_F(RTASEffectProcess, OutputsGoToTheHostAndToMIDI)
{
    CTestInstance& instance = Create();
    auto& controller = instance.GetInternals().GetMIDIController();
    // MIDI stores the channel less one in the low half of the status byte, so channel 2 sends 0xB1
    // and channel 16 sends 0xBF.
    Listen(controller.GetMIDIOutputSettings().GetItem(0), 2, 20, -1.0f, 1.0f);
    Listen(controller.GetMIDIOutputSettings().GetItem(1), 16, 21, -1.0f, 1.0f);
    auto& values = instance.filter.GetOutputParams();
    const struct
    {
        float first;
        float second;
        uint8_t firstData;
        uint8_t secondData;
    } cases[] = {
        {1.0f, kNaN, 127, 0}, // at the maximum; NaN sends the bottom of the range
        {-1.0f, 0.0f, 0, 64},
        {5.0f, -7.0f, 127, 0},
    };
    for (const auto& c : cases)
    {
        instance.posted.clear();
        values.SetValue(0, c.first);
        values.SetValue(1, c.second);
        instance.SendOutputData();
        EXPECT_EQ(instance.posted, (std::vector<std::vector<uint8_t>>{{0xB1, 20, c.firstData}, {0xBF, 21, c.secondData}}))
            << c.first << ", " << c.second;
        // The adapter keeps the filter's raw value, so 5 stays 5 here although MIDI and the host's
        // control get it clamped. The second output is not compared because NaN never equals
        // itself.
        EXPECT_EQ(instance.GetOutputAdapters().Get(0).GetValue(), c.first);
    }
    int32_t value = 0;
    EXPECT_EQ(instance.GetControlValue(5, &value), 0);
    EXPECT_EQ(value, INT32_MAX) << "the output control shows the clamped value";
}

// Set-value tokens sent to the engine since `from`.
size_t CountSetValueTokens(const Platform::HostInterface::CStandInDAE& engine, size_t from)
{
    size_t count = 0;
    const auto& tokens = engine.GetDispatchedTokens();
    for (size_t i = from; i < tokens.size(); ++i)
        count += tokens[i].type == 0x53455456 ? 1 : 0; // 'SETV'
    return count;
}

TEST_F(RTASEffectProcess, OutputsArePublishedAsAutomationWhereItIsOn)
{
    CTestInstance& instance = Create();
    auto& values = instance.filter.GetOutputParams();
    size_t before = dae.GetDispatchedTokens().size();
    values.SetValue(0, 0.5f);
    instance.SendOutputData();
    EXPECT_EQ(CountSetValueTokens(dae, before), 0u) << "without automation the host only shows the value";

    // The test does two things: it turns off the shared defaults and enables output 0's own
    // setting.
    instance.GetInternals().GetAutomationOutputUseDefaults().SetValue(false);
    instance.GetInternals().GetMIDIController().GetAutomationOutputSettings().GetItem(0).SetEnabled(true);
    // Taken again so that only tokens from the second send are counted. The value then moves from
    // 0.5 to 0.25, which gives the host a real change.
    before = dae.GetDispatchedTokens().size();
    values.SetValue(0, 0.25f);
    instance.SendOutputData();
    // Only the presence of set-value tokens is required, so the test does not fix how many one
    // change produces.
    EXPECT_GT(CountSetValueTokens(dae, before), 0u);
    EXPECT_EQ(instance.GetOutputAdapters().Get(0).GetValue(), 0.25f);
}
} // namespace
