#include "PlugInLibrary/CAdaptorPlugIn.h"
#include "PlugInLibrary/CDAEError.h"
#include "PlugInLibrary/CPlugInData.h"
#include "PlugInLibrary/CPlugInPort.h"
#include "PlugInLibrary/CPlugInWorker.h"
#include "PlugInLibrary/CProcess.h"
#include "PlugInLibrary/CProcessGroupInterface.h"
#include "PlugInLibrary/HostFrameworks.h"
#include "PlugInLibrary/HostSide/CHostCallbackRecorder.h"
#include "Platform/HostInterface/StandInFrameworks.h"
#include "Platform/HostInterface/StandInNativeHost.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{
using Platform::HostInterface::CStandInDAE;
using Platform::HostInterface::CStandInHostInstance;
using Platform::HostInterface::CStandInRenderDriver;
using PlugInTest::CHostCallbackRecorder;
using PlugInTest::CRecordingHostServices;

constexpr uint32_t kHostFramesQuery = 0x76717461; // 'vqta'

// Returns 0 when nothing is thrown. Only CDAEError is caught; other exceptions reach the test
// framework.
int32_t HostCodeThrownBy(const std::function<void()>& call)
{
    try
    {
        call();
    }
    catch (const CDAEError& error)
    {
        return error.GetCode();
    }
    return 0;
}

// Offers no process types; the fixture needs it only as the object through which the host callback
// is set.
class CCallbackGroup final : public CProcessGroupInterface
{
public:
    int32_t GetProcessTypeIDs(int32_t, uint32_t*, uint32_t*, uint32_t*) override { return 0; }
};

// An instance with two inputs and two outputs whose run answer the test sets.
class CNativeTestProcess final : public CProcess
{
public:
    int32_t GetNumInputs(int16_t* count) override { return *count = 2, 0; }
    int32_t GetNumOutputs(int16_t* count) override { return *count = outputs, 0; }
    // Called during rendering. It keeps the value passed in for the test to inspect and answers
    // with runAnswer, where a nonzero answer such as -1 refuses the block.
    int32_t HostRequest105(int32_t* value) override
    {
        runValue = *value;
        return runAnswer;
    }
    int16_t outputs = 2;
    // Starts at -1 so that a first call passing 0 can be told from no call at all.
    int32_t runValue = -1;
    int32_t runAnswer = 0;
};

// The host's callback and service interface, with messages decoded.
class NativePlugIn : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetHostServices();
        m_group.SetHostCallback(&CHostCallbackRecorder::Callback);
        // Plays the engine's part in sharing a buffer. A message of four words that starts with 1
        // carries in its last word the address where the buffer's pointer belongs. While
        // shareBuffer is set, the test's buffer is written there; otherwise the sender gets none
        // and keeps its local values.
        services().DecodeMessages([this](void* object, const std::vector<PIPointerWord>& words) {
            if (shareBuffer && words.size() == 4 && words[0] == 1 && object != nullptr)
                *reinterpret_cast<void**>(words[3]) = shared;
        });
        // The process needs its host instance before an adaptor is made, since the adaptor reads
        // its name and attributes from there.
        process.SetHostObject(&instance);
    }
    void TearDown() override
    {
        m_group.SetHostCallback(nullptr);
        ResetHostServices();
        // Every object the host was told of is gone again.
        std::multiset<void*> created, destroyed;
        for (const auto& operation : services().GetOperations())
        {
            if (operation.number == 1)
                created.insert(operation.object);
            if (operation.number == 2)
                destroyed.insert(operation.object);
        }
        EXPECT_EQ(created, destroyed);
    }
    CRecordingHostServices& services() { return host.GetHostServices(); }
    // Lists the kinds of the created objects in the order of their creation.
    std::vector<int> Kinds()
    {
        std::vector<int> kinds;
        for (const auto& operation : services().GetOperations())
        {
            if (operation.number == 1)
                kinds.push_back(static_cast<int>(operation.argument));
        }
        return kinds;
    }
    // The messages sent from the operation with that number on.
    std::vector<std::vector<PIPointerWord>> Messages(size_t from = 0)
    {
        // Operation 3 is a message. The starting position lets a test skip what was sent while its
        // objects were constructed.
        std::vector<std::vector<PIPointerWord>> messages;
        const auto& operations = services().GetOperations();
        for (size_t i = from; i < operations.size(); ++i)
        {
            if (operations[i].number == 3)
                messages.push_back(operations[i].words);
        }
        return messages;
    }
    // The adaptor works with the fixture's own process and records, so it must not outlive the
    // fixture. Without a callback it uses DefaultProcessCallback.
    std::unique_ptr<CAdaptorPlugIn> MakeAdaptor(PIProcessCallback callback = nullptr)
    {
        return std::make_unique<CAdaptorPlugIn>(descriptor, &process, inputRecords, outputRecords, callback);
    }
    std::vector<int32_t> InputIndexes(const CAdaptorPlugIn& plugIn)
    {
        std::vector<int32_t> indexes;
        for (CPlugInPort* port : plugIn.inputs)
            indexes.push_back(port->GetIndex());
        return indexes;
    }

    CHostCallbackRecorder host;
    CStandInHostInstance instance;
    CNativeTestProcess process;
    // Holds its own address as its last pointer, so a test can recognise that word, like 11, 12
    // and 13, in the published message.
    SPIPlugInDescriptor descriptor{{11, 12, 13}, {nullptr, &descriptor}};
    // Six records in one block: the first three serve the two main inputs and an extra one, the
    // last three the outputs.
    SPIPortRecord records[6] = {};
    SPIPortRecord* inputRecords[3] = {&records[0], &records[1], &records[2]};
    SPIPortRecord* outputRecords[3] = {&records[3], &records[4], &records[5]};
    bool shareBuffer = false;
    void* shared = nullptr;

private:
    CCallbackGroup m_group;
};
} // namespace

TEST_F(NativePlugIn, ObjectsAnnounceThemselvesAndPublishTheirTopology)
{
    instance.SetName("Lumen 1");
    auto plugIn = MakeAdaptor();
    EXPECT_STREQ(plugIn->GetInstanceName(), "Lumen 1");
    // Kinds 4 and 5 come twice each, matching two inputs and two outputs; the others come once.
    EXPECT_EQ(Kinds(), (std::vector<int>{3, 7, 8, 4, 4, 5, 5}));

    const size_t before = services().GetOperations().size();
    plugIn->PublishToHost();
    const auto messages = Messages(before);
    // A publication is framed by the messages 2 and 3, with seven messages between them.
    ASSERT_EQ(messages.size(), 9u);
    EXPECT_EQ(messages.front(), std::vector<PIPointerWord>{2});
    EXPECT_EQ(messages.back(), std::vector<PIPointerWord>{3});
    const auto word = [](const void* p) { return reinterpret_cast<PIPointerWord>(p); };
    CPlugInPort* in1 = plugIn->inputs.GetAt(1);
    CPlugInPort* in2 = plugIn->inputs.GetAt(2);
    CPlugInPort* out1 = plugIn->outputs.GetAt(1);
    CPlugInPort* out2 = plugIn->outputs.GetAt(2);
    EXPECT_EQ(messages[1], (std::vector<PIPointerWord>{1, word(plugIn.get()), 1}));
    EXPECT_EQ(messages[4], (std::vector<PIPointerWord>{1, word(plugIn.get()), 2})) << "the second output";
    // The ports go out as two lists, each with its count in front: 2 and the inputs, then 2 and
    // the outputs.
    EXPECT_EQ(messages[5],
        (std::vector<PIPointerWord>{6, word(reinterpret_cast<void*>(&CAdaptorPlugIn::DefaultProcessCallback)), 4, 1,
            word(plugIn->GetDataBlock()), 2, word(in1), word(in2), 2, word(out1), word(out2), 0,
            word(plugIn->GetInstanceName()), 0}));
    ASSERT_EQ(messages[6].size(), 4u);
    EXPECT_EQ(messages[6][0], 1);
    EXPECT_EQ(messages[6][1], 0);
    // The data block's length in bytes: the adaptor keeps seven values of one word each. The
    // fourth word is an address and is not compared.
    EXPECT_EQ(messages[6][2], 7 * static_cast<PIPointerWord>(sizeof(PIPointerWord)));
    EXPECT_EQ(messages[7],
        (std::vector<PIPointerWord>{1, 11, 12, 13, 0, word(&descriptor), 2, word(in1), word(in2), 2, word(out1),
            word(out2), 1, word(plugIn->GetWorker())}));
    // The driver must find the callback in the message alone, as it was never handed to
    // MakeAdaptor.
    EXPECT_EQ(CStandInRenderDriver::FindWorkerCallback(messages[5]), &CAdaptorPlugIn::DefaultProcessCallback);
}

TEST_F(NativePlugIn, PortCountsChangeOnlyWhereAllowed)
{
    auto plugIn = MakeAdaptor();
    const size_t before = services().GetOperations().size();
    EXPECT_EQ(plugIn->SetInputPortCount(2), 0);
    EXPECT_EQ(Messages(before).front(), std::vector<PIPointerWord>{2}) << "the same count only republishes";
    EXPECT_EQ(Messages(before).size(), 9u);
    // Asking for a different number is refused by default, with separate codes for inputs and
    // outputs.
    EXPECT_EQ(plugIn->SetInputPortCount(3), -7152);
    EXPECT_EQ(plugIn->SetOutputPortCount(1), -7153);
    // A negative count succeeds without changing anything, as the next line confirms.
    EXPECT_EQ(plugIn->SetInputPortCount(-1), 0);
    EXPECT_EQ(plugIn->GetInputPortCount(), 2);

    // A plug-in that may change them grows and shrinks through its port factory.
    class CResizable final : public CPlugIn
    {
    public:
        using CPlugIn::CPlugIn;
        bool CanChangeInputPorts() override { return true; }
    } resizable(descriptor);
    EXPECT_EQ(resizable.SetInputPortCount(3), 0);
    EXPECT_EQ(resizable.GetInputPortCount(), 3);
    // Ports are numbered from 1, so the third one is found at 3.
    EXPECT_EQ(resizable.inputs.GetAt(3)->GetIndex(), 3);
    EXPECT_EQ(resizable.SetInputPortCount(1), 0);
    EXPECT_EQ(resizable.GetInputPortCount(), 1);
    // Shrinking has to destroy the dropped ports, which the comparison in TearDown would reveal if
    // it did not happen.
    EXPECT_EQ(resizable.SetInputPortCount(0), 0);
}

TEST_F(NativePlugIn, DataBlocksShareTheirValuesOnceTheEngineGivesABuffer)
{
    CPlugInData data;
    SSmartField first, second;
    data.AddWordField(&first);
    int32_t offset = 0;
    data.AddDoubleField(&offset);
    data.AddWordField(&second);
    // Every field takes 8 bytes, the double included, so the second word field starts at byte 16.
    EXPECT_EQ(data.GetLength(), 8 + 8 + 8);
    data.SetWord(first, 41);
    EXPECT_EQ(data.GetWord(first), 41) << "the local value";

    PIPointerWord buffer[3] = {0, 0, 0};
    shared = buffer;
    shareBuffer = true;
    // Publishing sends the message that the fixture's decoder answers with buffer. From here on,
    // reads and writes go there.
    data.PublishToHost();
    EXPECT_EQ(data.GetSharedBuffer(), buffer);
    EXPECT_EQ(buffer[0], 41) << "the local values reach the engine's buffer";
    data.SetWord(second, 7);
    // Byte 16 is the third word of the buffer.
    EXPECT_EQ(buffer[2], 7);
    buffer[0] = 99; // the engine writes
    EXPECT_EQ(data.GetWord(first), 99);

    CPlugInData empty;
    SSmartField none;
    // A block with no fields refuses even a default field instead of reading nothing.
    EXPECT_EQ(HostCodeThrownBy([&] { (void)empty.GetWord(none); }), -9060);
    // The offset 20 lies inside the 24 bytes, but 8 bytes from there would end at 28.
    EXPECT_EQ(HostCodeThrownBy([&] { (void)data.GetDouble(SSmartField{20, &data}); }), -9060) << "past the record";
}

// Each part changes the host's attributes and makes a new adaptor, because the layout is read
// during construction. Earlier adaptors are not expected to follow a change.
TEST_F(NativePlugIn, TheAdaptorReadsItsLayoutFromProcessAndHost)
{
    // Attribute 5 gives the index of an extra input, which is added after the main ones under its
    // own number.
    instance.SetAttribute(5, 5);
    auto extra = MakeAdaptor();
    EXPECT_EQ(InputIndexes(*extra), (std::vector<int32_t>{1, 2, 5}));
    extra.reset();

    // Present stems add their channels; more outputs than inputs pad the inputs.
    instance.SetAttribute(5, 0);
    instance.SetAttribute(41, 1);
    // Each pair says whether the stem is present and names its format. Format 1 adds 2 channels,
    // the absent stem none and format 0 one, so four main outputs become 7, and the two inputs are
    // padded to 7.
    instance.SetExtraStems({{1, 1}, {0, 3}, {1, 0}});
    process.outputs = 4;
    auto stems = MakeAdaptor();
    EXPECT_EQ(stems->GetOutputTotal(), 4 + 2 + 1);
    EXPECT_EQ(stems->GetInputPortTotal(), 7);
    // Offset 3 * 8 is the fourth value in the block, the same place SRenderSetup uses for the
    // number of main inputs.
    EXPECT_EQ(stems->GetDataBlock()->GetWord(SSmartField{3 * 8, stems->GetDataBlock()}), 7) << "main inputs";
    stems.reset();
    process.outputs = 2;

    // A stem format the host cannot have fails the construction and leaves nothing behind.
    instance.SetExtraStems({{1, 11}});
    // Formats end at 10. The throw comes after construction has begun, so TearDown also checks
    // that the objects already announced were destroyed.
    EXPECT_EQ(HostCodeThrownBy([&] { MakeAdaptor(); }), -7401);
    instance.SetAttribute(41, 0);

    // An answer of -1 to the name request makes the adaptor fall back on "<unknown>".
    instance.SetName("", -1);
    EXPECT_STREQ(MakeAdaptor()->GetInstanceName(), "<unknown>");

    // The host's frame count is used only when the engine says it gives one.
    {
        CStandInDAE dae;
        UnloadDAEFramework();
        ASSERT_EQ(LoadDAEFramework(), 0);
        instance.SetAttribute(48, 1);
        const SSmartField flag{6 * 8, nullptr};
        // Attribute 48 stays on for both adaptors; only the engine's answer changes from 0 to 1,
        // and the flag at the seventh value follows it.
        dae.SetGestalt(kHostFramesQuery, 0, 0);
        auto without = MakeAdaptor();
        EXPECT_EQ(without->GetDataBlock()->GetWord(flag), 0);
        dae.SetGestalt(kHostFramesQuery, 0, 1);
        auto with = MakeAdaptor();
        EXPECT_EQ(with->GetDataBlock()->GetWord(flag), 1);
        // With attribute 38 set, a secondary callback is chosen only if the caller named no
        // callback. Naming one, even the default, leaves it null.
        instance.SetAttribute(38, 1);
        EXPECT_EQ(MakeAdaptor()->GetSecondaryCallback(), &CAdaptorPlugIn::SecondaryProcessCallback);
        EXPECT_EQ(MakeAdaptor(&CAdaptorPlugIn::DefaultProcessCallback)->GetSecondaryCallback(), nullptr);
    }
    UnloadDAEFramework();
}

namespace
{
// What the engine hands a callback: the data block's values and one slot per port.
struct SRenderSetup
{
    PIPointerWord values[CAdaptorPlugIn::kValueCount] = {};
    float buffers[6][4] = {};
    float fallback[4] = {};
    void* slots[6] = {};
    // The block and the context point into this object's own arrays, so a copy would still refer
    // to the original.
    SPIWorkerBlock block{values, slots, 0};
    SPIRenderContext context{fallback, 0, 0};

    SRenderSetup(CProcess& process, SPIPortRecord** inputs, SPIPortRecord** outputs, int32_t extraIndex,
        bool hostFrames)
    {
        // The order must match the adaptor's data block, since the callbacks find each value by
        // position: the process, both record arrays, the main input and output counts, the extra
        // input's index and the host-frames flag.
        const PIPointerWord given[] = {reinterpret_cast<PIPointerWord>(&process),
            reinterpret_cast<PIPointerWord>(inputs), reinterpret_cast<PIPointerWord>(outputs), 2, 2, extraIndex,
            hostFrames ? 1 : 0};
        std::copy(std::begin(given), std::end(given), values);
        // Two inputs and two outputs take four slots, and an extra input takes a fifth.
        block.slotCount = extraIndex != 0 ? 5 : 4;
        for (int32_t i = 0; i < block.slotCount; ++i)
            slots[i] = buffers[i];
        // 256 and 17 differ from the 32 frames and the 0 that callbacks use otherwise, so a result
        // shows where its numbers came from.
        context.frameCount = 256;
        context.processValue = 17;
    }
};
} // namespace

// The default callback gives the inputs 32 frames, or the engine's 256 if the flag is set, and
// leaves the outputs at 0 frames. The secondary one also fills in the output frames and passes on
// the context's processValue.
TEST_F(NativePlugIn, CallbacksFillThePortRecords)
{
    const struct
    {
        PIProcessCallback callback;
        bool hostFrames;
        int32_t inputFrames;
        int32_t outputFrames;
        int32_t processValue;
    } cases[] = {
        {&CAdaptorPlugIn::DefaultProcessCallback, false, 32, 0, 0},
        {&CAdaptorPlugIn::DefaultProcessCallback, true, 256, 0, 0},
        {&CAdaptorPlugIn::SecondaryProcessCallback, false, 32, 32, 17},
    };
    for (const auto& c : cases)
    {
        SRenderSetup setup(process, inputRecords, outputRecords, 0, c.hostFrames);
        // Cleared before each pass, so the flag checked below can only come from this callback.
        process.SetRendered(false);
        CStandInRenderDriver::RenderBlock(c.callback, &setup.block, &setup.context);
        EXPECT_EQ(records[1].buffer, setup.buffers[1]);
        EXPECT_EQ(records[1].frameCount, c.inputFrames);
        EXPECT_EQ(records[4].buffer, setup.buffers[3]) << "the second output follows the inputs";
        EXPECT_EQ(records[4].frameCount, c.outputFrames);
        EXPECT_EQ(process.runValue, c.processValue);
        EXPECT_TRUE(process.IsRendered());
    }

    // The extra input takes the slot after the main inputs; an index past the records names the last.
    SRenderSetup extra(process, inputRecords, outputRecords, 5, false);
    // Emptied first, so the buffer and frame count found afterwards must come from this call.
    // Index 5 lies beyond the three input records and therefore lands in the third.
    records[2] = SPIPortRecord{};
    CStandInRenderDriver::RenderBlock(&CAdaptorPlugIn::DefaultProcessCallback, &extra.block, &extra.context);
    EXPECT_EQ(records[2].buffer, extra.buffers[2]);
    EXPECT_EQ(records[2].frameCount, 32);
    EXPECT_EQ(records[3].buffer, extra.buffers[3]) << "outputs after the extra input";

    // A process that refuses the block sends every output to the engine's fallback buffer.
    process.runAnswer = -1;
    SRenderSetup refused(process, inputRecords, outputRecords, 0, false);
    CStandInRenderDriver::RenderBlock(&CAdaptorPlugIn::DefaultProcessCallback, &refused.block, &refused.context);
    EXPECT_EQ(refused.slots[2], refused.fallback);
    EXPECT_EQ(refused.slots[3], refused.fallback);
    // Only output slots are redirected; the inputs keep their own buffers.
    EXPECT_EQ(refused.slots[1], refused.buffers[1]);
}

TEST_F(NativePlugIn, PlugInDefaults)
{
    CPlugIn plugIn(descriptor);
    EXPECT_EQ(plugIn.NativeQuery23(), 0x20202020u);
    EXPECT_EQ(plugIn.NativeQuery25(), -7157);
    EXPECT_EQ(plugIn.NativeQuery26(), -7157);
    // Starts at 5 so that the 0 afterwards proves the call clears its result even though it
    // returns an error.
    int32_t out = 5;
    EXPECT_EQ(plugIn.NativeQuery39(&out), -7026);
    EXPECT_EQ(out, 0);
    // The second argument comes back unchanged.
    EXPECT_EQ(plugIn.NativeQuery14(1, 77), 77);
    EXPECT_EQ(HostCodeThrownBy([&] { (void)plugIn.GetInputPort(1); }), -9060) << "no port and no engine";
    EXPECT_EQ(HostCodeThrownBy([&] { (void)plugIn.GetDataObject(1); }), -9060);
    EXPECT_EQ(HostCodeThrownBy([&] { (void)plugIn.GetExtension(); }), -9060);
    char text[6] = "abcde";
    SNameText name{text, 5};
    // All five bytes are filled beforehand, so the zeros must come from the call, which clears the
    // whole given length and not just the first character.
    plugIn.GetNameText2(0, &name);
    EXPECT_EQ(std::string(text, 5), std::string(5, '\0'));
    EXPECT_EQ(plugIn.GetInfo()->words[2], 13);
}
