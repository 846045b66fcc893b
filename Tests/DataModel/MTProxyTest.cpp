/*
 * Exercises the proxies that mirror a capture parameter, string or curve of one thread on another.
 * With the fixture of fake invokers, calls to the source run at once and updates to the proxy wait
 * for RunQueued, so a test can look at both sides in between. The fixture with two message loops
 * repeats the idea on real threads, with an event that holds the proxy's loop while the source
 * changes. There, each proxy is created, checked and destroyed on its own loop through RunOn.
 */
#include "Math/MathTestSupport.h"
#include "Support/EventCounter.h"
#include "Support/FakeThreadInvoker.h"
#include "Support/Waiting.h"

#include "Orvak/DataModel/Objects/CCaptureCurve.h"
#include "Orvak/DataModel/Objects/CCaptureParam.h"
#include "Orvak/DataModel/Objects/CCaptureString.h"
#include "Orvak/DataModel/TCaptureValueMTProxy.h"
#include "Orvak/DataModel/TObjectMTProxy.h"
#include "Orvak/System/CEvent.h"
#include "Orvak/System/CMessageLoop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

using namespace Orvak::DataModel;
using namespace Orvak::DataModel::Objects;
using MathTest::CCountedFunction;
using Orvak::Core::ICommand;
using Orvak::Core::TCommand;
using Orvak::System::CMessageLoopThread;
using Orvak::System::IThreadInvoker;
using OrvakTest::CEventCounter;
using OrvakTest::CFakeThreadInvoker;

namespace
{
// Lets a lambda be handed to an invoker or an event provider. Posted with true, the invoker
// deletes it; as a listener it stays the property of the test, which must remove it before it
// goes.
class CCallCommand : public ICommand
{
public:
    explicit CCallCommand(std::function<void()> call) : m_call(std::move(call)) {}
    void Execute() override { m_call(); }

private:
    std::function<void()> m_call;
};

// Blocks until the call has run, which is why callers may capture their locals by reference. The
// assertion leaves only this helper: after a failure the test itself carries on.
void RunOn(IThreadInvoker& thread, std::function<void()> call)
{
    ASSERT_TRUE(thread.InvokeAndWait(new CCallCommand(std::move(call)), true));
}

// The proxy's values as its value-changed event saw them.
class CValueLog
{
public:
    // The destructor goes back to the proxy's event provider, so a log must be declared after its
    // proxy.
    explicit CValueLog(CWritableParamMTProxy& proxy) : m_proxy(proxy)
    {
        proxy.GetValueChangedEventProvider().AddListener(m_command);
    }
    ~CValueLog() { m_proxy.GetValueChangedEventProvider().RemoveListener(m_command); }

    std::vector<float> values;

private:
    // Reads the value inside the event, which shows that the proxy stores a value before it
    // announces it.
    void OnChange() { values.push_back(m_proxy.GetValue()); }

    CWritableParamMTProxy& m_proxy;
    TCommand<CValueLog> m_command{this, &CValueLog::OnChange};
};

// Both threads are the test's: the source's calls run at once, the proxy's posts wait in a queue
// until the test runs them.
struct SFakeThreads : ::testing::Test
{
    // With a maximum of 1.0 the values 0.25 and 0.5 pass unchanged, while 2.0 is clamped.
    SFakeThreads() { param.GetInfo().SetMax(1.0f); }

    // As fixture members, the invokers and the parameter outlive the proxies that a test body
    // declares.
    CFakeThreadInvoker proxyThread;
    CFakeThreadInvoker sourceThread;
    CCaptureParam param;
};

using MTProxyTest = SFakeThreads;

TEST_F(MTProxyTest, FloatChangesThatCancelOutFireNothing)
{
    CWritableParamMTProxy proxy(&param, &proxyThread, &sourceThread);
    CEventCounter changes(proxy.GetValueChangedEventProvider());
    CEventCounter captures(proxy.GetCaptureEventProvider());
    CEventCounter releases(proxy.GetReleaseEventProvider());

    param.SetValue(0.5f);
    param.SetValue(0.0f);
    param.Capture();
    param.Release();
    proxyThread.RunQueued();
    EXPECT_EQ(0, changes.Take());
    EXPECT_EQ(0, captures.Take());
    EXPECT_EQ(0, releases.Take());

    // Called by hand after the queue has run, so no update is left to take in.
    proxy.UpdateValue();
    EXPECT_EQ(0, changes.Take()) << "nothing pending";
}

// The source invoker runs at once, so the constructor has already read the capture mark when it
// returns. The counter is attached later and could only see a second announcement from the queue.
TEST_F(MTProxyTest, ASourceCapturedAlreadyMakesACapturedProxy)
{
    param.Capture();
    CParamMTProxy proxy(&param, &proxyThread, &sourceThread);
    EXPECT_TRUE(proxy.IsCaptured());
    CEventCounter captures(proxy.GetCaptureEventProvider());
    proxyThread.RunQueued();
    EXPECT_EQ(0, captures.Take()) << "announced once, by the constructor";
    // Comparing addresses shows that the proxy hands out the source's own description and not a
    // copy.
    EXPECT_EQ(&param.GetInfo(), &proxy.GetInfo());
}

TEST_F(MTProxyTest, WritableFloatTakesBackWhatTheSourceKept)
{
    CWritableParamMTProxy proxy(&param, &proxyThread, &sourceThread);
    CValueLog log(proxy);
    CEventCounter sets(param.GetValueSetEventProvider());

    proxy.SetValue(2.0f);
    EXPECT_EQ(1.0f, param.GetValue()) << "the source clamps";
    EXPECT_EQ(std::vector<float>{2.0f}, log.values);
    proxyThread.RunQueued();
    EXPECT_EQ((std::vector<float>{2.0f, 1.0f}), log.values);

    log.values.clear();
    proxy.SetValue(1.0f);
    EXPECT_TRUE(log.values.empty()) << "the proxy's own value";
    // One call was made with 2.0 and one with 1.0. The second changed neither side, yet the source
    // still raised its value-set event.
    EXPECT_EQ(2, sets.Take()) << "the source is called every time";

    // The source holds 1.0 already and reports nothing: the proxy keeps what it was given.
    proxy.SetValue(2.0f);
    proxyThread.RunQueued();
    EXPECT_EQ(std::vector<float>{2.0f}, log.values);
    // The two sides now differ: 2.0 here against 1.0 in the source. With no change event from the
    // source, no update comes to correct the proxy.
    EXPECT_EQ(2.0f, proxy.GetValue());
}

TEST_F(MTProxyTest, CaptureAndReleaseAlwaysReachTheSource)
{
    CWritableParamMTProxy proxy(&param, &proxyThread, &sourceThread);
    CEventCounter captures(proxy.GetCaptureEventProvider());
    CEventCounter releases(proxy.GetReleaseEventProvider());

    // The proxy raises its own event during the call, and the source's report of the same capture
    // waits in the queue.
    proxy.Capture();
    EXPECT_TRUE(param.IsCaptured());
    EXPECT_EQ(1, captures.Take());
    proxyThread.RunQueued();
    EXPECT_EQ(0, captures.Take()) << "the source's echo posts nothing new";

    param.Release(); // someone else lets go; the proxy has not seen it yet
    // The proxy still counts as captured, so it fires nothing, but it must pass the call on or the
    // source would stay released.
    proxy.Capture();
    EXPECT_TRUE(param.IsCaptured()) << "called although the proxy was captured";
    EXPECT_EQ(0, captures.Take());

    proxy.Release();
    proxy.Release();
    EXPECT_FALSE(param.IsCaptured());
    EXPECT_EQ(1, releases.Take());
    // The queued reports end in the released state, which the proxy has already reached and
    // announced by itself.
    proxyThread.RunQueued();
    EXPECT_EQ(0, captures.Take() + releases.Take());
}

// Null counts as the empty string, so setting it over the initial empty text is no change.
TEST_F(MTProxyTest, StringSetToNullOverEmptyFiresNothing)
{
    CCaptureString text;
    CWritableStringMTProxy proxy(&text, &proxyThread, &sourceThread);
    CEventCounter changes(proxy.GetValueChangedEventProvider());
    EXPECT_STREQ("", proxy.GetValue());

    proxy.SetValue(nullptr);
    EXPECT_EQ(0, changes.Take());
    proxy.SetValue("left");
    EXPECT_EQ(1, changes.Take());
    EXPECT_STREQ("left", text.GetValue());

    // The text goes to "right" and back to "left" before the queue runs. Strings are compared by
    // content at the update, so the detour stays unseen.
    text.SetValue("right");
    text.SetValue("left");
    proxyThread.RunQueued();
    EXPECT_EQ(0, changes.Take()) << "back where the proxy is";
    text.SetValue("centre");
    proxyThread.RunQueued();
    EXPECT_EQ(1, changes.Take());
    EXPECT_STREQ("centre", proxy.GetValue());
}

// Each further change replaces the pending clone and reuses the update already queued, so a fast
// source cannot fill the proxy's queue.
TEST_F(MTProxyTest, CurveChangesQueueOneUpdateAndKeepOnlyTheLast)
{
    // The live count is static and shared, so the checks are made relative to this starting point.
    const int before = CCountedFunction::Live();
    CCaptureCurve curve;
    {
        CCurveMTProxy proxy(&curve, &proxyThread, &sourceThread);
        CEventCounter changes(proxy.GetValueChangedEventProvider());
        for (int i = 1; i <= 5; ++i)
            curve.SetValue(CCountedFunction(static_cast<float>(i)));
        EXPECT_EQ(1, proxyThread.Queued());
        EXPECT_EQ(before + 2, CCountedFunction::Live()) << "the source's function and one pending clone";
        proxyThread.RunQueued();
        EXPECT_EQ(1, changes.Take());
        // The counted function adds its offset to x: the last one, with offset 5, gives 6 at 1.
        EXPECT_EQ(6.0f, proxy.GetValue().Evaluate(1.0f));
    }
    EXPECT_EQ(before + 1, CCountedFunction::Live()) << "only the source's own function is left";
}

// A curve proxy shows the written function at once, 3 + 1 = 4, but unlike the float proxy it holds
// its event back until the source's report has come through the queue.
TEST_F(MTProxyTest, WritableCurveFiresWhenTheSourceReports)
{
    CCaptureCurve curve;
    CWritableCurveMTProxy proxy(&curve, &proxyThread, &sourceThread);
    CEventCounter changes(proxy.GetValueChangedEventProvider());

    proxy.SetValue(CCountedFunction(3.0f));
    EXPECT_EQ(0, changes.Take());
    EXPECT_EQ(4.0f, proxy.GetValue().Evaluate(1.0f));
    proxyThread.RunQueued();
    EXPECT_EQ(1, changes.Take());
    EXPECT_EQ(4.0f, proxy.GetValue().Evaluate(1.0f));
}

TEST_F(MTProxyTest, AProxyThatNeverConnectedHoldsTheConstantZero)
{
    // A source thread that is gone: its invoker drops every call.
    class CDroppingInvoker : public IThreadInvoker
    {
    public:
        bool InvokeAndWait(ICommand* command, bool deleteAfterRun) override { return Drop(command, deleteAfterRun); }
        bool Post(ICommand* command, bool deleteAfterRun) override { return Drop(command, deleteAfterRun); }

    private:
        // An invoker that takes an owned command must delete it even when it does not run it;
        // false tells the caller that nothing ran.
        static bool Drop(ICommand* command, bool owned)
        {
            if (owned)
                delete command;
            return false;
        }
    } dropping;
    CCaptureCurve curve;
    CCurveMTProxy proxy(&curve, &proxyThread, &dropping);
    // A new curve is the identity and would give 2 here, so 0 shows that the source's function was
    // never fetched.
    EXPECT_EQ(0.0f, proxy.GetValue().Evaluate(2.0f));
    EXPECT_FALSE(proxy.IsCaptured());
}

TEST_F(MTProxyTest, AnUpdateQueuedForADestroyedProxyDoesNothing)
{
    CCaptureCurve curve;
    auto proxy = std::make_unique<CCurveMTProxy>(&curve, &proxyThread, &sourceThread);
    auto value = std::make_unique<CWritableParamMTProxy>(&param, &proxyThread, &sourceThread);
    curve.SetValue(CCountedFunction(1.0f));
    param.SetValue(0.5f);
    param.Capture();
    // The curve, the float value and the float's capture mark each post an update of their own.
    EXPECT_EQ(3, proxyThread.Queued());
    proxy.reset();
    value.reset();
    // All three commands still run, but each finds its proxy gone and must not touch it.
    EXPECT_EQ(3, proxyThread.RunQueued());

    // No listener of the proxies is left on the sources.
    curve.SetValue(CCountedFunction(2.0f));
    param.SetValue(0.25f);
    EXPECT_EQ(0, proxyThread.Queued());
}

// A skin that unloads empties its thread's queue: updates dropped unrun with their proxy gone free
// everything they held (the leak checker sees the rest).
TEST_F(MTProxyTest, UpdatesDroppedUnrunFreeWhatTheyHeld)
{
    CCaptureCurve curve;
    auto dropping = std::make_unique<CFakeThreadInvoker>();
    auto proxy = std::make_unique<CCurveMTProxy>(&curve, dropping.get(), &sourceThread);
    curve.SetValue(CCountedFunction(1.0f));
    curve.Capture();
    EXPECT_EQ(2, dropping->Queued());
    // The proxy goes first, so that the two updates outlive it in the queue and are then destroyed
    // with the invoker without having run.
    proxy.reset();
    dropping.reset();
    // Would reach the destroyed proxy if its capture listener were still on the curve.
    curve.Release();
}

// Two message loops: the source's changes arrive while the proxy's thread is held up.
struct SRealThreads : ::testing::Test
{
    // The proxy must go on its own thread while both loops still run, and this body runs before
    // the members are destroyed. A test that has reset the proxy or never made one leaves a null
    // pointer, for which the reset does nothing.
    ~SRealThreads() override
    {
        RunOn(proxyLoop, [this] { proxy.reset(); });
    }

    // Updates posted after this wait behind the blocked call. Each test that holds the thread must
    // set the gate, or the destructor's RunOn would never return.
    void HoldProxyThread()
    {
        proxyLoop.Post(new CCallCommand([this] { gate.Wait(-1); }), true);
    }

    CMessageLoopThread proxyLoop;
    CMessageLoopThread sourceLoop;
    Orvak::System::CEvent gate{false};
    CCaptureParam param;
    std::unique_ptr<CWritableParamMTProxy> proxy;
};

using MTProxyThreadsTest = SRealThreads;

TEST_F(MTProxyThreadsTest, ManyChangesBeforeTheProxyRunsFireOnceWithTheLast)
{
    param.GetInfo().SetMax(1000.0f);
    std::atomic<int> changes{0};
    // Needs no atomic: it is written and read on the proxy's loop, and RunOn returns before the
    // test ends.
    float seen = 0.0f;
    std::unique_ptr<ICommand> counter(new CCallCommand(
        [&]
        {
            ++changes;
            seen = proxy->GetValue();
        }));
    RunOn(proxyLoop,
          [&]
          {
              proxy = std::make_unique<CWritableParamMTProxy>(&param, &proxyLoop, &sourceLoop);
              proxy->GetValueChangedEventProvider().AddListener(*counter);
          });

    HoldProxyThread();
    // RunOn returns when all hundred values are set, so the gate opens only after the last one,
    // 100, is pending.
    RunOn(sourceLoop,
          [&]
          {
              for (int i = 1; i <= 100; ++i)
                  param.SetValue(static_cast<float>(i));
          });
    gate.Set();
    // Queues behind the held update, so its return means that the loop has worked through it.
    RunOn(proxyLoop, [] {});
    RunOn(proxyLoop,
          [&]
          {
              EXPECT_EQ(1, changes.load());
              EXPECT_EQ(100.0f, seen);
              // The counter is a local of the test, but the proxy lives on in the fixture, so the
              // listener must leave here.
              proxy->GetValueChangedEventProvider().RemoveListener(*counter);
          });
}

// A counted curve that notes the thread of each deletion.
class CThreadNotingFunction : public CCountedFunction
{
public:
    explicit CThreadNotingFunction(float offset) : CCountedFunction(offset) {}
    CThreadNotingFunction(const CThreadNotingFunction&) = default;
    ~CThreadNotingFunction() override
    {
        // Functions are deleted on both loops and on the test's thread, so the shared list needs
        // the lock.
        const std::lock_guard<std::mutex> guard(s_lock);
        s_deletedOn.push_back(std::this_thread::get_id());
    }
    // Without this override the clones would be plain counted functions, and their deletion would
    // go unnoted.
    IFunction* Clone() const override { return new CThreadNotingFunction(*this); }

    static int DeletionsOn(std::thread::id thread)
    {
        const std::lock_guard<std::mutex> guard(s_lock);
        return static_cast<int>(std::count(s_deletedOn.begin(), s_deletedOn.end(), thread));
    }

private:
    static inline std::mutex s_lock;
    static inline std::vector<std::thread::id> s_deletedOn;
};

// While the proxy's loop is held, each new value makes the source thread replace both the source's
// function and the pending clone. The proxy's thread must receive only the last clone and delete
// none of the earlier ones.
TEST_F(MTProxyThreadsTest, SupersededCurveClonesAreDeletedOnTheSourceThread)
{
    CCaptureCurve curve;
    std::unique_ptr<CCurveMTProxy> curveProxy;
    std::thread::id proxyThreadId;
    std::atomic<int> changes{0};
    CCallCommand counter([&] { ++changes; });
    RunOn(proxyLoop, [&] {
        proxyThreadId = std::this_thread::get_id();
        curveProxy = std::make_unique<CCurveMTProxy>(&curve, &proxyLoop, &sourceLoop);
        curveProxy->GetValueChangedEventProvider().AddListener(counter);
    });

    HoldProxyThread();
    RunOn(sourceLoop, [&] {
        for (int i = 1; i <= 5; ++i)
            curve.SetValue(CThreadNotingFunction(static_cast<float>(i)));
    });
    // Taken while the proxy's loop is still held, hence before the update can run there.
    const int onProxyThreadBefore = CThreadNotingFunction::DeletionsOn(proxyThreadId);
    gate.Set();
    RunOn(proxyLoop, [&] {
        EXPECT_EQ(1, changes.load());
        EXPECT_EQ(6.0f, curveProxy->GetValue().Evaluate(1.0f));
        // Only the proxy's previous function (the source's first, not a noting one) went here.
        EXPECT_EQ(onProxyThreadBefore, CThreadNotingFunction::DeletionsOn(proxyThreadId));
        curveProxy->GetValueChangedEventProvider().RemoveListener(counter);
        // Done after the comparison, because this deletes the proxy's noting clone on this thread.
        // It also takes the proxy off the curve before that local goes.
        curveProxy.reset();
    });
}

// Each loop writes to a proxy of the other's parameter at the same moment; each waits for the
// other, and each keeps serving the other's write meanwhile.
TEST_F(MTProxyThreadsTest, LoopsWritingToEachOthersProxiesDoNotDeadlock)
{
    CCaptureParam otherParam;
    otherParam.GetInfo().SetMax(1.0f);
    param.GetInfo().SetMax(1.0f);
    std::unique_ptr<CWritableParamMTProxy> reverse;
    // This proxy lives on the proxy's loop and writes to a parameter served by the source's loop;
    // the next one goes the opposite way.
    RunOn(proxyLoop, [&] { proxy = std::make_unique<CWritableParamMTProxy>(&otherParam, &proxyLoop, &sourceLoop); });
    RunOn(sourceLoop, [&] { reverse = std::make_unique<CWritableParamMTProxy>(&param, &sourceLoop, &proxyLoop); });

    std::atomic<int> arrived{0};
    std::atomic<int> done{0};
    auto write = [&](CWritableParamMTProxy& target, float value)
    {
        // Neither loop starts to write until both are inside this function, so that their blocking
        // calls overlap.
        ++arrived;
        while (arrived.load() < 2)
        {
        }
        // Alternates between 0 and the value, as 0, 0.25, 0, 0.25, so that successive writes
        // differ.
        for (int i = 0; i < 50; ++i)
            target.SetValue(value * static_cast<float>(i % 2));
        ++done;
    };
    proxyLoop.Post(new CCallCommand([&] { write(*proxy, 0.25f); }), true);
    sourceLoop.Post(new CCallCommand([&] { write(*reverse, 0.75f); }), true);
    ASSERT_TRUE(OrvakTest::PollUntil([&] { return done.load() == 2; }));

    RunOn(sourceLoop, [&] { reverse.reset(); });
    // The fixture's destructor would be too late here: this proxy refers to otherParam, which ends
    // with the test body.
    RunOn(proxyLoop, [&] { proxy.reset(); });
}
} // namespace
