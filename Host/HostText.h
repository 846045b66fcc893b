#pragma once

#include "Platform/Runtime/RegularFile.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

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
// Every candidate as near as the nearest, in their order, each once; empty when none is near enough.
[[nodiscard]] std::vector<std::string> NearestNames(std::string_view typed, const std::vector<std::string>& candidates);
// The value names nearest a value that is none of them: those it begins (a name cut short, "Lin"), or
// else the nearest as NearestNames finds them; empty when none is near enough.
[[nodiscard]] std::vector<std::string> NearestValueNames(std::string_view typed, const std::vector<std::string>& names);
// The same for a parameter's name, which may end in "#k" (the k-th parameter of that name): the
// number typed is kept on each name.
[[nodiscard]] std::vector<std::string> NearestParameterNames(std::string_view typed,
                                                             const std::vector<std::string>& names);
// The reason a file's reader gave (the system's words for what went wrong), in the host's words where
// they differ: a missing file, or one that may not be read, is said alike whichever file it is.
using Platform::Runtime::FileReasonInWords;
// "; did you mean 'A'?" or "; did you mean 'A' or 'B'?" for the names; empty for none.
[[nodiscard]] std::string DidYouMean(const std::vector<std::string>& names);
} // namespace Host
