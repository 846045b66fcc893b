#include "MathTestSupport.h"

#include "Orvak/Math/CConstantFunction.h"
#include "Orvak/Math/CJoinedFunctions.h"
#include "Orvak/Math/TFunction.h"
#include "Orvak/Serialization/CMemDataObject.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

using namespace Orvak::Math;
using MathTest::CCountedFunction;
using Orvak::Serialization::CMemDataObject;
using Orvak::Serialization::IWriteDataStream;
namespace FL = Orvak::Math::FunctionsLibrary;

namespace
{
using MathTest::kInf;
using MathTest::kNaN;

// The audio engine's window: 1 outside [-1, 1], 0 inside, built the way the engine builds it, from
// functions it keeps itself.
class JoinedWindow : public ::testing::Test
{
protected:
    JoinedWindow()
    {
        window.SetCount(3);
        window.SetJunction(0, -1.0f);
        window.SetJunction(1, 1.0f);
        window.SetFunction(0, &one);
        window.SetFunction(1, &zero);
        window.SetFunction(2, &one);
    }

    CConstantFunction one{1.0f};
    CConstantFunction zero{0.0f};
    CJoinedFunctions window{0, false};
};

// A saved list of functions written by hand: the count, then one item per type, a saved null for a
// null type and otherwise the type with the given content.
void WriteList(IWriteDataStream& stream, int count, const std::vector<const char*>& types,
               const Orvak::Serialization::ISerialize& content)
{
    stream.WriteObject("functions", MathTest::CItemsWriter([&](IWriteDataStream& list) {
        list.WriteInt("itemCount", count);
        for (size_t i = 0; i < types.size(); ++i)
        {
            const char* type = types[i];
            const auto writeItem = [&](IWriteDataStream& item) {
                item.WriteBool("isNull", type == nullptr);
                if (type != nullptr)
                {
                    item.WriteString("type", type);
                    item.WriteObject("content", content);
                }
                return true;
            };
            list.WriteObject(("item" + std::to_string(i)).c_str(), MathTest::CItemsWriter(writeItem));
        }
        return true;
    }));
}
} // namespace

TEST_F(JoinedWindow, EachXGoesToTheSegmentEndingAtOrAfterIt)
{
    const struct
    {
        float x;
        float expected;
    } cases[] = {
        {-1.0f, 1.0f}, {-0.999f, 0.0f}, {0.0f, 0.0f}, {1.0f, 0.0f}, {1.0001f, 1.0f},
        {-100.0f, 1.0f}, {kInf, 1.0f}, {-kInf, 1.0f}, {kNaN, 1.0f},
    };
    for (const auto& c : cases)
        EXPECT_EQ(window.Evaluate(c.x), c.expected) << c.x;
}

TEST_F(JoinedWindow, CopiesOwnClonesAndKeepTheJunctions)
{
    std::unique_ptr<CJoinedFunctions> copy(window.Clone());
    one.SetValue(5.0f); // the copy holds clones, not the engine's functions
    EXPECT_EQ(copy->Evaluate(-2.0f), 1.0f);
    EXPECT_EQ(copy->Evaluate(0.5f), 0.0f);
    EXPECT_EQ(copy->Evaluate(1.5f), 1.0f);
    std::unique_ptr<IFunction> asFunction(static_cast<const IFunction&>(*copy).Clone());
    EXPECT_EQ(asFunction->Evaluate(1.0f), 0.0f);
    EXPECT_EQ(window.Evaluate(2.0f), 5.0f);
}

TEST_F(JoinedWindow, RestoredCopyUsesItsFirstFunctionUntilJunctionsAreSet)
{
    MathTest::StartFunctionObjects();
    auto restored = MathTest::SaveAndRestore<IFunction>(window);
    ASSERT_NE(restored, nullptr);
    auto* joined = dynamic_cast<CJoinedFunctions*>(restored.get());
    ASSERT_NE(joined, nullptr);
    EXPECT_EQ(joined->GetCount(), 3);
    for (float x : {-2.0f, 0.0f, 2.0f})
        EXPECT_EQ(joined->Evaluate(x), 1.0f) << x;

    joined->SetCount(3); // the count it has: junctions follow, functions stay
    joined->SetJunction(0, -1.0f);
    joined->SetJunction(1, 1.0f);
    EXPECT_EQ(joined->Evaluate(0.0f), 0.0f);
    EXPECT_EQ(joined->Evaluate(2.0f), 1.0f);

    // Reading fewer functions keeps the junctions: the extra segment falls to the last function.
    CMemDataObject two;
    WriteList(two, 2, {CConstantFunction::kTypeGUID, CConstantFunction::kTypeGUID}, CConstantFunction(2.0f));
    ASSERT_TRUE(joined->DeSerialize(two));
    EXPECT_EQ(joined->Evaluate(5.0f), 2.0f);
}

TEST(JoinedFunctions, EmptySlotsAndOddJunctionsNeverCrash)
{
    EXPECT_EQ(CJoinedFunctions().Evaluate(2.5f), 2.5f);
    EXPECT_EQ(CJoinedFunctions(3, true).Evaluate(-4.0f), -4.0f);

    CConstantFunction f0(10.0f), f1(11.0f), f2(12.0f);
    CJoinedFunctions single(1, false);
    single.SetFunction(0, &f0);
    single.SetJunction(0, 0.0f); // a joined function of one function has no junction
    for (float x : {-1e30f, 0.0f, 1e30f, kNaN})
        EXPECT_EQ(single.Evaluate(x), 10.0f);

    // Unsorted junctions: the first junction in order that x does not exceed decides.
    CJoinedFunctions unsorted(3, false);
    unsorted.SetJunction(0, 2.0f);
    unsorted.SetJunction(1, 0.0f);
    unsorted.SetFunction(0, &f0);
    unsorted.SetFunction(1, &f1);
    unsorted.SetFunction(2, &f2);
    EXPECT_EQ(unsorted.Evaluate(1.0f), 10.0f);
    EXPECT_EQ(unsorted.Evaluate(3.0f), 12.0f);

    unsorted.SetFunction(1, nullptr);
    unsorted.SetFunction(3, &f0);  // ignored
    unsorted.SetFunction(-1, &f0); // ignored
    unsorted.SetJunction(2, 9.0f); // ignored
    unsorted.SetJunction(1, 5.0f);
    EXPECT_EQ(unsorted.Evaluate(3.0f), 3.0f); // the empty middle slot passes x through
    EXPECT_EQ(unsorted.Evaluate(6.0f), 12.0f);
    EXPECT_EQ(unsorted.GetFunction(1), nullptr);
    EXPECT_EQ(unsorted.GetFunction(7), nullptr);
}

TEST(FunctionsAggregate, DeletesOnlyOwnedFunctionsItDrops)
{
    ASSERT_EQ(CCountedFunction::Live(), 0);
    {
        CJoinedFunctions owning(3, true);
        for (int i = 0; i < 3; ++i)
            owning.SetFunction(i, new CCountedFunction(static_cast<float>(i)));
        owning.SetCount(3);
        EXPECT_EQ(CCountedFunction::Live(), 3);

        auto* kept = owning.GetFunction(0);
        owning.SetFunction(0, kept); // storing the same function again deletes nothing
        owning.SetFunction(2, new CCountedFunction(20.0f));
        EXPECT_EQ(CCountedFunction::Live(), 3);

        owning.SetCount(1);
        EXPECT_EQ(CCountedFunction::Live(), 1);
        owning.SetCount(2); // a new slot starts empty, not with what was cut
        EXPECT_EQ(owning.GetFunction(1), nullptr);
    }
    EXPECT_EQ(CCountedFunction::Live(), 0);

    CCountedFunction a(1.0f), b(2.0f), c(3.0f);
    {
        CJoinedFunctions lending(3, false);
        lending.SetFunction(0, &a);
        lending.SetFunction(1, &b);
        lending.SetFunction(2, &c);
        lending.SetCount(1);
        lending.SetFunction(0, &b);

        CJoinedFunctions copy(lending); // owns a clone of b
        EXPECT_EQ(CCountedFunction::Live(), 4);
        EXPECT_NE(copy.GetFunction(0), &b);
    }
    EXPECT_EQ(CCountedFunction::Live(), 3);
}

TEST(FunctionsAggregate, ReadingReplacesTheFunctionsAndOwnsWhatItRead)
{
    MathTest::StartFunctionObjects();
    CCountedFunction lent(1.0f);
    CJoinedFunctions joined(2, false);
    joined.SetFunction(0, &lent);

    CMemDataObject saved;
    WriteList(saved, 3, {nullptr, CConstantFunction::kTypeGUID, nullptr}, CConstantFunction(2.0f));
    ASSERT_TRUE(joined.DeSerialize(saved));
    EXPECT_EQ(CCountedFunction::Live(), 1); // the lent function was not deleted
    ASSERT_EQ(joined.GetCount(), 3);
    EXPECT_EQ(joined.GetFunction(0), nullptr);
    ASSERT_NE(joined.GetFunction(1), nullptr);
    EXPECT_EQ(joined.GetFunction(1)->Evaluate(0.0f), 2.0f);
    EXPECT_EQ(joined.GetFunction(2), nullptr);

    // Saving writes the empty slots back as nulls in the same places.
    CMemDataObject again;
    ASSERT_TRUE(joined.Serialize(again));
    CJoinedFunctions reread;
    ASSERT_TRUE(reread.DeSerialize(again));
    ASSERT_EQ(reread.GetCount(), 3);
    EXPECT_EQ(reread.GetFunction(0), nullptr);
    EXPECT_NE(reread.GetFunction(1), nullptr);
    EXPECT_EQ(reread.GetFunction(2), nullptr);
}

TEST(FunctionsAggregate, FailedReadKeepsNothingOfWhatItRead)
{
    MathTest::StartFunctionObjects();
    const char* unknown = "{00000000-0000-0000-0000-000000000000}";
    struct Case
    {
        const char* what;
        int count;
        std::vector<const char*> types;
    };
    // The content is a counted function's: a constant function finds no "value" in it.
    const Case cases[] = {
        {"unknown class in the middle", 3, {CCountedFunction::kTypeGUID, unknown, CCountedFunction::kTypeGUID}},
        {"content that cannot be read", 2, {CConstantFunction::kTypeGUID, CCountedFunction::kTypeGUID}},
        {"count beyond the items", 1000000000, {CCountedFunction::kTypeGUID, nullptr, nullptr}},
        {"negative count", -5, {nullptr}},
    };
    for (const Case& c : cases)
    {
        CMemDataObject saved;
        WriteList(saved, c.count, c.types, CCountedFunction(1.0f));
        CJoinedFunctions joined(2, true);
        joined.SetFunction(0, new CCountedFunction(0.0f));
        EXPECT_FALSE(joined.DeSerialize(saved)) << c.what;
        EXPECT_EQ(joined.GetCount(), 0) << c.what;
        EXPECT_EQ(CCountedFunction::Live(), 0) << c.what;
        EXPECT_EQ(joined.Evaluate(3.0f), 3.0f) << c.what;
    }
}
