#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace Orvak::SkinEngine
{
// What a node of a formula's syntax tree stands for, named after the grammar's tokens.
//
// The fourteen binary operators (OR to POW) have two children, left and right. NOT and NEGATE (unary
// minus) have one. Literals have none and keep their text as written. A variable reference is a PARAM
// node over the IDENT leaf that names it; a function call is an IDENT node over its arguments (none for
// an empty argument list). So an IDENT is a variable under PARAM and a call everywhere else.
enum class EFormulaNodeKind
{
    OR,
    AND,
    EQUALS,
    NOTEQUALS,
    LTH,
    LTEQ,
    GT,
    GTEQ,
    PLUS,
    MINUS,
    MULT,
    DIV,
    MOD,
    POW,
    NOT,
    NEGATE,
    INTEGER,
    FLOAT,
    STRING,
    DATETIME,
    BOOLEAN,
    IDENT,
    PARAM
};

// The kind's name as the grammar spells it: "OR", "NEGATE", "PARAM"...
[[nodiscard]] const char* GetFormulaNodeKindName(EFormulaNodeKind kind);

// One node of a formula's syntax tree; it owns its children.
//
// Texts are the bytes as written in the formula: "12.25", "'it\'s'" with its quotes and escapes,
// "and" or "&&" for the same AND node. PARAM and NEGATE nodes have the texts "PARAM" and "NEGATE".
// A text may hold any byte, NUL included (a date between number signs may contain anything).
//
// Trees made by CFormulaTree::Parse are never deeper than kMaxFormulaTreeDepth, so walking them
// recursively is safe.
class CFormulaNode
{
public:
    CFormulaNode(EFormulaNodeKind kind, std::string text);
    ~CFormulaNode();

    CFormulaNode(const CFormulaNode&) = delete;
    CFormulaNode& operator=(const CFormulaNode&) = delete;

    [[nodiscard]] EFormulaNodeKind GetKind() const { return m_kind; }
    [[nodiscard]] const std::string& GetText() const { return m_text; }
    [[nodiscard]] size_t GetChildCount() const { return m_children.size(); }

    // The child at index, or null when the node has no such child.
    [[nodiscard]] const CFormulaNode* GetChild(size_t index) const;

    // Adds a child after the existing ones. A null child is ignored.
    void AppendChild(std::unique_ptr<CFormulaNode> child);

private:
    EFormulaNodeKind m_kind;
    std::string m_text;
    std::vector<std::unique_ptr<CFormulaNode>> m_children;
};
} // namespace Orvak::SkinEngine
