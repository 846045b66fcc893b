#pragma once

#include "Orvak/SkinEngine/Formula/CFormulaNode.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace Orvak::SkinEngine::Testing
{
// A formula tree as compact text, for comparing shapes in tables:
//   operators and NOT, NEGATE:  (PLUS 1 (NEGATE (PARAM x)))   children in order, the operator's spelling left out
//   variable reference:         (PARAM x)
//   call:                       (IDENT:f 1 2), (IDENT:f) for no arguments
//   numbers:                    their text (12, .5)
//   other literals:             BOOLEAN:true, STRING:'a', DATETIME:#d#
// A null node gives "null".
std::string FormulaTreeText(const CFormulaNode* node);

// Number of nodes on the longest path from the node down (a leaf is 1, null is 0).
size_t FormulaTreeDepth(const CFormulaNode* node);

// The unit repeated count times, to build long formula texts.
std::string Repeat(std::string_view unit, size_t count);
} // namespace Orvak::SkinEngine::Testing
