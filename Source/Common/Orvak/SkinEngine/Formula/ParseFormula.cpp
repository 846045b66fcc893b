#include "Orvak/SkinEngine/Formula/ParseFormula.h"

#include "Orvak/Math/IBinaryFunction.h"
#include "Orvak/Math/IConstant.h"
#include "Orvak/Math/IFunction.h"
#include "Orvak/Math/TParametrizedFunction.h"
#include "Orvak/SkinEngine/Formula/CFormulaTree.h"
#include "Orvak/SkinEngine/Formula/TLocalFormulaBuilder.h"
#include "Orvak/SkinEngine/Formula/TParametrizedFunctionFormulaBuilder.h"

#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace Orvak::SkinEngine
{
namespace
{
// The trees of the formulas parsed lately, by text. The links of a collection's items parse the same few
// formulas again for every item, and parsing a formula costs many times what building from its tree
// does. Short texts only, and a few of them: hand-written formulas are short, and the trees kept stay
// small whatever a skin holds. Trees are read, never changed, so that a tree may serve several builds
// at once.
class CParsedFormulas
{
public:
    std::shared_ptr<const CFormulaTree> Parse(const char* text)
    {
        const size_t length = std::strlen(text);
        if (length > kMaxKeptLength)
            return std::make_shared<const CFormulaTree>(CFormulaTree::Parse(std::string_view(text, length)));
        std::string key(text, length);
        {
            const std::lock_guard<std::mutex> lock(m_lock);
            const auto found = m_trees.find(key);
            if (found != m_trees.end())
                return found->second;
        }
        auto tree = std::make_shared<const CFormulaTree>(CFormulaTree::Parse(std::string_view(text, length)));
        const std::lock_guard<std::mutex> lock(m_lock);
        if (m_trees.emplace(key, tree).second)
        {
            m_order.push_back(std::move(key));
            if (m_order.size() > kMaxKept)
            {
                m_trees.erase(m_order.front());
                m_order.pop_front();
            }
        }
        return tree;
    }

private:
    static constexpr size_t kMaxKept = 64;
    static constexpr size_t kMaxKeptLength = 256;

    std::mutex m_lock;
    std::unordered_map<std::string, std::shared_ptr<const CFormulaTree>> m_trees;
    // The texts kept, the oldest first.
    std::deque<std::string> m_order;
};

CParsedFormulas g_parsedFormulas;

// Parses the text and builds its tree; null when either fails.
template <class Builder>
auto BuildFormula(Builder& builder, const char* text) -> decltype(builder.Build(std::declval<const CFormulaNode&>()))
{
    const std::shared_ptr<const CFormulaTree> tree = g_parsedFormulas.Parse(text);
    if (!tree->Succeeded())
        return nullptr;
    return builder.Build(*tree->GetRoot());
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
