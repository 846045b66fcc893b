/*
 * Checks the enabled flag of an automation setting: its default, its written form, how it is read
 * back, and which events a change raises. The watched fixture sends two events of one setting into
 * a single string, so a test sees both whether they fired and in which order.
 */
#include "Audio/Plugin/PluginTestSupport.h"

#include "Orvak/Audio/Plugin/CAutomationSetting.h"

#include <gtest/gtest.h>

#include <string>

using Orvak::Audio::Plugin::CAutomationSetting;
using PluginTests::CEventTrace;
using PluginTests::CRecordingWriteStream;
using PluginTests::CXmlRecord;

namespace
{
// Member order matters: the two watchers are initialised from the setting and the string, so those
// come first, and the watchers are destroyed before what they refer to.
struct SWatchedAutomation
{
    CAutomationSetting setting;
    std::string trace;
    CEventTrace enabledChanged{setting.GetEnabledChangedEventProvider(), trace, 'e'};
    CEventTrace changed{setting.GetChangedEventProvider(), trace, 'c'};
};
} // namespace

TEST(AutomationSetting, NewSettingIsEnabledAndWritesVersionThenFlag)
{
    CAutomationSetting setting;
    EXPECT_TRUE(setting.IsEnabled());
    CRecordingWriteStream stream;
    EXPECT_TRUE(setting.Serialize(stream));
    EXPECT_EQ(stream.items, "version=1 enabled=true");
}

// Each record is read twice into a new, enabled setting.
TEST(AutomationSetting, ReadsRecords)
{
    struct SCase
    {
        const char* what;
        const char* record;
        bool enabled;
        bool result;
        const char* firstEvents;
    };
    // The result tells whether the record was complete, not whether the setting changed: without a
    // version the flag is still applied and "ec" is raised, yet the read returns false.
    const SCase cases[] = {
        {"turned off", "<version>1</version><enabled>0</enabled>", false, true, "ec"},
        {"kept on", "<version>1</version><enabled>1</enabled>", true, true, ""},
        {"no version: the flag is taken", "<enabled>0</enabled>", false, false, "ec"},
        {"no flag: kept", "<version>1</version>", true, false, ""},
        {"an unreadable flag: kept", "<version>1</version><enabled>maybe</enabled>", true, false, ""},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        SWatchedAutomation watched;
        CXmlRecord record(std::string("<R>") + c.record + "</R>");
        ASSERT_TRUE(record.IsLoaded());
        EXPECT_EQ(watched.setting.DeSerialize(record.Stream()), c.result);
        EXPECT_EQ(watched.setting.IsEnabled(), c.enabled);
        EXPECT_EQ(watched.trace, c.firstEvents);
        EXPECT_EQ(watched.setting.DeSerialize(record.Stream()), c.result);
        EXPECT_EQ(watched.trace, c.firstEvents) << "a second read changes nothing";
    }
}

TEST(AutomationSetting, SetEnabledNotifiesEnabledThenChangedOnlyOnChange)
{
    SWatchedAutomation watched;
    // A new setting is already enabled, so this call changes nothing and must stay silent.
    watched.setting.SetEnabled(true);
    EXPECT_EQ(watched.trace, "");
    watched.setting.SetEnabled(false);
    EXPECT_EQ(watched.trace, "ec");
}

TEST(AutomationSetting, AssignmentAndCopiesAreSilent)
{
    SWatchedAutomation watched;
    CAutomationSetting disabled;
    disabled.SetEnabled(false);
    // The flag really goes from true to false here, so the empty trace shows that assignment
    // bypasses the notification SetEnabled would give.
    watched.setting = disabled;
    EXPECT_FALSE(watched.setting.IsEnabled());
    EXPECT_EQ(watched.trace, "");

    CAutomationSetting copy(watched.setting);
    EXPECT_FALSE(copy.IsEnabled());
    // This is a real change on the copy; if the copy shared its source's events, the watched trace
    // would gain "ec".
    copy.SetEnabled(true);
    EXPECT_EQ(watched.trace, "") << "a copy has its own events";
}
