#include "Orvak/Core/CEventProvider.h"
#include "Orvak/Core/TArgEventProvider.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace Orvak::Core;

namespace
{
// A listener that writes its name into a shared log and then runs an optional action.
class CScriptedListener : public ICommand
{
public:
    CScriptedListener(std::string& log, char name) : m_log(log), m_name(name) {}

    void Execute() override
    {
        m_log += m_name;
        if (m_action)
            m_action();
    }

    std::function<void()> m_action;

private:
    std::string& m_log;
    char m_name;
};

class CountedListener : public ICommand
{
public:
    explicit CountedListener(int& deleted) : m_deleted(deleted) {}
    ~CountedListener() override { ++m_deleted; }
    void Execute() override { ++m_runs; }

    int m_runs = 0;

private:
    int& m_deleted;
};

class EventProvider : public ::testing::Test
{
protected:
    // Runs one notification and returns what it logged.
    std::string Pass()
    {
        m_log.clear();
        m_event.Notify();
        return m_log;
    }

    std::string m_log;
    CEventProvider m_event;
    CScriptedListener m_a{m_log, 'A'};
    CScriptedListener m_b{m_log, 'B'};
    CScriptedListener m_c{m_log, 'C'};
};
} // namespace

TEST_F(EventProvider, RunsListenersInOrderOfAdditionDuplicatesIncluded)
{
    EXPECT_EQ(Pass(), "");

    m_event.AddListener(m_a);
    m_event.AddListener(&m_b);
    m_event.AddListener(m_a);
    EXPECT_EQ(Pass(), "ABA");

    // One removal takes every entry of the command; an unknown command changes nothing.
    m_event.RemoveListener(m_a);
    m_event.RemoveListener(m_c);
    EXPECT_EQ(Pass(), "B");
}

// Entries keep the order of their addition whichever went before them, the first one added included,
// and however often the list empties: the first and the last run first and last, and one added after a
// removal runs last.
TEST_F(EventProvider, ListenersKeepTheirOrderWhateverEntriesWentBefore)
{
    m_event.AddListener(m_a);
    m_event.AddListener(m_b);
    m_event.RemoveListener(m_a);
    m_event.AddListener(m_c);
    m_event.AddListener(m_a);
    EXPECT_EQ(Pass(), "BCA");
    m_event.RemoveListener(m_c);
    m_event.AddListener(m_c);
    EXPECT_EQ(Pass(), "BAC");
    m_event.RemoveListener(m_b);
    m_event.RemoveListener(m_a);
    m_event.RemoveListener(m_c);
    EXPECT_EQ(Pass(), "");
    m_event.AddListener(m_c);
    m_event.AddListener(m_b);
    EXPECT_EQ(Pass(), "CB");
    // The first one removed while it runs, and another added meanwhile, which the pass reaches.
    m_c.m_action = [this] {
        m_event.RemoveListener(m_c);
        m_event.AddListener(m_a);
    };
    EXPECT_EQ(Pass(), "CBA");
    EXPECT_EQ(Pass(), "BA");
}

TEST_F(EventProvider, ListenerAddedDuringPassRunsInThatPass)
{
    m_event.AddListener(m_a);
    m_event.AddListener(m_b);
    bool added = false;
    m_a.m_action = [&] {
        if (!added)
            m_event.AddListener(m_c);
        added = true;
    };
    EXPECT_EQ(Pass(), "ABC");
    EXPECT_EQ(Pass(), "ABC");
}

TEST_F(EventProvider, ListenerRemovedAheadDoesNotRun)
{
    m_event.AddListener(m_a);
    m_event.AddListener(m_b);
    m_event.AddListener(m_c);
    m_a.m_action = [&] { m_event.RemoveListener(m_b); };
    EXPECT_EQ(Pass(), "AC");
}

TEST_F(EventProvider, NestedNotificationSkipsRunningListeners)
{
    m_event.AddListener(m_a);
    m_event.AddListener(m_b);
    m_event.AddListener(m_c);
    int depth = 0;
    m_b.m_action = [&] {
        if (depth++ == 0)
            m_event.Notify();
    };
    // The nested pass runs A and C but not B; the outer pass then goes on with C.
    EXPECT_EQ(Pass(), "ABACC");
}

TEST_F(EventProvider, CommandAddedTwiceCanRunNestedThroughItsOtherEntry)
{
    m_event.AddListener(m_a);
    m_event.AddListener(m_b);
    m_event.AddListener(m_a);
    int depth = 0;
    m_a.m_action = [&] {
        if (depth++ == 0)
            m_event.Notify();
    };
    // Outer A; nested: B, second A (whose own nested pass is not started); outer: B, second A.
    EXPECT_EQ(Pass(), "ABABA");
}

TEST_F(EventProvider, ListenerMayRemoveItselfWhileRunning)
{
    m_event.AddListener(m_a);
    m_event.AddListener(m_b);
    m_event.AddListener(m_c);
    m_b.m_action = [&] { m_event.RemoveListener(m_b); };
    EXPECT_EQ(Pass(), "ABC");
    EXPECT_EQ(Pass(), "AC");
}

TEST_F(EventProvider, RunningListenerRemovedFromNestedPassIsUnlinkedOnReturn)
{
    m_event.AddListener(m_a);
    m_event.AddListener(m_b);
    m_event.AddListener(m_c);
    int depth = 0;
    m_a.m_action = [&] {
        if (depth++ == 0)
            m_event.Notify();
    };
    // C, run by the nested pass, removes A while A is still running in the outer pass.
    m_c.m_action = [&] { m_event.RemoveListener(m_a); };
    EXPECT_EQ(Pass(), "ABCBC");
    EXPECT_EQ(Pass(), "BC");
}

TEST_F(EventProvider, ListenerMayRemoveAndDeleteItselfWhileRunning)
{
    int deleted = 0;
    ICommand* self = nullptr;
    struct CSelfRemover : public ICommand
    {
        CSelfRemover(CEventProvider& event, ICommand*& self, int& deleted) : m_event(event), m_self(self), m_deleted(deleted) {}
        ~CSelfRemover() override { ++m_deleted; }
        void Execute() override { m_event.RemoveListener(m_self, true); }
        CEventProvider& m_event;
        ICommand*& m_self;
        int& m_deleted;
    };
    self = new CSelfRemover(m_event, self, deleted);
    m_event.AddListener(m_a);
    m_event.AddListener(self);
    m_event.AddListener(self);
    m_event.AddListener(m_c);

    EXPECT_EQ(Pass(), "AC");
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(self, nullptr);
    EXPECT_EQ(Pass(), "AC");
}

TEST_F(EventProvider, RemoveWithDeleteFlag)
{
    int deleted = 0;

    ICommand* none = nullptr;
    m_event.RemoveListener(none, true);
    EXPECT_EQ(none, nullptr);

    ICommand* listener = new CountedListener(deleted);
    m_event.AddListener(listener);
    m_event.AddListener(m_a);
    m_event.AddListener(listener);

    // Without the flag the pointer and the command stay.
    ICommand* kept = listener;
    m_event.RemoveListener(kept, false);
    EXPECT_EQ(kept, listener);
    EXPECT_EQ(deleted, 0);
    m_event.AddListener(listener);
    m_event.AddListener(listener);

    m_event.RemoveListener(listener, true);
    EXPECT_EQ(listener, nullptr);
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(Pass(), "A");
}

// A long list (every item of a long collection follows its count) keeps the same rules, its entries
// removed in any order: each removal takes every entry of its command and no other, a running listener
// removed is unlinked on return, and a command added again after its removal runs again.
TEST_F(EventProvider, ALongListKeepsTheRulesWhateverOrderItsEntriesGoIn)
{
    int deleted = 0;
    std::vector<std::unique_ptr<CountedListener>> silent;
    for (int i = 0; i < 80; ++i)
    {
        silent.push_back(std::make_unique<CountedListener>(deleted));
        m_event.AddListener(*silent.back());
        if (i == 20)
            m_event.AddListener(m_a);
        if (i == 50)
            m_event.AddListener(m_b);
    }
    m_event.AddListener(m_a);
    m_event.AddListener(m_c);
    EXPECT_EQ(Pass(), "ABAC");

    // Every third silent listener goes, from the last to the first; the others keep running.
    for (int i = 78; i >= 0; i -= 3)
        m_event.RemoveListener(*silent[static_cast<size_t>(i)]);
    int depth = 0;
    m_a.m_action = [&] {
        if (depth++ == 0)
            m_event.Notify();
    };
    // B, run by the nested pass, removes A while A runs in the outer pass; C removes B and adds it
    // again at the end, where each pass reaches it.
    m_b.m_action = [&] { m_event.RemoveListener(m_a); };
    m_c.m_action = [&] {
        m_event.RemoveListener(m_b);
        m_event.AddListener(m_b);
    };
    EXPECT_EQ(Pass(), "ABCBCB");
    m_b.m_action = nullptr;
    m_c.m_action = nullptr;
    EXPECT_EQ(Pass(), "CB");
    for (size_t i = 0; i < silent.size(); ++i)
        EXPECT_EQ(silent[i]->m_runs, i % 3 == 0 ? 1 : 4) << "listener " << i;
}

TEST(EventProviderLifetime, DestroyingProviderLeavesListenersAlive)
{
    int deleted = 0;
    CountedListener listener(deleted);
    {
        CEventProvider event;
        event.AddListener(listener);
        event.AddListener(listener);
        event.Notify();
    }
    EXPECT_EQ(deleted, 0);
    EXPECT_EQ(listener.m_runs, 2);
}

// A listener may destroy the provider it runs from (the object holding the event goes): the pass ends
// there, and nothing of the provider is touched again.
TEST(EventProviderLifetime, AListenerMayDestroyTheProviderWhileItNotifies)
{
    for (const bool nested : {false, true})
    {
        SCOPED_TRACE(nested ? "from a nested pass" : "from the pass");
        std::string log;
        auto event = std::make_unique<CEventProvider>();
        CScriptedListener a(log, 'A');
        CScriptedListener b(log, 'B');
        CScriptedListener c(log, 'C');
        int depth = 0;
        a.m_action = [&] {
            if (nested && depth++ == 0)
                event->Notify();
        };
        b.m_action = [&] { event.reset(); };
        event->AddListener(a);
        event->AddListener(b);
        event->AddListener(c);
        event->Notify();
        EXPECT_EQ(event, nullptr);
        EXPECT_EQ(log, "AB");
    }

    std::string log;
    auto argEvent = std::make_unique<TArgEventProvider<int>>();
    struct CResetter : public TIArgCommand<int>
    {
        explicit CResetter(std::unique_ptr<TArgEventProvider<int>>& held) : m_held(held) {}
        void Execute(int) override { m_held.reset(); }
        std::unique_ptr<TArgEventProvider<int>>& m_held;
    } resetter(argEvent);
    argEvent->AddListener(resetter);
    argEvent->AddListener(resetter);
    argEvent->Notify(1);
    EXPECT_EQ(argEvent, nullptr);
}

namespace
{
class CRecordingArgListener : public TIArgCommand<const std::string&>
{
public:
    CRecordingArgListener(std::string& log, std::function<void()> action = {}) : m_log(log), m_action(std::move(action)) {}

    void Execute(const std::string& argument) override
    {
        m_log += argument;
        if (m_action)
            m_action();
    }

private:
    std::string& m_log;
    std::function<void()> m_action;
};
} // namespace

TEST(ArgEventProvider, PassesArgumentToEveryListenerUnderTheSameRules)
{
    TArgEventProvider<const std::string&> event;
    std::string log;
    CRecordingArgListener first(log);
    CRecordingArgListener second(log, [&] { event.RemoveListener(second); });
    CRecordingArgListener third(log);
    event.AddListener(first);
    event.AddListener(&second);
    event.AddListener(third);

    const std::string argument = "x";
    event.Notify(argument);
    EXPECT_EQ(log, "xxx");

    log.clear();
    event.Notify("y");
    EXPECT_EQ(log, "yy");

    TIArgCommand<const std::string&>* heap = new CRecordingArgListener(log);
    event.AddListener(heap);
    event.RemoveListener(heap, true);
    EXPECT_EQ(heap, nullptr);
}

TEST(ArgEventProvider, NestedNotificationSkipsRunningListeners)
{
    TArgEventProvider<int> event;
    std::string log;
    struct CListener : public TIArgCommand<int>
    {
        CListener(std::string& log, char name, std::function<void(int)> action = {}) : m_log(log), m_name(name), m_action(std::move(action)) {}
        void Execute(int value) override
        {
            m_log += m_name + std::to_string(value);
            if (m_action)
                m_action(value);
        }
        std::string& m_log;
        char m_name;
        std::function<void(int)> m_action;
    };
    CListener a(log, 'a');
    CListener b(log, 'b', [&](int value) {
        if (value == 1)
            event.Notify(2);
    });
    CListener c(log, 'c');
    event.AddListener(a);
    event.AddListener(b);
    event.AddListener(c);
    event.Notify(1);
    EXPECT_EQ(log, "a1b1a2c2c1");
}
