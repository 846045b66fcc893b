// Every re-creatable class of the function objects travels the saved-state road: saved as a held
// pointer, re-created by the object factory from its class GUID (under its own key and under its
// interface's), read back, and evaluated bit for bit like the original.

#include "MathTestSupport.h"

#include "Orvak/Math/CBinaryFunctionProxy.h"
#include "Orvak/Math/CConstant.h"
#include "Orvak/Math/CConstantBinaryFunction.h"
#include "Orvak/Math/CConstantFunction.h"
#include "Orvak/Math/CFunctionProxy.h"
#include "Orvak/Math/CJoinedFunctions.h"
#include "Orvak/Math/TBinaryFunction.h"
#include "Orvak/Math/TFunction.h"
#include "Orvak/Math/TLUTFunction.h"
#include "Orvak/Runtime/CObjectsFactory.h"
#include "Orvak/Serialization/CXmlDataObject.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace Orvak::Math;
namespace FL = Orvak::Math::FunctionsLibrary;

namespace
{
using NearestTable = Orvak::Core::TLookupTable<float, Orvak::Core::TNearestInterpolator<float, float>>;
using LinearTable = Orvak::Core::TLookupTable<float, Orvak::Core::TLinearInterpolator<float, float>>;
using SplineTable = Orvak::Core::TLookupTable<float, Orvak::Core::TConstrainedSplineInterpolator<float, float>>;

using MathTest::kNaN;
// The values lie outside, inside and on the edges of the tables and junctions used below: -1.5 is
// the lower end of the filled tables, -1 and 1 are the junctions of the joined function. Both
// zeros and NaN are there because the comparison is by bits.
const float kArguments[] = {-3.0f, -1.5f, -1.0f, -0.0f, 0.0f, 0.3f, 0.5f, 1.0f, 1.25f, 2.0f, 7.5f, kNaN};

// One overload for each interface lets Row compare any class with the same call. Each overload
// reports only whether all results agree, not which argument differed.
bool SameResults(const IFunction& a, const IFunction& b)
{
    for (float x : kArguments)
    {
        if (!MathTest::SameFloat(a.Evaluate(x), b.Evaluate(x)))
            return false;
    }
    return true;
}

// Tries every ordered pair, 12 by 12 or 144 in all, so a copy that swapped its arguments would
// fail for a function such as Difference.
bool SameResults(const IBinaryFunction& a, const IBinaryFunction& b)
{
    for (float x : kArguments)
    {
        for (float y : kArguments)
        {
            if (!MathTest::SameFloat(a.Evaluate(x, y), b.Evaluate(x, y)))
                return false;
        }
    }
    return true;
}

// A constant takes no argument, so its single value is the whole comparison.
bool SameResults(const IConstant& a, const IConstant& b)
{
    return MathTest::SameFloat(a.GetValue(), b.GetValue());
}

// Hides the class and interface of a row behind one callable, so that rows for unrelated classes
// fit in one vector. The set belongs to the test and is passed through all rows, which is how a
// GUID used twice is noticed.
struct ClassCase
{
    std::string name;
    std::function<void(std::set<std::string>& seenGUIDs)> check;
};

// A row for class T seen through interface I. prepare, when given, restores on the copy what the
// saved form deliberately leaves out.
template <class T, class I>
ClassCase Row(const char* name, std::function<std::unique_ptr<T>()> make,
              std::function<void(T&)> prepare = nullptr)
{
    // The lambda runs long after Row has returned, so it copies what it needs. Of the name only
    // the pointer is copied, so callers must pass text that lives on, such as a literal.
    return {name, [=](std::set<std::string>& seenGUIDs) {
                SCOPED_TRACE(name);
                const std::unique_ptr<T> original = make();
                EXPECT_STREQ(original->GetTypeName(), T::kTypeGUID);
                // The second member of the result is false when the set already held this GUID.
                EXPECT_TRUE(seenGUIDs.insert(T::kTypeGUID).second) << "GUID shared with another class";

                void* own = Orvak::Runtime::CObjectsFactory::GetInstance().CreateObject(T::kTypeGUID);
                EXPECT_NE(own, nullptr) << "not registered under its own GUID";
                // An object made under the class's own key comes back as a T, so the untyped
                // pointer is cast straight to T and not to the interface. If creation failed this
                // deletes null, which is harmless, so the check above need not stop the row.
                delete static_cast<T*>(own);

                bool written = false;
                const auto saved = MathTest::SaveTyped(original.get(), &written);
                EXPECT_TRUE(written);
                bool read = false;
                std::unique_ptr<I> restored = MathTest::RestoreTyped<I>(*saved, &read);
                EXPECT_TRUE(read);
                // A failed ASSERT leaves only this lambda, so the remaining classes are still
                // checked.
                ASSERT_NE(restored, nullptr) << "not re-created under its interface";
                T* copy = dynamic_cast<T*>(restored.get());
                ASSERT_NE(copy, nullptr);
                // Must come before the comparison, since a class with a prepare step does not
                // evaluate like its original until then.
                if (prepare)
                    prepare(*copy);
                // The cast to the interface selects the matching SameResults overload.
                EXPECT_TRUE(SameResults(static_cast<const I&>(*original), *restored));

                // The clone is made from the original and gets no prepare step, so Clone itself
                // has to carry over what the saved form leaves out, such as the junctions of
                // CJoinedFunctions.
                const std::unique_ptr<I> clone(static_cast<const I&>(*original).Clone());
                EXPECT_NE(clone.get(), static_cast<const I*>(original.get()));
                EXPECT_TRUE(SameResults(static_cast<const I&>(*original), *clone));
            }};
}

// The library function is a template argument, so each one yields a class of its own, which needs
// its own GUID and registration.
template <UnaryLibraryFunction F>
ClassCase Unary(const char* name)
{
    return Row<TFunction<F>, IFunction>(name, [] { return std::make_unique<TFunction<F>>(); });
}

// The two-argument counterpart of Unary, compared over pairs of arguments.
template <BinaryLibraryFunction F>
ClassCase Binary(const char* name)
{
    return Row<TBinaryFunction<F>, IBinaryFunction>(name, [] { return std::make_unique<TBinaryFunction<F>>(); });
}

// Builds a table from explicit points rather than from a function. The count is set before the
// values so that each index from 0 to size - 1 exists when it is written.
template <class T>
std::unique_ptr<T> FilledLUT(float min, float max, std::vector<float> points)
{
    auto lut = std::make_unique<T>();
    lut->GetTable().SetMin(min);
    lut->GetTable().SetMax(max);
    lut->GetTable().SetCount(static_cast<int>(points.size()));
    for (int k = 0; k < static_cast<int>(points.size()); ++k)
        lut->GetTable().SetValue(k, points[k]);
    return lut;
}

// A new function-object class needs a row here, and the total in the test below has to grow with
// it.
std::vector<ClassCase> AllClasses()
{
    // The saved form holds no guards: a point-by-point table evaluates alike after the road when its
    // leading guard (0 when created) equals its first point.
    const std::vector<float> points = {0.0f, -1.0f, 2.0f, 2.5f, 0.5f, 1.0f};
    // The lambdas of the filled tables take points by value, because they are called after this
    // function has returned.
    return {
        Unary<&FL::Identity>("Identity"), Unary<&FL::Negate>("Negate"), Unary<&FL::Square>("Square"),
        Unary<&FL::SquareRoot>("SquareRoot"), Unary<&FL::Exp>("Exp"), Unary<&FL::Log>("Log"),
        Unary<&FL::NormExp>("NormExp"), Unary<&FL::NormLog>("NormLog"), Unary<&FL::NormExp1>("NormExp1"),
        Unary<&FL::NormLog1>("NormLog1"), Unary<&FL::NormExp2>("NormExp2"), Unary<&FL::NormLog2>("NormLog2"),
        Unary<&FL::NormExp3>("NormExp3"), Unary<&FL::NormLog3>("NormLog3"), Unary<&FL::TodB>("TodB"),
        Unary<&FL::FromdB>("FromdB"), Unary<&FL::Not>("Not"), Unary<&FL::Cos>("Cos"), Unary<&FL::Sin>("Sin"),
        Unary<&FL::Tan>("Tan"), Unary<&FL::Cosh>("Cosh"), Unary<&FL::Sinh>("Sinh"), Unary<&FL::Tanh>("Tanh"),
        Unary<&FL::Floor>("Floor"), Unary<&FL::Ceil>("Ceil"), Unary<&FL::Round>("Round"), Unary<&FL::Abs>("Abs"),

        Binary<&FL::Average>("Average"), Binary<&FL::Max>("Max"), Binary<&FL::Min>("Min"), Binary<&FL::Sum>("Sum"),
        Binary<&FL::Difference>("Difference"), Binary<&FL::Product>("Product"), Binary<&FL::Power>("Power"),
        Binary<&FL::Division>("Division"), Binary<&FL::Module>("Module"), Binary<&FL::Distance>("Distance"),
        Binary<&FL::Equality>("Equality"), Binary<&FL::NotEqual>("NotEqual"), Binary<&FL::LowerThan>("LowerThan"),
        Binary<&FL::LowerThanEqual>("LowerThanEqual"), Binary<&FL::GreaterThan>("GreaterThan"),
        Binary<&FL::GreaterThanEqual>("GreaterThanEqual"), Binary<&FL::And>("And"), Binary<&FL::Or>("Or"),
        Binary<&FL::X>("X"), Binary<&FL::Y>("Y"),

        Row<CFunctionProxy, IFunction>("CFunctionProxy", [] {
            // The proxies own what they hold, so the function must be on the heap: Clone gives a
            // separate copy of the temporary, which itself dies at the end of the statement.
            return std::make_unique<CFunctionProxy>(new CFunctionProxy(TFunction<&FL::Sinh>().Clone(), true), true);
        }),
        Row<CBinaryFunctionProxy, IBinaryFunction>("CBinaryFunctionProxy", [] {
            // Covers the lending case: the shared instance is saved like an owned function, and
            // the restored proxy must still subtract in the same order.
            return std::make_unique<CBinaryFunctionProxy>(TBinaryFunction<&FL::Difference>::GetInstance(), false);
        }),
        Row<CConstant, IConstant>("CConstant", [] { return std::make_unique<CConstant>(3.1415927f); }),
        Row<CConstantFunction, IFunction>("CConstantFunction",
                                          [] { return std::make_unique<CConstantFunction>(-2.5f); }),
        Row<CConstantBinaryFunction, IBinaryFunction>(
            "CConstantBinaryFunction", [] { return std::make_unique<CConstantBinaryFunction>(0.125f); }),

        Row<CJoinedFunctions, IFunction>(
            "CJoinedFunctions",
            [] {
                // Three functions need two junctions. The pieces agree where they meet: at -1 the
                // constant and the square are both 1, and at 1 the square and the empty proxy's
                // identity are both 1.
                auto joined = std::make_unique<CJoinedFunctions>(3, true);
                joined->SetJunction(0, -1.0f);
                joined->SetJunction(1, 1.0f);
                joined->SetFunction(0, new CConstantFunction(1.0f));
                joined->SetFunction(1, TFunction<&FL::Square>().Clone());
                joined->SetFunction(2, new CFunctionProxy());
                return joined;
            },
            // The junctions are not part of the saved form: their owner sets them again.
            [](CJoinedFunctions& copy) {
                // The count and junctions must stay equal to those set in the maker above, or the
                // copy switches functions at other places and the comparison fails.
                copy.SetCount(3);
                copy.SetJunction(0, -1.0f);
                copy.SetJunction(1, 1.0f);
            }),

        Row<TLUTFunction<NearestTable>, IFunction>(
            "TLUTFunction nearest", [=] { return FilledLUT<TLUTFunction<NearestTable>>(-1.5f, 1.5f, points); }),
        Row<TLUTFunction<LinearTable>, IFunction>(
            "TLUTFunction linear", [=] { return FilledLUT<TLUTFunction<LinearTable>>(-1.5f, 1.5f, points); }),
        Row<TLUTFunction<SplineTable>, IFunction>(
            "TLUTFunction spline", [=] { return FilledLUT<TLUTFunction<SplineTable>>(-1.5f, 1.5f, points); }),
        Row<TCircularLUTFunction<SplineTable>, IFunction>(
            "TCircularLUTFunction",
            [] { return std::make_unique<TCircularLUTFunction<SplineTable>>(8, &FL::Sin, 0.0f, 7.0f); }),
        Row<TDeprecatedCircularLUTFunction<SplineTable>, IFunction>(
            "TDeprecatedCircularLUTFunction",
            [] { return std::make_unique<TDeprecatedCircularLUTFunction<SplineTable>>(9, &FL::Cos, -1.0f, 2.0f); }),
    };
}
} // namespace

TEST(FunctionObjectClasses, EveryClassIsReCreatedFromItsGUIDsAndEvaluatesAlike)
{
    MathTest::StartFunctionObjects();
    std::set<std::string> seenGUIDs;
    const std::vector<ClassCase> classes = AllClasses();
    // One set serves all the rows, so each class is checked against the GUIDs of those before it.
    for (const ClassCase& c : classes)
        c.check(seenGUIDs);
    // 27 one-argument and 20 two-argument library functions, 5 proxies and constants, the joined
    // function and 5 LUT functions.
    EXPECT_EQ(seenGUIDs.size(), 58u);
}

// Here the state passes through actual text, with a table inside a proxy inside a joined function,
// so both the nesting and the written digits of the floats are put to the test.
TEST(FunctionObjectClasses, NestedFunctionsTravelThroughTheXmlTextOfSavedState)
{
    MathTest::StartFunctionObjects();
    CJoinedFunctions joined(3, true);
    joined.SetJunction(0, 0.0f);
    joined.SetJunction(1, 1.0f);
    joined.SetFunction(0, new CConstantFunction(-0.25f));
    // Values such as 0.1 and 1/3 have no exact binary form, so the text must hold enough digits to
    // give back the same bits. The first point is 0 to equal the leading guard, as in AllClasses.
    auto lut = FilledLUT<TLUTFunction<SplineTable>>(0.0f, 1.0f, {0.0f, 0.1f, 0.7f, 0.2f, 1.0f / 3.0f});
    // release gives up the table so that the proxy becomes its only owner.
    joined.SetFunction(1, new CFunctionProxy(lut.release(), true));
    // The last slot is deliberately without a function, and it too must behave the same after the
    // restore.
    joined.SetFunction(2, nullptr);

    // The document written and the one loaded below use the same element mode.
    Orvak::Serialization::CXmlDataObject document("state", Orvak::Serialization::CXmlDataObject::kNamedElements);
    ASSERT_TRUE(Orvak::Serialization::CTypeSerializer(&joined).Serialize(document));
    char* text = nullptr;
    ASSERT_TRUE(document.SaveToText(text));
    // Takes over the text array at once, so that it is freed even when a later ASSERT leaves the
    // test early.
    const std::unique_ptr<char[]> owned(text);

    Orvak::Serialization::CXmlDataObject loaded("", Orvak::Serialization::CXmlDataObject::kNamedElements);
    ASSERT_TRUE(loaded.LoadFromText(owned.get(), 0));
    bool read = false;
    auto restored = MathTest::RestoreTyped<IFunction>(loaded, &read);
    ASSERT_TRUE(read);
    auto* copy = dynamic_cast<CJoinedFunctions*>(restored.get());
    ASSERT_NE(copy, nullptr);
    // The junctions are not in the text either, so they are set again to the values of the
    // original, 0 and 1.
    copy->SetCount(3);
    copy->SetJunction(0, 0.0f);
    copy->SetJunction(1, 1.0f);
    // The arguments reach all three functions: below 0, within the table, above 1, and exactly on
    // both junctions.
    for (float x : {-1.0f, 0.0f, 0.05f, 0.3f, 0.61f, 0.999f, 1.0f, 2.0f})
        EXPECT_TRUE(MathTest::SameFloat(copy->Evaluate(x), joined.Evaluate(x))) << x;
}
