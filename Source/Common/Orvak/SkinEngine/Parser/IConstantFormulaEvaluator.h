#pragma once

#include <optional>

namespace Orvak::SkinEngine
{
// Turns a formula made only of constants ("3*4", "1/3") into its single-precision value. The skin parser
// evaluates the numeric formulas of its reserved elements through it, so that it needs to know nothing of
// how formulas are built.
class IConstantFormulaEvaluator
{
public:
    // Nothing when the text is no valid constant formula.
    [[nodiscard]] virtual std::optional<float> Evaluate(const char* formula) const = 0;
    virtual ~IConstantFormulaEvaluator() = default;
};
} // namespace Orvak::SkinEngine
