#pragma once

#include "Host/COutputPrinter.h"

#include <deque>
#include <string>
#include <vector>

namespace Host
{
struct CControlChangeSetting;
struct CHostOptions;

// Blocks one after another with nothing changed between them: `frames[i]` frames each, laid end to
// end in `left` and `right`; a row of outputs is read at the end of each block listed in `rows`
// (ascending block indices).
struct CBlocks
{
    const float* left = nullptr;
    const float* right = nullptr;
    const int* frames = nullptr;
    int count = 0;
    const int* rows = nullptr;
    int rowCount = 0;
};

// The analyser as one run of the host drives it, whichever way it is reached: the state and the
// command line's settings first, then the audio block by block, the outputs read between blocks.
class IHostedAnalyser
{
public:
    virtual ~IHostedAnalyser() = default;

    // Each answers false with a message naming the file or the setting and what went wrong; a state
    // that is refused leaves the analyser as it was.
    virtual bool ReadState(const std::string& path, std::string& error) = 0;
    virtual bool ApplyParameters(const CHostOptions& options, std::string& error) = 0;
    // The state file's bytes, as --state-out writes them: false with the reason in a few words.
    virtual bool SaveState(std::string& bytes, std::string& reason) = 0;

    // Before the first block: the audio's rate.
    virtual bool Start(double sampleRate, std::string& error) = 0;
    // A control change sent to the analyser's MIDI input, taken with the next block.
    virtual void SendControlChange(const CControlChangeSetting& change) = 0;
    virtual void RenderBlock(const float* left, const float* right, int frames) = 0;
    // Blocks one after another with nothing read or changed between them: `frames[i]` frames each,
    // laid end to end in `left` and `right`.
    virtual void RenderBlocks(const float* left, const float* right, const int* frames, int count)
    {
        for (int i = 0; i < count; left += frames[i], right += frames[i], ++i)
            RenderBlock(left, right, frames[i]);
    }
    // The same in two halves, with the rows read inside the run: the blocks may go on elsewhere (on an
    // audio thread) until FinishBlocks returns, and their audio stays where it is until then. A
    // second run may be started before the first is finished, to go on behind it; FinishBlocks
    // finishes the oldest run. Between a start and its finish the caller reaches the analyser only
    // through StartBlocks, FinishBlocks and TakeRow. Here the blocks are rendered at once, each row
    // read with ReadOutputs where it falls.
    virtual void StartBlocks(const CBlocks& blocks);
    virtual void FinishBlocks() {}
    // The outputs of the next row of the runs finished so far, as ReadOutputs read them at the end
    // of its block; rows come in the order of the runs and their blocks.
    virtual void TakeRow(std::vector<COutputValue>& values);
    // After the last block; false when the blocks could not all be delivered.
    virtual bool Stop(std::string& error) = 0;

    [[nodiscard]] virtual std::vector<std::string> GetOutputNames() const = 0;
    // The outputs as the analyser last handed them over, one per name.
    virtual void ReadOutputs(std::vector<COutputValue>& values) = 0;

private:
    // The rows StartBlocks read, not taken yet.
    std::deque<std::vector<COutputValue>> m_rows;
};
} // namespace Host
