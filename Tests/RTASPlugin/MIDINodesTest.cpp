// The instance's MIDI nodes with the host's direct-MIDI stand-in: control changes in through the
// render, outputs out as control changes, and the nodes' life.

#include "RTASPlugin/RTASTestSupport.h"

#include "Orvak/Audio/Plugin/IMIDICCSetting.h"
#include "Platform/HostInterface/StandInDirectMIDI.h"
#include "Audio/DSP/AllocationCounter.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using OrvakExt::RTASPlugin::CRTASEffectProcess;
using Platform::HostInterface::CStandInDirectMIDI;
using RTASTest::CTestInstance;

class RTASMIDINodes : public RTASTest::HostFixture
{
protected:
    CStandInDirectMIDI& MIDI() { return dae.GetDirectMIDI(); }
    static const SDirectMIDIClientTable* Table(CTestInstance& instance) { return instance.GetMIDINodeTable(); }
    void Block(CTestInstance& instance, int32_t midiBufferLength = 0)
    {
        std::vector<float> left(32, 0.25f);
        std::vector<float> right(left);
        RenderBlock(instance, left.data(), right.data(), 32, midiBufferLength);
    }
    static SDirectMIDIEvent ControlChange(uint8_t status, uint8_t controller, uint8_t value)
    {
        SDirectMIDIEvent event{};
        event.length = 3;
        event.bytes[0] = status;
        event.bytes[1] = controller;
        event.bytes[2] = value;
        return event;
    }
    static void Listen(Orvak::Audio::Plugin::IMIDICCSetting& setting, int channel, int controller)
    {
        setting.SetChannel(channel);
        setting.SetNumber(controller);
        setting.SetMin(0.0f);
        setting.SetMax(10.0f);
        setting.SetCurve(3);
        setting.SetEnabled(true);
    }
};

TEST_F(RTASMIDINodes, TheInstanceOpensAnInputOnAllChannelsAndAnOutput)
{
    CTestInstance& instance = Create();
    ASSERT_NE(instance.GetMIDIInputNode(), nullptr);
    ASSERT_NE(instance.GetMIDIOutputNode(), nullptr);
    const auto* input = MIDI().GetInput(Table(instance), 0);
    ASSERT_NE(input, nullptr);
    EXPECT_TRUE(input->registered);
    EXPECT_EQ(input->channelMask, 0xFFFF);
    EXPECT_EQ(input->bufferLength, CRTASEffectProcess::kMIDIBufferLength);
    EXPECT_EQ(input->name, "Velmora's Test Analyser (Stereo) 1");
    const auto* output = MIDI().GetOutput(Table(instance), 0);
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(output->name, "Velmora's Test Analyser (Stereo) Out 1");
    EXPECT_EQ(output->capacity, CRTASEffectProcess::kMIDIOutputCapacity);
}

TEST_F(RTASMIDINodes, NoOutputsNoOutputNodeAndARefusedClientNoNodes)
{
    setup.outputs = 0;
    CTestInstance& quiet = Create();
    EXPECT_NE(quiet.GetMIDIInputNode(), nullptr);
    EXPECT_EQ(quiet.GetMIDIOutputNode(), nullptr);

    for (int32_t version = 1; version <= 7; ++version)
        MIDI().SetRegistration(version, -1, false);
    CTestInstance& deaf = Create();
    EXPECT_EQ(deaf.GetMIDIInputNode(), nullptr);
    EXPECT_EQ(deaf.GetMIDIOutputNode(), nullptr);
    Block(deaf);
}

TEST_F(RTASMIDINodes, ControlChangesOfTheBlockDriveTheParameters)
{
    CTestInstance& instance = Create();
    Listen(instance.GetInternals().GetMIDIController().GetMIDIInputSettings().GetItem(1), 0, 7);
    MIDI().QueueInput(Table(instance), 0, {ControlChange(0xB2, 7, 127)});
    Block(instance);
    EXPECT_NEAR(instance.GetInputAdapters().Get(1).GetValue(), 10.0f, 1e-5f);
}

TEST_F(RTASMIDINodes, AHostThatMiscountsIsReadWithinTheBuffer)
{
    CTestInstance& instance = Create();
    Listen(instance.GetInternals().GetMIDIController().GetMIDIInputSettings().GetItem(1), 0, 7);
    MIDI().QueueInput(Table(instance), 0, {ControlChange(0xB0, 7, 0)});
    MIDI().SetReportedCount(Table(instance), 0, 1 << 20);
    Block(instance);
    EXPECT_EQ(instance.GetInputAdapters().Get(1).GetValue(), 0.0f);

    // A buffer length larger than the buffer is not taken; a smaller one is.
    Block(instance, 1 << 20);
    EXPECT_EQ(MIDI().GetInput(Table(instance), 0)->bufferLength, CRTASEffectProcess::kMIDIBufferLength);
    Block(instance, 4096);
    EXPECT_EQ(MIDI().GetInput(Table(instance), 0)->bufferLength, 4096);
}

TEST_F(RTASMIDINodes, OutputsAreSentAsControlChanges)
{
    CTestInstance& instance = Create();
    auto& setting = instance.GetInternals().GetMIDIController().GetMIDIOutputSettings().GetItem(1);
    Listen(setting, 5, 30);
    setting.SetMin(-1.0f);
    setting.SetMax(1.0f);
    (void)MIDI().TakeOutput(Table(instance), 0);
    instance.filter.GetOutputParams().SetValue(1, 1.0f);
    instance.SendOutputData();
    const auto events = MIDI().TakeOutput(Table(instance), 0);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].length, 3);
    EXPECT_EQ(events[0].time, 0);
    EXPECT_EQ(events[0].bytes[0], 0xB4);
    EXPECT_EQ(events[0].bytes[1], 30);
    EXPECT_EQ(events[0].bytes[2], 127);
}

TEST_F(RTASMIDINodes, TheNodesGoEvenWhenTheHostKeepsTheClient)
{
    CTestInstance& instance = Create();
    const SDirectMIDIClientTable* table = Table(instance);
    MIDI().SetUnregisterAnswer(-5);
    EXPECT_EQ(group->DeleteProcess(RTASTest::kMainType, 1), 0);
    // The slots were given back before the client was let go of: the host writes no more into the
    // freed buffer. The sanitizer's leak check sees the nodes freed.
    EXPECT_FALSE(MIDI().GetInput(table, 0)->registered);
    EXPECT_FALSE(MIDI().GetOutput(table, 0)->registered);
}
} // namespace

namespace
{
// The render road allocates nothing once warmed up: ramps, MIDI input, output transfers. The host's
// side is kept out of the count (the stand-in's MIDI delivery records every call, so the events are
// handed over directly, and outputs and MIDI values change nothing on the host's side), so that only
// the plug-in's own work is counted.
TEST_F(RTASMIDINodes, TheRenderAllocatesNothing)
{
    for (int32_t version = 1; version <= 7; ++version)
        MIDI().SetRegistration(version, -1, false);
    CTestInstance& instance = Create();
    Listen(instance.GetInternals().GetMIDIController().GetMIDIInputSettings().GetItem(1), 0, 7);
    instance.GetInputAdapters().Get(1).SetValue(0.0f);
    instance.filter.GetOutputParams().SetValue(0, 0.5f);
    std::vector<float> left(512, 0.25f);
    std::vector<float> right(left);
    for (int i = 0; i < 8; ++i)
        RenderBlock(instance, left.data(), right.data(), 512);
    SDirectMIDIEvent events[2] = {ControlChange(0xB0, 7, 0), ControlChange(0x90, 60, 90)};

    long allocations = 0;
    for (int i = 0; i < 40; ++i)
    {
        ASSERT_EQ(instance.UpdateControlValue(3, i % 2 == 0 ? INT32_MAX : INT32_MIN), 0);
        OrvakTest::CountAllocations count;
        instance.ApplyMIDIControlChanges(reinterpret_cast<const uint8_t*>(events), 2);
        RenderBlock(instance, left.data(), right.data(), 512);
        allocations += count.GetCount();
    }
    EXPECT_EQ(allocations, 0);
}
} // namespace
