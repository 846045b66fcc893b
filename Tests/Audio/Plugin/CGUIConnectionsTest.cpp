/*
 * Checks that a record of seventeen pointers keeps each entry apart and copies them all. Every
 * entry gets a different fake address, and reading the record back through its interface must give
 * those addresses in order, so a swapped, missing or doubled entry shows as a mismatch. A new
 * entry has to be added to the list of accessors, the assignments and the array size together.
 */
#include "Orvak/Audio/Plugin/CGUIConnections.h"

#include <gtest/gtest.h>

#include <vector>

using Orvak::Audio::Plugin::CGUIConnections;
using Orvak::Audio::Plugin::IPluginGUIConnections;

namespace
{
// Every entry of a record, read through the interface, in the interface's order.
std::vector<const void*> EntriesOf(const IPluginGUIConnections& record)
{
    // The position in this list is the slot number the test assigns to the same entry, so both
    // must keep the same order. Converting to const void* lets pointers of unrelated types be
    // compared in one vector.
    return {record.GetProductInfo(),     record.GetProcessInfo(),
            record.GetInputParams(),     record.GetOutputParams(),
            record.GetOutputCurves(),    record.GetOutputStrings(),
            record.GetOutputSurfaces(),  record.GetModel(),
            record.GetState(),           record.GetHistory(),
            record.GetMIDIController(),  record.GetDefaultSettings(),
            record.GetMIDIInputUseDefaults(), record.GetMIDIOutputUseDefaults(),
            record.GetAutomationOutputUseDefaults(), record.GetPresets(),
            record.GetFilePaths()};
}

// A distinct address per entry; never dereferenced.
template <class T>
T* Slot(char (&slots)[17], int index)
{
    // Taking the array by reference fixes its size at 17, so an array of another length does not
    // compile.
    return reinterpret_cast<T*>(&slots[index]);
}
} // namespace

// Each accessor answers its own entry (two pairs of them are declared in another order than the
// entries), and a copy taken through the interface carries all seventeen.
TEST(GUIConnections, CopyCarriesEveryEntryToItsOwnAccessor)
{
    char slots[17];
    CGUIConnections record;
    // A new record must start with null in every entry, and the comparison also checks that the
    // list has seventeen of them.
    EXPECT_EQ(EntriesOf(record), std::vector<const void*>(17, nullptr));

    record.productInfo = Slot<const Orvak::DataModel::Objects::IConstProductInfo>(slots, 0);
    record.processInfo = Slot<const Orvak::Audio::DSP::IProcessInfo>(slots, 1);
    record.inputParams = Slot<Orvak::Audio::Plugin::IParamObjects>(slots, 2);
    record.outputParams = Slot<Orvak::Audio::Plugin::IParamObjects>(slots, 3);
    record.outputCurves = Slot<Orvak::Audio::Plugin::ICurveFactories>(slots, 4);
    record.outputStrings = Slot<Orvak::Audio::Plugin::IStringFactories>(slots, 5);
    record.outputSurfaces = Slot<Orvak::Audio::Plugin::ISurfaceFactories>(slots, 6);
    record.model = Slot<Orvak::Audio::Plugin::IAudioPluginModel>(slots, 7);
    record.state = Slot<Orvak::Serialization::ISerializable>(slots, 8);
    record.history = Slot<Orvak::Serialization::CIncrementalHistoryManager>(slots, 9);
    record.midiController = Slot<Orvak::Audio::Plugin::IMIDIController>(slots, 10);
    record.defaultSettings = Slot<Orvak::Audio::Plugin::IAudioPluginDefaultSettings>(slots, 11);
    record.midiInputUseDefaults = Slot<Orvak::Core::TIValue<bool>>(slots, 12);
    record.midiOutputUseDefaults = Slot<Orvak::Core::TIValue<bool>>(slots, 13);
    record.automationOutputUseDefaults = Slot<Orvak::Core::TIValue<bool>>(slots, 14);
    record.presets = Slot<Orvak::Audio::Plugin::IPresets>(slots, 15);
    record.filePaths = Slot<Orvak::Audio::Plugin::IAudioPluginDataPath>(slots, 16);

    std::vector<const void*> expected;
    // Builds the slot addresses in index order. If the accessors for slots 12 and 13 were
    // exchanged, for instance, the vectors would differ at both positions.
    for (char& slot : slots)
        expected.push_back(&slot);
    EXPECT_EQ(EntriesOf(record), expected);

    // The reference has the interface type, so the copy below is constructed from the interface
    // and not by the class's own copy constructor.
    const IPluginGUIConnections& source = record;
    CGUIConnections copy(source);
    EXPECT_EQ(EntriesOf(copy), expected);

    // Emptying the copy first makes the assignment below prove itself; otherwise an entry it
    // skipped would still hold the right address from the construction.
    copy.Clear();
    EXPECT_EQ(EntriesOf(copy), std::vector<const void*>(17, nullptr));
    copy = record;
    EXPECT_EQ(EntriesOf(copy), expected);
}
