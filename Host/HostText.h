#pragma once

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
} // namespace Host
