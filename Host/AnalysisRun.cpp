#include "Host/AnalysisRun.h"

#include "Host/CRunOutputs.h"
#include "Host/EditorOptions.h"
#include "Host/HostFileRead.h"
#include "Host/HostOptions.h"
#include "Host/HostRun.h"
#include "Host/HostText.h"
#include "Host/IAudioSource.h"
#include "Host/IHostedAnalyser.h"
#include "Orvak/Audio/DSP/COutputDataSync.h"
#include "PluginsFilters/CLumetraPro.h"
#include "Orvak/DataModel/Objects/IConstProductInfo.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <system_error>
#include <utility>
#include <vector>

namespace Host
{
namespace
{
void WriteHeading(std::ostream& out, const CHostOptions& options, const IAudioSource& source)
{
    const char* product = PluginsFilters::GetProductInfo().GetName();
    const std::string what = options.audioFile.empty() ? "the generated signal" : "'" + options.audioFile + "'";
    const CRowPacing pacing = ComputeRowPacing(source.GetSampleRate(), options.refreshRate, options.blockSize);
    char details[256];
    std::snprintf(details, sizeof details,
                  "%g Hz, %s, %s; blocks of %d frames; outputs read at %g Hz: every %d block%s, %.4g row%s/s reached",
                  source.GetSampleRate(), source.GetChannelCount() == 1 ? "mono" : "stereo",
                  SecondsText(source.GetFrameCount(), source.GetSampleRate()).c_str(), options.blockSize,
                  options.refreshRate, pacing.blocksPerRow, pacing.blocksPerRow == 1 ? "" : "s", pacing.reachedRate,
                  pacing.reachedRate == 1.0 ? "" : "s");
    out << (product != nullptr ? product : "") << ", analysing " << what
        << (options.direct ? " in this process" : " through the plug-in bundle") << ": " << details << "\n\n";
}

// The source's interleaved frames as the analyser's two input channels; mono feeds both. Answers
// how many samples are no number (NaN or infinite): the analyser cannot place them.
int64_t SplitChannels(const float* interleaved, int channels, int frames, float* left, float* right)
{
    const int second = channels > 1 ? 1 : 0;
    int64_t unplaceable = 0;
    for (int i = 0; i < frames; ++i)
    {
        const float* frame = interleaved + static_cast<ptrdiff_t>(i) * channels;
        left[i] = frame[0];
        right[i] = frame[second];
        unplaceable += (std::isfinite(frame[0]) ? 0 : 1) + (channels > 1 && !std::isfinite(frame[1]) ? 1 : 0);
    }
    return unplaceable;
}

// The run's pauses in time order (equal times in the order given).
class CPauseQueue
{
public:
    explicit CPauseQueue(const CRunPauses* pauses) : m_pauses(pauses)
    {
        if (pauses == nullptr)
            return;
        for (size_t i = 0; i < pauses->times.size(); ++i)
            m_order.push_back(i);
        std::stable_sort(m_order.begin(), m_order.end(),
                         [pauses](size_t a, size_t b) { return pauses->times[a] < pauses->times[b]; });
    }

    [[nodiscard]] bool IsDue(double seconds) const
    {
        return m_next < m_order.size() && m_pauses->times[m_order[m_next]] <= seconds;
    }
    void PauseDue(double seconds)
    {
        while (IsDue(seconds))
            m_pauses->pause(m_order[m_next++]);
    }
    // Every pause not reached within the audio, at its end.
    void PauseRest()
    {
        while (m_next < m_order.size())
            m_pauses->pause(m_order[m_next++]);
    }

private:
    const CRunPauses* m_pauses;
    std::vector<size_t> m_order;
    size_t m_next = 0;
};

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

    // Whether a change falls due at a block starting at `blockStart`.
    [[nodiscard]] bool IsDue(double blockStart) const
    {
        return m_next < m_changes.size() && m_changes[m_next].seconds <= blockStart;
    }

    // The changes timed after the end of the audio, as they were typed.
    [[nodiscard]] std::string DescribeUnsent() const
    {
        std::string list;
        for (size_t i = m_next; i < m_changes.size(); ++i)
        {
            const CControlChangeSetting& change = m_changes[i];
            char text[96];
            std::snprintf(text, sizeof text, "%s--cc %d,%d,%d@%g", list.empty() ? "" : ", ", change.channel,
                          change.controller, change.value, change.seconds);
            list += text;
        }
        return list;
    }

private:
    std::vector<CControlChangeSetting> m_changes;
    size_t m_next = 0;
};

// Blocks laid end to end for the audio thread to render in one go, with the rows read inside them;
// the host sends changes or pauses only between runs.
class CBlockRun
{
public:
    // More frames than a row's period needs at any usual rate; a longer period is cut into runs.
    static constexpr int kMostFrames = 65536;

    CBlockRun(int blockSize, int channels)
        : m_blockSize(blockSize), m_channels(channels),
          m_capacity(std::max(blockSize, kMostFrames / blockSize * blockSize)),
          m_interleaved(static_cast<size_t>(blockSize) * static_cast<size_t>(channels)),
          m_left(new float[static_cast<size_t>(m_capacity)]), m_right(new float[static_cast<size_t>(m_capacity)])
    {
        m_frames.reserve(static_cast<size_t>(m_capacity / blockSize));
        m_rows.reserve(m_frames.capacity());
        m_rowEnds.reserve(m_frames.capacity());
    }

    void Clear()
    {
        m_frames.clear();
        m_rows.clear();
        m_rowEnds.clear();
        m_length = 0;
    }
    // A row is read at the end of the last block read, which ends at `end` in the audio.
    void AddRow(int64_t end)
    {
        m_rows.push_back(static_cast<int>(m_frames.size()) - 1);
        m_rowEnds.push_back(end);
    }
    [[nodiscard]] const std::vector<int64_t>& GetRowEnds() const { return m_rowEnds; }
    // Reads the source's next block onto the end of the run; answers its frames (0 at the end).
    int ReadBlock(IAudioSource& source)
    {
        const int frames = source.Read(m_interleaved.data(), m_blockSize);
        if (frames <= 0)
            return 0;
        m_unplaceable += SplitChannels(m_interleaved.data(), m_channels, frames, m_left.get() + m_length,
                                       m_right.get() + m_length);
        m_frames.push_back(frames);
        m_length += frames;
        return frames;
    }
    [[nodiscard]] bool IsFull() const { return m_length + m_blockSize > m_capacity; }
    [[nodiscard]] bool IsEmpty() const { return m_frames.empty(); }
    // The run's blocks, until the analyser's FinishBlocks: the run stays unchanged until then.
    void StartIn(IHostedAnalyser& analyser) const
    {
        CBlocks blocks;
        blocks.left = m_left.get();
        blocks.right = m_right.get();
        blocks.frames = m_frames.data();
        blocks.count = static_cast<int>(m_frames.size());
        blocks.rows = m_rows.data();
        blocks.rowCount = static_cast<int>(m_rows.size());
        analyser.StartBlocks(blocks);
    }
    [[nodiscard]] int64_t GetUnplaceableSamples() const { return m_unplaceable; }

    // Where the run starts and ends in the audio.
    int64_t start = 0;
    int64_t end = 0;

private:
    int m_blockSize;
    int m_channels;
    int m_capacity;
    std::vector<float> m_interleaved;
    // The channels of the run's frames, [0, m_length) filled; left unfilled when made, so that a short
    // file touches only the part it fills.
    std::unique_ptr<float[]> m_left;
    std::unique_ptr<float[]> m_right;
    std::vector<int> m_frames;
    // The blocks at whose end a row is read, and where each ends in the audio.
    std::vector<int> m_rows;
    std::vector<int64_t> m_rowEnds;
    int m_length = 0;
    int64_t m_unplaceable = 0;
};

bool Fail(std::ostream& err, const std::string& error)
{
    err << kProgram << ": " << error << "\n";
    return false;
}
} // namespace

std::string SecondsText(int64_t frames, double sampleRate)
{
    char text[48];
    std::snprintf(text, sizeof text, "%.3f s", static_cast<double>(frames) / sampleRate);
    return text;
}

bool CheckWritable(const std::string& path, const std::string& what, std::string& error)
{
    std::error_code failure;
    const std::filesystem::path file(path);
    const std::string cannot = "cannot write " + what + " " + Quoted(path) + ": ";
    if (std::filesystem::is_directory(file, failure))
    {
        error = cannot + "it is a folder";
        return false;
    }
    // The save replaces what the path leads to; a pipe or a device there would be refused only after
    // the whole run.
    const std::filesystem::file_status status = std::filesystem::status(file, failure);
    const bool exists = std::filesystem::exists(status);
    if (exists && !std::filesystem::is_regular_file(status))
    {
        error = cannot + "it is not a regular file";
        return false;
    }
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    if (!std::filesystem::is_directory(folder, failure))
    {
        error = cannot + "there is no folder " + Quoted(folder.string());
        return false;
    }
    // Every save makes its new file beside the old one, and replaces only a file that may be written.
    if (::access(folder.c_str(), W_OK) != 0)
    {
        error = cannot + "the folder " + Quoted(folder.string()) + " is not writable";
        return false;
    }
    if (exists && ::access(path.c_str(), W_OK) != 0)
    {
        error = cannot + "the file is not writable";
        return false;
    }
    // A folder's modes may let a file be made where its file system makes none (/proc, for root): the
    // file the save makes beside FILE is made now, and removed.
    std::string reason;
    if (!CanWriteRegularFile(path.c_str(), reason))
    {
        error = cannot + reason;
        return false;
    }
    return true;
}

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
                std::ostream& err, const CRunPauses* pauses, CRunOutputs* outputs)
{
    std::optional<CRunOutputs> stateOnly;
    if (outputs == nullptr)
        outputs = &stateOnly.emplace(options, std::vector<CEditorPicture>{}, nullptr);
    std::string error;
    if (!options.stateIn.empty() && !analyser.ReadState(options.stateIn, error))
        return Fail(err, error), kExitFailure;
    if (!analyser.ApplyParameters(options, error))
        return Usage(err, error);
    if (!options.stateOut.empty() && !CheckWritable(options.stateOut, "the state to", error))
        return Fail(err, error), kExitFailure;
    const double sampleRate = source.GetSampleRate();
    if (!analyser.Start(sampleRate, error))
        return Fail(err, error), kExitFailure;
    // What the run reads to start (the bundle's data, the settings, the state, the skin and its files)
    // has been read by now: an output that is one of them ends the run before its first row.
    if (!outputs->CheckFilesRead(error))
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
    CPauseQueue stops(pauses);
    const bool blockByBlock = pauses != nullptr && pauses->blockDone;

    // The audio thread gets every block up to the next control change or pause at once, in runs
    // that follow one another without a meeting; the rows inside them are read where they fall
    // and printed here as their runs finish. While it renders one run, this thread reads the next.
    CBlockRun runs[2] = {CBlockRun(options.blockSize, source.GetChannelCount()),
                         CBlockRun(options.blockSize, source.GetChannelCount())};
    int64_t position = 0;
    int64_t lastRow = -1;
    bool ended = false;
    // Reads the blocks of the next run: up to a control change or a pause due, a full run or the end.
    auto fill = [&](CBlockRun& run) {
        run.Clear();
        run.start = position;
        while (!ended && !run.IsFull())
        {
            const int frames = run.ReadBlock(source);
            if (frames == 0)
            {
                ended = true;
                break;
            }
            position += frames;
            rows.Advance(frames);
            const bool rowDue = rows.IsDue();
            if (rowDue)
            {
                rows.Reset();
                run.AddRow(position);
            }
            if (changes.IsDue(static_cast<double>(position) / sampleRate) ||
                stops.IsDue(static_cast<double>(position) / sampleRate) ||
                (blockByBlock && (rowDue || !pauses->runsToRows)))
                break;
        }
        run.end = position;
    };
    CBlockRun* current = &runs[0];
    CBlockRun* next = &runs[1];
    stops.PauseDue(0.0);
    fill(*current);
    bool started = false;
    while (!current->IsEmpty())
    {
        if (!started)
        {
            changes.SendDue(analyser, static_cast<double>(current->start) / sampleRate);
            current->StartIn(analyser);
        }
        fill(*next);
        // Unless a change or a pause falls where this run ends, or the blocks go one at a time, the
        // next goes on behind it at once.
        const double end = static_cast<double>(current->end) / sampleRate;
        started = !blockByBlock && !next->IsEmpty() && !changes.IsDue(end) && !stops.IsDue(end);
        if (started)
            next->StartIn(analyser);
        if (blockByBlock && pauses->blockRunning && !stops.IsDue(end))
            pauses->blockRunning(current->end);
        analyser.FinishBlocks();
        if (blockByBlock && !pauses->blockDone(current->end))
        {
            // The audio ends here: what was read ahead is dropped.
            ended = true;
            position = current->end;
            next->Clear();
        }
        for (const int64_t row : current->GetRowEnds())
        {
            analyser.TakeRow(values);
            printer.WriteRow(static_cast<double>(row) / sampleRate, values);
            lastRow = row;
        }
        // The output holds no part of a row between runs: whatever ends the process meanwhile (a
        // library that exits on its own, a signal), the rows printed so far are in it whole.
        if (!current->GetRowEnds().empty())
            out.flush();
        stops.PauseDue(end);
        std::swap(current, next);
    }
    // The last row stands at the end of the audio, whatever the pacing left. Audio without a frame
    // shows the outputs as they stand before any: the instance is handed one block of no frames, as
    // a host starts its processing, and reports the analyser's starting outputs (its meters hold
    // their rows' defaults until it reports).
    if (lastRow != position)
    {
        if (position == 0)
        {
            const float none = 0.0f;
            analyser.RenderBlock(&none, &none, 0);
        }
        analyser.ReadOutputs(values);
        printer.WriteRow(static_cast<double>(position) / sampleRate, values);
    }
    // The rows are out before a pause at the end, which may wait for the user.
    out.flush();
    stops.PauseRest();
    const bool delivered = analyser.Stop(error);
    if (!delivered)
        return Fail(err, error), kExitFailure;
    const std::string analysed = std::to_string(position) + " frames (" + SecondsText(position, sampleRate) + ")";
    if (*source.GetError() != '\0')
        return Fail(err, std::string(source.GetError()) + "; the rows above cover the " + analysed + " read before"),
               kExitFailure;
    const std::string what = options.audioFile.empty() ? "the audio" : "'" + options.audioFile + "'";
    if (position == 0 && *source.GetError() == '\0')
        err << kProgram << ": warning: " << what
            << " holds no audio frames; the one row shows the outputs before any audio\n";
    const int64_t unplaceable = runs[0].GetUnplaceableSamples() + runs[1].GetUnplaceableSamples();
    if (unplaceable != 0)
        err << kProgram << ": warning: " << what << " holds " << unplaceable
            << " samples that are no number (NaN or infinite); the analyser cannot place them, so the rows do not "
               "describe that audio\n";
    const std::string unsent = changes.DescribeUnsent();
    if (!unsent.empty())
        err << kProgram << ": warning: not sent, timed at or after the end of the audio ("
            << SecondsText(position, sampleRate) << "): " << unsent << "\n";
    const std::string shortfall = source.DescribeShortfall();
    if (!shortfall.empty())
        err << kProgram << ": warning: '" << options.audioFile << "' is cut short: " << shortfall
            << "; analysed the " << analysed << " it holds\n";
    if (!out)
        return Fail(err, "cannot write the outputs"), kExitFailure;
    if (!options.stateOut.empty())
    {
        std::string state;
        if (!analyser.SaveState(state, error))
            return Fail(err, "cannot write the state to " + Quoted(options.stateOut) + ": " + error), kExitFailure;
        if (!outputs->WriteState(state, error))
            return Fail(err, error), kExitFailure;
    }
    return kExitSuccess;
}
} // namespace Host
