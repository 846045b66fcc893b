/*
 * Checks proxies that stand between a parameter and its listeners and announce the parameter's
 * changes from a timer tick. Between ticks the source may change often; a tick compares its state
 * with what was last announced and sends at most one capture, one value change and one release.
 * The writable proxy also passes writes and captures on to the source and announces those at once,
 * so the next tick must not repeat them. The tests play short scripts on the source, tick by hand
 * and compare the letters that a log has collected. The last test changes the source in a second
 * thread while the main thread ticks.
 */
#include "Support/CountingCommand.h"
#include "Support/FakeTimerProvider.h"

#include "Orvak/Core/TCommand.h"
#include "Orvak/DataModel/Objects/CCaptureParam.h"
#include "Orvak/DataModel/Objects/CCaptureParamTimerProxy.h"
#include "Orvak/System/CMTEventProvider.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace Orvak::DataModel;
using namespace Orvak::DataModel::Objects;
using OrvakTest::CFakeTimerProvider;

namespace
{
using IParamObject = TIConstCaptureObject<float, IConstParamInfo>;

std::string FormatValue(float value)
{
    std::string text = std::to_string(value);
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    return text;
}

// Writes a proxy's notifications in order: "c" capture started, "r" released, "v<value>" value
// changed with the value read in the listener. An optional action runs after each letter.
class CProxyLog
{
public:
    // The proxy must outlive the log, which keeps a reference to it and takes its listeners out
    // again on destruction. The tests ensure this by declaring the log after the proxy.
    explicit CProxyLog(IParamObject& proxy) : m_proxy(proxy)
    {
        m_proxy.GetCaptureEventProvider().AddListener(m_capture);
        m_proxy.GetReleaseEventProvider().AddListener(m_release);
        m_proxy.GetValueChangedEventProvider().AddListener(m_value);
    }
    ~CProxyLog()
    {
        m_proxy.GetCaptureEventProvider().RemoveListener(m_capture);
        m_proxy.GetReleaseEventProvider().RemoveListener(m_release);
        m_proxy.GetValueChangedEventProvider().RemoveListener(m_value);
    }
    // The commands hold a pointer to the log they were made in, so a copy would have commands that
    // write to the original.
    CProxyLog(const CProxyLog&) = delete;
    CProxyLog& operator=(const CProxyLog&) = delete;

    // Empties the log as it returns it, so each check sees only what was notified since the
    // previous one.
    std::string Take() { return std::exchange(m_log, std::string()); }
    std::function<void(char)> onEvent;

private:
    void Add(char kind, const std::string& text)
    {
        // The text goes in before the action runs. An action that triggers further notifications
        // calls Add again from within, and their letters then follow the one that caused them.
        m_log += text;
        if (onEvent)
            onEvent(kind);
    }
    void OnCapture() { Add('c', "c"); }
    void OnRelease() { Add('r', "r"); }
    // Reads the value through the proxy at the moment of the notification, which shows that a
    // listener already sees the new value.
    void OnValue() { Add('v', "v" + FormatValue(m_proxy.GetValue())); }

    IParamObject& m_proxy;
    std::string m_log;
    Orvak::Core::TCommand<CProxyLog> m_capture{this, &CProxyLog::OnCapture};
    Orvak::Core::TCommand<CProxyLog> m_release{this, &CProxyLog::OnRelease};
    Orvak::Core::TCommand<CProxyLog> m_value{this, &CProxyLog::OnValue};
};

// Runs a script on a parameter: 'c' captures, 'r' releases, a digit sets that value.
void Play(CCaptureParam& param, const std::string& script)
{
    // Each character is one step, so a script can set only the whole numbers 0 to 9.
    for (const char step : script)
    {
        if (step == 'c')
            param.Capture();
        else if (step == 'r')
            param.Release();
        else
            param.SetValue(static_cast<float>(step - '0'));
    }
}

class TimerProxyTest : public ::testing::Test
{
protected:
    TimerProxyTest()
    {
        source.GetInfo().SetMax(10.0f);
        source.GetInfo().SetName("Gain");
    }

    CFakeTimerProvider timer;
    CCaptureParam source;
};
} // namespace

// The rows fix the order within a tick, which is capture, value, release, so that a listener sees
// a change inside the hold it was made under. They also fix that only the net result counts: after
// "c6r" the source is as free as it was before, so just the value is told.
TEST_F(TimerProxyTest, TickAnnouncesWhatHappenedSinceThePreviousTick)
{
    struct Case
    {
        const char* before; // played and ticked before the log starts
        const char* between;
        const char* tick;
    };
    const Case cases[] = {
        {"", "12345", "v5"},  // several changes: one event, with the latest value
        {"", "c3", "cv3"},    // capture announced before the change made under it
        {"c", "4r", "v4r"},   // release announced after the last change
        {"", "c6r", "v6"},    // captured and released between ticks: no capture event
        {"", "cr", ""},
        {"c", "rc", ""},      // released and captured again: still captured, nothing to say
        {"c", "r", "r"},
        {"", "", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.before) + "|" + c.between);
        CCaptureParam param;
        param.GetInfo().SetMax(10.0f);
        // Made before the first script is played, so the proxy starts from a free source holding 0
        // and everything in the script is news to it.
        CConstCaptureParamTimerProxy proxy(&param, &timer);
        CProxyLog log(proxy);
        Play(param, c.before);
        timer.Tick();
        // Drops what the preparation announced, leaving the proxy up to date with the source.
        log.Take();

        Play(param, c.between);
        EXPECT_EQ(log.Take(), "") << "nothing is announced between ticks";
        timer.Tick();
        EXPECT_EQ(log.Take(), c.tick);
        EXPECT_EQ(proxy.IsCaptured(), param.IsCaptured());
        timer.Tick();
        EXPECT_EQ(log.Take(), "") << "each change is announced once";
    }
}

TEST_F(TimerProxyTest, ReadsTheSourceAtTheCallAndAnnouncesOnlyItsOwnEvents)
{
    CConstCaptureParamTimerProxy proxy(&source, &timer);
    // No tick follows, so the new value can only come from reading the source directly. Values are
    // immediate and only the events are delayed.
    source.SetValue(7.0f);
    EXPECT_EQ(proxy.GetValue(), 7.0f);
    EXPECT_STREQ(proxy.GetInfo().GetName(), "Gain");
    // Compares addresses: the proxy hands out the source's own description and not a copy.
    EXPECT_EQ(&static_cast<const IParamObject&>(proxy).GetInfo(), &source.GetInfo());
    // The providers must differ, because a listener added to the source's provider would be called
    // at each change instead of at the tick.
    EXPECT_NE(&proxy.GetValueChangedEventProvider(), &source.GetValueChangedEventProvider());
    EXPECT_NE(&proxy.GetCaptureEventProvider(), &source.GetCaptureEventProvider());
    EXPECT_NE(&proxy.GetReleaseEventProvider(), &source.GetReleaseEventProvider());
}

TEST_F(TimerProxyTest, ProxyOfACapturedSourceStartsCapturedWithoutAnEvent)
{
    source.Capture();
    // The proxy takes over the source's capture state when it is made. It would otherwise see a
    // difference at the first tick and announce a capture that began before it existed.
    CConstCaptureParamTimerProxy proxy(&source, &timer);
    CProxyLog log(proxy);
    EXPECT_TRUE(proxy.IsCaptured());
    timer.Tick();
    EXPECT_EQ(log.Take(), "");
    source.Release();
    timer.Tick();
    EXPECT_EQ(log.Take(), "r");
}

TEST_F(TimerProxyTest, PausedProxyFiresNothingAndDeliversTheLatestStateOnResuming)
{
    CConstCaptureParamTimerProxy proxy(&source, &timer);
    CProxyLog log(proxy);
    proxy.SetPaused(true);
    EXPECT_TRUE(proxy.IsPaused());
    Play(source, "c12");
    timer.Tick();
    Play(source, "9");
    timer.Tick();
    EXPECT_EQ(log.Take(), "");
    // The source is captured at this point. The proxy reports the state it has announced, and
    // while paused it has announced nothing.
    EXPECT_FALSE(proxy.IsCaptured());

    proxy.SetPaused(false);
    EXPECT_FALSE(proxy.IsPaused());
    timer.Tick();
    // The values 1 and 2 set during the pause are gone; one capture and the latest value stand for
    // everything that happened.
    EXPECT_EQ(log.Take(), "cv9");
}

TEST_F(TimerProxyTest, RefreshTimeMovesTheTick)
{
    std::string trace;
    CFakeTimerProvider tracedTimer(&trace);
    CConstCaptureParamTimerProxy proxy(&source, &tracedTimer);
    // The proxy registers itself in its constructor, with a period of 50 unless told otherwise.
    EXPECT_EQ(trace, "Add(50,?)");
    EXPECT_EQ(proxy.GetRefreshTime(), 50);

    trace.clear();
    proxy.SetRefreshTime(20);
    EXPECT_EQ(trace, "Remove(?) Add(20,?)");
    EXPECT_EQ(proxy.GetRefreshTime(), 20);

    // Changing the period from inside a tick leaves the running tick intact and one timer behind.
    CProxyLog log(proxy);
    // The listener runs inside the tick, so the proxy removes and adds its own timer entry while
    // the timer is calling it.
    log.onEvent = [&](char) { proxy.SetRefreshTime(30); };
    source.SetValue(3.0f);
    tracedTimer.Tick();
    EXPECT_EQ(log.Take(), "v3");
    EXPECT_EQ(proxy.GetRefreshTime(), 30);
    trace.clear();
    log.onEvent = nullptr;
    source.SetValue(4.0f);
    tracedTimer.Tick();
    EXPECT_EQ(log.Take(), "v4") << "exactly one tick is registered";
}

TEST_F(TimerProxyTest, DestroyedProxyLeavesTheTimerAndTheSource)
{
    std::string trace;
    CFakeTimerProvider tracedTimer(&trace);
    {
        CConstCaptureParamTimerProxy proxy(&source, &tracedTimer);
        trace.clear();
    }
    EXPECT_EQ(trace, "Remove(?)");
    // Neither the source's events nor the timer reach the destroyed proxy (AddressSanitizer watches).
    Play(source, "c5r");
    tracedTimer.Tick();
}

// A write through the proxy is announced before SetValue returns, and that announcement also
// covers a source change still waiting for the tick. In the last row the waiting 9 and the clamped
// write of 42 give the single event "v10".
TEST_F(TimerProxyTest, WritableProxyAnnouncesItsOwnWritesAtOnceAndNotAgain)
{
    struct Case
    {
        const char* before;  // played on the source, not yet announced
        float write;
        const char* atOnce;
        float stored;
    };
    const Case cases[] = {
        {"", 3.0f, "v3", 3.0f},
        {"", 0.0f, "", 0.0f},      // the current value: nothing to say
        {"9", 9.0f, "v9", 9.0f},   // the same value, but a change was waiting: announced now
        {"9", 42.0f, "v10", 10.0f},  // clamped by the source
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.write);
        CCaptureParam param;
        param.GetInfo().SetMax(10.0f);
        CCaptureParamTimerProxy proxy(&param, &timer);
        CProxyLog log(proxy);
        Play(param, c.before);
        proxy.SetValue(c.write);
        EXPECT_EQ(log.Take(), c.atOnce);
        EXPECT_EQ(param.GetValue(), c.stored);
        // Must stay silent: the write has already delivered the change, including one that was
        // waiting, so nothing is left for the tick.
        timer.Tick();
        EXPECT_EQ(log.Take(), "");
    }

    // A source already at its limit: the value asked for is compared, so this is announced.
    CCaptureParam param;
    param.GetInfo().SetMax(10.0f);
    param.SetValue(10.0f);
    // Made after the source has reached 10, so no change is waiting and the event below comes from
    // the write alone.
    CCaptureParamTimerProxy proxy(&param, &timer);
    CProxyLog log(proxy);
    proxy.SetValue(11.0f);
    EXPECT_EQ(log.Take(), "v10");
}

TEST_F(TimerProxyTest, WritableProxyCapturesAtOnceAndOnlyOnItsOwnChange)
{
    CCaptureParamTimerProxy proxy(&source, &timer);
    CProxyLog log(proxy);
    proxy.Capture();
    // The second call finds the source captured already and adds no event, as the single "c"
    // shows.
    proxy.Capture();
    EXPECT_TRUE(source.IsCaptured());
    EXPECT_TRUE(proxy.IsCaptured());
    EXPECT_EQ(log.Take(), "c");
    timer.Tick();
    EXPECT_EQ(log.Take(), "");

    proxy.SetValue(2.0f);
    proxy.Release();
    proxy.Release();
    EXPECT_FALSE(source.IsCaptured());
    // Both events come without a tick, in the order of the calls, and the second release adds
    // nothing.
    EXPECT_EQ(log.Take(), "v2r");
    timer.Tick();
    EXPECT_EQ(log.Take(), "");
}

TEST_F(TimerProxyTest, ListenersThatCaptureOrReleaseDuringATickAreAnnouncedOnce)
{
    CCaptureParamTimerProxy proxy(&source, &timer);
    CProxyLog log(proxy);

    // Released by a listener of the capture it was told about: one release, in order.
    log.onEvent = [&](char kind) {
        // The release is announced from inside the capture's notification, so "r" comes before the
        // value change that the same tick still has to send. The tick must then not announce that
        // release again at its end.
        if (kind == 'c')
            proxy.Release();
    };
    Play(source, "c3");
    timer.Tick();
    EXPECT_EQ(log.Take(), "crv3");
    EXPECT_FALSE(proxy.IsCaptured());
    timer.Tick();
    EXPECT_EQ(log.Take(), "");

    // Captured again by a listener of the last change before a release: its capture is announced,
    // and no stale release follows it.
    log.onEvent = nullptr;
    Play(source, "c");
    timer.Tick();
    log.Take();
    log.onEvent = [&](char kind) {
        if (kind == 'v')
        {
            log.onEvent = nullptr;
            proxy.Capture();
        }
    };
    Play(source, "5r");
    timer.Tick();
    // The earlier Take removed the first "c", so this one belongs to the new capture. The source's
    // release was overtaken before the tick reached it, and no "r" may follow.
    EXPECT_EQ(log.Take(), "v5c");
    EXPECT_TRUE(proxy.IsCaptured());
    EXPECT_TRUE(source.IsCaptured());
}

namespace
{
// A parameter whose value and capture state may change in one thread while others read them, as
// the host's parameter objects do: its events fire in the changing thread.
class CSharedParam : public virtual TICaptureObject<float, IConstParamInfo>
{
public:
    Orvak::Core::IEventProvider& GetValueChangedEventProvider() override { return m_valueChanged; }
    [[nodiscard]] float GetValue() const override { return m_value; }
    [[nodiscard]] const IConstParamInfo& GetInfo() const override { return m_info; }
    IConstParamInfo& GetInfo() override { return m_info; }
    // Stores the value as given, without clamping it to the range. The exchange stores the new
    // value and fetches the old one in a single step, and listeners are told only afterwards, so
    // they can read the new value.
    void SetValue(float value) override
    {
        if (m_value.exchange(value) != value)
            m_valueChanged.Notify();
    }
    void Capture() override
    {
        // The exchange returns the previous state, so only the call that really changes it
        // notifies, even if two threads capture at once.
        if (!m_captured.exchange(true))
            m_captureStarted.Notify();
    }
    void Release() override
    {
        if (m_captured.exchange(false))
            m_captureReleased.Notify();
    }
    Orvak::Core::IEventProvider& GetCaptureEventProvider() override { return m_captureStarted; }
    Orvak::Core::IEventProvider& GetReleaseEventProvider() override { return m_captureReleased; }
    [[nodiscard]] bool IsCaptured() const override { return m_captured; }

private:
    CParamInfo m_info;
    std::atomic<float> m_value{0.0f};
    std::atomic<bool> m_captured{false};
    Orvak::System::CMTEventProvider m_valueChanged;
    Orvak::System::CMTEventProvider m_captureStarted;
    Orvak::System::CMTEventProvider m_captureReleased;
};
} // namespace

TEST(TimerProxyThreads, ChangesMadeInAnotherThreadReachTheTimersThread)
{
    constexpr int kChanges = 20000;
    CFakeTimerProvider timer;
    CSharedParam source;
    CConstCaptureParamTimerProxy proxy(&source, &timer);

    // Needs no lock, because the proxy calls its listeners in the thread that ticks, which is this
    // one. The other thread touches only the source and the flag.
    std::vector<float> delivered;
    OrvakTest::CCountingCommand onValue([&] { delivered.push_back(proxy.GetValue()); });
    OrvakTest::CCountingCommand onStart;
    OrvakTest::CCountingCommand onRelease;
    proxy.GetValueChangedEventProvider().AddListener(onValue);
    proxy.GetCaptureEventProvider().AddListener(onStart);
    proxy.GetReleaseEventProvider().AddListener(onRelease);

    std::atomic<bool> done{false};
    std::thread audio([&] {
        for (int i = 1; i <= kChanges; ++i)
        {
            // Captures at 1, 101, 201 and so on, and releases at 100, 200, 300. As 20000 is a
            // multiple of 100, the last step is a release and the source ends free.
            if (i % 100 == 1)
                source.Capture();
            source.SetValue(static_cast<float>(i));
            if (i % 100 == 0)
                source.Release();
        }
        done = true;
    });
    while (!done)
        timer.Tick();
    audio.join();
    // The thread may make its last changes after the loop's last tick and before the loop sees the
    // flag. This tick, after the join, picks them up.
    timer.Tick();

    ASSERT_FALSE(delivered.empty());
    EXPECT_EQ(delivered.back(), static_cast<float>(kChanges)) << "the last change is delivered";
    // Several changes between two ticks merge into one event, so there may be far fewer events
    // than changes but not more.
    EXPECT_LE(delivered.size(), static_cast<size_t>(kChanges));
    // Equal neighbours are allowed, because a listener reads the source directly: it may already
    // see a newer value, whose own event then delivers the same number again.
    for (size_t i = 1; i < delivered.size(); ++i)
        ASSERT_LE(delivered[i - 1], delivered[i]) << "values arrive in the order they were made";
    // A tick can miss a short hold altogether, but a capture that was announced must be matched by
    // a release, so the counts agree however the threads interleave.
    EXPECT_EQ(onStart.runs, onRelease.runs);
    EXPECT_FALSE(proxy.IsCaptured());

    // The commands are declared after the proxy and so are destroyed before it; without this the
    // proxy would be left with listeners that no longer exist.
    proxy.GetValueChangedEventProvider().RemoveListener(onValue);
    proxy.GetCaptureEventProvider().RemoveListener(onStart);
    proxy.GetReleaseEventProvider().RemoveListener(onRelease);
}
