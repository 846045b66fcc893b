#include "ModuleStartup/ExpectedLoadTable.h"

#include "Orvak/Audio/DSP/AudioLoadTimeRows.h"
#include "Orvak/Audio/Plugin/CAudioPluginDefaultSettings.h"
#include "Orvak/Audio/Plugin/PluginLoadTimeRows.h"
#include "Orvak/DataModel/Objects/IConstCurveInfo.h"
#include "Orvak/DataModel/Objects/IParamInfo.h"
#include "Orvak/Math/IBinaryFunction.h"
#include "Orvak/Math/IConstant.h"
#include "Orvak/Math/IFunction.h"
#include "Orvak/Math/MathLoadTimeRows.h"
#include "Orvak/Runtime/CDynamicObject.h"
#include "Orvak/Runtime/CObjectsFactory.h"
#include "Orvak/Serialization/FoundationLoadTimeRows.h"
#include "Orvak/Runtime/MemberNames.h"
#include "Orvak/Runtime/ModuleStartup.h"
#include "PluginsFilters/LumetraProDescription.h"
#include "PluginsFilters/PluginsFiltersLoadTimeRows.h"
#include "PlugInLibrary/PlugInLibraryLoadTimeRows.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>
#include <vector>

using namespace Orvak::Runtime;
using namespace LoadTimeTest;

namespace
{
bool StartWithEverySubsystem()
{
    return StartModule({Orvak::Serialization::GetFoundationLoadTimeRows(), Orvak::Math::GetMathLoadTimeRows(),
                        Orvak::Audio::DSP::GetAudioLoadTimeRows(), Orvak::Audio::Plugin::GetPluginLoadTimeRows(),
                        PluginsFilters::GetPluginsFiltersLoadTimeRows(), GetPlugInLibraryLoadTimeRows()});
}

// Keeps the module started for one test.
class ModuleStartup : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(StartWithEverySubsystem()); }
    void TearDown() override { EXPECT_TRUE(StopModule()); }
};
} // namespace

// The whole table against the load order: every row in its place, and a row of a subsystem that has
// not landed shown as pending rather than silently missing.
TEST_F(ModuleStartup, TableFollowsTheLoadOrderAndShowsPendingRows)
{
    const CLoadTimeTable& table = GetModuleLoadTimeTable();
    ASSERT_EQ(kExpectedRowCount, kLoadTimeRowCount);
    ASSERT_EQ(table.GetRowCount(), kLoadTimeRowCount);
    for (size_t index = 0; index < kExpectedRowCount; ++index)
    {
        const SExpectedRow& expected = kExpectedRows[index];
        SCOPED_TRACE(expected.name);
        EXPECT_EQ(static_cast<size_t>(expected.row), index) << "rows out of load order";
        EXPECT_STREQ(GetLoadTimeRowName(expected.row), expected.name);
        EXPECT_EQ(table.GetRowKind(expected.row) == ELoadTimeRowKind::Pending, expected.pending);
    }

    // Each class registers in its own row: a built class's row is provided, a pending class's is not,
    // and the classes come in load order.
    for (size_t index = 0; index < kExpectedClassCount; ++index)
    {
        const SExpectedClass& expected = kExpectedClasses[index];
        SCOPED_TRACE(expected.name);
        EXPECT_EQ(table.GetRowKind(expected.row) == ELoadTimeRowKind::Pending, expected.IsPending());
        if (index > 0)
        {
            EXPECT_LE(static_cast<int>(kExpectedClasses[index - 1].row), static_cast<int>(expected.row));
        }
    }
}

// Linked statically into this test, the registrations are all there: the start-up routine reaches
// every one of them, so the linker cannot drop any.
TEST_F(ModuleStartup, EveryKeyCreatesAnObjectOfItsClass)
{
    size_t keys = 0;
    for (size_t index = 0; index < kExpectedClassCount; ++index)
        keys += kExpectedClasses[index].interfaceGUID != nullptr ? 2 : 1;
    EXPECT_EQ(kExpectedClassCount, 73u);
    EXPECT_EQ(keys, 144u);

    EXPECT_EQ(CheckRegistrations(), "");
}

// Every constant against the text that saved state and dynamic objects carry, letter case included.
TEST_F(ModuleStartup, GuidConstantsAreTheSavedFormatsTexts)
{
    struct Constant
    {
        const char* what;
        const char* code; // null while its subsystem has not landed
        const char* text;
    };
    std::vector<Constant> constants = {
        {"IConstant", Orvak::Math::IConstant::kTypeGUID, "{EAD44198-7EE3-4880-BC12-476597EF40AA}"},
        {"IFunction", Orvak::Math::IFunction::kTypeGUID, "{EC7456EE-AA8C-421c-B49E-3E5CA6519665}"},
        {"IBinaryFunction", Orvak::Math::IBinaryFunction::kTypeGUID, "{C3FE0CFA-7AAC-413b-B803-A9B885B86EE1}"},
        {"IRefreshTime member", MemberNames::kRefreshTime, "{27D125AE-F5BF-49a3-BFC1-50C5E94910B9}"},
        {"IConstAction member", MemberNames::kConstAction, "{4C631B07-8FDD-4987-9124-736B79C0F3E0}"},
        {"IConstParamInfo member", MemberNames::kConstParamInfo, "{DFBF1DCC-A091-49ea-A2A0-6A347FDEB201}"},
        {"parameter member", MemberNames::kParameter, "{0EDF723E-2CF6-4a83-A57A-8BEA35A7C866}"},
        {"curve member", MemberNames::kCurve, "{AED469E0-03FF-49c1-B1C6-EE8EFB1A691B}"},
        {"surface member", MemberNames::kSurface, "{98B642F9-935C-4f63-94FD-66A23E6E11B2}"},
        {"string member", MemberNames::kString, "{1D41C51D-D802-4836-BFC9-14D33EDE6974}"},
        {"read-only parameter member", MemberNames::kConstParameter, "{99671D9A-E4F3-4fd8-BCCD-6F28E23A6B3F}"},
        {"read-only curve member", MemberNames::kConstCurve, "{AAFF14E1-90D5-4e7b-96A5-FB6FE8A42F04}"},
        {"read-only surface member", MemberNames::kConstSurface, "{72BCFC64-1048-4321-BA13-3A56808BD2F3}"},
        {"read-only string member", MemberNames::kConstString, "{30196F3F-B5D5-4571-930A-83D3F0E32D16}"},
        {"IValueChangedEventProvider member", MemberNames::kValueChangedEventProvider,
         "{DC3A7CEB-F679-4717-9E05-43AA308C0208}"},
        {"IConstCollection member", MemberNames::kConstCollection, "{678763D0-382C-4946-A1B9-5F13ACD72127}"},
        {"ICollection member", MemberNames::kCollection, "{933F7F5A-E9E7-41f1-BD26-D139A3175F33}"},
        {"CDynamicObject", CDynamicObject::kTypeGUID, "{333790A5-1B99-4191-9302-B44A3503D4E4}"},
        {"CDynamicObject's type description", CDynamicObject().GetTypeInfo().GetGUID(),
         "{333790A5-1B99-4191-9302-B44A3503D4E4}"},
        {"CAudioPluginDefaultSettings type name", Orvak::Audio::Plugin::CAudioPluginDefaultSettings::kTypeGUID,
         "{E3E4C470-BBE8-4383-BC84-49C4C2313F9E}"},
    };
    for (size_t index = 0; index < kExpectedClassCount; ++index)
    {
        const SExpectedClass& expected = kExpectedClasses[index];
        constants.push_back({expected.name, expected.IsPending() ? nullptr : expected.codeGUID(), expected.classGUID});
    }

    int checked = 0;
    for (const Constant& constant : constants)
    {
        if (constant.code == nullptr)
            continue;
        EXPECT_STREQ(constant.code, constant.text) << constant.what;
        ++checked;
    }
    // 73 classes, 3 interfaces, 14 member names, the dynamic object's GUID twice and the default
    // settings' type name.
    EXPECT_EQ(checked, 73 + 3 + 14 + 2 + 1);
}

// A bundle that is loaded again, or started by a second owner, must neither register twice nor tear
// down what its other owner still uses.
TEST(ModuleStartupCount, StartingAgainKeepsTheRegistrationsUntilTheLastStop)
{
    ASSERT_TRUE(StartWithEverySubsystem());
    ASSERT_TRUE(StartWithEverySubsystem());
    EXPECT_EQ(GetModuleLoadTimeTable().GetStartCount(), 2);
    EXPECT_EQ(CheckRegistrations(), "");

    EXPECT_TRUE(StopModule());
    EXPECT_EQ(CheckRegistrations(), "") << "the second owner still creates objects";
    EXPECT_TRUE(StopModule());
    EXPECT_FALSE(StopModule());

    ASSERT_TRUE(StartWithEverySubsystem());
    EXPECT_EQ(CheckRegistrations(), "") << "a start after a full stop finds every registration";
    EXPECT_TRUE(StopModule());
}

// The analyser's parameter and curve descriptions belong to the product description's row: built as
// the module starts, with the rows of those that code running without the module builds on first use,
// kept while any owner keeps the module started, and released at the last stop, after which first use
// serves again.
TEST(AudioEngineRows, AnalyserDescriptionsLiveFromStartToTheLastStop)
{
    using namespace PluginsFilters;
    const auto& firstUse = GetLumetraProInputParamsInfo();

    ASSERT_TRUE(StartWithEverySubsystem());
    const auto& inputs = GetLumetraProInputParamsInfo();
    EXPECT_NE(&inputs, &firstUse) << "the row built the tables";
    ASSERT_EQ(inputs.GetCount(), static_cast<int>(kLumetraProInputCount));
    for (int i = 0; i < kLumetraProInputCount; ++i)
    {
        EXPECT_STREQ(inputs.GetItem(i).GetName(), firstUse.GetItem(i).GetName()) << "row " << i;
        EXPECT_EQ(inputs.GetItem(i).GetDefault(), firstUse.GetItem(i).GetDefault()) << "row " << i;
    }
    EXPECT_EQ(GetLumetraProOutputParamsInfo().GetCount(), static_cast<int>(kLumetraProOutputCount));
    EXPECT_STREQ(GetLumetraProCurvesInfo().GetItem(kCurveZones).GetName(), "Zones");

    ASSERT_TRUE(StartWithEverySubsystem());
    EXPECT_TRUE(StopModule());
    EXPECT_EQ(&GetLumetraProInputParamsInfo(), &inputs) << "the other owner still reads the row's tables";
    EXPECT_TRUE(StopModule());
    EXPECT_EQ(&GetLumetraProInputParamsInfo(), &firstUse);
}

namespace
{
int g_teardowns = 0;
int g_startCountAtTeardown = -1;
float g_productCurveAtTeardown = 0.0f;

void OnTeardown(int startCount, float productCurve)
{
    ++g_teardowns;
    g_startCountAtTeardown = startCount;
    g_productCurveAtTeardown = productCurve;
}

template <class F>
F Symbol(void* module, const char* name)
{
    return reinterpret_cast<F>(dlsym(module, name));
}
} // namespace

// The module links the foundation, the function objects and the audio engine as static libraries, so
// this also shows that no registration was dropped by the linker. It is loaded, used and unloaded twice.
TEST(ModuleStartupBundle, LoadedTwiceRegistersEverythingAndUnloadsCleanly)
{
    for (int load = 1; load <= 2; ++load)
    {
        SCOPED_TRACE("load " + std::to_string(load));
        void* module = dlopen(ORVAK_TEST_BUNDLE, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(module, nullptr) << dlerror();

        auto startCount = Symbol<int (*)()>(module, "TestBundle_StartCount");
        auto isComplete = Symbol<int (*)()>(module, "TestBundle_IsComplete");
        auto check = Symbol<size_t (*)(char*, size_t)>(module, "TestBundle_CheckRegistrations");
        auto useShared = Symbol<float (*)(float)>(module, "TestBundle_UseSharedInstances");
        auto setObserver = Symbol<void (*)(void (*)(int, float))>(module, "TestBundle_SetTeardownObserver");
        auto analyserCounts = Symbol<void (*)(int*)>(module, "TestBundle_AnalyserDescriptionCounts");
        ASSERT_TRUE(startCount && isComplete && check && useShared && setObserver && analyserCounts);

        EXPECT_EQ(startCount(), 1) << "started once, at load";
        EXPECT_EQ(isComplete(), 1);
        char report[4096];
        EXPECT_EQ(check(report, sizeof report), 0u) << report;
        EXPECT_EQ(useShared(-2.0f), 0.0f);
        EXPECT_EQ(useShared(3.0f), 6.0f);
        int counts[3] = {};
        analyserCounts(counts);
        EXPECT_EQ(counts[0], 19);
        EXPECT_EQ(counts[1], 7);
        EXPECT_EQ(counts[2], 4);

        g_teardowns = 0;
        g_startCountAtTeardown = -1;
        g_productCurveAtTeardown = 0.0f;
        setObserver(&OnTeardown);
        ASSERT_EQ(dlclose(module), 0) << dlerror();
        EXPECT_EQ(g_teardowns, 1) << "the module tears its rows down as it unloads";
        EXPECT_EQ(g_startCountAtTeardown, 0);
        EXPECT_EQ(g_productCurveAtTeardown, 1.5f)
            << "a shared function that a load-time row took is still alive when that row is torn down";
        EXPECT_EQ(dlopen(ORVAK_TEST_BUNDLE, RTLD_NOW | RTLD_NOLOAD), nullptr) << "the module left the process";
    }
}
