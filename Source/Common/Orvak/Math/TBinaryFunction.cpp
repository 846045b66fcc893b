/*
 * Turns the two-argument library functions into IBinaryFunction objects, one class per function,
 * with the function itself as the template argument. The objects hold no state of their own: the
 * type alone says what Evaluate computes, which is why saving, loading and copying have nothing to
 * transfer. The member templates are defined here and not in a header, so the explicit
 * instantiations supply them to other code, and RegisterBinaryLibraryFunctions announces the same
 * classes to the object factory.
 */
#include "Orvak/Math/TBinaryFunction.h"

#include "Orvak/Runtime/TObjectFactory.h"

namespace Orvak::Math
{
template <BinaryLibraryFunction F>
TBinaryFunction<F>::~TBinaryFunction() = default;

template <BinaryLibraryFunction F>
bool TBinaryFunction<F>::Serialize(Serialization::IWriteDataStream& /*stream*/) const
{
    return true;
}

template <BinaryLibraryFunction F>
const char* TBinaryFunction<F>::GetTypeName() const
{
    return kTypeGUID;
}

template <BinaryLibraryFunction F>
float TBinaryFunction<F>::Evaluate(float x, float y) const
{
    // The argument order passes through unchanged, which matters for functions such as Difference:
    // (5, 3) gives 2, (3, 5) gives -2.
    return F(x, y);
}

template <BinaryLibraryFunction F>
IBinaryFunction* TBinaryFunction<F>::Clone() const
{
    return new TBinaryFunction(*this);
}

template <BinaryLibraryFunction F>
bool TBinaryFunction<F>::CopyInPlace(const IBinaryFunction& source)
{
    // With no data to copy, success depends only on the source being of this same class; an object
    // for another F gives false.
    return AsExactClass(*this, source) != nullptr;
}

template <BinaryLibraryFunction F>
bool TBinaryFunction<F>::DeSerialize(const Serialization::IReadDataStream& /*stream*/)
{
    return true;
}

template <BinaryLibraryFunction F>
const TBinaryFunction<F>* TBinaryFunction<F>::GetInstance()
{
    // Created on the first call, once per F, and kept until the program ends. It is shared, so
    // callers must not delete it; Clone gives an object they can own.
    static const TBinaryFunction instance{};
    return &instance;
}

// A function added here also needs its line in RegisterBinaryLibraryFunctions; the two lists match
// in content and order.
template class TBinaryFunction<&FunctionsLibrary::Average>;
template class TBinaryFunction<&FunctionsLibrary::Max>;
template class TBinaryFunction<&FunctionsLibrary::Min>;
template class TBinaryFunction<&FunctionsLibrary::Sum>;
template class TBinaryFunction<&FunctionsLibrary::Difference>;
template class TBinaryFunction<&FunctionsLibrary::Product>;
template class TBinaryFunction<&FunctionsLibrary::Power>;
template class TBinaryFunction<&FunctionsLibrary::Division>;
template class TBinaryFunction<&FunctionsLibrary::Module>;
template class TBinaryFunction<&FunctionsLibrary::Distance>;
template class TBinaryFunction<&FunctionsLibrary::Equality>;
template class TBinaryFunction<&FunctionsLibrary::NotEqual>;
template class TBinaryFunction<&FunctionsLibrary::LowerThan>;
template class TBinaryFunction<&FunctionsLibrary::LowerThanEqual>;
template class TBinaryFunction<&FunctionsLibrary::GreaterThan>;
template class TBinaryFunction<&FunctionsLibrary::GreaterThanEqual>;
template class TBinaryFunction<&FunctionsLibrary::And>;
template class TBinaryFunction<&FunctionsLibrary::Or>;
template class TBinaryFunction<&FunctionsLibrary::X>;
template class TBinaryFunction<&FunctionsLibrary::Y>;

namespace
{
template <BinaryLibraryFunction F>
bool Register()
{
    return Runtime::RegisterClass<TBinaryFunction<F>, IBinaryFunction>();
}
} // namespace

bool RegisterBinaryLibraryFunctions()
{
    using namespace FunctionsLibrary;
    // Every registration runs, whatever the earlier ones gave.
    bool result = Register<&Average>();
    result = Register<&Max>() && result;
    result = Register<&Min>() && result;
    result = Register<&Sum>() && result;
    result = Register<&Difference>() && result;
    result = Register<&Product>() && result;
    result = Register<&Power>() && result;
    result = Register<&Division>() && result;
    result = Register<&Module>() && result;
    result = Register<&Distance>() && result;
    result = Register<&Equality>() && result;
    result = Register<&NotEqual>() && result;
    result = Register<&LowerThan>() && result;
    result = Register<&LowerThanEqual>() && result;
    result = Register<&GreaterThan>() && result;
    result = Register<&GreaterThanEqual>() && result;
    result = Register<&And>() && result;
    result = Register<&Or>() && result;
    result = Register<&X>() && result;
    result = Register<&Y>() && result;
    // One failure is enough to make this false: if Max fails, Min's true && false keeps the result
    // false to the end.
    return result;
}
} // namespace Orvak::Math
