#pragma once

#include "Orvak/SkinEngine/Formula/CFormulaErrorReporter.h"
#include "Orvak/SkinEngine/Formula/CFormulaNode.h"

#include <cstddef>
#include <memory>
#include <string_view>

namespace Orvak::SkinEngine
{
// Deepest nesting of parentheses, grouping and calls alike, that a formula may have. The parser descends
// through every precedence level for each one, so a hostile text of nothing but "(" would otherwise
// exhaust the stack. No hand-written formula comes near it.
constexpr size_t kMaxFormulaParenthesisNesting = 256;

// Deepest syntax tree (the root alone is 1) a formula may give. The formula builders and the function
// objects they make walk the tree recursively, and a plain chain such as 1+1+...+1 is as deep as it is
// long, so the tree is bounded on its own, while it is parsed.
constexpr size_t kMaxFormulaTreeDepth = 1024;

// Longest formula text, in bytes, and most nodes its syntax tree may have. Parsing costs a few hundred
// bytes per token and per node, so these keep a hostile formula to a few megabytes and milliseconds;
// hand-written formulas are a few dozen characters long.
constexpr size_t kMaxFormulaLength = 64 * 1024;
constexpr size_t kMaxFormulaNodeCount = 16 * 1024;

// The syntax tree of one formula, or what went wrong.
//
// A formula is read byte by byte (no multi-byte decoding). The parse succeeds when the text is exactly
// one expression; a character that starts no token is skipped without failing it, while a token left
// incomplete fails it (see EFormulaErrorKind). On failure there is no tree at all, never a partial one.
class CFormulaTree
{
public:
    // Parses text, which needs to live only for the call. Never throws: running out of memory is
    // reported as a failure.
    [[nodiscard]] static CFormulaTree Parse(std::string_view text) noexcept;

    CFormulaTree(CFormulaTree&&) noexcept = default;
    CFormulaTree& operator=(CFormulaTree&&) noexcept = default;
    ~CFormulaTree();

    [[nodiscard]] bool Succeeded() const { return m_root != nullptr; }

    // The root of the tree; null when the parse failed.
    [[nodiscard]] const CFormulaNode* GetRoot() const { return m_root.get(); }

    // Every error found, lexical errors of a successful parse included.
    [[nodiscard]] const CFormulaErrorReporter& GetErrors() const { return m_errors; }

private:
    CFormulaTree() = default;

    std::unique_ptr<CFormulaNode> m_root;
    CFormulaErrorReporter m_errors;
};
} // namespace Orvak::SkinEngine
