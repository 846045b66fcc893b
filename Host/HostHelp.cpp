/*
 * Prints the program's help as one text: usage, what the outputs mean, the options, how input
 * parameters are named, the parameter table and the exit statuses. The prose is fixed, while
 * limits, defaults, exit statuses and the description of the generated signal are taken from the
 * code that defines them, so changing those constants changes the help too. The parameter table
 * comes from the CParameterTable passed in, which has to be filled before the call.
 */
#include "Host/HostHelp.h"

#include "Host/CGeneratedSignal.h"
#include "Host/CParameterTable.h"
#include "Host/HostOptions.h"
#include "Host/HostRun.h"
#include "PluginsFilters/CLumetraPro.h"

#include <ostream>

namespace Host
{
// Writes straight to `out` and returns nothing. A stream in its usual mode that fails partway
// ignores what follows, so a caller that cares whether the help arrived must look at the stream's
// state afterwards. The line breaks and the column of the descriptions are set by hand in the
// literals; a spliced number that gains digits makes its line longer, as nothing wraps the text
// again.
void WriteHostHelp(std::ostream& out, const CParameterTable& parameters)
{
    // Describe() is followed directly by "The host loads", so its text has to end its own sentence
    // and line. The figures under Outputs share one scale: -1.5 to 1.5 in CSV is 150% L to 150% R,
    // so -0.5 reads as 50% L. That scale is 300% wide, which is why an Offset of 10% moves a
    // position by 30%, from C to 30% R. Rows come at block ends, so blocks of 480 frames at 48000
    // Hz last 10 ms and allow at most 100 rows per second, whatever --refresh asks for.
    out << "Usage: velmora-host [OPTION]... [AUDIO-FILE]\n"
        << "       velmora-host --validate [--seed N] [--bundle DIR]\n"
        << "\n"
        << "Runs the stereo analyser over AUDIO-FILE (any format libsndfile reads; mono is fed to both\n"
        << "channels) or, without one, over " << CGeneratedSignal::Describe()
        << "The host loads the plug-in bundle, makes an instance through its entry points and feeds it\n"
        << "the audio block by block on an audio thread, as a host does; it reads the instance's output\n"
        << "controls between blocks at the refresh rate and prints one row each time, the time in seconds\n"
        << "(the end of the audio read so far) first. A last row always stands at the end of the audio.\n"
        << "\n"
        << "Outputs:\n"
        << "  Positions are shown from 150% L through C (centre) to 150% R; in CSV they are numbers\n"
        << "  from -1.5 to 1.5, 1 being 100%. 100% L and 100% R are the hard left and right of the image\n"
        << "  (sound in one channel only); beyond 100%, up to 150%, lies sound whose channels are out of\n"
        << "  phase (opposite signs). Each row's positions describe the audio up to the previous refresh\n"
        << "  of the analyser: its statistics are taken from the histogram its last refresh left.\n"
        << "  Position        the image's centre of weight: where the level of the sound lies on average\n"
        << "  Min Position    the leftmost and the rightmost position that holds sound above the thresholds\n"
        << "  Max Position    (Abs Threshold, Rel Threshold): the extremes of the image, held as long as the\n"
        << "                  histogram holds them (Attack, Release)\n"
        << "  Trans. Pos      the three positions above after their transform, #1 to #3 of the Position\n"
        << "  Trans. Min Pos  rows: Reverse mirrors the scale, Amount stretches it from its left end (-150%),\n"
        << "  Trans. Max Pos  Offset shifts it by a share of its whole width (100% moves it by 300%); the\n"
        << "                  same scale, not clamped: a transform may carry a value past 150%\n"
        << "  Correlation     -1 to 1, no unit: 1 the channels move alike (mono), 0 they are unrelated (or\n"
        << "                  one is silent), -1 they are opposite (one is the other inverted)\n"
        << "  Silence         a block whose samples all lie within 1e-10 of 0 is not analysed: every output\n"
        << "                  holds what it read before, so a run ending in digital silence keeps its last\n"
        << "                  reading; before any sound the outputs read centred, Correlation 1\n"
        << "\n"
        << "Options:\n"
        << "  --bundle DIR        the plug-in bundle's folder (default: the bundle built beside the host)\n"
        << "  --direct            runs the analyser through the plug-in's internals in this process, without\n"
        << "                      the bundle\n"
        << "  --block N           frames per block, 1 to " << CHostOptions::kMaxBlockSize << " (default "
        << CHostOptions::kDefaultBlockSize << ")\n"
        << "  --refresh HZ        output rows per second of audio, above 0 (default " << CHostOptions::kDefaultRefreshRate
        << "); rows come at block\n"
        << "                      ends, so the rate reached at the block size is given in the heading. The\n"
        << "                      plug-in refreshes its outputs at its own rate, 50 Hz by default\n"
        << "  --param NAME=VALUE  sets an input parameter from the start, after any state read; may be\n"
        << "                      repeated\n"
        << "  --cc CH,CTL,VALUE[@SECONDS]\n"
        << "                      sends a MIDI control change (channel 1 to 16, controller and value 0 to 127)\n"
        << "                      to the instance's MIDI input when the audio reaches SECONDS (default 0);\n"
        << "                      may be repeated; needs the bundle\n"
        << "  --state-in FILE     reads the plug-in's saved state from FILE before the run\n"
        << "  --state-out FILE    writes the plug-in's state to FILE after the run (checked before it starts)\n"
        << "  --csv               prints comma-separated values instead of a table\n"
        << "  --window            starts the native interface with real windows when a display can be\n"
        << "                      used (otherwise without, saying why); the outputs stay the same\n"
        << "  --no-window         starts the native interface without a display\n"
        << "  --editor-png FILE[@SECONDS]\n"
        << "                      opens the bundle's editor in a plug-in window of the host's and pictures\n"
        << "                      its drawing when the audio reaches SECONDS (default: its end), written to\n"
        << "                      FILE (PNG) after the rows and the state; may be repeated; needs the bundle"
        << "  --validate          checks the bundle instead of analysing: random settings, state round trips,\n"
        << "                      odd block sizes, sample-rate changes, bypass, many instances at once\n"
        << "  --seed N            the validator's random seed (default: drawn, and printed)\n"
        << "  -h, --help          prints this help\n"
        << "\n"
        << "Input parameters, named without regard to case; enumerations take a value name or its number.\n"
        << "Rows that share a name take #1 to #3: #1 shapes Trans. Pos, #2 Trans. Min Pos, #3 Trans. Max Pos.\n"
        << "Bypass is the plug-in's master bypass: while it is On the analyser is given silence, so the outputs\n"
        << "hold (see Silence above). Set with --param it holds from the first block: every row reads centred,\n"
        << "Correlation 1.\n";
    // The table must follow the paragraph just written, which explains how names are matched and
    // what #1 to #3 stand for in its rows. WriteHelp writes to the same stream, so its rows land
    // between that paragraph and the exit statuses.
    parameters.WriteHelp(out);
    // The statuses are printed from the constants that Usage and Failure return, so the numbers a
    // script author reads here are those the program ends with. A new kind of exit status would
    // need its own words in this sentence.
    out << "\n"
        << "Exit status: " << kExitSuccess << " when the run completed, " << kExitFailure
        << " when the bundle, the audio or the state could not be loaded, read or written, " << kExitUsage
        << " for a bad command line.\n";
}
} // namespace Host
