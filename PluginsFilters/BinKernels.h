#pragma once

// The per-sample work of the analyser's histogram over a run of pairs (placing them under the pan law,
// then moving and decaying the bins), in one build per vector width, chosen once at run time for the processor: the widest it has, or the plain per-sample loop
// where it has none (or where a test asks for it). Every path gives the plain loop's bits: each uses
// the same operations in the same order, multiplications and comparisons give the same bits at any
// width, and nothing is fused.
//
// The vector builds live in translation units of their own, compiled for their instruction set, and
// share no inline function with external linkage with the rest of the program, so that no code built
// for a wider set can be picked by the linker for a caller that runs on a narrower one.
namespace PluginsFilters::BinKernels
{
enum class EPath : int
{
    kPlain = 0,
    kSSE2 = 1,
    kAVX2 = 2,
    kAVX512 = 3
};
inline constexpr int kPathCount = 4;

// The widest vector any path uses, in floats: the bins' storage is aligned to it and rounded up to it.
inline constexpr int kWidestVector = 16;

// The most pairs in one run.
inline constexpr int kMaxRunPairs = 64;

// One run of pairs. The averagers' values are read at the start and written back at the end.
struct SRun
{
    float* bins;          // kWidestVector-aligned, zero past binCount up to whole widest vectors
    int binCount;         // at least 1
    int pairCount;        // 0 to kMaxRunPairs
    const int* binOfPair; // each within [0, binCount)
    const float* energy;
    const float* leftEnergy;
    const float* rightEnergy;
    const float* product;
    float attack;
    float release;
    // The product, left and right power averagers.
    float averages[3];
    float averageCoefficients[3];
};

using FRun = void (*)(SRun& run);

// The pairs of one run to place under a pan law.
struct SPlacement
{
    int pairCount; // 0 to kMaxRunPairs
    const float* left;
    const float* right;
    const float* leftEnergy;
    const float* rightEnergy;
    const float* energy;
    const float* product;
    int panLaw;   // a PanLaws::EPanLaw; any other number places as P-Cosine
    double scale; // (bins - 1) / 3 as the analyser computes it
    double last;  // the index of the last bin
};

// Gives each pair's bin.
using FPlace = void (*)(const SPlacement& pairs, int* binOfPair);

// Null where the processor or the build lacks the path.
[[nodiscard]] FRun Find(EPath path);
// The widest path this processor runs.
[[nodiscard]] EPath Widest();
// The path the analysers use (the widest unless a test forced another) and its run.
[[nodiscard]] EPath Current();
[[nodiscard]] FRun CurrentRun();
[[nodiscard]] FPlace FindPlace(EPath path);
[[nodiscard]] FPlace CurrentPlace();
// The path's builds for a run of `pairCount` pairs: a run of fewer than kPlainUnderPairs (a block of
// a frame or two) is faster on the plain path, whose result is the same to the bit.
inline constexpr int kPlainUnderPairs = 4;
[[nodiscard]] FRun RunFor(int pairCount);
[[nodiscard]] FPlace PlaceFor(int pairCount);
// Makes every analyser of the process use that path; false (nothing changed) when it is missing.
bool Force(EPath path);
[[nodiscard]] const char* Name(EPath path);

// The builds, defined in their own translation units.
void RunPlain(SRun& run);
void RunSSE2(SRun& run);
void RunAVX2(SRun& run);
void RunAVX512(SRun& run);
void PlacePlain(const SPlacement& pairs, int* binOfPair);
void PlaceSSE2(const SPlacement& pairs, int* binOfPair);
void PlaceAVX2(const SPlacement& pairs, int* binOfPair);
void PlaceAVX512(const SPlacement& pairs, int* binOfPair);
} // namespace PluginsFilters::BinKernels
