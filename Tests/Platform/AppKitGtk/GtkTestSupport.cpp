/*
 * Drives real GTK widgets from tests and reads back what they show. An AppKit window leads through
 * its peer to the GTK toplevel or the drawing area, and synthetic button, key and scroll events
 * are addressed to those; a recording view turns the input that reaches it into text lines in
 * Events(). Menus, dialogs and tooltips are found by walking GTK's toplevel windows. GLib messages
 * gather under one mutex, and CGtkTest turns those left at the end of a test into failures, so the
 * capture has to be installed before the code whose messages matter.
 */
#include "GtkTestSupport.h"
#include "GtkEvents.h"

#include "Platform/AppKit/Constants.h"
#include "Platform/AppKit/Core.h"
#include "Platform/AppKit/Driver.h"
#include "Platform/AppKit/Gtk/GtkWindowPeer.h"
#include "Platform/Foundation/PosixRunLoop.h"
#include "Platform/Foundation/Thread.h"

#include "Platform/Foundation/String.h"
#include "Platform/Runtime/MessageSend.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <cstdio>
#include <memory>
#include <mutex>

namespace GtkTest
{
namespace
{
namespace AppKit = Platform::AppKit;

// Null when the window's peer is of another kind, since the cast is checked at run time;
// GtkWindowOf and AreaOf pass that null on.
AppKit::CGtkWindowPeer* PeerOf(Object* window)
{
    return dynamic_cast<AppKit::CGtkWindowPeer*>(AppKit::Detail::ExistingPeerOf(window));
}

// Guards GLibMessages(), because GLib may log from threads other than the test's. The mutex is not
// recursive: code holding it must not call anything that could log, or Record would block on its
// own thread.
std::mutex& MessagesLock()
{
    static std::mutex lock;
    return lock;
}

void Record(const char* domain, const char* message)
{
    const std::lock_guard<std::mutex> guard(MessagesLock());
    GLibMessages().push_back(std::string(domain != nullptr ? domain : "(none)") + ": " +
                             (message != nullptr ? message : ""));
    // A test that hangs never reaches its end: the message is shown at once as well.
    std::fprintf(stderr, "GLib: %s\n", GLibMessages().back().c_str());
}

// Tests bits instead of comparing values, because GLib may add flags to a level: a warning marked
// fatal is still a warning here. Info and debug messages do not count.
bool Counts(GLogLevelFlags level)
{
    return (level & (G_LOG_LEVEL_ERROR | G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING | G_LOG_LEVEL_MESSAGE)) != 0;
}

// Receives structured log records. Returning "handled" for levels that do not count drops them
// silently, as GLib then looks no further.
GLogWriterOutput Writer(GLogLevelFlags level, const GLogField* fields, gsize count, gpointer)
{
    if (!Counts(level))
        return G_LOG_WRITER_HANDLED;
    const char* domain = nullptr;
    const char* message = nullptr;
    // A record is an unordered array of key and value pairs, so the whole array is searched; a key
    // that is absent leaves its pointer null, which Record accepts.
    for (gsize i = 0; i < count; ++i)
    {
        if (g_strcmp0(fields[i].key, "GLIB_DOMAIN") == 0)
            domain = static_cast<const char*>(fields[i].value);
        else if (g_strcmp0(fields[i].key, "MESSAGE") == 0)
            message = static_cast<const char*>(fields[i].value);
    }
    Record(domain, message);
    return G_LOG_WRITER_HANDLED;
}

void Handler(const gchar* domain, GLogLevelFlags level, const gchar* message, gpointer)
{
    if (Counts(level))
        Record(domain, message);
}

using Platform::Runtime::Selector;

// Spells out characters that would be unreadable in a failure message: "ab" becomes
// "U+0061,U+0062". A null string gives "-", which keeps it apart from an empty one, which gives
// "".
std::string CodePoints(Object* string)
{
    std::string out;
    const char* utf8 = Platform::Foundation::StringUTF8(string);
    if (utf8 == nullptr)
        return "-";
    for (const char32_t c : Platform::Foundation::DecodeUTF8(utf8))
    {
        char text[16];
        std::snprintf(text, sizeof text, "%sU+%04X", out.empty() ? "" : ",", static_cast<unsigned>(c));
        out += text;
    }
    return out;
}

// One implementation serves all the input selectors of the recording view; cmd tells which was
// sent and opens the line, as in "mouseDown: 30,20 clicks=1 flags=0x0 dy=0".
void RecordInput(Object* self, Selector cmd, Object* event)
{
    using Platform::Runtime::Send;
    const NSPoint base = Send<NSPoint>(event, Selector::Register("locationInWindow"));
    // A null source view means window coordinates, so the recorded point is in the view's own
    // system.
    const NSPoint at =
        Send<NSPoint>(self, Selector::Register("convertPoint:fromView:"), base, static_cast<Object*>(nullptr));
    const unsigned type = Send<unsigned>(event, Selector::Register("type"));
    const unsigned flags = Send<unsigned>(event, Selector::Register("modifierFlags"));
    char line[160];
    // Keys and modifier changes have no place worth reading.
    const bool isKey = type == AppKit::NSKeyDown || type == AppKit::NSKeyUp;
    if (isKey || type == AppKit::NSFlagsChanged)
        std::snprintf(line, sizeof line, "%s flags=0x%X", cmd.Name(), flags);
    else
        std::snprintf(line, sizeof line, "%s %g,%g clicks=%d flags=0x%X dy=%g", cmd.Name(), at.x, at.y,
                      Send<int>(event, Selector::Register("clickCount")), flags,
                      static_cast<double>(Send<float>(event, Selector::Register("deltaY"))));
    std::string text = line;
    if (isKey)
        text += " chars=" + CodePoints(Send<Object*>(event, Selector::Register("characters"))) +
                " plain=" + CodePoints(Send<Object*>(event, Selector::Register("charactersIgnoringModifiers")));
    Events().push_back(text);
}

signed char Yes(Object*, Selector)
{
    return 1;
}

signed char YesTo(Object*, Selector, Object*)
{
    return 1;
}

// Collects the widget itself, then its descendants depth first. It has the shape of a GtkCallback
// so that it can recurse through gtk_container_forall, which also visits the internal children
// that gtk_container_foreach leaves out.
void FindWidgets(GtkWidget* widget, gpointer data)
{
    auto* found = static_cast<std::vector<GtkWidget*>*>(data);
    found->push_back(widget);
    if (GTK_IS_CONTAINER(widget))
        gtk_container_forall(GTK_CONTAINER(widget), &FindWidgets, data);
}

} // namespace

// Returns the first match inside a visible toplevel, or null. The widget stays GTK's: no reference
// is taken, so it must not be kept past its window.
GtkWidget* FindShown(bool (*test)(GtkWidget*))
{
    GList* toplevels = gtk_window_list_toplevels();
    GtkWidget* found = nullptr;
    for (GList* it = toplevels; it != nullptr && found == nullptr; it = it->next)
    {
        auto* widget = static_cast<GtkWidget*>(it->data);
        if (!gtk_widget_get_visible(widget))
            continue;
        std::vector<GtkWidget*> widgets;
        FindWidgets(widget, &widgets);
        for (GtkWidget* candidate : widgets)
        {
            if (test(candidate) && gtk_widget_get_visible(candidate))
            {
                found = candidate;
                break;
            }
        }
    }
    // Frees the list cells only; the toplevels in them are not owned here.
    g_list_free(toplevels);
    return found;
}

Object* MakeRecordingView(NSRect frame)
{
    using namespace Platform::Runtime;
    // The class is built and registered on the first call, and later views share it.
    static Class* const cls = [] {
        Class* c = AllocateClass("GtkTest_RecordingView", LookupClass("NSView"));
        // The encoding "v@:@" states RecordInput's signature: no result, then self, the selector
        // and one object, the event.
        for (const char* input : {"mouseDown:", "mouseUp:", "mouseDragged:", "rightMouseDown:", "rightMouseUp:",
                                  "scrollWheel:", "keyDown:", "keyUp:", "flagsChanged:"})
            AddMethod(c, Selector::Register(input), &RecordInput, "v@:@");
        // Accepting first responder lets the view receive keys; accepting the first mouse lets it
        // also see the click that activates its window.
        AddMethod(c, Selector::Register("acceptsFirstResponder"), &Yes, "c@:");
        AddMethod(c, Selector::Register("acceptsFirstMouse:"), &YesTo, "c@:@");
        RegisterClass(c);
        return c;
    }();
    return Send<Object*>(CreateInstance(cls), Selector::Register("initWithFrame:"), frame);
}

std::vector<std::string>& Events()
{
    static std::vector<std::string> events;
    return events;
}

std::vector<std::string> EventsOf(const std::string& prefix)
{
    return AppKitTest::LinesStartingWith(Events(), prefix);
}

GtkWidget* FindShownMenu()
{
    return FindShown([](GtkWidget* widget) -> bool { return GTK_IS_MENU(widget); });
}

GtkWidget* FindShownDialog()
{
    return FindShown([](GtkWidget* widget) -> bool { return GTK_IS_DIALOG(widget); });
}

// The first label in depth-first order decides, even when its text is empty; without a label the
// result is empty too.
std::string LabelTextIn(GtkWidget* widget)
{
    std::vector<GtkWidget*> widgets;
    FindWidgets(widget, &widgets);
    for (GtkWidget* candidate : widgets)
    {
        if (GTK_IS_LABEL(candidate))
            return gtk_label_get_text(GTK_LABEL(candidate));
    }
    return {};
}

// Takes x and y from the area's top left corner, y downwards, and needs a realized window. With
// the area's origin at 100,50 on the screen, 30,20 warps the pointer to 130,70.
void MovePointerOver(Object* window, int x, int y)
{
    GdkWindow* area = gtk_widget_get_window(AreaOf(window));
    gint left = 0;
    gint top = 0;
    gdk_window_get_origin(area, &left, &top);
    GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_window_get_display(area)));
    gdk_device_warp(pointer, gdk_window_get_screen(area), left + x, top + y);
}

// Recognises a tooltip by its form: a visible popup toplevel with label text. The loop does not
// stop at a match, so the last one in the list wins.
std::optional<std::string> ShownTooltip()
{
    GList* toplevels = gtk_window_list_toplevels();
    std::optional<std::string> text;
    for (GList* it = toplevels; it != nullptr; it = it->next)
    {
        auto* window = static_cast<GtkWidget*>(it->data);
        if (gtk_widget_get_visible(window) && gtk_window_get_window_type(GTK_WINDOW(window)) == GTK_WINDOW_POPUP &&
            !LabelTextIn(window).empty())
            text = LabelTextIn(window);
    }
    g_list_free(toplevels);
    return text;
}

// Runs this same executable as a child that writes a PNG, and loads the result. Null means that
// some step failed; otherwise the caller destroys the surface.
cairo_surface_t* HeadlessPicture(const std::string& option)
{
    char self[4096] = {};
    // readlink writes no terminator; the zeroed buffer and the byte held back supply it.
    if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0)
        return nullptr;
    // The process id keeps tests running in parallel from writing the same file.
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("gtk-picture-" + std::to_string(getpid()) + ".png")).string();
    // The shell joins the option and the quoted path into a single argument, which main expects
    // when it compares argc with 2.
    const std::string command = std::string("'") + self + "' " + option + "'" + path + "'";
    if (std::system(command.c_str()) != 0)
        return nullptr;
    cairo_surface_t* picture = cairo_image_surface_create_from_png(path.c_str());
    std::remove(path.c_str());
    // On failure cairo returns a surface in an error state, not null, so the status has to be
    // asked.
    if (cairo_surface_status(picture) != CAIRO_STATUS_SUCCESS)
    {
        cairo_surface_destroy(picture);
        return nullptr;
    }
    return picture;
}

int Differences(GdkWindow* window, cairo_surface_t* picture, std::string& first)
{
    const int width = cairo_image_surface_get_width(picture);
    const int height = cairo_image_surface_get_height(picture);
    GdkPixbuf* shown = gdk_pixbuf_get_from_window(window, 0, 0, width, height);
    if (shown == nullptr)
    {
        first = "the window could not be read";
        // Counts every pixel as different, so a caller polling for 0 keeps waiting instead of
        // taking an unreadable window for a match.
        return width * height;
    }
    cairo_surface_flush(picture);
    const unsigned char* data = cairo_image_surface_get_data(picture);
    const int stride = cairo_image_surface_get_stride(picture);
    const unsigned char* pixels = gdk_pixbuf_get_pixels(shown);
    const int rowstride = gdk_pixbuf_get_rowstride(shown);
    const int channels = gdk_pixbuf_get_n_channels(shown);
    int count = 0;
    first.clear();
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            // The stride is in bytes, so it is applied before the cast to 32-bit pixels. The mask
            // drops the top byte, which holds alpha or nothing.
            const uint32_t want = reinterpret_cast<const uint32_t*>(data + y * stride)[x] & 0xFFFFFFu;
            const unsigned char* p = pixels + y * rowstride + x * channels;
            // The pixbuf stores red, green and blue as separate bytes: FF, 80, 00 becomes FF8000,
            // the layout of the cairo value.
            const uint32_t got = (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
            if (want == got)
                continue;
            if (count++ == 0)
            {
                char text[96];
                std::snprintf(text, sizeof text, "first at %d,%d: shown %06X, drawn %06X", x, y, got, want);
                first = text;
            }
        }
    }
    g_object_unref(shown);
    return count;
}

// Returns at once, so it is called before the modal call that it is to answer. The attempt is
// repeated every 10 ms until it returns true.
void AnswerWhenShown(std::function<bool()> attempt)
{
    Platform::Foundation::IRunLoop& loop = Platform::Foundation::CThread::Main()->RunLoop();
    // The callback needs the timer's id, which exists only after AddTimer returns; the shared slot
    // lets it be filled in afterwards.
    auto timer = std::make_shared<Platform::Foundation::TimerId>();
    *timer = loop.AddTimer(10000000ull, [attempt, timer, &loop] {
        if (attempt())
            loop.RemoveTimer(*timer);
    });
}

Platform::Runtime::Selector S(const char* name)
{
    return Platform::Runtime::Selector::Register(name);
}

GtkWidget* GtkWindowOf(Object* window)
{
    AppKit::CGtkWindowPeer* peer = PeerOf(window);
    return peer != nullptr ? peer->Window() : nullptr;
}

GtkWidget* AreaOf(Object* window)
{
    AppKit::CGtkWindowPeer* peer = PeerOf(window);
    return peer != nullptr ? peer->Area() : nullptr;
}

// The point is in the area's GDK coordinates, y downwards from the top. The window must already be
// realized, as the event needs its GdkWindow.
void PutButton(Object* window, GdkEventType type, double x, double y, unsigned button, unsigned state)
{
    GdkWindow* target = gtk_widget_get_window(AreaOf(window));
    GdkEvent* event = NewEvent(type, target);
    event->button.time = GDK_CURRENT_TIME;
    event->button.x = x;
    event->button.y = y;
    event->button.button = button;
    event->button.state = state;
    gdk_event_set_device(event, Pointer(target));
    Put(event);
}

// Keys go to the toplevel's GdkWindow, not the area's: GTK itself passes them on to the focused
// widget.
void PutKey(Object* window, GdkEventType type, unsigned keyval, unsigned state)
{
    PutKeyEvent(gtk_widget_get_window(GtkWindowOf(window)), type, keyval, state, GDK_CURRENT_TIME);
}

void PutScroll(Object* window, GdkScrollDirection direction, double x, double y)
{
    GdkWindow* target = gtk_widget_get_window(AreaOf(window));
    GdkEvent* event = NewEvent(GDK_SCROLL, target);
    event->scroll.time = GDK_CURRENT_TIME;
    event->scroll.x = x;
    event->scroll.y = y;
    event->scroll.direction = direction;
    gdk_event_set_device(event, Pointer(target));
    Put(event);
}

void GiveSystemFocus(Object* window)
{
    // Without a window manager the toolkit asks the X server itself, as a window manager would.
    gdk_window_focus(gtk_widget_get_window(GtkWindowOf(window)), GDK_CURRENT_TIME);
}

std::vector<std::string>& GLibMessages()
{
    static std::vector<std::string> messages;
    return messages;
}

// The writer takes structured records and the default handler takes plain g_log calls, so both
// routes end in Record. GLib allows the writer to be set only once per process.
void CaptureGLibMessages()
{
    g_log_set_writer_func(&Writer, nullptr, nullptr);
    g_log_set_default_handler(&Handler, nullptr);
}

void CGtkTest::SetUp()
{
    AppKitTest::CAppKitTest::SetUp();
    Events().clear();
    const std::lock_guard<std::mutex> guard(MessagesLock());
    GLibMessages().clear();
}

void CGtkTest::TearDown()
{
    AppKitTest::CAppKitTest::TearDown();
    // Runs what closing the windows left pending, so that its messages still count for this test.
    // It must come before the lock, since a message logged while pumping takes the same mutex.
    Pump();
    const std::lock_guard<std::mutex> guard(MessagesLock());
    for (const std::string& message : GLibMessages())
        ADD_FAILURE() << "GLib said: " << message;
    GLibMessages().clear();
}
} // namespace GtkTest
