/*
 * Checks how a CLoadTimeTable accepts rows, starts them in index order, stops them in reverse and
 * counts its owners. Most tests give rows numbered routines that append a line to one shared log,
 * then compare the lines with the expected sequence. Taking the log also empties it, so each
 * expectation covers only what ran since the previous one. The threaded test uses an atomic
 * counter instead, as the log has no lock.
 */
#include "Orvak/Runtime/CLoadTimeTable.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

using namespace Orvak::Runtime;

namespace
{
std::vector<std::string>& Log()
{
    static std::vector<std::string> log;
    return log;
}

// One instantiation per number gives each row its own function address, so a row's routines can be
// told apart both in the log and by pointer.
template <int N>
bool StartRow()
{
    Log().push_back("start " + std::to_string(N));
    return true;
}

template <int N>
void StopRow()
{
    Log().push_back("stop " + std::to_string(N));
}

constexpr ELoadTimeRow Row(int index)
{
    // Lets the tests address small tables by plain index instead of by the enumeration's own
    // names.
    return static_cast<ELoadTimeRow>(index);
}

class LoadTimeTable : public ::testing::Test
{
protected:
    // The log is a static that outlives each test, so lines left by an earlier one must go.
    void SetUp() override { Log().clear(); }

    static std::vector<std::string> TakeLog()
    {
        std::vector<std::string> log;
        // The swap hands over the lines and leaves the shared log empty in one step.
        log.swap(Log());
        return log;
    }
};

using Lines = std::vector<std::string>;
} // namespace

TEST_F(LoadTimeTable, RowsStartInLoadOrderAndStopInReverseWhateverOrderTheyWereProvided)
{
    // Rows run from 0 to 6; the two provisions below cover 0 to 5 out of order and leave 6
    // untouched.
    CLoadTimeTable table(7);
    const SLoadTimeRow first[] = {
        LoadTimeRoutines(Row(4), &StartRow<4>, &StopRow<4>),
        LoadTimeRoutines(Row(1), &StartRow<1>),
        LoadTimePending(Row(3)),
    };
    const SLoadTimeRow second[] = {
        LoadTimeRoutines(Row(5), nullptr, &StopRow<5>),
        LoadTimeConstants(Row(2)),
        LoadTimeRoutines(Row(0), &StartRow<0>, &StopRow<0>),
    };
    EXPECT_TRUE(table.Provide(MakeLoadTimeRows(first)));
    EXPECT_TRUE(table.Provide(MakeLoadTimeRows(second)));

    // Row 3, marked pending, and row 6, never provided, read the same.
    const ELoadTimeRowKind expectedKinds[] = {ELoadTimeRowKind::Routines, ELoadTimeRowKind::Routines,
                                              ELoadTimeRowKind::Constants, ELoadTimeRowKind::Pending,
                                              ELoadTimeRowKind::Routines, ELoadTimeRowKind::Routines,
                                              ELoadTimeRowKind::Pending};
    for (int index = 0; index < 7; ++index)
        EXPECT_EQ(table.GetRowKind(Row(index)), expectedKinds[index]) << "row " << index;

    table.Start();
    // Rows 2, 3 and 6 have no routines and row 5 has no start routine, so they add no line.
    EXPECT_EQ(TakeLog(), (Lines{"start 0", "start 1", "start 4"}));
    EXPECT_TRUE(table.Stop());
    // Row 5 is stopped although it had nothing to run at start, while row 1 is passed over because
    // it has no stop routine.
    EXPECT_EQ(TakeLog(), (Lines{"stop 5", "stop 4", "stop 0"}));
}

// A bundle loaded twice, or started by two owners, establishes its rows once and keeps them until
// the last owner stops; after that a new start establishes them again.
TEST_F(LoadTimeTable, StartIsCountedAndOnlyTheLastStopTearsDown)
{
    CLoadTimeTable table(2);
    const SLoadTimeRow rows[] = {LoadTimeRoutines(Row(0), &StartRow<0>, &StopRow<0>),
                                 LoadTimeRoutines(Row(1), &StartRow<1>, &StopRow<1>)};
    ASSERT_TRUE(table.Provide(MakeLoadTimeRows(rows)));

    EXPECT_FALSE(table.Stop()) << "nothing to balance before the first start";
    table.Start();
    table.Start();
    // The second start only raises the count from 1 to 2; the log shows each row started once.
    EXPECT_EQ(table.GetStartCount(), 2);
    EXPECT_EQ(TakeLog(), (Lines{"start 0", "start 1"}));

    EXPECT_TRUE(table.Stop());
    EXPECT_EQ(TakeLog(), Lines{}) << "one owner is still using the rows";
    EXPECT_TRUE(table.Stop());
    EXPECT_EQ(TakeLog(), (Lines{"stop 1", "stop 0"}));
    // A stop without a matching start answers false and leaves the count at 0 instead of taking it
    // below.
    EXPECT_FALSE(table.Stop());
    EXPECT_EQ(table.GetStartCount(), 0);

    table.Start();
    EXPECT_EQ(TakeLog(), (Lines{"start 0", "start 1"}));
    EXPECT_TRUE(table.Stop());
    EXPECT_EQ(TakeLog(), (Lines{"stop 1", "stop 0"}));
}

TEST_F(LoadTimeTable, ConflictingProvisionsAreRefusedAndTheFirstStays)
{
    CLoadTimeTable table(3);
    const SLoadTimeRow owner[] = {LoadTimeRoutines(Row(0), &StartRow<0>, &StopRow<0>), LoadTimeConstants(Row(1))};
    ASSERT_TRUE(table.Provide(MakeLoadTimeRows(owner)));

    struct Case
    {
        const char* what;
        SLoadTimeRow row;
        bool taken;
    };
    // The cases run in turn against the same table. An identical provision or a pending mark is
    // accepted without changing the row; different routines or another kind are refused. Row 3 is
    // out of range because a table of 3 ends at row 2.
    const Case cases[] = {
        {"the same provision again", LoadTimeRoutines(Row(0), &StartRow<0>, &StopRow<0>), true},
        {"a pending mark over a provided row", LoadTimePending(Row(0)), true},
        {"other routines for a provided row", LoadTimeRoutines(Row(0), &StartRow<10>, &StopRow<10>), false},
        {"routines for a row of constants", LoadTimeRoutines(Row(1), &StartRow<11>), false},
        {"a row beyond the table", LoadTimeRoutines(Row(3), &StartRow<3>), false},
    };
    for (const Case& c : cases)
    {
        // Each case is provided alone, so its answer cannot be affected by another row in the same
        // call.
        const SLoadTimeRow rows[] = {c.row};
        EXPECT_EQ(table.Provide(MakeLoadTimeRows(rows)), c.taken) << c.what;
    }
    // The pending mark was accepted above, yet it must not turn the row back to pending.
    EXPECT_EQ(table.GetRowKind(Row(0)), ELoadTimeRowKind::Routines);
    EXPECT_EQ(table.GetRowKind(Row(1)), ELoadTimeRowKind::Constants);

    table.Start();
    EXPECT_TRUE(table.Stop());
    // A line with 10, 11 or 3 here would mean a refused row had been stored after all.
    EXPECT_EQ(TakeLog(), (Lines{"start 0", "stop 0"}));
}

// A row taken while started would be torn down without ever having started.
TEST_F(LoadTimeTable, NewRowsWaitUntilTheTableIsStopped)
{
    CLoadTimeTable table(2);
    const SLoadTimeRow first[] = {LoadTimeRoutines(Row(0), &StartRow<0>, &StopRow<0>)};
    const SLoadTimeRow late[] = {LoadTimeRoutines(Row(1), &StartRow<1>, &StopRow<1>)};
    ASSERT_TRUE(table.Provide(MakeLoadTimeRows(first)));
    table.Start();

    EXPECT_FALSE(table.Provide(MakeLoadTimeRows(late)));
    EXPECT_TRUE(table.Provide(MakeLoadTimeRows(first))) << "what is in place stays accepted";
    // The refusal left no trace: the row is still pending and can be provided once the table has
    // stopped.
    EXPECT_EQ(table.GetRowKind(Row(1)), ELoadTimeRowKind::Pending);
    EXPECT_TRUE(table.Stop());
    EXPECT_EQ(TakeLog(), (Lines{"start 0", "stop 0"}));

    EXPECT_TRUE(table.Provide(MakeLoadTimeRows(late)));
    table.Start();
    EXPECT_TRUE(table.Stop());
    EXPECT_EQ(TakeLog(), (Lines{"start 0", "start 1", "stop 1", "stop 0"}));
}

TEST_F(LoadTimeTable, SimultaneousStartsRunTheRowsOnce)
{
    // Static because routines are plain function pointers: a lambda that captured a local could
    // not become one. Atomic because the threads may reach it together.
    static std::atomic<int> runs{0};
    // The static keeps its value if the test is repeated in one process, so it is set again here.
    runs = 0;
    CLoadTimeTable table(1);
    const SLoadTimeRow rows[] = {LoadTimeRoutines(Row(0), [] { return ++runs > 0; }, [] { --runs; })};
    ASSERT_TRUE(table.Provide(MakeLoadTimeRows(rows)));

    std::vector<std::thread> owners;
    for (int index = 0; index < 8; ++index)
        owners.emplace_back([&table] { table.Start(); });
    // Joining first ensures that all eight starts have finished before the counters are read.
    for (std::thread& owner : owners)
        owner.join();
    // Had every owner run the start routine, this would be 8.
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(table.GetStartCount(), 8);

    // The joined threads must be dropped, or the second join loop would join them again and throw.
    owners.clear();
    for (int index = 0; index < 8; ++index)
        owners.emplace_back([&table] { EXPECT_TRUE(table.Stop()); });
    for (std::thread& owner : owners)
        owner.join();
    // One stop routine takes the counter from 1 to 0; running it for each of the eight owners
    // would give -7.
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(table.GetStartCount(), 0);
}
