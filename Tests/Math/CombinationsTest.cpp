/*
 * Checks combinations, which join two operands with a combine function, and operations, which fold
 * a row of slots with a fixed one. An owned flag runs through the tests: false lends the
 * functions, so shared instances and stack objects may be passed, while true hands them over, so
 * they must be clones or fresh objects. CCountedFunction adds its constant to x and counts its
 * live instances, which turns a leak into a wrong count. The reading tests build streams with
 * WriteCombination from a table of damaged cases and compare the result with a value computed from
 * the same row.
 */
#include "MathTestSupport.h"

#include "Orvak/Math/CBinaryFunctionsCombination.h"
#include "Orvak/Math/CConstant.h"
#include "Orvak/Math/CConstantFunction.h"
#include "Orvak/Math/CConstantsCombination.h"
#include "Orvak/Math/CFunctionsCombination.h"
#include "Orvak/Math/TBinaryFunction.h"
#include "Orvak/Math/TFunction.h"
#include "Orvak/Math/TFunctionsOperation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

using namespace Orvak::Math;
using MathTest::CCloneOnceFunction;
using MathTest::CCountedFunction;
using MathTest::CreateByGUIDs;
using Orvak::Serialization::CMemDataObject;
using Orvak::Serialization::CTypeSerializer;
namespace FL = Orvak::Math::FunctionsLibrary;

namespace
{
using MathTest::kInf;
using MathTest::kNaN;

// Gives the shared instance, the same pointer on each call, which the tests rely on when they
// compare addresses. It must not be passed to an owning object; pass a clone there.
const IFunction* Identity()
{
    return TFunction<&FL::Identity>::GetInstance();
}

const IBinaryFunction* Average()
{
    return TBinaryFunction<&FL::Average>::GetInstance();
}

// The same for a binary function chosen at compile time, such as Shared<&FL::Sum>().
template <BinaryLibraryFunction F>
const IBinaryFunction* Shared()
{
    return TBinaryFunction<F>::GetInstance();
}

// Lets a test see what a combination holds and whether it owns it.
template <class C>
class Inspected : public C
{
public:
    using C::C;
    using C::m_combineFunction;
    using C::m_func1;
    using C::m_func2;
    using C::m_owned;
};
} // namespace

TEST(FunctionsCombinations, FactoryMadeOnesEvaluateWithTheirSharedDefaults)
{
    // The tests here that go through the object factory, by GUID or by reading a stream, make this
    // call first.
    MathTest::StartFunctionObjects();
    auto curve = CreateByGUIDs<IFunction>(CFunctionsCombination::kTypeGUID);
    auto surface = CreateByGUIDs<IBinaryFunction>(CBinaryFunctionsCombination::kTypeGUID);
    auto constant = CreateByGUIDs<IConstant>(CConstantsCombination::kTypeGUID);
    ASSERT_NE(curve, nullptr);
    ASSERT_NE(surface, nullptr);
    ASSERT_NE(constant, nullptr);
    // Both operands default to identity and the combine function to average, so 7 gives (7 + 7) /
    // 2 = 7. The surface averages at both levels, (2 + 2) / 2 = 2, and the constant averages two
    // zeros.
    EXPECT_EQ(curve->Evaluate(7.0f), 7.0f);
    EXPECT_EQ(surface->Evaluate(1.0f, 3.0f), 2.0f);
    EXPECT_EQ(constant->GetValue(), 0.0f);

    // Destroying them must leave the shared defaults alive (the sanitizers watch).
    curve.reset();
    surface.reset();
    constant.reset();
    EXPECT_EQ(CFunctionsCombination().Evaluate(-2.5f), -2.5f);
    EXPECT_EQ(Identity()->Evaluate(4.0f), 4.0f);
    EXPECT_EQ(Average()->Evaluate(4.0f, 6.0f), 5.0f);
}

TEST(FunctionsCombinations, FirstOperandIsTheFirstArgumentOfTheCombineFunction)
{
    CFunctionsCombination curve(Identity(), TFunction<&FL::Square>::GetInstance(), Shared<&FL::Difference>(), false);
    // 3 - 9 = -6; swapped operands would give 6. Likewise the surface gives 5 - 6 = -1, and the
    // constant 2 to the power 5, where swapping would give 25.
    EXPECT_EQ(curve.Evaluate(3.0f), -6.0f);

    CBinaryFunctionsCombination surface(Shared<&FL::Sum>(), Shared<&FL::Product>(), Shared<&FL::Difference>(), false);
    EXPECT_EQ(surface.Evaluate(2.0f, 3.0f), -1.0f);

    CConstant two(2.0f), five(5.0f);
    CConstantsCombination constant(&two, &five, Shared<&FL::Power>(), false);
    EXPECT_EQ(constant.GetValue(), 32.0f);

    // Infinities and NaN pass through as the functions give them.
    CFunctionsCombination quotient(Identity()->Clone(), new CConstantFunction(0.0f), Shared<&FL::Division>()->Clone(),
                                   true);
    // 1 / 0 gives infinity and 0 / 0 gives NaN, which needs isnan because NaN compares unequal to
    // itself.
    EXPECT_EQ(quotient.Evaluate(1.0f), kInf);
    EXPECT_TRUE(std::isnan(quotient.Evaluate(0.0f)));
}

TEST(FunctionsCombinations, DeleteTheirFunctionsOnlyWhenTheyOwnThem)
{
    ASSERT_EQ(CCountedFunction::Live(), 0);
    CCountedFunction a(1.0f), b(2.0f);
    {
        CFunctionsCombination lending(&a, &b, Shared<&FL::Sum>(), false);
        EXPECT_EQ(lending.Evaluate(0.0f), 3.0f);

        // A copy owns clones even when its source only lends, so the count goes from 2 to 4 and
        // falls back to 2 once the block ends. At 1 the copy gives (1 + 1) + (1 + 2) = 5.
        std::unique_ptr<IFunction> copy(lending.Clone());
        EXPECT_EQ(CCountedFunction::Live(), 4);
        EXPECT_EQ(copy->Evaluate(1.0f), 5.0f);
    }
    EXPECT_EQ(CCountedFunction::Live(), 2);

    {
        // The flag covers the combine function too, which is why the shared sum is cloned rather
        // than passed itself.
        CFunctionsCombination owning(new CCountedFunction(1.0f), new CCountedFunction(2.0f),
                                     Shared<&FL::Sum>()->Clone(), true);
        EXPECT_EQ(CCountedFunction::Live(), 4);
    }
    EXPECT_EQ(CCountedFunction::Live(), 2);

    // One object handed over in two places is deleted once.
    {
        auto* twice = new CCountedFunction(3.0f);
        // The destructor has to notice that both operands are the same pointer. The value at 1 is
        // (1 + 3) * (1 + 3) = 16.
        CFunctionsCombination doubled(twice, twice, Shared<&FL::Product>()->Clone(), true);
        EXPECT_EQ(doubled.Evaluate(1.0f), 16.0f);
        auto* sum = Shared<&FL::Sum>()->Clone();
        CBinaryFunctionsCombination everywhere(sum, sum, sum, true);
        EXPECT_EQ(everywhere.Evaluate(1.0f, 2.0f), 6.0f);
    }
    EXPECT_EQ(CCountedFunction::Live(), 2);
}

TEST(FunctionsCombinations, ACopyWhoseCloneThrowsLeavesNothingBehind)
{
    ASSERT_EQ(CCountedFunction::Live(), 0);
    {
        // The first operand is cloned before the second one throws.
        const CFunctionsCombination combination(new CCountedFunction(1.0f), new CCloneOnceFunction(false),
                                                TBinaryFunction<&FL::Sum>::GetInstance()->Clone(), true);
        EXPECT_THROW(std::unique_ptr<IFunction>(combination.Clone()), std::runtime_error);
        // The two left are the combination's own operands; the clone already made of the first one
        // was deleted on the way out.
        EXPECT_EQ(CCountedFunction::Live(), 2);
    }
    EXPECT_EQ(CCountedFunction::Live(), 0);
}

TEST(FunctionsCombinations, NullFunctionsGiveTheDefaultsOfTheirPlace)
{
    Inspected<CFunctionsCombination> lending(nullptr, nullptr, nullptr, false);
    EXPECT_EQ(lending.m_func1, Identity());
    EXPECT_EQ(lending.m_combineFunction, Average());
    EXPECT_EQ(lending.Evaluate(5.0f), 5.0f);

    // An owning combination gets defaults of its own to delete.
    Inspected<CBinaryFunctionsCombination> owning(nullptr, Shared<&FL::X>()->Clone(), nullptr, true);
    // Had the shared average been stored here, the destructor would delete an instance that other
    // code still uses. The lending combination above can point at it because it deletes nothing.
    EXPECT_NE(owning.m_func1, Average());
    EXPECT_NE(owning.m_combineFunction, Average());
    EXPECT_EQ(owning.Evaluate(2.0f, 6.0f), 3.0f); // average(average(2, 6), 2)

    Inspected<CConstantsCombination> constant(new CConstant(3.0f), nullptr, nullptr, true);
    // The second constant defaults to 0 and the combine function to average: (3 + 0) / 2 = 1.5.
    EXPECT_EQ(constant.GetValue(), 1.5f);
}

namespace
{
// What a combination must hold after reading a hand-made stream.
struct DamagedCase
{
    const char* what;
    bool writeFunc1;
    bool writeFunc2;
    bool writeCombine;
    bool nullFunc2; // "func2" saved as a null pointer
    bool unknownFunc1; // "func1" names a class the factory does not know
    bool expectedResult;
};

// An absent field or an unknown class makes the read return false. A saved null is valid data and
// returns true, although it too ends as the default.
const DamagedCase kDamagedCases[] = {
    {"complete", true, true, true, false, false, true},
    {"no func2", true, false, true, false, false, false},
    {"no combineFunction", true, true, false, false, false, false},
    {"func2 saved as null", true, true, true, true, false, true},
    {"func1 of an unknown class", true, true, true, false, true, false},
    {"nothing at all", false, false, false, false, false, false},
};

using Orvak::Serialization::ITypeSerializable;

// Writes the three fields under the names the combinations read, leaving out those the row
// switches off. A null pointer given to CTypeSerializer is what produces the saved null.
void WriteCombination(CMemDataObject& stream, const DamagedCase& c, const ITypeSerializable* func1,
                      const ITypeSerializable* func2, const ITypeSerializable* combine)
{
    if (c.writeFunc1 && c.unknownFunc1)
    {
        // Written by hand, since CTypeSerializer works from an existing object and there is none
        // of an unknown class. The && chain stops at the first failed write.
        stream.WriteObject("func1", MathTest::CItemsWriter([](Orvak::Serialization::IWriteDataStream& item) {
            return item.WriteBool("isNull", false) &&
                   item.WriteString("type", "{00000000-0000-0000-0000-000000000000}") &&
                   item.WriteObject("content", MathTest::CItemsWriter([](auto&) { return true; }));
        }));
    }
    else if (c.writeFunc1)
    {
        stream.WriteObject("func1", CTypeSerializer(func1));
    }
    if (c.writeFunc2)
        stream.WriteObject("func2", CTypeSerializer(c.nullFunc2 ? nullptr : func2));
    if (c.writeCombine)
        stream.WriteObject("combineFunction", CTypeSerializer(combine));
}
} // namespace

// Each operand that cannot be read becomes the default of its kind, owned, and the read reports it.
TEST(FunctionsCombinations, ReadingReplacesWhatCannotBeReadWithOwnedDefaults)
{
    MathTest::StartFunctionObjects();
    const CConstantFunction ten(10.0f), four(4.0f);
    const CConstant tenConstant(10.0f), fourConstant(4.0f);
    for (const DamagedCase& c : kDamagedCases)
    {
        const bool func1Default = !c.writeFunc1 || c.unknownFunc1;
        const bool func2Default = !c.writeFunc2 || c.nullFunc2;
        const float a = func1Default ? 1.0f : 10.0f; // operands at x = 1
        const float b = func2Default ? 1.0f : 4.0f;
        // Complete gives 10 - 4 = 6. Without func2 it is 10 - 1 = 9, with an unknown func1 1 - 4 =
        // -3, and without a combine function the average (10 + 4) / 2 = 7.
        const float combined = c.writeCombine ? a - b : (a + b) * 0.5f;

        CMemDataObject stream;
        WriteCombination(stream, c, &ten, &four, Shared<&FL::Difference>());
        // Starts owning counted functions: reading must delete them.
        Inspected<CFunctionsCombination> curve(new CCountedFunction(), new CCountedFunction(),
                                               Shared<&FL::Max>()->Clone(), true);
        EXPECT_EQ(curve.DeSerialize(stream), c.expectedResult) << c.what;
        EXPECT_EQ(CCountedFunction::Live(), 0) << c.what;
        EXPECT_TRUE(curve.m_owned) << c.what;
        // The defaults must be separate objects from the shared ones, because m_owned is true and
        // the destructor will delete them.
        EXPECT_NE(curve.m_func1, Identity()) << c.what;
        EXPECT_NE(curve.m_func2, Identity()) << c.what;
        EXPECT_NE(curve.m_combineFunction, Average()) << c.what;
        EXPECT_EQ(curve.Evaluate(1.0f), combined) << c.what;

        // The same stream for a surface, at (2, 3): unreadable operands become the average, 2.5.
        CMemDataObject surfaceStream;
        WriteCombination(surfaceStream, c, Shared<&FL::Sum>(), Shared<&FL::Product>(), Shared<&FL::Difference>());
        // Starts the other way round, lending one shared instance in three places: reading must
        // let go of it without deleting it.
        CBinaryFunctionsCombination surface(Shared<&FL::Min>(), Shared<&FL::Min>(), Shared<&FL::Min>(), false);
        EXPECT_EQ(surface.DeSerialize(surfaceStream), c.expectedResult) << c.what;
        const float s1 = func1Default ? 2.5f : 5.0f;
        const float s2 = func2Default ? 2.5f : 6.0f;
        // Complete gives 5 - 6 = -1; with nothing written it is (2.5 + 2.5) / 2 = 2.5.
        EXPECT_EQ(surface.Evaluate(2.0f, 3.0f), c.writeCombine ? s1 - s2 : (s1 + s2) * 0.5f) << c.what;

        CMemDataObject constantStream;
        WriteCombination(constantStream, c, &tenConstant, &fourConstant, Shared<&FL::Difference>());
        CConstantsCombination constant;
        EXPECT_EQ(constant.DeSerialize(constantStream), c.expectedResult) << c.what;
        const float k1 = func1Default ? 0.0f : 10.0f;
        const float k2 = func2Default ? 0.0f : 4.0f;
        EXPECT_EQ(constant.GetValue(), c.writeCombine ? k1 - k2 : (k1 + k2) * 0.5f) << c.what;
    }
    // The lent shared functions are untouched.
    EXPECT_EQ(Shared<&FL::Min>()->Evaluate(1.0f, 2.0f), 1.0f);
}

TEST(FunctionsOperations, FoldTheirSlotsLeftToRightSkippingEmptyOnes)
{
    const IFunction* identity = Identity();
    const CConstantFunction one(1.0f);
    // Gives 2x by lending the shared identity twice. The operations in the loop point at these
    // locals without owning them, so the locals must outlive them.
    const CFunctionsCombination twice(identity, identity, Shared<&FL::Sum>(), false);
    TFunctionsOperation<&FL::Division> inverse(2, false); // 1 / x
    inverse.SetFunction(0, &one);
    inverse.SetFunction(1, identity);
    using Slots = std::vector<const IFunction*>;
    struct Case
    {
        const char* what;
        std::function<TNFunctionsAggregate<IFunction>*()> make;
        Slots slots;
        float x;
        float expected;
    };
    const auto sum = [] { return new TFunctionsOperation<&FL::Sum>(); };
    const auto difference = [] { return new TFunctionsOperation<&FL::Difference>(); };
    const auto product = [] { return new TFunctionsOperation<&FL::Product>(); };
    const auto division = [] { return new TFunctionsOperation<&FL::Division>(); };
    // The first slot's value starts the fold, or 0 if that slot is empty, and later empty slots
    // are skipped. So {empty, 1, x} under difference gives 0 - 1 - 5 = -6 at 5, and a product with
    // an empty first slot is 0 times the rest: -0 for -7 and NaN for an infinity. Division goes
    // from the left, 8 / 16 / 16 = 0.03125. No slots at all give 0.
    const Case cases[] = {
        {"sum, no slot", sum, {}, 5.0f, 0.0f},
        {"difference, no slot", difference, {}, 5.0f, 0.0f},
        {"product, no slot", product, {}, 5.0f, 0.0f},
        {"division, no slot", division, {}, 5.0f, 0.0f},
        {"division, one function", division, {identity}, 5.0f, 5.0f},
        {"sum over identity, empty, 2x", sum, {identity, nullptr, &twice}, 1.0f, 3.0f},
        {"difference over identity, 1, 1", difference, {identity, &one, &one}, 5.0f, 3.0f},
        {"difference with an empty first slot", difference, {nullptr, &one, identity}, 5.0f, -6.0f},
        {"division over 1, identity at 0", division, {&one, identity}, 0.0f, kInf},
        {"division over identity twice at 0", division, {identity, identity}, 0.0f, kNaN},
        {"division left to right", division, {identity, &twice, &twice}, 8.0f, 0.03125f},
        {"product with an empty first slot", product, {nullptr, identity}, 123.0f, 0.0f},
        {"product with an empty first slot, -x", product, {nullptr, identity}, -7.0f, -0.0f},
        {"product with an empty first slot, then an infinity", product, {nullptr, &inverse}, 0.0f, kNaN},
        {"product of identity and 2x", product, {identity, &twice}, 3.0f, 18.0f},
        {"only empty slots", sum, {nullptr, nullptr}, 3.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        std::unique_ptr<TNFunctionsAggregate<IFunction>> operation(c.make());
        operation->SetCount(static_cast<int>(c.slots.size()));
        for (size_t i = 0; i < c.slots.size(); ++i)
            operation->SetFunction(static_cast<int>(i), c.slots[i]);
        // NaN never equals itself and 0 == -0, so plain equality could neither accept the NaN rows
        // nor tell the sign of a zero.
        EXPECT_TRUE(MathTest::SameFloat(operation->Evaluate(c.x), c.expected)) << c.what;
    }
}

TEST(FunctionsOperations, CloneAsTheirOwnKindAndOwnTheClones)
{
    ASSERT_EQ(CCountedFunction::Live(), 0);
    CCountedFunction lent(2.0f);
    TFunctionsOperation<&FL::Difference> operation(3, false);
    operation.SetFunction(0, &lent);
    operation.SetFunction(2, &lent);
    {
        // Cloning through the interface shows that the virtual call keeps the concrete class,
        // which the type name and the cast below confirm.
        const IFunction& asFunction = operation;
        std::unique_ptr<IFunction> copy(asFunction.Clone());
        EXPECT_EQ(CCountedFunction::Live(), 3); // two clones, the empty slot stays empty
        EXPECT_STREQ(copy->GetTypeName(), TFunctionsOperation<&FL::Difference>::kTypeGUID);
        EXPECT_EQ(copy->Evaluate(1.0f), 0.0f);
        auto* asOperation = dynamic_cast<TFunctionsOperation<&FL::Difference>*>(copy.get());
        ASSERT_NE(asOperation, nullptr);
        EXPECT_EQ(asOperation->GetFunction(1), nullptr);
        EXPECT_NE(asOperation->GetFunction(0), &lent);
    }
    // Both clones went with the copy, so lent alone remains.
    EXPECT_EQ(CCountedFunction::Live(), 1);
}

TEST(FunctionsOperations, FactoryMadeOnesAreEmptyAndDistinct)
{
    MathTest::StartFunctionObjects();
    const char* guids[] = {
        TFunctionsOperation<&FL::Sum>::kTypeGUID,
        TFunctionsOperation<&FL::Difference>::kTypeGUID,
        TFunctionsOperation<&FL::Product>::kTypeGUID,
        TFunctionsOperation<&FL::Division>::kTypeGUID,
    };
    for (const char* guid : guids)
    {
        // Comparing the type name with the GUID shows that each GUID leads to its own class; with
        // no slots the value is 0.
        auto operation = CreateByGUIDs<IFunction>(guid);
        ASSERT_NE(operation, nullptr) << guid;
        EXPECT_STREQ(operation->GetTypeName(), guid);
        EXPECT_EQ(operation->Evaluate(4.0f), 0.0f) << guid;
    }
}
