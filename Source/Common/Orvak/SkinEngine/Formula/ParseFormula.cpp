#include "Orvak/SkinEngine/Formula/ParseFormula.h"

#include "Orvak/Math/IBinaryFunction.h"
#include "Orvak/Math/IConstant.h"
#include "Orvak/Math/IFunction.h"
#include "Orvak/Math/TParametrizedFunction.h"
#include "Orvak/SkinEngine/Formula/CFormulaTree.h"
#include "Orvak/SkinEngine/Formula/TLocalFormulaBuilder.h"
#include "Orvak/SkinEngine/Formula/TParametrizedFunctionFormulaBuilder.h"

#include <memory>
#include <string_view>
#include <utility>

namespace Orvak::SkinEngine
{
namespace
{
// Parses the text and builds its tree; null when either fails. The tree goes before the result leaves.
template <class Builder>
auto BuildFormula(Builder& builder, const char* text) -> decltype(builder.Build(std::declval<const CFormulaNode&>()))
{
    const CFormulaTree tree = CFormulaTree::Parse(std::string_view(text));
    if (!tree.Succeeded())
        return nullptr;
    return builder.Build(*tree.GetRoot());
}

template <class Builder, class... Names>
auto ParsePlain(const char* text, Names... variableNames) noexcept
{
    using Result = decltype(std::declval<Builder&>().Build(std::declval<const CFormulaNode&>()).release());
    if (text == nullptr)
        return Result{};
    try
    {
        Builder builder(variableNames...);
        return BuildFormula(builder, text).release();
    }
    catch (...)
    {
        // Only allocations throw here; what was built so far is gone already.
        return Result{};
    }
}

template <class I, class... Names>
Math::TIParametrizedFunction<I>* ParseParametrized(const char* text, Names... variableNames) noexcept
{
    if (text == nullptr)
        return nullptr;
    try
    {
        auto function = std::make_unique<Math::TParametrizedFunction<I>>();
        TParametrizedFunctionFormulaBuilder<I> builder(*function, variableNames...);
        std::unique_ptr<I> built = BuildFormula(builder, text);
        // A failed build has deleted the placeholders that the object lists; it goes unused.
        if (!built)
            return nullptr;
        function->SetFunction(built.release());
        return function.release();
    }
    catch (...)
    {
        return nullptr;
    }
}
} // namespace

Math::IConstant* ParseConstantFormula(const char* text)
{
    return ParsePlain<CConstantFormulaBuilder>(text);
}

Math::IFunction* ParseFunctionFormula(const char* text, const char* variable)
{
    return ParsePlain<CFunctionFormulaBuilder>(text, variable);
}

Math::TIParametrizedFunction<Math::IConstant>* ParseParametrizedConstantFormula(const char* text)
{
    return ParseParametrized<Math::IConstant>(text);
}

Math::TIParametrizedFunction<Math::IFunction>* ParseParametrizedFunctionFormula(const char* text,
                                                                               const char* variable)
{
    return ParseParametrized<Math::IFunction>(text, variable);
}

Math::TIParametrizedFunction<Math::IBinaryFunction>*
ParseParametrizedBinaryFunctionFormula(const char* text, const char* firstVariable, const char* secondVariable)
{
    return ParseParametrized<Math::IBinaryFunction>(text, firstVariable, secondVariable);
}
} // namespace Orvak::SkinEngine
