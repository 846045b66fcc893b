#pragma once

#include "Orvak/Math/TIParametrizedFunction.h"

namespace Orvak::Math
{
class IBinaryFunction;
class IConstant;
class IFunction;
} // namespace Orvak::Math

namespace Orvak::SkinEngine
{
// The formula entries: a formula text in, a new function object out, owned by the caller and deleted
// through the returned interface. Each returns null, without a message of its own, for a null text, a
// text that does not parse, a formula that means nothing to the builder (an unknown name or function, a
// call with the wrong number of arguments, "%", a string, a date) and when memory runs out. They never
// throw. Variable names are compared exactly; a null name matches no identifier.

// A constant: a formula without variables ("pi" aside), such as "2*pi" or "min(3, max(1, 2))".
[[nodiscard]] Math::IConstant* ParseConstantFormula(const char* text);

// A function of the named variable, such as "x*x" with the variable "x".
[[nodiscard]] Math::IFunction* ParseFunctionFormula(const char* text, const char* variable);

// The parametrised forms: every name that means nothing to the plain builder becomes a variable that the
// caller binds by name afterwards (see TIParametrizedFunction): a bare name a param variable, a call
// with one argument of a name that is no built-in function a curve variable, a call with two arguments
// of a name other than "min" and "max" a surface variable.
[[nodiscard]] Math::TIParametrizedFunction<Math::IConstant>* ParseParametrizedConstantFormula(const char* text);
[[nodiscard]] Math::TIParametrizedFunction<Math::IFunction>* ParseParametrizedFunctionFormula(const char* text,
                                                                                             const char* variable);
[[nodiscard]] Math::TIParametrizedFunction<Math::IBinaryFunction>*
ParseParametrizedBinaryFunctionFormula(const char* text, const char* firstVariable, const char* secondVariable);
} // namespace Orvak::SkinEngine
