#include "Orvak/Core/TCommand.h"
#include "Orvak/Serialization/CIncrementalHistoryManager.h"
#include "Orvak/Serialization/IReadDataStream.h"
#include "Orvak/Serialization/ISerializable.h"
#include "Orvak/Serialization/IWriteDataStream.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace Orvak::Serialization;

namespace
{
// A few named numbers, with hooks that run inside Serialize and DeSerialize.
class CNumbers : public ISerializable
{
public:
    explicit CNumbers(int count = 4) : values(count, 0) {}

    std::vector<int> values;
    std::function<void()> onWrite;
    std::function<void()> onRead;

    bool Serialize(IWriteDataStream& stream) const override
    {
        if (onWrite)
            onWrite();
        bool result = true;
        for (size_t k = 0; k < values.size(); ++k)
            result = stream.WriteInt(Name(k).c_str(), values[k]) && result;
        return result;
    }

    bool DeSerialize(const IReadDataStream& stream) override
    {
        if (onRead)
            onRead();
        bool result = true;
        for (size_t k = 0; k < values.size(); ++k)
            result = stream.ReadInt(Name(k).c_str(), values[k]) && result;
        return result;
    }

private:
    static std::string Name(size_t k) { return "v" + std::to_string(k); }
};

// Writes "U" for each can-undo-changed and "R" for each can-redo-changed notification.
class CEventLog
{
public:
    explicit CEventLog(IHistoryManager& history) : m_history(history)
    {
        m_history.GetCanUndoChangedEventProvider().AddListener(m_undo);
        m_history.GetCanRedoChangedEventProvider().AddListener(m_redo);
    }
    ~CEventLog()
    {
        m_history.GetCanUndoChangedEventProvider().RemoveListener(m_undo);
        m_history.GetCanRedoChangedEventProvider().RemoveListener(m_redo);
    }
    CEventLog(const CEventLog&) = delete;
    CEventLog& operator=(const CEventLog&) = delete;

    std::string Take() { return std::exchange(m_log, std::string()); }

private:
    void OnUndo() { m_log += 'U'; }
    void OnRedo() { m_log += 'R'; }

    IHistoryManager& m_history;
    std::string m_log;
    Orvak::Core::TCommand<CEventLog> m_undo{this, &CEventLog::OnUndo};
    Orvak::Core::TCommand<CEventLog> m_redo{this, &CEventLog::OnRedo};
};

class CIncrementalHistoryManagerTest : public ::testing::Test
{
protected:
    // Sets the first number and records.
    void RecordValue(int value)
    {
        state.values[0] = value;
        history.Record();
    }

    CNumbers state;
    CIncrementalHistoryManager history{&state};
    CEventLog events{history};
};
} // namespace

TEST_F(CIncrementalHistoryManagerTest, RecordingFiresOnlyWhenTheAnswersChange)
{
    RecordValue(1);
    EXPECT_EQ(events.Take(), "") << "the first step";
    EXPECT_FALSE(history.CanUndo());
    EXPECT_FALSE(history.CanRedo());

    RecordValue(2);
    EXPECT_EQ(events.Take(), "U");
    EXPECT_TRUE(history.CanUndo());
    RecordValue(3);
    EXPECT_EQ(events.Take(), "") << "undo was already possible";
    RecordValue(3);
    EXPECT_EQ(events.Take(), "") << "an unchanged state";

    history.Undo();
    EXPECT_EQ(state.values[0], 2);
    EXPECT_EQ(events.Take(), "R");
    history.Record();
    EXPECT_EQ(events.Take(), "") << "the restored state is unchanged";
    EXPECT_TRUE(history.CanRedo()) << "so the step after it stays";

    history.Undo();
    EXPECT_EQ(state.values[0], 1);
    EXPECT_EQ(events.Take(), "U") << "the last undo";
    history.Undo();
    EXPECT_EQ(events.Take(), "");
    EXPECT_EQ(state.values[0], 1);

    // A change recorded at the oldest step: undo becomes possible and the redo steps go.
    RecordValue(10);
    EXPECT_EQ(events.Take(), "UR");
    EXPECT_FALSE(history.CanRedo());
    history.Undo();
    EXPECT_EQ(state.values[0], 1);
    history.Redo();
    EXPECT_EQ(state.values[0], 10);
    EXPECT_EQ(events.Take(), "URRU");
    history.Redo();
    EXPECT_EQ(events.Take(), "");
}

TEST_F(CIncrementalHistoryManagerTest, ClearFiresRedoThenUndo)
{
    RecordValue(1);
    RecordValue(2);
    RecordValue(3);
    history.Undo();
    events.Take();
    history.Clear();
    EXPECT_EQ(events.Take(), "RU");
    EXPECT_FALSE(history.CanUndo());
    EXPECT_FALSE(history.CanRedo());
    history.Clear();
    EXPECT_EQ(events.Take(), "");

    // The history starts again: the next record is a first step.
    RecordValue(3);
    EXPECT_EQ(events.Take(), "");
    EXPECT_FALSE(history.CanUndo());
}

TEST_F(CIncrementalHistoryManagerTest, DestroyingTheHistoryClearsItWithItsEvents)
{
    auto doomed = std::make_unique<CIncrementalHistoryManager>(&state);
    std::string log;
    struct SAppend : Orvak::Core::ICommand
    {
        std::string& log;
        char letter;
        SAppend(std::string& l, char c) : log(l), letter(c) {}
        void Execute() override { log += letter; }
    } onUndo(log, 'U'), onRedo(log, 'R');
    doomed->GetCanUndoChangedEventProvider().AddListener(onUndo);
    doomed->GetCanRedoChangedEventProvider().AddListener(onRedo);
    state.values[0] = 1;
    doomed->Record();
    state.values[0] = 2;
    doomed->Record();
    doomed->Record();
    state.values[0] = 3;
    doomed->Record();
    doomed->Undo();
    log.clear();
    doomed.reset();
    EXPECT_EQ(log, "RU");
}

TEST_F(CIncrementalHistoryManagerTest, UpdatingTheCurrentStateRewritesItInPlace)
{
    state.values[1] = 5;
    history.UpdateCurrentState();
    EXPECT_EQ(events.Take(), "") << "an empty history records its first step";
    RecordValue(1);
    EXPECT_EQ(events.Take(), "U") << "so this is the second";
    RecordValue(2);
    history.Undo();
    events.Take();

    // The middle step is rewritten; the steps on either side stay as they were.
    state.values[1] = 6;
    history.UpdateCurrentState();
    EXPECT_EQ(events.Take(), "");
    EXPECT_TRUE(history.CanUndo());
    EXPECT_TRUE(history.CanRedo());
    history.Redo();
    EXPECT_EQ(state.values, (std::vector<int>{2, 5, 0, 0}));
    history.Undo();
    EXPECT_EQ(state.values, (std::vector<int>{1, 6, 0, 0}));
    history.Undo();
    EXPECT_EQ(state.values, (std::vector<int>{0, 5, 0, 0}));

    // Rewriting with the state it already holds adds nothing either.
    history.UpdateCurrentState();
    history.Redo();
    history.Redo();
    EXPECT_FALSE(history.CanRedo());
    EXPECT_EQ(state.values, (std::vector<int>{2, 5, 0, 0}));
}

TEST_F(CIncrementalHistoryManagerTest, LimitDropsTheOldestStepAndKeepsTheNewOldestWhole)
{
    history.SetMaxCount(128);
    for (int step = 1; step <= 129; ++step)
    {
        // Each step changes one of the numbers; the others are shared with the step before.
        state.values[step % 4] = step;
        history.Record();
    }
    EXPECT_EQ(events.Take(), "U");

    int undone = 0;
    while (history.CanUndo())
    {
        history.Undo();
        ++undone;
    }
    EXPECT_EQ(undone + 1, 128);
    // The oldest step left is the second recorded: 1, 2 set, after the first step (1) was dropped.
    EXPECT_EQ(state.values, (std::vector<int>{0, 1, 2, 0}));

    // Lowering the limit shrinks the history by one step per later record, not at once.
    for (int k = 1; k < 128; ++k)
        history.Redo();
    history.SetMaxCount(2);
    state.values[0] = 500;
    history.Record();
    undone = 0;
    while (history.CanUndo())
    {
        history.Undo();
        ++undone;
    }
    EXPECT_EQ(undone + 1, 128);
    EXPECT_EQ(state.values, (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(CIncrementalHistoryManagerTest, LimitOfZeroKeepsNothing)
{
    history.SetMaxCount(0);
    for (int step = 1; step <= 3; ++step)
        RecordValue(step);
    history.UpdateCurrentState();
    EXPECT_EQ(events.Take(), "");
    EXPECT_FALSE(history.CanUndo());
    EXPECT_FALSE(history.CanRedo());

    // Had any step stayed, this change would make undo possible.
    history.SetMaxCount(-1);
    RecordValue(4);
    EXPECT_FALSE(history.CanUndo());
    RecordValue(5);
    EXPECT_TRUE(history.CanUndo());
}

TEST(CIncrementalHistoryManager, WithoutATargetNothingButClearActs)
{
    CIncrementalHistoryManager history(nullptr);
    CEventLog events(history);
    history.Record();
    history.UpdateCurrentState();
    history.Undo();
    history.Redo();
    history.Clear();
    EXPECT_EQ(events.Take(), "");
    EXPECT_FALSE(history.CanUndo());
    EXPECT_FALSE(history.CanRedo());
}

// A target that reacts to being restored by recording or clearing (as an owner listening to its own
// values might) must neither corrupt the history nor free the snapshot being read.
TEST_F(CIncrementalHistoryManagerTest, CallsFromInsideTheTargetAreIgnored)
{
    for (int step = 1; step <= 3; ++step)
        RecordValue(step);
    state.onRead = [this] {
        history.SetMaxCount(1);
        state.values[0] = 99;
        history.Record();
        history.UpdateCurrentState();
        history.Clear();
        history.Undo();
    };
    history.Undo();
    history.Undo();
    EXPECT_EQ(state.values[0], 1);
    EXPECT_TRUE(history.CanRedo());
    state.onRead = nullptr;
    history.SetMaxCount(-1);
    history.Redo();
    EXPECT_EQ(state.values[0], 2);

    state.onWrite = [this] { history.Clear(); };
    state.values[0] = 50;
    history.Record();
    EXPECT_TRUE(history.CanUndo());
    state.onWrite = nullptr;
}
