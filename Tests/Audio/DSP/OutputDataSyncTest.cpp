#include "Orvak/Audio/DSP/COutputDataSync.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>

using Orvak::Audio::DSP::COutputDataSync;

namespace
{
// Runs `blocks` blocks of `frames` frames as the audio thread does (advance, check, reset on a
// transfer) and returns one character per block: 'x' for a transfer, '.' otherwise.
std::string DuePattern(COutputDataSync& sync, int frames, int blocks)
{
    std::string pattern;
    for (int b = 0; b < blocks; ++b)
    {
        sync.Advance(frames);
        const bool due = sync.IsDue();
        if (due)
            sync.Reset();
        pattern += due ? 'x' : '.';
    }
    return pattern;
}
} // namespace

TEST(COutputDataSync, PeriodIsTheTruncatedQuotientOfTheRates)
{
    struct Case
    {
        double sampleRate;
        double refreshRate;
        int period;
    };
    const Case cases[] = {
        {44100, 30, 1470}, {48000, 7, 6857}, {44100, 50, 882}, {44100, 0, 0}, {44100, 88200, 0}, {0, 30, 0},
        // Rates that would make the conversion undefined: no period, or "practically never".
        {44100, -30, 0}, {44100, std::nan(""), 0}, {44100, 1e-9, INT_MAX},
        {44100, std::numeric_limits<double>::infinity(), 0},
    };
    for (const Case& c : cases)
    {
        COutputDataSync sync;
        sync.SetRefreshRate(c.refreshRate);
        sync.SetSampleRate(c.sampleRate);
        EXPECT_EQ(sync.GetPeriod(), c.period) << c.sampleRate << " / " << c.refreshRate;

        COutputDataSync reversed;
        reversed.SetSampleRate(c.sampleRate);
        reversed.SetRefreshRate(c.refreshRate);
        EXPECT_EQ(reversed.GetPeriod(), c.period) << c.sampleRate << " / " << c.refreshRate;
    }
}

TEST(COutputDataSync, TransfersAtTheFirstBlockAfterEachPeriodWithoutCarryingTheOvershoot)
{
    COutputDataSync sync;
    sync.SetRefreshRate(30);
    sync.SetSampleRate(44100);
    EXPECT_EQ(sync.GetRefreshRate(), 30.0);
    // Due at once after the sample rate is set, then every third block of 512 (1536 >= 1470).
    EXPECT_EQ(DuePattern(sync, 512, 10), "x..x..x..x");
}

TEST(COutputDataSync, EveryBlockIsDueWithoutAPeriod)
{
    COutputDataSync fresh;
    EXPECT_TRUE(fresh.IsDue());
    EXPECT_EQ(DuePattern(fresh, 512, 3), "xxx");

    COutputDataSync sync;
    sync.SetRefreshRate(30);
    sync.SetSampleRate(44100);
    DuePattern(sync, 512, 2);
    sync.SetRefreshRate(0);
    EXPECT_EQ(DuePattern(sync, 64, 3), "xxx");
}

TEST(COutputDataSync, ARefreshRateChangeKeepsTheCount)
{
    COutputDataSync sync;
    sync.SetRefreshRate(10);
    sync.SetSampleRate(1000);
    DuePattern(sync, 10, 1);
    sync.Advance(60);
    sync.SetRefreshRate(20);
    EXPECT_TRUE(sync.IsDue()) << "60 samples counted, period now 50";
}

TEST(COutputDataSync, CountStopsInsteadOfWrapping)
{
    COutputDataSync sync;
    sync.SetRefreshRate(1e-9);
    sync.SetSampleRate(44100);
    ASSERT_TRUE(sync.IsDue());
    sync.Advance(512);
    EXPECT_TRUE(sync.IsDue());
    sync.Reset();
    EXPECT_FALSE(sync.IsDue());
}
