/*
 * Checks the wrappers that present fields of a MIDI CC setting as float values. Each wrapper is
 * built from a getter, a setter and the setting's own event, so writes go through to the setting
 * and the counters see what the setting reports. Take returns the count since the last call and
 * resets it, which lets each step be checked alone.
 */
#include "Support/EventCounter.h"

#include "Orvak/Audio/Plugin/CMIDICCSetting.h"
#include "Orvak/Audio/Plugin/PluginValueWrappers.h"

#include <gtest/gtest.h>

using namespace Orvak::Audio::Plugin;
using OrvakTest::CEventCounter;

namespace
{
// The setting's fields through the wrappers that skins see: each change is reported once, by the setting's
// own event, and only a real change is.
TEST(PluginValueWrappersTest, SettingFieldsAreReportedByTheSettingsEvent)
{
    CMIDICCSetting setting;
    CMIDICCSettingIntWrapper channel(&setting, &IMIDICCSetting::GetChannel, &IMIDICCSetting::SetChannel, nullptr,
                                     nullptr, &setting.GetChangedEventProvider(), nullptr, nullptr);
    CMIDICCSettingFloatWrapper maximum(&setting, &IMIDICCSetting::GetMax, &IMIDICCSetting::SetMax, nullptr, nullptr,
                                       &setting.GetChangedEventProvider(), nullptr, nullptr);
    CEnableValueWrapper enabled(&setting, &Orvak::Core::IEnable::IsEnabled, &Orvak::Core::IEnable::SetEnabled, nullptr,
                                nullptr, &setting.GetEnabledChangedEventProvider(), nullptr, nullptr);
    CEventCounter channelChanges(channel.GetValueChangedEventProvider());
    CEventCounter enabledChanges(enabled.GetValueChangedEventProvider());

    // The channel is an integer, so 7.9 is cut to 7 rather than rounded to 8.
    channel.SetValue(7.9f);
    EXPECT_EQ(7, setting.GetChannel());
    EXPECT_EQ(7.0f, channel.GetValue());
    EXPECT_EQ(1, channelChanges.Take());
    // 7.2 becomes 7 as well, which equals the stored channel, so no event is due.
    channel.SetValue(7.2f);
    EXPECT_EQ(0, channelChanges.Take()) << "the setting kept 7 and reported nothing";

    // The counter listens through the channel wrapper, yet a change of the maximum reaches it,
    // because both wrappers were given the same event provider.
    maximum.SetValue(0.5f);
    EXPECT_EQ(0.5f, setting.GetMax());
    EXPECT_EQ(1, channelChanges.Take()) << "every field shares the setting's event";

    const bool wasEnabled = setting.IsEnabled();
    // Writing the opposite of the current state makes this a real change whatever the setting
    // starts with.
    enabled.SetValue(wasEnabled ? 0.0f : 1.0f);
    EXPECT_NE(wasEnabled, setting.IsEnabled());
    EXPECT_EQ(wasEnabled ? 0.0f : 1.0f, enabled.GetValue());
    EXPECT_EQ(1, enabledChanges.Take());
}
} // namespace
