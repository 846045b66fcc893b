#include "Platform/AppKit/Gtk/GtkWindowPeer.h"

#include "Platform/AppKit/Constants.h"
#include "Platform/AppKit/Gtk/GtkBackend.h"
#include "Platform/AppKit/Gtk/GtkKeyMap.h"
#include "Platform/AppKit/Gtk/X11Focus.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace Platform::AppKit
{
namespace
{
CGtkWindowPeer* PeerFrom(gpointer data)
{
    return static_cast<CGtkWindowPeer*>(data);
}

gboolean OnDraw(GtkWidget*, cairo_t* cr, gpointer data)
{
    PeerFrom(data)->Draw(cr);
    return TRUE;
}

gboolean OnButton(GtkWidget*, GdkEventButton* event, gpointer data)
{
    PeerFrom(data)->Button(*reinterpret_cast<GdkEvent*>(event));
    return TRUE;
}

gboolean OnMotion(GtkWidget*, GdkEventMotion* event, gpointer data)
{
    PeerFrom(data)->Motion(event->x, event->y, event->state);
    return TRUE;
}

gboolean OnCrossing(GtkWidget*, GdkEventCrossing* event, gpointer data)
{
    PeerFrom(data)->Crossing(event->x, event->y, event->state, event->type == GDK_ENTER_NOTIFY);
    return FALSE;
}

gboolean OnScroll(GtkWidget*, GdkEventScroll* event, gpointer data)
{
    PeerFrom(data)->Scroll(event->x, event->y, event->state, static_cast<int>(event->direction));
    return TRUE;
}

gboolean OnKey(GtkWidget*, GdkEventKey* event, gpointer data)
{
    return PeerFrom(data)->Key(*reinterpret_cast<GdkEvent*>(event)) ? TRUE : FALSE;
}

gboolean OnFocusIn(GtkWidget*, GdkEventFocus*, gpointer data)
{
    PeerFrom(data)->Focus(true);
    return FALSE;
}

gboolean OnFocusOut(GtkWidget*, GdkEventFocus*, gpointer data)
{
    PeerFrom(data)->Focus(false);
    return FALSE;
}

gboolean OnConfigure(GtkWidget*, GdkEventConfigure* event, gpointer data)
{
    PeerFrom(data)->Configured(event->x, event->y, event->width, event->height);
    return FALSE;
}

gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer data)
{
    PeerFrom(data)->CloseAsked();
    // The core decides whether the window goes; GTK must not destroy it.
    return TRUE;
}

// A utility panel offers a window manager no way to minimise or maximise it: moved, closed and, where
// its style says so, resized.
void OnUtilityRealized(GtkWidget* window, gpointer)
{
    const unsigned resize = gtk_window_get_resizable(GTK_WINDOW(window)) ? static_cast<unsigned>(GDK_FUNC_RESIZE) : 0u;
    gdk_window_set_functions(gtk_widget_get_window(window),
                             static_cast<GdkWMFunction>(GDK_FUNC_MOVE | GDK_FUNC_CLOSE | resize));
}

gboolean OnChildPosition(GtkOverlay*, GtkWidget* widget, GdkRectangle* allocation, gpointer data)
{
    return PeerFrom(data)->PlaceInside(widget, allocation) ? TRUE : FALSE;
}

gboolean OnQueryTooltip(GtkWidget*, gint x, gint y, gboolean keyboard, GtkTooltip* tooltip, gpointer data)
{
    return !keyboard && PeerFrom(data)->Tooltip(x, y, tooltip) ? TRUE : FALSE;
}

int ButtonSlotOf(guint button)
{
    // GDK counts left, middle, right; the core left, right, other.
    return button == 1 ? 0 : button == 3 ? 1 : 2;
}

int HeldButton(unsigned state)
{
    if ((state & GDK_BUTTON1_MASK) != 0)
        return 0;
    if ((state & GDK_BUTTON3_MASK) != 0)
        return 1;
    if ((state & (GDK_BUTTON2_MASK | GDK_BUTTON4_MASK | GDK_BUTTON5_MASK)) != 0)
        return 2;
    return -1;
}

SPixelPoint PixelOf(double x, double y)
{
    return SPixelPoint{static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y))};
}

// The pixels a draw handler's context lets through.
std::uint64_t ClippedPixels(cairo_t* cr)
{
    std::uint64_t pixels = 0;
    cairo_rectangle_list_t* clip = cairo_copy_clip_rectangle_list(cr);
    if (clip->status == CAIRO_STATUS_SUCCESS)
    {
        for (int i = 0; i < clip->num_rectangles; ++i)
            pixels += static_cast<std::uint64_t>(std::lround(clip->rectangles[i].width * clip->rectangles[i].height));
    }
    else
    {
        double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
        cairo_clip_extents(cr, &x0, &y0, &x1, &y1);
        pixels = static_cast<std::uint64_t>(std::lround((x1 - x0) * (y1 - y0)));
    }
    cairo_rectangle_list_destroy(clip);
    return pixels;
}

uint64_t DoubleClickNs(int& distance)
{
    gint ms = 400;
    distance = 5;
    if (GtkSettings* settings = gtk_settings_get_default())
        g_object_get(settings, "gtk-double-click-time", &ms, "gtk-double-click-distance", &distance, nullptr);
    return static_cast<uint64_t>(std::max(ms, 0)) * 1000000ull;
}
} // namespace

CGtkWindowPeer::CGtkWindowPeer(CGtkBackend& backend, IWindowPeerClient& client, const SWindowRequest& request)
    : m_backend(backend), m_client(client), m_style(request.style), m_content(request.content)
{
    int distance = 0;
    const uint64_t interval = DoubleClickNs(distance);
    m_clicks = CClickCounter(interval, distance);

    m_window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    // Kept until the peer goes, whatever the window manager does with the window.
    g_object_ref_sink(m_window);
    // Moves place the content itself, as the core's arithmetic expects, not a decoration's corner.
    gtk_window_set_gravity(GTK_WINDOW(m_window), GDK_GRAVITY_STATIC);
    gtk_window_set_title(GTK_WINDOW(m_window), request.title.c_str());
    gtk_window_set_decorated(GTK_WINDOW(m_window), (request.style & NSTitledWindowMask) != 0);
    m_resizable = (request.style & NSResizableWindowMask) != 0;
    gtk_window_set_resizable(GTK_WINDOW(m_window), m_resizable);
    if ((request.style & NSUtilityWindowMask) != 0)
    {
        gtk_window_set_type_hint(GTK_WINDOW(m_window), GDK_WINDOW_TYPE_HINT_UTILITY);
        g_signal_connect(m_window, "realize", G_CALLBACK(OnUtilityRealized), nullptr);
    }
    // A window with nothing drawn yet shows nothing of the theme.
    gtk_widget_set_app_paintable(m_window, TRUE);
    ShowInWindowLists();

    m_overlay = gtk_overlay_new();
    gtk_container_add(GTK_CONTAINER(m_window), m_overlay);
    gtk_widget_show(m_overlay);
    m_area = gtk_drawing_area_new();
    // Kept until the peer goes, in whichever window it lies.
    g_object_ref_sink(m_area);
    // Named as its window is titled, for whoever reads the toolkit's widgets (its inspector, a test):
    // the window's title shows nowhere while the area lies inside another's window.
    gtk_widget_set_name(m_area, request.title.c_str());
    gtk_widget_set_can_focus(m_area, TRUE);
    gtk_widget_add_events(m_area, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_POINTER_MOTION_MASK |
                                      GDK_SCROLL_MASK | GDK_KEY_PRESS_MASK | GDK_KEY_RELEASE_MASK |
                                      GDK_ENTER_NOTIFY_MASK | GDK_LEAVE_NOTIFY_MASK | GDK_FOCUS_CHANGE_MASK);
    gtk_widget_set_has_tooltip(m_area, TRUE);
    gtk_container_add(GTK_CONTAINER(m_overlay), m_area);

    g_signal_connect(m_area, "draw", G_CALLBACK(OnDraw), this);
    g_signal_connect(m_area, "button-press-event", G_CALLBACK(OnButton), this);
    g_signal_connect(m_area, "button-release-event", G_CALLBACK(OnButton), this);
    g_signal_connect(m_area, "motion-notify-event", G_CALLBACK(OnMotion), this);
    g_signal_connect(m_area, "enter-notify-event", G_CALLBACK(OnCrossing), this);
    g_signal_connect(m_area, "leave-notify-event", G_CALLBACK(OnCrossing), this);
    g_signal_connect(m_area, "scroll-event", G_CALLBACK(OnScroll), this);
    g_signal_connect(m_area, "key-press-event", G_CALLBACK(OnKey), this);
    g_signal_connect(m_area, "key-release-event", G_CALLBACK(OnKey), this);
    g_signal_connect(m_area, "query-tooltip", G_CALLBACK(OnQueryTooltip), this);
    // The area's focus, not its window's: a window holding others inside gives the keyboard to one
    // of their areas, and the toolkit tells the area that holds it when the window gains or loses it.
    g_signal_connect(m_area, "focus-in-event", G_CALLBACK(OnFocusIn), this);
    g_signal_connect(m_area, "focus-out-event", G_CALLBACK(OnFocusOut), this);
    g_signal_connect(m_overlay, "get-child-position", G_CALLBACK(OnChildPosition), this);
    g_signal_connect(m_window, "configure-event", G_CALLBACK(OnConfigure), this);
    g_signal_connect(m_window, "delete-event", G_CALLBACK(OnDelete), this);

    gtk_widget_show(m_area);
    gtk_widget_grab_focus(m_area);
    SetContentRect(request.content);
    m_backend.AddPeer(this);
}

CGtkWindowPeer::~CGtkWindowPeer()
{
    m_backend.RemovePeer(this);
    // The core unlinks its children first; any still inside go back to windows of their own.
    for (CGtkWindowPeer* inside : std::vector<CGtkWindowPeer*>(m_inside))
        inside->MoveOut();
    // No handler may reach this peer once it is gone.
    g_signal_handlers_disconnect_by_data(m_area, this);
    g_signal_handlers_disconnect_by_data(m_overlay, this);
    g_signal_handlers_disconnect_by_data(m_window, this);
    if (m_host != nullptr)
        m_host->m_inside.erase(std::remove(m_host->m_inside.begin(), m_host->m_inside.end(), this),
                               m_host->m_inside.end());
    // Once the display has gone, the toolkit keeps the window it owns: taking it down would ask the
    // dead connection.
    if (!m_backend.HasLostDisplay())
    {
        gtk_widget_destroy(m_area);
        gtk_widget_destroy(m_window);
    }
    g_object_unref(m_area);
    g_object_unref(m_window);
    if (m_backing != nullptr)
        cairo_surface_destroy(m_backing);
}

GtkWidget* CGtkWindowPeer::Window() const
{
    return m_host != nullptr ? m_host->Window() : m_window;
}

bool CGtkWindowPeer::IsShown() const
{
    return m_shown && (m_host == nullptr || m_host->IsShown());
}

void CGtkWindowPeer::SetContentRect(const SPixelRect& content)
{
    m_content = content;
    if (m_backend.HasLostDisplay())
        return;
    const int width = std::max(content.width, 1);
    const int height = std::max(content.height, 1);
    // Inside its host it lies where its content is on the screen, from the host's content.
    if (m_host != nullptr)
    {
        gtk_widget_set_size_request(m_area, width, height);
        gtk_widget_queue_resize(m_area);
        return;
    }
    for (CGtkWindowPeer* inside : m_inside)
        gtk_widget_queue_resize(inside->m_area);
    // A window the user cannot resize takes its size from what it holds.
    if (!m_resizable)
        gtk_widget_set_size_request(m_area, width, height);
    gtk_window_resize(GTK_WINDOW(m_window), width, height);
    gtk_window_move(GTK_WINDOW(m_window), content.x, content.y);
}

void CGtkWindowPeer::SetTitle(const std::string& title)
{
    if (m_backend.HasLostDisplay())
        return;
    gtk_window_set_title(GTK_WINDOW(m_window), title.c_str());
    gtk_widget_set_name(m_area, title.c_str());
}

void CGtkWindowPeer::SetVisible(bool visible)
{
    if (visible == m_shown)
        return;
    m_shown = visible;
    if (m_backend.HasLostDisplay())
        return;
    if (m_host != nullptr)
    {
        if (!visible)
            m_drawn = false;
        gtk_widget_set_visible(m_area, visible ? TRUE : FALSE);
        if (visible)
            ShowCursor(m_backend.Cursor());
        return;
    }
    if (visible)
    {
        gtk_widget_show(m_window);
        ShowCursor(m_backend.Cursor());
    }
    else
    {
        m_drawn = false;
        gtk_widget_hide(m_window);
    }
}

void CGtkWindowPeer::Raise()
{
    if (m_backend.HasLostDisplay())
        return;
    // Inside its host, above the host's own drawing and the windows inside it before.
    if (GdkWindow* window = gtk_widget_get_window(m_host != nullptr ? m_area : m_window))
        gdk_window_raise(window);
}

void CGtkWindowPeer::SetLevel(int level)
{
    m_level = level;
    if (m_backend.HasLostDisplay())
        return;
    // Inside its host it stands where the host stands.
    gtk_window_set_keep_above(GTK_WINDOW(m_window), level > 0);
}

void CGtkWindowPeer::SetAlpha(double alpha)
{
    m_alpha = alpha;
    if (m_backend.HasLostDisplay())
        return;
    // Inside its host it shows through the host's window, at the host's.
    gtk_widget_set_opacity(m_window, alpha);
}

void CGtkWindowPeer::SetParent(IWindowPeer* parent)
{
    auto* gtkParent = dynamic_cast<CGtkWindowPeer*>(parent);
    m_hasParent = parent != nullptr;
    if (m_backend.HasLostDisplay())
        return;
    // A borderless window given a parent has nothing of its own for a window manager to handle: it
    // lies inside the parent's window (when the parent has one of its own). A framed one stays a
    // window of its own above its parent's.
    const bool inside = gtkParent != nullptr && gtkParent->m_host == nullptr && gtkParent != this &&
                        (m_style & (NSTitledWindowMask | NSUtilityWindowMask)) == 0;
    if (m_host != nullptr && (!inside || m_host != gtkParent))
        MoveOut();
    if (inside && m_host == nullptr)
        MoveInto(*gtkParent);
    gtk_window_set_transient_for(GTK_WINDOW(m_window),
                                 gtkParent != nullptr && !inside ? GTK_WINDOW(gtkParent->Window()) : nullptr);
    ShowInWindowLists();
}

void CGtkWindowPeer::MoveInto(CGtkWindowPeer& host)
{
    // Those lying inside this one take windows of their own first: windows lie one level deep.
    for (CGtkWindowPeer* inside : std::vector<CGtkWindowPeer*>(m_inside))
        inside->MoveOut();
    gtk_widget_hide(m_window);
    m_drawn = false;
    gtk_container_remove(GTK_CONTAINER(m_overlay), m_area);
    m_host = &host;
    host.m_inside.push_back(this);
    gtk_widget_set_size_request(m_area, std::max(m_content.width, 1), std::max(m_content.height, 1));
    gtk_widget_set_visible(m_area, m_shown ? TRUE : FALSE);
    gtk_overlay_add_overlay(GTK_OVERLAY(host.m_overlay), m_area);
}

void CGtkWindowPeer::MoveOut()
{
    if (m_host == nullptr)
        return;
    CGtkWindowPeer& host = *std::exchange(m_host, nullptr);
    host.m_inside.erase(std::remove(host.m_inside.begin(), host.m_inside.end(), this), host.m_inside.end());
    if (m_backend.HasLostDisplay())
        return;
    m_drawn = false;
    gtk_container_remove(GTK_CONTAINER(host.m_overlay), m_area);
    gtk_container_add(GTK_CONTAINER(m_overlay), m_area);
    gtk_widget_show(m_area);
    if (m_resizable)
        gtk_widget_set_size_request(m_area, -1, -1);
    gtk_window_set_keep_above(GTK_WINDOW(m_window), m_level > 0);
    gtk_widget_set_opacity(m_window, m_alpha);
    SetContentRect(m_content);
    if (m_shown)
        gtk_widget_show(m_window);
}

bool CGtkWindowPeer::PlaceInside(GtkWidget* widget, GdkRectangle* allocation) const
{
    for (const CGtkWindowPeer* inside : m_inside)
    {
        if (inside->m_area != widget)
            continue;
        allocation->x = inside->m_content.x - m_content.x;
        allocation->y = inside->m_content.y - m_content.y;
        allocation->width = std::max(inside->m_content.width, 1);
        allocation->height = std::max(inside->m_content.height, 1);
        return true;
    }
    return false;
}

void CGtkWindowPeer::ShowInWindowLists()
{
    // A titled window of its own is the application's; a panel, a window above another, a borderless
    // one belong to another's and stay out of the taskbar and the pager.
    const bool listed = (m_style & NSTitledWindowMask) != 0 && (m_style & NSUtilityWindowMask) == 0 && !m_hasParent;
    gtk_window_set_skip_taskbar_hint(GTK_WINDOW(m_window), listed ? FALSE : TRUE);
    gtk_window_set_skip_pager_hint(GTK_WINDOW(m_window), listed ? FALSE : TRUE);
}

bool CGtkWindowPeer::HoldsSystemFocus() const
{
    GdkWindow* shown = gtk_widget_get_window(Window());
    return shown == nullptr || X11FocusLiesIn(shown);
}

void CGtkWindowPeer::Present(cairo_surface_t* backing, const std::vector<SPixelRect>& dirty)
{
    if (backing != m_backing)
    {
        if (m_backing != nullptr)
            cairo_surface_destroy(m_backing);
        m_backing = cairo_surface_reference(backing);
    }
    if (m_backend.HasLostDisplay())
        return;
    GdkWindow* window = gtk_widget_get_window(m_area);
    // Until the toolkit has drawn the shown window once, and while it is hidden, its draw handler
    // paints what changed when the toolkit gets to it.
    if (!m_drawn || window == nullptr || gdk_window_is_viewable(window) == FALSE)
    {
        for (const SPixelRect& rect : dirty)
            gtk_widget_queue_draw_area(m_area, rect.x, rect.y, rect.width, rect.height);
        return;
    }
    // Then the changed pixels go to the window at once: a frame of the toolkit's would draw them into
    // a pixmap of the changes' whole extent, cleared first, and copy that again, on every change.
    // Drawn straight to the window, they would cover the windows lying inside this one.
    cairo_region_t* region = cairo_region_create();
    for (const SPixelRect& rect : dirty)
    {
        const cairo_rectangle_int_t changed{rect.x, rect.y, rect.width, rect.height};
        cairo_region_union_rectangle(region, &changed);
    }
    for (const CGtkWindowPeer* inside : m_inside)
    {
        if (gtk_widget_get_mapped(inside->m_area) == FALSE)
            continue;
        GtkAllocation above{};
        gtk_widget_get_allocation(inside->m_area, &above);
        cairo_region_subtract_rectangle(region, &above);
    }
    if (cairo_region_is_empty(region) == FALSE)
    {
        G_GNUC_BEGIN_IGNORE_DEPRECATIONS
        cairo_t* cr = gdk_cairo_create(window);
        G_GNUC_END_IGNORE_DEPRECATIONS
        gdk_cairo_region(cr, region);
        cairo_clip(cr);
        Paint(cr);
        cairo_destroy(cr);
        gdk_display_flush(gdk_window_get_display(window));
    }
    cairo_region_destroy(region);
}

cairo_surface_t* CGtkWindowPeer::CreateBacking(int width, int height)
{
    // On X11 the toolkit's image for a window lies in memory shared with the server when it can:
    // showing a change is then one shared-memory upload, with no copy into the request stream.
    GdkWindow* window = m_backend.HasLostDisplay() ? nullptr : gtk_widget_get_window(m_area);
    return window != nullptr ? gdk_window_create_similar_image_surface(window, CAIRO_FORMAT_ARGB32, width, height, 1)
                             : nullptr;
}

void CGtkWindowPeer::RequestKey()
{
    m_backend.NoteKey(this);
    // The system's focus made it key: asking again would answer a stale focus change with a new
    // one, and two windows could pass the keyboard back and forth.
    if (m_focusing || m_backend.HasLostDisplay())
        return;
    if (IsShown())
        gtk_window_present(GTK_WINDOW(Window()));
    gtk_widget_grab_focus(m_area);
}

void CGtkWindowPeer::ShowCursor(GdkCursor* cursor)
{
    if (m_backend.HasLostDisplay())
        return;
    if (GdkWindow* window = gtk_widget_get_window(m_area))
        gdk_window_set_cursor(window, cursor);
}

void CGtkWindowPeer::Draw(cairo_t* cr)
{
    if (m_backend.HasLostDisplay())
        return;
    // GTK has clipped the context to what needs drawing: the areas presented before the window was
    // first drawn, or what the X server lost.
    Paint(cr);
    m_drawn = m_backing != nullptr;
}

void CGtkWindowPeer::Paint(cairo_t* cr)
{
    m_client.OnShown(ClippedPixels(cr));
    if (m_backing == nullptr)
    {
        cairo_set_source_rgb(cr, 0xED / 255.0, 0xED / 255.0, 0xED / 255.0);
        cairo_paint(cr);
        return;
    }
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, m_backing, 0, 0);
    cairo_paint(cr);
}

void CGtkWindowPeer::Send(const SInputEvent& event, bool placed)
{
    m_backend.NoteInput(this, placed ? std::optional<SPixelPoint>(event.where) : std::nullopt);
    m_client.OnInput(event);
}

void CGtkWindowPeer::Button(const GdkEvent& gdkEvent)
{
    const GdkEventButton& button = gdkEvent.button;
    // The toolkit's own double and triple presses repeat a press already seen.
    if (button.type != GDK_BUTTON_PRESS && button.type != GDK_BUTTON_RELEASE)
        return;
    SInputEvent event;
    event.where = PixelOf(button.x, button.y);
    event.button = ButtonSlotOf(button.button);
    event.modifiers = GtkKeyMap::ModifierFlags(button.state);
    if (button.type == GDK_BUTTON_PRESS)
    {
        event.kind = SInputEvent::EKind::MouseDown;
        event.clickCount = m_clicks.Press(event.button, event.where,
                                          static_cast<uint64_t>(g_get_monotonic_time()) * 1000ull);
        gtk_widget_grab_focus(m_area);
    }
    else
    {
        event.kind = SInputEvent::EKind::MouseUp;
        event.clickCount = std::max(m_clicks.Count(), 1);
    }
    Send(event, true);
}

void CGtkWindowPeer::Motion(double x, double y, unsigned state)
{
    SInputEvent event;
    event.kind = SInputEvent::EKind::MouseMoved;
    event.where = PixelOf(x, y);
    event.button = HeldButton(state);
    event.modifiers = GtkKeyMap::ModifierFlags(state);
    if (event.button >= 0)
        event.clickCount = std::max(m_clicks.Count(), 1);
    Send(event, true);
}

void CGtkWindowPeer::Crossing(double x, double y, unsigned state, bool entered)
{
    // Leaving, the pointer's last place lies outside the content, which ends every hover; a drag
    // keeps its own motion events.
    if (entered || HeldButton(state) >= 0)
        return;
    Motion(x, y, state);
}

void CGtkWindowPeer::Scroll(double x, double y, unsigned state, int direction)
{
    if (direction != GDK_SCROLL_UP && direction != GDK_SCROLL_DOWN)
        return;
    SInputEvent event;
    event.kind = SInputEvent::EKind::Scroll;
    event.where = PixelOf(x, y);
    event.modifiers = GtkKeyMap::ModifierFlags(state);
    event.deltaY = direction == GDK_SCROLL_UP ? 1.0f : -1.0f;
    Send(event, true);
}

bool CGtkWindowPeer::Key(const GdkEvent& gdkEvent)
{
    const GdkEventKey& key = gdkEvent.key;
    const bool down = key.type == GDK_KEY_PRESS;
    SInputEvent event;
    event.modifiers = GtkKeyMap::ModifierFlags(key.state);
    if (const unsigned bit = GtkKeyMap::ModifierOfKeyval(key.keyval))
    {
        // The state GDK reports is the one before this key: the change is this key's bit.
        event.kind = SInputEvent::EKind::FlagsChanged;
        event.modifiers = down ? (event.modifiers | bit) : (event.modifiers & ~bit);
        Send(event, false);
        return true;
    }
    event.kind = down ? SInputEvent::EKind::KeyDown : SInputEvent::EKind::KeyUp;
    event.characters = GtkKeyMap::KeyvalText(key.keyval);
    // Without modifiers: the key's first level, as the keyboard's layout has it.
    guint plain = gdk_keyval_to_lower(key.keyval);
    GdkKeymap* keymap = gdk_keymap_get_for_display(gtk_widget_get_display(m_window));
    guint level0 = 0;
    if (key.hardware_keycode != 0 &&
        gdk_keymap_translate_keyboard_state(keymap, key.hardware_keycode, static_cast<GdkModifierType>(0), key.group,
                                            &level0, nullptr, nullptr, nullptr))
        plain = level0;
    event.charactersIgnoringModifiers = GtkKeyMap::KeyvalText(plain);
    if (event.characters.empty() && event.charactersIgnoringModifiers.empty())
        return false;
    Send(event, false);
    return true;
}

void CGtkWindowPeer::Focus(bool in)
{
    // Only a gain the system stands by counts.
    if (in && (m_backend.HasLostDisplay() || !HoldsSystemFocus()))
        return;
    if (in)
        m_backend.NoteKey(this);
    m_focusing = true;
    m_client.OnActivation(in);
    m_focusing = false;
}

void CGtkWindowPeer::Configured(int x, int y, int width, int height)
{
    if (!m_shown || m_host != nullptr)
        return;
    if (m_resizable && (width != m_content.width || height != m_content.height))
    {
        m_content.width = width;
        m_content.height = height;
        m_client.OnContentResizedByUser(SPixelSize{width, height});
    }
    if (x != m_content.x || y != m_content.y)
    {
        m_content.x = x;
        m_content.y = y;
        for (CGtkWindowPeer* inside : m_inside)
            gtk_widget_queue_resize(inside->m_area);
        m_client.OnMovedByUser(SPixelPoint{x, y});
    }
}

void CGtkWindowPeer::CloseAsked()
{
    // The client may release the window, and this peer with it: nothing may follow.
    m_client.OnCloseButton();
}

bool CGtkWindowPeer::Tooltip(int x, int y, void* gtkTooltip)
{
    const std::optional<IWindowPeerClient::STooltip> tip = m_client.TooltipAt(SPixelPoint{x, y});
    if (!tip || tip->text.empty())
        return false;
    auto* tooltip = static_cast<GtkTooltip*>(gtkTooltip);
    gtk_tooltip_set_text(tooltip, tip->text.c_str());
    const GdkRectangle area{tip->area.x, tip->area.y, tip->area.width, tip->area.height};
    gtk_tooltip_set_tip_area(tooltip, &area);
    return true;
}
} // namespace Platform::AppKit
