/*
 * Checks how a bank built over a filter's legacy presets lists them, and what applying one does to
 * the host's parameters and to the program name. The fixture's owner gives the bank two pointers,
 * the presets and the connected parameters, and the tests change these after the bank is made, so
 * the bank has to ask the owner again at each use. Results are compared as whole value vectors,
 * with the bypass at index 0 and filter input i at index i + 1.
 */
#include "Orvak/Audio/Plugin/CAudioPluginLegacyPresets.h"

#include "Orvak/Audio/DSP/CLegacyPreset.h"
#include "Orvak/Audio/Plugin/ILegacyPresetBankOwner.h"
#include "Orvak/DataModel/Objects/CCaptureParam.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

using Orvak::Audio::DSP::CLegacyPreset;
using Orvak::Audio::DSP::CLegacyPresets;
using Orvak::Audio::DSP::ILegacyPresets;
using Orvak::Audio::Plugin::CAudioPluginLegacyPresets;
using Orvak::Audio::Plugin::IParamObjects;
using Orvak::DataModel::Objects::CCaptureParam;
using Orvak::DataModel::Objects::IConstParamInfo;

namespace
{
// The host's parameter objects: the bypass, then one per filter input, each ranging over [min, max).
class CLegacyTestParams final : public IParamObjects
{
public:
    CLegacyTestParams(int filterInputs, float min, float max)
    {
        // The bypass starts at 1 and the inputs at their minimum, so a preset that turns the
        // bypass off or writes an input shows as a change.
        params.emplace_back().GetInfo().SetMax(1.0f);
        params[0].SetValue(1.0f);
        for (int i = 0; i < filterInputs; ++i)
        {
            CCaptureParam& param = params.emplace_back();
            param.GetInfo().SetMin(min);
            param.GetInfo().SetMax(max);
            param.SetValue(min);
        }
    }
    [[nodiscard]] int GetCount() const override { return static_cast<int>(params.size()); }
    [[nodiscard]] const Orvak::DataModel::TICaptureObject<float, IConstParamInfo>& GetItem(int index) const override
    {
        return params[index];
    }
    Orvak::DataModel::TICaptureObject<float, IConstParamInfo>& GetItem(int index) override { return params[index]; }

    std::vector<float> Values() const
    {
        std::vector<float> values;
        for (const CCaptureParam& param : params)
            values.push_back(param.GetValue());
        return values;
    }

    // A deque grows at its end without moving its elements, so references handed out by GetItem
    // stay valid and the element type need not be movable.
    std::deque<CCaptureParam> params;
};

class CLegacyTestOwner final : public Orvak::Audio::Plugin::ILegacyPresetBankOwner
{
public:
    [[nodiscard]] const ILegacyPresets* GetLegacyPresets() const override { return presets; }
    [[nodiscard]] IParamObjects* GetConnectedInputParams() const override { return params; }
    void SetProgramName(const char* name) override { programName = name; }

    // Neither pointer is owned. Null stands for no filter and for parameters that are not yet
    // connected, and each is a state the tests check.
    const ILegacyPresets* presets = nullptr;
    IParamObjects* params = nullptr;
    std::string programName = "User";
};

// A filter with three inputs and four presets: two plain ones (one without a name, one with a value
// short), a random one marking inputs 0 and 2, and one of a type the bank does not know.
class LegacyPresetsTest : public ::testing::Test
{
protected:
    LegacyPresetsTest()
    {
        // Three presets share this array. The one of length 2 takes only 2 and 3 from it.
        const float plain[] = {2.0f, 3.0f, 4.0f};
        const float marks[] = {1.0f, 0.0f, 1.0f};
        const CLegacyPreset presets[] = {
            CLegacyPreset(0, "Wide", nullptr, 3, plain),
            CLegacyPreset(0, nullptr, nullptr, 2, plain),
            CLegacyPreset(1, "Dice", nullptr, 3, marks),
            CLegacyPreset(7, "Odd", nullptr, 3, plain),
        };
        m_presets = std::make_unique<CLegacyPresets>(4, presets);
        owner.presets = m_presets.get();
    }

    CLegacyTestOwner owner;
    CLegacyTestParams params{3, 0.0f, 10.0f};

private:
    std::unique_ptr<CLegacyPresets> m_presets;
};
} // namespace

TEST_F(LegacyPresetsTest, BankListsTheFiltersPresetsByName)
{
    CAudioPluginLegacyPresets bank(owner);
    ASSERT_EQ(bank.GetCount(), 4);
    EXPECT_STREQ(bank.GetItem(0).GetName(), "Wide");
    EXPECT_STREQ(bank.GetItem(1).GetName(), "") << "a preset without a name";
    EXPECT_STREQ(bank.GetItem(2).GetName(), "Dice");

    // An owner without presets and one whose preset list is empty both give a count of 0.
    CLegacyTestOwner noFilter;
    EXPECT_EQ(CAudioPluginLegacyPresets(noFilter).GetCount(), 0);
    const CLegacyPresets none(0, nullptr);
    noFilter.presets = &none;
    EXPECT_EQ(CAudioPluginLegacyPresets(noFilter).GetCount(), 0);

    // The filter's bank shrank under an element: it names nothing and applies nothing.
    owner.presets = &none;
    // The parameters are connected here so that a value applied by mistake would show. Without
    // them the unchanged vector would prove nothing.
    owner.params = &params;
    EXPECT_STREQ(bank.GetItem(3).GetName(), "");
    bank.GetItem(0).Apply();
    EXPECT_EQ(params.Values(), (std::vector<float>{1, 0, 0, 0}));
    EXPECT_EQ(owner.programName, "User");
}

TEST_F(LegacyPresetsTest, PlainPresetTurnsTheBypassOffAndSetsItsValues)
{
    owner.params = &params;
    CAudioPluginLegacyPresets bank(owner);
    struct SCase
    {
        int preset;
        std::vector<float> values;
        const char* name;
    };
    // Each row has the preset's index, the expected values with the bypass first, and the
    // resulting program name. Preset 0 holds 2, 3, 4, which gives 0, 2, 3, 4.
    const SCase cases[] = {
        {0, {0, 2, 3, 4}, "Wide"},
        // A value short: the last input keeps what it had.
        {1, {0, 2, 3, 0}, ""},
        // An unknown type only turns the bypass off.
        {3, {0, 0, 0, 0}, "Odd"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.preset);
        // Each case needs parameters of its own: after preset 0 the last input would hold 4, and
        // the short preset, which leaves it alone, could not give the expected 0.
        CLegacyTestParams fresh(3, 0.0f, 10.0f);
        owner.params = &fresh;
        bank.GetItem(c.preset).Apply();
        EXPECT_EQ(fresh.Values(), c.values);
        EXPECT_EQ(owner.programName, c.name);
    }
}

TEST_F(LegacyPresetsTest, RandomPresetDrawsNewValuesInRangeForMarkedInputsOnly)
{
    owner.params = &params;
    // Index 2 is filter input 1, whose mark is 0. The value 5 differs from the minimum, so a reset
    // would be noticed as well as a draw.
    params.params[2].SetValue(5.0f);
    CAudioPluginLegacyPresets bank(owner);
    bank.GetItem(2).Apply();
    const std::vector<float> first = params.Values();
    bank.GetItem(2).Apply();
    const std::vector<float> second = params.Values();
    for (const std::vector<float>* values : {&first, &second})
    {
        EXPECT_EQ((*values)[0], 0.0f) << "the bypass is off";
        EXPECT_EQ((*values)[2], 5.0f) << "an unmarked input keeps its value";
        for (int i : {1, 3})
        {
            EXPECT_GE((*values)[i], 0.0f);
            EXPECT_LT((*values)[i], 10.0f);
        }
    }
    // One input may draw the same value twice by chance, so the test fails only if both marked
    // inputs repeat.
    EXPECT_TRUE(first[1] != second[1] || first[3] != second[3]) << "two draws gave the same values";
    EXPECT_EQ(owner.programName, "Dice");
}

TEST_F(LegacyPresetsTest, BeforeTheParametersAreConnectedOnlyTheNameChanges)
{
    // The owner's parameter pointer is still null here, as the fixture sets only the presets.
    CAudioPluginLegacyPresets bank(owner);
    bank.GetItem(0).Apply();
    EXPECT_EQ(owner.programName, "Wide");
    EXPECT_EQ(params.Values(), (std::vector<float>{1, 0, 0, 0}));
}
