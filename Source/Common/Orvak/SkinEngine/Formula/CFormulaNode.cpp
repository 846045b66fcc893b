/*
 * Implements the nodes of a formula's syntax tree, which is built by appending children and then
 * read through const pointers. Each node holds its children by unique_ptr in the order appended,
 * so the root's owner owns the whole tree.
 */
#include "Orvak/SkinEngine/Formula/CFormulaNode.h"

#include <utility>

namespace Orvak::SkinEngine
{
const char* GetFormulaNodeKindName(EFormulaNodeKind kind)
{
    // Without a default case, a compiler can warn about a kind that has no name here.
    switch (kind)
    {
    case EFormulaNodeKind::OR: return "OR";
    case EFormulaNodeKind::AND: return "AND";
    case EFormulaNodeKind::EQUALS: return "EQUALS";
    case EFormulaNodeKind::NOTEQUALS: return "NOTEQUALS";
    case EFormulaNodeKind::LTH: return "LTH";
    case EFormulaNodeKind::LTEQ: return "LTEQ";
    case EFormulaNodeKind::GT: return "GT";
    case EFormulaNodeKind::GTEQ: return "GTEQ";
    case EFormulaNodeKind::PLUS: return "PLUS";
    case EFormulaNodeKind::MINUS: return "MINUS";
    case EFormulaNodeKind::MULT: return "MULT";
    case EFormulaNodeKind::DIV: return "DIV";
    case EFormulaNodeKind::MOD: return "MOD";
    case EFormulaNodeKind::POW: return "POW";
    case EFormulaNodeKind::NOT: return "NOT";
    case EFormulaNodeKind::NEGATE: return "NEGATE";
    case EFormulaNodeKind::INTEGER: return "INTEGER";
    case EFormulaNodeKind::FLOAT: return "FLOAT";
    case EFormulaNodeKind::STRING: return "STRING";
    case EFormulaNodeKind::DATETIME: return "DATETIME";
    case EFormulaNodeKind::BOOLEAN: return "BOOLEAN";
    case EFormulaNodeKind::IDENT: return "IDENT";
    case EFormulaNodeKind::PARAM: return "PARAM";
    }
    return "?";
}

CFormulaNode::CFormulaNode(EFormulaNodeKind kind, std::string text)
    : m_kind(kind)
    , m_text(std::move(text))
{
}

// Destroys the children recursively, so stack use grows with the depth of the tree.
CFormulaNode::~CFormulaNode() = default;

const CFormulaNode* CFormulaNode::GetChild(size_t index) const
{
    // With two children, 0 and 1 give nodes and 2 gives null; the node keeps ownership of what it
    // returns.
    return index < m_children.size() ? m_children[index].get() : nullptr;
}

void CFormulaNode::AppendChild(std::unique_ptr<CFormulaNode> child)
{
    // Stored children are therefore never null, and a null from GetChild means only that the index
    // is out of range.
    if (child)
        m_children.push_back(std::move(child));
}
} // namespace Orvak::SkinEngine
