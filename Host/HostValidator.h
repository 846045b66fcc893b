#pragma once

#include <iosfwd>

namespace Host
{
struct CHostOptions;

// The validator's run over the bundle (--validate): random settings, state round trips, blocks of
// odd sizes, sample-rate changes while running, bypass changes, and many instances rendering while
// the main thread sets, reads and saves. Prints the seed first and every finding; answers the
// host's exit status (1 when anything was found).
int RunValidator(const CHostOptions& options, std::ostream& out, std::ostream& err);
} // namespace Host
