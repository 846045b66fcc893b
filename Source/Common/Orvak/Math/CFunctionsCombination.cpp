/*
 * Evaluates a curve by giving the same argument to two held curves and passing both results to a
 * binary function. The base class holds the three functions. Clone makes a new object through the
 * copy constructor, while CopyInPlace updates this one and refuses a source of another class.
 */
#include "Orvak/Math/CFunctionsCombination.h"

#include "Orvak/Math/TFunction.h"
#include "Orvak/Runtime/TObjectFactory.h"

namespace Orvak::Math
{
CFunctionsCombination::CFunctionsCombination() : TNFunctionsCombination<IFunction>(nullptr, nullptr, nullptr, false)
{
}

CFunctionsCombination::CFunctionsCombination(const IFunction* func1, const IFunction* func2,
                                             const IBinaryFunction* combineFunction, bool owned)
    : TNFunctionsCombination<IFunction>(func1, func2, combineFunction, owned)
{
}

CFunctionsCombination::CFunctionsCombination(const CFunctionsCombination&) = default;

CFunctionsCombination::~CFunctionsCombination() = default;

float CFunctionsCombination::Evaluate(float x) const
{
    // With the curves 2x and x + 3 joined by an average, x = 1 gives a = 2, b = 4 and the result
    // 3.
    const float a = m_func1->Evaluate(x);
    const float b = m_func2->Evaluate(x);
    return m_combineFunction->Evaluate(a, b);
}

bool CFunctionsCombination::CopyInPlace(const IFunction& source)
{
    const CFunctionsCombination* combination = AsExactClass(*this, source);
    return combination != nullptr && CopyFunctionsInPlace(*combination);
}

IFunction* CFunctionsCombination::Clone() const
{
    return new CFunctionsCombination(*this);
}

const char* CFunctionsCombination::GetTypeName() const
{
    return kTypeGUID;
}

IFunction* CFunctionsCombination::CreateDefaultOperand() const
{
    // Cloned because the instance is shared, while the receiver may delete its operand.
    return TFunction<&FunctionsLibrary::Identity>::GetInstance()->Clone();
}

bool CFunctionsCombination::Register()
{
    return Runtime::RegisterClass<CFunctionsCombination, IFunction>();
}
} // namespace Orvak::Math
