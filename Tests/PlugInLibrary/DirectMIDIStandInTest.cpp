/*
 * Pins down how the scripted Direct MIDI host answers, so that tests of plug-in code can build on
 * it. A test registers a zeroed client table, the host puts an interface pointer into it, and
 * further calls go through that interface's operations as a client would make them. Answers,
 * queued events and false counts are set on the host object beforehand; event counts, buffers and
 * recorded calls are read afterwards.
 */
#include "Platform/HostInterface/StandInDirectMIDI.h"

#include <gtest/gtest.h>

#include <vector>

namespace DirectMIDIStandInTest
{
using Platform::HostInterface::CStandInDirectMIDI;

TEST(DirectMIDIStandIn, EachVersionOffersTheOperationsUpToIt)
{
    struct
    {
        int32_t version;
        bool names;   // input names and buffer lengths
        bool enabled; // input enabled byte
        bool outputs;
    } const cases[] = {{1, false, false, false}, {2, true, false, false}, {3, true, true, false},
        {6, true, true, false}, {7, true, true, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.version);
        CStandInDirectMIDI host;
        SDirectMIDIClientTable table{};
        ASSERT_EQ(host.Register(c.version, &table), 0);
        ASSERT_NE(table.midiInterface, nullptr);
        EXPECT_EQ(host.GetRegisteredVersion(&table), c.version);
        const SDirectMIDIOperations& operations = *table.midiInterface->operations;
        EXPECT_NE(operations.registerInput, nullptr);
        EXPECT_NE(operations.registerKind1Input, nullptr);
        EXPECT_NE(operations.dropInput, nullptr);
        EXPECT_NE(operations.deliverEvents, nullptr);
        // An operation newer than the registered version is a null pointer, so a client can test
        // the pointer itself. With version 2, for example, the name and length operations are
        // there but the enabled and output ones are null.
        EXPECT_EQ(operations.setInputName != nullptr, c.names);
        EXPECT_EQ(operations.setInputBufferLength != nullptr, c.names);
        EXPECT_EQ(operations.setInputEnabled != nullptr, c.enabled);
        EXPECT_EQ(operations.registerOutput != nullptr, c.outputs);
        EXPECT_EQ(operations.dropOutput != nullptr, c.outputs);
        EXPECT_EQ(operations.setOutputName != nullptr, c.outputs);
    }
}

TEST(DirectMIDIStandIn, RegistrationAnswersAsScripted)
{
    CStandInDirectMIDI host;
    SDirectMIDIClientTable table{};
    host.SetRegistration(7, -3, true);
    // Answer and interface are scripted apart: version 7 refuses with -3 yet hands out an
    // interface, version 6 accepts with 0 and hands out none.
    host.SetRegistration(6, 0, false);
    EXPECT_EQ(host.Register(7, &table), -3);
    EXPECT_NE(table.midiInterface, nullptr) << "an interface may come with a refusal";
    EXPECT_FALSE(host.IsRegistered(&table));
    // Cleared by hand, because the refused call above left its interface here and would hide what
    // version 6 does.
    table.midiInterface = nullptr;
    EXPECT_EQ(host.Register(6, &table), 0);
    EXPECT_EQ(table.midiInterface, nullptr);
    EXPECT_TRUE(host.IsRegistered(&table));
    // Versions run from 1 to 7, so 0 and 8 are refused without any script.
    EXPECT_EQ(host.Register(0, &table), -1);
    EXPECT_EQ(host.Register(8, &table), -1);

    // A refused unregistration must leave the client registered, so that it can try again.
    host.SetUnregisterAnswer(-2);
    EXPECT_EQ(host.Unregister(&table), -2);
    EXPECT_TRUE(host.IsRegistered(&table));
    host.SetUnregisterAnswer(0);
    EXPECT_EQ(host.Unregister(&table), 0);
    EXPECT_FALSE(host.IsRegistered(&table));
}

TEST(DirectMIDIStandIn, DeliveryFillsRegisteredEnabledInputsOnly)
{
    CStandInDirectMIDI host;
    SDirectMIDIClientTable table{};
    ASSERT_EQ(host.Register(7, &table), 0);
    SDirectMIDIClientInterface* client = table.midiInterface;
    const SDirectMIDIOperations& operations = *client->operations;
    std::vector<SDirectMIDIEvent> first(4), second(4), kind1(4);
    // The length is in bytes: 64 holds the four 16-byte records of each buffer.
    ASSERT_EQ(operations.registerInput(client, 0, "A", 0xFFFF, 64, first.data()), 0);
    ASSERT_EQ(operations.registerInput(client, 1, "B", 0xFFFF, 64, second.data()), 0);
    ASSERT_EQ(operations.registerKind1Input(client, 0x4, 64, kind1.data()), 0);
    EXPECT_EQ(operations.registerInput(client, 0, "A", 0xFFFF, 64, first.data()), -1) << "slot taken";
    // Slots run from 0 to 15.
    EXPECT_EQ(operations.registerInput(client, 16, "C", 0xFFFF, 64, first.data()), -1);
    ASSERT_EQ(operations.setInputEnabled(client, 1, 0), 0);

    const SDirectMIDIEvent event{5, 3, {0x90, 60, 100, 0, 0, 0, 0, 0}};
    host.QueueInput(&table, 0, {event});
    host.QueueInput(&table, 1, {event});
    host.QueueInput(&table, CStandInDirectMIDI::kKind1Slot, {event, event});
    host.QueueInput(&table, 2, {event}); // nothing registered there
    EXPECT_EQ(operations.deliverEvents(client, 0, 32), 0);
    EXPECT_EQ(client->inputEventCounts[0], 1);
    EXPECT_EQ(first[0].bytes[1], 60);
    EXPECT_EQ(client->inputEventCounts[1], 0) << "disabled";
    EXPECT_EQ(second[0].bytes[1], 0);
    EXPECT_EQ(client->kind1EventCount, 2);
    EXPECT_EQ(client->inputEventCounts[2], 0);

    // A host that reports more than it wrote, for readers that must keep to their buffers.
    host.SetReportedCount(&table, 0, 5000);
    EXPECT_EQ(operations.deliverEvents(client, 0, 32), 0);
    // The false count lasts for one delivery; the next one reports 0 again.
    EXPECT_EQ(client->inputEventCounts[0], 5000);
    EXPECT_EQ(operations.deliverEvents(client, 0, 32), 0);
    EXPECT_EQ(client->inputEventCounts[0], 0);

    EXPECT_EQ(host.GetCalls("deliverEvents").size(), 3u);
    EXPECT_EQ(host.GetCalls("registerInput")[0].text, "A");
}
} // namespace DirectMIDIStandInTest
