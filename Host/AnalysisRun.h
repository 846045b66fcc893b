#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace Host
{
class CRunOutputs;
class IAudioSource;
class IHostedAnalyser;
struct CHostOptions;

// How often rows come at a block size: a row is read at the end of the first block, then at the
// end of the first block that completes each period of int(rate / refresh) frames.
struct CRowPacing
{
    // Blocks per row; at least 1.
    int blocksPerRow = 1;
    // Rows per second of audio that this gives.
    double reachedRate = 0.0;
};
[[nodiscard]] CRowPacing ComputeRowPacing(double sampleRate, double refreshRate, int blockSize);

// Stops in a run: `pause` is called with each time's index once the audio reaches the time (in time
// order, on the running thread), every block before that point rendered and none after it. A time of
// 0 is reached before the first block; one past the end of the audio at its end.
struct CRunPauses
{
    std::vector<double> times;
    std::function<void(size_t index)> pause;
    // When set, the blocks go to the audio thread one at a time, and this is called after each with
    // the audio's position in frames (before that time's row and pauses); false ends the audio there,
    // the last row standing at that point.
    std::function<bool(int64_t frames)> blockDone;
    // When set with blockDone, called while each block runs on the audio thread, before the host
    // meets that thread, with where the block ends: the host's other work goes here, so that the
    // meeting finds the block done instead of waiting for it. Not called for a block at whose end a
    // pause falls: that block is met first, as a pause must see it finished.
    std::function<void(int64_t frames)> blockRunning;
    // With blockDone: the blocks go in runs that end where a row is read (or a change or a pause
    // falls) instead of one at a time, so that the host meets the audio thread once a row.
    bool runsToRows = false;
};

// A time in the audio as messages give it: "1.500 s".
[[nodiscard]] std::string SecondsText(int64_t frames, double sampleRate);

// Whether a file that a run writes at its end can be written there, said before the run starts and
// without touching the file: false with a message that starts "cannot write " + `what` and names the
// file. A file is saved beside and then renamed over the old one: its folder must be writable, and an
// existing one a regular file that may be written.
[[nodiscard]] bool CheckWritable(const std::string& path, const std::string& what, std::string& error);

// One analysis: the state and the settings, the heading, the audio block by block with the outputs
// read between blocks at the refresh rate, a last row at the end of the audio, then the state
// written. Answers the host's exit status; messages go to `err`. The run's outputs, when the caller
// carries them from the start of the run, are checked against the files read before the heading, and
// the state is written through them; without them, the state's own are found here.
int RunAnalysis(IHostedAnalyser& analyser, IAudioSource& source, const CHostOptions& options, std::ostream& out,
                std::ostream& err, const CRunPauses* pauses = nullptr, CRunOutputs* outputs = nullptr);
} // namespace Host
