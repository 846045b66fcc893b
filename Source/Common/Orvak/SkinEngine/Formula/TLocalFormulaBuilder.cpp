/*
 * Turns a parsed formula tree into math function objects, bottom up. Build picks a case by node
 * kind, builds the operands by calling itself, then wraps them in a combination (two operands) or
 * a composition (a function over one operand). The same template serves constants, functions of
 * one variable and functions of two, so every operand in a tree has the type of the result. Names
 * without arguments go to BuildParameter, where the derived builders add their variables to "pi".
 * Null means failure and travels up to the root, while the unique_ptrs delete what was already
 * built.
 */
#include "Orvak/SkinEngine/Formula/TLocalFormulaBuilder.h"

#include "Orvak/Math/CBinaryFunctionComposition.h"
#include "Orvak/Math/CBinaryFunctionsCombination.h"
#include "Orvak/Math/CConstant.h"
#include "Orvak/Math/CConstantBinaryFunction.h"
#include "Orvak/Math/CConstantComposition.h"
#include "Orvak/Math/CConstantFunction.h"
#include "Orvak/Math/CConstantsCombination.h"
#include "Orvak/Math/CFunctionsCombination.h"
#include "Orvak/Math/CFunctionsComposition.h"
#include "Orvak/Math/TBinaryFunction.h"
#include "Orvak/Math/TFunction.h"
#include "Orvak/SkinEngine/Formula/CFormulaNode.h"
#include "Orvak/SkinEngine/Formula/CFormulaTree.h"

#include <iterator>

namespace Orvak::SkinEngine
{
namespace
{
using Math::IBinaryFunction;
using Math::IConstant;
using Math::IFunction;
namespace FL = Math::FunctionsLibrary;

// pi rounded to single precision: 3.14159274.
constexpr float kPi = 3.14159265358979323846f;

// Gives the caller an object of its own instead of the one behind GetInstance, because the
// compositions take ownership of the function they are given.
template <Math::UnaryLibraryFunction F>
std::unique_ptr<IFunction> CloneUnary()
{
    return std::unique_ptr<IFunction>(Math::TFunction<F>::GetInstance()->Clone());
}

template <Math::BinaryLibraryFunction F>
std::unique_ptr<IBinaryFunction> CloneBinary()
{
    return std::unique_ptr<IBinaryFunction>(Math::TBinaryFunction<F>::GetInstance()->Clone());
}

// Pairs a name with a plain function pointer, so that the table can be constexpr and nothing is
// cloned until a name has matched.
struct SUnaryFunctionName
{
    const char* name;
    std::unique_ptr<IFunction> (*clone)();
};

// The built-in functions of one argument, by the name a formula calls them.
constexpr SUnaryFunctionName kUnaryFunctions[] = {
    {"exp", &CloneUnary<&FL::Exp>},     {"log", &CloneUnary<&FL::Log>},
    {"cosh", &CloneUnary<&FL::Cosh>},   {"sinh", &CloneUnary<&FL::Sinh>},
    {"tanh", &CloneUnary<&FL::Tanh>},   {"sqrt", &CloneUnary<&FL::SquareRoot>},
    {"cos", &CloneUnary<&FL::Cos>},     {"sin", &CloneUnary<&FL::Sin>},
    {"tan", &CloneUnary<&FL::Tan>},     {"floor", &CloneUnary<&FL::Floor>},
    {"ceil", &CloneUnary<&FL::Ceil>},   {"round", &CloneUnary<&FL::Round>},
    {"abs", &CloneUnary<&FL::Abs>},
};

// Compares names exactly, case included: "sin" is found, "Sin" is not. The entry returned lives in
// the static table, so the pointer stays valid.
const SUnaryFunctionName* FindUnaryFunction(const std::string& name)
{
    for (const SUnaryFunctionName& entry : kUnaryFunctions)
    {
        if (name == entry.name)
            return &entry;
    }
    return nullptr;
}

// The library function of a binary operator; null for "%" (which has none) and for other kinds.
std::unique_ptr<IBinaryFunction> CloneOperatorFunction(EFormulaNodeKind kind)
{
    switch (kind)
    {
    case EFormulaNodeKind::OR: return CloneBinary<&FL::Or>();
    case EFormulaNodeKind::AND: return CloneBinary<&FL::And>();
    case EFormulaNodeKind::EQUALS: return CloneBinary<&FL::Equality>();
    case EFormulaNodeKind::NOTEQUALS: return CloneBinary<&FL::NotEqual>();
    case EFormulaNodeKind::LTH: return CloneBinary<&FL::LowerThan>();
    case EFormulaNodeKind::LTEQ: return CloneBinary<&FL::LowerThanEqual>();
    case EFormulaNodeKind::GT: return CloneBinary<&FL::GreaterThan>();
    case EFormulaNodeKind::GTEQ: return CloneBinary<&FL::GreaterThanEqual>();
    case EFormulaNodeKind::PLUS: return CloneBinary<&FL::Sum>();
    case EFormulaNodeKind::MINUS: return CloneBinary<&FL::Difference>();
    case EFormulaNodeKind::MULT: return CloneBinary<&FL::Product>();
    case EFormulaNodeKind::DIV: return CloneBinary<&FL::Division>();
    case EFormulaNodeKind::POW: return CloneBinary<&FL::Power>();
    default: return nullptr;
    }
}

// The objects of each kind of builder. Operands are handed over only once the new object exists, so
// that nothing leaks when memory runs out on the way.
template <class I>
std::unique_ptr<I> MakeConstant(float value);

template <>
std::unique_ptr<IConstant> MakeConstant<IConstant>(float value)
{
    return std::make_unique<Math::CConstant>(value);
}

// A constant in a formula with a variable has to be a function too: in "2*x" both operands of the
// product must be an IFunction before they can be combined.
template <>
std::unique_ptr<IFunction> MakeConstant<IFunction>(float value)
{
    return std::make_unique<Math::CConstantFunction>(value);
}

template <>
std::unique_ptr<IBinaryFunction> MakeConstant<IBinaryFunction>(float value)
{
    return std::make_unique<Math::CConstantBinaryFunction>(value);
}

// Left undefined for other types, so that instantiating the builder with an interface that has no
// combination class fails to compile.
template <class I>
struct TCombinationOf;

template <>
struct TCombinationOf<IConstant>
{
    using Type = Math::CConstantsCombination;
};

template <>
struct TCombinationOf<IFunction>
{
    using Type = Math::CFunctionsCombination;
};

template <>
struct TCombinationOf<IBinaryFunction>
{
    using Type = Math::CBinaryFunctionsCombination;
};

// The combination applies combine to the values of first and second. The final true goes with the
// release calls below: from there on the combination owns all three objects, and a unique_ptr that
// kept its pointer would delete it a second time.
template <class I>
std::unique_ptr<I> MakeCombination(std::unique_ptr<I> first, std::unique_ptr<I> second,
                                   std::unique_ptr<IBinaryFunction> combine)
{
    auto combination =
        std::make_unique<typename TCombinationOf<I>::Type>(first.get(), second.get(), combine.get(), true);
    first.release();
    second.release();
    combine.release();
    return combination;
}

template <class I>
std::unique_ptr<I> MakeComposition(std::unique_ptr<IFunction> function, std::unique_ptr<I> operand);

template <>
std::unique_ptr<IConstant> MakeComposition<IConstant>(std::unique_ptr<IFunction> function,
                                                      std::unique_ptr<IConstant> operand)
{
    auto composition = std::make_unique<Math::CConstantComposition>(function.get(), operand.get(), true);
    function.release();
    operand.release();
    return composition;
}

// A chain of two: the operand first, then the function.
template <>
std::unique_ptr<IFunction> MakeComposition<IFunction>(std::unique_ptr<IFunction> function,
                                                      std::unique_ptr<IFunction> operand)
{
    // Slot 0 runs first and slot 1 takes its result: for "sin(x*x)" the product goes in slot 0 and
    // the sine in slot 1. Swapping them would give sin(x)*sin(x). The chain already exists when
    // the pointers are released, so its allocation cannot leak them.
    auto composition = std::make_unique<Math::CFunctionsComposition>(2, true);
    composition->SetFunction(0, operand.release());
    composition->SetFunction(1, function.release());
    return composition;
}

template <>
std::unique_ptr<IBinaryFunction> MakeComposition<IBinaryFunction>(std::unique_ptr<IFunction> function,
                                                                  std::unique_ptr<IBinaryFunction> operand)
{
    auto composition = std::make_unique<Math::CBinaryFunctionComposition>(function.get(), operand.get(), true);
    function.release();
    operand.release();
    return composition;
}

// The value of an INTEGER or FLOAT leaf, read as the foundation reads numbers and rounded to float.
bool ReadNumber(const std::string& text, float& value)
{
    double number = 0.0;
    // A result of zero or less from ParseDouble counts as failure; value is then left as it was.
    if (text.empty() || Core::CCharString::ParseDouble(text.c_str(), number) <= 0)
        return false;
    value = static_cast<float>(number);
    return true;
}

// Formulas compute in floats only, so the truth values become 1 and 0. Only the exact lower-case
// words are accepted.
bool ReadBoolean(const std::string& text, float& value)
{
    if (text == "true")
        value = 1.0f;
    else if (text == "false")
        value = 0.0f;
    else
        return false;
    return true;
}

// Counts the levels of Build on the way down and back up.
class CDepthGuard
{
public:
    // Counting in the constructor and destructor keeps the depth right on every return path of
    // Build, early failures and exceptions included, so a builder is back at its starting depth
    // after each formula.
    explicit CDepthGuard(size_t& depth) : m_depth(depth) { ++m_depth; }
    ~CDepthGuard() { --m_depth; }
    CDepthGuard(const CDepthGuard&) = delete;
    CDepthGuard& operator=(const CDepthGuard&) = delete;

private:
    size_t& m_depth;
};
} // namespace

template <class I>
std::unique_ptr<I> TLocalFormulaBuilder<I>::Build(const CFormulaNode& node)
{
    // Parsed trees never come deeper; a tree made some other way must not run the stack out either.
    const CDepthGuard guard(m_depth);
    // The guard has already counted this node, so the root is checked at depth 1. Depth 1024 still
    // builds and 1025 fails.
    if (m_depth > kMaxFormulaTreeDepth)
        return nullptr;

    const EFormulaNodeKind kind = node.GetKind();
    switch (kind)
    {
    // A bare name arrives as PARAM with an IDENT child, whereas an IDENT reached here directly is
    // a call whose children are its arguments.
    case EFormulaNodeKind::PARAM:
        return BuildParameter(node);
    case EFormulaNodeKind::NEGATE:
        return BuildUnaryFunction(node, CloneUnary<&FL::Negate>());
    case EFormulaNodeKind::NOT:
        return BuildUnaryFunction(node, CloneUnary<&FL::Not>());
    case EFormulaNodeKind::INTEGER:
    case EFormulaNodeKind::FLOAT:
    {
        float value = 0.0f;
        if (!ReadNumber(node.GetText(), value))
            return nullptr;
        return MakeConstant<I>(value);
    }
    case EFormulaNodeKind::BOOLEAN:
    {
        float value = 0.0f;
        if (!ReadBoolean(node.GetText(), value))
            return nullptr;
        return MakeConstant<I>(value);
    }
    case EFormulaNodeKind::IDENT:
        // The number of arguments chooses the lookup: "sin(x)" has one and "min(x, 2)" two. A call
        // with none, or with three or more, fails.
        switch (node.GetChildCount())
        {
        case 1: return BuildNamedUnaryFunction(node);
        case 2: return BuildNamedBinaryFunction(node);
        default: return nullptr;
        }
    default:
        break;
    }

    // The binary operators; "%", strings and dates have no function and fail here.
    std::unique_ptr<IBinaryFunction> function = CloneOperatorFunction(kind);
    if (!function)
        return nullptr;
    return BuildOperator(node, std::move(function));
}

// Shared by the operators and by "min" and "max". For "2*pi" the MULT node gives Product; its
// children become the constants 2 and 3.14159274, and the combination multiplies them. If the
// second operand fails, the first is deleted on return.
template <class I>
std::unique_ptr<I> TLocalFormulaBuilder<I>::BuildOperator(const CFormulaNode& node,
                                                          std::unique_ptr<IBinaryFunction> function)
{
    if (node.GetChildCount() != 2 || !function)
        return nullptr;
    std::unique_ptr<I> first = Build(*node.GetChild(0));
    if (!first)
        return nullptr;
    std::unique_ptr<I> second = Build(*node.GetChild(1));
    if (!second)
        return nullptr;
    // Child 0 stays the first operand and child 1 the second; difference, division, power and the
    // ordering comparisons depend on it.
    return MakeCombination<I>(std::move(first), std::move(second), std::move(function));
}

// The base knows no name but "pi". The derived builders call this first and look at their own
// variables only when it returns null.
template <class I>
std::unique_ptr<I> TLocalFormulaBuilder<I>::BuildParameter(const CFormulaNode& node)
{
    if (GetParameterName(node) == "pi")
        return MakeConstant<I>(kPi);
    return nullptr;
}

template <class I>
std::unique_ptr<I> TLocalFormulaBuilder<I>::BuildUnaryFunction(const CFormulaNode& node,
                                                               std::unique_ptr<IFunction> function)
{
    if (node.GetChildCount() != 1 || !function)
        return nullptr;
    std::unique_ptr<I> operand = Build(*node.GetChild(0));
    if (!operand)
        return nullptr;
    // The function is applied to the operand's result, so negation, "not" and named calls such as
    // "sqrt(4)" all take this one path.
    return MakeComposition<I>(std::move(function), std::move(operand));
}

template <class I>
std::unique_ptr<I> TLocalFormulaBuilder<I>::BuildNamedUnaryFunction(const CFormulaNode& node)
{
    const SUnaryFunctionName* entry = FindUnaryFunction(node.GetText());
    if (node.GetChildCount() != 1 || entry == nullptr)
        return nullptr;
    // The clone is made only once the name is known and the argument count is right.
    return BuildUnaryFunction(node, entry->clone());
}

template <class I>
std::unique_ptr<I> TLocalFormulaBuilder<I>::BuildNamedBinaryFunction(const CFormulaNode& node)
{
    if (node.GetChildCount() != 2)
        return nullptr;
    const std::string& name = node.GetText();
    if (name == "min")
        return BuildOperator(node, CloneBinary<&FL::Min>());
    if (name == "max")
        return BuildOperator(node, CloneBinary<&FL::Max>());
    return nullptr;
}

template <class I>
bool TLocalFormulaBuilder<I>::IsBuiltInUnaryFunction(const std::string& name)
{
    return FindUnaryFunction(name) != nullptr;
}

// Repeats the two names that BuildNamedBinaryFunction handles, so a new function of two arguments
// must be added in both places. The unary test has no such twin, since it searches the table that
// the build uses.
template <class I>
bool TLocalFormulaBuilder<I>::IsBuiltInBinaryFunction(const std::string& name)
{
    return name == "min" || name == "max";
}

// Returns an empty string when the node is not a PARAM-shaped wrapper around a single IDENT. That
// string is static because the result is a reference; otherwise the reference points into the node
// and lasts as long as the tree does.
template <class I>
const std::string& TLocalFormulaBuilder<I>::GetParameterName(const CFormulaNode& node)
{
    static const std::string kNone;
    const CFormulaNode* ident = node.GetChild(0);
    if (node.GetChildCount() != 1 || ident == nullptr || ident->GetKind() != EFormulaNodeKind::IDENT)
        return kNone;
    return ident->GetText();
}

// The member definitions are in this source file, so other files can link only against the
// instantiations listed here. A further interface needs a line here as well as its own
// MakeConstant, TCombinationOf and MakeComposition.
template class TLocalFormulaBuilder<IConstant>;
template class TLocalFormulaBuilder<IFunction>;
template class TLocalFormulaBuilder<IBinaryFunction>;

CFunctionFormulaBuilder::CFunctionFormulaBuilder(const char* variable) : m_variable(variable)
{
}

// "pi" is tried first, so a variable of that name would still give the constant. The variable
// itself becomes the identity function: "x*x" builds two identities joined by a product.
std::unique_ptr<IFunction> CFunctionFormulaBuilder::BuildParameter(const CFormulaNode& node)
{
    if (std::unique_ptr<IFunction> pi = TLocalFormulaBuilder::BuildParameter(node))
        return pi;
    const std::string& name = GetParameterName(node);
    // An empty name means that the node holds no name, so it must not be compared with the
    // variable, which might be empty too.
    if (!name.empty() && m_variable == name.c_str())
        return CloneUnary<&FL::Identity>();
    return nullptr;
}

CBinaryFunctionFormulaBuilder::CBinaryFunctionFormulaBuilder(const char* firstVariable, const char* secondVariable)
    : m_firstVariable(firstVariable)
    , m_secondVariable(secondVariable)
{
}

// X and Y pick the first and the second argument, so "x-y" with the variables "x" and "y" becomes
// the difference of the two. If both variables have the same name, the first one wins.
std::unique_ptr<IBinaryFunction> CBinaryFunctionFormulaBuilder::BuildParameter(const CFormulaNode& node)
{
    if (std::unique_ptr<IBinaryFunction> pi = TLocalFormulaBuilder::BuildParameter(node))
        return pi;
    const std::string& name = GetParameterName(node);
    if (name.empty())
        return nullptr;
    if (m_firstVariable == name.c_str())
        return CloneBinary<&FL::X>();
    if (m_secondVariable == name.c_str())
        return CloneBinary<&FL::Y>();
    return nullptr;
}
} // namespace Orvak::SkinEngine
