#include "Host/HostValidator.h"

#include "Host/HostRun.h"

#include <ostream>

namespace Host
{
int RunValidator(const CHostOptions&, std::ostream&, std::ostream& err)
{
    err << "velmora-host: the validator is not built yet\n";
    return kExitFailure;
}
} // namespace Host
