#pragma once

#include <iosfwd>

namespace Host
{
// While it lives, every message box that the plug-in shows without a display (the Headless back end, or
// no window system yet) is also written to `err`, naming its kind and title, and answered as the back
// end answers it: a run on the command line tells what the editor would have told on the screen. With
// real windows the boxes are the toolkit's own and nothing is echoed.
class CPluginBoxEcho
{
public:
    explicit CPluginBoxEcho(std::ostream& err);
    ~CPluginBoxEcho();
    CPluginBoxEcho(const CPluginBoxEcho&) = delete;
    CPluginBoxEcho& operator=(const CPluginBoxEcho&) = delete;

private:
    bool m_echoing = false;
};
} // namespace Host
