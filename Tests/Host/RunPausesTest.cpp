#include "Host/AnalysisRun.h"
#include "Host/CGeneratedSignal.h"
#include "Host/FrameCountingAnalyser.h"
#include "Host/HostOptions.h"
#include "Host/IHostedAnalyser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

using namespace Host;

namespace
{
// Counts the frames it is given, and whether a run of blocks is still out.
class CCountingAnalyser final : public HostTest::CFrameCountingAnalyser
{
public:
    void StartBlocks(const CBlocks& blocks) override
    {
        running = true;
        IHostedAnalyser::StartBlocks(blocks);
    }
    void FinishBlocks() override { running = false; }

    bool running = false;
};

// The audio waits at each pause: the blocks up to the first block end at or after its time are
// rendered, none after it; pauses come in time order, a time past the end at the end.
TEST(RunPauses, TheAudioWaitsAtEachTime)
{
    CCountingAnalyser analyser;
    CGeneratedSignal source;
    CHostOptions options;
    options.blockSize = 480; // 10 ms at the signal's rate
    options.csv = true;
    struct SStop
    {
        size_t index;
        long long rendered;
        bool running;
    };
    std::vector<SStop> stops;
    CRunPauses pauses;
    pauses.times = {4.0, 0.0, 100.0, 1.005, 1.0};
    pauses.pause = [&](size_t index) { stops.push_back({index, analyser.rendered.load(), analyser.running}); };
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(RunAnalysis(analyser, source, options, out, err, &pauses), 0) << err.str();

    const long long total = analyser.rendered.load();
    const std::vector<SStop> expected = {
        {1, 0, false}, {4, 48000, false}, {3, 48480, false}, {0, 192000, false}, {2, total, false}};
    ASSERT_EQ(stops.size(), expected.size());
    for (size_t i = 0; i < stops.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(stops[i].index, expected[i].index);
        EXPECT_EQ(stops[i].rendered, expected[i].rendered);
        EXPECT_FALSE(stops[i].running) << "no block is out while paused";
    }

    // The rows are those of a run without pauses.
    CCountingAnalyser plain;
    CGeneratedSignal again;
    std::ostringstream plainOut;
    ASSERT_EQ(RunAnalysis(plain, again, options, plainOut, err), 0);
    EXPECT_EQ(out.str(), plainOut.str());
}

// Paced block by block, the host meets the audio thread after every block; asked for runs up to
// the rows, only where a row is read, a pause falls or the audio ends. The rows stay the same.
TEST(RunPauses, PacedBlocksGoARowAtATimeWhenAsked)
{
    CHostOptions options;
    options.blockSize = 480; // 10 ms at the signal's rate; a row every few blocks
    options.csv = true;
    std::string rowsOf[2];
    std::vector<int64_t> metOf[2];
    for (const bool runsToRows : {false, true})
    {
        SCOPED_TRACE(runsToRows ? "runs to rows" : "block by block");
        CCountingAnalyser analyser;
        CGeneratedSignal source;
        CRunPauses pauses;
        pauses.times = {1.005};
        pauses.pause = [](size_t) {};
        std::vector<int64_t>& met = metOf[runsToRows ? 1 : 0];
        pauses.blockDone = [&](int64_t frames) {
            EXPECT_FALSE(analyser.running);
            met.push_back(frames);
            return true;
        };
        pauses.runsToRows = runsToRows;
        std::ostringstream out;
        std::ostringstream err;
        ASSERT_EQ(RunAnalysis(analyser, source, options, out, err, &pauses), 0) << err.str();
        rowsOf[runsToRows ? 1 : 0] = out.str();
    }
    EXPECT_EQ(rowsOf[1], rowsOf[0]);

    const int64_t total = metOf[0].empty() ? 0 : metOf[0].back();
    ASSERT_EQ(metOf[0].size(), static_cast<size_t>(total / 480));
    // Where the rows stand, from their times (the first column, after the heading).
    std::vector<int64_t> expected = {48480, total};
    std::istringstream rows(rowsOf[0]);
    std::string line;
    std::getline(rows, line);
    while (std::getline(rows, line))
        expected.push_back(static_cast<int64_t>(std::llround(std::stod(line) * CGeneratedSignal::kSampleRate)));
    std::sort(expected.begin(), expected.end());
    expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
    EXPECT_TRUE(std::includes(metOf[1].begin(), metOf[1].end(), expected.begin(), expected.end()));
    // The run read while the pause waited to be met ends one block after it.
    EXPECT_LE(metOf[1].size(), expected.size() + 1);
    EXPECT_LT(metOf[1].size() * 3, metOf[0].size());
}
} // namespace
