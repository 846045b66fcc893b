/*
 * Follows a MIDI effect's client from opening to closing against the scripted Direct MIDI host.
 * Creating an instance takes a node id from the group and registers the instance's node table with
 * the host; input and output nodes then claim slots in that table and exchange events through its
 * interface. A 'midi' chunk saves the id, and restoring it moves the instance to that id and
 * renames its open nodes. Closing hands the id back and empties the table, so nodes can't work
 * before opening or after closing.
 */
#include "PlugInLibrary/Effect/CEffectMIDINode.h"
#include "PlugInLibrary/Effect/ChunkDataParser.h"
#include "PlugInLibrary/Effect/EffectTestSupport.h"
#include "PlugInLibrary/HostSide/FourCharCode.h"
#include "Platform/HostInterface/StandInDirectMIDI.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace EffectMIDITest
{
using EffectTest::CTestEffectGroup;
using EffectTest::CTestMIDIEffect;
using EffectTest::kStereoType;
using Platform::HostInterface::CStandInDirectMIDI;

constexpr uint32_t kMIDIChunk = PlugInTest::FourCharCode("midi");
// The nodes' own refusal, given when there is no interface, the operation isn't offered, no slot
// is free, the node was opened before, or an output buffer is full.
constexpr int32_t kRefused = -9145;
// Answers a chunk that reads well but holds no long entry under a known id name, and any restore
// into a closed instance.
constexpr int32_t kNoNodeID = -7082;
// Answers a chunk that can't be read, and also a record too small to write the chunk into.
constexpr int32_t kDamaged = -7157;

class EffectMIDI : public EffectTest::EffectFixture
{
protected:
    void SetUp() override
    {
        EffectFixture::SetUp();
        // Must be set before the first Create, so that the instances come out as MIDI effects.
        CTestEffectGroup::setup.midi = true;
        CTestEffectGroup::setup.controls = 0;
    }

    CStandInDirectMIDI& Host() { return dae.GetDirectMIDI(); }
    // Creation already opens the client; what the opening answered is kept in the effect's
    // openAnswer.
    CTestMIDIEffect& New() { return MIDIEffect(Create()); }

    // Versions up to the highest register with an interface, the later ones refuse.
    void OfferVersionsUpTo(int32_t highest)
    {
        // With 5, for example, versions 1 to 5 answer 0 with an interface, and 6 and 7 answer -1
        // without one. With 0, every version refuses.
        for (int32_t version = 1; version <= 7; ++version)
            Host().SetRegistration(version, version <= highest ? 0 : -1, version <= highest);
    }

    // The chunk the instance writes into a record of exactly the size it reported.
    static std::vector<uint8_t> WrittenChunk(CTestMIDIEffect& effect)
    {
        int32_t size = 0;
        EXPECT_EQ(effect.GetChunkSize(kMIDIChunk, &size), 0);
        std::vector<uint8_t> record = ChunkRecord(size, kMIDIChunk);
        EXPECT_EQ(effect.GetChunk(kMIDIChunk, AsChunk(record)), 0);
        return record;
    }

    // A 'midi' chunk holding long entries, written by the parser into an exactly sized record.
    static std::vector<uint8_t> IDChunk(const std::vector<std::pair<const char*, int32_t>>& entries)
    {
        ChunkDataParser parser;
        for (const auto& entry : entries)
            parser.AddLong(entry.first, entry.second);
        // The parser's size covers the data alone; 56 bytes are added for the header.
        std::vector<uint8_t> record = ChunkRecord(parser.GetDataSize() + 56, kMIDIChunk);
        parser.WriteChunk(AsChunk(record));
        return record;
    }

    // Takes its own copy, because SetChunk wants a writable chunk while callers pass const or
    // temporary records.
    int32_t Restore(CTestMIDIEffect& effect, std::vector<uint8_t> record)
    {
        return effect.SetChunk(kMIDIChunk, AsChunk(record));
    }

    // The versions the effect tried, in the order of its calls.
    std::vector<int32_t> AskedVersions() const
    {
        std::vector<int32_t> versions;
        for (const auto& call : dae.GetCalls("FicRegisterDirectMIDIClient"))
            versions.push_back(static_cast<int32_t>(call.words[0]));
        return versions;
    }
};

// The nodes a product makes: an input node on a 1024-record buffer and an output node.
struct SNodes
{
    // The input node registers half of its buffer: 1024 records of 16 bytes, divided by 2, are
    // 8192 bytes. The output node is named after the input with " Out" added, and its capacity
    // counts events, not bytes.
    explicit SNodes(CTestMIDIEffect& effect, const char* name = "Velm", int32_t capacity = 8192)
        : events(1024)
        , input(effect.GetMIDINodeTable(), name, CEffectMIDINode::kChannelNode, events.data(),
              static_cast<int32_t>(events.size() * sizeof(SDirectMIDIEvent)) / 2)
        , output(effect.GetMIDINodeTable(), (std::string(name) + " Out").c_str(), capacity)
    {
    }

    // Declared before the nodes, since members are built in this order and the input node takes
    // the data pointer. It must not be resized afterwards, or that pointer would dangle.
    std::vector<SDirectMIDIEvent> events;
    CEffectMIDIOtherBufferedNode input;
    CEffectMIDIRTASBufferedOutputNode output;
};

// A three-byte message whose first byte joins the status 0xB0 with the channel: channel 2 gives
// 0xB2. The channel has to stay within 0 to 15, or it would spill into the status bits.
SDirectMIDIEvent ControlChange(uint8_t channel, uint8_t controller, uint8_t value)
{
    return SDirectMIDIEvent{0, 3, {static_cast<uint8_t>(0xB0 | channel), controller, value, 0, 0, 0, 0, 0}};
}

TEST_F(EffectMIDI, NodeIDsAreUniqueInTheGroupAndComeBackWhenAnInstanceGoes)
{
    const int32_t first = Create();
    const int32_t second = Create();
    EXPECT_EQ(MIDIEffect(first).GetMIDINodeID(), 1);
    EXPECT_EQ(MIDIEffect(second).GetMIDINodeID(), 2);
    EXPECT_TRUE(MIDIEffect(first).IsMIDIClientOpen());
    EXPECT_EQ(MIDIEffect(first).GetMIDINodeTable()->nodeId, 1);

    ASSERT_EQ(group->DeleteProcess(kStereoType, first), 0);
    EXPECT_EQ(dae.CountCalls("FicUnRegisterDirectMIDIClient"), 1u) << "closed when the host deletes it";
    // Deleting the first instance freed id 1, so the next one gets it; 2 is still held, so the one
    // after gets 3.
    EXPECT_EQ(New().GetMIDINodeID(), 1);
    EXPECT_EQ(New().GetMIDINodeID(), 3);
}

TEST_F(EffectMIDI, AnInstanceDeletedWhileOpenClosesItsClient)
{
    // Made outside the group and therefore opened by hand. Nothing closes it before the reset, so
    // the closing has to come from its destruction.
    auto effect = std::make_unique<CTestMIDIEffect>(CTestEffectGroup::setup);
    ASSERT_EQ(effect->OpenMIDINodes(), 0);
    const SDirectMIDIClientTable* table = effect->GetMIDINodeTable();
    ASSERT_TRUE(Host().IsRegistered(table));
    effect.reset();
    EXPECT_FALSE(Host().IsRegistered(table));
    EXPECT_EQ(dae.CountCalls("FicUnRegisterDirectMIDIClient"), 1u);
}

TEST_F(EffectMIDI, RegistrationAsksVersionSevenDownToTheFirstThatGivesAnInterface)
{
    struct SVersion
    {
        int32_t version;
        int32_t answer;
        bool withInterface;
    };
    // An interface is accepted only together with the answer 0; otherwise the next lower version
    // is tried. When none qualifies, the answer of version 1 decides: -4 leaves the client closed,
    // while 0 counts as open although there is no interface.
    struct
    {
        const char* what;
        std::vector<SVersion> script;
        std::vector<int32_t> asked;
        int32_t answer;
        int32_t version; // kept in the table; 0 with no interface
        bool open;
    } const cases[] = {
        {"the newest answers", {}, {7}, 0, 7, true},
        {"refusals fall through", {{7, -1, false}, {6, -1, false}}, {7, 6, 5}, 0, 5, true},
        {"an answer without an interface falls through", {{7, 0, false}}, {7, 6}, 0, 6, true},
        {"an interface that came with a refusal is not used", {{7, -3, true}}, {7, 6}, 0, 6, true},
        {"nothing answers: version 1's answer",
            {{7, -1, false}, {6, -1, false}, {5, -1, false}, {4, -1, false}, {3, -1, false}, {2, -1, false},
                {1, -4, false}},
            {7, 6, 5, 4, 3, 2, 1}, -4, 0, false},
        {"registered without any interface",
            {{7, 0, false}, {6, 0, false}, {5, 0, false}, {4, 0, false}, {3, 0, false}, {2, 0, false}, {1, 0, false}},
            {7, 6, 5, 4, 3, 2, 1}, 0, 0, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Undoes the script of the previous row before the row's own exceptions are laid over it.
        OfferVersionsUpTo(7);
        for (const SVersion& v : c.script)
            Host().SetRegistration(v.version, v.answer, v.withInterface);
        // Without this, the versions asked for by earlier rows would still be in the list.
        dae.ClearCalls();
        CTestMIDIEffect& effect = New();
        EXPECT_EQ(AskedVersions(), c.asked);
        EXPECT_EQ(effect.openAnswer, c.answer);
        EXPECT_EQ(effect.IsMIDIClientOpen(), c.open);
        const SEffectMIDINodeTable& table = *effect.GetMIDINodeTable();
        EXPECT_EQ(table.midiInterface != nullptr, c.version != 0);
        EXPECT_EQ(table.version, c.version);
        if (c.version != 0)
        {
            EXPECT_EQ(table.midiInterface->version, c.version);
        }
        // The size follows the open state and not the interface: an open client without an
        // interface still writes its id.
        EXPECT_EQ(WrittenChunk(effect).size(), c.open ? 80u : 60u);
        // Without an interface the nodes refuse everything.
        if (c.version == 0)
        {
            SNodes nodes(effect);
            EXPECT_EQ(nodes.input.Open(0xFFFF, 1), kRefused);
            EXPECT_EQ(nodes.output.Open(0xFFFF), kRefused);
            SDirectMIDIEvent event = ControlChange(0, 7, 1);
            EXPECT_EQ(nodes.output.PostEvent(&event), kRefused);
            EXPECT_EQ(nodes.input.FetchEvents(0, 64), kRefused);
            EXPECT_EQ(nodes.input.GetEventCount(), 0);
        }
    }
}

TEST_F(EffectMIDI, AFailedRegistrationGivesTheNodeIDBack)
{
    OfferVersionsUpTo(0);
    CTestMIDIEffect& refused = New();
    // The creation itself went through, although the opening failed; the effect lives on without a
    // client.
    EXPECT_NE(refused.openAnswer, 0);
    // Nothing is open, so this answers 0 without a call to the host.
    EXPECT_EQ(refused.CloseMIDINodesIfOpen(), 0);
    EXPECT_EQ(dae.CountCalls("FicUnRegisterDirectMIDIClient"), 0u);
    OfferVersionsUpTo(7);
    // The refused instance still exists, but id 1 is free again.
    EXPECT_EQ(New().GetMIDINodeID(), 1);
}

TEST_F(EffectMIDI, ClosingReleasesTheIDAlwaysAndEmptiesTheTableOnSuccess)
{
    CTestMIDIEffect& effect = New();
    SNodes nodes(effect);
    ASSERT_EQ(nodes.input.Open(0xFFFF, 1), 0);

    Host().SetUnregisterAnswer(-8);
    // The host's refusal is passed on. The client stays open with its table intact, so that
    // closing can be tried again, but the id has already gone back.
    EXPECT_EQ(effect.CloseMIDINodes(), -8);
    EXPECT_TRUE(effect.IsMIDIClientOpen());
    EXPECT_NE(effect.GetMIDINodeTable()->midiInterface, nullptr);
    EXPECT_EQ(effect.GetMIDINodeTable()->inputNodes[0], &nodes.input);
    EXPECT_EQ(New().GetMIDINodeID(), 1) << "the id went back to the group";

    Host().SetUnregisterAnswer(0);
    // The client still counts as open, so this second attempt does reach the host.
    EXPECT_EQ(effect.CloseMIDINodesIfOpen(), 0);
    EXPECT_FALSE(effect.IsMIDIClientOpen());
    const SEffectMIDINodeTable& table = *effect.GetMIDINodeTable();
    EXPECT_EQ(table.midiInterface, nullptr);
    EXPECT_EQ(table.version, 0);
    EXPECT_EQ(table.nodeId, 0);
    EXPECT_EQ(table.inputNodes[0], nullptr);
    // The id released twice would take it from the instance that holds it now.
    EXPECT_EQ(New().GetMIDINodeID(), 2);
    // Closed by now, so no third call is made: the two counted below are the refused one and the
    // one that worked.
    EXPECT_EQ(effect.CloseMIDINodesIfOpen(), 0);
    EXPECT_EQ(dae.CountCalls("FicUnRegisterDirectMIDIClient"), 2u);
}

TEST_F(EffectMIDI, TheChunkHoldsTheInstanceIDWhileOpen)
{
    CTestMIDIEffect& effect = New();
    // Created just to hold id 2, so that the next instance gets 3.
    New();
    CTestMIDIEffect& third = New();
    std::vector<uint8_t> open = WrittenChunk(third);
    ASSERT_EQ(open.size(), 80u);
    // Marker 4, then tag 2, name 11 and NUL 1 padded from 14 to 16, then the id in 4 bytes: 24
    // bytes, and 80 with the header.
    const uint8_t data[] = {1, 1, 1, 1, 'l', '_', 'I', 'n', 's', 't', 'a', 'n', 'c', 'e', ' ', 'I', 'D', 0, 0, 0,
        0, 0, 0, 3};
    EXPECT_EQ(std::vector<uint8_t>(open.begin() + 56, open.end()), std::vector<uint8_t>(data, data + sizeof data));
    EXPECT_EQ(AsChunk(open)->totalSize, 80);

    EXPECT_EQ(effect.CloseMIDINodes(), 0);
    const std::vector<uint8_t> closed = WrittenChunk(effect);
    ASSERT_EQ(closed.size(), 60u);
    // A closed instance has no id to save, which leaves the bare marker: 56 plus 4 bytes.
    EXPECT_EQ(std::vector<uint8_t>(closed.begin() + 56, closed.end()), (std::vector<uint8_t>{1, 1, 1, 1}));
}

TEST_F(EffectMIDI, TheWrittenChunkNeverExceedsTheSizeTheHostWasGiven)
{
    CTestMIDIEffect& effect = New();
    int32_t size = 0;
    ASSERT_EQ(effect.GetChunkSize(kMIDIChunk, &size), 0);
    EXPECT_EQ(size, 80);
    ASSERT_EQ(effect.CloseMIDINodes(), 0);
    ASSERT_EQ(effect.GetChunkSize(kMIDIChunk, &size), 0);
    EXPECT_EQ(size, 60) << "the size follows the open state";
    std::vector<uint8_t> record = ChunkRecord(60, kMIDIChunk);
    EXPECT_EQ(effect.GetChunk(kMIDIChunk, AsChunk(record)), 0);

    // Opened after the host took the size: a record of the old size is refused, not written past.
    ASSERT_EQ(effect.OpenMIDINodes(), 0);
    std::vector<uint8_t> small = ChunkRecord(60, kMIDIChunk);
    // The record has 60 bytes and the open instance needs 80. Refusing is what keeps the write
    // inside the host's memory.
    EXPECT_EQ(effect.GetChunk(kMIDIChunk, AsChunk(small)), kDamaged);
    ASSERT_EQ(effect.GetChunkSize(kMIDIChunk, &size), 0);
    EXPECT_EQ(size, 80);
}

TEST_F(EffectMIDI, RestoringTakesTheStoredIDOrTheNextFreeAboveAndRenamesTheNodes)
{
    // The instance's own id counts as free during the restore: it can ask for 1 and keep it, and
    // -4 also ends at 1. Asking for 2 passes 2 and 3, held by the others, and ends at 4.
    struct
    {
        const char* what;
        // Where several names are present, the oldest comes first in the chunk, which shows that
        // the name decides and not the position.
        std::vector<std::pair<const char*, int32_t>> entries;
        int32_t id;
    } const cases[] = {
        {"a free id", {{"Instance ID", 5}}, 5},
        {"its own id", {{"Instance ID", 1}}, 1},
        {"an id another instance holds", {{"Instance ID", 2}}, 4},
        {"an older name", {{"Node ID", 7}}, 7},
        {"the oldest name", {{"OMS Node ID", 8}}, 8},
        {"the newest name wins", {{"OMS Node ID", 8}, {"Node ID", 7}, {"Instance ID", 6}}, 6},
        {"then the older one", {{"OMS Node ID", 8}, {"Node ID", 7}}, 7},
        {"an id below 1 counts from 1", {{"Instance ID", -4}}, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Ids 1, 2 and 3 are held; the instance restoring holds 1.
        const int32_t instances[] = {Create(), Create(), Create()};
        CTestMIDIEffect& effect = MIDIEffect(instances[0]);
        {
            // The nodes work on the instance's table, so the inner block lets them go before the
            // instance is deleted.
            SNodes nodes(effect);
            ASSERT_EQ(nodes.input.Open(0xFFFF, 1), 0);
            ASSERT_EQ(nodes.output.Open(0xFFFF), 0);

            EXPECT_EQ(Restore(effect, IDChunk(c.entries)), 0);
            EXPECT_EQ(effect.GetMIDINodeID(), c.id);
            EXPECT_EQ(effect.GetMIDINodeTable()->nodeId, c.id);
            const std::string suffix = " " + std::to_string(c.id);
            // The host sees the node's name with the id behind it, such as "Velm 5", and the
            // restore has to send the new one for open nodes.
            EXPECT_EQ(Host().GetInput(effect.GetMIDINodeTable(), 0)->name, "Velm" + suffix);
            EXPECT_EQ(Host().GetOutput(effect.GetMIDINodeTable(), 0)->name, "Velm Out" + suffix);
            // The node itself keeps the plain name; otherwise each restore would append another
            // number.
            EXPECT_EQ(nodes.input.GetName(), "Velm");
        }
        // The id is the instance's own now: the next instance passes it.
        const int32_t next = Create();
        EXPECT_NE(MIDIEffect(next).GetMIDINodeID(), c.id);
        // Frees the ids as well, so that the next row starts with 1, 2 and 3 again.
        for (int32_t inst : {instances[0], instances[1], instances[2], next})
            ASSERT_EQ(group->DeleteProcess(kStereoType, inst), 0);
    }
}

TEST_F(EffectMIDI, AFailedRestoreKeepsTheInstancesID)
{
    CTestMIDIEffect& effect = New();
    SNodes nodes(effect);
    ASSERT_EQ(nodes.input.Open(0xFFFF, 1), 0);
    const std::vector<uint8_t> valid = IDChunk({{"Instance ID", 9}});
    // Drops two of the id's four value bytes. The size word is corrected to match, so the damage
    // lies in the entry and not in the size.
    std::vector<uint8_t> cutInsideID(valid.begin(), valid.end() - 2);
    AsChunk(cutInsideID)->totalSize = static_cast<int32_t>(cutInsideID.size());
    // Twelve data bytes are the marker and "l_Instan": the name runs to the end of the record
    // without a NUL.
    std::vector<uint8_t> nameWithoutNul(valid.begin(), valid.begin() + 56 + 12);
    AsChunk(nameWithoutNul)->totalSize = static_cast<int32_t>(nameWithoutNul.size());
    std::vector<uint8_t> sizeBelowHeader = valid;
    AsChunk(sizeBelowHeader)->totalSize = 40;
    std::vector<uint8_t> unknownTag = valid;
    // The first byte behind the marker is the tag letter.
    unknownTag[56 + 4] = 'q';

    struct
    {
        const char* what;
        std::vector<uint8_t> record;
        int32_t answer;
    } const cases[] = {
        {"no id entry", IDChunk({{"Other", 4}}), kNoNodeID},
        {"only the marker", IDChunk({}), kNoNodeID},
        {"an id written as a double", {}, kNoNodeID},
        {"cut inside its id", cutInsideID, kDamaged},
        {"a name without its NUL", nameWithoutNul, kDamaged},
        {"a size word below the header", sizeBelowHeader, kDamaged},
        {"an unknown tag", unknownTag, kDamaged},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> record = c.record;
        // An empty record stands for the entry written as a double, which IDChunk can't make
        // because it adds longs only.
        if (record.empty())
        {
            ChunkDataParser parser;
            parser.AddDouble("Instance ID", 9.0);
            record = ChunkRecord(parser.GetDataSize() + 56, kMIDIChunk);
            parser.WriteChunk(AsChunk(record));
        }
        // Opening and earlier rows may have left calls behind; just the renaming by this restore
        // is of interest.
        Host().ClearCalls();
        EXPECT_EQ(Restore(effect, record), c.answer);
        EXPECT_EQ(effect.GetMIDINodeID(), 1);
        EXPECT_TRUE(Host().GetCalls("setInputName").empty()) << "no node renamed";
    }
    // The group still counts 1 as this instance's.
    EXPECT_EQ(New().GetMIDINodeID(), 2);

    // Closed, the chunk is refused and the id given back on closing is not taken again.
    ASSERT_EQ(effect.CloseMIDINodes(), 0);
    // The record is the good one, so the refusal comes from the closed state alone.
    EXPECT_EQ(Restore(effect, valid), kNoNodeID);
    EXPECT_EQ(New().GetMIDINodeID(), 1);
}

TEST_F(EffectMIDI, ChannelInputNodesTakeTheSixteenInputSlots)
{
    CTestMIDIEffect& effect = New();
    // All the nodes share this buffer, which works because no events are delivered in this test.
    // Its 16 records of 16 bytes are the 256 given as length.
    std::vector<SDirectMIDIEvent> buffer(16);
    std::vector<std::unique_ptr<CEffectMIDIOtherBufferedNode>> nodes;
    for (int i = 0; i < 17; ++i)
    {
        const std::string name = "In " + std::to_string(i);
        nodes.push_back(std::make_unique<CEffectMIDIOtherBufferedNode>(effect.GetMIDINodeTable(), name.c_str(),
            CEffectMIDINode::kChannelNode, buffer.data(), 256));
    }
    for (int i = 0; i < 16; ++i)
    {
        ASSERT_EQ(nodes[static_cast<size_t>(i)]->Open(1 << i, 1), 0);
        // A node takes the lowest free slot, so opening them in order gives node i the slot i.
        EXPECT_EQ(nodes[static_cast<size_t>(i)]->GetSlot(), i);
        const CStandInDirectMIDI::SInputSlot* slot = Host().GetInput(effect.GetMIDINodeTable(), i);
        EXPECT_EQ(slot->name, "In " + std::to_string(i) + " 1");
        EXPECT_EQ(slot->channelMask, 1 << i);
        EXPECT_EQ(slot->bufferLength, 256);
    }
    // A refused opening leaves the node without a slot and not open, which is why the same node
    // can try again further down.
    EXPECT_EQ(nodes[16]->Open(1, 1), kRefused);
    EXPECT_FALSE(nodes[16]->IsOpen());
    EXPECT_EQ(nodes[16]->GetSlot(), CEffectMIDIAbstractNode::kNoSlot);
    EXPECT_EQ(nodes[3]->Open(1, 1), kRefused) << "opened once";

    // Closing gives the slot back (the host drops it); the open flag stays.
    EXPECT_EQ(nodes[3]->Close(), 0);
    EXPECT_TRUE(nodes[3]->IsOpen());
    EXPECT_FALSE(Host().GetInput(effect.GetMIDINodeTable(), 3)->registered);
    EXPECT_EQ(nodes[16]->Open(1, 1), 0);
    // Slot 3 is the only one free after the closing above.
    EXPECT_EQ(nodes[16]->GetSlot(), 3);
}

TEST_F(EffectMIDI, TheKind1NodeHasASlotOfItsOwn)
{
    CTestMIDIEffect& effect = New();
    std::vector<SDirectMIDIEvent> buffer(4);
    // Only an enable value of exactly 1 passes the mask on, with the bit 4 added: 3 becomes 7. The
    // values 0 and 2 both register a mask of 0.
    struct
    {
        uint8_t enable;
        int32_t mask;
    } const cases[] = {{1, 0x3 | 4}, {0, 0}, {2, 0}};
    for (const auto& c : cases)
    {
        // Both nodes are built inside the loop and want the same slot, so each row needs the first
        // one's Close to leave it empty.
        CEffectMIDIOtherBufferedNode kind1(effect.GetMIDINodeTable(), "K", CEffectMIDINode::kKind1Node, buffer.data(), 64);
        CEffectMIDIOtherBufferedNode second(effect.GetMIDINodeTable(), "K2", CEffectMIDINode::kKind1Node, buffer.data(), 64);
        Host().ClearCalls();
        ASSERT_EQ(kind1.Open(0x3, c.enable), 0);
        EXPECT_EQ(kind1.GetChannelMask(), c.mask);
        EXPECT_EQ(effect.GetMIDINodeTable()->kind1Node, &kind1);
        const auto calls = Host().GetCalls("registerKind1Input");
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].words[0], c.mask);
        EXPECT_EQ(second.Open(0x3, 1), kRefused) << "the kind-1 slot is taken";
        // A kind-1 node has no display name and no enabled byte.
        EXPECT_EQ(kind1.SetName("New"), kRefused);
        EXPECT_EQ(kind1.SetEnabled(0), kRefused);
        EXPECT_EQ(kind1.Close(), 0);
        EXPECT_EQ(effect.GetMIDINodeTable()->kind1Node, nullptr);
    }
}

TEST_F(EffectMIDI, WhatANodeMayDoDependsOnTheInterfaceVersion)
{
    // Names and buffer lengths need version 2, the enabled byte version 3 and output nodes version
    // 7. Below that, the node refuses by itself instead of calling an operation that isn't there.
    struct
    {
        int32_t version;
        int32_t setName;      // of an open input node
        int32_t setLength;
        int32_t disable;
        int32_t openOutput;
    } const cases[] = {
        {1, kRefused, kRefused, kRefused, kRefused},
        {2, 0, 0, kRefused, kRefused},
        {3, 0, 0, 0, kRefused},
        {6, 0, 0, 0, kRefused},
        {7, 0, 0, 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.version);
        OfferVersionsUpTo(c.version);
        CTestMIDIEffect& effect = New();
        ASSERT_EQ(effect.GetMIDINodeTable()->version, c.version);
        SNodes nodes(effect);
        Host().ClearCalls();
        // Opening with the current enabled byte asks nothing, whatever the version.
        ASSERT_EQ(nodes.input.Open(0xFFFF, 1), 0);
        EXPECT_TRUE(Host().GetCalls("setInputEnabled").empty());
        // Setting the value the node already has succeeds without a call, even with version 1,
        // which has no such operation.
        EXPECT_EQ(nodes.input.SetEnabled(1), 0);
        EXPECT_TRUE(Host().GetCalls("setInputEnabled").empty());

        EXPECT_EQ(nodes.input.SetName("Renamed"), c.setName);
        if (c.setName == 0)
        {
            EXPECT_EQ(Host().GetInput(effect.GetMIDINodeTable(), 0)->name,
                "Renamed " + std::to_string(effect.GetMIDINodeID()));
        }
        EXPECT_EQ(nodes.input.SetBufferLength(1024), c.setLength);
        // A refused change leaves the old length of 8192 standing, so the node and the host keep
        // agreeing on it.
        EXPECT_EQ(nodes.input.GetBufferLength(), c.setLength == 0 ? 1024 : 8192);
        EXPECT_EQ(nodes.input.SetEnabled(0), c.disable);
        EXPECT_EQ(nodes.input.GetEnabled(), c.disable == 0 ? 0 : 1);
        EXPECT_EQ(nodes.output.Open(0xFFFF), c.openOutput);
        if (c.openOutput == 0)
        {
            const CStandInDirectMIDI::SOutputSlot* slot = Host().GetOutput(effect.GetMIDINodeTable(), 0);
            EXPECT_EQ(slot->name, "Velm Out " + std::to_string(effect.GetMIDINodeID()));
            EXPECT_EQ(slot->channelMask, 0xFFFF);
            EXPECT_EQ(slot->capacity, 8192);
            EXPECT_EQ(nodes.output.Close(), 0);
            EXPECT_FALSE(slot->registered) << "dropped";
        }
        // The instance itself stays in the group; closing gives back its id before the next row
        // creates another one.
        EXPECT_EQ(effect.CloseMIDINodes(), 0);
    }
}

TEST_F(EffectMIDI, AnInputNodeReceivesTheBlocksEventsWithinItsBuffer)
{
    CTestMIDIEffect& effect = New();
    SNodes nodes(effect);
    ASSERT_EQ(nodes.input.Open(0xFFFF, 1), 0);
    // Three records of 16 bytes, far less than the 1024 the vector holds, so a fourth record would
    // land in memory the test can look at.
    ASSERT_EQ(nodes.input.SetBufferLength(3 * 16), 0);
    const std::vector<SDirectMIDIEvent> sent = {ControlChange(0, 7, 1), ControlChange(2, 8, 2), ControlChange(3, 9, 3),
        ControlChange(4, 10, 4)};

    Host().QueueInput(effect.GetMIDINodeTable(), 0, {sent[0], sent[1]});
    EXPECT_EQ(nodes.input.FetchEvents(0x1234, 64), 0);
    EXPECT_EQ(nodes.input.GetEventCount(), 2);
    EXPECT_EQ(std::memcmp(nodes.events.data(), sent.data(), 2 * sizeof(SDirectMIDIEvent)), 0);
    const auto fetch = Host().GetCalls("deliverEvents");
    ASSERT_EQ(fetch.size(), 1u);
    // Both arguments of FetchEvents reach the host unchanged and in the same order.
    EXPECT_EQ(fetch[0].words, (std::vector<intptr_t>{0x1234, 64}));

    // The host writes whole records within the length the node registered.
    Host().QueueInput(effect.GetMIDINodeTable(), 0, sent);
    EXPECT_EQ(nodes.input.FetchEvents(0, 64), 0);
    // Four events were queued, but 48 bytes hold three.
    EXPECT_EQ(nodes.input.GetEventCount(), 3);
    EXPECT_EQ(nodes.events[3].bytes[0], 0) << "nothing past the buffer length";

    EXPECT_EQ(nodes.input.FetchEvents(0, 64), 0);
    // The count belongs to the latest block, and the 3 of the block before doesn't linger.
    EXPECT_EQ(nodes.input.GetEventCount(), 0) << "a block without events";

    Host().SetOperationAnswer("deliverEvents", -5);
    // The host's error is handed on as it is.
    EXPECT_EQ(nodes.input.FetchEvents(0, 64), -5);
}

TEST_F(EffectMIDI, AnOutputNodePostsUpToItsCapacity)
{
    CTestMIDIEffect& effect = New();
    // Room for two events, so that the third one meets the limit.
    SNodes nodes(effect, "Velm", 2);
    SDirectMIDIEvent event = ControlChange(1, 20, 64);
    EXPECT_EQ(nodes.output.PostEvent(&event), kRefused) << "not registered yet";
    ASSERT_EQ(nodes.output.Open(0xFFFF), 0);

    // A successful post answers with the number of events now waiting, so the results are positive
    // and the refusal negative.
    EXPECT_EQ(nodes.output.PostEvent(&event), 1);
    event.bytes[2] = 65;
    EXPECT_EQ(nodes.output.PostEvent(&event), 2);
    EXPECT_EQ(nodes.output.PostEvent(&event), kRefused) << "full: the event is dropped";
    const std::vector<SDirectMIDIEvent> posted = Host().TakeOutput(effect.GetMIDINodeTable(), 0);
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0].bytes[2], 64);
    EXPECT_EQ(posted[1].bytes[2], 65);
    // The whole 16-byte record has been copied, not just the message bytes.
    EXPECT_EQ(std::memcmp(&posted[1], &event, sizeof event), 0);
    EXPECT_EQ(nodes.output.PostEvent(&event), 1) << "the host took the block's events";

    // Once the client is closed there is no interface to post into.
    ASSERT_EQ(effect.CloseMIDINodes(), 0);
    EXPECT_EQ(nodes.output.PostEvent(&event), kRefused);
}

TEST_F(EffectMIDI, ANodeDeletedWithoutClosingLeavesNoSlotBehind)
{
    CTestMIDIEffect& effect = New();
    // Makes the host refuse after the node has picked its slot, the moment at which a stale
    // pointer could stay in the table.
    Host().SetOperationAnswer("registerInput", -2);
    // Kept on the heap so that the nodes can be destroyed in the middle of the test.
    auto refused = std::make_unique<SNodes>(effect);
    EXPECT_EQ(refused->input.Open(0xFFFF, 1), -2);
    refused.reset(); // as the product drops a node it could not open
    EXPECT_EQ(effect.GetMIDINodeTable()->inputNodes[0], nullptr);
    // Lets the next node register again.
    Host().SetOperationAnswer("registerInput", 0);
    // Renaming visits every slot: a freed node there would be used.
    EXPECT_EQ(Restore(effect, IDChunk({{"Instance ID", 4}})), 0);
    SNodes nodes(effect);
    ASSERT_EQ(nodes.input.Open(0xFFFF, 1), 0);
    // The slot of the failed node is free for use, and the node's name carries the restored id 4.
    EXPECT_EQ(nodes.input.GetSlot(), 0);
    EXPECT_EQ(Host().GetInput(effect.GetMIDINodeTable(), 0)->name, "Velm 4");
}
} // namespace EffectMIDITest

namespace EffectMIDITest
{
TEST_F(EffectMIDI, TheMIDIChunkIsOfferedBesideTheControlChunk)
{
    // Gives the effect a control, so that a control chunk exists beside the MIDI one.
    CTestEffectGroup::setup.kinds = "d";
    CTestMIDIEffect& effect = New();
    int32_t count = 0;
    EXPECT_EQ(effect.GetNumChunks(&count), 0);
    EXPECT_EQ(count, 2);
    uint32_t ids[2] = {};
    // Chunks are counted from 1, with the control chunk first and the MIDI chunk behind it.
    EXPECT_EQ(effect.GetChunkID(1, &ids[0]), 0);
    EXPECT_EQ(effect.GetChunkID(2, &ids[1]), 0);
    EXPECT_EQ(ids[0], PlugInTest::FourCharCode("elck"));
    EXPECT_EQ(ids[1], kMIDIChunk);
    unsigned char name[256] = {};
    EXPECT_EQ(effect.GetChunkName(kMIDIChunk, name), 0);
    EXPECT_EQ(EffectTest::PText(name), "MIDI Connection Data");

    // The control-state chunk still answers through the MIDI process.
    int32_t size = 0;
    EXPECT_EQ(effect.GetChunkSize(PlugInTest::FourCharCode("elck"), &size), 0);
    EXPECT_EQ(size, 72);
    std::vector<uint8_t> controls = ChunkRecord(size, PlugInTest::FourCharCode("elck"));
    EXPECT_EQ(effect.GetChunk(PlugInTest::FourCharCode("elck"), AsChunk(controls)), 0);
    EXPECT_EQ(effect.SetChunk(PlugInTest::FourCharCode("elck"), AsChunk(controls)), 0);

    // A MIDI chunk always matches: the id is no setting of the user's.
    std::vector<uint8_t> other = IDChunk({{"Instance ID", 9}});
    // Starts at 0, so the 1 below must come from the comparison, although the chunk's id 9 isn't
    // the instance's.
    uint8_t equal = 0;
    EXPECT_EQ(effect.CompareChunk(AsChunk(other), &equal), 0);
    EXPECT_EQ(equal, 1);
}
} // namespace EffectMIDITest
