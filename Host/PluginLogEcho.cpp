#include "Host/PluginLogEcho.h"

#include "Host/HostRun.h"
#include "Platform/Foundation/SystemLog.h"

#include <ostream>

namespace Host
{
CPluginLogEcho::CPluginLogEcho(std::ostream& err)
{
    // The log delivers one message at a time, from whichever thread wrote it.
    Platform::Foundation::SetSystemLogWatcher(
        [&err](const std::string& message) { err << kProgram << ": the plug-in says: " << message << "\n"; });
}

CPluginLogEcho::~CPluginLogEcho()
{
    Platform::Foundation::SetSystemLogWatcher(nullptr);
}
} // namespace Host
