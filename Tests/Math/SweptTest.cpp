/*
 * Tests two histories of timed points, one of plain numbers and one of functions of y, that are
 * read by an offset from the newest point's time. Both keep their points in a ring, so several
 * cases run the same points through both. Internal state such as the ring size is seen by saving
 * the object to a memory stream and reading keys back. Later tests damage such streams before
 * loading them, and a count of live function objects shows who owns the clones.
 */
#include "MathTestSupport.h"

#include "Orvak/Math/CConstantFunction.h"
#include "Orvak/Math/CSweptCurvesFunction.h"
#include "Orvak/Math/CSweptTimeRing.h"
#include "Orvak/Math/CSweptValues.h"
#include "Orvak/Serialization/CMemDataObject.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

using namespace Orvak::Math;
using MathTest::CCloneOnceFunction;
using MathTest::CCountedFunction;
using Orvak::Serialization::CMemDataObject;
using Orvak::Serialization::IReadDataStream;
using Orvak::Serialization::IWriteDataStream;

namespace
{
using MathTest::kNaN;
using MathTest::kInf;
// Below the values of the points it is used with, and different from the 0 that an unset default
// gives, so a default can't be mistaken for either.
constexpr float kDefault = -1.0f;

// Finds the ring size from the saved "values" list, whose count covers empty slots too. The start
// value of -1 matches no ring size.
template <class Swept>
int SavedRingSize(const Swept& swept)
{
    CMemDataObject stream;
    EXPECT_TRUE(swept.Serialize(stream));
    int count = -1;
    MathTest::CItemsReader values([&](const IReadDataStream& list) { return list.ReadInt("valueCount", count); });
    EXPECT_TRUE(stream.ReadObject("values", values));
    return count;
}

template <class T>
T SavedScalar(const Orvak::Serialization::ISerialize& object, const char* key)
{
    CMemDataObject stream;
    EXPECT_TRUE(object.Serialize(stream));
    T value{};
    if constexpr (std::is_same_v<T, int>)
        EXPECT_TRUE(stream.ReadInt(key, value)) << key;
    else
        EXPECT_TRUE(stream.ReadFloat(key, value)) << key;
    return value;
}

// The swept values of the points (1, 10), (2, 20), (3, 30), default -1.
class ThreeSweptValues : public ::testing::Test
{
protected:
    ThreeSweptValues()
    {
        values.SetDefaultValue(kDefault);
        values.SetSize(4);
        for (int i = 1; i <= 3; ++i)
            EXPECT_TRUE(values.AddValue(static_cast<float>(i), 10.0f * static_cast<float>(i)));
    }

    CSweptValues values;
};
} // namespace

TEST(SweptObjects, SetSizeRoundsUpToAPowerOfTwoOfAtLeastTwoSlots)
{
    // A request of 0 gives a single slot, while 1 already gives two. From there the size is the
    // next power of two that holds the request: 3 becomes 4, 8 stays 8 and 200 becomes 256.
    const std::pair<int, int> sizes[] = {{0, 1}, {1, 2}, {2, 2}, {3, 4}, {5, 8}, {7, 8}, {8, 8}, {16, 16}, {200, 256}};
    for (const auto& [requested, expected] : sizes)
    {
        CSweptValues values;
        values.SetSize(requested);
        EXPECT_EQ(SavedRingSize(values), expected) << requested;
        CSweptCurvesFunction curves;
        curves.SetSize(requested);
        EXPECT_EQ(SavedRingSize(curves), expected) << requested;
    }
    // Negative requests count as one slot. Above 2^30 the next power of two, 2^31, doesn't fit in
    // a 32-bit int, so the result stops at kMaxSize.
    EXPECT_EQ(CSweptTimeRing::RingSize(-5), 1);
    EXPECT_EQ(CSweptTimeRing::RingSize(INT_MIN), 1);
    EXPECT_EQ(CSweptTimeRing::RingSize((1 << 30) + 1), CSweptTimeRing::kMaxSize);
    EXPECT_EQ(CSweptTimeRing::RingSize(INT_MAX), CSweptTimeRing::kMaxSize);
}

TEST(SweptObjects, GiveTheDefaultUntilTheyHoldTwoPoints)
{
    CSweptValues values;
    values.SetDefaultValue(7.0f);
    EXPECT_FALSE(values.AddValue(1.0f, 1.0f)); // no slot before SetSize
    EXPECT_EQ(values.Evaluate(0.0f), 7.0f);
    values.SetSize(8);
    for (float x : {0.0f, -1.0f, 3.0f, kNaN, -kInf})
        EXPECT_EQ(values.Evaluate(x), 7.0f) << x;

    // A single point at time 5 serves offsets from 0 up, since those mean its own time or later.
    // Just below 0 there is no older point to interpolate with, so -0.001 falls back to the
    // default.
    ASSERT_TRUE(values.AddValue(5.0f, 50.0f));
    EXPECT_EQ(values.Evaluate(0.0f), 50.0f);
    EXPECT_EQ(values.Evaluate(2.0f), 50.0f);
    EXPECT_EQ(values.Evaluate(-0.001f), 7.0f);

    // A ring of one slot keeps the newest point only.
    CSweptValues single;
    single.SetSize(0);
    ASSERT_TRUE(single.AddValue(1.0f, 1.0f));
    ASSERT_TRUE(single.AddValue(2.0f, 2.0f));
    EXPECT_EQ(single.Evaluate(0.0f), 2.0f);
    EXPECT_EQ(single.Evaluate(-0.5f), 0.0f);
}

// Offsets count from the newest time, 3: -0.5 means time 2.5 and gives 20 + 10 * 0.5 = 25. Offset
// -2 lands exactly on the oldest point yet reads the default, because a pair covers its newer end
// but not its older one. NaN reads the default too, while +infinity reads the newest value.
TEST_F(ThreeSweptValues, ReadBackByTimeBeforeTheNewestPoint)
{
    const struct
    {
        float x;
        float expected;
    } cases[] = {
        {0.0f, 30.0f}, {5.0f, 30.0f}, {kInf, 30.0f}, {-0.5f, 25.0f}, {-1.0f, 20.0f}, {-1.5f, 15.0f},
        {-1.75f, 12.5f}, {-2.0f, kDefault}, {-10.0f, kDefault}, {-kInf, kDefault}, {kNaN, kDefault},
    };
    for (const auto& c : cases)
        EXPECT_EQ(values.Evaluate(c.x), c.expected) << c.x;
}

// Times must strictly increase, so an equal time, an earlier one and NaN are refused. A refusal
// changes nothing: the count stays 3 and the rate stays 2 intervals / (3 - 1) = 1.
TEST_F(ThreeSweptValues, RefuseAPointThatIsNotAfterTheNewest)
{
    EXPECT_FALSE(values.AddValue(3.0f, 99.0f));
    EXPECT_FALSE(values.AddValue(2.5f, 99.0f));
    EXPECT_FALSE(values.AddValue(kNaN, 99.0f));
    EXPECT_EQ(values.Evaluate(0.0f), 30.0f);
    EXPECT_EQ(values.Evaluate(-0.5f), 25.0f);
    EXPECT_EQ(SavedScalar<int>(values, "pointsCount"), 3);
    EXPECT_EQ(SavedScalar<float>(values, "pointsPerSecond"), 1.0f);
}

TEST_F(ThreeSweptValues, AFullRingOverwritesItsOldestPoint)
{
    ASSERT_TRUE(values.AddValue(4.0f, 40.0f));
    ASSERT_TRUE(values.AddValue(6.0f, 60.0f)); // the fifth point in four slots drops (1, 10)
    EXPECT_EQ(SavedScalar<int>(values, "pointsCount"), 4);
    // The fourth point went to slot 3, so the fifth wraps round to slot 0, where the newest point
    // now is.
    EXPECT_EQ(SavedScalar<int>(values, "currentIndex"), 0);
    EXPECT_EQ(SavedScalar<float>(values, "pointsPerSecond"), 0.75f); // 3 / (6 - 2)
    EXPECT_EQ(values.Evaluate(-1.0f), 50.0f);
    EXPECT_EQ(values.Evaluate(-3.0f), 30.0f);
    EXPECT_EQ(values.Evaluate(-3.5f), 25.0f);
    EXPECT_EQ(values.Evaluate(-4.0f), kDefault); // now the oldest point's time
}

// The rate only guesses where the search starts: points in bursts, a wrapped ring, and every moment
// must still find the pair around it.
TEST(SweptObjects, ReadingDoesNotDependOnARegularRate)
{
    CSweptValues values;
    CSweptCurvesFunction curves;
    values.SetDefaultValue(kDefault);
    curves.SetDefaultFunction(CConstantFunction(kDefault));
    values.SetSize(16);
    curves.SetSize(16);
    std::vector<std::pair<float, float>> points;
    float time = 0.0f;
    for (int i = 0; i < 40; ++i)
    {
        // Each seventh step jumps 5, the others 0.01 to 0.03, so an average rate can put the first
        // guess far from the right pair. The 40 points go round the 16 slots twice and leave the
        // newest in slot 7.
        time += (i % 7 == 0) ? 5.0f : 0.01f * static_cast<float>(1 + i % 3);
        const float value = static_cast<float>(i * i % 13);
        ASSERT_TRUE(values.AddValue(time, value));
        ASSERT_TRUE(curves.AddCurve(time, CCountedFunction(value)));
        points.emplace_back(time, value);
    }
    points.erase(points.begin(), points.end() - 16);

    // The reference answer: a plain walk from the newest pair to the oldest, with no guess. A time
    // at or before the oldest point falls through to the default. The comparison below is exact,
    // so the interpolation here has to round the same way as the tested code.
    const auto expected = [&](float x) {
        const float wanted = x + points.back().first;
        if (x >= 0.0f)
            return points.back().second;
        for (size_t k = points.size() - 1; k > 0; --k)
        {
            const auto& [t0, p0] = points[k - 1];
            const auto& [t1, p1] = points[k];
            if (t0 < wanted && wanted <= t1)
                return p0 + (p1 - p0) * (wanted - t0) / (t1 - t0);
        }
        return kDefault;
    };
    // The step is finer than the shortest gap of 0.01, so each pair gets sampled.
    for (float x = 1.0f; x > -40.0f; x -= 0.0037f)
    {
        ASSERT_EQ(values.Evaluate(x), expected(x)) << x;
        // Curves are x + value here: evaluated at y = 0 they give the values.
        ASSERT_EQ(curves.Evaluate(x, 0.0f), expected(x)) << x;
    }
}

// Live() counts existing function objects, so it shows at each step which clones the history owns
// and when it deletes them.
TEST(SweptCurves, KeepClonesAndDeleteThemWithTheHistory)
{
    ASSERT_EQ(CCountedFunction::Live(), 0);
    {
        CSweptCurvesFunction curves;
        EXPECT_FALSE(curves.AddCurve(1.0f, CCountedFunction(1.0f))); // no slot before SetSize
        EXPECT_EQ(CCountedFunction::Live(), 0);
        EXPECT_EQ(curves.Evaluate(0.0f, 3.0f), 0.0f); // the default is a constant 0

        curves.SetSize(2);
        {
            const CCountedFunction curve(10.0f);
            ASSERT_TRUE(curves.AddCurve(1.0f, curve));
        }
        ASSERT_TRUE(curves.AddCurve(2.0f, CCountedFunction(20.0f)));
        EXPECT_EQ(CCountedFunction::Live(), 2); // the history's own clones
        EXPECT_EQ(curves.Evaluate(0.0f, 1.0f), 21.0f);
        EXPECT_EQ(curves.Evaluate(-0.5f, 1.0f), 16.0f);

        ASSERT_TRUE(curves.AddCurve(3.0f, CCountedFunction(30.0f))); // replaces the clone of 10
        EXPECT_EQ(CCountedFunction::Live(), 2);

        curves.SetDefaultFunction(CCountedFunction(5.0f));
        curves.SetDefaultFunction(CCountedFunction(4.0f)); // the previous default goes
        EXPECT_EQ(CCountedFunction::Live(), 3);
        EXPECT_EQ(curves.Evaluate(-5.0f, 1.0f), 5.0f);

        std::unique_ptr<IBinaryFunction> copy(curves.Clone());
        // Two curves and the default, held once by the original and once by the copy.
        EXPECT_EQ(CCountedFunction::Live(), 6);
        curves.SetSize(4);
        EXPECT_EQ(CCountedFunction::Live(), 4); // the curves go, the default stays
        // Resizing dropped the points, so offset 0 reads the default too: 1 + 4 = 5. The copy is
        // unaffected and still interpolates between 20 and 30.
        EXPECT_EQ(curves.Evaluate(0.0f, 1.0f), 5.0f);
        EXPECT_EQ(copy->Evaluate(-0.5f, 0.0f), 25.0f);
        EXPECT_EQ(copy->Evaluate(-5.0f, 0.0f), 4.0f);
    }
    EXPECT_EQ(CCountedFunction::Live(), 0);
}

TEST(SweptCurves, ACopyWhoseCloneThrowsLeavesNothingBehind)
{
    ASSERT_EQ(CCountedFunction::Live(), 0);
    {
        CSweptCurvesFunction curves;
        curves.SetSize(4);
        curves.SetDefaultFunction(CCountedFunction(1.0f));
        ASSERT_TRUE(curves.AddCurve(1.0f, CCountedFunction(10.0f)));
        // Adding the curve already uses the one clone it allows, so the stored one throws when the
        // whole history is cloned.
        ASSERT_TRUE(curves.AddCurve(2.0f, CCloneOnceFunction(true)));
        ASSERT_TRUE(curves.AddCurve(3.0f, CCountedFunction(30.0f)));
        const int held = CCountedFunction::Live();
        ASSERT_EQ(held, 4);

        // The default and the first curve are cloned before the second one throws.
        EXPECT_THROW(std::unique_ptr<IBinaryFunction>(curves.Clone()), std::runtime_error);
        // An equal count shows that the clones made before the throw were deleted.
        EXPECT_EQ(CCountedFunction::Live(), held);
        EXPECT_EQ(curves.Evaluate(0.0f, 1.0f), 31.0f); // the source is untouched
    }
    EXPECT_EQ(CCountedFunction::Live(), 0);
}

namespace
{
// These overloads of Probe and Add give both classes one interface, so the templates below can run
// the same steps on either.
float Probe(const CSweptValues& values, float x)
{
    return values.Evaluate(x);
}

float Probe(const CSweptCurvesFunction& curves, float x)
{
    return curves.Evaluate(x, 0.0f);
}

bool Add(CSweptValues& values, float time, float value)
{
    return values.AddValue(time, value);
}

bool Add(CSweptCurvesFunction& curves, float time, float value)
{
    return curves.AddCurve(time, CCountedFunction(value));
}

// Points (1, 10), (2, 20), (3, 30) in four slots, default -1; curves are y + value.
template <class Swept>
std::unique_ptr<Swept> MakeThreePoints()
{
    auto swept = std::make_unique<Swept>();
    if constexpr (std::is_same_v<Swept, CSweptValues>)
        swept->SetDefaultValue(kDefault);
    else
        swept->SetDefaultFunction(CConstantFunction(kDefault));
    swept->SetSize(4);
    swept->SetDuration(2.5f);
    for (int i = 1; i <= 3; ++i)
        Add(*swept, static_cast<float>(i), 10.0f * static_cast<float>(i));
    return swept;
}

// Covers offsets at and after the newest point, inside both pairs, on the oldest point at -2,
// before it, and NaN.
const float kProbes[] = {1.0f, 0.0f, -0.25f, -1.0f, -1.5f, -2.0f, -3.0f, kNaN};

void ReplaceInt(CMemDataObject& stream, const char* key, int value)
{
    stream.RemoveValue(key);
    stream.WriteInt(key, value);
}

void ReplaceFloat(CMemDataObject& stream, const char* key, float value)
{
    stream.RemoveValue(key);
    stream.WriteFloat(key, value);
}

// Writes a list whose timeCount matches its own length, so passing two times gives a well-formed
// list that is merely shorter than the ring.
void ReplaceTimes(CMemDataObject& stream, std::vector<float> times)
{
    stream.RemoveValue("times");
    stream.WriteObject("times", MathTest::CItemsWriter([times](IWriteDataStream& list) {
        bool ok = list.WriteInt("timeCount", static_cast<int>(times.size()));
        for (size_t i = 0; i < times.size(); ++i)
            ok = list.WriteFloat(("time" + std::to_string(i)).c_str(), times[i]) && ok;
        return ok;
    }));
}

// One way to spoil a saved object and what loading it should give. A false result doesn't imply a
// reset: without "duration" the load reports failure, yet the points read as in the original.
// There are two results because a missing "version" fails for CSweptValues and is accepted by
// CSweptCurvesFunction.
struct DamagedStream
{
    const char* what;
    std::function<void(CMemDataObject&)> damage;
    bool valuesResult;
    bool curvesResult;
    bool reset; // the object is left without slots and reads as 0
};

// The saved ring has four slots, three points and its newest point in slot 2. Values that can't
// fit such a ring, such as index 9 or 5 points, must end in a reset.
const DamagedStream kDamagedStreams[] = {
    {"intact", [](CMemDataObject&) {}, true, true, false},
    {"mask of another size", [](CMemDataObject& s) { ReplaceInt(s, "mask", 7); }, false, false, true},
    {"negative mask", [](CMemDataObject& s) { ReplaceInt(s, "mask", -1); }, false, false, true},
    {"largest mask", [](CMemDataObject& s) { ReplaceInt(s, "mask", INT_MAX); }, false, false, true},
    {"index beyond the ring", [](CMemDataObject& s) { ReplaceInt(s, "currentIndex", 9); }, false, false, true},
    {"very negative index", [](CMemDataObject& s) { ReplaceInt(s, "currentIndex", INT_MIN); }, false, false, true},
    {"more points than slots", [](CMemDataObject& s) { ReplaceInt(s, "pointsCount", 5); }, false, false, true},
    {"negative point count", [](CMemDataObject& s) { ReplaceInt(s, "pointsCount", -3); }, false, false, true},
    {"points without a newest one", [](CMemDataObject& s) { ReplaceInt(s, "currentIndex", -1); }, false, false, true},
    {"times that do not increase", [](CMemDataObject& s) { ReplaceTimes(s, {3.0f, 2.0f, 1.0f, 0.0f}); }, false,
     false, true},
    {"a NaN time", [](CMemDataObject& s) { ReplaceTimes(s, {1.0f, kNaN, 3.0f, 0.0f}); }, false, false, true},
    {"fewer times than values", [](CMemDataObject& s) { ReplaceTimes(s, {1.0f, 2.0f}); }, false, false, true},
    {"no values", [](CMemDataObject& s) { s.RemoveValue("values"); }, false, false, true},
    // Only a guess of where to search: any rate reads the same points.
    {"NaN rate", [](CMemDataObject& s) { ReplaceFloat(s, "pointsPerSecond", kNaN); }, true, true, false},
    {"infinite rate", [](CMemDataObject& s) { ReplaceFloat(s, "pointsPerSecond", kInf); }, true, true, false},
    {"huge negative rate", [](CMemDataObject& s) { ReplaceFloat(s, "pointsPerSecond", -1e30f); }, true, true,
     false},
    {"no version", [](CMemDataObject& s) { s.RemoveValue("version"); }, false, true, false},
    {"no duration", [](CMemDataObject& s) { s.RemoveValue("duration"); }, false, false, false},
};

// Loads each damaged stream into an object already in use and compares its reads with the
// original's. It has to return void, because ASSERT_TRUE leaves the function with a plain return.
template <class Swept>
void CheckDamagedStreams()
{
    MathTest::StartFunctionObjects();
    const auto original = MakeThreePoints<Swept>();
    for (const DamagedStream& c : kDamagedStreams)
    {
        CMemDataObject stream;
        ASSERT_TRUE(original->Serialize(stream));
        c.damage(stream);
        Swept restored;
        // The object starts with a point at time 100, so leftovers would show: offset 0 would read
        // 100 instead of 30 or 0, and the later point at time 10 would be refused as too old.
        restored.SetSize(2);
        Add(restored, 100.0f, 100.0f);
        const bool expected = std::is_same_v<Swept, CSweptValues> ? c.valuesResult : c.curvesResult;
        EXPECT_EQ(restored.DeSerialize(stream), expected) << c.what;
        for (float x : kProbes)
        {
            const float value = Probe(restored, x);
            EXPECT_TRUE(MathTest::SameFloat(value, c.reset ? 0.0f : Probe(*original, x))) << c.what << " at " << x;
        }
        // Usable afterwards: a reset object takes points again once sized.
        EXPECT_EQ(Add(restored, 10.0f, 1.0f), !c.reset) << c.what;
        // Resizing empties the ring, so time 10 is accepted even where it was added a moment ago.
        // Offset -0.5 then reads (1 + 3) / 2 = 2.
        restored.SetSize(2);
        EXPECT_TRUE(Add(restored, 10.0f, 1.0f)) << c.what;
        EXPECT_TRUE(Add(restored, 11.0f, 3.0f)) << c.what;
        EXPECT_EQ(Probe(restored, -0.5f), 2.0f) << c.what;
    }
}
} // namespace

TEST(SweptValues, DamagedStreamsNeverLeaveAnUnusableObject)
{
    CheckDamagedStreams<CSweptValues>();
}

TEST(SweptCurves, DamagedStreamsNeverLeaveAnUnusableObject)
{
    CheckDamagedStreams<CSweptCurvesFunction>();
    EXPECT_EQ(CCountedFunction::Live(), 0);
}

TEST(SweptCurves, MissingCurvesAndDefaultsReadAsTheDefault)
{
    MathTest::StartFunctionObjects();
    const auto original = MakeThreePoints<CSweptCurvesFunction>();
    CMemDataObject stream;
    ASSERT_TRUE(original->Serialize(stream));
    // The middle point's curve and the default function saved as null pointers.
    stream.RemoveValue("values");
    // The list keeps the ring's four entries: the null at index 1 is the curve of time 2, and the
    // last is the slot without a point.
    stream.WriteObject("values", MathTest::CItemsWriter([](IWriteDataStream& list) {
        using Orvak::Serialization::CTypeSerializer;
        const CCountedFunction ten(10.0f), thirty(30.0f);
        const Orvak::Serialization::ITypeSerializable* slots[] = {&ten, nullptr, &thirty, nullptr};
        bool ok = list.WriteInt("valueCount", 4);
        for (int i = 0; i < 4; ++i)
            ok = list.WriteObject(("value" + std::to_string(i)).c_str(), CTypeSerializer(slots[i])) && ok;
        return ok;
    }));
    stream.RemoveValue("defaultValue");
    stream.WriteObject("defaultValue", Orvak::Serialization::CTypeSerializer(nullptr));

    CSweptCurvesFunction restored;
    EXPECT_TRUE(restored.DeSerialize(stream)); // saved nulls read as successes
    // The default became a constant 0, and the missing curve reads as it.
    EXPECT_EQ(restored.Evaluate(0.0f, 1.0f), 31.0f);
    // At time 2.5 the pair is the missing curve, read as 0, and 30 at y = 1: (0 + 31) / 2 = 15.5.
    // At time 1.5 it is 11 and 0, which gives 5.5.
    EXPECT_EQ(restored.Evaluate(-0.5f, 1.0f), 15.5f);
    EXPECT_EQ(restored.Evaluate(-1.5f, 1.0f), 5.5f);
    EXPECT_EQ(restored.Evaluate(-5.0f, 1.0f), 0.0f);
}
