// Apart from the unity batches: Xlib's macros (None, Status, Bool...) would meet the names of the files
// compiled after it.
#include "GtkTestSupport.h"

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Backend/Backend.h"
#include "Platform/AppKit/Constants.h"
#include "Platform/AppKit/Driver.h"
#include "Platform/Foundation/String.h"
#include "Platform/Runtime/MessageSend.h"

#include <gdk/gdkx.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

using namespace GtkTest;
using namespace Platform::AppKit;
using namespace Platform::Runtime;
namespace Foundation = Platform::Foundation;

namespace
{
// What the X server does to a client when the user kills one of its windows (xkill): the connection is
// closed under it. Nothing of the connection is read here: the program meets the break in what it
// does next.
bool CutOffOwnConnection(Object* window)
{
    Display* display = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
    XKillClient(display, gdk_x11_window_get_xid(gtk_widget_get_window(GtkWindowOf(window))));
    XFlush(display);
    pollfd connection{ConnectionNumber(display), POLLRDHUP, 0};
    return poll(&connection, 1, 60000) == 1 && (connection.revents & (POLLHUP | POLLRDHUP)) != 0;
}

// The checks of the child process: each one that fails is said on stdout.
class CChecks
{
public:
    void Expect(bool holds, const std::string& what)
    {
        if (holds)
            return;
        std::printf("failed: %s\n", what.c_str());
        std::fflush(stdout);
        m_failed = true;
    }
    [[nodiscard]] int Outcome() const { return m_failed ? 1 : 0; }

private:
    bool m_failed = false;
};

Object* MakeAlert()
{
    Object* alert = Send<Object*>(CreateInstance(LookupClass("NSAlert")), S("init"));
    Send<void>(alert, S("setMessageText:"), Foundation::ConstantString("Still there?"));
    return alert;
}

unsigned ToolkitWindowCount()
{
    GList* windows = gtk_window_list_toplevels();
    const unsigned count = g_list_length(windows);
    g_list_free(windows);
    return count;
}

// Runs this program again as the child of the test at that moment: its status (124 when it hangs), and
// what it printed.
int RunChild(const std::string& moment, std::string& output)
{
    char self[4096] = {};
    if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0)
        return -1;
    // Far beyond the second it takes: only a hang reaches it.
    const std::string command = "timeout 60 '" + std::string(self) + "' --lose-display=" + moment + " 2>&1";
    FILE* child = popen(command.c_str(), "r");
    if (child == nullptr)
        return -1;
    char buffer[4096];
    for (size_t read = 0; (read = std::fread(buffer, 1, sizeof buffer, child)) > 0;)
        output.append(buffer, read);
    const int status = pclose(child);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
} // namespace

namespace GtkTest
{
int RunLosingTheDisplay(const std::string& moment)
{
    CChecks checks;
    ApplicationLoad();
    Object* window = AppKitTest::MakeWindow("main", NSMakeRect(100, 300, 300, 200), NSTitledWindowMask);
    Object* content = AppKitTest::MakeView("content", NSMakeRect(0, 0, 300, 200), AppKitTest::kFills, 0x3366CC);
    Send<void>(window, S("setContentView:"), content);
    Send<void>(window, S("makeKeyAndOrderFront:"), static_cast<Object*>(nullptr));
    checks.Expect(PumpUntil([window] { return gtk_widget_get_mapped(AreaOf(window)) != FALSE; }), "the window shows");
    // The toolkit has drawn it once: from then on its changes go to the server at once.
    Pump();
    if (moment == "while-drawing")
    {
        // Its pixels are sent to the server that has cut it off: the image they lie in stays the
        // server's to read, as far as the program can know, when the break is met.
        checks.Expect(CutOffOwnConnection(window), "the server cuts the program off");
        Send<void>(content, S("setNeedsDisplay:"), static_cast<signed char>(1));
        Driver::DisplayAll();
    }
    else
    {
        // Cut off while the toolkit's own loop waits for the user to answer its dialog.
        Object* alert = MakeAlert();
        AnswerWhenShown([window, &checks] {
            if (FindShownDialog() == nullptr)
                return false;
            checks.Expect(CutOffOwnConnection(window), "the server cuts the program off");
            return true;
        });
        checks.Expect(Send<int>(alert, S("runModal")) == NSAlertFirstButtonReturn, "the dialog ends unanswered");
        Release(alert);
    }
    checks.Expect(HasLostDisplay(), "the display counts as lost");
    checks.Expect(!Backend().HasUser(), "a user still answers");

    // Drawn again, into the pixels the server shared: nothing waits for the server.
    SetIvar(content, "m_fill", reinterpret_cast<void*>(static_cast<std::uintptr_t>(0xCC6633)));
    Send<void>(content, S("setNeedsDisplay:"), static_cast<signed char>(1));
    Driver::DisplayAll();
    checks.Expect(Driver::PixelAt(window, 150, 100) == 0xFFCC6633u, "the window's drawing goes on");
    // Loops that wait for the user end at once, unanswered.
    Object* dialog = AppKitTest::MakeWindow("dialog", NSMakeRect(150, 350, 200, 100), NSTitledWindowMask);
    checks.Expect(Send<int>(SharedApplication(), S("runModalForWindow:"), dialog) == NSRunAbortedResponse,
                  "a modal session ends aborted");
    const unsigned windows = ToolkitWindowCount();
    Object* alert = MakeAlert();
    checks.Expect(Send<int>(alert, S("runModal")) == NSAlertFirstButtonReturn, "an alert is answered");
    checks.Expect(ToolkitWindowCount() == windows, "a dialog is made for nobody");
    Release(alert);
    Send<void>(dialog, S("orderOut:"), static_cast<Object*>(nullptr));
    Send<void>(window, S("orderOut:"), static_cast<Object*>(nullptr));
    Release(dialog);
    Release(window);
    Release(content);
    Driver::Pump();
    for (const std::string& message : GLibMessages())
        checks.Expect(false, "GLib said: " + message);
    return checks.Outcome();
}
} // namespace GtkTest

// The display lost under the windows, its X server cutting the program off: the program goes on. What
// the windows are asked from then on changes nothing there and waits for nothing (a window drawn again
// into pixels the server shared included), loops waiting for the user end, whether ours or the
// toolkit's, and the toolkit warns of nothing. Each moment in a process of its own, which cuts itself off.
TEST(GtkDisplayLoss, TheProgramGoesOnWithoutItsDisplay)
{
    for (const char* moment : {"while-drawing", "in-a-dialog"})
    {
        SCOPED_TRACE(moment);
        std::string output;
        EXPECT_EQ(RunChild(moment, output), 0) << output;
    }
}
