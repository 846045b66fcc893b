/*
 * Writes a formula tree as one line of text and measures its depth, both by recursion over the
 * children, so that tests can compare whole shapes as strings. The text walk tells each child
 * whether its parent is a PARAM node, because that decides how a childless name is written.
 * FormulaTreeText deals with a null root before the walk starts, so the walk itself takes a
 * reference.
 */
#include "SkinEngine/Formula/FormulaTreeText.h"

#include <algorithm>

namespace Orvak::SkinEngine::Testing
{
namespace
{
std::string NodeText(const CFormulaNode& node, bool underParam)
{
    const EFormulaNodeKind kind = node.GetKind();
    // Under PARAM the bare name is enough; the same childless IDENT elsewhere is a call without
    // arguments and falls through to (IDENT:f).
    if (kind == EFormulaNodeKind::IDENT && underParam && node.GetChildCount() == 0)
        return node.GetText();
    if (kind == EFormulaNodeKind::INTEGER || kind == EFormulaNodeKind::FLOAT)
        return node.GetText();
    if (kind == EFormulaNodeKind::STRING || kind == EFormulaNodeKind::DATETIME || kind == EFormulaNodeKind::BOOLEAN)
        return std::string(GetFormulaNodeKindName(kind)) + ":" + node.GetText();

    std::string text = "(";
    text += GetFormulaNodeKindName(kind);
    if (kind == EFormulaNodeKind::IDENT)
        text += ":" + node.GetText();
    for (size_t i = 0; i < node.GetChildCount(); ++i)
        text += " " + NodeText(*node.GetChild(i), kind == EFormulaNodeKind::PARAM);
    return text + ")";
}
} // namespace

std::string FormulaTreeText(const CFormulaNode* node)
{
    return node ? NodeText(*node, false) : "null";
}

size_t FormulaTreeDepth(const CFormulaNode* node)
{
    if (node == nullptr)
        return 0;
    size_t deepest = 0;
    for (size_t i = 0; i < node->GetChildCount(); ++i)
        deepest = std::max(deepest, FormulaTreeDepth(node->GetChild(i)));
    return deepest + 1;
}

std::string Repeat(std::string_view unit, size_t count)
{
    std::string text;
    text.reserve(unit.size() * count);
    for (size_t i = 0; i < count; ++i)
        text += unit;
    return text;
}
} // namespace Orvak::SkinEngine::Testing
