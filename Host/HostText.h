#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace Host
{
// The text without the blanks and tabs around it.
[[nodiscard]] std::string_view TrimBlanks(std::string_view text);
// The text with A-Z lowered; names typed on the command line match whatever their case.
[[nodiscard]] std::string LowerAscii(std::string_view text);
// The text in single quotes, as messages show what was typed.
[[nodiscard]] std::string Quoted(std::string_view text);
// The candidate nearest to what was typed, for a "did you mean" (fewest letters added, dropped or
// changed, ignoring case); empty when none is near enough to be what was meant.
[[nodiscard]] std::string NearestOf(std::string_view typed, std::initializer_list<const char*> candidates);
} // namespace Host
