/*
 * Builds formulas with free names, binds values or functions to those names and checks the result
 * by evaluating it. A name the builder does not know becomes a param variable when it stands
 * alone, a curve when called with one argument and a surface when called with two. Small helpers
 * take ownership of what the three parse entries return, and ExpectNames compares the names a
 * formula reports for each kind. Bindings made on the formula show in the function object it
 * already handed out. A counting curve with one program-wide live count shows when bound copies
 * are made and freed.
 */
#include "Orvak/Math/FunctionsLibrary.h"
#include "Orvak/Math/IBinaryFunction.h"
#include "Orvak/Math/IConstant.h"
#include "Orvak/Math/IFunction.h"
#include "Orvak/Math/TBinaryFunction.h"
#include "Orvak/Math/TFunction.h"
#include "Orvak/SkinEngine/Formula/CFormulaTree.h"
#include "Orvak/SkinEngine/Formula/ParseFormula.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

using namespace Orvak::SkinEngine;
using Orvak::Containers::IConstValueIterator;
using Orvak::Math::IBinaryFunction;
using Orvak::Math::IConstant;
using Orvak::Math::IFunction;
using Orvak::Math::TBinaryFunction;
using Orvak::Math::TFunction;
using Orvak::Math::TIParametrizedFunction;
namespace FL = Orvak::Math::FunctionsLibrary;

namespace
{
using Names = std::set<std::string>;

// Owns the raw pointer a parse entry returns. A failed parse leaves it null, which is why the
// tests compare it with nullptr before using it.
template <class I>
using TFormula = std::unique_ptr<TIParametrizedFunction<I>>;

TFormula<IConstant> ConstantFormula(const char* text)
{
    return TFormula<IConstant>(ParseParametrizedConstantFormula(text));
}

TFormula<IFunction> CurveFormula(const char* text, const char* variable = "x")
{
    return TFormula<IFunction>(ParseParametrizedFunctionFormula(text, variable));
}

TFormula<IBinaryFunction> SurfaceFormula(const char* text, const char* x = "x", const char* y = "y")
{
    return TFormula<IBinaryFunction>(ParseParametrizedBinaryFunctionFormula(text, x, y));
}

// Walks a new iterator as its users do, and deletes it.
Names Collect(IConstValueIterator<const char*>* iterator)
{
    std::unique_ptr<IConstValueIterator<const char*>> owned(iterator);
    // A set drops order and repeats, so the expected names can be listed in any order.
    Names names;
    // A new iterator stands at the end until MoveToFirst is called; a loop without that call would
    // visit nothing.
    EXPECT_TRUE(owned->IsAtEnd());
    for (owned->MoveToFirst(); !owned->IsAtEnd(); owned->MoveToNext())
        names.insert(owned->GetValue());
    return names;
}

template <class I>
void ExpectNames(const TIParametrizedFunction<I>& formula, const Names& params, const Names& curves,
                 const Names& surfaces)
{
    EXPECT_EQ(Collect(formula.CreateParamNamesIterator()), params);
    EXPECT_EQ(Collect(formula.CreateCurveNamesIterator()), curves);
    EXPECT_EQ(Collect(formula.CreateSurfaceNamesIterator()), surfaces);
}

// Gives the library's shared instance, so the reference stays usable after the call and no test
// deletes it.
const IFunction& Square()
{
    return *TFunction<&FL::Square>::GetInstance();
}

const IBinaryFunction& Difference()
{
    return *TBinaryFunction<&FL::Difference>::GetInstance();
}

// Counts its live instances, so that a test sees every copy made and deleted.
class CCountedCurve : public virtual IFunction
{
public:
    explicit CCountedCurve(float offset) : m_offset(offset) { ++Live(); }
    // Clone comes through here, so a copy must count itself just as a directly built curve does;
    // otherwise the destructor would take the count below the true number.
    CCountedCurve(const CCountedCurve& other) : m_offset(other.m_offset) { ++Live(); }
    CCountedCurve& operator=(const CCountedCurve&) = delete;
    ~CCountedCurve() override { --Live(); }

    static int& Live()
    {
        // One count serves every instance in the program, so a test that reads it has to start
        // from zero.
        static int count = 0;
        return count;
    }

    float Evaluate(float x) const override { return x + m_offset; }
    IFunction* Clone() const override { return new CCountedCurve(*this); }
    bool Serialize(Orvak::Serialization::IWriteDataStream&) const override { return false; }
    bool DeSerialize(const Orvak::Serialization::IReadDataStream&) override { return false; }
    const char* GetTypeName() const override { return nullptr; }

private:
    float m_offset;
};
} // namespace

TEST(ParametrizedFormulas, ParamVariablesStartAtZeroAndFollowTheirValue)
{
    const auto sum = ConstantFormula("a + b * 2");
    ASSERT_NE(sum, nullptr);
    ExpectNames(*sum, {"a", "b"}, {}, {});
    // Both names are still 0, so the formula gives 0 + 0 * 2.
    EXPECT_EQ(sum->GetFunction()->GetValue(), 0.0f);
    EXPECT_TRUE(sum->SetParamValue("a", 1.0f));
    EXPECT_TRUE(sum->SetParamValue("b", 3.0f));
    // 1 + 3 * 2 = 7, so each value reached its own name.
    EXPECT_EQ(sum->GetFunction()->GetValue(), 7.0f);

    // One name used twice: one name, set in both places.
    const auto square = ConstantFormula("a * a");
    ASSERT_NE(square, nullptr);
    ExpectNames(*square, {"a"}, {}, {});
    EXPECT_TRUE(square->SetParamValue("a", 3.0f));
    EXPECT_EQ(square->GetFunction()->GetValue(), 9.0f);

    // The constant builder has no variable of its own; the others keep theirs.
    const auto x = ConstantFormula("x");
    ASSERT_NE(x, nullptr);
    ExpectNames(*x, {"x"}, {}, {});
    const auto surface = SurfaceFormula("x * y + k");
    ASSERT_NE(surface, nullptr);
    ExpectNames(*surface, {"k"}, {}, {});
    EXPECT_TRUE(surface->SetParamValue("k", 1.0f));
    // x and y come from the call and k from the binding: 2 * 3 + 1 = 7.
    EXPECT_EQ(surface->GetFunction()->Evaluate(2.0f, 3.0f), 7.0f);
    const auto curve = CurveFormula("gain * x + dsp.output1");
    ASSERT_NE(curve, nullptr);
    ExpectNames(*curve, {"gain", "dsp.output1"}, {}, {});
    EXPECT_TRUE(curve->SetParamValue("gain", 2.0f));
    EXPECT_TRUE(curve->SetParamValue("dsp.output1", 0.5f));
    // 2 * 3 + 0.5 = 6.5. The dotted name is bound as one whole name.
    EXPECT_EQ(curve->GetFunction()->Evaluate(3.0f), 6.5f);

    // Without a variable name every bare name but pi is a param variable.
    const auto unnamed = CurveFormula("x + pi", nullptr);
    ASSERT_NE(unnamed, nullptr);
    ExpectNames(*unnamed, {"x"}, {}, {});
    // Here x is a param variable still at 0, so the argument 10 has no effect and pi alone
    // remains.
    EXPECT_EQ(unnamed->GetFunction()->Evaluate(10.0f), 3.14159274f);
}

TEST(ParametrizedFormulas, CurveAndSurfaceVariablesStartAsIdentityAndAverage)
{
    // In each kind of function.
    const auto gain = CurveFormula("gain(x) * 2");
    ASSERT_NE(gain, nullptr);
    ExpectNames(*gain, {}, {"gain"}, {});
    // An unbound curve returns its argument, so this is 3 * 2 = 6; with the square bound below it
    // becomes 9 * 2 = 18.
    EXPECT_EQ(gain->GetFunction()->Evaluate(3.0f), 6.0f);
    EXPECT_TRUE(gain->SetCurve("gain", Square()));
    EXPECT_EQ(gain->GetFunction()->Evaluate(3.0f), 18.0f);

    const auto blend = CurveFormula("blend(x, 1)");
    ASSERT_NE(blend, nullptr);
    ExpectNames(*blend, {}, {}, {"blend"});
    // An unbound surface averages its arguments: (3 + 1) / 2 = 2.
    EXPECT_EQ(blend->GetFunction()->Evaluate(3.0f), 2.0f);
    EXPECT_TRUE(blend->SetSurface("blend", Difference()));
    EXPECT_EQ(blend->GetFunction()->Evaluate(3.0f), 2.0f);
    // At x = 3 the average and the difference are both 2, so that point cannot tell them apart. At
    // x = 5 the average would be 3 while the difference is 4.
    EXPECT_EQ(blend->GetFunction()->Evaluate(5.0f), 4.0f);

    const auto constant = ConstantFormula("c(3) + s(1, 2)");
    ASSERT_NE(constant, nullptr);
    ExpectNames(*constant, {}, {"c"}, {"s"});
    // 3 from the identity plus (1 + 2) / 2 from the average gives 4.5. After both bindings it is 9
    // + (1 - 2) = 8.
    EXPECT_EQ(constant->GetFunction()->GetValue(), 4.5f);
    EXPECT_TRUE(constant->SetCurve("c", Square()));
    EXPECT_TRUE(constant->SetSurface("s", Difference()));
    EXPECT_EQ(constant->GetFunction()->GetValue(), 8.0f);

    const auto surface = SurfaceFormula("c(x + y) * s(y, x)");
    ASSERT_NE(surface, nullptr);
    ExpectNames(*surface, {}, {"c"}, {"s"});
    // c(4) = 4 times the average of 3 and 1, which is 2, gives 8.
    EXPECT_EQ(surface->GetFunction()->Evaluate(1.0f, 3.0f), 8.0f);
    EXPECT_TRUE(surface->SetCurve("c", Square()));
    EXPECT_TRUE(surface->SetSurface("s", Difference()));
    // c(4) is now 16 and s(3, 1) is 3 - 1 = 2, giving 32. Swapped surface arguments would give
    // -32, so the sign also checks their order.
    EXPECT_EQ(surface->GetFunction()->Evaluate(1.0f, 3.0f), 32.0f);
}

TEST(ParametrizedFormulas, BuiltInsAreNeverVariables)
{
    struct SNames
    {
        const char* formula;
        Names params;
        Names curves;
        Names surfaces;
    };
    // The formulas are built with x as the function's own variable, so x appears in none of the
    // expected sets. In the last case sqrt with two arguments becomes a surface and min with one
    // becomes a curve.
    const SNames cases[] = {
        {"sin(x)", {}, {}, {}},
        {"pi * min(x, max(1, 2)) + round(abs(x))", {}, {}, {}},
        {"sin(t) + Sin(x)", {"t"}, {"Sin"}, {}}, // names compare exactly
        {"g + g(x)", {"g"}, {"g"}, {}},          // one name, two kinds
        // Only the built-in functions of their own number of arguments.
        {"sqrt(x, 2) + min(x)", {}, {"min"}, {"sqrt"}},
    };
    for (const SNames& c : cases)
    {
        SCOPED_TRACE(c.formula);
        const auto formula = CurveFormula(c.formula);
        ASSERT_NE(formula, nullptr);
        ExpectNames(*formula, c.params, c.curves, c.surfaces);
    }

    const auto sine = CurveFormula("sin(x)");
    for (float x : {0.0f, 0.5f, 2.0f})
        EXPECT_EQ(sine->GetFunction()->Evaluate(x), FL::Sin(x));

    // A name and a call of the same name are set independently.
    const auto both = CurveFormula("g + g(x)");
    EXPECT_TRUE(both->SetParamValue("g", 1.0f));
    // The param g is 1 and the curve g is still the identity, so 1 + 3 = 4. Binding the square
    // then changes just the call: 1 + 9 = 10.
    EXPECT_EQ(both->GetFunction()->Evaluate(3.0f), 4.0f);
    EXPECT_TRUE(both->SetCurve("g", Square()));
    EXPECT_EQ(both->GetFunction()->Evaluate(3.0f), 10.0f);
}

TEST(ParametrizedFormulas, BindingAnUnknownNameOrOneOfAnotherKindFailsAndChangesNothing)
{
    const auto formula = CurveFormula("p + c(x) + s(x, 1)");
    ASSERT_NE(formula, nullptr);
    // Kept as a reference across all the bindings below, to show that they act on this same object
    // and do not replace it.
    const IFunction& function = *formula->GetFunction();
    const float before = function.Evaluate(3.0f); // 0 + 3 + 2
    EXPECT_EQ(before, 5.0f);

    EXPECT_FALSE(formula->SetParamValue("c", 1.0f));
    EXPECT_FALSE(formula->SetParamValue("s", 1.0f));
    EXPECT_FALSE(formula->SetParamValue("x", 1.0f)); // the builder's own variable
    EXPECT_FALSE(formula->SetParamValue("q", 1.0f));
    EXPECT_FALSE(formula->SetParamValue(nullptr, 1.0f));
    EXPECT_FALSE(formula->SetCurve("p", Square()));
    EXPECT_FALSE(formula->SetCurve("s", Square()));
    // A built-in call is resolved while building and leaves no curve name behind to bind.
    EXPECT_FALSE(formula->SetCurve("sin", Square()));
    EXPECT_FALSE(formula->SetCurve(nullptr, Square()));
    EXPECT_FALSE(formula->SetSurface("p", Difference()));
    EXPECT_FALSE(formula->SetSurface("c", Difference()));
    EXPECT_FALSE(formula->SetSurface("P", Difference()));
    EXPECT_FALSE(formula->SetSurface(nullptr, Difference()));
    EXPECT_EQ(function.Evaluate(3.0f), before);

    // The function object stays the same one through every binding.
    EXPECT_TRUE(formula->SetParamValue("p", 1.0f));
    EXPECT_TRUE(formula->SetCurve("c", Square()));
    EXPECT_TRUE(formula->SetSurface("s", Difference()));
    EXPECT_EQ(formula->GetFunction(), &function);
    // The param is 1, the square of 3 is 9 and the difference 3 - 1 is 2, which makes 12.
    EXPECT_EQ(function.Evaluate(3.0f), 1.0f + 9.0f + 2.0f);
}

TEST(ParametrizedFormulas, EachBindingKeepsOneCopyAndFreesTheOneBefore)
{
    // The count is shared, so a curve left alive elsewhere would make every number below wrong.
    ASSERT_EQ(CCountedCurve::Live(), 0);
    {
        const auto formula = CurveFormula("c(x) + c(2 * x) + c(0)");
        ASSERT_NE(formula, nullptr);
        ExpectNames(*formula, {}, {"c"}, {});
        {
            const CCountedCurve plusOne(1.0f);
            EXPECT_TRUE(formula->SetCurve("c", plusOne));
            // The two live curves are plusOne itself and the copy the formula holds.
            EXPECT_EQ(CCountedCurve::Live(), 2); // one copy for the three uses
        }
        // The given function is not kept.
        EXPECT_EQ(CCountedCurve::Live(), 1);
        // The three calls get 3, 6 and 0, and each adds the offset 1: 4 + 7 + 1 = 12. It still
        // works although plusOne is gone.
        EXPECT_EQ(formula->GetFunction()->Evaluate(3.0f), 4.0f + 7.0f + 1.0f);

        const CCountedCurve plusTen(10.0f);
        EXPECT_TRUE(formula->SetCurve("c", plusTen));
        EXPECT_EQ(CCountedCurve::Live(), 2); // the previous copy went, exactly once
        // Binding the same function again also replaces the copy, so the count must neither grow
        // nor fall.
        EXPECT_TRUE(formula->SetCurve("c", plusTen));
        EXPECT_EQ(CCountedCurve::Live(), 2);
        EXPECT_EQ(formula->GetFunction()->Evaluate(3.0f), 13.0f + 16.0f + 10.0f);

        // A copy of the whole function holds copies of its own.
        std::unique_ptr<IFunction> copy(formula->GetFunction()->Clone());
        // 13 + 16 + 10 = 39, the same sum as the original. Deleting the clone must then bring the
        // count back to plusTen and the formula's own copy.
        EXPECT_EQ(copy->Evaluate(3.0f), 39.0f);
        copy.reset();
        EXPECT_EQ(CCountedCurve::Live(), 2);

        // Back to a library function: the last copy goes.
        EXPECT_TRUE(formula->SetCurve("c", Square()));
        // Only plusTen, the local of this test, is left alive.
        EXPECT_EQ(CCountedCurve::Live(), 1);
        EXPECT_TRUE(formula->SetCurve("c", plusTen));
        // Bound once more so that the formula holds a counted copy when the scope ends; otherwise
        // the final check would not cover its deletion.
        EXPECT_EQ(CCountedCurve::Live(), 2);
    }
    // Deleting the formula deletes the copy it held.
    EXPECT_EQ(CCountedCurve::Live(), 0);
}

TEST(ParametrizedFormulas, FormulasThatDoNotBuildGiveNoObject)
{
    // A call with no argument or with three fits neither a curve nor a surface. The other entries
    // fail on an operator, a literal or the syntax, whichever of the three builders reads them.
    const char* failures[] = {
        "f()", "f(1, 2, 3)", "a % 2", "'a' + b", "c(#d#)", "s(x, 'a')", "a b", "", "1 & a",
        "sin('a')", "min(x, 'a')", // a built-in with an argument that fails is no variable
    };
    for (const char* text : failures)
    {
        SCOPED_TRACE(text);
        EXPECT_EQ(ConstantFormula(text), nullptr);
        EXPECT_EQ(CurveFormula(text), nullptr);
        EXPECT_EQ(SurfaceFormula(text), nullptr);
    }
    EXPECT_EQ(ConstantFormula(nullptr), nullptr);
    EXPECT_EQ(CurveFormula(nullptr), nullptr);
    EXPECT_EQ(SurfaceFormula(nullptr), nullptr);
}

// A failing argument under nested built-in calls is built once per level, not once per way of reading the
// calls, which would double the work at each level.
TEST(ParametrizedFormulas, NestedCallsWithAFailingArgumentFailInLinearTime)
{
    // Exactly the limit, which the parser still accepts, as the second half shows. The failure
    // therefore comes from the innermost argument and has to travel up through every call.
    const size_t nesting = kMaxFormulaParenthesisNesting;
    std::string text;
    for (size_t i = 0; i < nesting; ++i)
        text += "sin(";
    text += "a % 2";
    text += std::string(nesting, ')');
    EXPECT_EQ(CurveFormula(text.c_str()), nullptr);

    // The same nesting that builds: every level a composition, the name a variable once.
    text.replace(text.find("a % 2"), 5, "a + 1");
    // Both pieces are five characters long and the parentheses stay as they were, so just the
    // innermost argument differs from the failing text.
    const auto formula = CurveFormula(text.c_str());
    ASSERT_NE(formula, nullptr);
    ExpectNames(*formula, {"a"}, {}, {});
}
