/*
 * Evaluates two surfaces at the same point and merges the two results with a third function of two
 * variables. The base class holds the three functions; this class adds the evaluation, the copying
 * and the default operand.
 */
#include "Orvak/Math/CBinaryFunctionsCombination.h"

#include "Orvak/Math/TBinaryFunction.h"
#include "Orvak/Runtime/TObjectFactory.h"

namespace Orvak::Math
{
CBinaryFunctionsCombination::CBinaryFunctionsCombination()
    : TNFunctionsCombination<IBinaryFunction>(nullptr, nullptr, nullptr, false)
{
}

CBinaryFunctionsCombination::CBinaryFunctionsCombination(const IBinaryFunction* func1, const IBinaryFunction* func2,
                                                         const IBinaryFunction* combineFunction, bool owned)
    : TNFunctionsCombination<IBinaryFunction>(func1, func2, combineFunction, owned)
{
}

CBinaryFunctionsCombination::CBinaryFunctionsCombination(const CBinaryFunctionsCombination&) = default;

CBinaryFunctionsCombination::~CBinaryFunctionsCombination() = default;

float CBinaryFunctionsCombination::Evaluate(float x, float y) const
{
    // The order of a and b matters when the combining function is not symmetric. With three
    // averages, x = 2 and y = 4 give a = 3 and b = 3, and the result is 3.
    const float a = m_func1->Evaluate(x, y);
    const float b = m_func2->Evaluate(x, y);
    return m_combineFunction->Evaluate(a, b);
}

bool CBinaryFunctionsCombination::CopyInPlace(const IBinaryFunction& source)
{
    const CBinaryFunctionsCombination* combination = AsExactClass(*this, source);
    return combination != nullptr && CopyFunctionsInPlace(*combination);
}

IBinaryFunction* CBinaryFunctionsCombination::Clone() const
{
    return new CBinaryFunctionsCombination(*this);
}

const char* CBinaryFunctionsCombination::GetTypeName() const
{
    return kTypeGUID;
}

IBinaryFunction* CBinaryFunctionsCombination::CreateDefaultOperand() const
{
    // Cloned because the result is a non-const pointer, while the shared instance must stay
    // unchanged.
    return TBinaryFunction<&FunctionsLibrary::Average>::GetInstance()->Clone();
}

bool CBinaryFunctionsCombination::Register()
{
    return Runtime::RegisterClass<CBinaryFunctionsCombination, IBinaryFunction>();
}
} // namespace Orvak::Math
