/*
 * Computes a constant formula by parsing the text into a tree and folding that tree from the
 * leaves up. Evaluate rejects text that does not parse cleanly, then Value calls itself on the
 * children; a failure at any depth makes the whole result empty.
 */
#pragma once

// A stand-in for the constant formula builder: numbers, + - * / and unary minus in single precision,
// enough to drive the parser's formula attributes in tests and fuzzing.

#include "Orvak/SkinEngine/Formula/CFormulaTree.h"
#include "Orvak/SkinEngine/Parser/IConstantFormulaEvaluator.h"

#include <cstdlib>
#include <optional>
#include <string>

namespace Orvak::SkinEngine::Testing
{
class CArithmeticFormulaEvaluator final : public IConstantFormulaEvaluator
{
public:
    [[nodiscard]] std::optional<float> Evaluate(const char* formula) const override
    {
        // A null formula is parsed as an empty text.
        const CFormulaTree tree = CFormulaTree::Parse(formula ? formula : "");
        // Both checks come before the root is dereferenced: a tree that reports success is still
        // refused if errors were recorded.
        if (!tree.Succeeded() || tree.GetErrors().GetTotalCount() != 0)
            return std::nullopt;
        return Value(*tree.GetRoot());
    }

private:
    static std::optional<float> Value(const CFormulaNode& node)
    {
        switch (node.GetKind())
        {
        case EFormulaNodeKind::INTEGER:
        case EFormulaNodeKind::FLOAT:
            // Integers are read as floats too, so 7/2 gives 3.5 and not 3.
            return std::strtof(node.GetText().c_str(), nullptr);
        case EFormulaNodeKind::NEGATE:
        {
            const std::optional<float> operand = Value(*node.GetChild(0));
            return operand ? std::optional<float>(-*operand) : std::nullopt;
        }
        case EFormulaNodeKind::PLUS:
        case EFormulaNodeKind::MINUS:
        case EFormulaNodeKind::MULT:
        case EFormulaNodeKind::DIV:
        {
            const std::optional<float> left = Value(*node.GetChild(0));
            const std::optional<float> right = Value(*node.GetChild(1));
            if (!left || !right)
                return std::nullopt;
            switch (node.GetKind())
            {
            case EFormulaNodeKind::PLUS:
                return *left + *right;
            case EFormulaNodeKind::MINUS:
                return *left - *right;
            case EFormulaNodeKind::MULT:
                return *left * *right;
            default:
                // Only DIV can get here, since the outer cases admit just four operators. A zero
                // divisor is not turned into an empty result.
                return *left / *right;
            }
        }
        default:
            return std::nullopt;
        }
    }
};
} // namespace Orvak::SkinEngine::Testing
