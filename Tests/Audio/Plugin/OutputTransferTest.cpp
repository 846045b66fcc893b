// The audio thread's side of the output transfer: it allocates nothing once warmed up, never waits
// for a reader, and what it could not do at one transfer it does at the next.

#include "Orvak/Audio/DSP/CRenderRoad.h"
#include "Orvak/Audio/Plugin/CAudioPluginInternals.h"
#include "Orvak/Audio/Plugin/CAudioPluginRoadInstance.h"

#include "Audio/DSP/AllocationCounter.h"
#include "Audio/Plugin/PluginTestFilter.h"
#include "Audio/Plugin/PluginTestSupport.h"
#include "Orvak/Core/TCommand.h"
#include "Orvak/Math/CConstantFunction.h"
#include "Orvak/Math/IFunction.h"
#include "PluginsFilters/CLumetraPro.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using Orvak::Audio::Plugin::CAudioPluginInternalsBase;
using PluginTests::CPluginTestFilter;
using PluginTests::TakeText;

namespace
{
// A gate one thread waits at until another opens it.
class CGate
{
public:
    void Open()
    {
        {
            std::lock_guard<std::mutex> guard(m_mutex);
            m_open = true;
        }
        m_changed.notify_all();
    }
    void Wait()
    {
        std::unique_lock<std::mutex> guard(m_mutex);
        m_changed.wait(guard, [this] { return m_open; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_open = false;
};

// Counts an event's notifications from any thread.
class CSharedEventCount
{
public:
    explicit CSharedEventCount(Orvak::Core::IEventProvider& event) : m_event(event) { m_event.AddListener(m_command); }
    ~CSharedEventCount() { m_event.RemoveListener(m_command); }
    CSharedEventCount(const CSharedEventCount&) = delete;
    CSharedEventCount& operator=(const CSharedEventCount&) = delete;
    int Take() { return m_count.exchange(0); }

private:
    void OnEvent() { ++m_count; }

    Orvak::Core::IEventProvider& m_event;
    Orvak::Core::TCommand<CSharedEventCount> m_command{this, &CSharedEventCount::OnEvent};
    std::atomic<int> m_count{0};
};

class OutputTransferTest : public ::testing::Test
{
protected:
    CAudioPluginInternalsBase& MakeInternals(int curves, int strings)
    {
        m_filter = new CPluginTestFilter(2, 1, curves, 0, strings);
        m_internals = std::make_unique<CAudioPluginInternalsBase>(m_filter, 50.0, nullptr, nullptr, &m_configuration);
        return *m_internals;
    }
    float HeldCurve(int index)
    {
        std::unique_ptr<Orvak::Math::IFunction> copy(m_internals->GetOutputCurves().GetItem(index).CreateValue());
        return copy->Evaluate(0.0f);
    }

    PluginTests::CTestConfiguration m_configuration;
    CPluginTestFilter* m_filter = nullptr;
    std::unique_ptr<CAudioPluginInternalsBase> m_internals;
};

// One second of partly correlated noise in stereo blocks.
std::vector<float> Noise(uint32_t seed, int frames)
{
    std::vector<float> samples(static_cast<size_t>(frames));
    for (float& sample : samples)
    {
        seed = seed * 1664525u + 1013904223u;
        sample = static_cast<float>(seed >> 8) / 16777216.0f - 0.5f;
    }
    return samples;
}
} // namespace

// After a warm-up the whole road through the instance, transfers with their curve copies and events
// included, makes no allocation on the audio thread.
TEST_F(OutputTransferTest, AudioThreadAllocatesNothingOnceWarmedUp)
{
    constexpr double kRate = 48000.0;
    constexpr int kBlock = 512;
    auto* analyser = new PluginsFilters::CLumetraPro();
    CAudioPluginInternalsBase internals(analyser, 50.0, nullptr, nullptr, &m_configuration);
    Orvak::Audio::Plugin::CAudioPluginRoadInstance instance(internals);
    Orvak::Audio::DSP::CRenderRoad road(instance, kRate, 50.0);
    CSharedEventCount announced(internals.GetOutputCurves().GetItem(0).GetValueChangedEventProvider());
    const std::vector<float> left = Noise(1u, static_cast<int>(kRate));
    const std::vector<float> right = Noise(2u, static_cast<int>(kRate));

    auto play = [&](int from, int to) {
        int transfers = 0;
        for (int start = from; start + kBlock <= to; start += kBlock)
        {
            const float* inputs[] = {left.data() + start, right.data() + start};
            transfers += road.Render(inputs, 2, nullptr, 0, kBlock) ? 1 : 0;
        }
        return transfers;
    };
    // Two transfers give every spare its size.
    ASSERT_GE(play(0, 12 * kBlock), 2);
    road.SetHostValue(PluginsFilters::kInputPrecision, 200.0f);
    ASSERT_GE(play(12 * kBlock, 24 * kBlock), 2) << "a finer histogram grows the copies once more";
    announced.Take();

    int transfers = 0;
    long allocations = 0;
    {
        const OrvakTest::CountAllocations counter;
        transfers = play(24 * kBlock, static_cast<int>(kRate));
        allocations = counter.GetCount();
    }
    EXPECT_EQ(allocations, 0);
    EXPECT_GT(transfers, 30);
    EXPECT_EQ(announced.Take(), transfers) << "the curve is copied and announced at every transfer";
}

// While a reader on another thread holds the output lock, a transfer leaves everything, flags and
// texts included, to the next one; that one stores it all and announces each change once.
TEST_F(OutputTransferTest, TransferNeverWaitsForAReader)
{
    CAudioPluginInternalsBase& internals = MakeInternals(1, 1);
    CSharedEventCount curve(internals.GetOutputCurves().GetItem(0).GetValueChangedEventProvider());
    CSharedEventCount text(internals.GetOutputStrings().GetItem(0).GetValueChangedEventProvider());
    m_filter->ChangeCurve(0, 4.0f);
    m_filter->strings.SetValue(0, "R 12");

    CGate locked;
    CGate release;
    std::thread reader([&] {
        internals.GetOutputCurves().GetFactory(0).Lock();
        locked.Open();
        release.Wait();
        internals.GetOutputCurves().GetFactory(0).Unlock();
    });
    locked.Wait();
    internals.UpdateOutputData();
    EXPECT_EQ(curve.Take(), 0);
    EXPECT_EQ(text.Take(), 0);
    EXPECT_TRUE(m_filter->curvesDirty.items[0].IsDirty()) << "kept for the next transfer";
    release.Open();
    reader.join();
    EXPECT_EQ(HeldCurve(0), 0.0f);

    internals.UpdateOutputData();
    EXPECT_EQ(curve.Take(), 1);
    EXPECT_EQ(text.Take(), 1);
    EXPECT_FALSE(m_filter->curvesDirty.items[0].IsDirty());
    EXPECT_EQ(HeldCurve(0), 4.0f);
    EXPECT_EQ(TakeText(internals.GetOutputStrings().GetItem(0).CreateValue()), "R 12");
}

// An event that another thread is notifying at the moment of a transfer does not hold the audio thread
// up: the transfer stores the value and its other listeners hear of it at once; the listener still
// running on the other thread runs once more there when it returns, so it hears of it too.
TEST_F(OutputTransferTest, BusyEventNeverHoldsTheTransferUp)
{
    CAudioPluginInternalsBase& internals = MakeInternals(1, 0);
    auto& factory = internals.GetOutputCurves().GetFactory(0);
    CGate inListener;
    CGate release;
    std::atomic<std::thread::id> blockOn{};
    std::atomic<int> blockerRuns{0};
    struct SBlocker
    {
        CGate& entered;
        CGate& release;
        std::atomic<std::thread::id>& blockOn;
        std::atomic<int>& runs;
        void OnEvent()
        {
            ++runs;
            if (std::this_thread::get_id() != blockOn.load())
                return;
            entered.Open();
            release.Wait();
        }
    } blocker{inListener, release, blockOn, blockerRuns};
    Orvak::Core::TCommand<SBlocker> blockingListener(&blocker, &SBlocker::OnEvent);
    factory.GetValueChangedEventProvider().AddListener(blockingListener);
    CSharedEventCount announced(factory.GetValueChangedEventProvider());

    // Another thread's notification of the same event sits in a listener.
    std::thread other([&] {
        blockOn = std::this_thread::get_id();
        factory.SetValue(Orvak::Math::CConstantFunction(1.0f));
    });
    inListener.Wait();
    m_filter->ChangeCurve(0, 7.0f);
    internals.UpdateOutputData();
    EXPECT_FALSE(m_filter->curvesDirty.items[0].IsDirty()) << "stored at once";
    EXPECT_EQ(announced.Take(), 1) << "announced at once to the listener that was free";
    EXPECT_EQ(blockerRuns.load(), 1) << "the busy listener is not run a second time at once";
    release.Open();
    other.join();
    EXPECT_EQ(blockerRuns.load(), 2) << "run again on its own thread for the transfer";
    EXPECT_EQ(announced.Take(), 1) << "the other thread's own notification";
    EXPECT_EQ(HeldCurve(0), 7.0f);

    internals.UpdateOutputData();
    EXPECT_EQ(announced.Take(), 0) << "nothing left to announce";
    factory.GetValueChangedEventProvider().RemoveListener(blockingListener);
}

// Readers on other threads take copies, and listen and stop listening, while the audio thread
// transfers: under the lock a reader always finds the curve and the text of one same transfer.
TEST_F(OutputTransferTest, ReadersAlwaysSeeWholeTransfers)
{
    constexpr int kTransfers = 2000;
    CAudioPluginInternalsBase& internals = MakeInternals(1, 1);
    std::atomic<bool> done{false};
    std::atomic<int> mismatches{0};
    std::atomic<int> reads{0};

    auto read = [&] {
        auto& curves = internals.GetOutputCurves();
        auto& texts = internals.GetOutputStrings();
        while (!done.load())
        {
            CSharedEventCount listening(curves.GetItem(0).GetValueChangedEventProvider());
            curves.GetFactory(0).Lock();
            std::unique_ptr<Orvak::Math::IFunction> curve(curves.GetItem(0).CreateValue());
            const std::string text = TakeText(texts.GetItem(0).CreateValue());
            curves.GetFactory(0).Unlock();
            // Before the first transfer: the filter's first text, empty, beside a curve at 0.
            const std::string expected = text.empty() ? "0" : text;
            if (std::to_string(static_cast<int>(curve->Evaluate(0.0f))) != expected)
                ++mismatches;
            ++reads;
        }
    };
    std::thread first(read);
    std::thread second(read);
    // At least kTransfers, and on until the readers have read a fair number of times.
    int last = 0;
    while (last < kTransfers || reads.load() < 200)
    {
        ++last;
        m_filter->ChangeCurve(0, static_cast<float>(last));
        m_filter->strings.SetValue(0, std::to_string(last).c_str());
        internals.UpdateOutputData();
    }
    done = true;
    first.join();
    second.join();
    internals.UpdateOutputData();

    EXPECT_EQ(mismatches.load(), 0);
    EXPECT_EQ(HeldCurve(0), static_cast<float>(last));
    EXPECT_EQ(TakeText(internals.GetOutputStrings().GetItem(0).CreateValue()), std::to_string(last));
}
