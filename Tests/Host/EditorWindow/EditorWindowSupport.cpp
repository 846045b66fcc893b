/*
 * Prepares a private home with a generated skin, then finds the editor's GTK windows, reads their
 * pixels and feeds them input. MakeHome creates the folder and passes it to UseHome, which stores
 * the path behind Home and points the environment there; until one of the two has run, Home is an
 * empty path. Pixels from a window or a PNG both become SPixels, which FindPixels reduces to boxes
 * whose centres can serve as coordinates for PutButton and PutMotion. The input functions share
 * one clock, NextTime, so their stamps keep rising across buttons, motions and keys.
 */
#include "Host/EditorWindow/EditorWindowSupport.h"
#include "Platform/AppKitGtk/GtkEvents.h"


#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

namespace EditorWindowTest
{
namespace
{
using GtkTest::NewEvent;
using GtkTest::Pointer;
using GtkTest::Put;

std::filesystem::path& HomePath()
{
    // Held in a function so that it is constructed at first use, whatever the order in which other
    // statics are initialised. Home hands out a reference to this same object, so a later UseHome
    // shows through references already taken.
    static std::filesystem::path home;
    return home;
}

// A picture of `frames` frames stacked top to bottom, frame i filled with colour(i).
bool WriteFrames(const std::filesystem::path& path, int width, int height, int frames,
                 const std::function<uint32_t(int)>& colour)
{
    std::vector<uint8_t> pixels;
    // Three bytes a pixel, red, green, blue, matching the 3 channels passed to WritePng.
    pixels.reserve(static_cast<size_t>(width * height * frames * 3));
    for (int frame = 0; frame < frames; ++frame)
    {
        const uint32_t rgb = colour(frame);
        for (int i = 0; i < width * height; ++i)
        {
            pixels.push_back(static_cast<uint8_t>(rgb >> 16));
            pixels.push_back(static_cast<uint8_t>(rgb >> 8));
            pixels.push_back(static_cast<uint8_t>(rgb));
        }
    }
    // The frames share one tall image: the button's two frames of 40 by 40 become a picture 40
    // wide and 80 high, frame 0 on top.
    return OrvakTest::WritePng(path.string(), width, height * frames, pixels, 3);
}

bool WriteTestSkin(const std::filesystem::path& folder)
{
    // Takes a colour and returns a callback that gives it for whatever frame index it is asked.
    const auto flat = [](uint32_t rgb) { return [rgb](int) { return rgb; }; };
    // The first picture that cannot be written stops the chain. In the knob's colour the shift
    // binds before the OR, so the index lands in the green byte: frame 1 is 0x1008F0 and the last,
    // 31, is 0x10F8F0. As 31 * 8 = 248 still fits a byte, red and blue stay as IsKnob expects;
    // more images or a larger step could spill into red.
    const bool images =
        WriteFrames(folder / "background.png", kSkinWidth, kSkinHeight, 1, flat(kBackground)) &&
        WriteFrames(folder / "button.png", 40, 40, 2, [](int frame) { return frame == 0 ? kButtonOff : kButtonOn; }) &&
        WriteFrames(folder / "knob.png", 40, 40, kKnobImages,
                    [](int frame) { return 0x1000F0u | static_cast<uint32_t>(frame * kKnobStep) << 8; }) &&
        WriteFrames(folder / "bar.png", 200, 10, 1, flat(kBar)) &&
        WriteFrames(folder / "thumb.png", 10, 20, 1, flat(kThumb));
    if (!images)
        return false;
    // Row 0 of the plug-in's inputs is the master bypass; the analyser's Gain is its row 6.
    std::ofstream(folder / "skin.xml", std::ios::binary | std::ios::trunc)
        << R"(<SKIN background_image="background.png"><ROW>
  <IMAGE_PARAM_BUTTON id="bypass" param_id="dsp.input0" image="button.png"/>
  <IMAGE_PARAM_KNOB id="gain" param_id="dsp.input7" image="knob.png" images_count=")"
        << kKnobImages << R"("/>
  <IMAGE_PARAM_LINEAR_METER id="position" param_id="dsp.output0" orientation="horizontal" image="bar.png"
      thumb_image="thumb.png"/>
</ROW></SKIN>
)";
    const std::filesystem::path settings = folder / ".config" / "Preferences" / "Velmora Audio" / "LumetraPro";
    std::filesystem::create_directories(settings);
    std::ofstream(settings / "global.pref", std::ios::binary | std::ios::trunc)
        << "<GlobalSettings><version>3</version><skinFile>" << (folder / "skin.xml").string()
        << "</skinFile></GlobalSettings>";
    // The stream above is a temporary, closed at the end of its statement, so the file is complete
    // on disk before this looks for it.
    return std::filesystem::exists(settings / "global.pref");
}

// A time of its own for each event: the editor's window forwards a key once per time stamp.
guint32 NextTime()
{
    // Starts from the clock in milliseconds but then counts calls, so two events made within the
    // same millisecond still differ: from 5000 come 5001, 5002 and so on.
    static guint32 time = static_cast<guint32>(g_get_monotonic_time() / 1000);
    return ++time;
}

void Collect(GtkWidget* widget, gpointer data)
{
    // The parent goes in before its children, so a search through the list meets outer widgets
    // first. gtk_container_forall also visits a container's internal children, which
    // gtk_container_foreach would leave out.
    static_cast<std::vector<GtkWidget*>*>(data)->push_back(widget);
    if (GTK_IS_CONTAINER(widget))
        gtk_container_forall(GTK_CONTAINER(widget), &Collect, data);
}

template <typename F>
void ForEachShownWindow(F&& visit)
{
    GList* toplevels = gtk_window_list_toplevels();
    for (GList* it = toplevels; it != nullptr; it = it->next)
    {
        auto* window = static_cast<GtkWidget*>(it->data);
        // Visible means that the window was asked to show, not that it is mapped yet; callers that
        // need it on screen check gtk_widget_get_mapped as well.
        if (gtk_widget_get_visible(window))
            visit(window);
    }
    // Frees the list alone: the windows in it belong to GTK.
    g_list_free(toplevels);
}
} // namespace

const std::filesystem::path& Home()
{
    return HomePath();
}

void UseHome(const std::filesystem::path& home)
{
    HomePath() = home;
    setenv("HOME", home.c_str(), 1);
    // The XDG variables take precedence over the defaults under HOME, so values inherited from the
    // user's session would lead out of the private home if HOME alone were set.
    setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home / ".local" / "share").c_str(), 1);
}

bool MakeHome()
{
    std::string home = (std::filesystem::temp_directory_path() / "editor-window-XXXXXX").string();
    // mkdtemp replaces the X's in place, which is why the path is held in a writable string and
    // read only afterwards.
    if (mkdtemp(home.data()) == nullptr)
        return false;
    UseHome(home);
    std::filesystem::create_directories(HomePath() / ".local" / "share");
    return WriteTestSkin(HomePath());
}

EditorPicture::SRgba ToRgba(const SPixels& picture)
{
    EditorPicture::SRgba rgba{picture.width, picture.height, {}};
    rgba.pixels.reserve(picture.rgb.size());
    // Sets the alpha byte to opaque: 0x203040 becomes 0xFF203040.
    for (const uint32_t pixel : picture.rgb)
        rgba.pixels.push_back(0xFF000000u | pixel);
    return rgba;
}

SPixels FromPng(const std::vector<unsigned char>& png)
{
    const OrvakTest::SRgbaPicture decoded = OrvakTest::DecodePng(png);
    SPixels picture{decoded.width, decoded.height, {}};
    picture.rgb.reserve(static_cast<size_t>(decoded.width * decoded.height));
    for (int y = 0; y < decoded.height; ++y)
    {
        // The mask drops alpha without blending, so a translucent pixel keeps its stored colour.
        for (int x = 0; x < decoded.width; ++x)
            picture.rgb.push_back(decoded.At(x, y) & 0xFFFFFFu);
    }
    return picture;
}

SPixels FromFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return FromPng(std::vector<unsigned char>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()));
}

SPixels ReadWindow(GdkWindow* window, int x, int y, int width, int height)
{
    GdkPixbuf* shown = gdk_pixbuf_get_from_window(window, x, y, width, height);
    if (shown == nullptr)
        return {};
    SPixels picture{width, height, {}};
    const unsigned char* pixels = gdk_pixbuf_get_pixels(shown);
    // Rows may be padded, so each is reached by the stride and not by width times channels: three
    // RGB pixels take 9 bytes, but the next row may start at 12. The channel count is 4 instead of
    // 3 when the pixbuf has alpha.
    const int rowstride = gdk_pixbuf_get_rowstride(shown);
    const int channels = gdk_pixbuf_get_n_channels(shown);
    for (int row = 0; row < height; ++row)
    {
        for (int column = 0; column < width; ++column)
        {
            const unsigned char* p = pixels + row * rowstride + column * channels;
            picture.rgb.push_back((uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2]);
        }
    }
    g_object_unref(shown);
    return picture;
}

SBox FindPixels(const SPixels& picture, const std::function<bool(uint32_t)>& test)
{
    // Starts inside out, so that the first hit sets all four edges and no hit leaves right below
    // left, which Empty reports. Edges are inclusive: a single hit at (5, 7) gives 5, 7, 5, 7.
    SBox box{picture.width, picture.height, -1, -1};
    for (int y = 0; y < picture.height; ++y)
    {
        for (int x = 0; x < picture.width; ++x)
        {
            if (!test(picture.At(x, y)))
                continue;
            box.left = std::min(box.left, x);
            box.top = std::min(box.top, y);
            box.right = std::max(box.right, x);
            box.bottom = std::max(box.bottom, y);
        }
    }
    return box;
}

SBox FindColour(const SPixels& picture, uint32_t rgb)
{
    return FindPixels(picture, [rgb](uint32_t pixel) { return pixel == rgb; });
}

double ThumbAlongBar(const SPixels& picture)
{
    const SBox bar = FindColour(picture, kBar);
    const SBox thumb = FindColour(picture, kThumb);
    if (bar.Empty() || thumb.Empty())
        return -1.0;
    // With the bar on columns 100 to 299 and the thumb on 195 to 204, the centre is 199.5 and the
    // result 99.5 / 199 = 0.5. The bar's box comes from the pixels the thumb leaves uncovered, so
    // a thumb over one end shortens it.
    return (thumb.CentreX() - bar.left) / (bar.right - bar.left);
}

std::vector<std::pair<double, double>> PositionRows(const std::string& csv)
{
    std::vector<std::pair<double, double>> rows;
    std::istringstream lines(csv);
    std::string line;
    // Drops the header row.
    std::getline(lines, line);
    while (std::getline(lines, line))
    {
        double time = 0.0;
        double position = 0.0;
        char comma = 0;
        std::istringstream fields(line);
        // Reads the first two columns and ignores the rest: "0.5,0.25,1" gives (0.5, 0.25). A line
        // that does not begin with two numbers is skipped.
        if (fields >> time >> comma >> position)
            rows.emplace_back(time, position);
    }
    return rows;
}

GtkWidget* FindShownWindow(const std::string& title)
{
    GtkWidget* found = nullptr;
    ForEachShownWindow([&](GtkWidget* window) {
        const char* text = gtk_window_get_title(GTK_WINDOW(window));
        // The visit cannot stop early, so the first match is kept by testing found. An untitled
        // window has a null title, which must not reach the string comparison.
        if (found == nullptr && text != nullptr && title == text)
            found = window;
    });
    return found;
}

GtkWidget* DrawingAreaOf(GtkWidget* window)
{
    std::vector<GtkWidget*> widgets;
    Collect(window, &widgets);
    for (GtkWidget* widget : widgets)
    {
        if (GTK_IS_DRAWING_AREA(widget))
            return widget;
    }
    return nullptr;
}

GtkWidget* FindShownArea(const std::string& title)
{
    GtkWidget* found = nullptr;
    ForEachShownWindow([&](GtkWidget* window) {
        std::vector<GtkWidget*> widgets;
        Collect(window, &widgets);
        for (GtkWidget* widget : widgets)
        {
            // A core window without a toolkit window of its own is known by its drawing area's
            // widget name, so the name is compared here and not a window title.
            if (found == nullptr && GTK_IS_DRAWING_AREA(widget) && gtk_widget_get_mapped(widget) &&
                title == gtk_widget_get_name(widget))
                found = widget;
        }
    });
    // A core window with a toolkit window of its own shows its title there.
    if (found == nullptr)
    {
        if (GtkWidget* window = FindShownWindow(title); window != nullptr && gtk_widget_get_mapped(window))
            found = DrawingAreaOf(window);
    }
    return found;
}

std::string ShownTitles()
{
    std::string titles;
    ForEachShownWindow([&titles](GtkWidget* window) {
        const char* text = gtk_window_get_title(GTK_WINDOW(window));
        titles += std::string(titles.empty() ? "'" : ", '") + (text != nullptr ? text : "") + "'";
    });
    return titles;
}

bool RedrawAndWait(GtkWidget* area)
{
    bool drawn = false;
    const auto onDraw = +[](GtkWidget*, cairo_t*, gpointer data) -> gboolean {
        *static_cast<bool*>(data) = true;
        // FALSE lets the emission go on to other handlers.
        return FALSE;
    };
    // On the toplevel, once it has drawn its children: the area's own handler ends the area's emission.
    GtkWidget* toplevel = gtk_widget_get_toplevel(area);
    const gulong handler = g_signal_connect_after(toplevel, "draw", G_CALLBACK(onDraw), &drawn);
    gtk_widget_queue_draw(area);
    const bool done = PumpUntil([&drawn] { return drawn; });
    // The handler holds the address of the local flag, so it must go before this function returns,
    // also when the wait has failed.
    g_signal_handler_disconnect(toplevel, handler);
    // The frame reaches the X server once the drawing has returned.
    Pump();
    // Waits for the X server to process the requests sent so far, so that a ReadWindow that
    // follows sees the new frame.
    gdk_display_sync(gtk_widget_get_display(area));
    Pump();
    return done;
}

void PumpFor(int milliseconds)
{
    // The steady clock keeps the wait's length independent of changes to the system time.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    PumpUntil([end] { return std::chrono::steady_clock::now() >= end; });
}

void PutButton(GtkWidget* area, GdkEventType type, double x, double y, unsigned state)
{
    GdkWindow* target = gtk_widget_get_window(area);
    GdkEvent* event = NewEvent(type, target);
    event->button.time = NextTime();
    event->button.x = x;
    event->button.y = y;
    event->button.button = 1;
    // GDK's state describes the buttons as they were just before the event: 0 for a first press,
    // GDK_BUTTON1_MASK for its release.
    event->button.state = state;
    gdk_event_set_device(event, Pointer(target));
    Put(event);
}

void PutMotion(GtkWidget* area, double x, double y, unsigned state)
{
    GdkWindow* target = gtk_widget_get_window(area);
    GdkEvent* event = NewEvent(GDK_MOTION_NOTIFY, target);
    event->motion.time = NextTime();
    event->motion.x = x;
    event->motion.y = y;
    // A drag needs GDK_BUTTON1_MASK here on each motion, as the state is what tells it from a
    // plain hover.
    event->motion.state = state;
    gdk_event_set_device(event, Pointer(target));
    Put(event);
}

void PutKey(GtkWidget* window, GdkEventType type, unsigned keyval)
{
    // Sent to the widget's own GDK window with no modifiers held.
    GtkTest::PutKeyEvent(gtk_widget_get_window(window), type, keyval, 0, NextTime());
}
} // namespace EditorWindowTest
