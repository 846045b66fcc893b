#pragma once

#include "Orvak/Core/CCharString.h"

#include <cstddef>
#include <memory>
#include <string>

namespace Orvak::Math
{
class IBinaryFunction;
class IConstant;
class IFunction;
} // namespace Orvak::Math

namespace Orvak::SkinEngine
{
class CFormulaNode;

// Turns a formula's syntax tree into a function object of kind I (IConstant, IFunction or
// IBinaryFunction), bottom-up: numbers and booleans become constants of kind I, operators combinations
// of their operands with the library's binary functions, "!", unary minus and the calls of the built-in
// functions of one argument compositions, "min" and "max" combinations. Every library function in the
// result is a clone of the shared instance, so that the result owns all it holds.
//
// What a variable reference stands for is the concrete builder's: here only "pi" means something.
// "%", strings and dates mean nothing in any builder: a formula that holds one fails to build.
//
// Builders are short-lived stack objects, one per formula, and own nothing: what they build goes to
// the caller; what was built for a formula that fails is deleted before Build returns.
template <class I>
class TLocalFormulaBuilder
{
public:
    // The object of the node's subtree; null when any node of it fails. Never recurses deeper than
    // kMaxFormulaTreeDepth: a deeper tree fails.
    [[nodiscard]] std::unique_ptr<I> Build(const CFormulaNode& node);

protected:
    TLocalFormulaBuilder() = default;
    TLocalFormulaBuilder(const TLocalFormulaBuilder&) = delete;
    TLocalFormulaBuilder& operator=(const TLocalFormulaBuilder&) = delete;
    ~TLocalFormulaBuilder() = default;

    // The combination of the node's two children under function; null unless the node has exactly two
    // children and both build.
    [[nodiscard]] std::unique_ptr<I> BuildOperator(const CFormulaNode& node,
                                                   std::unique_ptr<Math::IBinaryFunction> function);

    // A PARAM node (over the IDENT of the name): "pi", else null.
    [[nodiscard]] virtual std::unique_ptr<I> BuildParameter(const CFormulaNode& node);
    // function applied to the object of the node's single child; null unless the node has exactly one
    // child and it builds.
    [[nodiscard]] virtual std::unique_ptr<I> BuildUnaryFunction(const CFormulaNode& node,
                                                                std::unique_ptr<Math::IFunction> function);
    // A call with one argument: the built-in function of one argument of that name, else null.
    [[nodiscard]] virtual std::unique_ptr<I> BuildNamedUnaryFunction(const CFormulaNode& node);
    // A call with two arguments: "min" or "max", else null.
    [[nodiscard]] virtual std::unique_ptr<I> BuildNamedBinaryFunction(const CFormulaNode& node);

    // Whether a call of the name with one argument is a built-in function ("sin", "abs"...); names are
    // case-sensitive.
    [[nodiscard]] static bool IsBuiltInUnaryFunction(const std::string& name);
    // Whether a call of the name with two arguments is a built-in function ("min", "max").
    [[nodiscard]] static bool IsBuiltInBinaryFunction(const std::string& name);

    // The name of a PARAM node's variable; empty when the node is no well-formed reference.
    [[nodiscard]] static const std::string& GetParameterName(const CFormulaNode& node);

private:
    size_t m_depth = 0;
};

extern template class TLocalFormulaBuilder<Math::IConstant>;
extern template class TLocalFormulaBuilder<Math::IFunction>;
extern template class TLocalFormulaBuilder<Math::IBinaryFunction>;

// Builds constants: a formula without variables ("pi" aside).
class CConstantFormulaBuilder : public TLocalFormulaBuilder<Math::IConstant>
{
};

// Builds functions of one variable, "x" unless named otherwise; a null name matches no identifier.
class CFunctionFormulaBuilder : public TLocalFormulaBuilder<Math::IFunction>
{
public:
    explicit CFunctionFormulaBuilder(const char* variable = "x");

protected:
    // "pi", then the variable (the identity).
    [[nodiscard]] std::unique_ptr<Math::IFunction> BuildParameter(const CFormulaNode& node) override;

private:
    Core::CCharString m_variable;
};

// Builds functions of two variables, "x" and "y" unless named otherwise; a null name matches no
// identifier. When both names are the same, the first wins.
class CBinaryFunctionFormulaBuilder : public TLocalFormulaBuilder<Math::IBinaryFunction>
{
public:
    explicit CBinaryFunctionFormulaBuilder(const char* firstVariable = "x", const char* secondVariable = "y");

protected:
    // "pi", then the first variable (the binary function X), then the second (Y).
    [[nodiscard]] std::unique_ptr<Math::IBinaryFunction> BuildParameter(const CFormulaNode& node) override;

private:
    Core::CCharString m_firstVariable;
    Core::CCharString m_secondVariable;
};
} // namespace Orvak::SkinEngine
