// The audio thread renders runs of blocks one after another and reads the rows inside them itself:
// the queue it hands them over with, the thread's queue of jobs, and the rows against those the main
// thread reads between blocks. Run under ThreadSanitizer, a missing order is a report.

#include "Host/AnalysisRun.h"
#include "Host/CAudioThread.h"
#include "Host/CBundleAnalyser.h"
#include "Host/CGeneratedSignal.h"
#include "Host/HostOptions.h"
#include "Host/HostRun.h"
#include "Host/TSingleProducerQueue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using namespace Host;

namespace
{
struct SItem
{
    int number = 0;
    // A pattern of the number through the whole item, so that a torn copy shows.
    int words[15] = {};

    static SItem Of(int number)
    {
        SItem item;
        item.number = number;
        for (int& word : item.words)
            word = number * 7 + 3;
        return item;
    }
    [[nodiscard]] bool IsWhole() const
    {
        for (const int word : words)
        {
            if (word != number * 7 + 3)
                return false;
        }
        return true;
    }
};
} // namespace

// Full and empty at the edges of its capacity, wherever the two ends stand in its room.
TEST(SingleProducerQueue, TakesItsCapacityAndGivesItemsBackInOrder)
{
    for (const size_t capacity : {size_t{1}, size_t{3}, size_t{8}})
    {
        SCOPED_TRACE(capacity);
        TSingleProducerQueue<SItem> queue(capacity);
        EXPECT_EQ(queue.GetCapacity(), capacity);
        int pushed = 0;
        int popped = 0;
        SItem item;
        // Rounds of different fills move the ends around the room.
        for (size_t round = 0; round < 3 * capacity + 2; ++round)
        {
            const size_t fill = 1 + round % capacity;
            for (size_t i = 0; i < fill; ++i)
                ASSERT_TRUE(queue.Push(SItem::Of(pushed++)));
            if (fill == capacity)
            {
                EXPECT_FALSE(queue.Push(SItem::Of(-1))) << "full";
            }
            for (size_t i = 0; i < fill; ++i)
            {
                ASSERT_TRUE(queue.Pop(item));
                EXPECT_EQ(item.number, popped++);
            }
            EXPECT_FALSE(queue.Pop(item)) << "empty";
        }
    }
}

// One thread pushes while another pops: every item arrives whole, once, in order.
TEST(SingleProducerQueue, HandsItemsBetweenTwoThreads)
{
    constexpr int kItems = 20000;
    TSingleProducerQueue<SItem> queue(16);
    std::thread producer([&queue] {
        for (int i = 0; i < kItems;)
        {
            if (queue.Push(SItem::Of(i)))
                ++i;
            else
                std::this_thread::yield();
        }
    });
    int expected = 0;
    SItem item;
    while (expected < kItems)
    {
        if (!queue.Pop(item))
        {
            std::this_thread::yield();
            continue;
        }
        ASSERT_EQ(item.number, expected);
        ASSERT_TRUE(item.IsWhole()) << "item " << expected;
        ++expected;
    }
    producer.join();
    EXPECT_FALSE(queue.Pop(item));
}

namespace
{
struct SJobLog
{
    // Plain data: only the thread's hand-over orders the accesses.
    std::vector<int> order;
    int value = 0;
    std::atomic<bool> release{false};
};

struct SQueuedJob
{
    SJobLog* log = nullptr;
    int number = 0;
    bool waitForRelease = false;
};
} // namespace

// A job started while another runs goes on behind it, on the thread's own, without the caller
// waiting: the caller may wait for the first alone, and every job sees what the one before it wrote.
TEST(AudioThread, RunsAJobStartedBehindAnotherAfterIt)
{
    CAudioThread audio;
    SJobLog log;
    const CAudioThread::Job job = [](void* data) {
        const auto& queued = *static_cast<SQueuedJob*>(data);
        while (queued.waitForRelease && !queued.log->release.load())
            std::this_thread::yield();
        queued.log->order.push_back(queued.number);
        queued.log->value = queued.log->value % 1000 * 10 + queued.number;
    };
    SQueuedJob first{&log, 1, true};
    SQueuedJob second{&log, 2, false};
    const uint64_t firstJob = audio.Start(job, &first);
    // The first is held up: starting the second must not wait for it.
    const uint64_t secondJob = audio.Start(job, &second);
    EXPECT_LT(firstJob, secondJob);
    log.release = true;
    audio.WaitFor(firstJob);
    audio.WaitFor(secondJob);
    EXPECT_EQ(log.order, (std::vector<int>{1, 2}));
    EXPECT_EQ(log.value, 12);

    // Many pairs, each waited for by its first job only before the next pair starts.
    for (int round = 0; round < 500; ++round)
    {
        SQueuedJob a{&log, 3, false};
        SQueuedJob b{&log, 4, false};
        log.order.clear();
        const uint64_t started = audio.Start(job, &a);
        audio.Start(job, &b);
        audio.WaitFor(started);
        ASSERT_EQ(log.order.front(), 3);
        audio.Wait();
        ASSERT_EQ(log.order, (std::vector<int>{3, 4}));
    }
}

namespace
{
// The bundle's analyser as the main thread drove it before its audio thread read rows: every block
// handed over and waited for alone, each row read by this thread after its block.
class CRowByRowAnalyser final : public IHostedAnalyser
{
public:
    explicit CRowByRowAnalyser(CBundleAnalyser& analyser) : m_analyser(analyser) {}

    bool ReadState(const std::string& path, std::string& error) override { return m_analyser.ReadState(path, error); }
    bool ApplyParameters(const CHostOptions& options, std::string& error) override
    {
        return m_analyser.ApplyParameters(options, error);
    }
    bool SaveState(std::string& bytes, std::string& reason) override { return m_analyser.SaveState(bytes, reason); }
    bool Start(double sampleRate, std::string& error) override { return m_analyser.Start(sampleRate, error); }
    void SendControlChange(const CControlChangeSetting& change) override { m_analyser.SendControlChange(change); }
    void RenderBlock(const float* left, const float* right, int frames) override
    {
        m_analyser.RenderBlock(left, right, frames);
    }
    bool Stop(std::string& error) override { return m_analyser.Stop(error); }
    std::vector<std::string> GetOutputNames() const override { return m_analyser.GetOutputNames(); }
    void ReadOutputs(std::vector<COutputValue>& values) override { m_analyser.ReadOutputs(values); }

private:
    CBundleAnalyser& m_analyser;
};

struct SRowsCase
{
    const char* name;
    int blockSize;
    double refreshRate;
    std::vector<CControlChangeSetting> changes;
    std::vector<double> pauses;
};

std::string RunThroughBundle(const SRowsCase& rowsCase, bool rowByRow)
{
    std::string error;
    const std::unique_ptr<CBundleAnalyser> analyser =
        CBundleAnalyser::Open(ORVAK_TEST_PRODUCT_BUNDLE, CGeneratedSignal::kSampleRate, error);
    EXPECT_NE(analyser, nullptr) << error;
    if (analyser == nullptr)
        return {};
    CRowByRowAnalyser driven(*analyser);
    CGeneratedSignal source;
    CHostOptions options;
    options.csv = true;
    options.blockSize = rowsCase.blockSize;
    options.refreshRate = rowsCase.refreshRate;
    options.controlChanges = rowsCase.changes;
    CRunPauses pauses;
    pauses.times = rowsCase.pauses;
    pauses.pause = [](size_t) {};
    std::ostringstream out;
    std::ostringstream err;
    IHostedAnalyser& target = rowByRow ? static_cast<IHostedAnalyser&>(driven) : *analyser;
    EXPECT_EQ(RunAnalysis(target, source, options, out, err, &pauses), kExitSuccess) << err.str();
    return out.str();
}
} // namespace

// The rows the audio thread reads are those this thread reads after each row's block, byte for byte:
// in runs of usual length, with more rows than the audio thread may read ahead (it stops for this
// thread to read one), around control changes the instance answers with tokens, and across pauses.
TEST(AudioRows, AreThoseTheMainThreadReadsAfterEachBlock)
{
    const std::vector<SRowsCase> cases = {
        {"usual rows", 512, 30.0, {}, {}},
        {"a row every block, more than the queue holds", 64, 750.0, {}, {}},
        {"control changes and pauses", 333, 45.0, {{1, 7, 127, 0.5}, {1, 7, 0, 2.25}, {16, 1, 64, 4.0}},
         {0.0, 1.0, 1.0001, 3.5}},
    };
    for (const SRowsCase& rowsCase : cases)
    {
        SCOPED_TRACE(rowsCase.name);
        const std::string read = RunThroughBundle(rowsCase, false);
        const std::string expected = RunThroughBundle(rowsCase, true);
        ASSERT_GT(std::count(expected.begin(), expected.end(), '\n'), 10);
        EXPECT_EQ(read, expected);
    }
}
