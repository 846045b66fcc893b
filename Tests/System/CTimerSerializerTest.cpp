#include "Support/CountingCommand.h"
#include "Support/FakeTimerProvider.h"

#include "Orvak/System/CTimerSerializer.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <string>
#include <vector>

using Orvak::Core::ICommand;
using Orvak::System::CTimerSerializer;
using OrvakTest::CCountingCommand;
using OrvakTest::CFakeTimerProvider;

namespace
{
// A serializer on a fake provider, with the enabled-changed event written into the provider's
// trace, so that the order of provider calls and events shows.
class TimerSerializerTest : public ::testing::Test
{
protected:
    TimerSerializerTest()
    {
        provider.Name(Own(), "S");
        serializer.GetEnabledChangedEventProvider().AddListener(enabledListener);
    }

    ~TimerSerializerTest() override { serializer.GetEnabledChangedEventProvider().RemoveListener(enabledListener); }

    ICommand* Own() { return &serializer; }

    std::string TakeTrace()
    {
        std::string taken;
        taken.swap(trace);
        return taken;
    }

    void Ticks(int count)
    {
        for (int i = 0; i < count; ++i)
            provider.Tick();
    }

    std::string trace;
    CFakeTimerProvider provider{&trace};
    CTimerSerializer serializer{&provider};
    CCountingCommand enabledListener{[this] { trace += serializer.IsEnabled() ? " E1" : " E0"; }};
};
} // namespace

TEST_F(TimerSerializerTest, RoundsRequestedPeriodsUpToMultiplesOfTen)
{
    const struct
    {
        int requested;
        int period;
    } cases[] = {{0, 10}, {-5, 10}, {9, 10}, {10, 10}, {11, 20}, {25, 30}, {100, 100}, {INT_MAX, INT_MAX / 10 * 10}};
    for (const auto& c : cases)
    {
        CFakeTimerProvider own;
        CTimerSerializer fresh(&own);
        CCountingCommand command;
        fresh.AddTimer(c.requested, &command);
        EXPECT_EQ(own.PeriodOf(&fresh), c.period) << c.requested;
        ICommand* pointer = &command;
        fresh.RemoveTimer(pointer, false);
    }
}

TEST_F(TimerSerializerTest, FirstTimerArmsTheProviderThroughADisableEnableCycle)
{
    CCountingCommand a;
    serializer.AddTimer(50, &a);
    EXPECT_EQ(TakeTrace(), "Remove(S) E0 Add(50,S) E1");
    EXPECT_TRUE(serializer.IsEnabled());
    EXPECT_TRUE(provider.Holds(Own()));

    // A period that the base period divides changes nothing on the provider.
    CCountingCommand b;
    serializer.AddTimer(100, &b);
    EXPECT_EQ(TakeTrace(), "");
}

TEST_F(TimerSerializerTest, ShorterPeriodReArmsAndKeepsCounters)
{
    CCountingCommand a, b, c;
    serializer.AddTimer(40, &a);
    serializer.AddTimer(60, &b);
    EXPECT_EQ(provider.PeriodOf(Own()), 20);
    Ticks(1); // a and b are 20 ms into their periods
    TakeTrace();

    serializer.AddTimer(30, &c);
    EXPECT_EQ(TakeTrace(), "Remove(S) E0 Add(10,S) E1");
    // a still needs 20 ms: two ticks of the new base period, not four.
    Ticks(1);
    EXPECT_EQ(a.runs, 0);
    Ticks(1);
    EXPECT_EQ(a.runs, 1);
}

TEST_F(TimerSerializerTest, EntriesRunEveryPeriodOverBaseTicks)
{
    CCountingCommand thirty, fifty;
    serializer.AddTimer(30, &thirty);
    serializer.AddTimer(50, &fifty);
    EXPECT_EQ(provider.PeriodOf(Own()), 10);
    Ticks(30);
    EXPECT_EQ(thirty.runs, 10);
    EXPECT_EQ(fifty.runs, 6);
}

TEST_F(TimerSerializerTest, SameCommandTwiceIsTwoEntriesAndRemovalTakesTheFirst)
{
    CCountingCommand a;
    serializer.AddTimer(10, &a);
    serializer.AddTimer(20, &a);
    Ticks(2);
    EXPECT_EQ(a.runs, 3); // the 10 ms entry twice, the 20 ms entry once
    TakeTrace();

    ICommand* pointer = &a;
    serializer.RemoveTimer(pointer, false);
    EXPECT_EQ(pointer, &a);
    // The 20 ms entry is the one left.
    EXPECT_EQ(TakeTrace(), "Remove(S) E0 Add(20,S) E1");
}

TEST_F(TimerSerializerTest, RemovingTheLastEntryDisarmsSilentlyAndAddingArmsAgain)
{
    auto* a = new CCountingCommand;
    serializer.AddTimer(30, a);
    TakeTrace();

    ICommand* pointer = a;
    serializer.RemoveTimer(pointer, true);
    EXPECT_EQ(pointer, nullptr);
    EXPECT_EQ(TakeTrace(), "Remove(S)");
    EXPECT_FALSE(provider.Holds(Own()));
    Ticks(1); // nothing left to run

    CCountingCommand b;
    serializer.AddTimer(70, &b);
    EXPECT_EQ(TakeTrace(), "Remove(S) E0 Add(70,S) E1");
}

// Removing every entry, twice-added commands included, disarms the provider as removing the last one
// does, runs none of them again and lets the serializer be armed anew; from inside a tick, the entries
// that the tick has still to reach run no more and the command running goes on safely.
TEST_F(TimerSerializerTest, RemovingEveryEntryDisarmsAndRunsNoneAgain)
{
    CCountingCommand twice, once;
    serializer.AddTimer(10, &twice);
    serializer.AddTimer(20, &twice);
    serializer.AddTimer(30, &once);
    TakeTrace();
    serializer.RemoveAllTimers();
    EXPECT_EQ(TakeTrace(), "Remove(S)");
    EXPECT_FALSE(provider.Holds(Own()));
    EXPECT_EQ(serializer.GetTimersCount(), 0);
    Ticks(6);
    EXPECT_EQ(twice.runs + once.runs, 0);
    serializer.AddTimer(70, &once);
    EXPECT_EQ(TakeTrace(), "Remove(S) E0 Add(70,S) E1");

    CCountingCommand ahead;
    CCountingCommand clearing([this] { serializer.RemoveAllTimers(); });
    serializer.RemoveAllTimers();
    serializer.AddTimer(10, &clearing);
    serializer.AddTimer(10, &ahead);
    Ticks(1);
    EXPECT_EQ(clearing.runs, 1);
    EXPECT_EQ(ahead.runs, 0);
    EXPECT_EQ(serializer.GetTimersCount(), 0);
    EXPECT_FALSE(provider.Holds(Own()));
    Ticks(3);
    EXPECT_EQ(clearing.runs + ahead.runs, 1);
}

TEST_F(TimerSerializerTest, RemovingAnUnknownCommandOnlyDeletesIt)
{
    CCountingCommand a;
    serializer.AddTimer(30, &a);
    TakeTrace();
    ICommand* unknown = new CCountingCommand;
    serializer.RemoveTimer(unknown, true);
    EXPECT_EQ(unknown, nullptr);
    EXPECT_EQ(TakeTrace(), "");
    EXPECT_TRUE(provider.Holds(Own()));
}

TEST_F(TimerSerializerTest, EnableSwitchesTheProviderTimerAndFiresOnlyOnChange)
{
    CCountingCommand a;
    serializer.AddTimer(30, &a);
    TakeTrace();

    serializer.SetEnabled(true);
    EXPECT_EQ(TakeTrace(), "");
    serializer.SetEnabled(false);
    EXPECT_EQ(TakeTrace(), "Remove(S) E0");

    // Changes while disabled arm once, with the final base period.
    CCountingCommand b, c;
    serializer.AddTimer(20, &b);
    serializer.AddTimer(50, &c);
    EXPECT_EQ(TakeTrace(), "");
    serializer.SetEnabled(true);
    EXPECT_EQ(TakeTrace(), "Add(10,S) E1");
}

TEST_F(TimerSerializerTest, NewProviderLeavesTheSerializerEnabledAndArmed)
{
    CCountingCommand a;
    serializer.AddTimer(30, &a);
    serializer.SetEnabled(false);
    TakeTrace();

    CFakeTimerProvider other;
    serializer.SetTimerProvider(&other);
    EXPECT_TRUE(serializer.IsEnabled());
    EXPECT_TRUE(other.Holds(Own()));
    EXPECT_EQ(other.PeriodOf(Own()), 30);
    EXPECT_FALSE(provider.Holds(Own()));
    other.Tick();
    EXPECT_EQ(a.runs, 1);
    serializer.SetEnabled(false);
}

TEST_F(TimerSerializerTest, ResetCountersRestartsEveryPeriod)
{
    CCountingCommand thirty, fifty;
    serializer.AddTimer(30, &thirty);
    serializer.AddTimer(50, &fifty);
    Ticks(2);
    serializer.ResetCounters();
    Ticks(2);
    EXPECT_EQ(thirty.runs, 0);
    Ticks(1);
    EXPECT_EQ(thirty.runs, 1);
    Ticks(1);
    EXPECT_EQ(fifty.runs, 0);
    Ticks(1);
    EXPECT_EQ(fifty.runs, 1);
}

TEST_F(TimerSerializerTest, ChangesFromInsideATick)
{
    CCountingCommand late;
    CCountingCommand skipped;
    ICommand* skippedPointer = &skipped;
    ICommand* selfPointer = nullptr;
    // Adds a command that runs in this same tick, removes one that lies ahead, and removes and
    // deletes itself.
    auto* self = new CCountingCommand([&] {
        serializer.AddTimer(10, &late);
        serializer.RemoveTimer(skippedPointer, false);
        serializer.RemoveTimer(selfPointer, true);
    });
    selfPointer = self;
    serializer.AddTimer(10, self);
    serializer.AddTimer(10, &skipped);

    Ticks(1);
    EXPECT_EQ(selfPointer, nullptr);
    EXPECT_EQ(late.runs, 1);
    EXPECT_EQ(skipped.runs, 0);
    Ticks(1);
    EXPECT_EQ(late.runs, 2);
    EXPECT_EQ(skipped.runs, 0);
}

// Commands that add and remove entries, themselves included, from inside ticks, over many ticks:
// the sanitizers see any entry freed under the running tick.
TEST_F(TimerSerializerTest, StressOfChangesFromInsideTicks)
{
    std::mt19937 random(1234);
    std::vector<ICommand*> live;
    int runs = 0;

    std::function<ICommand*()> makeCommand = [&]() -> ICommand* {
        auto* command = new CCountingCommand;
        command->SetAction([&] {
            ++runs;
            const unsigned choice = random() % 4;
            if (choice == 0 && live.size() < 40)
            {
                ICommand* added = makeCommand();
                live.push_back(added);
                serializer.AddTimer(static_cast<int>(random() % 60), added);
            }
            else if (choice == 1 && !live.empty())
            {
                const std::size_t index = random() % live.size();
                ICommand* victim = live[index];
                live.erase(live.begin() + static_cast<long>(index));
                // The victim may be this very command.
                serializer.RemoveTimer(victim, true);
            }
        });
        return command;
    };
    for (int i = 0; i < 10; ++i)
    {
        live.push_back(makeCommand());
        serializer.AddTimer(static_cast<int>(random() % 60), live.back());
    }
    for (int tick = 0; tick < 3000 && !live.empty(); ++tick)
        provider.Tick();
    EXPECT_GT(runs, 100);

    for (ICommand* command : live)
    {
        ICommand* pointer = command;
        serializer.RemoveTimer(pointer, true);
    }
    EXPECT_FALSE(provider.Holds(Own()));
}
