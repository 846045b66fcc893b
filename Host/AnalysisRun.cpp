#include "Host/AnalysisRun.h"

#include "Host/HostOptions.h"
#include "Host/HostRun.h"
#include "Host/IAudioSource.h"
#include "Host/IHostedAnalyser.h"
#include "Orvak/Audio/DSP/COutputDataSync.h"
#include "PluginsFilters/CLumetraPro.h"
#include "Orvak/DataModel/Objects/IConstProductInfo.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <ostream>
#include <vector>

namespace Host
{
namespace
{
std::string Seconds(int64_t frames, double sampleRate)
{
    char text[48];
    std::snprintf(text, sizeof text, "%.3f s", static_cast<double>(frames) / sampleRate);
    return text;
}

void WriteHeading(std::ostream& out, const CHostOptions& options, const IAudioSource& source)
{
    const char* product = PluginsFilters::GetProductInfo().GetName();
    const std::string what = options.audioFile.empty() ? "the generated signal" : "'" + options.audioFile + "'";
    const CRowPacing pacing = ComputeRowPacing(source.GetSampleRate(), options.refreshRate, options.blockSize);
    char details[256];
    std::snprintf(details, sizeof details,
                  "%g Hz, %s, %s; blocks of %d frames; outputs read at %g Hz: every %d block%s, %.4g rows/s reached",
                  source.GetSampleRate(), source.GetChannelCount() == 1 ? "mono" : "stereo",
                  Seconds(source.GetFrameCount(), source.GetSampleRate()).c_str(), options.blockSize,
                  options.refreshRate, pacing.blocksPerRow, pacing.blocksPerRow == 1 ? "" : "s", pacing.reachedRate);
    out << (product != nullptr ? product : "") << ", analysing " << what
        << (options.direct ? " in this process" : " through the plug-in bundle") << ": " << details << "\n\n";
}

// The source's interleaved frames as the analyser's two input channels; mono feeds both.
void SplitChannels(const float* interleaved, int channels, int frames, float* left, float* right)
{
    const int second = channels > 1 ? 1 : 0;
    for (int i = 0; i < frames; ++i)
    {
        const float* frame = interleaved + static_cast<ptrdiff_t>(i) * channels;
        left[i] = frame[0];
        right[i] = frame[second];
    }
}

// The control changes due by the end of a block, in time order (equal times in command-line order).
class CControlChangeQueue
{
public:
    explicit CControlChangeQueue(std::vector<CControlChangeSetting> changes) : m_changes(std::move(changes))
    {
        std::stable_sort(m_changes.begin(), m_changes.end(),
                         [](const auto& a, const auto& b) { return a.seconds < b.seconds; });
    }

    // Hands the changes due before the block starting at `seconds` ends to the analyser.
    void SendDue(IHostedAnalyser& analyser, double blockStart)
    {
        while (m_next < m_changes.size() && m_changes[m_next].seconds <= blockStart)
            analyser.SendControlChange(m_changes[m_next++]);
    }

private:
    std::vector<CControlChangeSetting> m_changes;
    size_t m_next = 0;
};

bool Fail(std::ostream& err, const std::string& error)
{
    err << kProgram << ": " << error << "\n";
    return false;
}
} // namespace

CRowPacing ComputeRowPacing(double sampleRate, double refreshRate, int blockSize)
{
    Orvak::Audio::DSP::COutputDataSync sync;
    sync.SetRefreshRate(refreshRate);
    sync.SetSampleRate(sampleRate);
    const int64_t period = sync.GetPeriod();
    const int64_t block = std::max(blockSize, 1);
    CRowPacing pacing;
    pacing.blocksPerRow = static_cast<int>(std::max<int64_t>(1, (period + block - 1) / block));
    pacing.reachedRate = sampleRate / (static_cast<double>(pacing.blocksPerRow) * static_cast<double>(block));
    return pacing;
}

int RunAnalysis(IHostedAnalyser& analyser, IAudioSource& source, const CHostOptions& options, std::ostream& out,
                std::ostream& err)
{
    std::string error;
    if (!options.stateIn.empty() && !analyser.ReadState(options.stateIn, error))
        return Fail(err, error), kExitFailure;
    if (!analyser.ApplyParameters(options, error))
        return Fail(err, error), kExitUsage;
    const double sampleRate = source.GetSampleRate();
    if (!analyser.Start(sampleRate, error))
        return Fail(err, error), kExitFailure;

    COutputPrinter printer(out, options.csv ? COutputPrinter::EFormat::kCsv : COutputPrinter::EFormat::kTable,
                           analyser.GetOutputNames());
    if (!options.csv)
        WriteHeading(out, options, source);
    printer.WriteHeader();

    // The rows follow the host's own pacing, as a host reads its meters between blocks; the values
    // are those of the analyser's last output transfer.
    Orvak::Audio::DSP::COutputDataSync rows;
    rows.SetRefreshRate(options.refreshRate);
    rows.SetSampleRate(sampleRate);
    CControlChangeQueue changes(options.controlChanges);
    std::vector<COutputValue> values;

    const int channels = source.GetChannelCount();
    std::vector<float> block(static_cast<size_t>(options.blockSize) * static_cast<size_t>(channels));
    std::vector<float> left(static_cast<size_t>(options.blockSize));
    std::vector<float> right(static_cast<size_t>(options.blockSize));
    int64_t position = 0;
    int64_t lastRow = -1;
    for (int frames = source.Read(block.data(), options.blockSize); frames > 0;
         frames = source.Read(block.data(), options.blockSize))
    {
        SplitChannels(block.data(), channels, frames, left.data(), right.data());
        changes.SendDue(analyser, static_cast<double>(position) / sampleRate);
        analyser.RenderBlock(left.data(), right.data(), frames);
        position += frames;
        rows.Advance(frames);
        if (rows.IsDue())
        {
            rows.Reset();
            analyser.ReadOutputs(values);
            printer.WriteRow(static_cast<double>(position) / sampleRate, values);
            lastRow = position;
        }
    }
    // The last row stands at the end of the audio, whatever the pacing left.
    if (position > 0 && lastRow != position)
    {
        analyser.ReadOutputs(values);
        printer.WriteRow(static_cast<double>(position) / sampleRate, values);
    }
    const bool delivered = analyser.Stop(error);

    out.flush();
    if (!delivered)
        return Fail(err, error), kExitFailure;
    const std::string analysed = std::to_string(position) + " frames (" + Seconds(position, sampleRate) + ")";
    if (*source.GetError() != '\0')
        return Fail(err, std::string(source.GetError()) + "; the rows above cover the " + analysed + " read before"),
               kExitFailure;
    const std::string shortfall = source.DescribeShortfall();
    if (!shortfall.empty())
        err << kProgram << ": warning: '" << options.audioFile << "' is cut short: " << shortfall
            << "; analysed the " << analysed << " it holds\n";
    if (!out)
        return Fail(err, "cannot write the outputs"), kExitFailure;
    if (!options.stateOut.empty() && !analyser.WriteState(options.stateOut, error))
        return Fail(err, error), kExitFailure;
    return kExitSuccess;
}
} // namespace Host
