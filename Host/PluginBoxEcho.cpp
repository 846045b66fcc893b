/*
 * Routes the plug-in's message boxes to a stream for the object's lifetime, through one alert
 * responder that the constructor sets and the destructor clears.
 */
#include "Host/PluginBoxEcho.h"

#include "Host/HostRun.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Constants.h"
#include "Platform/AppKit/Driver.h"

#include <ostream>

namespace Host
{
namespace
{
namespace AppKit = Platform::AppKit;

const char* KindOf(unsigned style)
{
    switch (style)
    {
    case AppKit::NSCriticalAlertStyle:
        return "error";
    case AppKit::NSInformationalAlertStyle:
        return "information";
    // Any style other than the two above reads as a warning.
    default:
        return "warning";
    }
}
} // namespace

CPluginBoxEcho::CPluginBoxEcho(std::ostream& err)
{
    if (AppKit::RunningBackend() == AppKit::EBackendKind::Gtk)
        return;
    m_echoing = true;
    // Holds `err` by reference, so the stream must outlive this object.
    AppKit::Driver::SetAlertResponder([&err](const AppKit::SAlertRequest& box) {
        err << kProgram << ": the plug-in's " << KindOf(box.style) << " box \"" << box.message
            << "\": " << box.informative << "\n";
        return static_cast<int>(AppKit::NSAlertFirstButtonReturn);
    });
}

CPluginBoxEcho::~CPluginBoxEcho()
{
    // Clears the responder only if this object set one.
    if (m_echoing)
        AppKit::Driver::SetAlertResponder(nullptr);
}
} // namespace Host
