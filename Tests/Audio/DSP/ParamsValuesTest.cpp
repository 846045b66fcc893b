/*
 * Tests the parameter value vectors and the step that turns host values into the record a filter
 * receives for a block. For a ramp, the record holds two vectors: the values at the block's start
 * and the change per frame. FillParamsVariations compares the host's values with the current ones,
 * writes both vectors and moves the current values to the target, so each result depends on what
 * earlier blocks left in the current values and the ramp flag. TrimParamsVariations drops trailing
 * vectors that hold nothing but zeros.
 */
#include "AllocationCounter.h"

#include "Orvak/Audio/DSP/CDynamicParamsValues.h"
#include "Orvak/Audio/DSP/CDynamicParamsVariations.h"
#include "Orvak/Audio/DSP/CParamsValues.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

using namespace Orvak::Audio::DSP;

namespace
{
// "v0|v1" with each vector as its values joined by ",": the record as a filter sees it.
std::string Describe(const IParamsVariations& variations)
{
    std::string text;
    for (int v = 0; v < variations.GetCount(); ++v)
    {
        if (v > 0)
            text += "|";
        const auto& values = variations.GetValues(v);
        // Cuts each number to four characters without rounding, so 0.125 reads 0.12.
        for (int i = 0; i < values.GetCount(); ++i)
            text += (i > 0 ? "," : "") + std::to_string(values.GetValue(i)).substr(0, 4);
    }
    return text;
}

// Sizes each vector by itself, so the vectors of one record may differ in length or be empty.
void SetVectors(CDynamicParamsVariations& record, std::initializer_list<std::vector<float>> vectors)
{
    record.GetVectors().Resize(static_cast<int>(vectors.size()), false);
    int v = 0;
    for (const std::vector<float>& values : vectors)
    {
        CDynamicParamsValues& target = record.GetVectors()[v++];
        target.Resize(static_cast<int>(values.size()), false);
        for (size_t i = 0; i < values.size(); ++i)
            target.SetValue(static_cast<int>(i), values[i]);
    }
}

// The host adapter's side of the record: what the host holds for each parameter, the current
// values the filter last received, and the ramp flag.
class HostSide
{
public:
    // Host and current values start at zero, and the record is sized up front for both vectors of
    // a ramp.
    explicit HostSide(int count) : host(count), current(count), record(2, count) {}

    std::string Block(int frames)
    {
        FillParamsVariations(record, current, host, frames, rampFlag);
        return Describe(record);
    }

    CParamsValues host;
    CParamsValues current;
    CDynamicParamsVariations record;
    // Carried from block to block; starting true, it makes the first block deliver the current
    // values although nothing has moved.
    bool rampFlag = true;
};
} // namespace

TEST(CParamsValues, ReadsZeroAndIgnoresWritesOutsideItsRange)
{
    const float initial[3] = {1.0f, 2.0f, 3.0f};
    CParamsValues values(3, initial);
    for (int index : {3, -1, 1000})
    {
        values.SetValue(index, 9.0f);
        EXPECT_EQ(values.GetValue(index), 0.0f) << index;
    }
    EXPECT_EQ(values.GetValue(2), 3.0f);
    values.SetValue(0, 7.0f);
    EXPECT_EQ(values.GetValue(0), 7.0f);

    for (int count : {0, -2})
    {
        CParamsValues empty(count, initial);
        EXPECT_EQ(empty.GetCount(), 0);
        empty.SetValue(0, 1.0f);
        EXPECT_EQ(empty.GetValue(0), 0.0f);
    }
    EXPECT_EQ(CParamsValues(2).GetValue(1), 0.0f);
}

TEST(CParamsValues, CopiesAreIndependent)
{
    const float initial[2] = {1.0f, 2.0f};
    CParamsValues source(2, initial);
    CParamsValues copy(source);
    const Orvak::Containers::IConstValueVector<float>& asInterface = source;
    CParamsValues fromInterface(asInterface);
    source.SetValue(0, 5.0f);
    EXPECT_EQ(copy.GetValue(0), 1.0f);
    EXPECT_EQ(fromInterface.GetCount(), 2);
    EXPECT_EQ(fromInterface.GetValue(1), 2.0f);
}

TEST(CDynamicParamsValues, AssignmentKeepsStorageWithinOneValueOfSlack)
{
    const float four[4] = {1, 2, 3, 4};
    CDynamicParamsValues target(4, four);
    const float three[3] = {7, 8, 9};
    target = CDynamicParamsValues(3, three);
    EXPECT_EQ(target.GetCount(), 3);
    // Three values in room for four leave one spare, so the storage stays. The next assignment, of
    // one value, would leave three spare and therefore shrinks it to one.
    EXPECT_EQ(target.GetCapacity(), 4);
    EXPECT_EQ(target.GetValue(2), 9.0f);
    target = CDynamicParamsValues(1, three);
    EXPECT_EQ(target.GetCapacity(), 1);
    target = CDynamicParamsValues(4, four);
    EXPECT_EQ(target.GetCapacity(), 4);
    EXPECT_EQ(target.GetValue(3), 4.0f);
}

TEST(TrimParamsVariations, DropsTrailingZeroVectorsButNeverTheFirst)
{
    struct Case
    {
        std::initializer_list<std::vector<float>> vectors;
        int remaining;
    };
    // Negative zero and an empty vector count as zero. Trimming stops at the last vector with a
    // nonzero value, so {0}, {1}, {0} keeps two.
    const Case cases[] = {
        {{{1, 2}, {0, 0}}, 1},
        {{{0, 0}, {0, 5}}, 2},
        {{{0, 0}}, 1},
        {{{0, 0}, {0, 0}}, 1},
        {{{3}, {}}, 1},
        {{{0}, {1}, {0}}, 2},
        {{{0}, {-0.0f}}, 1},
    };
    for (const Case& c : cases)
    {
        CDynamicParamsVariations record(0, 0);
        SetVectors(record, c.vectors);
        const int capacity = record.GetVectors().GetCapacity();
        TrimParamsVariations(record);
        EXPECT_EQ(record.GetCount(), c.remaining) << Describe(record);
        EXPECT_EQ(record.GetVectors().GetCapacity(), capacity) << "trimming frees nothing";
    }

    CDynamicParamsVariations none(0, 0);
    TrimParamsVariations(none);
    EXPECT_EQ(none.GetCount(), 0);
}

TEST(FillParamsVariations, RampsAMovingParameterThenCarriesItsTargetOnce)
{
    HostSide side(2);
    for (int i = 0; i < 2; ++i)
    {
        side.host.SetValue(i, 0.2f + 0.3f * i);
        side.current.SetValue(i, 0.2f + 0.3f * i);
    }

    // Nothing moves in the first block: the current values, once.
    EXPECT_EQ(side.Block(4), "0.20,0.50");
    EXPECT_EQ(side.Block(4), "");

    side.host.SetValue(0, 0.6f);
    // The step is (0.6 - 0.2) / 4 = 0.1 per frame; the parameter that stays still gets a step of
    // 0.
    EXPECT_EQ(side.Block(4), "0.20,0.50|0.10,0.00");
    EXPECT_FLOAT_EQ(side.record.GetValues(1).GetValue(0), 0.1f);
    EXPECT_EQ(side.current.GetValue(0), 0.6f);
    EXPECT_EQ(side.Block(4), "0.60,0.50") << "the block after the ramp carries the target";
    EXPECT_EQ(side.Block(4), "");
}

TEST(FillParamsVariations, IncrementIsTheFloatDifferenceOverFramesInDouble)
{
    HostSide side(1);
    // Two blocks use up the initial delivery, so the third starts from a settled state.
    side.Block(3);
    side.Block(3);
    side.host.SetValue(0, 1.0f);
    side.current.SetValue(0, 0.1f);
    side.Block(3);
    // The difference is rounded to float before the division in double; another order could differ
    // in the last bit, which the exact comparison would catch.
    const float difference = 1.0f - 0.1f;
    EXPECT_EQ(side.record.GetValues(1).GetValue(0), static_cast<float>(static_cast<double>(difference) / 3));
}

TEST(FillParamsVariations, AnEmptyBlockDefersTheChange)
{
    HostSide side(1);
    side.Block(8);
    side.Block(8);
    side.host.SetValue(0, 1.0f);
    // Without frames there is no step to compute, so the current value stays at 0 and the next
    // block ramps by 1 / 8 = 0.125.
    EXPECT_EQ(side.Block(0), "");
    EXPECT_EQ(side.current.GetValue(0), 0.0f);
    EXPECT_EQ(side.Block(8), "0.00|0.12");
    EXPECT_EQ(side.current.GetValue(0), 1.0f);
}

TEST(FillParamsVariations, AllocatesNothingAfterConstruction)
{
    HostSide side(19);
    OrvakTest::CountAllocations allocations;
    for (int block = 0; block < 6; ++block)
    {
        // Only blocks 0 and 3 have frames, so the changes made in blocks 1 and 2 wait and ramp
        // together with that of block 3.
        side.host.SetValue(block % 19, 0.25f * block);
        FillParamsVariations(side.record, side.current, side.host, block % 3 == 0 ? 512 : 0, side.rampFlag);
    }
    EXPECT_EQ(allocations.GetCount(), 0);
}
