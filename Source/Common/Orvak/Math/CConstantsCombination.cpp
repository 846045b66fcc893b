/*
 * Computes a value from two constants and a binary function held by the base class, asking all
 * three again on each call, so no result is cached here.
 */
#include "Orvak/Math/CConstantsCombination.h"

#include "Orvak/Math/CConstant.h"
#include "Orvak/Runtime/TObjectFactory.h"

namespace Orvak::Math
{
CConstantsCombination::CConstantsCombination() : TNFunctionsCombination<IConstant>(nullptr, nullptr, nullptr, false)
{
}

CConstantsCombination::CConstantsCombination(const IConstant* func1, const IConstant* func2,
                                             const IBinaryFunction* combineFunction, bool owned)
    : TNFunctionsCombination<IConstant>(func1, func2, combineFunction, owned)
{
}

CConstantsCombination::CConstantsCombination(const CConstantsCombination&) = default;

CConstantsCombination::~CConstantsCombination() = default;

float CConstantsCombination::GetValue() const
{
    // The first operand becomes the first argument, which matters when the combining function is
    // not symmetric. Operands 2 and 4 under an average give 3.
    const float a = m_func1->GetValue();
    const float b = m_func2->GetValue();
    return m_combineFunction->Evaluate(a, b);
}

IConstant* CConstantsCombination::Clone() const
{
    return new CConstantsCombination(*this);
}

const char* CConstantsCombination::GetTypeName() const
{
    return kTypeGUID;
}

IConstant* CConstantsCombination::CreateDefaultOperand() const
{
    // New on each call, so the receiver can own and delete it.
    return new CConstant(0.0f);
}

bool CConstantsCombination::Register()
{
    return Runtime::RegisterClass<CConstantsCombination, IConstant>();
}
} // namespace Orvak::Math
