// The histogram's runs and the pan laws' placement built for AVX-512 (this unit's compile options select the instruction set).

#include "PluginsFilters/BinKernelsImpl.h"
#include "PluginsFilters/PanLawsImpl.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>

#include <cstdint>
#include <utility>
#endif

namespace PluginsFilters::BinKernels
{
#if defined(__x86_64__) && defined(__GNUC__)
namespace
{
// A lazy run with every bin held in registers (at most 15 vectors of 16). A vector's lanes cannot be
// picked by a bin number at run time, so the moves go through a vector of their own: the run is cut in
// chunks of 8 samples, whose at most 16 moves each get a lane, in sample order (first, second). At a
// chunk's start each lane takes its bin's value from the registers; every sample then works every lane
// with the one step (value - target)·c + target, c = attack where target > value and release elsewhere,
// with the target of that sample's move of the lane's bin, or 0 where it moves no bin of the lane, which
// is the decay value·release + 0 with the same bits. Lanes of one bin go alike. Meanwhile the bins in
// registers decay, and at the chunk's end the moved bins take their lanes' values back.
constexpr int kChunk = 8;
constexpr int kChunks = kMaxRunPairs / kChunk;
constexpr int kLanes = 16;

// The moves of a run as SMoves finds them, sixteen pairs at a time.
struct SVectorMoves
{
    alignas(64) int first[kMaxRunPairs];
    alignas(64) int second[kMaxRunPairs];
    alignas(64) float firstTarget[kMaxRunPairs];
    alignas(64) float secondTarget[kMaxRunPairs];
    // The averagers' inputs of each pair side by side: product, left and right energy, 0.
    alignas(64) F4 averaged[kMaxRunPairs];

    explicit SVectorMoves(const SRun& run)
    {
        const __m512i last = _mm512_set1_epi32(run.binCount - 1);
        // Pair i of four: product and left energy, then the right energy and 0 beside them.
        const __m512i productAndLeft = _mm512_setr_epi32(0, 16, 0, 0, 1, 17, 0, 0, 2, 18, 0, 0, 3, 19, 0, 0);
        const __m512i andRight = _mm512_setr_epi32(0, 1, 16, 0, 4, 5, 17, 0, 8, 9, 18, 0, 12, 13, 19, 0);
        for (int j = 0; j < run.pairCount; j += kLanes)
        {
            const int left = run.pairCount - j;
            const __mmask16 pairs = left >= kLanes ? static_cast<__mmask16>(0xFFFF)
                                                    : static_cast<__mmask16>((1u << left) - 1u);
            const __m512i bin = _mm512_maskz_loadu_epi32(pairs, run.binOfPair + j);
            const __m512i mirror = _mm512_sub_epi32(last, bin);
            const __mmask16 apart =
                _mm512_mask_cmpneq_epi32_mask(
                    _mm512_cmp_ps_mask(_mm512_maskz_loadu_ps(pairs, run.product + j), _mm512_setzero_ps(), _CMP_LT_OQ),
                    mirror, bin);
            const __m512 energy = _mm512_maskz_loadu_ps(pairs, run.energy + j);
            _mm512_store_si512(first + j, _mm512_mask_min_epi32(bin, apart, bin, mirror));
            _mm512_store_si512(second + j, _mm512_mask_max_epi32(bin, apart, bin, mirror));
            _mm512_store_ps(firstTarget + j, _mm512_mask_loadu_ps(energy, apart & pairs, run.leftEnergy + j));
            _mm512_store_ps(secondTarget + j, _mm512_mask_loadu_ps(energy, apart & pairs, run.rightEnergy + j));

            const __m512 product = _mm512_maskz_loadu_ps(pairs, run.product + j);
            const __m512 leftEnergy = _mm512_maskz_loadu_ps(pairs, run.leftEnergy + j);
            const __m512 rightEnergy = _mm512_maskz_loadu_ps(pairs, run.rightEnergy + j);
            for (int q = 0; q < kLanes / 4; ++q)
            {
                const __m512i quarter = _mm512_set1_epi32(4 * q);
                const __m512 twoOfThree =
                    _mm512_permutex2var_ps(product, _mm512_add_epi32(productAndLeft, quarter), leftEnergy);
                const __m512 all = _mm512_maskz_permutex2var_ps(
                    0x7777, twoOfThree, _mm512_mask_add_epi32(andRight, 0x4444, andRight, quarter), rightEnergy);
                _mm512_store_ps(reinterpret_cast<float*>(averaged + j + 4 * q), all);
            }
        }
    }
};

// For each bin, where it comes from at a chunk's end, as an index into (lanes, the bin's own vector): its
// lane (0 to 15) when it moved in the chunk, 16 plus its place in its vector when not. Each chunk's map
// is written while the chunk before it runs, so that its byte stores have reached the cache when its
// whole rows are read.
struct SChunkMaps
{
    alignas(64) uint8_t laneOf[kChunks][16 * kLanes];

    void Write(const SVectorMoves& moves, int pairCount, int chunk)
    {
        uint8_t* const lanes = laneOf[chunk];
        const __m512i unmoved = _mm512_set_epi64(0x1f1e1d1c1b1a1918, 0x1716151413121110, 0x1f1e1d1c1b1a1918,
                                                 0x1716151413121110, 0x1f1e1d1c1b1a1918, 0x1716151413121110,
                                                 0x1f1e1d1c1b1a1918, 0x1716151413121110);
        for (int i = 0; i < 16 * kLanes; i += 64)
            _mm512_store_si512(lanes + i, unmoved);
        const int start = chunk * kChunk;
        const int count = pairCount - start < kChunk ? pairCount - start : kChunk;
        for (int s = 0; s < count; ++s)
        {
            lanes[moves.first[start + s]] = static_cast<uint8_t>(2 * s);
            lanes[moves.second[start + s]] = static_cast<uint8_t>(2 * s + 1);
        }
    }
};

template <int kVectors>
void RegisterRun(SRun& run, const SVectorMoves& moves, SChunkMaps& maps)
{
    float* const bins = static_cast<float*>(__builtin_assume_aligned(run.bins, kWidestVector * sizeof(float)));
    const __m512 release = _mm512_set1_ps(run.release);
    const __m512 attack = _mm512_set1_ps(run.attack);
    // Lane 2s takes sample s's first bin, lane 2s + 1 its second.
    const __m512i interleave = _mm512_setr_epi32(0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23);
    const __m512i low5 = _mm512_set1_epi32(31);

    __m512 bin[kVectors];
    for (int v = 0; v < kVectors; ++v)
        bin[v] = _mm512_load_ps(bins + v * kLanes);

    F4 average{run.averages[0], run.averages[1], run.averages[2], 0.0f};
    const F4 averageCoefficient{run.averageCoefficients[0], run.averageCoefficients[1], run.averageCoefficients[2],
                                0.0f};

    for (int start = 0, chunk = 0; start < run.pairCount; start += kChunk, ++chunk)
    {
        const int count = run.pairCount - start < kChunk ? run.pairCount - start : kChunk;
        if (start + kChunk < run.pairCount)
            maps.Write(moves, run.pairCount, chunk + 1);
        const __mmask16 samples = static_cast<__mmask16>((1u << count) - 1u);
        const __mmask16 lanes = static_cast<__mmask16>((1u << (2 * count)) - 1u);
        // The lanes' bins; lanes past the run's end hold -1, which is no bin.
        const __m512i firsts = _mm512_maskz_loadu_epi32(samples, moves.first + start);
        const __m512i seconds = _mm512_maskz_loadu_epi32(samples, moves.second + start);
        const __m512i laneBins =
            _mm512_mask_mov_epi32(_mm512_set1_epi32(-1), lanes, _mm512_permutex2var_epi32(firsts, interleave, seconds));

        // Each lane's bin from the registers, two vectors at a time.
        const __m512i pairOfLane = _mm512_maskz_srai_epi32(0xFFFF, laneBins, 5);
        const __m512i inPair = _mm512_and_si512(laneBins, low5);
        __m512 lane = _mm512_setzero_ps();
        for (int v = 0; v < kVectors; v += 2)
        {
            const __m512 high = v + 1 < kVectors ? bin[v + 1] : _mm512_setzero_ps();
            const __mmask16 inThisPair = _mm512_cmpeq_epi32_mask(pairOfLane, _mm512_set1_epi32(v / 2));
            lane = _mm512_mask_mov_ps(lane, inThisPair, _mm512_permutex2var_ps(bin[v], inPair, high));
        }

        for (int s = 0; s < count; ++s)
        {
            const int j = start + s;
            const __mmask16 isFirst = _mm512_cmpeq_epi32_mask(laneBins, _mm512_set1_epi32(moves.first[j]));
            const __mmask16 isSecond = _mm512_cmpeq_epi32_mask(laneBins, _mm512_set1_epi32(moves.second[j]));
            __m512 target = _mm512_maskz_mov_ps(isFirst, _mm512_set1_ps(moves.firstTarget[j]));
            target = _mm512_mask_mov_ps(target, isSecond, _mm512_set1_ps(moves.secondTarget[j]));
            const __m512 coefficient =
                _mm512_mask_blend_ps(_mm512_cmp_ps_mask(target, lane, _CMP_GT_OQ), release, attack);
            lane = _mm512_add_ps(_mm512_mul_ps(_mm512_sub_ps(lane, target), coefficient), target);
            for (int v = 0; v < kVectors; ++v)
                bin[v] = _mm512_mul_ps(bin[v], release);

            average = (average - moves.averaged[j]) * averageCoefficient + moves.averaged[j];
        }

        for (int v = 0; v < kVectors; ++v)
        {
            const __m512i laneOfBin = _mm512_maskz_cvtepu8_epi32(
                0xFFFF, _mm_load_si128(reinterpret_cast<const __m128i*>(maps.laneOf[chunk] + v * kLanes)));
            bin[v] = _mm512_permutex2var_ps(lane, laneOfBin, bin[v]);
        }
    }

    // Bins are never negative: a float below the smallest normal one has bits below its bits.
    const __m512i smallest = _mm512_set1_epi32(0x00800000);
    for (int v = 0; v < kVectors; ++v)
    {
        const __m512i bits = _mm512_castps_si512(bin[v]);
        _mm512_store_si512(bins + v * kLanes,
                           _mm512_maskz_mov_epi32(_mm512_cmpge_epi32_mask(bits, smallest), bits));
    }
    average = FlushLanes(average);
    for (int k = 0; k < 3; ++k)
        run.averages[k] = average[k];
}

template <int... kVectors>
void RegisterRunOf(int vectors, SRun& run, const SVectorMoves& moves, SChunkMaps& maps,
                   std::integer_sequence<int, kVectors...>)
{
    using FBody = void (*)(SRun&, const SVectorMoves&, SChunkMaps&);
    static constexpr FBody kBodies[] = {RegisterRun<kVectors + 1>...};
    kBodies[vectors - 1](run, moves, maps);
}

__attribute__((noinline)) void LazyRegisterRun(SRun& run)
{
    const SVectorMoves moves(run);
    SChunkMaps maps;
    maps.Write(moves, run.pairCount, 0);
    const int vectors = (run.binCount + kLanes - 1) / kLanes;
    RegisterRunOf(vectors, run, moves, maps, std::make_integer_sequence<int, 15>{});
}
} // namespace

void RunAVX512(SRun& run)
{
    RunLazyWherePossible<LazyRegisterRun, VectorRunBody<16, false>>(run);
}

void PlaceAVX512(const SPlacement& pairs, int* binOfPair)
{
    PanLaws::Place<true>(pairs, binOfPair);
}
#endif
} // namespace PluginsFilters::BinKernels
