#include "Audio/Plugin/PluginTestSupport.h"

#include "Orvak/Audio/Plugin/CConstMIDICCMessageTimerProxy.h"
#include "Orvak/Audio/Plugin/CMIDICCMessage.h"
#include "Support/FakeTimerProvider.h"
#include "Support/Waiting.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

using Orvak::Audio::Plugin::CConstMIDICCMessageTimerProxy;
using Orvak::Audio::Plugin::CMIDICCMessage;
using PluginTests::CEventTrace;

namespace
{
std::string Fields(const Orvak::Audio::Plugin::IConstMIDICCMessage& message)
{
    return std::to_string(message.GetChannel()) + "/" + std::to_string(message.GetController()) + "/" +
           std::to_string(message.GetValue());
}

void Fill(CMIDICCMessage& message, int channel, int controller, int value)
{
    message.SetChannel(channel);
    message.SetController(controller);
    message.SetValue(value);
}

// One raw MIDI event of a block.
struct SMidiEvent
{
    uint8_t status;
    uint8_t data1;
    uint8_t data2;
};

// The audio processing's rule for the last message, per block: every control change of the block is
// written into a block-local message without notification; after the block, when one was seen, the
// plug-in's message takes the last of them with force.
void PlayBlock(const std::vector<SMidiEvent>& events, CMIDICCMessage& blockMessage, CMIDICCMessage& last)
{
    bool seen = false;
    for (const SMidiEvent& event : events)
    {
        if ((event.status & 0xF0) != 0xB0)
            continue;
        Fill(blockMessage, (event.status & 0x0F) + 1, event.data1 & 0x7F, event.data2 & 0x7F);
        seen = true;
    }
    if (seen)
        last.Set(blockMessage, true);
}
} // namespace

TEST(MIDICCMessage, SetNotifiesOnceOrNotAtAll)
{
    struct SCase
    {
        const char* what;
        int channel, controller, value;
        bool force;
        const char* events;
    };
    // Each case starts from 3/7/100.
    const SCase cases[] = {
        {"an equal message with force", 3, 7, 100, true, "c"},
        {"an equal message without force", 3, 7, 100, false, ""},
        {"only the value changes", 3, 7, 101, false, "c"},
        {"every field changes", 4, 8, 0, false, "c"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        CMIDICCMessage message;
        Fill(message, 3, 7, 100);
        std::string trace;
        CEventTrace watch(message.GetChangedEventProvider(), trace, 'c');
        CMIDICCMessage other;
        Fill(other, c.channel, c.controller, c.value);
        message.Set(other, c.force);
        EXPECT_EQ(trace, c.events);
        EXPECT_EQ(Fields(message), Fields(other));
    }
}

TEST(MIDICCMessage, SingleSettersNotifyOnlyOnChange)
{
    CMIDICCMessage message;
    EXPECT_EQ(Fields(message), "0/0/0");
    std::string trace;
    CEventTrace watch(message.GetChangedEventProvider(), trace, 'c');
    Fill(message, 0, 0, 0);
    EXPECT_EQ(trace, "");
    Fill(message, 1, 2, 3);
    EXPECT_EQ(trace, "ccc");
}

TEST(MIDICCMessage, BlockKeepsItsLastControlChangeAndNotifiesOnce)
{
    CMIDICCMessage blockMessage;
    CMIDICCMessage last;
    std::string trace;
    CEventTrace watch(last.GetChangedEventProvider(), trace, 'c');

    PlayBlock({{0xB0, 7, 10}, {0x90, 60, 100}, {0xB1, 8, 20}}, blockMessage, last);
    EXPECT_EQ(Fields(last), "2/8/20");
    EXPECT_EQ(trace, "c");

    PlayBlock({{0x90, 61, 90}, {0x80, 61, 0}}, blockMessage, last);
    EXPECT_EQ(Fields(last), "2/8/20") << "a block without a control change leaves the message alone";
    EXPECT_EQ(trace, "c");

    PlayBlock({{0xB1, 8, 20}}, blockMessage, last);
    EXPECT_EQ(trace, "cc") << "the same control change again is still news";
}

TEST(MIDICCMessageTimerProxy, CollapsesSourceChangesIntoOneTickNotification)
{
    CMIDICCMessage source;
    OrvakTest::CFakeTimerProvider timer;
    CConstMIDICCMessageTimerProxy proxy(&source, &timer);
    std::string trace;
    CEventTrace watch(proxy.GetChangedEventProvider(), trace, 'p');

    source.SetChannel(1);
    source.SetController(2);
    source.SetValue(3);
    EXPECT_EQ(trace, "") << "nothing before the tick";
    timer.Tick();
    EXPECT_EQ(trace, "p");
    timer.Tick();
    EXPECT_EQ(trace, "p") << "a tick without a change";

    source.SetValue(4);
    EXPECT_EQ(Fields(proxy), "1/2/4") << "the getters read the source live";
    timer.Tick();
    EXPECT_EQ(trace, "pp");
}

TEST(MIDICCMessageTimerProxy, RegistersAndReplacesItsTimer)
{
    CMIDICCMessage source;
    OrvakTest::CFakeTimerProvider timer;
    {
        CConstMIDICCMessageTimerProxy proxy(&source, &timer);
        EXPECT_EQ(proxy.GetRefreshTime(), 50);
        EXPECT_EQ(timer.calls, "Add(50,?)");

        proxy.SetRefreshTime(200);
        EXPECT_EQ(proxy.GetRefreshTime(), 200);
        EXPECT_EQ(timer.calls, "Add(50,?) Remove(?) Add(200,?)");

        std::string trace;
        CEventTrace watch(proxy.GetChangedEventProvider(), trace, 'p');
        source.SetValue(9);
        timer.Tick();
        EXPECT_EQ(trace, "p") << "only the new timer command runs";

        proxy.SetRefreshTime(0);
        EXPECT_EQ(proxy.GetRefreshTime(), 1);
        proxy.SetRefreshTime(-5);
        EXPECT_EQ(proxy.GetRefreshTime(), 1);
        EXPECT_EQ(timer.calls, "Add(50,?) Remove(?) Add(200,?) Remove(?) Add(1,?) Remove(?) Add(1,?)");
    }
    EXPECT_EQ(timer.calls, "Add(50,?) Remove(?) Add(200,?) Remove(?) Add(1,?) Remove(?) Add(1,?) Remove(?)");
    source.SetValue(10); // the destroyed proxy no longer listens
}

// The audio thread sets the message without pause while another thread creates and destroys
// proxies on it; every proxy that lived through changes reports them, and nothing is torn.
TEST(MIDICCMessageTimerProxy, SurvivesProxiesComingAndGoingWhileTheAudioThreadSets)
{
    CMIDICCMessage last;
    std::atomic<bool> stop{false};
    std::atomic<long> sets{0};
    std::thread audio([&] {
        CMIDICCMessage block;
        for (int round = 0; !stop.load(); ++round)
        {
            Fill(block, round % 16 + 1, round % 128, (round / 128) % 128);
            last.Set(block, true);
            sets.fetch_add(1);
        }
    });

    OrvakTest::CFakeTimerProvider timer;
    int notified = 0;
    for (int round = 0; round < 2000; ++round)
    {
        CConstMIDICCMessageTimerProxy proxy(&last, &timer);
        std::string trace;
        CEventTrace watch(proxy.GetChangedEventProvider(), trace, 'p');
        // Every sixteenth proxy waits for a change after it was made, however the threads are scheduled;
        // the others come and go at once. (Each wait is a turn of the audio thread, which a busy machine
        // gives only every few milliseconds.)
        const bool waited = round % 16 == 0;
        if (waited)
        {
            // Two counts on: the set counted first may have begun before the proxy was made, the
            // second began after the count was read.
            const long before = sets.load();
            ASSERT_TRUE(OrvakTest::PollUntil([&] { return sets.load() > before + 1; }));
        }
        timer.Tick();
        EXPECT_TRUE(!waited || !trace.empty()) << "a proxy that lived through a change reports it, round " << round;
        notified += trace.empty() ? 0 : 1;
    }
    stop.store(true);
    audio.join();
    EXPECT_GT(notified, 0);
}
