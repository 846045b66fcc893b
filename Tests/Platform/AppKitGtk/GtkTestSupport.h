#pragma once

#include "Platform/AppKit/AppKitTestSupport.h"
#include "Platform/AppKitGtk/GtkPump.h"
#include "Platform/Runtime/Runtime.h"

#include <gtk/gtk.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

// Real windows under the private X server each test case runs with: reaching a core window's
// GtkWindow, putting input into GDK's queue as the X server would deliver it, and turning GLib's
// default context (which serves our run loop too) until something has happened.
namespace GtkTest
{
using Platform::Runtime::Object;

// A selector by name.
[[nodiscard]] Platform::Runtime::Selector S(const char* name);

// The GtkWindow and the drawing area showing a core window; null before it was first shown.
GtkWidget* GtkWindowOf(Object* window);
GtkWidget* AreaOf(Object* window);

// Input put into GDK's queue. Coordinates are the drawing area's; states are GDK modifier masks.
void PutButton(Object* window, GdkEventType type, double x, double y, unsigned button = 1, unsigned state = 0);
void PutKey(Object* window, GdkEventType type, unsigned keyval, unsigned state = 0);
void PutScroll(Object* window, GdkScrollDirection direction, double x, double y);
// The X server's keyboard focus given to the window's toolkit window, as a window manager gives it.
void GiveSystemFocus(Object* window);

// The GLib messages logged so far (warnings, criticals, messages), each as "domain: text".
std::vector<std::string>& GLibMessages();
// Routes every GLib message to GLibMessages; once, in main.
void CaptureGLibMessages();

// A view that takes the keyboard and records each input message it gets as one line:
// "mouseDown: x,y clicks=N flags=0xN dy=N" (the point in its own coordinates), "keyDown:
// flags=0xN chars=U+XXXX plain=U+XXXX" (the characters as code points), "flagsChanged: flags=0xN".
Object* MakeRecordingView(NSRect frame);
std::vector<std::string>& Events();
// The recorded lines that start with the prefix.
std::vector<std::string> EventsOf(const std::string& prefix);

// Finds a shown toplevel of the toolkit (a menu's, a dialog's, a tooltip's) that the test answers.
GtkWidget* FindShownMenu();
GtkWidget* FindShownDialog();
GtkWidget* FindShown(bool (*test)(GtkWidget*));
// The text of the first label inside a widget; empty when none.
std::string LabelTextIn(GtkWidget* widget);

// Moves the real pointer over a point of the window's drawing area, as a user's would.
void MovePointerOver(Object* window, int x, int y);
// The text of the tooltip window the toolkit shows; none while it shows none.
std::optional<std::string> ShownTooltip();

// Runs this program again in its Headless picture mode (`option` followed by the file, by default
// "--headless-picture=<file>"); the picture it drew, or null when it failed.
cairo_surface_t* HeadlessPicture(const std::string& option = "--headless-picture=");
// The pixels where the X window and the picture differ (0xRRGGBB each) over the picture's size,
// counted; `first` names the first.
int Differences(GdkWindow* window, cairo_surface_t* picture, std::string& first);

// The child process of the display-loss test, with the application on the display: windows and loops
// that it cuts itself off from at `moment` ("while-drawing": the break met as a window's pixels go to the
// server; "in-a-dialog": while a dialog of the toolkit's waits for its answer). 0 when everything went
// on as it should, else 1, what did not said on stdout.
int RunLosingTheDisplay(const std::string& moment);

// The child process of the session test: runs a file chooser and cancels it, on a display without a
// session bus. 0 when the toolkit said nothing, else 1.
int RunFilePanelWithoutASession();

// Runs `attempt` every 10 ms on the main loop until it answers true: for answering what a nested
// loop shows (a menu, a dialog) once it is there.
void AnswerWhenShown(std::function<bool()> attempt);

// The shared fixture: the application loaded, every GLib message a failure of the test.
class CGtkTest : public AppKitTest::CAppKitTest
{
protected:
    void SetUp() override;
    void TearDown() override;
};
} // namespace GtkTest
