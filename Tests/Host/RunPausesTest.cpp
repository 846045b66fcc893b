#include "Host/AnalysisRun.h"
#include "Host/CGeneratedSignal.h"
#include "Host/FrameCountingAnalyser.h"
#include "Host/HostOptions.h"
#include "Host/IHostedAnalyser.h"

#include <gtest/gtest.h>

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
} // namespace
