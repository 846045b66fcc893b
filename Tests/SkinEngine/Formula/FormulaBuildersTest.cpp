#include "Orvak/Math/FunctionsLibrary.h"
#include "Orvak/Math/IBinaryFunction.h"
#include "Orvak/Math/IConstant.h"
#include "Orvak/Math/IFunction.h"
#include "Orvak/SkinEngine/Formula/CFormulaNode.h"
#include "Orvak/SkinEngine/Formula/CFormulaTree.h"
#include "Orvak/SkinEngine/Formula/ParseFormula.h"
#include "Orvak/SkinEngine/Formula/TLocalFormulaBuilder.h"
#include "SkinEngine/Formula/FormulaTreeText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

using namespace Orvak::SkinEngine;
using Orvak::SkinEngine::Testing::Repeat;
using Orvak::Math::IBinaryFunction;
using Orvak::Math::IConstant;
using Orvak::Math::IFunction;
using Orvak::Math::TIParametrizedFunction;
namespace FL = Orvak::Math::FunctionsLibrary;

namespace
{
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kXs[] = {-2.5f, 0.0f, 1.0f, 3.0f};

std::unique_ptr<IConstant> Constant(const char* text)
{
    return std::unique_ptr<IConstant>(ParseConstantFormula(text));
}

std::unique_ptr<IFunction> Function(const char* text, const char* variable = "x")
{
    return std::unique_ptr<IFunction>(ParseFunctionFormula(text, variable));
}

// A plain function of two variables is only built through the parametrised entry.
std::unique_ptr<TIParametrizedFunction<IBinaryFunction>> Surface(const char* text, const char* x = "x",
                                                                 const char* y = "y")
{
    return std::unique_ptr<TIParametrizedFunction<IBinaryFunction>>(
        ParseParametrizedBinaryFunctionFormula(text, x, y));
}

// The same float, NaN included.
void ExpectSameValue(float actual, float expected)
{
    if (std::isnan(expected))
        EXPECT_TRUE(std::isnan(actual)) << actual;
    else
        EXPECT_EQ(actual, expected);
}
} // namespace

// A formula without variables gives the same value as a constant and, for every x, as a function.
TEST(FormulaBuilders, ConstantFormulasGiveTheirValueInBothBuilders)
{
    struct SValue
    {
        const char* formula;
        float value;
    };
    const SValue values[] = {
        {"2*pi", 6.28318548f},
        {"pi", 3.14159274f},
        {"1/0", kInf},
        {"-1/0", -kInf},
        {"3 > 2 and 1", 1.0f},
        {"not 0", 1.0f},
        {"-2^2", 4.0f},
        {"2^3^2", 64.0f},
        {"2^-1", 0.5f},
        {"sqrt(-4)", 0.0f},
        {"round(-2.5)", -3.0f},
        {"min(3, max(1, 2))", 2.0f},
        {"true + true", 2.0f},
        {"false", 0.0f},
        {"007 + .25", 7.25f},
        {"0.1", 0.1f},
        {"1000000000000000000000000000000000000000", kInf}, // beyond float: rounds to infinity
        {"1 + @2", 3.0f}, // a character that starts no token is skipped
        // Every operator once, with its library function.
        {"1 or 0", 1.0f},
        {"0 || 0", 0.0f},
        {"1 and 0", 0.0f},
        {"2 && 3", 1.0f},
        {"1 = 1", 1.0f},
        {"1 == 2", 0.0f},
        {"1 != 1", 0.0f},
        {"1 <> 2", 1.0f},
        {"1 < 2", 1.0f},
        {"2 <= 2", 1.0f},
        {"1 > 2", 0.0f},
        {"2 >= 3", 0.0f},
        {"1 - 2 - 3", -4.0f},
        {"2 * 3", 6.0f},
        {"1 / 4", 0.25f},
        {"!2", 0.0f},
        {"-(-3)", 3.0f},
        // Comparisons with NaN as the library makes them.
        {"0/0 = 1", 1.0f},
        {"0/0 < 1", 1.0f},
        {"0/0 > 1", 0.0f},
        {"0/0 >= 1", 0.0f},
        {"0/0", std::numeric_limits<float>::quiet_NaN()},
        // Every function name once, with its library function.
        {"exp(0.5)", FL::Exp(0.5f)},
        {"log(2)", FL::Log(2.0f)},
        {"cosh(0.5)", FL::Cosh(0.5f)},
        {"sinh(0.5)", FL::Sinh(0.5f)},
        {"tanh(0.5)", FL::Tanh(0.5f)},
        {"sqrt(2)", FL::SquareRoot(2.0f)},
        {"cos(0.5)", FL::Cos(0.5f)},
        {"sin(0.5)", FL::Sin(0.5f)},
        {"tan(0.5)", FL::Tan(0.5f)},
        {"floor(-1.5)", -2.0f},
        {"ceil(-1.5)", -1.0f},
        {"round(2.5)", 3.0f},
        {"abs(-3)", 3.0f},
        {"min(2, 1)", 1.0f},
        {"max(2, 1)", 2.0f},
    };
    for (const SValue& v : values)
    {
        SCOPED_TRACE(v.formula);
        const auto constant = Constant(v.formula);
        ASSERT_NE(constant, nullptr);
        ExpectSameValue(constant->GetValue(), v.value);

        const auto function = Function(v.formula);
        ASSERT_NE(function, nullptr);
        for (float x : kXs)
            ExpectSameValue(function->Evaluate(x), v.value);

        // The result owns every part: a copy computes the same and outlives the original.
        std::unique_ptr<IConstant> copy(constant->Clone());
        ExpectSameValue(copy->GetValue(), v.value);
    }
}

TEST(FormulaBuilders, WhatMeansNothingToABuilderGivesNoObject)
{
    const char* failures[] = {
        "7 % 2", "y", "abs()", "min(1)", "sin(1, 2)", "round(1, 2, 3)", "max(1, 2, 3)", "f(1)", "Sin(1)",
        "'a' = 'a'", "#2024-01-01# + 1", "1 + 'a'", "1 + (2 % 3)", "sqrt('a')", "min(1, #d#)",
        "", "   ", "1 2", "--1", "+1", "1e3",          // syntax errors
        "1 & 2", "12.+3", "12.x", "1 + 2 '",           // incomplete tokens
        "Pi", "PI", "x.y",                             // names compare exactly
    };
    for (const char* formula : failures)
    {
        SCOPED_TRACE(formula);
        EXPECT_EQ(Constant(formula), nullptr);
        EXPECT_EQ(Function(formula), nullptr);
    }
    EXPECT_EQ(ParseConstantFormula(nullptr), nullptr);
    EXPECT_EQ(ParseFunctionFormula(nullptr, "x"), nullptr);

    // The constant builder knows no variable at all.
    EXPECT_EQ(Constant("x*x"), nullptr);
}

TEST(FormulaBuilders, FunctionsFollowTheirVariable)
{
    struct SCurve
    {
        const char* formula;
        const char* variable;
        float (*expected)(float);
    };
    const SCurve curves[] = {
        {"x*x", "x", [](float x) { return x * x; }},
        {"x", "x", [](float x) { return x; }},
        {"-x^2", "x", [](float x) { return (-x) * (-x); }},
        {"sin(x) + 1", "x", [](float x) { return FL::Sin(x) + 1.0f; }},
        {"min(x, 1)", "x", [](float x) { return FL::Min(x, 1.0f); }},
        {"gain * 2", "gain", [](float x) { return x * 2.0f; }},
        {"dsp.output1 > 0", "dsp.output1", [](float x) { return x > 0.0f ? 1.0f : 0.0f; }},
        {"not x", "x", [](float x) { return x == 0.0f ? 1.0f : 0.0f; }},
        // "pi" is tested first: a variable named pi is never reached.
        {"pi", "pi", [](float) { return 3.14159274f; }},
    };
    for (const SCurve& c : curves)
    {
        SCOPED_TRACE(c.formula);
        const auto function = Function(c.formula, c.variable);
        ASSERT_NE(function, nullptr);
        for (float x : kXs)
            EXPECT_EQ(function->Evaluate(x), c.expected(x)) << x;
    }

    // Another name, other case, or no name at all, matches nothing.
    EXPECT_EQ(Function("x", "t"), nullptr);
    EXPECT_EQ(Function("X", "x"), nullptr);
    EXPECT_EQ(Function("x", nullptr), nullptr);
    const auto constant = Function("2", nullptr);
    ASSERT_NE(constant, nullptr);
    EXPECT_EQ(constant->Evaluate(5.0f), 2.0f);
}

TEST(FormulaBuilders, BinaryFunctionsTakeTheirVariablesInOrder)
{
    struct SPoint
    {
        const char* formula;
        float x;
        float y;
        float value;
    };
    const SPoint points[] = {
        {"x - y", 5.0f, 2.0f, 3.0f},
        {"x = y", 1.0f, 1.0f, 1.0f},
        {"x < y", 2.0f, 1.0f, 0.0f},
        {"y / x", 4.0f, 2.0f, 0.5f},
        {"max(x, y) * pi", 1.0f, 2.0f, 2.0f * 3.14159274f},
        {"-x + abs(y)", 1.0f, -2.0f, 1.0f},
    };
    for (const SPoint& p : points)
    {
        SCOPED_TRACE(p.formula);
        const auto surface = Surface(p.formula);
        ASSERT_NE(surface, nullptr);
        ASSERT_NE(surface->GetFunction(), nullptr);
        EXPECT_EQ(surface->GetFunction()->Evaluate(p.x, p.y), p.value);
    }

    // Named otherwise; with one name twice the first wins.
    const auto named = Surface("a - b", "a", "b");
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->GetFunction()->Evaluate(5.0f, 2.0f), 3.0f);
    const auto same = Surface("a", "a", "a");
    ASSERT_NE(same, nullptr);
    EXPECT_EQ(same->GetFunction()->Evaluate(5.0f, 2.0f), 5.0f);
}

// The grammar bounds a parsed tree's depth; the walk stays within that bound for any tree handed to it.
TEST(FormulaBuilders, BuildingStaysWithinTheTreeDepthLimit)
{
    const size_t limit = kMaxFormulaTreeDepth;
    const auto deepest = Constant(("1" + Repeat("+1", limit - 1)).c_str());
    ASSERT_NE(deepest, nullptr);
    EXPECT_EQ(deepest->GetValue(), static_cast<float>(limit));
    EXPECT_EQ(Constant(("1" + Repeat("+1", limit)).c_str()), nullptr);

    const size_t nesting = kMaxFormulaParenthesisNesting;
    const auto calls = Function((Repeat("abs(-", nesting) + "x" + Repeat(")", nesting)).c_str());
    ASSERT_NE(calls, nullptr);
    EXPECT_EQ(calls->Evaluate(-3.0f), 3.0f);
    EXPECT_EQ(Function((Repeat("abs(-", nesting + 1) + "x" + Repeat(")", nesting + 1)).c_str()), nullptr);

    // A chain of n NEGATE nodes over a number is n + 1 deep.
    auto chainOfDepth = [](size_t depth) {
        auto node = std::make_unique<CFormulaNode>(EFormulaNodeKind::INTEGER, "2");
        for (size_t i = 1; i < depth; ++i)
        {
            auto negate = std::make_unique<CFormulaNode>(EFormulaNodeKind::NEGATE, "NEGATE");
            negate->AppendChild(std::move(node));
            node = std::move(negate);
        }
        return node;
    };
    CConstantFormulaBuilder builder;
    const auto within = builder.Build(*chainOfDepth(limit));
    ASSERT_NE(within, nullptr);
    EXPECT_EQ(within->GetValue(), (limit - 1) % 2 == 0 ? 2.0f : -2.0f);
    EXPECT_EQ(builder.Build(*chainOfDepth(limit + 1)), nullptr);
    // A failed walk leaves the builder as good as new.
    EXPECT_NE(builder.Build(*chainOfDepth(limit)), nullptr);
}
