/*
 * Checks the bindings through which widgets read and write plugin settings as float parameters.
 * Most tests create a setting, wrap it with a Bind function, write through the binding and read
 * the setting back, so conversion is seen in both directions. The others look at the descriptions
 * that give widgets their type, range and default, at the change events, and at the display names
 * of the response curves. A binding refers to the setting it was made from, so the setting is
 * declared first and outlives it.
 */
#include "Support/EventCounter.h"

#include "Orvak/Audio/Plugin/CMIDICCSetting.h"
#include "Orvak/Audio/Plugin/GUI/SettingsBindings.h"
#include "Orvak/DataModel/Objects/IParamInfo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace Orvak::Audio::Plugin;
using Orvak::Audio::Plugin::CMIDICCSetting;
using Orvak::DataModel::Objects::CCaptureParam;
using Orvak::DataModel::Objects::kParamTypeBoolean;
using Orvak::DataModel::Objects::kParamTypeContinuous;
using Orvak::DataModel::Objects::kParamTypeInteger;

using OrvakTest::CEventCounter;

TEST(SettingsBindingsTest, AFlagIsSetForAnythingButZeroAndNaN)
{
    struct SCase
    {
        float written;
        bool stored;
    };
    // The two zeros compare equal, so -0.0f clears the flag as 0.0f does. NaN compares unequal to
    // zero and would set the flag under a plain "!= 0" test, so it needs handling of its own.
    const SCase cases[] = {{0.4f, true}, {0.0f, false}, {-0.0f, false}, {-2.0f, true}, {NAN, false}, {1.0f, true}};
    CSettingFlag flag(false);
    auto binding = BindFlag(flag);
    EXPECT_EQ(binding->GetInfo().GetType(), kParamTypeBoolean);
    EXPECT_EQ(binding->GetInfo().GetMax(), 1.0f);
    for (const SCase& c : cases)
    {
        binding->SetValue(c.written);
        EXPECT_EQ(flag.GetValue(), c.stored) << c.written;
        // The read gives the stored state and not the number written: after 0.4f or -2.0f the
        // binding returns 1.0f.
        EXPECT_EQ(binding->GetValue(), c.stored ? 1.0f : 0.0f);
    }
}

TEST(SettingsBindingsTest, IntegersAreTruncatedAndNumbersPassNarrowed)
{
    CMIDICCSetting setting;
    auto channel = BindChannel(setting, true);
    channel->SetValue(3.7f);
    EXPECT_EQ(setting.GetChannel(), 3);
    EXPECT_EQ(channel->GetValue(), 3.0f) << "read back as stored";
    // A negative fraction tells truncation from rounding down: -2.9f gives -2, where floor would
    // give -3.
    channel->SetValue(-2.9f);
    EXPECT_EQ(setting.GetChannel(), -2) << "toward zero, and never range-checked";

    auto curve = BindCurve(setting);
    curve->SetValue(12.9f);
    EXPECT_EQ(setting.GetCurve(), 12);
    EXPECT_EQ(curve->GetValue(), 12.0f);

    CSettingNumber rate(33.4);
    auto rateBinding = BindRefreshRate(rate);
    // The setting holds a double, and 33.4 has no exact float form, so this read is compared with
    // a tolerance. 1000 below is exact in both types and can be compared directly.
    EXPECT_FLOAT_EQ(rateBinding->GetValue(), 33.4f);
    rateBinding->SetValue(1000.0f);
    EXPECT_EQ(rate.GetValue(), 1000.0) << "the box clamps, not the binding";
}

TEST(SettingsBindingsTest, TheDescriptionsKeepTheWidgetsInRange)
{
    struct SCase
    {
        const char* what;
        // A reference into the binding, so the bindings are kept in named variables that live
        // longer than the case table.
        const Orvak::DataModel::Objects::IConstParamInfo& info;
        int type;
        float min;
        float max;
        float defaultValue;
    };
    CMIDICCSetting setting;
    CSettingNumber rate(20.0);
    auto rateBinding = BindRefreshRate(rate);
    auto output = BindChannel(setting, true);
    auto input = BindChannel(setting, false);
    auto number = BindControllerNumber(setting);
    auto curve = BindCurve(setting);
    auto enabled = BindEnabled(setting);
    // Only the channel's lower end depends on the direction: an input accepts 0, while an output
    // starts at 1, and the default follows that lower end.
    const SCase cases[] = {
        {"rate", rateBinding->GetInfo(), kParamTypeContinuous, 1.0f, 500.0f, 20.0f},
        {"output channel", output->GetInfo(), kParamTypeInteger, 1.0f, 16.0f, 1.0f},
        {"input channel", input->GetInfo(), kParamTypeInteger, 0.0f, 16.0f, 0.0f},
        {"controller", number->GetInfo(), kParamTypeInteger, 0.0f, 127.0f, 65.0f},
        {"curve", curve->GetInfo(), kParamTypeInteger, 0.0f, 12.0f, 6.0f},
        {"enabled", enabled->GetInfo(), kParamTypeBoolean, 0.0f, 1.0f, 0.0f},
    };
    for (const SCase& c : cases)
    {
        EXPECT_EQ(c.info.GetType(), c.type) << c.what;
        EXPECT_EQ(c.info.GetMin(), c.min) << c.what;
        EXPECT_EQ(c.info.GetMax(), c.max) << c.what;
        EXPECT_EQ(c.info.GetDefault(), c.defaultValue) << c.what;
    }
}

TEST(SettingsBindingsTest, EveryWriteNotifiesAlsoWithAnUnchangedValue)
{
    CMIDICCSetting setting;
    setting.SetChannel(5);
    auto channel = BindChannel(setting, false);
    // Counting starts here, after the direct SetChannel(5), so both events come from writes that
    // leave the value at 5.
    CEventCounter counter(channel->GetValueChangedEventProvider());
    channel->SetValue(5.0f);
    channel->SetValue(5.0f);
    EXPECT_EQ(counter.GetCount(), 2);

    CSettingFlag flag(true);
    auto flagBinding = BindFlag(flag);
    CEventCounter flagCounter(flagBinding->GetValueChangedEventProvider());
    flagBinding->SetValue(1.0f);
    EXPECT_EQ(flagCounter.GetCount(), 1);

    CCaptureParam param;
    param.GetInfo().SetMax(12.0f);
    auto paramBinding = BindParam(param);
    EXPECT_EQ(paramBinding->GetInfo().GetMax(), 12.0f) << "the parameter's own description";
    // The counter hangs on the binding's provider but also sees the write made directly on the
    // parameter: one direct write and one through the binding make two.
    CEventCounter paramCounter(paramBinding->GetValueChangedEventProvider());
    param.SetValue(0.0f);
    paramBinding->SetValue(0.0f);
    EXPECT_EQ(paramCounter.GetCount(), 2) << "the parameter's value-set event, once per write";
    paramBinding->Capture();
    EXPECT_TRUE(param.IsCaptured());
    EXPECT_TRUE(paramBinding->IsCaptured());
    paramBinding->Release();
    EXPECT_FALSE(param.IsCaptured());
    EXPECT_FALSE(paramBinding->IsCaptured());
}

TEST(SettingsBindingsTest, TheCurveNamesRunFromFastThroughLinearToSlow)
{
    // The index is the stored curve code. Code 6, in the middle, is "Linear", which is also the
    // default in the curve's description.
    const char* expected[] = {"Fast 5", "Fast 4", "Fast 3", "Fast 2", "Fast 1", "Fast",  "Linear",
                              "Slow",   "Slow 1", "Slow 2", "Slow 3", "Slow 4", "Slow 5"};
    for (int code = 0; code < 13; ++code)
        EXPECT_STREQ(GetResponseCurveDisplayName(code), expected[code]) << code;
    EXPECT_EQ(GetResponseCurveDisplayName(-1), nullptr);
    EXPECT_EQ(GetResponseCurveDisplayName(13), nullptr);
    CMIDICCSetting setting;
    setting.SetCurve(-1);
    EXPECT_GT(BindCurve(setting)->GetValue(), 12.0f) << "a stray code reads as an unsigned number";
}
