// The parameter adapters and host controls: the float-to-control mapping, what reaches the host
// and what comes back from it.

#include "RTASPlugin/RTASTestSupport.h"

#include "Orvak/DataModel/Objects/CParamInfo.h"
#include "OrvakExt/RTASPlugin/CRTASParamAdapter.h"
#include "OrvakExt/RTASPlugin/CRTASPluginControl.h"
#include "PlugInLibrary/ControlValues.h"
#include "Support/CountingCommand.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <deque>
#include <limits>
#include <thread>

namespace
{
using Orvak::DataModel::Objects::CParamInfo;
using Orvak::DataModel::Objects::IConstParamInfo;
using OrvakExt::RTASPlugin::CRTASParamsAdapter;
using OrvakExt::RTASPlugin::CRTASPluginControl;
using RTASTest::CRecordingProcess;
using RTASTest::SControlCall;

// A parameter list held in the test's own memory, so that a test can hand Fill whatever
// descriptions it needs. GetItem does no bounds check: the index must lie in 0..GetCount()-1.
class CInfos final : public Orvak::Containers::IVector<IConstParamInfo>
{
public:
    [[nodiscard]] int GetCount() const override { return static_cast<int>(items.size()); }
    [[nodiscard]] const IConstParamInfo& GetItem(int index) const override { return items[index]; }
    IConstParamInfo& GetItem(int index) override { return items[index]; }
    CParamInfo& Add(int type, float min, float max, float defaultValue, const char* name)
    {
        return items.emplace_back(type, min, max, defaultValue, name, "", "", nullptr, 0);
    }
    // A deque, because emplace_back leaves references to its earlier items valid. A vector moves
    // its items as it grows, and the references given out by Add and GetItem would dangle.
    std::deque<CParamInfo> items;
};

// Two parameters on 0..1 (defaults 0.5 and 0) standing for controls 5 and 6 of a recording process.
class ParamAdapter : public ::testing::Test
{
protected:
    void SetUp() override
    {
        infos.Add(2, 0.0f, 1.0f, 0.5f, "Mix");
        infos.Add(2, 0.0f, 1.0f, 0.0f, "Level");
        // The 5 is the number of the first control and later descriptions count up from it, so
        // "Level" at index 1 becomes control 6. The listeners below hang on adapter 0 alone: a
        // change to adapter 1 runs none of the counters.
        adapters.Fill(&process, infos, 5);
        adapters.Get(0).GetValueChangedEventProvider().AddListener(changed);
        adapters.Get(0).GetCaptureEventProvider().AddListener(captured);
        adapters.Get(0).GetReleaseEventProvider().AddListener(released);
    }

    // infos and process are declared before adapters, so they outlive it on destruction; Fill was
    // given both.
    CInfos infos;
    CRecordingProcess process;
    CRTASParamsAdapter adapters;
    OrvakTest::CCountingCommand changed;
    OrvakTest::CCountingCommand captured;
    OrvakTest::CCountingCommand released;
};

TEST_F(ParamAdapter, FillsOneAdapterPerDescriptionAtItsDefault)
{
    ASSERT_EQ(adapters.GetCount(), 2);
    EXPECT_EQ(adapters.Get(0).GetControlNumber(), 5);
    EXPECT_EQ(adapters.Get(1).GetControlNumber(), 6);
    EXPECT_EQ(adapters.GetItem(0).GetValue(), 0.5f);
    EXPECT_STREQ(adapters.GetItem(1).GetInfo().GetName(), "Level");
    EXPECT_TRUE(process.calls.empty());
}

TEST_F(ParamAdapter, MapsTheRangeOntoTheWholeControlSpan)
{
    // Values outside the range are clamped, so -3 gives the same as 0 and 7 the same as 1. The
    // exact middle of the control span is -0.5, which has to come out as 0. NaN compares false
    // with everything, so it needs an answer of its own: the lowest value.
    const struct
    {
        float value;
        int32_t control;
    } cases[] = {
        {0.0f, INT32_MIN}, {1.0f, INT32_MAX}, {0.5f, 0}, {-3.0f, INT32_MIN}, {7.0f, INT32_MAX},
        {std::numeric_limits<float>::quiet_NaN(), INT32_MIN},
    };
    for (const auto& c : cases)
        EXPECT_EQ(adapters.Get(0).ToControlValue(c.value), c.control) << c.value;
    EXPECT_EQ(adapters.Get(0).FromControlValue(INT32_MIN), 0.0f);
    EXPECT_EQ(adapters.Get(0).FromControlValue(INT32_MAX), 1.0f);
}

TEST_F(ParamAdapter, AnEmptyRangeGivesTheLowestControlValueAndItsOnlyValue)
{
    // With both ends at 3 the range has no width, and scaling by it would divide by zero. Whatever
    // control value comes back, 12345 here, can only mean 3.
    CInfos empty;
    empty.Add(2, 3.0f, 3.0f, 3.0f, "Fixed");
    CRTASParamsAdapter fixed;
    fixed.Fill(&process, empty, 1);
    EXPECT_EQ(fixed.Get(0).ToControlValue(3.0f), INT32_MIN);
    EXPECT_EQ(fixed.Get(0).FromControlValue(12345), 3.0f);
}

TEST_F(ParamAdapter, FrameworkChangesReachTheHostOnceAsAutomation)
{
    auto& adapter = adapters.Get(0);
    // From the default of 0.5 the first call is a change. The second repeats the value and the NaN
    // is refused, so one "set" and one run of the listener remain.
    adapter.SetValue(1.0f);
    adapter.SetValue(1.0f);
    adapter.SetValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(process.calls, (std::vector<SControlCall>{{"set", 5, INT32_MAX}}));
    EXPECT_EQ(adapter.GetValue(), 1.0f);
    EXPECT_EQ(changed.runs, 1);

    // The analyser's outputs update the control without automation.
    adapter.UpdateFromFilter(0.0f);
    adapter.UpdateFromFilter(0.0f);
    EXPECT_EQ(process.calls.back(), (SControlCall{"update", 5, INT32_MIN}));
    EXPECT_EQ(process.calls.size(), 2u);
    EXPECT_EQ(changed.runs, 2);
}

TEST_F(ParamAdapter, TheHostsEchoOfAValueChangesNothing)
{
    auto& adapter = adapters.Get(0);
    adapter.SetValue(0.25f);
    // The integer just sent for 0.25 is fed back as the host would do it. It has to convert to
    // exactly 0.25, or the value would drift and the listener would run a second time.
    adapter.OnHostValueChanged(process.calls.back().value);
    EXPECT_EQ(adapter.GetValue(), 0.25f);
    EXPECT_EQ(changed.runs, 1);

    adapter.OnHostValueChanged(INT32_MAX);
    EXPECT_EQ(adapter.GetValue(), 1.0f);
    EXPECT_EQ(changed.runs, 2);
    EXPECT_EQ(process.calls.size(), 1u) << "a host change is not sent back";
}

TEST_F(ParamAdapter, CaptureAndReleaseAreToldOncePerGesture)
{
    auto& adapter = adapters.Get(0);
    // A release with nothing captured comes first and must leave no trace, so the recorded calls
    // start with "touch".
    adapter.Release();
    adapter.Capture();
    adapter.Capture();
    EXPECT_TRUE(adapter.IsCaptured());
    adapter.Release();
    adapter.Release();
    EXPECT_FALSE(adapter.IsCaptured());
    EXPECT_EQ(process.calls, (std::vector<SControlCall>{{"touch", 5, 0}, {"release", 5, 0}}));
    EXPECT_EQ(captured.runs, 1);
    EXPECT_EQ(released.runs, 1);
}

// The audio thread reads the value while the main thread takes host changes: both sides are atomic,
// which the thread sanitizer checks.
TEST_F(ParamAdapter, ValuesCrossThreadsWithoutALock)
{
    // Adapter 1 has no listeners, so the host thread below touches no plain counter.
    auto& adapter = adapters.Get(1);
    // Even rounds write the top of the range and odd ones the bottom. The last round, 1999, is
    // odd, which is why the value ends at 0.
    std::thread host([&adapter] {
        for (int i = 0; i < 2000; ++i)
            adapter.OnHostValueChanged(i % 2 == 0 ? INT32_MAX : INT32_MIN);
    });
    // What the reads see depends on timing, so only the sign of their sum can be checked.
    float seen = 0.0f;
    for (int i = 0; i < 2000; ++i)
        seen += adapter.GetValue() + (adapter.IsCaptured() ? 1.0f : 0.0f);
    // Joined before the final read, so that the last host change is in; destroying a thread still
    // joinable would end the program.
    host.join();
    EXPECT_GE(seen, 0.0f);
    EXPECT_EQ(adapter.GetValue(), 0.0f);
}

// A host control over a parameter description of the given type and range.
struct SControlCase
{
    const char* what;
    int type;
    float min;
    float max;
    // The count of distinct values, or -1 where no count is given.
    int32_t steps;
    bool continuous;
};

TEST(RTASPluginControl, StepsAndKindFollowTheParameterType)
{
    // An integer range counts both ends: 12 - (-12) + 1 = 25, the same when reversed. From -3e9 to
    // 3e9 it would take 6000000001 steps, more than an int32_t holds, so the count is -1 although
    // the control is still not continuous.
    const SControlCase cases[] = {
        {"integer -12..12", 1, -12.0f, 12.0f, 25, false},
        {"integer reversed", 1, 12.0f, -12.0f, 25, false},
        {"boolean", 0, 0.0f, 1.0f, 2, false},
        {"trigger", 3, 0.0f, 1.0f, 2, false},
        {"continuous", 2, -1.0f, 1.0f, -1, true},
        {"unknown type", 9, 0.0f, 1.0f, -1, true},
        {"integer too wide for steps", 1, -3e9f, 3e9f, -1, false},
    };
    for (const auto& c : cases)
    {
        const CParamInfo info(c.type, c.min, c.max, c.min, "P", "", "", nullptr, 0);
        const CRTASPluginControl control(&info, 4, false);
        EXPECT_EQ(control.GetNumSteps(), c.steps) << c.what;
        EXPECT_EQ(control.IsContinuous(), c.continuous) << c.what;
        EXPECT_EQ(control.GetID(), 4u) << c.what;
    }
}

TEST(RTASPluginControl, NamesAreCutToTheHostsField)
{
    const CParamInfo info(2, -1.0f, 1.0f, 0.0f, "Correlation", "", "", nullptr, 0);
    // The length includes the terminator: 8 leaves seven characters, "OUT:Cor", and the eleven of
    // "Correlation" need 12. The prefix of an output counts towards the length too.
    const struct
    {
        bool output;
        int32_t length;
        const char* name;
    } cases[] = {
        {true, 8, "OUT:Cor"}, {true, 32, "OUT:Correlation"}, {false, 32, "Correlation"}, {false, 11, "Correlatio"},
        {false, 12, "Correlation"}, {true, 1, ""},
    };
    for (const auto& c : cases)
    {
        const CRTASPluginControl control(&info, 21, c.output);
        char name[40];
        // Filled with 'x' so that a missing terminator shows up as a wrong string.
        std::memset(name, 'x', sizeof name);
        control.GetName(name, c.length, 0);
        EXPECT_STREQ(name, c.name) << c.length;
    }
    char untouched[4] = "abc";
    CRTASPluginControl(&info, 21, false).GetName(untouched, 0, 0);
    EXPECT_STREQ(untouched, "abc") << "a field of no length stays as it was";
}

TEST(RTASPluginControl, TextsAndDefaultsConvertThroughTheRange)
{
    const CParamInfo info(2, 0.0f, 1.0f, 0.5f, "Mix", "", "", nullptr, 0);
    const CRTASPluginControl control(&info, 2, false);
    EXPECT_EQ(control.GetDefaultValue(), 0);
    EXPECT_EQ(control.GetValue(), 0) << "the current value starts at the default";
    EXPECT_EQ(control.GetValueFromString("0.75"), RealToControlValue(0.75, 0.0, 1.0));
    EXPECT_EQ(control.GetValueFromString("loud"), 0) << "not a number: the default";
    EXPECT_EQ(control.GetValueFromString(""), 0);
    EXPECT_EQ(control.GetValueFromString("7"), INT32_MAX) << "clamped into the range";

    char text[16];
    control.GetValueString(text, 16, INT32_MAX);
    EXPECT_STREQ(text, "1.00");
    // Room for three means two characters and the terminator.
    control.GetValueString(text, 3, INT32_MAX);
    EXPECT_STREQ(text, "1.");
    // No check follows: the call only has to return when given no buffer.
    control.GetValueString(nullptr, 16, 0);
}
} // namespace
