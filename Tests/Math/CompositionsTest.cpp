/*
 * Checks compositions: a chain that passes x through its slots, a function applied to a binary
 * function, and a function applied to a constant. The tests lend shared instances and stack
 * objects with the flag false and hand over clones or new objects with true, and CCountedFunction,
 * which adds its constant to x, shows by its live count what was deleted. Streams written by
 * WriteComposition from the rows of kStreams then show how reading handles absent and null fields.
 */
#include "MathTestSupport.h"

#include "Orvak/Math/CBinaryFunctionComposition.h"
#include "Orvak/Math/CConstant.h"
#include "Orvak/Math/CConstantComposition.h"
#include "Orvak/Math/CFunctionProxy.h"
#include "Orvak/Math/CFunctionsComposition.h"
#include "Orvak/Math/TBinaryFunction.h"
#include "Orvak/Math/TFunction.h"

#include <gtest/gtest.h>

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
using MathTest::kNaN;
using MathTest::kInf;

// Points at a shared instance: lend it, or hand over a clone.
template <UnaryLibraryFunction F>
const IFunction* Shared()
{
    return TFunction<F>::GetInstance();
}

template <BinaryLibraryFunction F>
const IBinaryFunction* SharedBinary()
{
    return TBinaryFunction<F>::GetInstance();
}

// Builds a lending chain, so the functions in slots must outlive it; a null entry leaves its slot
// empty.
CFunctionsComposition Chain(const std::vector<const IFunction*>& slots)
{
    CFunctionsComposition chain(static_cast<int>(slots.size()), false);
    for (size_t i = 0; i < slots.size(); ++i)
        chain.SetFunction(static_cast<int>(i), slots[i]);
    return chain;
}
} // namespace

TEST(FunctionsCompositions, ChainsApplySlotZeroFirstAndPassOnOverEmptySlots)
{
    const IFunction* square = Shared<&FL::Square>();
    const IFunction* negate = Shared<&FL::Negate>();
    // Slot order matters: -(3 * 3) = -9 one way, (-3) * (-3) = 9 the other.
    EXPECT_EQ(Chain({square, negate}).Evaluate(3.0f), -9.0f);
    EXPECT_EQ(Chain({negate, square}).Evaluate(3.0f), 9.0f);
    EXPECT_EQ(Chain({square, nullptr, square}).Evaluate(2.0f), 16.0f);
    EXPECT_EQ(Chain({nullptr, nullptr}).Evaluate(-1.5f), -1.5f);

    // The formula language's call of a function: the argument first, then a proxy bound later.
    CFunctionProxy* called = new CFunctionProxy();
    // The chain owns the proxy, so the pointer kept in called is valid just as long as call lives.
    CFunctionsComposition call(2, true);
    call.SetFunction(0, Shared<&FL::Square>()->Clone());
    call.SetFunction(1, called);
    // An unbound proxy passes its argument on, so 9 comes from the square alone. Binding it later
    // changes the chain's result without touching its slots, since the chain holds that same
    // proxy.
    EXPECT_EQ(call.Evaluate(3.0f), 9.0f);
    called->SetValue(Shared<&FL::Negate>(), false);
    EXPECT_EQ(call.Evaluate(3.0f), -9.0f);
}

TEST(FunctionsCompositions, FactoryMadeOnesHoldTheirDefaults)
{
    MathTest::StartFunctionObjects();
    auto chain = CreateByGUIDs<IFunction>(CFunctionsComposition::kTypeGUID);
    auto surface = CreateByGUIDs<IBinaryFunction>(CBinaryFunctionComposition::kTypeGUID);
    auto constant = CreateByGUIDs<IConstant>(CConstantComposition::kTypeGUID);
    ASSERT_NE(chain, nullptr);
    ASSERT_NE(surface, nullptr);
    ASSERT_NE(constant, nullptr);
    for (float x : {0.0f, -3.5f, kInf, kNaN})
        EXPECT_TRUE(MathTest::SameFloat(chain->Evaluate(x), x)) << x;
    EXPECT_EQ(surface->Evaluate(2.0f, 4.0f), 3.0f);
    EXPECT_EQ(constant->GetValue(), 0.0f);

    // Their defaults are shared (the surface's) or their own (the constant's): destroying them and
    // their clones leaves the shared instances working, and leaks nothing.
    std::unique_ptr<IBinaryFunction> surfaceCopy(surface->Clone());
    std::unique_ptr<IConstant> constantCopy(constant->Clone());
    // The copies are evaluated after their sources are gone, which shows that they do not depend
    // on them.
    surface.reset();
    constant.reset();
    EXPECT_EQ(surfaceCopy->Evaluate(2.0f, 4.0f), 3.0f);
    EXPECT_EQ(constantCopy->GetValue(), 0.0f);
    surfaceCopy.reset();
    EXPECT_EQ(Shared<&FL::Identity>()->Evaluate(5.0f), 5.0f);
    EXPECT_EQ(SharedBinary<&FL::Average>()->Evaluate(2.0f, 4.0f), 3.0f);
}

TEST(FunctionsCompositions, FunctionOfABinaryFunctionAndOfAConstant)
{
    CBinaryFunctionComposition surface(Shared<&FL::Square>(), SharedBinary<&FL::Sum>(), false);
    EXPECT_EQ(surface.Evaluate(1.0f, 2.0f), 9.0f);
    CBinaryFunctionComposition ordered(Shared<&FL::Negate>(), SharedBinary<&FL::Difference>(), false);
    EXPECT_EQ(ordered.Evaluate(5.0f, 3.0f), -2.0f);

    CConstant two(2.0f);
    CConstantComposition constant(Shared<&FL::Negate>(), &two, false);
    EXPECT_EQ(constant.GetValue(), -2.0f);
    two.SetValue(-4.0f); // lent, so read live
    EXPECT_EQ(constant.GetValue(), 4.0f);

    // Null functions give the defaults of their place.
    const CBinaryFunctionComposition noOuter(nullptr, SharedBinary<&FL::Product>()->Clone(), true);
    // The outer place defaults to identity, 2 * 3 = 6. Below, the inner one defaults to average,
    // -(2 + 4) / 2 = -3, and the constant to 0, exp(0) = 1.
    EXPECT_EQ(noOuter.Evaluate(2.0f, 3.0f), 6.0f);
    const CBinaryFunctionComposition noInner(Shared<&FL::Negate>()->Clone(), nullptr, true);
    EXPECT_EQ(noInner.Evaluate(2.0f, 4.0f), -3.0f);
    EXPECT_EQ(CConstantComposition(Shared<&FL::Exp>(), nullptr, false).GetValue(), 1.0f);
}

TEST(FunctionsCompositions, DeleteWhatTheyOwnAndCopiesOwnClones)
{
    ASSERT_EQ(CCountedFunction::Live(), 0);
    CCountedFunction lent(1.0f);
    {
        CBinaryFunctionComposition lending(&lent, SharedBinary<&FL::Sum>(), false);
        CConstantComposition owning(new CCountedFunction(2.0f), new CConstant(3.0f), true);
        EXPECT_EQ(owning.GetValue(), 5.0f);
        // These are lent and the function inside owning; the lending composition adds none.
        EXPECT_EQ(CCountedFunction::Live(), 2);

        std::unique_ptr<IBinaryFunction> copy(lending.Clone());
        // Cloning a lending composition clones what it points at, so the copy adds one. It gives
        // (1 + 2) + 1 = 4.
        EXPECT_EQ(CCountedFunction::Live(), 3);
        EXPECT_EQ(copy->Evaluate(1.0f, 2.0f), 4.0f);

        CFunctionsComposition chain(2, false);
        chain.SetFunction(0, &lent);
        chain.SetFunction(1, Shared<&FL::Square>());
        std::unique_ptr<IFunction> chainCopy(static_cast<const IFunction&>(chain).Clone());
        // One more clone, of slot 0, since the square is not counted. The chain copy gives (2 + 1)
        // squared, 9.
        EXPECT_EQ(CCountedFunction::Live(), 4);
        EXPECT_EQ(chainCopy->Evaluate(2.0f), 9.0f);
    }
    EXPECT_EQ(CCountedFunction::Live(), 1);
    EXPECT_EQ(Shared<&FL::Square>()->Evaluate(3.0f), 9.0f);
}

TEST(FunctionsCompositions, ACopyWhoseCloneThrowsLeavesNothingBehind)
{
    ASSERT_EQ(CCountedFunction::Live(), 0);
    {
        const CCountedFunction first(1.0f);
        const CCloneOnceFunction unclonable(false);
        CFunctionsComposition chain(3, false);
        chain.SetFunction(0, &first);
        // The same function sits in two slots and is cloned for each, so two clones have to be
        // undone when slot 2 throws.
        chain.SetFunction(1, &first);
        chain.SetFunction(2, &unclonable);
        // The first two slots are cloned before the third one throws.
        EXPECT_THROW(std::unique_ptr<IFunction>(static_cast<const IFunction&>(chain).Clone()), std::runtime_error);
        EXPECT_EQ(CCountedFunction::Live(), 2);
    }
    EXPECT_EQ(CCountedFunction::Live(), 0);
}

namespace
{
struct CompositionStream
{
    const char* what;
    bool writeOuter;
    bool nullOuter;
    bool writeInner;
    bool nullInner;
    // What DeSerialize must return: false if a field is absent, true for a saved null, although
    // both end as the default.
    bool expectedResult;
};

const CompositionStream kStreams[] = {
    {"complete", true, false, true, false, true},
    {"no outer function", false, false, true, false, false},
    {"no inner function", true, false, false, false, false},
    {"outer saved as null", true, true, true, false, true},
    {"inner saved as null", true, false, true, true, true},
    {"nothing", false, false, false, false, false},
};

// The inner field has a different name in each class, hence innerKey; the outer one shares a name.
void WriteComposition(CMemDataObject& stream, const CompositionStream& c, const char* innerKey,
                      const Orvak::Serialization::ITypeSerializable* outer,
                      const Orvak::Serialization::ITypeSerializable* inner)
{
    if (c.writeOuter)
        stream.WriteObject("function", CTypeSerializer(c.nullOuter ? nullptr : outer));
    if (c.writeInner)
        stream.WriteObject(innerKey, CTypeSerializer(c.nullInner ? nullptr : inner));
}
} // namespace

// What cannot be read falls back on the defaults: shared, not owned, for the functions; a constant 0 of
// its own for the constant.
TEST(FunctionsCompositions, ReadingFallsBackOnTheDefaultOfEachField)
{
    MathTest::StartFunctionObjects();
    const CConstant five(5.0f);
    for (const CompositionStream& c : kStreams)
    {
        const bool outerRead = c.writeOuter && !c.nullOuter;
        const bool innerRead = c.writeInner && !c.nullInner;

        CMemDataObject surfaceStream;
        WriteComposition(surfaceStream, c, "binaryFunction", Shared<&FL::Square>(), SharedBinary<&FL::Sum>());
        // Starts as owner of both functions. Reading must delete them, and a shared default it
        // falls back on must survive when surface is destroyed at the end of the pass.
        CBinaryFunctionComposition surface(new CCountedFunction(), SharedBinary<&FL::Max>()->Clone(), true);
        EXPECT_EQ(surface.DeSerialize(surfaceStream), c.expectedResult) << c.what;
        EXPECT_EQ(CCountedFunction::Live(), 0) << c.what;
        const float inner = innerRead ? 6.0f : 3.0f; // sum or average of (2, 4)
        // Complete gives 6 * 6 = 36, no inner function 3 * 3 = 9, no outer one 6, and nothing 3.
        EXPECT_EQ(surface.Evaluate(2.0f, 4.0f), outerRead ? inner * inner : inner) << c.what;

        CMemDataObject constantStream;
        WriteComposition(constantStream, c, "constFunction", Shared<&FL::Negate>(), &five);
        CConstantComposition constant(new CCountedFunction(), new CConstant(1.0f), true);
        EXPECT_EQ(constant.DeSerialize(constantStream), c.expectedResult) << c.what;
        EXPECT_EQ(CCountedFunction::Live(), 0) << c.what;
        const float k = innerRead ? 5.0f : 0.0f;
        // With negate over the default 0 the expected result is -0, which == does not tell from 0.
        EXPECT_TRUE(MathTest::SameFloat(constant.GetValue(), outerRead ? -k : k)) << c.what;

        // A copy made after the read owns everything it holds.
        std::unique_ptr<IConstant> copy(constant.Clone());
        EXPECT_TRUE(MathTest::SameFloat(copy->GetValue(), constant.GetValue())) << c.what;
    }
    // These would fail if a composition from the loop had deleted the shared default it borrowed.
    EXPECT_EQ(SharedBinary<&FL::Average>()->Evaluate(1.0f, 2.0f), 1.5f);
    EXPECT_EQ(Shared<&FL::Identity>()->Evaluate(1.0f), 1.0f);
}

TEST(FunctionsCompositions, UnreadableChainStaysEmptyAndIsTheIdentity)
{
    MathTest::StartFunctionObjects();
    CMemDataObject stream;
    // Writes by hand a list that announces one item, whose record names a type but carries no
    // content.
    stream.WriteObject("functions", MathTest::CItemsWriter([](Orvak::Serialization::IWriteDataStream& list) {
        return list.WriteInt("itemCount", 1) &&
               list.WriteObject("item0", MathTest::CItemsWriter([](Orvak::Serialization::IWriteDataStream& item) {
                   return item.WriteBool("isNull", false) &&
                          item.WriteString("type", "{00000000-0000-0000-0000-000000000000}");
               }));
    }));
    CFunctionsComposition chain(1, true);
    chain.SetFunction(0, new CCountedFunction(3.0f));
    EXPECT_FALSE(chain.DeSerialize(stream));
    // The old function is deleted even though the read fails, and its slot goes too: the count is
    // 0 and x passes through unchanged.
    EXPECT_EQ(CCountedFunction::Live(), 0);
    EXPECT_EQ(chain.GetCount(), 0);
    EXPECT_EQ(chain.Evaluate(-8.0f), -8.0f);
}
