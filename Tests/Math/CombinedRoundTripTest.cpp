/*
 * Saves function objects that hold other function objects, re-creates them through the object
 * factory and checks that original and copy give the same values. Cases() is the table: each row
 * builds its object as ITypeSerializable and carries, as a plain function pointer, the comparison
 * instantiated for the interface the object is used through. Rows come from Row for objects filled
 * by hand and from FactoryMade for objects in the state the factory leaves them in. The tests call
 * StartFunctionObjects before they make or read anything.
 */
#include "MathTestSupport.h"

#include "Orvak/Math/CBinaryFunctionComposition.h"
#include "Orvak/Math/CBinaryFunctionsCombination.h"
#include "Orvak/Math/CConstant.h"
#include "Orvak/Math/CConstantComposition.h"
#include "Orvak/Math/CConstantFunction.h"
#include "Orvak/Math/CConstantsCombination.h"
#include "Orvak/Math/CFunctionsCombination.h"
#include "Orvak/Math/CFunctionsComposition.h"
#include "Orvak/Math/CSweptCurvesFunction.h"
#include "Orvak/Math/CSweptValues.h"
#include "Orvak/Math/TBinaryFunction.h"
#include "Orvak/Math/TFunction.h"
#include "Orvak/Math/TFunctionsOperation.h"
#include "Orvak/Runtime/CObjectsFactory.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

using namespace Orvak::Math;
using Orvak::Serialization::ITypeSerializable;
namespace FL = Orvak::Math::FunctionsLibrary;

namespace
{
using MathTest::kNaN;
// NaN is among the arguments, so the comparisons below use SameFloat, as NaN never equals itself.
const float kXs[] = {-3.0f, -1.5f, -0.25f, 0.0f, 0.5f, 2.0f, kNaN};
const float kYs[] = {-1.0f, 0.0f, 2.5f};

// Hands the caller a clone of its own, fit for the owning objects built below; the shared instance
// itself must not be given to them.
template <UnaryLibraryFunction F>
IFunction* Unary()
{
    return TFunction<F>::GetInstance()->Clone();
}

template <BinaryLibraryFunction F>
IBinaryFunction* Binary()
{
    return TBinaryFunction<F>::GetInstance()->Clone();
}

// x + 1, then an empty slot, then 4.
template <class Operation>
std::unique_ptr<ITypeSerializable> MakeOperation()
{
    // Slot 1 stays empty, so the round trip also covers a gap between two filled slots. The
    // difference, for example, gives (x + 1) - 4.
    auto operation = std::make_unique<Operation>(3, true);
    operation->SetFunction(0, new CFunctionsCombination(Unary<&FL::Identity>(), new CConstantFunction(1.0f),
                                                        Binary<&FL::Sum>(), true));
    operation->SetFunction(2, new CConstantFunction(4.0f));
    return operation;
}

std::unique_ptr<ITypeSerializable> MakeChain()
{
    auto chain = std::make_unique<CFunctionsComposition>(3, true);
    chain->SetFunction(0, Unary<&FL::Square>());
    // The maker returns an ITypeSerializable, so the pointer is cast back to the interface a slot
    // takes; release passes ownership on to the chain, which was made owning. With slot 1 empty
    // the chain gives (x * x + 1) - 4, which is 1 at x = 2.
    chain->SetFunction(2, dynamic_cast<IFunction*>(MakeOperation<TFunctionsOperation<&FL::Difference>>().release()));
    return chain;
}

std::unique_ptr<ITypeSerializable> MakeSweptValues()
{
    auto values = std::make_unique<CSweptValues>();
    values->SetDefaultValue(-7.0f);
    values->SetDuration(3.0f);
    values->SetSize(4);
    // Six points, from (0, 0) to (2.5, 25), go into a size of four, so the object is saved after
    // more adds than it has room for.
    for (int i = 0; i < 6; ++i) // wraps the ring
        values->AddValue(0.5f * static_cast<float>(i), static_cast<float>(i * i));
    return values;
}

std::unique_ptr<ITypeSerializable> MakeSweptCurves()
{
    auto curves = std::make_unique<CSweptCurvesFunction>();
    // The argument is a temporary that dies with this statement, so the object must keep a copy of
    // it, not its address. It gives -2x.
    curves->SetDefaultFunction(CFunctionsCombination(Unary<&FL::Identity>(), new CConstantFunction(-2.0f),
                                                     Binary<&FL::Product>(), true));
    curves->SetSize(8);
    // Five curves, x * x + i for i = 0 to 4, are fewer than the size of eight, so a partly filled
    // object is saved. Each curve dies at the end of its pass.
    for (int i = 0; i < 5; ++i)
    {
        const CFunctionsCombination curve(Unary<&FL::Square>(), new CConstantFunction(static_cast<float>(i)),
                                          Binary<&FL::Sum>(), true);
        curves->AddCurve(static_cast<float>(i), curve);
    }
    return curves;
}

// Saves the object as a held pointer, re-creates it through the object factory, reads it back and
// compares the two over a grid of arguments.
template <class I>
void ExpectSameAfterRoundTrip(const char* what, const ITypeSerializable& original)
{
    const auto& object = dynamic_cast<const I&>(original);
    bool written = false;
    auto stream = MathTest::SaveTyped(&object, &written);
    EXPECT_TRUE(written) << what;
    bool read = false;
    std::unique_ptr<I> restored = MathTest::RestoreTyped<I>(*stream, &read);
    EXPECT_TRUE(read) << what;
    // A failed ASSERT leaves just this function, so the remaining rows still run; it also needs
    // the function to return void.
    ASSERT_NE(restored, nullptr) << what;
    EXPECT_EQ(typeid(*restored), typeid(object)) << what;
    EXPECT_STREQ(restored->GetTypeName(), object.GetTypeName()) << what;
    for (float x : kXs)
    {
        // The choice has to be made at compile time, since Evaluate takes one argument or two and
        // a constant has GetValue instead; a plain if would not compile.
        if constexpr (std::is_same_v<I, IFunction>)
        {
            EXPECT_TRUE(MathTest::SameFloat(restored->Evaluate(x), object.Evaluate(x))) << what << " at " << x;
        }
        else if constexpr (std::is_same_v<I, IBinaryFunction>)
        {
            for (float y : kYs)
                EXPECT_TRUE(MathTest::SameFloat(restored->Evaluate(x, y), object.Evaluate(x, y)))
                    << what << " at " << x << ", " << y;
        }
        else
        {
            EXPECT_TRUE(MathTest::SameFloat(restored->GetValue(), object.GetValue())) << what;
        }
    }
}

// One row with the interface type erased, so that rows for functions, surfaces and constants fit
// one vector.
struct RoundTripCase
{
    const char* what;
    std::function<std::unique_ptr<ITypeSerializable>()> make;
    void (*roundTrip)(const char*, const ITypeSerializable&);
    // Whether the factory creates the object's class under the interface's GUID.
    bool (*creatableAsInterface)(const char* classId);
};

template <class I>
RoundTripCase Row(const char* what, std::function<std::unique_ptr<ITypeSerializable>()> make)
{
    return {what, std::move(make), &ExpectSameAfterRoundTrip<I>,
            [](const char* classId) { return MathTest::CreateByGUIDs<I>(classId) != nullptr; }};
}

// The object the factory makes under the class's own GUID, before anything is read into it.
template <class C, class I>
RoundTripCase FactoryMade(const char* what)
{
    return Row<I>(what, [] {
        // With the class's own GUID as the interface, the void pointer addresses a C, so it must
        // be cast to C first; casting straight to ITypeSerializable could give a wrong address if
        // that base does not start the object. A null result passes through and is caught by the
        // test's ASSERT_NE.
        void* object = Orvak::Runtime::CreateObject(C::kTypeGUID, C::kTypeGUID);
        return std::unique_ptr<ITypeSerializable>(static_cast<C*>(object));
    });
}

std::vector<RoundTripCase> Cases()
{
    return {
        Row<IFunction>("functions combination",
                       [] {
                           return std::make_unique<CFunctionsCombination>(
                               Unary<&FL::Square>(), new CConstantFunction(2.0f), Binary<&FL::Difference>(), true);
                       }),
        Row<IBinaryFunction>("binary functions combination",
                             [] {
                                 return std::make_unique<CBinaryFunctionsCombination>(
                                     Binary<&FL::Sum>(), Binary<&FL::Product>(), Binary<&FL::Max>(), true);
                             }),
        Row<IConstant>("constants combination",
                       [] {
                           // Nests a composition inside a combination: 3 to the power -2, or 1 /
                           // 9. The constant composition below nests them the other way round,
                           // exp(1 - 3).
                           auto* exponent = new CConstantComposition(Unary<&FL::Negate>(), new CConstant(2.0f), true);
                           return std::make_unique<CConstantsCombination>(new CConstant(3.0f), exponent,
                                                                          Binary<&FL::Power>(), true);
                       }),
        Row<IFunction>("sum", MakeOperation<TFunctionsOperation<&FL::Sum>>),
        Row<IFunction>("difference", MakeOperation<TFunctionsOperation<&FL::Difference>>),
        Row<IFunction>("product", MakeOperation<TFunctionsOperation<&FL::Product>>),
        Row<IFunction>("division", MakeOperation<TFunctionsOperation<&FL::Division>>),
        Row<IFunction>("functions composition", MakeChain),
        Row<IBinaryFunction>("binary function composition",
                             [] {
                                 return std::make_unique<CBinaryFunctionComposition>(
                                     Unary<&FL::Negate>(), Binary<&FL::Difference>(), true);
                             }),
        Row<IConstant>("constant composition",
                       [] {
                           auto* exponent = new CConstantsCombination(new CConstant(1.0f), new CConstant(-3.0f),
                                                                      Binary<&FL::Sum>(), true);
                           return std::make_unique<CConstantComposition>(Unary<&FL::Exp>(), exponent, true);
                       }),
        Row<IFunction>("swept values", MakeSweptValues),
        Row<IBinaryFunction>("swept curves", MakeSweptCurves),
        FactoryMade<CFunctionsCombination, IFunction>("factory-made functions combination"),
        FactoryMade<CBinaryFunctionsCombination, IBinaryFunction>("factory-made binary functions combination"),
        FactoryMade<CConstantsCombination, IConstant>("factory-made constants combination"),
        FactoryMade<TFunctionsOperation<&FL::Sum>, IFunction>("factory-made sum"),
        FactoryMade<TFunctionsOperation<&FL::Difference>, IFunction>("factory-made difference"),
        FactoryMade<TFunctionsOperation<&FL::Product>, IFunction>("factory-made product"),
        FactoryMade<TFunctionsOperation<&FL::Division>, IFunction>("factory-made division"),
        FactoryMade<CFunctionsComposition, IFunction>("factory-made functions composition"),
        FactoryMade<CBinaryFunctionComposition, IBinaryFunction>("factory-made binary function composition"),
        FactoryMade<CConstantComposition, IConstant>("factory-made constant composition"),
    };
}
} // namespace

TEST(CombinedFunctionObjects, SaveRecreateAndReadBackGiveTheSameFunction)
{
    MathTest::StartFunctionObjects();
    for (const RoundTripCase& c : Cases())
    {
        const std::unique_ptr<ITypeSerializable> object = c.make();
        ASSERT_NE(object, nullptr) << c.what;
        EXPECT_TRUE(c.creatableAsInterface(object->GetTypeName())) << c.what;
        c.roundTrip(c.what, *object);
    }
}

// Without points a swept object has no ring to save that a reader would accept: it reads back as
// false and leaves nothing re-created.
TEST(CombinedFunctionObjects, SweptObjectsWithoutSlotsDoNotReadBack)
{
    MathTest::StartFunctionObjects();
    const CSweptValues values;
    bool read = true;
    // The saved stream is a temporary that lives until the end of the full expression, so it is
    // still there while RestoreTyped reads it. Since read starts as true, the false checked next
    // was set by the call.
    EXPECT_EQ(MathTest::RestoreTyped<IFunction>(*MathTest::SaveTyped(&values), &read), nullptr);
    EXPECT_FALSE(read);
    CSweptCurvesFunction curves;
    curves.SetSize(0);
    EXPECT_EQ(MathTest::RestoreTyped<IBinaryFunction>(*MathTest::SaveTyped(&curves), &read), nullptr);
    EXPECT_FALSE(read);
}
