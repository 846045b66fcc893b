/*
 * Calls a test effect the way a plug-in host would and checks the answers for ports, bypass,
 * chunks, info strings, rendering and meters. Options that shape an effect are put in the static
 * CTestEffectGroup::setup or the group's stereo type before Create, and Effect turns the returned
 * instance number into the object under test. Render tests hand a block built by SBlock to the
 * render callback through CStandInRenderDriver and read back what the effect recorded. Meter tests
 * depend on two things together, the rendered flag and the tick clock they advance by hand. The
 * closing tests share a fixture that saves a control-state chunk, then compares, restores or
 * damages it.
 */
#include "PlugInLibrary/CAdaptorPlugIn.h"
#include "PlugInLibrary/CDAEError.h"
#include "PlugInLibrary/CPluginControl.h"
#include "PlugInLibrary/Effect/ChunkDataParser.h"
#include "PlugInLibrary/Effect/EffectTestSupport.h"
#include "PlugInLibrary/HostSide/FourCharCode.h"
#include "Platform/Carbon/EventManager.h"
#include "Platform/HostInterface/StandInNativeHost.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
using EffectTest::CTestEffect;
using EffectTest::CTestEffectGroup;
using EffectTest::kStereoType;
using Platform::HostInterface::CStandInRenderDriver;
using EffectTest::PText;
using PlugInTest::FourCharCode;

constexpr uint32_t kControlChunk = FourCharCode("elck");

// Adds nothing to the shared fixture; it gives these tests a suite name of their own.
class EffectProcess : public EffectTest::EffectFixture
{
};
} // namespace

TEST_F(EffectProcess, CopiesTheTypesSettings)
{
    // The feature has to be on the type before Create. The side chain is then expected at port 3,
    // the one just after the two inputs.
    group->stereo->AddFeature(5);
    const int32_t inst = Create();
    CTestEffect& effect = Effect(inst);
    int16_t count = 0;
    EXPECT_EQ(effect.GetNumInputs(&count), 0);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(effect.GetNumOutputs(&count), 0);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(effect.GetPlugInKind(), 3);
    EXPECT_EQ(effect.GetSideChainPort(), 3);
    // The base name is a zero-terminated C string, unlike the chunk names and info strings below,
    // which begin with a length byte.
    char base[256] = {};
    effect.GetBaseName(base);
    EXPECT_STREQ(base, "Plug-Ins/Velmora Audio/Velmora Test Effect/1");
}

TEST_F(EffectProcess, MasterBypass)
{
    CTestEffect& effect = Effect(Create());
    int32_t index = 0;
    EXPECT_EQ(effect.GetMasterBypassControl(&index), 0);
    EXPECT_EQ(index, 1);
    // The control holds only the two ends of the 32-bit range: the highest value for bypassed, the
    // lowest for not. The third row switches back on, so both directions of the change are
    // covered.
    struct
    {
        bool bypassed;
        int32_t stored;
    } const cases[] = {{true, 0x7FFFFFFF}, {false, static_cast<int32_t>(0x80000000u)}, {true, 0x7FFFFFFF}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(effect.SetBypassed(1, c.bypassed), 0);
        int32_t value = 0;
        effect.GetControlValue(1, &value);
        EXPECT_EQ(value, c.stored);
        // Starts at 9, which is neither answer, so a call that returned 0 without writing its
        // result would fail the next check.
        uint8_t bypassed = 9;
        EXPECT_EQ(effect.IsBypassed(0, &bypassed), 0);
        EXPECT_EQ(bypassed, c.bypassed ? 1 : 0);
        EXPECT_EQ(effect.IsBypassFlagSet(), c.bypassed);
    }
    // The render's flag reads the value as above 0: 0 itself leaves it clear.
    EXPECT_EQ(effect.UpdateControlValue(1, 0), 0);
    EXPECT_FALSE(effect.IsBypassFlagSet());

    // Without a master bypass, control 1 is an ordinary control. SetBypassed and IsBypassed still
    // answer 0, so the return code does not tell a host that nothing was switched; only the
    // unchanged value and the 0 flag show it.
    CTestEffectGroup::setup.masterBypass = false;
    CTestEffect& plain = Effect(Create());
    EXPECT_EQ(plain.SetBypassed(1, true), 0);
    int32_t value = 0;
    plain.GetControlValue(1, &value);
    EXPECT_EQ(value, 0) << "the first gain control is left alone";
    uint8_t bypassed = 9;
    EXPECT_EQ(plain.IsBypassed(0, &bypassed), 0);
    EXPECT_EQ(bypassed, 0);
}

TEST_F(EffectProcess, ChunkListAndNames)
{
    CTestEffect& effect = Effect(Create());
    // One id is registered twice with different names and sizes, so the checks can tell a lookup
    // that takes the first match from one that takes the last.
    effect.AddChunk(FourCharCode("cust"), "Custom", 100);
    effect.AddChunk(FourCharCode("cust"), "Custom Again", 300);
    // Indexes count from 1: the control-state chunk comes first, then the registrations in order,
    // duplicates included. Outside 1 to 3 the answer is -7157 and the id is set to four spaces
    // rather than left as it was.
    struct
    {
        int32_t index;
        uint32_t id;
        int32_t answer;
    } const ids[] = {
        {1, kControlChunk, 0}, {2, FourCharCode("cust"), 0}, {3, FourCharCode("cust"), 0},
        {4, FourCharCode("    "), -7157}, {0, FourCharCode("    "), -7157}, {-5, FourCharCode("    "), -7157},
    };
    for (const auto& c : ids)
    {
        uint32_t id = 0;
        EXPECT_EQ(effect.GetChunkID(c.index, &id), c.answer) << c.index;
        EXPECT_EQ(id, c.id) << c.index;
    }
    int32_t count = 0;
    EXPECT_EQ(effect.GetNumChunks(&count), 0);
    EXPECT_EQ(count, 3);

    unsigned char name[256] = {};
    EXPECT_EQ(effect.GetChunkName(FourCharCode("cust"), name), 0);
    EXPECT_EQ(PText(name), "Custom Again") << "the last registration wins";
    EXPECT_EQ(effect.GetChunkName(kControlChunk, name), 0);
    EXPECT_EQ(PText(name), "Complete Controls State");
    // Seeds the buffer with a known text of length 3. An unknown id answers 0 here, so the
    // surviving text is the only sign that no name was found.
    std::memcpy(name, "\x03" "old", 4);
    EXPECT_EQ(effect.GetChunkName(FourCharCode("none"), name), 0);
    EXPECT_EQ(PText(name), "old") << "nothing written";

    int32_t size = 0;
    // The size lookup stops at the first registration: 100 plus the 56-byte header is 156. The
    // second would give 356. This is the opposite of the name lookup above, which takes the last.
    EXPECT_EQ(effect.GetChunkSize(FourCharCode("cust"), &size), 0);
    EXPECT_EQ(size, 156) << "the first registration's size and the header";
    EXPECT_EQ(effect.GetChunkSize(FourCharCode("none"), &size), -7157);

    // Both settings are needed to leave the effect with no controls at all. The custom chunk then
    // moves up from index 2 to index 1.
    CTestEffectGroup::setup.masterBypass = false;
    CTestEffectGroup::setup.controls = 0;
    CTestEffect& bare = Effect(Create());
    bare.AddChunk(FourCharCode("cust"), "Custom", 100);
    EXPECT_EQ(bare.GetNumChunks(&count), 0);
    EXPECT_EQ(count, 1) << "no controls: the control-state chunk is hidden";
    uint32_t id = 0;
    EXPECT_EQ(bare.GetChunkID(1, &id), 0);
    EXPECT_EQ(id, FourCharCode("cust"));
    EXPECT_EQ(bare.GetChunkID(2, &id), -7157);
    EXPECT_EQ(id, FourCharCode("    "));
}

TEST_F(EffectProcess, ControlStateChunkNeverWritesPastTheRecord)
{
    CTestEffect& effect = Effect(Create());
    int32_t size = 0;
    EXPECT_EQ(effect.GetChunkSize(kControlChunk, &size), 0);
    // The records below are sized from this value, so the test stops here if it does not even
    // cover the 56-byte header.
    ASSERT_GE(size, 56);
    // One byte short is refused with -7157, while a record of exactly the reported size is filled
    // and carries that size in its header.
    auto small = ChunkRecord(size - 1, kControlChunk);
    EXPECT_EQ(effect.GetChunk(kControlChunk, AsChunk(small)), -7157);
    auto exact = ChunkRecord(size, kControlChunk);
    EXPECT_EQ(effect.GetChunk(kControlChunk, AsChunk(exact)), 0);
    EXPECT_EQ(AsChunk(exact)->totalSize, size);
    uint8_t equal = 0;
    EXPECT_EQ(effect.CompareChunk(AsChunk(exact), &equal), 0);
    EXPECT_EQ(equal, 1);
    // An id this effect does not know is no error: comparing answers equal and setting answers 0.
    // A host looping over chunks therefore sees no failure from it.
    auto other = ChunkRecord(56, FourCharCode("velm"));
    equal = 0;
    EXPECT_EQ(effect.CompareChunk(AsChunk(other), &equal), 0);
    EXPECT_EQ(equal, 1) << "another chunk compares equal here";
    EXPECT_EQ(effect.SetChunk(FourCharCode("velm"), AsChunk(other)), 0);
}

TEST_F(EffectProcess, InfoStrings)
{
    CTestEffect& effect = Effect(Create());
    // Key 7 is added twice with another key between, so the later text has to win even though the
    // two entries are not neighbours.
    effect.AddInfoString(7, "first");
    effect.AddInfoString(8, "other");
    effect.AddInfoString(7, "last");
    unsigned char text[256] = {};
    EXPECT_EQ(effect.GetInfoString(7, text), 0);
    EXPECT_EQ(PText(text), "last");
    // The literal is split because "\x02ab" would be read as a single hex escape, a and b being
    // hex digits.
    std::memcpy(text, "\x02" "ab", 3);
    EXPECT_EQ(effect.GetInfoString(9, text), 0);
    EXPECT_EQ(PText(text), "ab") << "no match writes nothing";
    // The buffer still holds "ab" from the step before and comes back as "ab!", so the hook
    // appends to what it finds. Moving this call would change the expected text.
    EXPECT_EQ(effect.GetInfoString(5, text), 0);
    EXPECT_EQ(PText(text), "ab!") << "key 5 goes through the custom hook";
    // 255 is the largest length one byte can state, and it fills all 256 bytes. There is no room
    // for the hook's extra character, so neither the length nor the last byte may change.
    unsigned char full[256];
    full[0] = 255;
    std::memset(full + 1, 'z', 255);
    EXPECT_EQ(effect.GetInfoString(5, full), 0);
    EXPECT_EQ(full[0], 255) << "a full text comes back whole";
    EXPECT_EQ(full[255], 'z');
}

TEST_F(EffectProcess, PortsAndStreamFormats)
{
    group->stereo->AddFeature(5);
    CTestEffect& effect = Effect(Create());
    // The rows run in order on one effect: each "again" row gets its error only because the row
    // before it connected that port. Ports run from 1 to 48, so 0 and 49 answer -7106, while 48 is
    // accepted although the type has just two inputs.
    struct
    {
        const char* what;
        int32_t (CTestEffect::*operation)(int32_t, int32_t);
        int32_t port;
        int32_t answer;
    } const connects[] = {
        {"input", &CTestEffect::ConnectInput, 1, 0},
        {"input again", &CTestEffect::ConnectInput, 1, -7100},
        {"output", &CTestEffect::ConnectOutput, 1, 0},
        {"output again", &CTestEffect::ConnectOutput, 1, -7101},
        {"port 0", &CTestEffect::ConnectInput, 0, -7106},
        {"port 49", &CTestEffect::ConnectOutput, 49, -7106},
        {"port 48", &CTestEffect::ConnectInput, 48, 0},
    };
    // The parentheses around the member pointer expression are required, because a call binds
    // tighter than the .* operator.
    for (const auto& c : connects)
        EXPECT_EQ((effect.*c.operation)(c.port, 77), c.answer) << c.what;
    uint8_t flag = 9;
    EXPECT_EQ(effect.IsInputConnected(1, &flag), 0);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(effect.IsOutputConnected(2, &flag), 0);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(effect.IsOutputConnected(49, &flag), -7106);
    EXPECT_EQ(effect.HostRequest28(1, &flag), 0);
    EXPECT_EQ(flag, 0) << "a connected output is not available";
    EXPECT_EQ(effect.HostRequest28(2, &flag), 0);
    EXPECT_EQ(flag, 1);
    // Port 0 is answered with 0 and a clear flag here, whereas the connection queries report a
    // port out of range as -7106.
    EXPECT_EQ(effect.HostRequest28(0, &flag), 0);
    EXPECT_EQ(flag, 0);
    // Two different errors: -7107 for a valid port that is not connected, -7106 for a port outside
    // the range.
    EXPECT_EQ(effect.DisconnectInput(2), -7107);
    EXPECT_EQ(effect.DisconnectOutput(49), -7106);
    EXPECT_EQ(effect.DisconnectOutput(1), 0);

    // Inputs 1 and 48 are connected by now, yet the side chain counts as connected only while port
    // 3 is.
    EXPECT_FALSE(effect.IsSideChainConnected());
    EXPECT_EQ(effect.ConnectInput(3, 5), 0);
    EXPECT_TRUE(effect.IsSideChainConnected());
    EXPECT_EQ(effect.DisconnectInput(3), 0);
    EXPECT_FALSE(effect.IsSideChainConnected());

    // The format the effect itself reports must pass its own check. Overwriting the float at byte
    // 8 with zero then has to turn the answer into -7104.
    char format[12] = {};
    EXPECT_EQ(effect.GetStreamFormat(0, 0, format), 0);
    EXPECT_EQ(effect.CheckStreamFormat(0, 0, format), 0);
    const float zero = 0.0f;
    std::memcpy(format + 8, &zero, sizeof zero);
    EXPECT_EQ(effect.CheckStreamFormat(0, 0, format), -7104);
    int16_t latency = 9;
    EXPECT_EQ(effect.GetLatency(&latency), 0);
    EXPECT_EQ(latency, 0);
}

namespace
{
// A block as the engine hands it over: the adaptor's seven values and one slot per channel.
struct SBlock
{
    // The slot count adds one for a side chain whatever its port number: 2 inputs, 2 outputs and
    // extra 3 give 5 slots. Taking a CProcess pointer converts a test effect to that base before
    // its address is stored as an integer. The block points into this object's own arrays, so an
    // SBlock must stay where it was built and not be copied.
    SBlock(CProcess* process, PIPointerWord inputs, PIPointerWord outputs, PIPointerWord extra, bool hostFrames)
        : values{reinterpret_cast<PIPointerWord>(process), 0, 0, inputs, outputs, extra, hostFrames ? 1 : 0}
    {
        // One float per slot is enough, because the tests recognise a channel by its address and
        // not by its samples.
        for (size_t i = 0; i < 64; ++i)
            slots[i] = &buffers[i];
        block = {values, slots, static_cast<int32_t>(inputs + (extra != 0 ? 1 : 0) + outputs)};
    }
    PIPointerWord values[CAdaptorPlugIn::kValueCount];
    float buffers[64] = {};
    void* slots[64];
    SPIWorkerBlock block{};
    // The 512 is what the host-frames case expects as its frame count; with that flag clear, the
    // expected count is 32.
    SPIRenderContext context{nullptr, 0, 512};
};
} // namespace

TEST_F(EffectProcess, RenderCallbackHandsTheBlockToRender)
{
    CTestEffect& effect = Effect(Create());
    // Slots are laid out as inputs, side chain, outputs. With 2 inputs the outputs start at slot
    // 2; with a side chain, slot 2 becomes a third input and the outputs start at 3. Entries past
    // the last channel must be null.
    struct
    {
        const char* what;
        PIPointerWord inputs;
        PIPointerWord outputs;
        PIPointerWord extra;
        bool hostFrames;
        int32_t frames;
        std::vector<int> inputSlots;  // -1: none
        std::vector<int> outputSlots;
    } const cases[] = {
        {"default frames", 2, 2, 0, false, 32, {0, 1, -1}, {2, 3, -1}},
        {"host frames", 2, 2, 0, true, 512, {0, 1, -1}, {2, 3, -1}},
        {"side chain: one input more, outputs after it", 2, 2, 3, false, 32, {0, 1, 2}, {3, 4, -1}},
    };
    for (const auto& c : cases)
    {
        SBlock block(&effect, c.inputs, c.outputs, c.extra, c.hostFrames);
        // Both the list and the flag are reset for each case, so one recorded render and a set
        // flag can only come from this block.
        effect.renders.clear();
        effect.SetRendered(false);
        CStandInRenderDriver::RenderBlock(&CEffectProcessRTAS::RenderCallback, &block.block, &block.context);
        ASSERT_EQ(effect.renders.size(), 1u) << c.what;
        EXPECT_EQ(effect.renders[0].frames, c.frames) << c.what;
        for (size_t i = 0; i < 3; ++i)
        {
            EXPECT_EQ(effect.renders[0].inputs[i], c.inputSlots[i] < 0 ? nullptr : &block.buffers[c.inputSlots[i]])
                << c.what << " input " << i;
            EXPECT_EQ(effect.renders[0].outputs[i], c.outputSlots[i] < 0 ? nullptr : &block.buffers[c.outputSlots[i]])
                << c.what << " output " << i;
        }
        EXPECT_TRUE(effect.IsRendered()) << c.what;
        // The effect holds the addresses of a block and context that live for one pass of the
        // loop, so they are compared before the pass ends.
        EXPECT_EQ(effect.GetWorker(), &block.block);
        EXPECT_EQ(effect.GetRenderContext(), &block.context);
    }
}

TEST_F(EffectProcess, RenderCallbackStaysInsideItsTables)
{
    CTestEffect& effect = Effect(Create());
    // More channels than ports, and fewer slots than channels: nothing past either is touched.
    SBlock wide(&effect, 40, 40, 0, false);
    // The constructor counted 40 + 40 = 80 slots, but the array has 64. Lowering the count to 60
    // keeps reads inside the array while the block still claims 80 channels. The first output
    // stays at slot 40, after all the claimed inputs.
    wide.block.slotCount = 60;
    CStandInRenderDriver::RenderBlock(&CEffectProcessRTAS::RenderCallback, &wide.block, &wide.context);
    ASSERT_EQ(effect.renders.size(), 1u);
    EXPECT_EQ(effect.renders[0].outputs[0], &wide.buffers[40]);

    // Another process class, a throwing render: no rendered flag.
    effect.renders.clear();
    effect.SetRendered(false);
    CProcess* other = &effect;
    // The process value is null, so the callback has nothing to render and the existing effect
    // must record nothing.
    SBlock foreign(nullptr, 2, 2, 0, false);
    CStandInRenderDriver::RenderBlock(&CEffectProcessRTAS::RenderCallback, &foreign.block, &foreign.context);
    EXPECT_TRUE(effect.renders.empty());
    // Set before Create, like the other options. The render is recorded before it throws, hence
    // one entry, and the exception must not come out of RenderBlock, or the test itself would
    // fail.
    CTestEffectGroup::setup.throwInRender = true;
    CTestEffect& throwing = Effect(Create());
    SBlock block(&throwing, 2, 2, 0, false);
    CStandInRenderDriver::RenderBlock(&CEffectProcessRTAS::RenderCallback, &block.block, &block.context);
    EXPECT_EQ(throwing.renders.size(), 1u);
    EXPECT_FALSE(throwing.IsRendered()) << "a throwing render is not marked";
    (void)other;
}

TEST_F(EffectProcess, MetersHoldBetweenRefreshes)
{
    CTestEffectGroup::setup.meterTypes = {'a', 'b', 'a'};
    CTestEffect& effect = Effect(Create());
    effect.meterSource = {10, 20, 30};
    int32_t value = 0;
    int32_t count = 0;
    EXPECT_EQ(effect.GetMeterCount(&count), 0);
    EXPECT_EQ(count, 3);

    // An engine-rendered process refreshes only after a block, however long it waits.
    Platform::Carbon::AdvanceTicks(100);
    EXPECT_EQ(effect.GetMeterValues(1, &value), 0);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(effect.fills, 0);

    // Sets by hand the flag a rendered block would leave. With 100 ticks already passed, asking
    // for meter 2 refreshes once and clears the flag.
    effect.SetRendered(true);
    EXPECT_EQ(effect.GetMeterValues(2, &value), 0);
    EXPECT_EQ(value, 20);
    EXPECT_EQ(effect.fills, 1);
    EXPECT_FALSE(effect.IsRendered()) << "the refresh clears the flag";

    effect.meterSource = {1, 2, 3};
    effect.SetRendered(true);
    // One tick after a refresh is too soon even with the flag set: meter 3 still gives 30 from the
    // first fill, not the new 3.
    Platform::Carbon::AdvanceTicks(1);
    EXPECT_EQ(effect.GetMeterValues(3, &value), 0);
    EXPECT_EQ(value, 30) << "within a tick: the held value";
    EXPECT_EQ(effect.fills, 1);

    // A reader other than the last refresher sees the higher peak held since that refresh.
    CMeterList& list = effect.GetMeterList();
    // Row 2 changes reader, so the held 10 wins over the fresh 4. Row 3 is the same reader again
    // and gets the plain 3. Rows 4 and 5 change reader too, but the fresh 8 and 9 are above what
    // was held, so they come through unchanged.
    struct
    {
        uint8_t tag;
        int32_t source;
        int32_t seen;
    } const reads[] = {{1, 10, 10}, {2, 4, 10}, {2, 3, 3}, {1, 8, 8}, {2, 9, 9}};
    for (const auto& r : reads)
    {
        effect.meterSource = {r.source, 0, 0};
        effect.SetRendered(true);
        // Two ticks, since a single tick was still answered from the held values above.
        Platform::Carbon::AdvanceTicks(2);
        int32_t values[3] = {};
        uint8_t clips[3] = {};
        list.Update(r.tag, values, clips, -1, nullptr, false);
        EXPECT_EQ(values[0], r.seen) << "reader " << int(r.tag) << " after " << r.source;
    }
}

TEST_F(EffectProcess, MeterQueriesCheckTheHostsIndexes)
{
    CTestEffectGroup::setup.meterTypes = {'a', 'b', 'a'};
    CTestEffect& effect = Effect(Create());
    // n counts meters of one type from 1, and the result is a meter index, also from 1. In a, b, a
    // the second 'a' is therefore meter 3. When there is no such meter the index is 0, but the
    // call still answers 0.
    struct
    {
        char type;
        int32_t n;
        int32_t index;
    } const types[] = {{'a', 1, 1}, {'a', 2, 3}, {'a', 3, 0}, {'b', 1, 2}, {'c', 1, 0}};
    for (const auto& t : types)
    {
        int32_t index = -1;
        EXPECT_EQ(effect.GetMeterIndexOfType(t.type, t.n, &index), 0);
        EXPECT_EQ(index, t.index) << t.type << t.n;
    }
    int32_t count = 0;
    EXPECT_EQ(effect.CountMetersOfType('a', &count), 0);
    EXPECT_EQ(count, 2);
    char attribute = 0;
    EXPECT_EQ(effect.HostRequest55(2, &attribute), 0);
    EXPECT_EQ(attribute, 'c');
    // 0 and 4 lie just outside the three meters. The value starts at 99 to show that a refused
    // read still writes 0.
    for (int32_t index : {0, 4, -1, 1000})
    {
        int32_t value = 99;
        EXPECT_EQ(effect.GetMeterValues(index, &value), -7103) << index;
        EXPECT_EQ(value, 0);
        EXPECT_EQ(effect.HostRequest55(index, &attribute), -7103) << index;
    }

    // With no meters the clip calls still succeed, and the state is written as 0 over the 9 rather
    // than left alone.
    CTestEffectGroup::setup.meterTypes.clear();
    CTestEffect& none = Effect(Create());
    EXPECT_EQ(none.GetMeterCount(&count), 0);
    EXPECT_EQ(count, 0);
    uint8_t clipped = 9;
    EXPECT_EQ(none.GetMeterClipState(&clipped), 0);
    EXPECT_EQ(clipped, 0);
    EXPECT_EQ(none.ClearMeterClipState(), 0);
}

TEST_F(EffectProcess, ClipStateHoldsUntilCleared)
{
    CTestEffectGroup::setup.meterTypes = {'a', 'b'};
    CTestEffect& effect = Effect(Create());
    effect.meterSource = {50, 60};
    // Only the second meter clips, which is enough to set the state of the whole effect.
    effect.clipSource = {0, 1};
    effect.SetRendered(true);
    Platform::Carbon::AdvanceTicks(5);
    uint8_t clipped = 0;
    EXPECT_EQ(effect.GetMeterClipState(&clipped), 0);
    EXPECT_EQ(clipped, 1);
    // Nothing clips any more and a refresh would be due, so the state of 1 and the unchanged fill
    // count show that the held state answered by itself.
    effect.clipSource = {0, 0};
    effect.SetRendered(true);
    Platform::Carbon::AdvanceTicks(5);
    EXPECT_EQ(effect.GetMeterClipState(&clipped), 0);
    EXPECT_EQ(clipped, 1) << "held until cleared";
    EXPECT_EQ(effect.fills, 1) << "a held clip state asks no meters";

    EXPECT_EQ(effect.ClearMeterClipState(), 0);
    // The flag is still set from the step above, because the held clip state used no refresh. Left
    // set, it could let the next read refresh and bring back 50 in place of the cleared 0.
    effect.SetRendered(false);
    int32_t value = 99;
    EXPECT_EQ(effect.GetMeterValues(1, &value), 0);
    EXPECT_EQ(value, 0) << "cleared held value";
    EXPECT_EQ(effect.GetMeterClipState(&clipped), 0);
    EXPECT_EQ(clipped, 0);
}

namespace
{
// The control-state chunk of an effect with a continuous, a discrete and a control of neither kind.
class ControlStateChunk : public EffectTest::EffectFixture
{
protected:
    void SetUp() override
    {
        EffectTest::EffectFixture::SetUp();
        // Has to come before Create. Control 1 is the bypass, so the three kinds become controls
        // 2, 3 and 4, the indexes used throughout this fixture.
        CTestEffectGroup::setup.kinds = "cdn";
        effect = &Effect(Create());
        Set(0.25, 4);
        // The host reports every value the instance sets back to it, as the engine does.
        dae.SetSetValueReply([this](const SEngineToken& token) {
            int16_t controls = 0;
            effect->GetNumControls(&controls);
            for (int32_t index = 1; index <= controls; ++index)
            {
                void* id = nullptr;
                effect->GetControlNameID(index, &id);
                if (reinterpret_cast<intptr_t>(id) == static_cast<intptr_t>(token.nameId))
                    effect->UpdateControlValue(index, token.payload.value);
            }
        });
    }
    void TearDown() override
    {
        // The reply captures this fixture and uses its effect, so it is removed before the base
        // class tears things down.
        dae.SetSetValueReply(nullptr);
        EffectTest::EffectFixture::TearDown();
    }
    void Set(double continuous, int32_t steps)
    {
        // Casting to a reference throws if control 2 or 3 is not of the expected kind, so a
        // changed control layout fails at once instead of writing to the wrong control.
        auto& c = dynamic_cast<CPluginControl_Continuous&>(effect->GetControl(2));
        auto& d = dynamic_cast<CPluginControl_Discrete&>(effect->GetControl(3));
        effect->UpdateControlValue(2, c.ContinuousToControlValue(continuous));
        effect->UpdateControlValue(3, d.ConvertToControlValue(steps));
    }
    std::pair<double, int32_t> Values()
    {
        auto& c = dynamic_cast<CPluginControl_Continuous&>(effect->GetControl(2));
        auto& d = dynamic_cast<CPluginControl_Discrete&>(effect->GetControl(3));
        return {c.GetContinuousValue(), d.GetDiscreteValue()};
    }
    // Asks for the size first, because GetChunk refuses a shorter record. The checks are EXPECT
    // because a fatal ASSERT cannot be used in a function that returns a value.
    std::vector<uint8_t> Saved()
    {
        int32_t size = 0;
        EXPECT_EQ(effect->GetChunkSize(kControlChunk, &size), 0);
        auto record = ChunkRecord(size, kControlChunk);
        EXPECT_EQ(effect->GetChunk(kControlChunk, AsChunk(record)), 0);
        return record;
    }

    CTestEffect* effect = nullptr;
};
} // namespace

TEST_F(ControlStateChunk, SavesContinuousAndDiscreteControlsButNotTheBypass)
{
    int32_t size = 0;
    EXPECT_EQ(effect->GetChunkSize(kControlChunk, &size), 0);
    // After the 56-byte header come 4 bytes that begin with the marker, then 16 for the continuous
    // entry and 12 for the discrete one, 88 in all. The 4 bytes between the entries match a double
    // against a 32-bit integer.
    EXPECT_EQ(size, 56 + 4 + 16 + 12);
    auto record = Saved();
    ChunkDataParser parser;
    ASSERT_TRUE(parser.ReadChunk(AsChunk(record)));
    EXPECT_EQ(parser.GetCount(), 2) << "the bypass and the control of neither kind stay out";
    double continuous = 0;
    int32_t steps = 0;
    EXPECT_TRUE(parser.GetDouble("con1", &continuous));
    EXPECT_NEAR(continuous, 0.25, 1e-9);
    EXPECT_TRUE(parser.GetLong("dis1", &steps));
    EXPECT_EQ(steps, 4);
    EXPECT_FALSE(parser.GetLong("bypa", &steps));
    EXPECT_EQ(effect->RestoreControlFromChunk(4, false), -7401);
}

TEST_F(ControlStateChunk, RestoresAndComparesThroughTheControls)
{
    auto record = Saved();
    uint8_t equal = 0;
    EXPECT_EQ(effect->CompareChunk(AsChunk(record), &equal), 0);
    EXPECT_EQ(equal, 1);
    // As a number 0.251 differs from the saved 0.25, but both are expected to show the same text.
    Set(0.251, 4);
    EXPECT_EQ(effect->CompareChunk(AsChunk(record), &equal), 0);
    EXPECT_EQ(equal, 1) << "continuous controls compare by their texts";
    Set(0.75, -2);
    EXPECT_EQ(effect->CompareChunk(AsChunk(record), &equal), 0);
    EXPECT_EQ(equal, 0);

    // Switched on after the save, so a restore that also wrote control 1 could not go unnoticed.
    effect->SetBypassed(1, true);
    EXPECT_EQ(effect->SetChunk(kControlChunk, AsChunk(record)), 0);
    EXPECT_NEAR(Values().first, 0.25, 1e-6);
    EXPECT_EQ(Values().second, 4);
    uint8_t bypassed = 0;
    effect->IsBypassed(0, &bypassed);
    EXPECT_EQ(bypassed, 1) << "the bypass is never restored";
}

TEST_F(ControlStateChunk, DamagedChunksChangeNothingAndCompareUnequal)
{
    auto record = Saved();
    // Moves both controls away from the saved values, so that any restored entry would show.
    Set(0.75, -2);
    // The discrete entry's value cut off: the record ends inside it.
    auto cut = std::vector<uint8_t>(record.begin(), record.end() - 2);
    // The header must state the shortened size, 86 instead of 88, so that what fails is the last
    // entry and not a mismatch of lengths.
    AsChunk(cut)->totalSize = static_cast<int32_t>(cut.size());
    EXPECT_EQ(effect->SetChunk(kControlChunk, AsChunk(cut)), -7157);
    EXPECT_NEAR(Values().first, 0.75, 1e-6) << "not even the entry before the damage";
    EXPECT_EQ(Values().second, -2);
    uint8_t equal = 1;
    // Puts the saved values back, so the unequal answer can only come from the damage.
    Set(0.25, 4);
    EXPECT_EQ(effect->CompareChunk(AsChunk(cut), &equal), 0);
    EXPECT_EQ(equal, 0);

    // Without the marker nothing is restored, and that is no damage.
    Set(0.75, -2);
    // Byte 56 is the first one after the header. The answer is 0 here, not the -7157 of a cut
    // record, so only the unchanged controls show that nothing was restored.
    record[56] = 2;
    EXPECT_EQ(effect->SetChunk(kControlChunk, AsChunk(record)), 0);
    EXPECT_EQ(Values().second, -2);
}
