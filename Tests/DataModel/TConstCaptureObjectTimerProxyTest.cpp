/*
 * Checks a proxy that holds its own copy of a source object and passes changes on when a timer
 * ticks. A fake factory plays the source and a fake timer provider ticks on demand, so a test
 * decides what falls between two ticks. CProxyTrace listens to the proxy and writes its events
 * down as letters, which makes their order and number comparable as one string. The usual course
 * is to build the proxy, attach the trace, change the source, tick, then compare. The closing test
 * turns to TValue's AdoptValue, where a holder takes over a copy instead of cloning it.
 */
#include "DataModel/FakeObjectFactory.h"
#include "Math/MathTestSupport.h"
#include "Support/EventCounter.h"
#include "Support/FakeTimerProvider.h"

#include "Orvak/DataModel/Objects/CCurveInfo.h"
#include "Orvak/DataModel/Objects/CStringInfo.h"
#include "Orvak/DataModel/PausedStateWrappers.h"
#include "Orvak/DataModel/TConstCaptureObjectTimerProxy.h"
#include "Orvak/Math/IFunction.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

using namespace Orvak::DataModel;
using namespace Orvak::DataModel::Objects;
using DataModelTests::TFakeObjectFactory;
using MathTest::CCountedFunction;
using Orvak::Core::TCommand;
using Orvak::Math::IFunction;
using OrvakTest::CEventCounter;
using OrvakTest::CFakeTimerProvider;

namespace
{
using CCurveSource = TFakeObjectFactory<const IFunction&, IConstCurveInfo, CCurveInfo>;
using CStringSource = TFakeObjectFactory<const char*, IConstStringInfo, CStringInfo>;

// The proxy's events in one trace: 'v' value, 'c' capture, 'r' release.
class CProxyTrace
{
public:
    // The proxy has to outlive the trace, because the listeners unregister from its events when
    // the trace is destroyed.
    template <class Proxy>
    explicit CProxyTrace(Proxy& proxy)
        : m_value(proxy.GetValueChangedEventProvider(), this, &CProxyTrace::OnValue),
          m_capture(proxy.GetCaptureEventProvider(), this, &CProxyTrace::OnCapture),
          m_release(proxy.GetReleaseEventProvider(), this, &CProxyTrace::OnRelease)
    {
    }

    // Taking also empties the trace, so an expectation sees just the events since the previous
    // Take.
    std::string Take() { return std::exchange(m_trace, std::string()); }

private:
    // Ties a registration to a lifetime: the same command object is added in the constructor and
    // removed in the destructor.
    struct SListener
    {
        SListener(Orvak::Core::IEventProvider& event, CProxyTrace* trace, void (CProxyTrace::*member)())
            : event(event), command(trace, member)
        {
            event.AddListener(command);
        }
        ~SListener() { event.RemoveListener(command); }
        Orvak::Core::IEventProvider& event;
        TCommand<CProxyTrace> command;
    };

    void OnValue() { m_trace += 'v'; }
    void OnCapture() { m_trace += 'c'; }
    void OnRelease() { m_trace += 'r'; }

    // Declared before the listeners, so the string exists before the first of them is registered
    // and is destroyed after the last is removed.
    std::string m_trace;
    SListener m_value;
    SListener m_capture;
    SListener m_release;
};

struct SCurveFixture : ::testing::Test
{
    // The stored function adds its number to the argument, so with 1 here Evaluate(1) gives 2. It
    // is stored before a test builds its proxy, which copies at construction.
    SCurveFixture() { source.Store(CCountedFunction(1.0f)); }

    // The source is constructed with a reference to info, so info has to be declared first.
    CCurveInfo info{"Instant", ""};
    CCurveSource source{info};
    CFakeTimerProvider timer;
};

using TConstCaptureObjectTimerProxyTest = SCurveFixture;

TEST_F(TConstCaptureObjectTimerProxyTest, ManyChangesBetweenTicksFireOnceWithTheLast)
{
    CCurveTimerProxy proxy(&source, &timer);
    CProxyTrace trace(proxy);
    EXPECT_EQ(1, source.copies) << "the first copy is taken at construction";
    EXPECT_EQ(2.0f, proxy.GetValue().Evaluate(1.0f));

    for (int i = 1; i <= 10; ++i)
        source.Change(CCountedFunction(static_cast<float>(i)));
    EXPECT_EQ("", trace.Take()) << "nothing fires before the tick";
    timer.Tick();
    EXPECT_EQ("v", trace.Take());
    // One copy from construction and one from the tick; the ten changes made none themselves. The
    // value below is the last change's, 10 + 1 = 11.
    EXPECT_EQ(2, source.copies);
    EXPECT_EQ(11.0f, proxy.GetValue().Evaluate(1.0f));
    // Nothing changed since the last tick, so this one has nothing to pass on.
    timer.Tick();
    EXPECT_EQ("", trace.Take());
    EXPECT_EQ(&info, &proxy.GetInfo()) << "the source's own description";
}

TEST_F(TConstCaptureObjectTimerProxyTest, EveryCopyIsDeletedOnce)
{
    // Counts are compared with this baseline, as functions made by the fixture may already be
    // alive.
    const int before = CCountedFunction::Live();
    {
        CCurveTimerProxy proxy(&source, &timer);
        for (int i = 0; i < 3; ++i)
        {
            source.Change(CCountedFunction(static_cast<float>(i)));
            timer.Tick();
        }
        // Construction and three ticks took four copies, so three must have been deleted by now.
        EXPECT_EQ(before + 1, CCountedFunction::Live()) << "only the latest copy is held";
    }
    EXPECT_EQ(before, CCountedFunction::Live());
    // No listener of the proxy is left on the source's events.
    source.Change(CCountedFunction(5.0f));
    source.SetCaptured(true);
}

TEST_F(TConstCaptureObjectTimerProxyTest, CaptureStateIsTakenOverOnTheTick)
{
    CCurveTimerProxy proxy(&source, &timer);
    CProxyTrace trace(proxy);

    // Both events arrive before the tick and cancel out, so neither a capture nor a release is
    // fired.
    source.SetCaptured(true);
    source.SetCaptured(false);
    timer.Tick();
    EXPECT_EQ("", trace.Take()) << "a capture between two ticks is not seen";

    source.SetCaptured(true);
    source.Change(CCountedFunction(2.0f));
    timer.Tick();
    // Within one tick a capture comes before the value, so a listener knows of the capture when
    // the value arrives.
    EXPECT_EQ("cv", trace.Take());
    EXPECT_TRUE(proxy.IsCaptured());

    source.Change(CCountedFunction(3.0f));
    source.SetCaptured(false);
    timer.Tick();
    EXPECT_EQ("vr", trace.Take()) << "the release follows the value of its tick";
    EXPECT_FALSE(proxy.IsCaptured());
}

TEST_F(TConstCaptureObjectTimerProxyTest, PausedTicksForwardNothingUntilResumed)
{
    CCurveTimerProxy proxy(&source, &timer);
    CProxyTrace trace(proxy);
    // The wrapper presents the paused flag as a number: 1 pauses and 0 resumes.
    CCurveTimerProxyPausedWrapper paused(&proxy, &CCurveTimerProxy::IsPaused, &CCurveTimerProxy::SetPaused, nullptr,
                                         nullptr, nullptr, nullptr, nullptr);

    paused.SetValue(1.0f);
    EXPECT_TRUE(proxy.IsPaused());
    source.SetCaptured(true);
    source.Change(CCountedFunction(4.0f));
    timer.Tick();
    EXPECT_EQ("", trace.Take());
    // The proxy's own capture state has to stand still too, not just its events.
    EXPECT_FALSE(proxy.IsCaptured());

    paused.SetValue(0.0f);
    timer.Tick();
    // What happened during the pause is kept, and the first tick after it delivers both events.
    // The value is 4 + 1 = 5.
    EXPECT_EQ("cv", trace.Take());
    EXPECT_EQ(5.0f, proxy.GetValue().Evaluate(1.0f));
}

TEST_F(TConstCaptureObjectTimerProxyTest, RefreshTimeReplacesTheTimer)
{
    CCurveTimerProxy proxy(&source, &timer);
    EXPECT_EQ(50, proxy.GetRefreshTime());
    // The timer's calls are kept as text. The opening bracket and the comma make the match exact:
    // "Add(50," does not contain "Add(0,".
    EXPECT_NE(std::string::npos, timer.calls.find("Add(50,"));

    proxy.SetRefreshTime(20);
    EXPECT_EQ(20, proxy.GetRefreshTime());
    EXPECT_NE(std::string::npos, timer.calls.find("Remove("));
    EXPECT_NE(std::string::npos, timer.calls.find("Add(20,"));

    // Zero and negative times are raised to 1, and the checks after the loop make sure the asked
    // numbers did not reach the timer either.
    for (const int asked : {0, -5})
    {
        proxy.SetRefreshTime(asked);
        EXPECT_EQ(1, proxy.GetRefreshTime()) << asked;
    }
    EXPECT_EQ(std::string::npos, timer.calls.find("Add(0,"));
    EXPECT_EQ(std::string::npos, timer.calls.find("Add(-5,"));
}

TEST_F(TConstCaptureObjectTimerProxyTest, ASourceWithoutAFunctionShowsTheConstantZero)
{
    // Nothing is stored in this source, yet GetValue returns a reference and so needs a function
    // to refer to.
    CCurveInfo emptyInfo{"Empty", ""};
    CCurveSource empty(emptyInfo);
    CCurveTimerProxy proxy(&empty, &timer);
    EXPECT_EQ(0.0f, proxy.GetValue().Evaluate(3.0f));
}

TEST(TConstCaptureObjectTimerProxyStringTest, AnUnchangedTextStillFiresTheProxyWithANewCopy)
{
    CStringInfo info;
    CStringSource source(info);
    source.Store("left");
    CFakeTimerProvider timer;
    CStringTimerProxy proxy(&source, &timer);
    CProxyTrace trace(proxy);
    EXPECT_STREQ("left", proxy.GetValue());

    source.Change("left");
    timer.Tick();
    EXPECT_EQ("v", trace.Take());
    EXPECT_STREQ("left", proxy.GetValue());
    EXPECT_EQ(2, source.copies) << "a new copy was taken";

    // A null text comes through as null and is not turned into an empty string.
    source.Change(nullptr);
    timer.Tick();
    EXPECT_EQ("v", trace.Take());
    EXPECT_EQ(nullptr, proxy.GetValue());
}

// The source's events fire on another thread (the audio thread of an output) while the ticks run:
// the proxy's listeners only set its flags there.
TEST_F(TConstCaptureObjectTimerProxyTest, SourceEventsFromAnotherThreadReachTheTicks)
{
    CCurveTimerProxy proxy(&source, &timer);
    // The trace's string has no lock. That works because the proxy fires its events from Tick,
    // which runs on this thread.
    CProxyTrace trace(proxy);
    std::atomic<bool> finished{false};
    std::thread audio([&] {
        for (int i = 0; i < 2000; ++i)
        {
            source.changed.Notify();
            source.capture.Notify();
            source.release.Notify();
        }
        // Each round ends with a release, so one more capture is needed for the final state to be
        // captured.
        source.capture.Notify();
        finished = true;
    });
    while (!finished)
        timer.Tick();
    audio.join();
    // Events may arrive after the loop's last tick. With the thread joined, this tick picks them
    // up.
    timer.Tick();
    EXPECT_TRUE(proxy.IsCaptured());
    EXPECT_NE(std::string::npos, trace.Take().find('v')) << "every change reaches a tick";
}

// The holder's own event tells a text change from a repeat; a function always counts as changed.
TEST(TValueAdoptTest, TakesOverTheCopyAndNotifiesAsSetValueWould)
{
    Orvak::Core::TValue<const char*, Orvak::Core::CEventProvider> text;
    CEventCounter textChanges(text.GetValueChangedEventProvider());
    // The holder takes over the array, so the test does not delete it. The second array has
    // another address but the same text, hence one change for two calls.
    text.AdoptValue(new char[5]{'l', 'e', 'f', 't', '\0'});
    text.AdoptValue(new char[5]{'l', 'e', 'f', 't', '\0'});
    EXPECT_EQ(1, textChanges.Take());
    text.AdoptValue(static_cast<char*>(nullptr));
    text.AdoptValue(static_cast<char*>(nullptr));
    // Going from "left" to null is a change; null after null is not.
    EXPECT_EQ(1, textChanges.Take());
    EXPECT_EQ(nullptr, text.GetValue());

    const int before = CCountedFunction::Live();
    {
        Orvak::Core::TValue<const IFunction&, Orvak::Core::CEventProvider> curve;
        CEventCounter curveChanges(curve.GetValueChangedEventProvider());
        curve.AdoptValue(new CCountedFunction(1.0f));
        curve.AdoptValue(new CCountedFunction(1.0f));
        EXPECT_EQ(2, curveChanges.Take());
        // Adopting the second function deleted the first, and a clone would have made the count
        // higher.
        EXPECT_EQ(before + 1, CCountedFunction::Live()) << "adopted without another clone";
    }
    EXPECT_EQ(before, CCountedFunction::Live());
}
} // namespace
