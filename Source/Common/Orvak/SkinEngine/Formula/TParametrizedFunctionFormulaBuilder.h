#pragma once

#include "Orvak/SkinEngine/Formula/TLocalFormulaBuilder.h"

#include <memory>

namespace Orvak::Math
{
template <class I>
class TParametrizedFunction;
} // namespace Orvak::Math

namespace Orvak::SkinEngine
{
// The plain builder of each kind of function.
template <class I>
struct TPlainFormulaBuilderOf;

template <>
struct TPlainFormulaBuilderOf<Math::IConstant>
{
    using Type = CConstantFormulaBuilder;
};

template <>
struct TPlainFormulaBuilderOf<Math::IFunction>
{
    using Type = CFunctionFormulaBuilder;
};

template <>
struct TPlainFormulaBuilderOf<Math::IBinaryFunction>
{
    using Type = CBinaryFunctionFormulaBuilder;
};

// Builds as the plain builder of I does, but turns every name that means nothing to it into a variable
// of the parametrised function it fills, with a placeholder in the built function for each use:
//   - a reference to a name other than "pi" and the builder's own variables: a param variable, 0 until
//     bound;
//   - a call with one argument of a name that is no built-in function: a curve variable applied to the
//     argument, the identity until bound;
//   - a call with two arguments of a name other than "min" and "max": a surface variable applied to the
//     arguments, the average until bound.
// Calls without arguments or with three or more still fail, as do "%", strings and dates.
template <class I>
class TParametrizedFunctionFormulaBuilder : private TPlainFormulaBuilderOf<I>::Type
{
    using Plain = typename TPlainFormulaBuilderOf<I>::Type;

public:
    // variableNames: those of the plain builder (none, one, or two). The target is filled, not owned.
    template <class... Names>
    explicit TParametrizedFunctionFormulaBuilder(Math::TParametrizedFunction<I>& target, Names... variableNames)
        : Plain(variableNames...)
        , m_target(&target)
    {
    }

    using Plain::Build;

private:
    [[nodiscard]] std::unique_ptr<I> BuildParameter(const CFormulaNode& node) override;
    [[nodiscard]] std::unique_ptr<I> BuildNamedUnaryFunction(const CFormulaNode& node) override;
    [[nodiscard]] std::unique_ptr<I> BuildNamedBinaryFunction(const CFormulaNode& node) override;

    Math::TParametrizedFunction<I>* m_target;
};

extern template class TParametrizedFunctionFormulaBuilder<Math::IConstant>;
extern template class TParametrizedFunctionFormulaBuilder<Math::IFunction>;
extern template class TParametrizedFunctionFormulaBuilder<Math::IBinaryFunction>;

using CParametrizedFunctionFormulaBuilder = TParametrizedFunctionFormulaBuilder<Math::IFunction>;
using CParametrizedBinaryFunctionFormulaBuilder = TParametrizedFunctionFormulaBuilder<Math::IBinaryFunction>;
} // namespace Orvak::SkinEngine
