/*
 * Turns formula text into a number by building a temporary constant object, reading its value and
 * freeing it on return; text that yields no constant gives an empty optional, which stays distinct
 * from a result of zero.
 */
#include "Orvak/SkinEngine/Parser/CConstantFormulaEvaluator.h"

#include "Orvak/Math/IConstant.h"
#include "Orvak/SkinEngine/Formula/ParseFormula.h"

#include <memory>

namespace Orvak::SkinEngine
{
std::optional<float> CConstantFormulaEvaluator::Evaluate(const char* formula) const
{
    const std::unique_ptr<Orvak::Math::IConstant> constant(ParseConstantFormula(formula));
    if (!constant)
        return std::nullopt;
    return constant->GetValue();
}

const CConstantFormulaEvaluator& CConstantFormulaEvaluator::GetInstance()
{
    static const CConstantFormulaEvaluator instance;
    return instance;
}
} // namespace Orvak::SkinEngine
