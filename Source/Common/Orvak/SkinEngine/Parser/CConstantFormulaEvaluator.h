#pragma once

#include "Orvak/SkinEngine/Parser/IConstantFormulaEvaluator.h"

namespace Orvak::SkinEngine
{
// The formula language's own constant formulas ("2*pi", "min(3, 4)/2"), built into a constant and read.
// It holds no state: one shared instance serves every parser, on any thread.
class CConstantFormulaEvaluator final : public IConstantFormulaEvaluator
{
public:
    [[nodiscard]] std::optional<float> Evaluate(const char* formula) const override;

    [[nodiscard]] static const CConstantFormulaEvaluator& GetInstance();
};
} // namespace Orvak::SkinEngine
