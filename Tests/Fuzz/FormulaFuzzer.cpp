// libFuzzer target over the formula parser and builders (built with ORVAK_FUZZ=ON and clang).
//
// Besides crashes, leaks and sanitizer findings, it checks what the formula builders rely on: a tree comes
// exactly with success, every node has the shape of its kind, the tree stays within the depth limit, and
// printing the tree back as a fully parenthesised formula parses to the same tree. Then it builds the
// formula with every entry and evaluates what was built: the builders agree with each other (a constant
// is the same function for every x, a formula without variables builds the same with the parametrised
// entries), a copy computes what the original does, and binding every variable works for its own kind.
//
//   fuzz_formula -dict=Tests/Fuzz/formula.dict -max_len=4096 -max_total_time=300 new-units/ Tests/Fuzz/corpus/formula
//
// Inputs reach a few kilobytes (see formula.options): the depth bound takes some 2 KB of text to reach.

#include "Orvak/Containers/IConstValueIterator.h"
#include "Orvak/Math/FunctionsLibrary.h"
#include "Orvak/Math/IBinaryFunction.h"
#include "Orvak/Math/IConstant.h"
#include "Orvak/Math/IFunction.h"
#include "Orvak/Math/TBinaryFunction.h"
#include "Orvak/Math/TFunction.h"
#include "Orvak/SkinEngine/Formula/CFormulaTree.h"
#include "Orvak/SkinEngine/Formula/ParseFormula.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

using namespace Orvak::SkinEngine;
using Orvak::Math::IBinaryFunction;
using Orvak::Math::IConstant;
using Orvak::Math::IFunction;
using Orvak::Math::TIParametrizedFunction;
namespace FL = Orvak::Math::FunctionsLibrary;

namespace
{
void Require(bool condition)
{
    if (!condition)
        std::abort();
}

bool IsBinaryOperator(EFormulaNodeKind kind)
{
    return kind <= EFormulaNodeKind::POW;
}

bool IsLiteral(EFormulaNodeKind kind)
{
    return kind >= EFormulaNodeKind::INTEGER && kind <= EFormulaNodeKind::BOOLEAN;
}

size_t CheckShape(const CFormulaNode& node)
{
    const EFormulaNodeKind kind = node.GetKind();
    const size_t count = node.GetChildCount();
    Require(!node.GetText().empty());
    if (IsBinaryOperator(kind))
        Require(count == 2);
    else if (kind == EFormulaNodeKind::NOT || kind == EFormulaNodeKind::NEGATE)
        Require(count == 1);
    else if (IsLiteral(kind))
        Require(count == 0);
    else if (kind == EFormulaNodeKind::PARAM)
        Require(count == 1 && node.GetChild(0)->GetKind() == EFormulaNodeKind::IDENT &&
                node.GetChild(0)->GetChildCount() == 0);
    size_t deepest = 0;
    for (size_t i = 0; i < count; ++i)
    {
        if (kind == EFormulaNodeKind::PARAM)
            break;
        const size_t depth = CheckShape(*node.GetChild(i));
        deepest = depth > deepest ? depth : deepest;
    }
    return deepest + 1 + (kind == EFormulaNodeKind::PARAM ? 1 : 0);
}

std::string Print(const CFormulaNode& node)
{
    const EFormulaNodeKind kind = node.GetKind();
    if (IsBinaryOperator(kind))
        return "(" + Print(*node.GetChild(0)) + " " + node.GetText() + " " + Print(*node.GetChild(1)) + ")";
    if (kind == EFormulaNodeKind::NOT)
        return node.GetText() + "(" + Print(*node.GetChild(0)) + ")";
    if (kind == EFormulaNodeKind::NEGATE)
        return "-(" + Print(*node.GetChild(0)) + ")";
    if (kind == EFormulaNodeKind::PARAM)
        return node.GetChild(0)->GetText();
    if (kind == EFormulaNodeKind::IDENT)
    {
        std::string call = node.GetText() + "(";
        for (size_t i = 0; i < node.GetChildCount(); ++i)
            call += (i ? ", " : "") + Print(*node.GetChild(i));
        return call + ")";
    }
    return node.GetText();
}

bool SameTree(const CFormulaNode& a, const CFormulaNode& b)
{
    if (a.GetKind() != b.GetKind() || a.GetText() != b.GetText() || a.GetChildCount() != b.GetChildCount())
        return false;
    for (size_t i = 0; i < a.GetChildCount(); ++i)
    {
        if (!SameTree(*a.GetChild(i), *b.GetChild(i)))
            return false;
    }
    return true;
}

constexpr float kXs[] = {-1.5f, 0.0f, 2.0f};

// Both builders compute with the same operations in the same order, so the results are the same bits.
void RequireSame(float a, float b)
{
    if (std::isnan(a) || std::isnan(b))
        Require(std::isnan(a) && std::isnan(b));
    else
        Require(std::memcmp(&a, &b, sizeof a) == 0);
}

std::vector<std::string> Names(Orvak::Containers::IConstValueIterator<const char*>* iterator)
{
    std::unique_ptr<Orvak::Containers::IConstValueIterator<const char*>> owned(iterator);
    Require(owned != nullptr && owned->IsAtEnd());
    std::vector<std::string> names;
    for (owned->MoveToFirst(); !owned->IsAtEnd(); owned->MoveToNext())
        names.emplace_back(owned->GetValue());
    return names;
}

template <class I>
bool HasNoVariablesOf(const TIParametrizedFunction<I>& f)
{
    return Names(f.CreateParamNamesIterator()).empty() && Names(f.CreateCurveNamesIterator()).empty() &&
           Names(f.CreateSurfaceNamesIterator()).empty();
}

// Binds every variable of the formula (a curve twice, so that a copy is replaced) and checks that a name
// is accepted for its own kind; evaluating is up to the caller.
template <class I>
void BindAll(TIParametrizedFunction<I>& formula)
{
    const std::vector<std::string> params = Names(formula.CreateParamNamesIterator());
    const std::vector<std::string> curves = Names(formula.CreateCurveNamesIterator());
    const std::vector<std::string> surfaces = Names(formula.CreateSurfaceNamesIterator());
    for (const std::string& name : params)
        Require(formula.SetParamValue(name.c_str(), 0.5f));
    for (const std::string& name : curves)
    {
        Require(formula.SetCurve(name.c_str(), *Orvak::Math::TFunction<&FL::Square>::GetInstance()));
        Require(formula.SetCurve(name.c_str(), *Orvak::Math::TFunction<&FL::Negate>::GetInstance()));
    }
    for (const std::string& name : surfaces)
        Require(formula.SetSurface(name.c_str(), *Orvak::Math::TBinaryFunction<&FL::Difference>::GetInstance()));
    Require(!formula.SetParamValue(nullptr, 1.0f));
    Require(!formula.SetParamValue("no such variable", 1.0f));
}

float ValueOf(const IConstant& f, float)
{
    return f.GetValue();
}

float ValueOf(const IFunction& f, float x)
{
    return f.Evaluate(x);
}

float ValueOf(const IBinaryFunction& f, float x)
{
    return f.Evaluate(x, 1.0f - x);
}

// A copy computes what the original does.
template <class I>
void RequireCopyAgrees(const I& function)
{
    const std::unique_ptr<I> copy(function.Clone());
    Require(copy != nullptr);
    for (float x : kXs)
        RequireSame(ValueOf(*copy, x), ValueOf(function, x));
}

template <class I>
void CheckParametrized(TIParametrizedFunction<I>* built)
{
    const std::unique_ptr<TIParametrizedFunction<I>> formula(built);
    if (!formula)
        return;
    Require(formula->GetFunction() != nullptr);
    RequireCopyAgrees(*formula->GetFunction());
    BindAll(*formula);
    RequireCopyAgrees(*formula->GetFunction());
}

void CheckBuilders(const char* text, bool parsed)
{
    // Every entry parses alike; one is enough to see that nothing builds from a text that does not parse
    // (each parse costs the runtime's large allocations).
    if (!parsed)
    {
        Require(std::unique_ptr<TIParametrizedFunction<IFunction>>(ParseParametrizedFunctionFormula(text, "x")) ==
                nullptr);
        return;
    }
    const std::unique_ptr<IConstant> constant(ParseConstantFormula(text));
    const std::unique_ptr<IFunction> function(ParseFunctionFormula(text, "x"));
    const std::unique_ptr<TIParametrizedFunction<IConstant>> parametrized(ParseParametrizedConstantFormula(text));
    const std::unique_ptr<TIParametrizedFunction<IFunction>> curve(ParseParametrizedFunctionFormula(text, "x"));

    // What builds plainly builds parametrised.
    if (constant)
        Require(function != nullptr && parametrized != nullptr);
    if (function)
        Require(curve != nullptr && HasNoVariablesOf(*curve));

    if (constant)
    {
        const float value = constant->GetValue();
        for (float x : kXs)
            RequireSame(function->Evaluate(x), value);
        Require(HasNoVariablesOf(*parametrized));
        RequireSame(parametrized->GetFunction()->GetValue(), value);
        RequireCopyAgrees(*constant);
    }
    if (function)
    {
        for (float x : kXs)
            RequireSame(curve->GetFunction()->Evaluate(x), function->Evaluate(x));
        RequireCopyAgrees(*function);
    }

    if (parametrized)
    {
        BindAll(*parametrized);
        RequireCopyAgrees(*parametrized->GetFunction());
    }
    if (curve)
    {
        BindAll(*curve);
        RequireCopyAgrees(*curve->GetFunction());
    }
    CheckParametrized(ParseParametrizedBinaryFunctionFormula(text, "x", "y"));
    CheckParametrized(ParseParametrizedFunctionFormula(text, nullptr));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const CFormulaTree parsed = CFormulaTree::Parse(text);

    // The entries take C strings: they see the text up to its first NUL.
    const bool hasNul = text.find('\0') != std::string::npos;
    CheckBuilders(text.c_str(), hasNul ? CFormulaTree::Parse(text.c_str()).Succeeded() : parsed.Succeeded());

    Require(parsed.Succeeded() == !parsed.GetErrors().HasFailure());
    Require(parsed.GetErrors().GetErrors().size() <= parsed.GetErrors().GetTotalCount());
    if (!parsed.Succeeded())
        return 0;

    const size_t depth = CheckShape(*parsed.GetRoot());
    Require(depth <= kMaxFormulaTreeDepth);

    // Printing adds a pair of parentheses per level; keep the reprint within the nesting limit.
    if (depth < kMaxFormulaParenthesisNesting / 2)
    {
        const CFormulaTree reparsed = CFormulaTree::Parse(Print(*parsed.GetRoot()));
        Require(reparsed.Succeeded() && reparsed.GetErrors().GetTotalCount() == 0);
        Require(SameTree(*parsed.GetRoot(), *reparsed.GetRoot()));
    }
    return 0;
}
