// libFuzzer target over the formula parser (built with ORVAK_FUZZ=ON and clang).
//
// Besides crashes, leaks and sanitizer findings, it checks what the formula builders rely on: a tree comes
// exactly with success, every node has the shape of its kind, the tree stays within the depth limit, and
// printing the tree back as a fully parenthesised formula parses to the same tree.
//
//   fuzz_formula -dict=Tests/Fuzz/formula.dict -max_len=256 -max_total_time=300 corpus/

#include "Orvak/SkinEngine/Formula/CFormulaTree.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace Orvak::SkinEngine;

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
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const CFormulaTree parsed = CFormulaTree::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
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
