/*
 * Combines several child functions into one by folding their values at the same x with F. The
 * aggregate base holds the slots, their ownership and the saved form, while this class adds the
 * fold, the exact-class copy and the registration.
 */
#include "Orvak/Math/TFunctionsOperation.h"

#include "Orvak/Runtime/TObjectFactory.h"

namespace Orvak::Math
{
template <BinaryLibraryFunction F>
TFunctionsOperation<F>::TFunctionsOperation(int count, bool owned) : TNFunctionsAggregate<IFunction>(count, owned)
{
}

template <BinaryLibraryFunction F>
TFunctionsOperation<F>::TFunctionsOperation(const TFunctionsOperation& source)
    : TNFunctionsAggregate<IFunction>(source)
{
}

template <BinaryLibraryFunction F>
TFunctionsOperation<F>::~TFunctionsOperation() = default;

template <BinaryLibraryFunction F>
float TFunctionsOperation<F>::Evaluate(float x) const
{
    const int count = GetCount();
    if (count == 0)
        return 0.0f;
    const IFunction* first = GetFunction(0);
    // With Difference and slot values 10, 3 and 2 the fold goes 10, 7, 5. With slot 0 empty it
    // goes 0, -3, -5, so the first present function is then an operand and not the starting value.
    float value = first != nullptr ? first->Evaluate(x) : 0.0f;
    for (int i = 1; i < count; ++i)
    {
        const IFunction* function = GetFunction(i);
        if (function != nullptr)
            value = F(value, function->Evaluate(x));
    }
    return value;
}

template <BinaryLibraryFunction F>
bool TFunctionsOperation<F>::CopyInPlace(const IFunction& source)
{
    // The class is checked before the slots are copied, since F is not part of the aggregate's
    // data: copying a Sum into a Difference would take over the functions but still subtract.
    const TFunctionsOperation* operation = AsExactClass(*this, source);
    return operation != nullptr && CopyFunctionsInPlace(*operation);
}

template <BinaryLibraryFunction F>
TFunctionsOperation<F>* TFunctionsOperation<F>::Clone() const
{
    // The copy constructor clones the functions, so the new operation does not depend on the
    // lifetime of this one's.
    return new TFunctionsOperation(*this);
}

template <BinaryLibraryFunction F>
const char* TFunctionsOperation<F>::GetTypeName() const
{
    return kTypeGUID;
}

template <BinaryLibraryFunction F>
bool TFunctionsOperation<F>::Register()
{
    return Runtime::RegisterClass<TFunctionsOperation, IFunction>();
}

template class TFunctionsOperation<&FunctionsLibrary::Sum>;
template class TFunctionsOperation<&FunctionsLibrary::Difference>;
template class TFunctionsOperation<&FunctionsLibrary::Product>;
template class TFunctionsOperation<&FunctionsLibrary::Division>;
} // namespace Orvak::Math
