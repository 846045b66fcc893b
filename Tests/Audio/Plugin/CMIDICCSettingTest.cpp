/*
 * Checks how a MIDI CC setting stores, announces, writes, reads and copies its channel, controller
 * number, enabled flag, curve and range. Most checks compare text: Written turns a serialization
 * into one string of items, Values turns the getters into one line, and SWatchedSetting gathers
 * events as letters, so that count and order are compared together. The read tests start from XML
 * records and look at the returned flag, the values and the events separately, because a failed
 * read can still change the setting. The factory test has to start the plugin module's rows before
 * it asks for an object.
 */
#include "Audio/Plugin/PluginTestSupport.h"

#include "Orvak/Audio/Plugin/CMIDICCSetting.h"
#include "Orvak/Audio/Plugin/PluginLoadTimeRows.h"
#include "Orvak/Runtime/CObjectsFactory.h"
#include "Orvak/Runtime/ModuleStartup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

using Orvak::Audio::Plugin::CMIDICCSetting;
using PluginTests::CEventTrace;
using PluginTests::CRecordingWriteStream;
using PluginTests::CXmlRecord;

namespace
{
// Enabled-changed events show as 'e', changed events as 'c'.
struct SWatchedSetting
{
    // Members are built in this order, so the setting and the trace exist before the two listeners
    // that take them, and they are destroyed after those listeners.
    CMIDICCSetting setting;
    std::string trace;
    // Both listeners append to the same string, which makes their relative order visible: "ec"
    // means enabled-changed came before changed.
    CEventTrace enabledChanged{setting.GetEnabledChangedEventProvider(), trace, 'e'};
    CEventTrace changed{setting.GetChangedEventProvider(), trace, 'c'};
};

std::string Written(const CMIDICCSetting& setting, bool* result = nullptr)
{
    // The result is handed back apart from the text, since a write that fails still leaves its
    // other items in the stream.
    CRecordingWriteStream stream;
    const bool written = setting.Serialize(stream);
    if (result != nullptr)
        *result = written;
    return stream.items;
}

std::string Values(const CMIDICCSetting& s)
{
    char text[96];
    // The %g format drops trailing zeros, so 2.0f shows as 2 and -1.0f as -1, the form used by the
    // expected strings.
    std::snprintf(text, sizeof text, "ch%d n%d %s curve%d [%g %g]", s.GetChannel(), s.GetNumber(),
                  s.IsEnabled() ? "on" : "off", static_cast<int>(s.GetCurve()), static_cast<double>(s.GetMin()),
                  static_cast<double>(s.GetMax()));
    return text;
}
} // namespace

TEST(MIDICCSetting, DefaultWritesEveryItemInOrder)
{
    // Starts as the opposite of the expected result, so the check below cannot pass on the initial
    // value.
    bool result = false;
    EXPECT_EQ(Written(CMIDICCSetting(), &result),
              "channel=0 version=1 number=0 enabled=false curve=\"Linear\" min=0 max=0");
    EXPECT_TRUE(result);
}

TEST(MIDICCSetting, EveryCurveWritesItsKeyName)
{
    // The position in this array is the curve code: 0 is Log3, 6 is Linear and 12 is Exp3. Saved
    // records hold the name, so moving a name here without the class would break the pairing.
    const char* const names[] = {"Log3", "Log2", "Log1", "Log0", "Square Root", "Log", "Linear",
                                 "Exp",  "Square", "Exp0", "Exp1", "Exp2", "Exp3"};
    for (int code = 0; code < 13; ++code)
    {
        CMIDICCSetting setting;
        setting.SetCurve(code);
        bool result = false;
        // The closing quote is part of the search, because "Log" is also the start of "Log3" and
        // would otherwise be found in the wrong item.
        EXPECT_NE(Written(setting, &result).find(std::string("curve=\"") + names[code] + "\""), std::string::npos)
            << code;
        EXPECT_TRUE(result);
        EXPECT_EQ(CMIDICCSetting::FindCurve(names[code]), code);
    }
}

TEST(MIDICCSetting, CurveWithoutNameIsLeftOutAndFails)
{
    // One code just past the last name and one just below the first.
    for (const int code : {13, -1})
    {
        CMIDICCSetting setting;
        setting.SetChannel(2);
        setting.SetMin(0.25f);
        setting.SetMax(0.75f);
        // The setter takes a code that has no name; the failure shows up when the setting is
        // written.
        setting.SetCurve(code);
        bool result = true;
        // The curve item is dropped, but min and max after it are still written, so a bad curve
        // does not cut the record short.
        EXPECT_EQ(Written(setting, &result), "channel=2 version=1 number=0 enabled=false min=0.25 max=0.75") << code;
        EXPECT_FALSE(result);
    }
}

// Every record is read into a setting that starts at channel 5, controller 9, enabled, curve 3,
// range [0.5, 2].
TEST(MIDICCSetting, ReadsRecords)
{
    // The starting values all differ from those of a new setting, so a field that was kept can be
    // told from one that was reset.
    struct SCase
    {
        const char* what;
        const char* record;
        const char* values;
        const char* events;
        bool result;
    };
    // The curve is the exception among missing fields: it falls back to code 6, while the others
    // keep their old value. A read raises one changed event however many fields differ: the full
    // record changes five values besides the enabled flag and still gives a single 'c'. The empty
    // record gives a 'c' just because the curve goes from 3 to 6.
    const SCase cases[] = {
        {"a full record", "<channel>2</channel><version>1</version><number>7</number><enabled>0</enabled>"
                          "<curve>Exp2</curve><min>-1</min><max>1</max>",
         "ch2 n7 off curve11 [-1 1]", "ec", true},
        {"a curve name in lower case reads as linear, the rest is taken",
         "<channel>2</channel><version>1</version><number>7</number><enabled>1</enabled>"
         "<curve>linear</curve><min>0</min><max>4</max>",
         "ch2 n7 on curve6 [0 4]", "c", false},
        {"no curve: linear", "<channel>5</channel><version>1</version><number>9</number><enabled>1</enabled>"
                             "<min>0.5</min><max>2</max>",
         "ch5 n9 on curve6 [0.5 2]", "c", false},
        {"no channel: kept", "<version>1</version><number>9</number><enabled>1</enabled>"
                             "<curve>Log0</curve><min>0.5</min><max>2</max>",
         "ch5 n9 on curve3 [0.5 2]", "", false},
        {"no version", "<channel>5</channel><number>9</number><enabled>1</enabled>"
                       "<curve>Log0</curve><min>0.5</min><max>2</max>",
         "ch5 n9 on curve3 [0.5 2]", "", false},
        {"an unreadable number keeps the field", "<channel>5</channel><version>1</version><number>x</number>"
                                                 "<enabled>1</enabled><curve>Log0</curve><min>0.5</min><max>3</max>",
         "ch5 n9 on curve3 [0.5 3]", "c", false},
        {"an empty record", "", "ch5 n9 on curve6 [0.5 2]", "c", false},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        SWatchedSetting watched;
        CMIDICCSetting& setting = watched.setting;
        setting.SetChannel(5);
        setting.SetNumber(9);
        setting.SetEnabled(true);
        setting.SetCurve(3);
        setting.SetMin(0.5f);
        setting.SetMax(2.0f);
        // The setters above have already notified, so the trace is emptied to leave the events of
        // the read alone.
        watched.trace.clear();

        // The root element keeps the text well-formed even for the empty record.
        CXmlRecord record(std::string("<R>") + c.record + "</R>");
        ASSERT_TRUE(record.IsLoaded());
        EXPECT_EQ(setting.DeSerialize(record.Stream()), c.result);
        EXPECT_EQ(Values(setting), c.values);
        EXPECT_EQ(watched.trace, c.events);
    }
}

TEST(MIDICCSetting, EnablingRecordNotifiesEnabledThenChangedAndSecondReadIsSilent)
{
    SWatchedSetting watched;
    // The record equals a new setting except for the enabled flag, so the 'c' in the trace comes
    // from enabling alone.
    CXmlRecord record("<R><channel>0</channel><version>1</version><number>0</number><enabled>1</enabled>"
                      "<curve>Linear</curve><min>0</min><max>0</max></R>");
    ASSERT_TRUE(record.IsLoaded());
    EXPECT_TRUE(watched.setting.DeSerialize(record.Stream()));
    EXPECT_EQ(watched.trace, "ec");
    EXPECT_TRUE(watched.setting.DeSerialize(record.Stream()));
    EXPECT_EQ(watched.trace, "ec") << "the same record again changes nothing";
}

TEST(MIDICCSetting, RoundTripThroughXml)
{
    // The channel and number sit at the top of their MIDI ranges, and min is above max, so a
    // reversed range has to survive too. 1.5 and -0.25 are exact in binary, which rules out
    // rounding differences.
    CMIDICCSetting source;
    source.SetChannel(16);
    source.SetNumber(127);
    source.SetEnabled(true);
    source.SetCurve(0);
    source.SetMin(1.5f);
    source.SetMax(-0.25f);
    Orvak::Serialization::CXmlDataObject xml("R", Orvak::Serialization::CXmlBaseDataObject::kNamedElements);
    ASSERT_TRUE(source.Serialize(xml));

    CMIDICCSetting copy;
    EXPECT_TRUE(copy.DeSerialize(xml));
    EXPECT_EQ(Values(copy), Values(source));
}

TEST(MIDICCSetting, SettersNotifyOnlyRealChanges)
{
    SWatchedSetting watched;
    CMIDICCSetting& setting = watched.setting;
    setting.SetMin(0.0f);
    // A NaN compares unequal to everything, so a plain "is it different" test would store it and
    // notify. Both setters must ignore it instead.
    setting.SetMin(std::nanf(""));
    setting.SetMax(std::nanf(""));
    setting.SetChannel(0);
    setting.SetNumber(0);
    // 6 is the curve of a new setting, so this is no change.
    setting.SetCurve(6);
    setting.SetEnabled(false);
    EXPECT_EQ(watched.trace, "");
    EXPECT_EQ(setting.GetMin(), 0.0f);
    EXPECT_FALSE(std::isnan(setting.GetMax()));

    // Five setters with new values give five changed events, one per call.
    setting.SetMin(2.0f);
    setting.SetMax(1.0f);
    setting.SetChannel(3);
    setting.SetNumber(64);
    setting.SetCurve(99);
    EXPECT_EQ(watched.trace, "ccccc");
    setting.SetEnabled(true);
    // Enabling adds two letters, 'e' and then 'c', as it does when a record is read.
    EXPECT_EQ(watched.trace, "ccccc" "ec");
    EXPECT_EQ(Values(setting), "ch3 n64 on curve99 [2 1]") << "values are stored unchecked";
}

TEST(MIDICCSetting, CopiesTakeValuesButNotListeners)
{
    SWatchedSetting watched;
    watched.setting.SetChannel(4);
    watched.setting.SetEnabled(true);
    watched.setting.SetMax(3.0f);
    watched.trace.clear();

    CMIDICCSetting copy(watched.setting);
    EXPECT_EQ(Values(copy), Values(watched.setting));
    // Had the copy taken the listeners along, this change would add a 'c' to the watched trace.
    copy.SetChannel(8);
    EXPECT_EQ(watched.trace, "");

    CMIDICCSetting other;
    // Channel, enabled flag and max all change here without an event, so code that must follow an
    // assignment cannot rely on the events.
    watched.setting = other;
    EXPECT_EQ(Values(watched.setting), Values(other));
    EXPECT_EQ(watched.trace, "") << "assignment notifies nothing";
}

TEST(MIDICCSetting, FactoryCreatesOnlyUnderTheClassGUID)
{
    using namespace Orvak::Runtime;
    const CModuleStartup startup({Orvak::Audio::Plugin::GetPluginLoadTimeRows()});
    ASSERT_TRUE(startup.IsComplete());

    EXPECT_EQ(CreateObject(CMIDICCSetting::kTypeGUID, "{EC7456EE-AA8C-421c-B49E-3E5CA6519665}"), nullptr);
    // This is the class GUID with its letters in lower case. It finds nothing, so the identifier
    // has to match in case as well.
    EXPECT_EQ(CreateObject(CMIDICCSetting::kTypeGUID, "{f6541269-6409-4db8-b203-22d1ba7ad106}"), nullptr);
    // The caller owns the created object, hence the unique_ptr around the raw pointer.
    std::unique_ptr<CMIDICCSetting> created(
        static_cast<CMIDICCSetting*>(CreateObject(CMIDICCSetting::kTypeGUID, CMIDICCSetting::kTypeGUID)));
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(Values(*created), Values(CMIDICCSetting()));
    EXPECT_STREQ(created->GetTypeName(), "{F6541269-6409-4db8-B203-22D1BA7AD106}");
}
