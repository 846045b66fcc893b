/*
 * Checks tables that read a curve from evenly spaced points by nearest, linear or constrained
 * spline interpolation, then their saved form and the function objects built on them. Behaviour
 * common to the three interpolators is tested once per kind; the remaining tests work out numbers
 * for one kind. Tables are filled in three ways, point by point, from a generator function or from
 * a saved block, and the spline's guard entries beside the end points can differ between them.
 * Several tests feed damaged or incomplete saved data and check which parts still take effect.
 */
#include "MathTestSupport.h"

#include "Orvak/Math/FunctionsLibrary.h"
#include "Orvak/Math/TLUTFunction.h"
#include "Orvak/Math/TLookupTable.h"
#include "Orvak/Math/TLookupTableSerializer.h"
#include "Orvak/Serialization/CMemDataObject.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

using namespace Orvak::Core;
using namespace Orvak::Math;
using Orvak::Serialization::CMemDataObject;
using Orvak::Serialization::IWriteDataStream;
using Orvak::Serialization::TLookupTableDeSerializer;
using Orvak::Serialization::TLookupTableSerializer;

namespace
{
using NearestTable = TLookupTable<float, TNearestInterpolator<float, float>>;
using LinearTable = TLookupTable<float, TLinearInterpolator<float, float>>;
using SplineTable = TLookupTable<float, TConstrainedSplineInterpolator<float, float>>;

using MathTest::kInf;
using MathTest::kNaN;

// A table filled the way the audio engine fills its curves: range, count, then every point in order.
template <class Table>
Table EngineTable(float min, float max, const std::vector<float>& points)
{
    Table table;
    table.SetMin(min);
    table.SetMax(max);
    // The count has to be set before the points, since SetValue ignores an index outside the
    // current count.
    table.SetCount(static_cast<int>(points.size()));
    for (int k = 0; k < static_cast<int>(points.size()); ++k)
        table.SetValue(k, points[k]);
    return table;
}

// The saved form of a table, written by hand so that it can be damaged.
void WriteTable(IWriteDataStream& stream, float min, float max, int count, const std::vector<float>& block)
{
    // The writer captures its values by copy, so it does not depend on the caller's variables. The
    // count is written apart from the block, so the two can be made to disagree.
    stream.WriteObject("table", MathTest::CItemsWriter([=](IWriteDataStream& table) {
        table.WriteFloat("min", min);
        table.WriteFloat("max", max);
        table.WriteInt("valuesCount", count);
        // The block's size is given in bytes, not in points.
        table.WriteData("values", block.data(), static_cast<int>(block.size() * sizeof(float)));
        return true;
    }));
}

std::vector<float> Squares(int count)
{
    // Neighbouring points differ by 1, 3, 5 and so on, which makes slopes and segment limits easy
    // to work out by hand.
    std::vector<float> points;
    for (int k = 0; k < count; ++k)
        points.push_back(static_cast<float>(k * k));
    return points;
}

template <class Table>
class LookupTables : public ::testing::Test
{
};

using TableKinds = ::testing::Types<NearestTable, LinearTable, SplineTable>;
// Each TYPED_TEST on this suite runs once per listed table, which it sees as TypeParam; another
// interpolator is covered by adding it to the list.
TYPED_TEST_SUITE(LookupTables, TableKinds);
} // namespace

TYPED_TEST(LookupTables, ArgumentsClampToTheRangeAndNaNReadsTheFirstPoint)
{
    std::vector<float> points;
    // The values jump up and down (-3, 4, 0 and so on), and the ends differ, -3 at the first point
    // and -2 at the last, so reading the wrong end is noticed.
    for (int k = 0; k < 31; ++k)
        points.push_back(static_cast<float>((k * 7) % 11) - 3.0f);
    const TypeParam table = EngineTable<TypeParam>(-1.5f, 1.5f, points);
    EXPECT_EQ(table.GetPosition(1.5f), 30.0f); // 10 points per unit

    // NaN fails every ordered comparison, so a clamp must be written so that it still ends at a
    // valid position; here that is the first point.
    for (float x : {-1.5f, -2.0f, -1e30f, -kInf, kNaN})
        EXPECT_EQ(table.Interpolate(x), points[0]) << x;
    for (float x : {1.5f, 2.0f, 100.0f, kInf})
        EXPECT_EQ(table.Interpolate(x), points[30]) << x;
}

TYPED_TEST(LookupTables, DegenerateTablesReadWithinTheirStorage)
{
    TypeParam empty; // the factory's state: no points, min = max = 0
    for (float x : {-1.0f, 0.0f, 1.0f, kNaN})
        EXPECT_EQ(empty.Interpolate(x), 0.0f);

    // One point leaves no interval to interpolate over, so each argument reads that point.
    const TypeParam single = EngineTable<TypeParam>(-1.0f, 1.0f, {4.0f});
    for (float x : {-5.0f, -1.0f, 0.3f, 1.0f, 5.0f, kNaN})
        EXPECT_EQ(single.Interpolate(x), 4.0f) << x;
    const TypeParam sampled(1, &FunctionsLibrary::Exp, 0.0f, 2.0f); // one point, sampled at min
    EXPECT_EQ(sampled.Interpolate(1.0f), 1.0f);

    // Minimum and maximum are equal, so no scale can be formed from the range; even 9, which lies
    // above it, reads the first point.
    TypeParam flat = EngineTable<TypeParam>(2.0f, 2.0f, {1.0f, 2.0f, 3.0f, 4.0f, 5.0f});
    for (float x : {-3.0f, 2.0f, 2.5f, 9.0f, kNaN})
        EXPECT_EQ(flat.Interpolate(x), 1.0f) << x;
    // A range too narrow for its scale still reads inside the table.
    flat.SetMin(0.0f);
    // This rounds to the smallest positive float. Four intervals divided by it exceed the largest
    // float, so the scale cannot be finite, and the position must still end up inside the table.
    flat.SetMax(1e-45f);
    for (float x : {-3.0f, 2.0f, 2.5f, kNaN})
    {
        const float value = flat.Interpolate(x);
        // Written as two comparisons that must hold, so a NaN result fails as well.
        EXPECT_TRUE(value >= 1.0f && value <= 5.0f) << x << " gave " << value;
    }

    // Setting the count to 0 returns the table to the empty state: reads give 0 and there is no
    // point array to hand out.
    flat.SetCount(0);
    EXPECT_EQ(flat.Interpolate(2.0f), 0.0f);
    EXPECT_EQ(flat.GetPoints(), nullptr);
}

TYPED_TEST(LookupTables, ResizingKeepsThePointsAndDefinesTheRest)
{
    TypeParam table = EngineTable<TypeParam>(0.0f, 9.0f, Squares(10));
    table.SetCount(12);
    ASSERT_EQ(table.GetCount(), 12);
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(table.GetValue(k), static_cast<float>(k * k)) << k;
    // Twelve points have 11 intervals, so the maximum now lies at position 11 although the range
    // is unchanged.
    EXPECT_EQ(table.GetPosition(9.0f), 11.0f); // the scale follows the count

    // Shrinking and growing back within the array's capacity must not bring old points back beyond
    // the entries the smaller table kept.
    table.SetCount(5);
    // The last point left is 4 · 4 = 16, and the maximum maps to it.
    EXPECT_EQ(table.Interpolate(9.0f), 16.0f);
    table.SetCount(9);
    // Before the cut, indices 7 and 8 held 49 and 64.
    EXPECT_EQ(table.GetValue(7), 0.0f);
    EXPECT_EQ(table.GetValue(8), 0.0f);

    EXPECT_EQ(table.GetValue(9), 0.0f); // outside the points
    table.SetValue(9, 3.0f);            // ignored
    // A negative count acts as 0.
    table.SetCount(-4);
    EXPECT_EQ(table.GetCount(), 0);

    // Copies are deep.
    TypeParam source = EngineTable<TypeParam>(0.0f, 1.0f, {1.0f, 2.0f});
    TypeParam copy(source);
    // Changed after the copy was made, so a shared array would show 7 in the copy.
    source.SetValue(0, 7.0f);
    EXPECT_EQ(copy.Interpolate(0.0f), 1.0f);
}

TYPED_TEST(LookupTables, GeneratorSamplesTheRangeAndItsEnds)
{
    const TypeParam table(5, &FunctionsLibrary::Square, 0.0f, 1.0f);
    // The five samples lie 0.25 apart. Quarters and their squares are exact in binary, so the
    // values can be compared for equality.
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(table.GetValue(k), (k / 4.0f) * (k / 4.0f)) << k;
    EXPECT_EQ(table.Interpolate(1.0f), 1.0f);
    EXPECT_EQ(table.Interpolate(0.0f), 0.0f);
    // Without a generator the points are defined as 0, not left unset.
    const TypeParam zeros(4, nullptr, 0.0f, 1.0f);
    EXPECT_EQ(zeros.Interpolate(0.5f), 0.0f);
}

TEST(LookupTable, NearestRoundsHalvesUp)
{
    // Eleven points over 0 to 1 give 10 positions per unit: 0.04 is at 0.4 and reads point 0, 0.05
    // is at 0.5 and reads point 1, 0.95 is at 9.5 and reads point 10.
    const NearestTable table = EngineTable<NearestTable>(0.0f, 1.0f, Squares(11));
    EXPECT_EQ(table.Interpolate(0.04f), 0.0f);
    EXPECT_EQ(table.Interpolate(0.05f), 1.0f);
    EXPECT_EQ(table.Interpolate(0.94f), 81.0f);
    EXPECT_EQ(table.Interpolate(0.95f), 100.0f);
}

TEST(LookupTable, LinearDrawsStraightLinesBetweenPoints)
{
    // The points lie 1 apart, so 0.25 is a quarter of the way from 0 to 10, and 1.5 is halfway
    // from 10 to 30.
    const LinearTable table = EngineTable<LinearTable>(0.0f, 2.0f, {0.0f, 10.0f, 30.0f});
    EXPECT_EQ(table.Interpolate(0.25f), 2.5f);
    EXPECT_EQ(table.Interpolate(1.0f), 10.0f);
    EXPECT_EQ(table.Interpolate(1.5f), 20.0f);
    EXPECT_EQ(table.Interpolate(2.0f), 30.0f);
}

TEST(LookupTable, SplinePeaksOnItsPointsWithoutOvershoot)
{
    // The differences around the middle point are +1 and -1. Their change of sign makes the
    // tangent there 0, which keeps the curve from rising above the peak.
    const SplineTable table = EngineTable<SplineTable>(0.0f, 2.0f, {0.0f, 1.0f, 0.0f});
    EXPECT_EQ(table.Interpolate(1.0f), 1.0f);
    for (int i = 0; i <= 200; ++i)
    {
        const float x = static_cast<float>(i) * 0.01f;
        const float value = table.Interpolate(x);
        EXPECT_GE(value, 0.0f) << x;
        EXPECT_LE(value, 1.0f) << x;
    }
    // Flat on both sides of the peak, and symmetric.
    EXPECT_NEAR(table.Interpolate(0.99f), 1.0f, 1e-3f);
    EXPECT_NEAR(table.Interpolate(1.01f), 1.0f, 1e-3f);
    EXPECT_NEAR(table.Interpolate(0.5f), table.Interpolate(1.5f), 1e-6f);
}

TEST(LookupTable, SplineSlopesAreHarmonicMeansAndValuesStayBetweenNeighbours)
{
    // Eight points over 0 to 7 put point k at x = k.
    const SplineTable table = EngineTable<SplineTable>(0.0f, 7.0f, Squares(8));
    for (int k = 0; k < 7; ++k)
    {
        EXPECT_EQ(table.Interpolate(static_cast<float>(k)), static_cast<float>(k * k));
        // Carries the last value read, so each segment is checked to rise steadily from k² and
        // stay below or at (k + 1)².
        float previous = static_cast<float>(k * k);
        for (int step = 1; step < 10; ++step)
        {
            const float value = table.Interpolate(static_cast<float>(k) + static_cast<float>(step) * 0.1f);
            EXPECT_GE(value, previous) << k << "+" << step;
            EXPECT_LE(value, static_cast<float>((k + 1) * (k + 1))) << k << "+" << step;
            previous = value;
        }
    }
    // At point 3 the differences to the neighbours are 5 and 7: slope 2·5·7 / (5 + 7).
    const float h = 1e-2f;
    const float slope = (table.Interpolate(3.0f + h) - table.Interpolate(3.0f - h)) / (2.0f * h);
    // 70 / 12 is about 5.83. The plain average of 5 and 7 would be 6, which this tolerance
    // rejects.
    EXPECT_NEAR(slope, 70.0f / 12.0f, 2e-2f);
    // A guard equal to its end point gives a flat tangent there.
    EXPECT_NEAR(table.Interpolate(0.01f), 0.0f, 1e-3f);
}

TEST(LookupTable, PointByPointFillingKeepsTheLeadingGuardAndAReadTableCopiesItsEnds)
{
    // Filled point by point, the leading guard keeps the 0 it was created with, so the first segment
    // continues the line of the points 0 (guard), 1, 2, 3.
    const SplineTable engine = EngineTable<SplineTable>(0.0f, 2.0f, {1.0f, 2.0f, 3.0f});
    // The differences are 1 throughout, guard included, so the first segment is straight and its
    // middle is 1.5.
    EXPECT_EQ(engine.Interpolate(0.5f), 1.5f);

    // Read from its saved form, the same table has guards equal to its end points: flat at the start.
    CMemDataObject saved;
    ASSERT_TRUE(TLookupTableSerializer<SplineTable>(&engine).Serialize(saved));
    SplineTable stored;
    ASSERT_TRUE(TLookupTableDeSerializer<SplineTable>(&stored).DeSerialize(saved));
    // The guard now equals the first point, so the tangent is 0 at the start and 1 at the next
    // point. The middle of the segment is 1.5 + (0 - 1) / 8 = 1.375.
    EXPECT_EQ(stored.Interpolate(0.5f), 1.375f);
    // These arguments lie on points or in the last segment, where the leading guard has no
    // influence, so both tables agree.
    for (float x : {0.0f, 1.0f, 1.5f, 2.0f})
        EXPECT_EQ(stored.Interpolate(x), engine.Interpolate(x)) << x;
}

TEST(LookupTableSerializer, WritesRangeCountAndRawPointsWithoutGuards)
{
    const SplineTable table = EngineTable<SplineTable>(-1.5f, 1.5f, {1.0f, -2.0f, 3.5f});
    CMemDataObject saved;
    ASSERT_TRUE(TLookupTableSerializer<SplineTable>(&table).Serialize(saved));
    float min = 0.0f, max = 0.0f;
    int count = 0;
    EXPECT_TRUE(saved.ReadFloat("min", min));
    EXPECT_TRUE(saved.ReadFloat("max", max));
    EXPECT_TRUE(saved.ReadInt("valuesCount", count));
    EXPECT_EQ(min, -1.5f);
    EXPECT_EQ(max, 1.5f);
    EXPECT_EQ(count, 3);
    void* data = nullptr;
    int size = 0;
    ASSERT_TRUE(saved.ReadData("values", data, size));
    // ReadData allocates the block and leaves it to the caller. Taking it over at once frees it
    // with delete[] even when an assertion leaves the test early.
    const std::unique_ptr<unsigned char[]> block(static_cast<unsigned char*>(data));
    // Three floats of 4 bytes; guard entries would have made the block longer.
    ASSERT_EQ(size, 12);
    float points[3];
    // Copied out because the block is raw bytes and should not be read through a float pointer.
    std::memcpy(points, block.get(), sizeof points);
    EXPECT_EQ(points[0], 1.0f);
    EXPECT_EQ(points[1], -2.0f);
    EXPECT_EQ(points[2], 3.5f);

    const SplineTable empty;
    CMemDataObject savedEmpty;
    EXPECT_TRUE(TLookupTableSerializer<SplineTable>(&empty).Serialize(savedEmpty));
    // Starts with two points, so the read has to empty the table and not just leave it as it was.
    SplineTable reread = EngineTable<SplineTable>(0.0f, 1.0f, {1.0f, 2.0f});
    EXPECT_TRUE(TLookupTableDeSerializer<SplineTable>(&reread).DeSerialize(savedEmpty));
    EXPECT_EQ(reread.GetCount(), 0);
    EXPECT_EQ(reread.Interpolate(0.5f), 0.0f);
}

TEST(LookupTableSerializer, DamagedCountsNeverSizeOrFillTheTable)
{
    struct Case
    {
        const char* what;
        int count;
        std::vector<float> block;
    };
    // In the fourth case 0x40000001 · 4 bytes is 0x100000004, which cut to 32 bits is 4, the size
    // of the one float supplied. A size check in 32-bit arithmetic would accept it and then size
    // the table for over a billion points.
    const Case cases[] = {
        {"count 3, block of 4 floats", 3, {1.0f, 2.0f, 3.0f, 4.0f}},
        {"count 3, block of 2 floats", 3, {1.0f, 2.0f}},
        {"negative count", -1, {}},
        {"count whose byte size wraps to the block's", 0x40000001, {1.0f}},
        {"count beyond any table", INT_MAX, {}},
    };
    for (const Case& c : cases)
    {
        CMemDataObject stream;
        stream.WriteFloat("min", -2.0f);
        stream.WriteFloat("max", 2.0f);
        stream.WriteInt("valuesCount", c.count);
        stream.WriteData("values", c.block.data(), static_cast<int>(c.block.size() * sizeof(float)));
        SplineTable table = EngineTable<SplineTable>(0.0f, 1.0f, {7.0f, 8.0f});
        // The read still reports success, since all items are present. The mismatched points are
        // dropped as a whole, while the new range is applied.
        EXPECT_TRUE(TLookupTableDeSerializer<SplineTable>(&table).DeSerialize(stream)) << c.what;
        EXPECT_EQ(table.GetCount(), 2) << c.what;
        EXPECT_EQ(table.GetValue(0), 7.0f) << c.what;
        EXPECT_EQ(table.GetMin(), -2.0f) << c.what;
        // The old last point is now found at the new maximum, so the scale follows the range even
        // when the points are refused.
        EXPECT_EQ(table.Interpolate(2.0f), 8.0f) << c.what;
    }
}

TEST(LookupTableSerializer, EveryItemIsReadWhateverTheOthersGave)
{
    // Without "min": the rest still applies, and the read reports the missing item.
    CMemDataObject noMin;
    noMin.WriteFloat("max", 4.0f);
    noMin.WriteInt("valuesCount", 2);
    const float points[] = {3.0f, 5.0f};
    noMin.WriteData("values", points, sizeof points);
    SplineTable table = EngineTable<SplineTable>(0.0f, 1.0f, {7.0f, 8.0f, 9.0f});
    // A false result does not mean that the table is unchanged: a caller that needs all or nothing
    // has to read into a separate table.
    EXPECT_FALSE(TLookupTableDeSerializer<SplineTable>(&table).DeSerialize(noMin));
    EXPECT_EQ(table.GetMin(), 0.0f);
    EXPECT_EQ(table.GetMax(), 4.0f);
    ASSERT_EQ(table.GetCount(), 2);
    // The two new points span 0 (the old minimum) to 4 (the new maximum), a single interval, so 4
    // is at position 1.
    EXPECT_EQ(table.GetPosition(4.0f), 1.0f);
    EXPECT_EQ(table.Interpolate(-1.0f), 3.0f);
    EXPECT_EQ(table.Interpolate(9.0f), 5.0f);

    // Without "values": min and max still apply.
    CMemDataObject noValues;
    noValues.WriteFloat("min", -1.0f);
    noValues.WriteFloat("max", 1.0f);
    noValues.WriteInt("valuesCount", 2);
    // The same table is used again, so it enters with two points and keeps them; only its range
    // moves.
    EXPECT_FALSE(TLookupTableDeSerializer<SplineTable>(&table).DeSerialize(noValues));
    EXPECT_EQ(table.GetMin(), -1.0f);
    EXPECT_EQ(table.GetCount(), 2);
}

TEST(LUTFunctions, EvaluateTheirTableAndCopyIt)
{
    TLUTFunction<SplineTable> curve;
    curve.GetTable().SetMin(-1.5f);
    curve.GetTable().SetMax(1.5f);
    curve.GetTable().SetCount(4);
    for (int k = 0; k < 4; ++k)
        curve.GetTable().SetValue(k, static_cast<float>(k));
    EXPECT_EQ(curve.Evaluate(1.5f), 3.0f);
    // Four points over 3 units lie 1 apart, so -0.5 is at position 1.
    EXPECT_EQ(curve.Evaluate(-0.5f), 1.0f);
    std::unique_ptr<IFunction> copy(curve.Clone());
    // Changed after cloning: the clone must go on reading 3, while the original clamps 7 to its
    // maximum and reads the new 9.
    curve.GetTable().SetValue(3, 9.0f);
    EXPECT_EQ(copy->Evaluate(1.5f), 3.0f);
    EXPECT_EQ(curve.Evaluate(7.0f), 9.0f);
}

TEST(LUTFunctions, CircularTableIsRotatedByItsOffset)
{
    using Circular = TCircularLUTFunction<SplineTable>;
    const std::vector<float> points = {0.0f, 1.0f, 4.0f, 2.0f, 6.0f, 3.0f, 5.0f, 7.0f};
    // Not rotated, with eight points over 0 to 7, so an argument equals its position and expected
    // values can be read at shifted positions.
    const SplineTable reference = EngineTable<SplineTable>(0.0f, 7.0f, points);

    // Builds the circular table through its saved form, where the offset is an item beside the
    // table and is counted in points.
    const auto readCircular = [&](int offset) {
        CMemDataObject saved;
        WriteTable(saved, 0.0f, 7.0f, 8, points);
        saved.WriteInt("offset", offset);
        Circular circular;
        EXPECT_TRUE(circular.DeSerialize(saved));
        EXPECT_EQ(circular.GetCount(), 8);
        return circular;
    };
    const Circular rotated = readCircular(3);
    EXPECT_EQ(rotated.Evaluate(5.0f), points[0]); // position 8 wraps to 0
    EXPECT_EQ(rotated.Evaluate(0.0f), points[3]);
    EXPECT_EQ(rotated.Evaluate(2.0f), points[5]);
    // Between the last point and the wrap the curve runs toward the trailing guards.
    EXPECT_TRUE(MathTest::SameFloat(rotated.Evaluate(4.5f), reference.InterpolateAt(7.5f)));
    EXPECT_TRUE(MathTest::SameFloat(rotated.Evaluate(1.25f), reference.InterpolateAt(4.25f)));

    // Offsets outside the table (a damaged stream) act as their remainder and stay in the table.
    const Circular negative = readCircular(-5);
    const Circular beyond = readCircular(3 + 8 * 4);
    for (float x : {0.0f, 1.5f, 4.75f, 5.0f, 7.0f, kNaN})
    {
        EXPECT_TRUE(MathTest::SameFloat(negative.Evaluate(x), rotated.Evaluate(x))) << x;
        EXPECT_TRUE(MathTest::SameFloat(beyond.Evaluate(x), rotated.Evaluate(x))) << x;
    }
    // Reduced to 0 to 7, these become 0, 7 and 7. Adding a position to INT_MAX before reducing it
    // would overflow.
    for (int offset : {INT_MIN, INT_MAX, -1})
    {
        const Circular odd = readCircular(offset);
        for (float x : {0.0f, 3.3f, 7.0f, -kInf, kInf, kNaN})
        {
            const float value = odd.Evaluate(x);
            // The points span 0 to 7, so a value outside, or NaN, means a read beyond them.
            EXPECT_TRUE(value >= 0.0f && value <= 7.0f) << offset << " at " << x << " gave " << value;
        }
    }

    Circular empty;
    // With no points there is no count to take a remainder by, so the empty table has to be
    // handled apart and reads 0.
    EXPECT_EQ(empty.Evaluate(1.0f), 0.0f);
    Circular resized(3, &FunctionsLibrary::Identity, 0.0f, 2.0f);
    resized.SetCount(6);
    EXPECT_EQ(resized.GetCount(), 6);
    std::unique_ptr<IFunction> copy(rotated.Clone());
    // The clone must carry the offset as well as the points; without it, 5 would read points[5],
    // which is 3.
    EXPECT_EQ(copy->Evaluate(5.0f), points[0]);
}

TEST(LUTFunctions, DeprecatedCircularShiftsTheArgumentAndWrapsOnceAboveMax)
{
    using Deprecated = TDeprecatedCircularLUTFunction<SplineTable>;
    const std::vector<float> points = {0.0f, 3.0f, 1.0f, 4.0f, 2.0f};
    const SplineTable reference = EngineTable<SplineTable>(0.0f, 1.0f, points);
    CMemDataObject saved;
    WriteTable(saved, 0.0f, 1.0f, 5, points);
    // This offset is in units of the argument, not in points: 0.25 is one interval of this table.
    saved.WriteFloat("offsetValue", 0.25f);
    Deprecated shifted;
    ASSERT_TRUE(shifted.DeSerialize(saved));

    // 0.9 + 0.25 = 1.15 is above the maximum, so the range's width is taken off, leaving about
    // 0.15. The expected argument is grouped this way because another order of float operations
    // could round differently and break the exact comparison.
    EXPECT_TRUE(MathTest::SameFloat(shifted.Evaluate(0.9f), reference.Interpolate((0.9f + 0.25f) + (0.0f - 1.0f))));
    EXPECT_NEAR(shifted.Evaluate(0.9f), reference.Interpolate(0.15f), 1e-5f);
    // -0.5 + 0.25 = -0.25 is still below the minimum.
    EXPECT_EQ(shifted.Evaluate(-0.5f), points[0]); // below min: clamped, not wrapped
    // 0.5 + 0.25 = 0.75 stays within the range, so no wrap takes place.
    EXPECT_TRUE(MathTest::SameFloat(shifted.Evaluate(0.5f), reference.Interpolate(0.75f)));

    CMemDataObject again;
    // The offset must be written along with the table, or a saved and restored curve would lose
    // its shift.
    ASSERT_TRUE(shifted.Serialize(again));
    float offsetValue = 0.0f;
    EXPECT_TRUE(again.ReadFloat("offsetValue", offsetValue));
    EXPECT_EQ(offsetValue, 0.25f);
    std::unique_ptr<IFunction> copy(shifted.Clone());
    EXPECT_TRUE(MathTest::SameFloat(copy->Evaluate(0.9f), shifted.Evaluate(0.9f)));
}
