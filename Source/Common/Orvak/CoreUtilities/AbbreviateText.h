#pragma once

#include "Orvak/Core/CCharString.h"

#include <map>

namespace Orvak::CoreUtilities
{
// Replacements tried before any character is dropped, in the map's order: text -> shorter text.
using CAbbreviationTable = std::map<Orvak::Core::CCharString, Orvak::Core::CCharString>;

// Shortens a display name to at most n characters (n >= 0) while keeping it readable. Spaces go
// first (the rightmost first, only as many as needed), then the table's replacements apply, then,
// word by word and from the end of each word, characters are dropped by class: punctuation, vowels
// after a word's first letter, doubled characters, lower-case letters. The name is cut only when
// all of that is not enough. "(" and ")" are never dropped, nor upper-case letters and digits, and
// only punctuation can take a word's first character. Classes are those of 7-bit ASCII; other bytes
// are kept. A text that already fits comes back unchanged.
[[nodiscard]] Orvak::Core::CCharString AbbreviateText(const Orvak::Core::CCharString& text, int n,
                                                      const CAbbreviationTable* table);
} // namespace Orvak::CoreUtilities
