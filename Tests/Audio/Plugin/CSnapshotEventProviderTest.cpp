/*
 * Checks how an event provider calls its listeners while the list changes, during a pass and from
 * another thread. Listeners append letters to a trace, so a string shows who ran and in what
 * order. A pass works on the listeners present when it began, a listener already running is not
 * entered again, and removal from another thread waits until the running pass has let go of the
 * listener.
 */
#include "Orvak/Audio/Plugin/CSnapshotEventProvider.h"
#include "Orvak/Core/ICommand.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

using Orvak::Audio::Plugin::CSnapshotEventProvider;

namespace
{
// Wraps a lambda as a listener. Tests keep these objects alive for as long as they are registered.
class CAction final : public Orvak::Core::ICommand
{
public:
    explicit CAction(std::function<void()> action) : m_action(std::move(action)) {}
    void Execute() override { m_action(); }

private:
    std::function<void()> m_action;
};
} // namespace

TEST(SnapshotEventProvider, NotifiesInOrderAndRemovesEveryEntry)
{
    CSnapshotEventProvider event;
    std::string trace;
    CAction a([&] { trace += 'a'; });
    CAction b([&] { trace += 'b'; });
    event.Notify();
    event.AddListener(a);
    event.AddListener(b);
    // The same listener may be added twice and then runs twice in a pass; one removal takes out
    // both entries.
    event.AddListener(a);
    event.Notify();
    EXPECT_EQ(trace, "aba");

    event.RemoveListener(a);
    trace.clear();
    event.Notify();
    EXPECT_EQ(trace, "b");

    Orvak::Core::ICommand* owned = new CAction([&] { trace += 'o'; });
    event.AddListener(owned);
    // With true, the pointer overload also sets the caller's pointer to null, and it accepts one
    // that is null already.
    event.RemoveListener(owned, true);
    EXPECT_EQ(owned, nullptr);
    Orvak::Core::ICommand* none = nullptr;
    event.RemoveListener(none, true);
    trace.clear();
    event.Notify();
    EXPECT_EQ(trace, "b");
}

// A listener that changes its own event's listeners while it runs must not wait for itself.
TEST(SnapshotEventProvider, ListenerMayChangeItsOwnEvent)
{
    CSnapshotEventProvider event;
    std::string trace;
    CAction late([&] { trace += 'l'; });
    // Filled in after self exists, because the body has to name self in order to remove it.
    std::function<void()> body;
    CAction self([&] { body(); });
    body = [&] {
        trace += 's';
        event.RemoveListener(self);
        event.AddListener(late);
    };
    event.AddListener(self);
    event.Notify();
    EXPECT_EQ(trace, "s") << "a listener added during a pass waits for the next one";
    event.Notify();
    EXPECT_EQ(trace, "sl");
}

TEST(SnapshotEventProvider, NestedNotificationSkipsTheRunningListener)
{
    CSnapshotEventProvider event;
    std::string trace;
    int depth = 0;
    // The outer pass adds 'r', the nested one skips this listener and adds 'o', and the outer one
    // then adds its own 'o'. The depth limit would stop the recursion if the skipping failed.
    CAction recursive([&] {
        trace += 'r';
        if (++depth < 3)
            event.Notify();
    });
    CAction other([&] { trace += 'o'; });
    event.AddListener(recursive);
    event.AddListener(other);
    event.Notify();
    EXPECT_EQ(trace, "roo");
}

// Once RemoveListener returns, the listener has left a notification running on another thread, so its
// owner may delete it.
TEST(SnapshotEventProvider, RemovalWaitsForTheRunningNotification)
{
    CSnapshotEventProvider event;
    std::atomic<bool> entered{false};
    std::atomic<bool> release{false};
    // Hands out numbers in order of arrival: the listener must draw 0 as it ends, and the removal
    // 1 once it has returned.
    std::atomic<int> ticket{0};
    // A plain int is enough, as it is read after the writing thread has been joined.
    int listenerLeft = -1;
    CAction listener([&] {
        entered.store(true);
        while (!release.load())
            std::this_thread::yield();
        listenerLeft = ticket.fetch_add(1);
    });
    event.AddListener(listener);

    std::thread audio([&] { event.Notify(); });
    // The removal may start only when the listener is running; earlier, it could take the listener
    // out before the pass reached it.
    while (!entered.load())
        std::this_thread::yield();
    int removalReturned = -1;
    std::thread editor([&] {
        event.RemoveListener(listener);
        removalReturned = ticket.fetch_add(1);
    });
    // Gives the removal time to return too early. The expected order does not depend on how long
    // this lasts.
    for (int spin = 0; spin < 100; ++spin)
        std::this_thread::yield();
    release.store(true);
    editor.join();
    audio.join();
    EXPECT_EQ(listenerLeft, 0);
    EXPECT_EQ(removalReturned, 1);
}
