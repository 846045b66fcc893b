// The factory preset bank of the data folder: written by the tool's table through the internals' own
// writer, kept in Resources/, and applied whole or not at all.

#include "Bundle/Tools/FactoryPresets.h"
#include "BundleData/BundleDataSupport.h"

#include "Orvak/Audio/Plugin/CAudioPluginXMLPresets.h"
#include "Orvak/Audio/Plugin/IPreset.h"

#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

using BundleDataTests::CFolderConfiguration;
using BundleDataTests::DataFile;
using BundleDataTests::ReadFile;
using BundleDataTests::SInstance;

namespace
{
const std::string kCommittedBank = ORVAK_SOURCE_ROOT "/Resources/Presets/factory.presets";

// Every input object away from its default, so that a preset has to set each one.
void MoveEveryInput(SInstance& instance)
{
    for (int i = 0; i < instance.inputs.GetCount(); ++i)
    {
        auto& param = instance.inputs.GetItem(i);
        param.SetValue(param.GetInfo().GetDefault() != param.GetInfo().GetMax() ? param.GetInfo().GetMax()
                                                                                : param.GetInfo().GetMin());
    }
}

std::vector<float> InputValues(const SInstance& instance)
{
    std::vector<float> values;
    for (int i = 0; i < instance.inputs.GetCount(); ++i)
        values.push_back(instance.inputs.GetItem(i).GetValue());
    return values;
}

// A copy of the data folder's bank with one text replaced, in a folder of its own.
std::string DamagedBank(const OrvakTest::CTemporaryFolder& folder, const std::string& from, const std::string& to)
{
    std::string bank = ReadFile(DataFile("Presets/factory.presets"));
    const size_t at = bank.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        bank.replace(at, from.size(), to);
    std::filesystem::create_directories(folder.Path() + "/Presets");
    BundleDataTests::WriteFile(folder.Path() + "/Presets/factory.presets", bank);
    return folder.Path();
}
} // namespace

TEST(FactoryPresets, RegeneratingTheBankGivesTheCommittedFileByteForByte)
{
    const OrvakTest::CTemporaryFolder folder;
    const std::string written = folder.Path() + "/factory.presets";
    int status = 0;
    (void)BundleDataTests::RunProgram({ORVAK_MAKE_FACTORY_PRESETS, written}, status);
    ASSERT_EQ(status, 0);
    const std::string committed = ReadFile(kCommittedBank);
    ASSERT_FALSE(committed.empty());
    EXPECT_EQ(ReadFile(written), committed) << "run make-factory-presets and commit its output";
    EXPECT_EQ(ReadFile(DataFile("Presets/factory.presets")), committed) << "the data folder ships the committed bank";
}

// Each preset, chosen in a fresh instance whose every input was moved, gives the table's name and
// values and every other input its default; the MIDI and automation settings follow the global ones.
TEST(FactoryPresets, EachPresetAppliesTheTablesNameAndValuesAndDefaultsElsewhere)
{
    CFolderConfiguration configuration;
    const auto& table = BundleTools::GetFactoryPresets();
    for (size_t index = 0; index < table.size(); ++index)
    {
        const BundleTools::SFactoryPreset& preset = table[index];
        SCOPED_TRACE(preset.name);
        SInstance instance(configuration);
        auto& bank = instance.internals->GetPresets();
        ASSERT_NE(dynamic_cast<Orvak::Audio::Plugin::CAudioPluginXMLPresets*>(&bank), nullptr);
        ASSERT_EQ(bank.GetCount(), static_cast<int>(table.size()));
        EXPECT_STREQ(bank.GetItem(static_cast<int>(index)).GetName(), preset.name);

        MoveEveryInput(instance);
        instance.internals->GetMIDIInputUseDefaults().SetValue(false);
        instance.internals->GetAutomationOutputUseDefaults().SetValue(false);
        bank.GetItem(static_cast<int>(index)).Apply();

        EXPECT_STREQ(instance.internals->GetProgramName(), preset.name);
        std::map<int, float> expected;
        for (const BundleTools::SFactoryPresetValue& value : preset.values)
            expected[value.input + 1] = value.value;
        for (int i = 0; i < instance.inputs.GetCount(); ++i)
        {
            const auto& param = instance.inputs.GetItem(i);
            const auto found = expected.find(i);
            EXPECT_EQ(param.GetValue(), found != expected.end() ? found->second : param.GetInfo().GetDefault())
                << "input object " << i << " (" << param.GetInfo().GetName() << ")";
        }
        EXPECT_TRUE(instance.internals->GetMIDIInputUseDefaults().GetValue());
        EXPECT_TRUE(instance.internals->GetMIDIOutputUseDefaults().GetValue());
        EXPECT_TRUE(instance.internals->GetAutomationOutputUseDefaults().GetValue());
    }
}

// A preset with an item that cannot be read is refused whole: nothing of it reaches the instance,
// and the bank's other presets still apply.
TEST(FactoryPresets, APresetWithAnUnreadableItemIsRefusedWhole)
{
    const OrvakTest::CTemporaryFolder folder;
    // The release of "Fast Release" (its third input value) made unreadable.
    CFolderConfiguration configuration(DamagedBank(folder, "<param2>200</param2>", "<param2>fast</param2>"));
    SInstance instance(configuration);
    auto& bank = instance.internals->GetPresets();
    ASSERT_EQ(bank.GetCount(), static_cast<int>(BundleTools::GetFactoryPresets().size()));
    MoveEveryInput(instance);
    instance.internals->SetProgramName("Mine");
    const std::vector<float> before = InputValues(instance);

    bank.GetItem(2).Apply();
    EXPECT_STREQ(instance.internals->GetProgramName(), "Mine");
    EXPECT_EQ(InputValues(instance), before);

    bank.GetItem(1).Apply();
    EXPECT_STREQ(instance.internals->GetProgramName(), "Fine Histogram");
}

// A bank cut short is no bank: the instance falls back to the analyser's built-in presets.
TEST(FactoryPresets, ATruncatedBankLeavesTheFactoryPresetsOut)
{
    const OrvakTest::CTemporaryFolder folder;
    std::filesystem::create_directories(folder.Path() + "/Presets");
    const std::string bank = ReadFile(DataFile("Presets/factory.presets"));
    BundleDataTests::WriteFile(folder.Path() + "/Presets/factory.presets", bank.substr(0, bank.size() / 2));
    CFolderConfiguration configuration(folder.Path());
    SInstance instance(configuration);
    EXPECT_EQ(dynamic_cast<Orvak::Audio::Plugin::CAudioPluginXMLPresets*>(&instance.internals->GetPresets()), nullptr);
}
