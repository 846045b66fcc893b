#pragma once

#include <iosfwd>

namespace Host
{
class CParameterTable;

// The pages of the factory skin, in the order of the values of its parameter "page".
extern const char* const kFactorySkinPages[3];

// The host's --help: what it runs, its options, the analyser's outputs (meaning, unit, range) and
// its input parameters as the table lists them.
void WriteHostHelp(std::ostream& out, const CParameterTable& parameters);
} // namespace Host
