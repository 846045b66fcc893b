/*
 * Exercises modal sessions: a dialog window is run through the application object, and scripted
 * steps act on the session while it blocks. The fixture supplies a manual clock, the dialog and a
 * helper object that observes the dialog's closing. A test queues its steps with
 * Driver::OnNextModal before it calls Run, since nothing after Run executes until the session has
 * ended. Results are read from the response code and from the shared Log, whose order shows what
 * happened inside the session.
 */
#include "AppKitTestSupport.h"

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/ConstantStrings.h"
#include "Platform/AppKit/Constants.h"
#include "Platform/AppKit/Driver.h"
#include "Platform/Foundation/MonotonicClock.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Thread.h"
#include "Platform/Runtime/MessageSend.h"
#include "Support/RuntimeClasses.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace AppKitTest;
using namespace Platform::AppKit;
using namespace Platform::Runtime;
namespace Foundation = Platform::Foundation;

namespace
{
Selector M(const char* name)
{
    return Selector::Register(name);
}

// Scales milliseconds to the unit the clock and AddTimer take: 40 * kModalMs is 40000000.
constexpr uint64_t kModalMs = 1000000;

// Stops the session when the window it watches is about to close, as a dialog's owner does.
void StopOnClose(Object*, Selector, Object*)
{
    Log().push_back("will close");
    Send<void>(SharedApplication(), M("stopModal"));
}

// An action target logging what it is sent.
void Act(Object* self, Selector cmd, Object* sender)
{
    // The suffix tells whether the sender argument arrived: doIt: sent to the helper from the
    // helper logs "doIt: from itself".
    Log().push_back(std::string(cmd.Name()) + (sender == self ? " from itself" : ""));
}

Class* HelperClass()
{
    // The static local registers the class on first use, so later tests reuse it instead of
    // registering the name again.
    static Class* const cls = [] {
        Class* c = AllocateClass("ModalTest_Helper", RootClass());
        AddMethod(c, M("windowWillClose:"), &StopOnClose, "v@:@");
        AddMethod(c, M("doIt:"), &Act, "v@:@");
        RegisterClass(c);
        return c;
    }();
    return cls;
}

class Modal : public CAppKitTest
{
protected:
    Modal() : m_clock(1000 * kModalMs), m_scope(m_clock) {}

    void SetUp() override
    {
        CAppKitTest::SetUp();
        m_helper = CreateInstance(HelperClass());
        m_dialog = MakeWindow("dialog", NSMakeRect(0, 0, 100, 100), NSTitledWindowMask);
        // Passing m_dialog ties the observer to this window, so that closing another one does not
        // stop the session.
        Foundation::AddObserver(m_helper, M("windowWillClose:"), NSWindowWillCloseNotification(), m_dialog);
    }

    void TearDown() override
    {
        // The observer is removed before the helper is released, so no notification can go to a
        // freed object. The dialog is not closed here because each test closes it itself.
        Foundation::RemoveObserver(m_helper);
        Release(m_helper);
        CAppKitTest::TearDown();
    }

    int Run() { return Send<int>(SharedApplication(), M("runModalForWindow:"), m_dialog); }

    // m_scope is built from m_clock, so the clock must stay declared first: members are
    // constructed in this order and destroyed in reverse.
    Foundation::CManualClock m_clock;
    Foundation::CScopedClockSource m_scope;
    Object* m_helper = nullptr;
    Object* m_dialog = nullptr;
};
} // namespace

TEST_F(Modal, ASessionKeepsTimersAndPostsGoingUntilACloseStopsIt)
{
    Foundation::IRunLoop& loop = Foundation::CThread::Main()->RunLoop();
    int ticks = 0;
    // The interval equals one clock advance in the steps below, so two advances make ticks 2.
    const Foundation::TimerId timer = loop.AddTimer(40 * kModalMs, [&] { ++ticks; });
    Driver::OnNextModal([&] { m_clock.Advance(40 * kModalMs); });
    Driver::OnNextModal([&] { m_clock.Advance(40 * kModalMs); });
    // Posting from inside the session shows that it drains the run loop: "posted" has to be logged
    // before the next step closes the dialog.
    Driver::OnNextModal([&] { loop.Post([] { Log().push_back("posted"); }); });
    Driver::OnNextModal([&] {
        EXPECT_EQ(Driver::KeyWindow(), m_dialog) << "the dialog runs key and in front";
        Send<void>(m_dialog, M("close"));
    });
    EXPECT_EQ(Run(), NSRunStoppedResponse);
    EXPECT_EQ(ticks, 2);
    std::vector<std::string> events;
    // Key window changes are logged too; they are dropped so that the comparison covers just the
    // order of post, close and deallocation.
    for (const std::string& line : Log())
    {
        if (line.find("KeyWindow") == std::string::npos)
            events.push_back(line);
    }
    EXPECT_EQ(events, (std::vector<std::string>{"posted", "will close", "dealloc dialog"}));
    // The callback holds a reference to the local ticks, so the timer must go before the test
    // returns.
    loop.RemoveTimer(timer);
}

TEST_F(Modal, OtherWindowsGetNoInputWhileTheSessionRuns)
{
    Object* other = MakeWindow("other", NSMakeRect(200, 0, 100, 100), NSTitledWindowMask);
    Object* view = MakeView("behind", NSMakeRect(0, 0, 100, 100));
    Send<void>(Send<Object*>(other, M("contentView")), M("addSubview:"), view);
    Release(view);
    Send<void>(other, M("orderFront:"), static_cast<Object*>(nullptr));
    // This click falls inside the session and must leave no mouseDown: line, even though the view
    // lies under it.
    Driver::OnNextModal([&] { Driver::Click(other, 10, 10); });
    Driver::OnNextModal([&] { Send<void>(SharedApplication(), M("abortModal")); });
    EXPECT_EQ(Run(), NSRunAbortedResponse);
    EXPECT_TRUE(LogOf("mouseDown:").empty());
    // The window is not key yet, so this click makes it key and the next one reaches the view,
    // giving a count of 1.
    Driver::Click(other, 10, 10);
    Driver::Click(other, 10, 10);
    EXPECT_EQ(LogOf("mouseDown:").size(), 1u) << "after the session, input flows again (the first click activates)";
    Send<void>(other, M("close"));
    Send<void>(m_dialog, M("close"));
}

TEST_F(Modal, AnIdleSessionEndsAsMisuseInsteadOfHanging)
{
    const OrvakTest::CMisuseRecorder misuse;
    // No step is queued, so nothing could ever end this session; it returns the aborted response
    // and records one misuse.
    EXPECT_EQ(Run(), NSRunAbortedResponse);
    EXPECT_EQ(misuse.Messages().size(), 1u);
    // Nested sessions unwind innermost first.
    Object* inner = MakeWindow("inner", NSMakeRect(0, 0, 50, 50), NSTitledWindowMask);
    Driver::OnNextModal([&] {
        // Queued before the inner session starts, so the inner one takes it and returns -1000. The
        // abort is queued after that return and therefore falls to the outer session.
        Driver::OnNextModal([&] { Send<void>(SharedApplication(), M("stopModal")); });
        Log().push_back("inner " + std::to_string(Send<int>(SharedApplication(), M("runModalForWindow:"), inner)));
        Driver::OnNextModal([&] { Send<void>(SharedApplication(), M("abortModal")); });
    });
    EXPECT_EQ(Run(), NSRunAbortedResponse);
    EXPECT_EQ(LogOf("inner"), std::vector<std::string>{"inner -1000"});
    Send<void>(inner, M("close"));
    Send<void>(m_dialog, M("close"));
}

TEST_F(Modal, APanelOpenedInsideADialogAnswersBeforeTheDialogEnds)
{
    Driver::SetPanelResponder([](const SPanelRequest&) -> std::optional<std::string> {
        Log().push_back("panel asked");
        return std::string("/tmp/a.preset");
    });
    Driver::OnNextModal([&] {
        Object* panel = Send<Object*>(CreateInstance(LookupClass("NSSavePanel")), M("init"));
        const int answer = Send<int>(panel, M("runModalForDirectory:file:"), static_cast<Object*>(nullptr),
                                     static_cast<Object*>(nullptr));
        Log().push_back("panel answered " + std::to_string(answer));
        Release(panel);
        // Sent once the panel has returned, so it stops the dialog's session and not the panel's.
        Send<void>(SharedApplication(), M("stopModal"));
    });
    // Run is evaluated before push_back is called, so this line lands behind those logged by the
    // panel.
    Log().push_back("dialog " + std::to_string(Run()));
    EXPECT_EQ(LogOf("panel"), (std::vector<std::string>{"panel asked", "panel answered 1"}));
    EXPECT_EQ(Log().back(), "dialog -1000");
    Send<void>(m_dialog, M("close"));
}

TEST_F(Modal, ActionsFindTheirTargetOrClimbTheResponderChain)
{
    const Selector send = M("sendAction:to:from:");
    EXPECT_EQ(Send<signed char>(SharedApplication(), send, M("doIt:"), m_helper, m_helper), 1);
    EXPECT_EQ(Log(), std::vector<std::string>{"doIt: from itself"});
    // The helper has no such method; the send reports 0 instead of failing.
    EXPECT_EQ(Send<signed char>(SharedApplication(), send, M("cannotDoIt:"), m_helper, m_helper), 0);
    // Nobody in the chain takes it.
    Send<void>(m_dialog, M("makeKeyAndOrderFront:"), static_cast<Object*>(nullptr));
    // With a null target the responder chain is searched. The sender does implement doIt:, but it
    // is not in the chain, so the answer is 0.
    EXPECT_EQ(Send<signed char>(SharedApplication(), send, M("doIt:"), static_cast<Object*>(nullptr), m_helper), 0);
    Send<void>(m_dialog, M("close"));
}
