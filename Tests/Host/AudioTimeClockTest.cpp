// The clock of a run without a display follows the audio: each timer of the main thread's loop and of
// a message loop of its own ticks at the first block end at or after its time, never before the audio
// got there, and the real clock is back after the run, even when the audio fails part way.

#include "Host/AnalysisRun.h"
#include "Host/EditorRun.h"
#include "Host/FrameCountingAnalyser.h"
#include "Host/HostOptions.h"
#include "Host/HostRun.h"
#include "Host/IAudioSource.h"
#include "Host/IHostedAnalyser.h"
#include "Orvak/Core/ICommand.h"
#include "Orvak/System/CMessageLoop.h"
#include "Platform/Foundation/MonotonicClock.h"
#include "Platform/Foundation/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <ctime>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

using namespace Host;

namespace
{
constexpr double kClockRate = 48000.0;
constexpr int kBlock = 480; // 10 ms
constexpr uint64_t kMs = 1'000'000;

using CFrameCounter = HostTest::CFrameCountingAnalyser;

// Silence of a given length, which fails (a damaged file) after `goodFrames` when that is shorter.
class CSilence final : public IAudioSource
{
public:
    CSilence(int frames, int goodFrames) : m_left(frames), m_good(goodFrames) {}
    double GetSampleRate() const override { return kClockRate; }
    int GetChannelCount() const override { return 2; }
    int64_t GetFrameCount() const override { return m_left; }
    int Read(float* interleaved, int frames) override
    {
        int take = std::min(frames, m_left);
        if (take > m_good)
        {
            take = m_good;
            m_error = "cannot read audio file 'damaged.wav': Unspecified internal error.";
        }
        std::fill(interleaved, interleaved + 2 * take, 0.0f);
        m_left -= take;
        m_good -= take;
        return take;
    }
    const char* GetError() const override { return m_error.c_str(); }

private:
    int m_left;
    int m_good;
    std::string m_error;
};

// When a timer ticked on the run's clock, and how much audio had been rendered by then.
struct STick
{
    uint64_t clockNs;
    int64_t rendered;
};

class CTickLog
{
public:
    CTickLog(const CFrameCounter& audio, uint64_t startNs) : m_audio(audio), m_start(startNs) {}
    void Record()
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        m_ticks.push_back({Platform::Foundation::MonotonicNanoseconds() - m_start, m_audio.rendered.load()});
    }
    std::vector<STick> Ticks()
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        return m_ticks;
    }

private:
    const CFrameCounter& m_audio;
    const uint64_t m_start;
    std::mutex m_lock;
    std::vector<STick> m_ticks;
};

class CLogCommand final : public Orvak::Core::ICommand
{
public:
    explicit CLogCommand(CTickLog& log) : m_log(log) {}
    void Execute() override { m_log.Record(); }

private:
    CTickLog& m_log;
};

struct SRun
{
    int status = -1;
    std::vector<STick> mainTicks;
    std::vector<STick> loopTicks;
    // When the one pause came, on the run's clock.
    uint64_t pausedAtNs = 0;
};

// The audio through a counter on the audio's clock, a timer on this (the main) thread's loop and one
// on a message loop of its own, and a pause at `pauseSeconds`.
SRun RunOnAudioClock(CSilence& source, uint64_t mainPeriodNs, int loopPeriodMs, double pauseSeconds)
{
    CFrameCounter audio;
    CHostOptions options;
    options.blockSize = kBlock;
    options.csv = true;
    SRun run;
    CAudioTimeClock clock;
    const uint64_t start = Platform::Foundation::MonotonicNanoseconds();
    CTickLog mainLog(audio, start);
    CTickLog loopLog(audio, start);
    Platform::Foundation::IRunLoop& main = Platform::Foundation::CThread::Main()->RunLoop();
    const Platform::Foundation::TimerId mainTimer = main.AddTimer(mainPeriodNs, [&mainLog] { mainLog.Record(); });
    Orvak::System::CMessageLoopThread models;
    CLogCommand loopTick(loopLog);
    models.AddTimer(loopPeriodMs, &loopTick);

    CRunPauses pauses;
    pauses.times = {pauseSeconds};
    pauses.pause = [&](size_t) { run.pausedAtNs = Platform::Foundation::MonotonicNanoseconds() - start; };
    pauses.blockDone = [&](int64_t frames) {
        clock.MoveTo(frames, kClockRate);
        return true;
    };
    std::ostringstream out;
    std::ostringstream err;
    run.status = RunAnalysis(audio, source, options, out, err, &pauses);
    Orvak::Core::ICommand* command = &loopTick;
    models.RemoveTimer(command, false);
    main.RemoveTimer(mainTimer);
    run.mainTicks = mainLog.Ticks();
    run.loopTicks = loopLog.Ticks();
    return run;
}

uint64_t RealNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1'000'000'000u + static_cast<uint64_t>(now.tv_nsec);
}

// The clock reads the real time: between two reads of the system's clock, however long the thread
// was kept from running between them.
void ExpectTheRealClock(const char* when)
{
    const uint64_t before = RealNanoseconds();
    const uint64_t clock = Platform::Foundation::MonotonicNanoseconds();
    const uint64_t after = RealNanoseconds();
    EXPECT_LE(before, clock) << "the real clock is back " << when;
    EXPECT_LE(clock, after) << "the real clock is back " << when;
}

int64_t FramesAt(uint64_t ns)
{
    return static_cast<int64_t>(ns / kMs) * static_cast<int64_t>(kClockRate) / 1000;
}

// Each tick comes at the first block end at or after the timer's time (a main-loop timer keeps its
// phase; a message loop's period runs from its last tick), with exactly the audio up to then rendered.
void ExpectTicksOnTheAudio(const std::vector<STick>& ticks, uint64_t periodNs, bool phaseKept, size_t count)
{
    ASSERT_EQ(ticks.size(), count);
    const uint64_t block = 10 * kMs;
    uint64_t due = periodNs;
    for (size_t i = 0; i < ticks.size(); ++i)
    {
        SCOPED_TRACE("tick " + std::to_string(i));
        const uint64_t expected = (due + block - 1) / block * block;
        EXPECT_EQ(ticks[i].clockNs, expected);
        EXPECT_EQ(ticks[i].rendered, FramesAt(ticks[i].clockNs)) << "the audio and the clock go together";
        due = (phaseKept ? due : ticks[i].clockNs) + periodNs;
    }
}
} // namespace

TEST(AudioTimeClock, TimersTickAsTheAudioTimeSays)
{
    CSilence source(static_cast<int>(kClockRate) * 2, INT32_MAX);
    const SRun run = RunOnAudioClock(source, 25 * kMs, 40, 1.0);
    ASSERT_EQ(run.status, kExitSuccess);
    {
        SCOPED_TRACE("the main thread's loop");
        ExpectTicksOnTheAudio(run.mainTicks, 25 * kMs, true, 80);
    }
    {
        SCOPED_TRACE("a message loop's thread");
        ExpectTicksOnTheAudio(run.loopTicks, 40 * kMs, false, 50);
    }
    EXPECT_EQ(run.pausedAtNs, 1000 * kMs) << "a pause stands at the audio's time";
    ExpectTheRealClock("after the run");
}

// Audio that fails half way ends the run at once: the clock stops where the audio did, a pause past
// that point still comes (at the end), and the real clock is back.
TEST(AudioTimeClock, AudioFailingPartWayEndsTheRunAndGivesTheRealClockBack)
{
    CSilence source(static_cast<int>(kClockRate) * 4, static_cast<int>(kClockRate) / 2);
    const SRun run = RunOnAudioClock(source, 25 * kMs, 40, 3.0);
    EXPECT_EQ(run.status, kExitFailure);
    ASSERT_FALSE(run.mainTicks.empty());
    EXPECT_EQ(run.mainTicks.back().clockNs, 500 * kMs);
    ASSERT_FALSE(run.loopTicks.empty());
    EXPECT_LE(run.loopTicks.back().clockNs, 500 * kMs);
    EXPECT_EQ(run.pausedAtNs, 500 * kMs) << "the pause comes where the audio ended";
    ExpectTheRealClock("after a run whose audio failed");
}
