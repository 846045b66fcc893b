#include "Orvak/SkinEngine/Formula/TParametrizedFunctionFormulaBuilder.h"

#include "Orvak/Math/TParametrizedFunction.h"
#include "Orvak/SkinEngine/Formula/CFormulaNode.h"

namespace Orvak::SkinEngine
{
template <class I>
std::unique_ptr<I> TParametrizedFunctionFormulaBuilder<I>::BuildParameter(const CFormulaNode& node)
{
    if (std::unique_ptr<I> builtIn = Plain::BuildParameter(node))
        return builtIn;
    const std::string& name = Plain::GetParameterName(node);
    if (name.empty())
        return nullptr;
    return m_target->CreateParamPlaceholder(name.c_str());
}

template <class I>
std::unique_ptr<I> TParametrizedFunctionFormulaBuilder<I>::BuildNamedUnaryFunction(const CFormulaNode& node)
{
    const std::string& name = node.GetText();
    // A built-in function stays one even when its argument fails (the formula fails then anyway), so
    // that no argument is ever built twice: retrying every failed call as a curve variable would double
    // the work at each level of nested calls.
    if (Plain::IsBuiltInUnaryFunction(name))
        return Plain::BuildNamedUnaryFunction(node);
    if (node.GetChildCount() != 1 || name.empty())
        return nullptr;
    return Plain::BuildUnaryFunction(node, m_target->CreateCurvePlaceholder(name.c_str()));
}

template <class I>
std::unique_ptr<I> TParametrizedFunctionFormulaBuilder<I>::BuildNamedBinaryFunction(const CFormulaNode& node)
{
    const std::string& name = node.GetText();
    if (Plain::IsBuiltInBinaryFunction(name))
        return Plain::BuildNamedBinaryFunction(node);
    if (node.GetChildCount() != 2 || name.empty())
        return nullptr;
    return Plain::BuildOperator(node, m_target->CreateSurfacePlaceholder(name.c_str()));
}

template class TParametrizedFunctionFormulaBuilder<Math::IConstant>;
template class TParametrizedFunctionFormulaBuilder<Math::IFunction>;
template class TParametrizedFunctionFormulaBuilder<Math::IBinaryFunction>;
} // namespace Orvak::SkinEngine
