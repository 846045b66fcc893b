/*
 * Turns each one-argument library function into an object usable through IFunction. The template
 * argument F is the whole state, so saving, loading and copying have no data to move, and Evaluate
 * simply calls F. Objects come from the shared GetInstance, from Clone, or from the object factory
 * once RegisterUnaryLibraryFunctions has run. The template bodies live here, so the explicit
 * instantiations supply the code that the header's extern declarations refer to.
 */
#include "Orvak/Math/TFunction.h"

#include "Orvak/Runtime/TObjectFactory.h"

namespace Orvak::Math
{
template <UnaryLibraryFunction F>
TFunction<F>::~TFunction() = default;

template <UnaryLibraryFunction F>
bool TFunction<F>::Serialize(Serialization::IWriteDataStream& /*stream*/) const
{
    // Success without touching the stream: having nothing to write must not look like a failed
    // save to a caller that combines results.
    return true;
}

template <UnaryLibraryFunction F>
const char* TFunction<F>::GetTypeName() const
{
    return kTypeGUID;
}

template <UnaryLibraryFunction F>
float TFunction<F>::Evaluate(float x) const
{
    // F is a compile-time constant, not a stored pointer, so there is no null case. The argument
    // goes in unchecked, and NaN or an out-of-domain value gets whatever F makes of it.
    return F(x);
}

template <UnaryLibraryFunction F>
IFunction* TFunction<F>::Clone() const
{
    // A separate heap object that the caller owns, unlike the shared one from GetInstance.
    return new TFunction(*this);
}

template <UnaryLibraryFunction F>
bool TFunction<F>::CopyInPlace(const IFunction& source)
{
    // The pointer serves only as a class test. Copying a Cos object into a Sin object gives null
    // and so false, because F is part of the class and cannot be changed in place.
    return AsExactClass(*this, source) != nullptr;
}

template <UnaryLibraryFunction F>
bool TFunction<F>::DeSerialize(const Serialization::IReadDataStream& /*stream*/)
{
    return true;
}

template <UnaryLibraryFunction F>
const TFunction<F>* TFunction<F>::GetInstance()
{
    // Each F instantiates its own function and therefore its own static object.
    static const TFunction instance{};
    return &instance;
}

// A new function needs three matching entries: its GUID in the header, its instantiation here and
// its line in RegisterUnaryLibraryFunctions. Without the instantiation, users of the header fail
// to link; without the registration, the factory is not told of the class.
template class TFunction<&FunctionsLibrary::Identity>;
template class TFunction<&FunctionsLibrary::Negate>;
template class TFunction<&FunctionsLibrary::Square>;
template class TFunction<&FunctionsLibrary::SquareRoot>;
template class TFunction<&FunctionsLibrary::Exp>;
template class TFunction<&FunctionsLibrary::Log>;
template class TFunction<&FunctionsLibrary::NormExp>;
template class TFunction<&FunctionsLibrary::NormLog>;
template class TFunction<&FunctionsLibrary::NormExp1>;
template class TFunction<&FunctionsLibrary::NormLog1>;
template class TFunction<&FunctionsLibrary::NormExp2>;
template class TFunction<&FunctionsLibrary::NormLog2>;
template class TFunction<&FunctionsLibrary::NormExp3>;
template class TFunction<&FunctionsLibrary::NormLog3>;
template class TFunction<&FunctionsLibrary::TodB>;
template class TFunction<&FunctionsLibrary::FromdB>;
template class TFunction<&FunctionsLibrary::Not>;
template class TFunction<&FunctionsLibrary::Cos>;
template class TFunction<&FunctionsLibrary::Sin>;
template class TFunction<&FunctionsLibrary::Tan>;
template class TFunction<&FunctionsLibrary::Cosh>;
template class TFunction<&FunctionsLibrary::Sinh>;
template class TFunction<&FunctionsLibrary::Tanh>;
template class TFunction<&FunctionsLibrary::Floor>;
template class TFunction<&FunctionsLibrary::Ceil>;
template class TFunction<&FunctionsLibrary::Round>;
template class TFunction<&FunctionsLibrary::Abs>;

namespace
{
template <UnaryLibraryFunction F>
bool Register()
{
    return Runtime::RegisterClass<TFunction<F>, IFunction>();
}
} // namespace

bool RegisterUnaryLibraryFunctions()
{
    using namespace FunctionsLibrary;
    // Every registration runs, whatever the earlier ones gave.
    bool result = Register<&Identity>();
    // The call stands left of && on purpose: with the operands swapped, one false result would
    // short-circuit all later registrations.
    result = Register<&Negate>() && result;
    result = Register<&Square>() && result;
    result = Register<&SquareRoot>() && result;
    result = Register<&Exp>() && result;
    result = Register<&Log>() && result;
    result = Register<&NormExp>() && result;
    result = Register<&NormLog>() && result;
    result = Register<&NormExp1>() && result;
    result = Register<&NormLog1>() && result;
    result = Register<&NormExp2>() && result;
    result = Register<&NormLog2>() && result;
    result = Register<&NormExp3>() && result;
    result = Register<&NormLog3>() && result;
    result = Register<&TodB>() && result;
    result = Register<&FromdB>() && result;
    result = Register<&Not>() && result;
    result = Register<&Cos>() && result;
    result = Register<&Sin>() && result;
    result = Register<&Tan>() && result;
    result = Register<&Cosh>() && result;
    result = Register<&Sinh>() && result;
    result = Register<&Tanh>() && result;
    result = Register<&Floor>() && result;
    result = Register<&Ceil>() && result;
    result = Register<&Round>() && result;
    result = Register<&Abs>() && result;
    return result;
}
} // namespace Orvak::Math
