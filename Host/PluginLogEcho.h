#pragma once

#include <iosfwd>

namespace Host
{
// While it lives, what the plug-in writes to the system's log (a damaged installation, a settings file
// it refused) is written to `err`, after the program's name, whatever the window system: a run tells
// on the command line what the plug-in wanted its user to learn, with its editor open or not.
class CPluginLogEcho
{
public:
    explicit CPluginLogEcho(std::ostream& err);
    ~CPluginLogEcho();
    CPluginLogEcho(const CPluginLogEcho&) = delete;
    CPluginLogEcho& operator=(const CPluginLogEcho&) = delete;
};
} // namespace Host
