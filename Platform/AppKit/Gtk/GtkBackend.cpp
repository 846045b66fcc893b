#include "Platform/AppKit/Gtk/GtkBackend.h"

#include "Platform/AppKit/Constants.h"
#include "Platform/AppKit/Gtk/GtkRunLoopSource.h"
#include "Platform/AppKit/Gtk/GtkWindowPeer.h"
#include "Platform/AppKit/Gtk/X11ConnectionWatch.h"
#include "Platform/Foundation/PosixRunLoop.h"
#include "Platform/Foundation/Thread.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <utility>

namespace Platform::AppKit
{
namespace
{
const char* CursorName(ECursorShape shape)
{
    switch (shape)
    {
    case ECursorShape::Arrow:
        return "default";
    case ECursorShape::PointingHand:
        return "pointer";
    case ECursorShape::Crosshair:
        return "crosshair";
    case ECursorShape::ResizeUp:
        return "n-resize";
    case ECursorShape::ResizeLeftRight:
        return "ew-resize";
    case ECursorShape::ResizeUpDown:
        return "ns-resize";
    case ECursorShape::OperationNotAllowed:
        return "not-allowed";
    case ECursorShape::IBeam:
        return "text";
    case ECursorShape::OpenHand:
        return "grab";
    }
    return "default";
}

GtkMessageType MessageTypeOf(unsigned style)
{
    switch (style)
    {
    case NSInformationalAlertStyle:
        return GTK_MESSAGE_INFO;
    case NSCriticalAlertStyle:
        return GTK_MESSAGE_ERROR;
    default:
        return GTK_MESSAGE_WARNING;
    }
}

// What a menu's run leaves: the path of the item activated, and whether the menu has gone.
struct SMenuRun
{
    std::optional<std::vector<int>> chosen;
    bool done = false;
};

struct SItemPath
{
    SMenuRun* run;
    std::vector<int> path;
};

void OnItemActivated(GtkMenuItem*, gpointer data)
{
    auto* entry = static_cast<SItemPath*>(data);
    entry->run->chosen = entry->path;
}

void OnMenuDeactivated(GtkMenuShell*, gpointer data)
{
    static_cast<SMenuRun*>(data)->done = true;
}

GtkWidget* BuildMenu(const SMenuModel& model, SMenuRun& run, std::vector<int>& path)
{
    GtkWidget* menu = gtk_menu_new();
    for (std::size_t i = 0; i < model.entries.size(); ++i)
    {
        const SMenuModel::SEntry& entry = model.entries[i];
        GtkWidget* item = nullptr;
        if (entry.separator)
        {
            item = gtk_separator_menu_item_new();
        }
        else if (entry.state != 0)
        {
            item = gtk_check_menu_item_new_with_label(entry.title.c_str());
            gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(item), entry.state == NSOnState);
            gtk_check_menu_item_set_inconsistent(GTK_CHECK_MENU_ITEM(item), entry.state == NSMixedState);
        }
        else
        {
            item = gtk_menu_item_new_with_label(entry.title.c_str());
        }
        gtk_widget_set_sensitive(item, entry.enabled && !entry.separator);
        path.push_back(static_cast<int>(i));
        if (entry.submenu != nullptr)
        {
            gtk_menu_item_set_submenu(GTK_MENU_ITEM(item), BuildMenu(*entry.submenu, run, path));
        }
        else if (!entry.separator)
        {
            // Only leaves choose: an item with a submenu activates as the submenu opens.
            auto* data = new SItemPath{&run, path};
            g_signal_connect_data(
                item, "activate", G_CALLBACK(OnItemActivated), data,
                [](gpointer p, GClosure*) { delete static_cast<SItemPath*>(p); }, static_cast<GConnectFlags>(0));
        }
        path.pop_back();
        gtk_widget_show(item);
        gtk_menu_shell_append(GTK_MENU_SHELL(menu), item);
    }
    return menu;
}

// The toolkit wants the event that opened a menu, to grab the pointer with; a press where the menu
// opens stands in for it.
GdkEvent* TriggerEvent(GdkWindow* window, SPixelPoint at)
{
    GdkEvent* event = gdk_event_new(GDK_BUTTON_PRESS);
    event->button.window = GDK_WINDOW(g_object_ref(window));
    event->button.send_event = TRUE;
    event->button.time = GDK_CURRENT_TIME;
    event->button.x = at.x;
    event->button.y = at.y;
    event->button.button = 1;
    gdk_event_set_device(event, gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_window_get_display(window))));
    return event;
}

// Whether a session bus can be reached, where the desktop's settings service lives: an address named,
// or the bus's socket in the user's runtime folder.
bool HasSessionBus()
{
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address != nullptr && *address != '\0')
        return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr || *runtime == '\0')
        return false;
    gchar* socket = g_build_filename(runtime, "bus", nullptr);
    const bool there = g_file_test(socket, G_FILE_TEST_EXISTS) != FALSE;
    g_free(socket);
    return there;
}

// The folder a path lies in.
std::string FolderOfPath(const std::string& path)
{
    gchar* folder = g_path_get_dirname(path.c_str());
    std::string text = folder;
    g_free(folder);
    return text;
}

std::string CurrentFolder()
{
    gchar* folder = g_get_current_dir();
    std::string text = folder;
    g_free(folder);
    return text;
}

// Turns the main loop, which serves GTK and our own calls alike, until the flag is set or the display
// has gone.
void RunUntil(const bool& done, const bool& displayLost)
{
    Foundation::IRunLoop& loop = Foundation::CThread::Main()->RunLoop();
    loop.RunUntil([&] { return done || displayLost; }, UINT64_MAX);
}
} // namespace

std::unique_ptr<CGtkBackend> CGtkBackend::Create(std::string& reason)
{
    static bool tried = false;
    if (tried)
    {
        reason = "the display was already tried";
        return nullptr;
    }
    tried = true;
    // No accessibility bus to reach, and X11 even in a Wayland session: the toolkit's input and
    // window placement behave the same everywhere then.
    setenv("NO_AT_BRIDGE", "1", 1);
    setenv("GDK_BACKEND", "x11", 1);
    // We draw with Cairo and our own contexts; GDK's OpenGL would load the system's GL driver when
    // the display opens, only to probe visuals, at a cost in memory and start-up. A user who names
    // GDK_GL keeps their choice.
    setenv("GDK_GL", "disable", 0);
    // Without a session bus the desktop's settings service cannot be reached, and every change the
    // toolkit's dialogs keep (a file chooser's sorting, its size) would be said failed on stderr:
    // they are kept in memory for the run then. A user who names a backend keeps their choice.
    if (!HasSessionBus())
        setenv("GSETTINGS_BACKEND", "memory", 0);
    if (!gtk_init_check(nullptr, nullptr))
    {
        const char* display = std::getenv("DISPLAY");
        reason = display == nullptr || *display == '\0' ? std::string("DISPLAY is not set")
                                                        : "cannot open display " + std::string(display);
        return nullptr;
    }
    std::unique_ptr<CGtkBackend> backend(new CGtkBackend);
    CGtkBackend* const watching = backend.get();
    backend->m_connection = std::make_unique<CX11ConnectionWatch>([watching] { watching->OnDisplayLost(); });
    return backend;
}

CGtkBackend::~CGtkBackend()
{
    if (m_cursor != nullptr)
        g_object_unref(m_cursor);
}

std::vector<SScreen> CGtkBackend::Screens()
{
    std::vector<SScreen> screens;
    GdkDisplay* display = gdk_display_get_default();
    const int count = display != nullptr ? gdk_display_get_n_monitors(display) : 0;
    for (int i = 0; i < count; ++i)
    {
        GdkRectangle geometry{};
        gdk_monitor_get_geometry(gdk_display_get_monitor(display, i), &geometry);
        screens.push_back(SScreen{SPixelRect{geometry.x, geometry.y, geometry.width, geometry.height}});
    }
    if (screens.empty())
        screens.push_back(SScreen{SPixelRect{0, 0, 1280, 1024}});
    return screens;
}

void CGtkBackend::SetCursor(ECursorShape shape)
{
    if (m_displayLost)
        return;
    GdkCursor* cursor = gdk_cursor_new_from_name(gdk_display_get_default(), CursorName(shape));
    if (m_cursor != nullptr)
        g_object_unref(m_cursor);
    m_cursor = cursor;
    for (CGtkWindowPeer* peer : m_peers)
        peer->ShowCursor(m_cursor);
}

SPixelPoint CGtkBackend::PointerOnScreen()
{
    if (m_displayLost)
        return m_pointer;
    GdkDisplay* display = gdk_display_get_default();
    gint x = 0;
    gint y = 0;
    gdk_device_get_position(gdk_seat_get_pointer(gdk_display_get_default_seat(display)), nullptr, &x, &y);
    m_pointer = SPixelPoint{x, y};
    return m_pointer;
}

GtkWidget* CGtkBackend::DialogParent() const
{
    if (m_keyPeer != nullptr && m_keyPeer->IsShown())
        return m_keyPeer->Window();
    for (auto it = m_peers.rbegin(); it != m_peers.rend(); ++it)
    {
        if ((*it)->IsShown())
            return (*it)->Window();
    }
    return nullptr;
}

int CGtkBackend::RunDialog(GtkWidget* dialog)
{
    m_dialogs.push_back(dialog);
    const int response = gtk_dialog_run(GTK_DIALOG(dialog));
    m_dialogs.pop_back();
    return response;
}

int CGtkBackend::EndDialogs(void* data)
{
    for (GtkWidget* dialog : static_cast<CGtkBackend*>(data)->m_dialogs)
        gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_NONE);
    return G_SOURCE_REMOVE;
}

void CGtkBackend::OnDisplayLost()
{
    m_displayLost = true;
    if (m_source != nullptr)
        m_source->Leave();
    // A dialog's loop waits for an answer that can no longer come: it is ended from that loop, once
    // the toolkit's call that met the break has returned.
    if (!m_dialogs.empty())
        g_idle_add(&CGtkBackend::EndDialogs, this);
}

int CGtkBackend::RunAlert(const SAlertRequest& request)
{
    // Nobody sees it: answered as without a user.
    if (m_displayLost)
        return NSAlertFirstButtonReturn;
    GtkWidget* parent = DialogParent();
    GtkWidget* dialog =
        gtk_message_dialog_new(parent != nullptr ? GTK_WINDOW(parent) : nullptr, GTK_DIALOG_MODAL,
                               MessageTypeOf(request.style), GTK_BUTTONS_OK, "%s", request.message.c_str());
    if (!request.informative.empty())
        gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog), "%s", request.informative.c_str());
    RunDialog(dialog);
    // Left to the toolkit, which keeps its windows, once the display has gone.
    if (!m_displayLost)
        gtk_widget_destroy(dialog);
    // One button: however the dialog went, its answer is that button's.
    return NSAlertFirstButtonReturn;
}

std::optional<std::string> CGtkBackend::RunFilePanel(const SPanelRequest& request)
{
    if (m_displayLost)
        return std::nullopt;
    // Over the window it belongs to, when that one is on the screen.
    const auto* owner = dynamic_cast<const CGtkWindowPeer*>(request.ownerPeer);
    GtkWidget* parent = owner != nullptr && owner->IsShown() ? owner->Window() : DialogParent();
    const GtkFileChooserAction action = request.save ? GTK_FILE_CHOOSER_ACTION_SAVE : GTK_FILE_CHOOSER_ACTION_OPEN;
    GtkWidget* dialog = gtk_file_chooser_dialog_new(
        request.title.empty() ? nullptr : request.title.c_str(), parent != nullptr ? GTK_WINDOW(parent) : nullptr,
        action, "_Cancel", GTK_RESPONSE_CANCEL, request.save ? "_Save" : "_Open", GTK_RESPONSE_ACCEPT, nullptr);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    if (!request.types.empty())
    {
        GtkFileFilter* filter = gtk_file_filter_new();
        std::string name;
        for (const std::string& type : request.types)
        {
            const std::string pattern = "*." + type;
            gtk_file_filter_add_pattern(filter, pattern.c_str());
            name += (name.empty() ? "" : ", ") + pattern;
        }
        gtk_file_filter_set_name(filter, name.c_str());
        gtk_file_chooser_add_filter(chooser, filter);
    }
    // A panel given no folder opens where the last one was answered, as the platform's panels do,
    // else (or once that folder is gone) in the current folder: never on the toolkit's own start (its
    // recent files, when opening), so that a file is opened from where the last was saved.
    if (m_panelFolder.empty() || g_file_test(m_panelFolder.c_str(), G_FILE_TEST_IS_DIR) == FALSE)
        m_panelFolder = CurrentFolder();
    gtk_file_chooser_set_current_folder(chooser,
                                        request.folder.empty() ? m_panelFolder.c_str() : request.folder.c_str());
    if (request.save)
    {
        gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
        if (!request.file.empty())
            gtk_file_chooser_set_current_name(chooser, request.file.c_str());
    }
    else if (!request.file.empty() && !request.folder.empty())
    {
        const std::string path = request.folder + "/" + request.file;
        gtk_file_chooser_set_filename(chooser, path.c_str());
    }
    std::optional<std::string> answer;
    if (RunDialog(dialog) == GTK_RESPONSE_ACCEPT && !m_displayLost)
    {
        if (gchar* filename = gtk_file_chooser_get_filename(chooser))
        {
            answer = std::string(filename);
            g_free(filename);
            m_panelFolder = FolderOfPath(*answer);
        }
    }
    if (!m_displayLost)
        gtk_widget_destroy(dialog);
    return answer;
}

std::optional<std::vector<int>> CGtkBackend::TrackMenu(const SMenuModel& model, const std::optional<SMenuPlace>& place)
{
    if (m_displayLost)
        return std::nullopt;
    SMenuRun run;
    std::vector<int> path;
    GtkWidget* menu = BuildMenu(model, run, path);
    g_object_ref_sink(menu);
    g_signal_connect(menu, "deactivate", G_CALLBACK(OnMenuDeactivated), &run);
    // At the place asked for when its window is on the screen; else where the user last was: the
    // window of the last input, else the key window.
    CGtkWindowPeer* anchor = nullptr;
    SPixelRect at{m_inputAt.x, m_inputAt.y, 1, 1};
    for (CGtkWindowPeer* peer : m_peers)
    {
        if (place && peer == place->peer && peer->IsShown())
        {
            anchor = peer;
            at = place->rect;
        }
    }
    if (anchor == nullptr)
        anchor = m_inputPeer != nullptr && m_inputPeer->IsShown() ? m_inputPeer : nullptr;
    if (anchor == nullptr && m_keyPeer != nullptr && m_keyPeer->IsShown())
        anchor = m_keyPeer;
    GdkWindow* window = anchor != nullptr ? gtk_widget_get_window(anchor->Area()) : nullptr;
    if (window == nullptr)
    {
        // Nowhere to open it: dismissed, as a user closing it at once.
        g_object_unref(menu);
        return std::nullopt;
    }
    gtk_menu_attach_to_widget(GTK_MENU(menu), anchor->Area(), nullptr);
    GdkEvent* trigger = TriggerEvent(window, SPixelPoint{at.x, at.y});
    // The content's pixels are the drawing area's, top-down as the toolkit's.
    const GdkRectangle rect{at.x, at.y, std::max(at.width, 1), std::max(at.height, 1)};
    gtk_menu_popup_at_rect(GTK_MENU(menu), window, &rect, GDK_GRAVITY_NORTH_WEST, GDK_GRAVITY_NORTH_WEST, trigger);
    gdk_event_free(trigger);
    RunUntil(run.done, m_displayLost);
    g_signal_handlers_disconnect_by_data(menu, &run);
    // Dismissed with the display; the toolkit keeps the menu it shows.
    if (m_displayLost)
        return std::nullopt;
    gtk_menu_detach(GTK_MENU(menu));
    gtk_widget_destroy(menu);
    g_object_unref(menu);
    return run.chosen;
}

void CGtkBackend::SetClipboardText(const std::string& text)
{
    if (m_displayLost)
        return;
    gtk_clipboard_set_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), text.data(), static_cast<gint>(text.size()));
}

std::string CGtkBackend::ClipboardText()
{
    if (m_displayLost)
        return {};
    // Waits in a nested loop of the toolkit's, which keeps serving ours.
    gchar* text = gtk_clipboard_wait_for_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD));
    std::string result = text != nullptr ? text : "";
    g_free(text);
    return result;
}

std::unique_ptr<IWindowPeer> CGtkBackend::CreateWindowPeer(IWindowPeerClient& client, const SWindowRequest& request)
{
    // A window made once the display has gone shows nothing, as without a display.
    if (m_displayLost)
        return nullptr;
    return std::make_unique<CGtkWindowPeer>(*this, client, request);
}

void CGtkBackend::AttachToMainLoop(Foundation::CPosixRunLoop& loop)
{
    m_source = std::make_unique<CGtkRunLoopSource>(loop);
}

void CGtkBackend::AddPeer(CGtkWindowPeer* peer)
{
    m_peers.push_back(peer);
}

void CGtkBackend::RemovePeer(CGtkWindowPeer* peer)
{
    m_peers.erase(std::remove(m_peers.begin(), m_peers.end(), peer), m_peers.end());
    if (m_keyPeer == peer)
        m_keyPeer = nullptr;
    if (m_inputPeer == peer)
        m_inputPeer = nullptr;
}

void CGtkBackend::NoteInput(CGtkWindowPeer* peer, std::optional<SPixelPoint> where)
{
    if (peer != m_inputPeer)
        m_inputAt = SPixelPoint{};
    m_inputPeer = peer;
    if (where)
        m_inputAt = *where;
}

void CGtkBackend::NoteKey(CGtkWindowPeer* peer)
{
    m_keyPeer = peer;
    if (m_inputPeer == nullptr)
        m_inputPeer = peer;
}

std::unique_ptr<IBackend> CreateGtkBackend(std::string& reason)
{
    return CGtkBackend::Create(reason);
}
} // namespace Platform::AppKit

Platform::AppKit::IBackend* OrvakCreateGtkBackend(std::string* reason)
{
    return Platform::AppKit::CreateGtkBackend(*reason).release();
}
