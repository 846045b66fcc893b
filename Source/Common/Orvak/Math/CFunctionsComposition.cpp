/*
 * Evaluates a chain by feeding each function's result to the next, with the slots kept by the
 * aggregate base.
 */
#include "Orvak/Math/CFunctionsComposition.h"

#include "Orvak/Runtime/TObjectFactory.h"

namespace Orvak::Math
{
CFunctionsComposition::CFunctionsComposition(int count, bool owned) : TNFunctionsAggregate<IFunction>(count, owned)
{
}

CFunctionsComposition::CFunctionsComposition(const CFunctionsComposition& source)
    : TNFunctionsAggregate<IFunction>(source)
{
}

CFunctionsComposition::~CFunctionsComposition() = default;

float CFunctionsComposition::Evaluate(float x) const
{
    // If slot 0 doubles and slot 1 adds 1, x = 3 gives 6 and then 7; in the other slot order it
    // would give 8.
    float value = x;
    const int count = GetCount();
    for (int i = 0; i < count; ++i)
    {
        const IFunction* function = GetFunction(i);
        if (function != nullptr)
            value = function->Evaluate(value);
    }
    return value;
}

bool CFunctionsComposition::CopyInPlace(const IFunction& source)
{
    const CFunctionsComposition* composition = AsExactClass(*this, source);
    // The null test comes first because a source of another class gives no pointer to copy from.
    return composition != nullptr && CopyFunctionsInPlace(*composition);
}

CFunctionsComposition* CFunctionsComposition::Clone() const
{
    return new CFunctionsComposition(*this);
}

const char* CFunctionsComposition::GetTypeName() const
{
    return kTypeGUID;
}

bool CFunctionsComposition::Register()
{
    return Runtime::RegisterClass<CFunctionsComposition, IFunction>();
}
} // namespace Orvak::Math
